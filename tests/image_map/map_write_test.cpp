// Writing image maps: map-file lines and files, links found where the reader finds them,
// and the image-map dialog's OK writing the rows as a MAP with AREAs or as a server map
// file, with its checks.
#include "ImgMapTestDialog.h"

#include "image_map/ImgMapFile.h"
#include "platform/common/CodeConv.h"
#include "platform/dom/NodeList.h"
#include "platform/site/SiteIF.h"
#include "platform/site/ZOZUtil.h"

using namespace zyntest;

namespace {

namespace fs = std::filesystem;

// Coordinates are given in the canonical form that the reader produces, so a circle is passed as
// its bounding box.
ImgMapFileArea area(ImgMapShapeKind kind, const char16_t* coords, const char16_t* href, const char16_t* alt = u"") {
    ImgMapFileArea a;
    a.kind = kind;
    a.coords = coords;
    a.href = href;
    a.alt = alt;
    return a;
}

// One area with the line expected for it in each of the two file forms.
struct LineCase {
    const char* name;
    ImgMapFileArea area;
    const char16_t* ncsa;
    const char16_t* cern;
};

// A circle's box is turned back into centre and radius: 40,30,60,50 gives centre 50,40 and radius
// 10. CERN writes the radius itself, NCSA a point on the edge, here 60,40. CERN puts the link
// after the coordinates, NCSA before them.
TEST(MapFileLines, EachShapeInBothForms) {
    const LineCase cases[] = {
        {"rect", area(IMGMAP_KIND_RECT, u"10,20,110,70", u"a.html"), u"rect a.html 10,20 110,70",
         u"rectangle (10,20) (110,70) a.html"},
        {"circle", area(IMGMAP_KIND_CIRCLE, u"40,30,60,50", u"a.html"), u"circle a.html 50,40 60,40",
         u"circle (50,40) 10 a.html"},
        {"poly", area(IMGMAP_KIND_POLY, u"0,0,50,0,50,50", u"a.html"), u"poly a.html 0,0 50,0 50,50",
         u"polygon (0,0) (50,0) (50,50) a.html"},
        {"link with a space", area(IMGMAP_KIND_RECT, u"0,0,5,5", u"my page.html"), u"rect my page.html 0,0 5,5",
         u"rectangle (0,0) (5,5) my page.html"},
        // A server refuses a line of one field and takes coordinates for a missing link.
        {"no link", area(IMGMAP_KIND_RECT, u"0,0,5,5", u""), u"rect nocontent 0,0 5,5", u"rectangle (0,0) (5,5)"},
        {"default without link", area(IMGMAP_KIND_DEFAULT, u"", u""), u"default nocontent", u"default"},
        // CERN keeps the empty coordinates between its two spaces.
        {"default", area(IMGMAP_KIND_DEFAULT, u"", u"home.html"), u"default home.html", u"default  home.html"},
    };
    for (const LineCase& c : cases) {
        EXPECT_EQ(ImgMapFile::areaLine(c.area, true), CString(c.ncsa)) << c.name;
        EXPECT_EQ(ImgMapFile::areaLine(c.area, false), CString(c.cern)) << c.name;
    }
}

// The style name is appended to the prefix passed as the last argument. A comment line is written
// only for an area with alternative text, so the default area has none here.
TEST(MapFileLines, AFileHasItsStyleLineCommentsAndCrLf) {
    const std::vector<ImgMapFileArea> areas = {area(IMGMAP_KIND_RECT, u"10,20,110,70", u"a.html", u"Top"),
                                               area(IMGMAP_KIND_DEFAULT, u"", u"")};
    EXPECT_EQ(ImgMapFile::write(areas, true, u"#%# Style:"),
              CString(u"#%# Style:NCSA\r\n#Top\r\nrect a.html 10,20 110,70\r\ndefault nocontent\r\n"));
    EXPECT_EQ(ImgMapFile::write(areas, false, u"#%# Style:"),
              CString(u"#%# Style:CERN\r\n#Top\r\nrectangle (10,20) (110,70) a.html\r\ndefault\r\n"));
}

// A line break inside a link or text would otherwise start a line of its own, and "default
// evil.html" would be read as a second area. In links the characters are escaped as %0D%0A; in
// comments each becomes a blank, which is why "one  two" has two.
TEST(MapFileLines, ControlCharactersNeverAddLines) {
    const std::vector<ImgMapFileArea> areas = {
        area(IMGMAP_KIND_RECT, u"0,0,5,5", u"a.html\r\ndefault evil.html", u"one\r\ntwo")};
    for (bool ncsa : {true, false}) {
        const CString text = ImgMapFile::write(areas, ncsa, u"#%# Style:");
        const ImgMapFileContent back = ImgMapFile::read(text);
        ASSERT_EQ(back.areas.size(), 1u) << text.toUtf8();
        EXPECT_EQ(back.areas[0].href, CString(u"a.html%0D%0Adefault evil.html"));
        EXPECT_EQ(back.areas[0].alt, CString(u"one  two"));
    }
}

// The areas include the awkward ones: a link with a blank, a shape without a link and a default
// without one. The missing links must come back empty in both forms, although NCSA writes a word
// in their place.
TEST(MapFileLines, WrittenFilesReadBackToTheSameAreas) {
    const std::vector<ImgMapFileArea> areas = {
        area(IMGMAP_KIND_RECT, u"10,20,110,70", u"a.html", u"Top"), area(IMGMAP_KIND_CIRCLE, u"40,30,60,50", u"b.html"),
        area(IMGMAP_KIND_POLY, u"0,0,50,0,50,50", u"c d.html", u"tri"), area(IMGMAP_KIND_RECT, u"1,1,2,2", u""),
        area(IMGMAP_KIND_DEFAULT, u"", u"")};
    for (bool ncsa : {true, false}) {
        const ImgMapFileContent back = ImgMapFile::read(ImgMapFile::write(areas, ncsa, u"#%# Style:"));
        EXPECT_EQ(back.errors, 0) << ncsa;
        EXPECT_EQ(back.cern, !ncsa);
        ASSERT_EQ(back.areas.size(), areas.size()) << ncsa;
        for (size_t i = 0; i < areas.size(); ++i) {
            EXPECT_EQ(back.areas[i].kind, areas[i].kind) << ncsa << " " << i;
            EXPECT_EQ(back.areas[i].coords, areas[i].coords) << ncsa << " " << i;
            EXPECT_EQ(back.areas[i].href, areas[i].href) << ncsa << " " << i;
            EXPECT_EQ(back.areas[i].alt, areas[i].alt) << ncsa << " " << i;
        }
    }
}

// The position is the link's index in the line, so a caller can replace exactly that stretch. The
// first lines use links that equal the shape word or a coordinate; a plain text search would find
// the wrong one. In "circle (1,1) 1 1" the link is the last "1", at index 15, after the radius.
TEST(MapFileLines, LinksAreFoundWhereTheReaderTakesThem) {
    struct Case {
        const char16_t* line;
        const char16_t* href;
        int position;
    } cases[] = {
        {u"rect rect 0,0 5,5", u"rect", 5},
        {u"rect 1 1,1 5,5", u"1", 5},
        {u"poly my page.html 0,0 5,0 5,5", u"my page.html", 5},
        {u"circle (1,1) 1 1", u"1", 15},
        {u"polygon (0,0) (5,0) (5,5) p.html  ", u"p.html", 26},
        {u"default   home.html", u"home.html", 10},
        {u"default nocontent", u"", -1},
        {u"#rect a.html 0,0 5,5", u"", -1},
        {u"default", u"", -1},
        {u"", u"", -1},
    };
    for (const Case& c : cases) {
        CString href;
        // Starts at a value no case expects, so a position left unset would fail even where -1 is
        // wanted.
        int position = -2;
        EXPECT_EQ(ImgMapFile::findHref(c.line, href, position), c.position >= 0) << CString(c.line).toUtf8();
        EXPECT_EQ(href, CString(c.href)) << CString(c.line).toUtf8();
        EXPECT_EQ(position, c.position) << CString(c.line).toUtf8();
        EXPECT_EQ(CZynImgMap::FindHref(c.line), CString(c.href));
    }
}

TEST(MapFileLines, CharactersTheCodePageLacksAreNamed) {
    std::string bytes;
    CString lost;
    EXPECT_TRUE(ImgMapFile::encode(u"rect 地図.html 0,0 5,5", 932, bytes, lost));
    // Each of the two Japanese characters takes two bytes in code page 932 and the other 18
    // characters one each, which makes 22.
    EXPECT_EQ(bytes.size(), 22u);
    EXPECT_FALSE(ImgMapFile::encode(u"#한글 한\r\n", 932, bytes, lost));
    // A missing character is named once, in order of first appearance: the second 한 is not
    // repeated, and the number sign, blank and line end are not listed.
    EXPECT_EQ(lost, CString(u"한글"));
}

// ---- OK in the dialog.

class MapWrite : public ImgMapDialogTest {};

// The default area stands first in the page but is written last. The client map also takes ISMAP
// off the picture.
TEST_F(MapWrite, AClientMapGetsOneAreaPerRowAndTheDefaultLast) {
    open("<img src=photo.png usemap=#nav ismap><map name=nav><area shape=default href=home.html>"
         "<area shape=rect coords='10,20,110,70' href=a.html alt=A target=_top>"
         "<area shape=rect coords='0,0,5,5'><area shape=circle coords='50,40,10' nohref></map>");
    // The row without a link is removed from the page with its AREA.
    select(1);
    dlg->OnMenuitemDel();
    dlg->OnOK();
    ASSERT_TRUE(ended());
    Element* map = dlg->GetMapElement();
    ASSERT_NE(map, nullptr);
    NodeList areas = map->getChildElementsByName(u"AREA");
    ASSERT_EQ(areas.getLength(), 3);
    auto* rect = dynamic_cast<Element*>(areas.item(0));
    EXPECT_EQ(attr(rect, u"SHAPE"), "rect");
    // Rectangle corners are written with a blank between them, while a circle keeps centre and
    // radius, not the bounding box used for map files.
    EXPECT_EQ(attr(rect, u"COORDS"), "10,20 110,70");
    EXPECT_EQ(attr(rect, u"HREF"), "a.html");
    EXPECT_EQ(attr(rect, u"NOHREF"), "(none)");
    EXPECT_EQ(attr(rect, u"TARGET"), "_top");
    EXPECT_EQ(attr(rect, u"ALT"), "A");
    auto* circle = dynamic_cast<Element*>(areas.item(1));
    EXPECT_EQ(attr(circle, u"COORDS"), "50,40,10");
    // A row without a link gets NOHREF as an attribute without a value and no HREF at all.
    EXPECT_EQ(attr(circle, u"NOHREF"), "");
    EXPECT_EQ(attr(circle, u"HREF"), "(none)");
    auto* rest = dynamic_cast<Element*>(areas.item(2));
    EXPECT_EQ(attr(rest, u"SHAPE"), "default");
    EXPECT_EQ(attr(rest, u"COORDS"), "(none)");
    EXPECT_EQ(attr(rest, u"HREF"), "home.html");
    EXPECT_EQ(attr(img(), u"USEMAP"), "#nav");
    EXPECT_EQ(attr(img(), u"ISMAP"), "(none)");
    EXPECT_EQ(attr(img(), u"MAPFILE"), "(none)");
}

// The second variant puts loose text into the MAP, which must not keep its areas from moving
// along. The page had two areas; the third is the default that OK adds.
TEST_F(MapWrite, ARenamedMapTakesItsAreasWithItWhateverElseTheMapHolds) {
    for (const char* map : {"<map name=nav>", "<map name=nav>stray text"}) {
        open(std::string("<img src=photo.png usemap=#nav>") + map +
             "<area shape=rect coords='0,0,5,5' href=a.html><area shape=circle coords='20,20,5' href=b.html></map>");
        // Remembered before OK, so that the check below can tell the same element moved to the
        // renamed map from a copy with equal attributes.
        Element* first = dynamic_cast<Element*>(doc->getElementsByTagName(u"AREA").item(0));
        setName(u"nav2");
        dlg->OnOK();
        ASSERT_TRUE(ended()) << map;
        NodeList maps = doc->getElementsByTagName(u"MAP");
        ASSERT_EQ(maps.getLength(), 1) << map;
        auto* renamed = dynamic_cast<Element*>(maps.item(0));
        EXPECT_EQ(attr(renamed, u"NAME"), "nav2");
        NodeList areas = renamed->getChildElementsByName(u"AREA");
        ASSERT_EQ(areas.getLength(), 3) << map;
        EXPECT_EQ(areas.item(0), first) << map;
        EXPECT_EQ(attr(dynamic_cast<Element*>(areas.item(2)), u"SHAPE"), "default");
        EXPECT_EQ(attr(img(), u"USEMAP"), "#nav2");
        // The window is closed before the next round opens a new page.
        dlg->DestroyWindow();
    }
}

// One name as typed, the message it should bring up and the picture's USEMAP afterwards. A refused
// name leaves USEMAP at its old "#nav".
struct NameCase {
    const char* name;
    const char16_t* typed;
    UINT box;              // 0: none
    const char* usemap;    // after OK
};

// Blanks around the name are cut and a typed hash is not doubled. A name consisting of blanks
// counts as empty, and "other" is refused because another MAP on the page already has it.
TEST_F(MapWrite, TheMapNameIsCheckedTrimmedAndWrittenWithOneHash) {
    const NameCase cases[] = {
        {"hash typed", u"#nav", 0, "#nav"},
        {"blanks around", u"  nav3 ", 0, "#nav3"},
        {"another map's name", u"other", CZynImgMap::kStringNameTaken, "#nav"},
        {"empty", u"  ", CZynImgMap::kStringNoMapName, "#nav"},
    };
    for (const NameCase& c : cases) {
        open("<img src=photo.png usemap=#nav><map name=nav><area coords='0,0,5,5'></map><map name=other></map>");
        // Drops messages that opening the dialog may have brought up, so that only those from OK
        // are compared.
        ZynScript::ui().clear();
        setName(c.typed);
        dlg->OnOK();
        EXPECT_EQ(ended(), c.box == 0) << c.name;
        EXPECT_EQ(boxes(), c.box ? std::vector<UINT>{c.box} : std::vector<UINT>{}) << c.name;
        EXPECT_EQ(attr(img(), u"USEMAP"), c.usemap) << c.name;
        // For a missing name the focus goes to the name field, where it can be typed in.
        if (c.box == CZynImgMap::kStringNoMapName) {
            EXPECT_EQ(CWnd::GetFocus(), dlg->GetDlgItem(CZynImgMap::IDC_EDIT_MAPNAME)) << c.name;
        }
        dlg->DestroyWindow();
    }
}

// The first row has a text, the second has none and the third is the default. The question is
// therefore about row 1.
TEST_F(MapWrite, MissingAlternativeTextsAreAskedAboutWhenTheOptionsSaySo) {
    COptionEngineer::getInstance()->accessibilityFlags = CZynImgMap::kAccessibilityCheckAlt;
    open("<img src=photo.png usemap=#m><map name=m><area coords='0,0,5,5' alt=a>"
         "<area coords='9,9,20,20'><area shape=default></map>");
    // Row 0 is selected beforehand, so finding row 1 selected afterwards proves that the dialog
    // moved the selection to the row without a text.
    select(0);
    // Answering No to the question means going back to fill in the text, so the dialog stays open.
    ZynScript::ui().queueAnswer(IDNO);
    dlg->OnOK();
    EXPECT_FALSE(ended());
    ASSERT_EQ(ZynScript::ui().boxes().GetSize(), 1);
    EXPECT_EQ(ZynScript::ui().boxes()[0].type & MB_YESNO, static_cast<UINT>(MB_YESNO));
    EXPECT_EQ(selected(), 1);
    EXPECT_EQ(attr(img(), u"USEMAP"), "#m");

    // The default row never asks.
    dlg->GetList().SetItemText(1, 4, u"b");
    ZynScript::ui().clear();
    dlg->OnOK();
    EXPECT_TRUE(ended());
    EXPECT_EQ(ZynScript::ui().boxes().GetSize(), 0);
}

// The map has no default area, yet the file ends with a default line. The circle 50,40,10 is
// written with the edge point 60,40. On the page the MAP and USEMAP disappear, and ISMAP and
// MAPFILE take their place.
TEST_F(MapWrite, AServerMapFileReplacesTheClientMap) {
    open("<img src=photo.png usemap=#m><map name=m><area shape=rect coords='10,20,110,70' href=a.html alt=Top>"
         "<area shape=circle coords='50,40,10' href=b.html><area shape=poly coords='0,0,50,0,50,50' href=c.html>"
         "</map>");
    setType(u"NCSA");
    const fs::path file = dir / "maps" / "photo.map";
    setName(CString::fromUtf8(file.string()));
    dlg->OnOK();
    ASSERT_TRUE(ended());
    EXPECT_EQ(read(file), "#%# Style:NCSA\r\n#Top\r\nrect a.html 10,20 110,70\r\ncircle b.html 50,40 60,40\r\n"
                          "poly c.html 0,0 50,0 50,50\r\ndefault nocontent\r\n");
    EXPECT_EQ(doc->getElementsByTagName(u"MAP").getLength(), 0);
    EXPECT_EQ(attr(img(), u"USEMAP"), "(none)");
    EXPECT_EQ(attr(img(), u"ISMAP"), "");
    EXPECT_EQ(attr(img(), u"MAPFILE"), "file://" + file.string());
    // No row keeps an AREA that went with the MAP.
    for (int row = 0; row < dlg->GetList().GetItemCount(); ++row) EXPECT_EQ(dlg->GetList().GetItemData(row), 0u);
}

// The rows are noted before saving, the file is written in the CERN form, and the picture is then
// opened again through its map file. Circle and default must come back exactly as they were noted.
TEST_F(MapWrite, ACernFileReadsBackAsTheRowsItWasWrittenFrom) {
    open("<img src=photo.png usemap=#m><map name=m><area shape=rect coords='10,20,110,70' href=a.html alt=Top>"
         "<area shape=circle coords='50,40,10' href=b.html><area shape=default href=home.html></map>");
    const std::vector<std::string> before = rows();
    setType(u"CERN");
    const fs::path file = dir / "maps" / "m.map";
    setName(CString::fromUtf8(file.string()));
    dlg->OnOK();
    ASSERT_TRUE(ended());
    EXPECT_EQ(read(file), "#%# Style:CERN\r\n#Top\r\nrectangle (10,20) (110,70) a.html\r\ncircle (50,40) 10 b.html\r\n"
                          "default  home.html\r\n");
    dlg->DestroyWindow();
    // The path is relative here, so it is resolved against the page's address.
    open("<img src=photo.png ismap mapfile='maps/m.map'>");
    std::vector<std::string> expected = before;
    expected[0] = label(IMGMAP_KIND_RECT) + "|10,20,110,70||a.html|Top";  // targets are not kept
    EXPECT_EQ(rows(), expected);
    EXPECT_EQ(dlg->GetCoordErrors(), 0);
}

// The existing member says what stands at the path beforehand: null for nothing, an empty string
// for a folder, any other text for a file with that content.
struct RefusalCase {
    const char* name;
    const char* path;  // relative to the test folder; "" for a bare name
    const char* existing;
    const char16_t* alt;
};

// A refused OK must leave everything as it was: the dialog open, one message, the client map still
// on the page and the file in the way unchanged.
TEST_F(MapWrite, PlacesThatMustNotBeWrittenKeepTheDialogOpen) {
    const RefusalCase cases[] = {
        {"no folder", "", nullptr, u""},
        {"a page in the way", "maps/page.map", "<html><body>not a map</body></html>", u""},
        {"a folder in the way", "maps/sub.map", "", u""},
        {"characters the code page lacks", "maps/x.map", nullptr, u"한"},
    };
    for (const RefusalCase& c : cases) {
        open("<img src=photo.png usemap=#m><map name=m><area coords='0,0,5,5' href=a.html></map>");
        ZynScript::ui().clear();
        // Column 4 is the alternative text, which becomes a comment line in the file. This is how
        // the last case gets a character into the file that the code page cannot hold.
        dlg->GetList().SetItemText(0, 4, c.alt);
        const fs::path target = dir / c.path;
        if (c.existing && *c.existing) write(target, c.existing);
        else if (c.existing) fs::create_directories(target);
        setType(u"NCSA");
        // A bare name has no folder to write to and is refused with its own message and the focus
        // on the name field.
        setName(*c.path ? CString::fromUtf8(target.string()) : CString(u"map.map"));
        dlg->OnOK();
        EXPECT_FALSE(ended()) << c.name;
        ASSERT_EQ(ZynScript::ui().boxes().GetSize(), 1) << c.name;
        if (!*c.path) {
            EXPECT_EQ(boxes(), std::vector<UINT>{CZynImgMap::kStringNoMapFile});
            EXPECT_EQ(CWnd::GetFocus(), dlg->GetDlgItem(CZynImgMap::IDC_EDIT_MAPNAME));
        } else if (c.existing && *c.existing) {
            EXPECT_NE(ZynScript::ui().boxes()[0].text.Find(CString::fromUtf8(target.string())), -1) << c.name;
            EXPECT_EQ(read(target), c.existing);
        } else if (!c.existing) {
            EXPECT_NE(ZynScript::ui().boxes()[0].text.Find(u"한"), -1) << c.name;
            // The characters are checked before anything reaches the disk, so not even an empty
            // file is left behind.
            EXPECT_FALSE(fs::exists(target));
        }
        EXPECT_EQ(attr(img(), u"USEMAP"), "#m") << c.name;
        EXPECT_EQ(doc->getElementsByTagName(u"MAP").getLength(), 1) << c.name;
        dlg->DestroyWindow();
    }
}

// The rows come from the file itself. Deleting the first and confirming writes the file anew from
// the rows that are left, so nothing of the longer old text stays behind the new end.
TEST_F(MapWrite, AnOldMapFileIsReplacedWhole) {
    const fs::path file = dir / "maps" / "old.map";
    write(file, "#%# Style:NCSA\r\nrect x.html 0,0 9,9\r\nrect y.html 1,1 2,2\r\n");
    open("<img src=photo.png ismap mapfile='maps/old.map'>");
    select(0);
    dlg->OnMenuitemDel();
    dlg->OnOK();
    ASSERT_TRUE(ended());
    EXPECT_EQ(read(file), "#%# Style:NCSA\r\nrect y.html 1,1 2,2\r\ndefault nocontent\r\n");
}

TEST_F(MapWrite, MapFileProposalsSkipNamesInUse) {
    write(dir / "photo.map", "x");
    write(dir / "photo1.map", "x");
    SiteIF* site = new SiteIF(CString::fromUtf8(dir.string() + "/"), CString());
    site->addRef();
    host.site = site;
    open("<img src=photo.png>");
    EXPECT_EQ(dlg->MakeMapfile(0), CString::fromUtf8("file://" + (dir / "photo2.map").string()));
    dlg->DestroyWindow();
    // The dialog is destroyed before the site is taken from the host and released, so it cannot
    // outlive what it works with.
    dlg.reset();
    host.site = nullptr;
    site->release();
}

// Relative links are rewritten so that they still reach the same targets from the new folder:
// "rect" becomes "../maps/rect". The shape word "rect" and the radius "1" look the same as the
// links but must not change. The comment line, "nocontent" and the full web address stay as they
// are.
TEST_F(MapWrite, MovingAMapFileRewritesItsLinksWhereTheyStand) {
    fs::create_directories(dir / "other");
    const fs::path file = dir / "maps" / "m.map";
    write(file, "#%# Style:NCSA\r\n#rect\r\nrect rect 0,0 5,5\r\ncircle (1,1) 1 1\r\ndefault nocontent\r\n"
                "poly http://x.test/a 0,0 5,0 5,5\r\n");
    CZynImgMap writer(&host, nullptr);
    const CString oldBase = CString::fromUtf8("file://" + (dir / "maps" / "m.map").string());
    const CString newBase = CString::fromUtf8("file://" + (dir / "other" / "m.map").string());
    // The result is not 0 when the file was rewritten. The text is changed where the file lies
    // now, in the old folder; the new address only serves to work out the links.
    EXPECT_NE(writer.SaveMapfilePath(oldBase, nullptr, newBase, nullptr, oldBase, ZOZUtil::CONV_DOC_RELATIVE), 0);
    EXPECT_EQ(read(file), "#%# Style:NCSA\r\n#rect\r\nrect ../maps/rect 0,0 5,5\r\ncircle (1,1) 1 ../maps/1\r\n"
                          "default nocontent\r\npoly http://x.test/a 0,0 5,0 5,5\r\n");
    // Nothing to change: nothing written.
    write(file, "#%# Style:NCSA\r\ndefault nocontent\r\n");
    EXPECT_EQ(writer.SaveMapfilePath(oldBase, nullptr, newBase, nullptr, oldBase, ZOZUtil::CONV_DOC_RELATIVE), 0);
}

}  // namespace

// A server map file's name the page's charset cannot hold is written escaped; one it holds
// is written as it stands.
TEST_F(MapWrite, AMapFileNameIsWrittenInAFormThePageCharsetHolds) {
    // Shift_JIS has no é, so its UTF-8 bytes C3 and A9 are written as %C3%A9. The Japanese name
    // exists in Shift_JIS and é in UTF-8, so those two stay readable.
    const struct {
        const char* name;
        int charset;
        std::string file;      // the map file's name
        std::string mapFile;   // MAPFILE's last part as written
    } cases[] = {
        {"Shift_JIS, a Latin name", CodeConv::CHARSET_SHIFT_JIS, "r\xC3\xA9sum\xC3\xA9.map", "r%C3%A9sum%C3%A9.map"},
        {"Shift_JIS, a Japanese name", CodeConv::CHARSET_SHIFT_JIS, "\xE5\x9C\xB0\xE5\x9B\xB3.map",
         "\xE5\x9C\xB0\xE5\x9B\xB3.map"},
        {"UTF-8, a Latin name", CodeConv::CHARSET_UTF8, "r\xC3\xA9sum\xC3\xA9.map", "r\xC3\xA9sum\xC3\xA9.map"},
    };
    for (const auto& c : cases) {
        open("<img src=photo.png usemap=#m><map name=m><area shape=rect coords='10,20,110,70' href=a.html alt=Top>"
             "</map>");
        // The charset is set after the page is opened and before OK, which is when MAPFILE is
        // written.
        host.charset = c.charset;
        setType(u"NCSA");
        const fs::path file = dir / "maps" / c.file;
        setName(CString::fromUtf8(file.string()));
        dlg->OnOK();
        ASSERT_TRUE(ended()) << c.name;
        EXPECT_EQ(attr(img(), u"MAPFILE"), "file://" + (dir / "maps").string() + "/" + c.mapFile) << c.name;
        // The escaping concerns the attribute alone: on disk the file has its plain name.
        EXPECT_TRUE(fs::exists(file)) << c.name;
    }
}
