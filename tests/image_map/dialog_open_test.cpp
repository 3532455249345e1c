// The image-map dialog opening on an IMG of a page: the picture and its sizes, the client
// map or the server map file read into the store and the area list in step, the report of
// repaired coordinates, and the list following the canvas's messages.
#include "image_map/ImgMap.h"

#include "image_map/CoordStrings.h"
#include "platform/dom/DomTestUtil.h"
#include "platform/image/picoImage.h"
#include "platform/toolkit/Engineers.h"
#include "platform/windows/Resources.h"
#include "platform/windows/Script.h"
#include "platform/windows/Services.h"
#include "support/RecordingHost.h"
#include "support/TestData.h"

#include "ImgMapTestPrint.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

using namespace zyntest;

namespace {

namespace fs = std::filesystem;

// Fixture for the dialog as a modeless window. Each test gets a temporary folder with a 300 by 300
// photo.png; open() parses a page, points the host at it and creates the dialog, and rows(),
// type() and label() read its controls back. The shapes lie outside the dialog in theImgMapList,
// which the tests read and change directly.
class ImgMapDialog : public testing::Test {
protected:
    // The page is parsed from a string and page.html is never written here; its address only gives
    // relative names such as photo.png a folder to start from.
    fs::path dir;
    RecordingHost host;
    DocPtr doc;
    // Declared after host and doc, so it is destroyed before them; the dialog is handed raw
    // pointers to the host and to an IMG that belongs to doc.
    std::unique_ptr<CZynImgMap> dlg;

    void SetUp() override {
        CString error;
        ASSERT_TRUE(ZynResources::loadFile(CString::fromUtf8((sourceDir() / "resources/zynedit.xml").string()), &error))
            << error.toUtf8();
        COptionEngineer::install();
        // The process id and the test's name keep tests that run at the same time out of each
        // other's folders.
        dir = fs::temp_directory_path() / ("zyn_imgmap_" + std::to_string(::getpid()) + "_" +
                                           testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir / "maps");
        writePicture("photo.png", 300, 300);
    }
    void TearDown() override {
        // Some tests destroy the window themselves, so the handle is checked first. The window has
        // to go before the object that handles its messages.
        if (dlg && ::IsWindow(dlg->m_hWnd)) dlg->DestroyWindow();
        dlg.reset();
        // With an error code remove_all reports a failure instead of throwing out of TearDown.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    void writePicture(const char* name, int w, int h) {
        picoImage picture;
        // Four bytes a pixel, all 200, so 300 by 300 takes 360,000 bytes. The cast comes first so
        // that the whole product is computed as size_t.
        ASSERT_TRUE(picture.set_rgba(w, h, std::vector<std::uint8_t>(static_cast<size_t>(w) * h * 4, 200)));
        ASSERT_GT(picture.write_png(CString::fromUtf8((dir / name).string()), nullptr), 0);
    }
    void writeFile(const char* name, const std::string& bytes) { std::ofstream(dir / name, std::ios::binary) << bytes; }

    // Opens the dialog (modeless, so that its controls can be read) on the page's IMG.
    void open(const std::string& body) {
        // This replaces the previous document while dlg may still hold the previous dialog, so a
        // test that opens twice destroys the first window beforehand.
        doc = parseDoc("<html><body>" + body + "</body></html>");
        host.document = doc.get();
        host.absUrl = CString::fromUtf8("file://" + (dir / "page.html").string());
        Element* img = dynamic_cast<Element*>(doc->getElementsByTagName(u"IMG").item(0));
        ASSERT_NE(img, nullptr);
        dlg = std::make_unique<CZynImgMap>(img, &host, nullptr);
        ASSERT_TRUE(dlg->Create(CZynImgMap::IDD, nullptr));
    }
    // One string per list row, its five columns joined by bars: kind, coordinates, target, link,
    // alternative text. An empty column still leaves its bar, as in the circle row
    // "|40,30,60,50||c.html|".
    std::vector<std::string> rows() {
        std::vector<std::string> out;
        CListCtrl& list = dlg->GetList();
        for (int i = 0; i < list.GetItemCount(); ++i) {
            std::string row;
            for (int c = 0; c < 5; ++c) row += (c ? "|" : "") + list.GetItemText(i, c).toUtf8();
            out.push_back(row);
        }
        return out;
    }
    CString type() {
        CString text;
        // Without a selection the index is negative and the text stays empty, which is also what
        // the options value 0 is expected to give.
        int sel = dlg->m_comboType.GetCurSel();
        if (sel >= 0) dlg->m_comboType.GetLBText(sel, text);
        return text;
    }
    // Asks the dialog for the words, so the expected rows don't depend on the resource texts. In
    // the tests 1 is a polygon, 2 a circle, 3 a rectangle and 8 the row of a default AREA.
    std::string label(int kind) { return dlg->GetRowLabel(kind).toUtf8(); }
    std::string dflt() { return label(IMGMAP_KIND_DEFAULT) + "||||"; }
};

TEST_F(ImgMapDialog, AClientMapGivesOneRowPerAreaAndTheDefaultLast) {
    open("<img src=photo.png usemap=#nav><map name=nav>"
         "<area shape=rect coords='0,0,10,10' href=a.html alt=A target=_top>"
         "<area shape=circle coords='50,40,10' href=c.html>"
         "<area shape=POLY coords='1,1,9,1,5,9'></map>");
    // Rows keep the order of the AREAs. The circle 50,40 with radius 10 is held as its bounding
    // box: 50-10, 40-10, 50+10, 40+10 gives 40,30,60,50.
    EXPECT_EQ(rows(), (std::vector<std::string>{label(3) + "|0,0,10,10|_top|a.html|A", label(2) + "|40,30,60,50||c.html|",
                                                label(1) + "|1,1,9,1,5,9|||", dflt()}));
    CString circle;
    // Each kind is numbered by itself in the store: the circle is in list row 1 but is circle 0.
    theImgMapList.GetCircleText(0, circle);
    EXPECT_EQ(circle, CString(u"40,30,60,50"));
    EXPECT_EQ(type(), CString(u"CSIM"));
    EXPECT_EQ(dlg->GetMapName(), CString(u"nav"));
    EXPECT_NE(dlg->GetMapElement(), nullptr);
    // Three AREAs but four rows: the default row is shown even when the map has no AREA for it,
    // and it isn't counted here.
    EXPECT_EQ(dlg->m_arrAreas.GetSize(), 3);
    EXPECT_EQ(dlg->GetCoordErrors(), 0);
    EXPECT_TRUE(dlg->m_btnDelMap.IsWindowEnabled());
}

TEST_F(ImgMapDialog, AreasAreStoredInTheCanonicalFormAndOddShapesAsRectangles) {
    open("<img src=photo.png usemap=#m><map name=m>"
         "<area shape=rect coords='+5,007,20,20'><area coords='30,30,10,10'>"
         "<area shape=triangle coords='1,2,3,4'><area shape=default href=d.html></map>");
    // The sign and the leading zeros go (+5,007 becomes 5,7), corners given backwards are put in
    // order (30,30,10,10 becomes 10,10,30,30), and the unknown shape with four numbers is taken as
    // a rectangle.
    EXPECT_EQ(rows(), (std::vector<std::string>{label(3) + "|5,7,20,20|||", label(3) + "|10,10,30,30|||",
                                                label(3) + "|1,2,3,4|||", label(8) + "|||d.html|"}));
    // The value equals the character flag alone, so the swapped corners and the unknown shape add
    // no other error.
    EXPECT_EQ(dlg->GetCoordErrors(), IMGMAP_COORD_ERR_CHARACTER);
    // The store holds the canonical text too, so a search must use 5,7,20,20 and not the page's
    // spelling.
    EXPECT_EQ(theImgMapList.FindRect(-1, u"5,7,20,20"), 0);
}

struct TypeCase {
    int option;
    const char16_t* type;
};

TEST_F(ImgMapDialog, APictureWithoutAMapGetsANameFromItsFileAndTheOptionsType) {
    const TypeCase cases[] = {{1, u"NCSA"}, {2, u"CERN"}, {3, u"CSIM"}, {0, u""}};
    for (const TypeCase& c : cases) {
        // Set before open(), since the new dialog takes its type from the options when the IMG
        // names no map.
        COptionEngineer::getInstance()->imageMapType = c.option;
        open("<img src=photo.png>");
        // A map file of the picture's name beside the page, or a client map of that name.
        EXPECT_EQ(dlg->GetMapName(), c.option == 3 ? CString(u"photo")
                                                   : CString::fromUtf8((dir / "photo.map").string()))
            << c.option;
        EXPECT_EQ(rows(), std::vector<std::string>{dflt()});
        EXPECT_EQ(type(), CString(c.type)) << c.option;
        EXPECT_FALSE(dlg->m_btnDelMap.IsWindowEnabled());
        dlg->DestroyWindow();
    }
    // A name the page already uses is made free.
    COptionEngineer::getInstance()->imageMapType = 3;
    // The IMG has no USEMAP, so the existing map isn't the one being edited, yet its name counts
    // as taken and photo becomes photo_1.
    open("<img src=photo.png><map name=photo></map>");
    EXPECT_EQ(dlg->GetMapName(), CString(u"photo_1"));
}

TEST_F(ImgMapDialog, IsmapMakesAServerMapOnlyWithoutUsemap) {
    open("<img src=photo.png ismap>");
    EXPECT_EQ(type(), CString(u"NCSA"));
    EXPECT_EQ(rows(), std::vector<std::string>{dflt()});
    EXPECT_TRUE(dlg->GetMapName().IsEmpty());
    dlg->DestroyWindow();
    open("<img src=photo.png ismap usemap=#m><map name=m><area coords='0,0,5,5'></map>");
    EXPECT_EQ(type(), CString(u"CSIM"));
    // One row for the AREA and one for the default.
    EXPECT_EQ(rows().size(), 2u);
}

TEST_F(ImgMapDialog, AServerMapFileIsReadWithItsCommentsAsAltText) {
    // The comment line above the rect becomes its alternative text, and nocontent becomes an empty
    // link. The circle is given by its centre and a point on its edge: 50,40 to 40,40 is a radius
    // of 10, hence the box 40,30,60,50.
    writeFile("maps/photo.map", "#%# Style:CERN\r\n#Top page\r\nrect index.html 0,0 10,10\r\n"
                                "circle nocontent 50,40 40,40\r\ndefault home.html\r\n");
    open("<img src=photo.png ismap mapfile=maps/photo.map>");
    EXPECT_EQ(type(), CString(u"CERN"));
    EXPECT_EQ(dlg->GetMapName(), CString::fromUtf8((dir / "maps/photo.map").string()));
    EXPECT_EQ(rows(), (std::vector<std::string>{label(3) + "|0,0,10,10||index.html|Top page",
                                                label(2) + "|40,30,60,50|||", label(8) + "|||home.html|"}));
    EXPECT_TRUE(dlg->m_btnFileDlg.GetStyle() & WS_VISIBLE);
    EXPECT_EQ(dlg->m_bExistingClient, 0);
}

TEST_F(ImgMapDialog, RepairedCoordinatesAreReportedOnceAfterTheFirstPaint) {
    ZynScriptedUiHandler& ui = ZynScript::ui();
    // The clock is set by hand before the dialog opens, so the delay below can be checked to the
    // millisecond.
    ZynPlatform::setTickCount(1000);
    open("<img src=photo.png usemap=#m><map name=m><area coords='10,10,99999,20'></map>");
    // 99999 is cut to 32767, the largest signed 16-bit value; this is the repair to be reported.
    EXPECT_EQ(rows()[0], label(3) + "|10,10,32767,20|||");
    dlg->ShowWindow(SW_SHOW);
    AfxPumpMessages();
    // The report is due 55 ms after the first paint: at 54 there is no box yet, and one more
    // millisecond brings it.
    ZynPlatform::advanceTickCount(54);
    AfxPumpMessages();
    EXPECT_EQ(ui.boxes().GetSize(), 0);
    ZynPlatform::advanceTickCount(1);
    AfxPumpMessages();
    ASSERT_EQ(ui.boxes().GetSize(), 1);
    EXPECT_EQ(ui.boxes()[0].id, 2910u);
    EXPECT_EQ(ui.boxes()[0].type, static_cast<UINT>(MB_ICONEXCLAMATION));
    // A second paint followed by a long wait must not start the report again.
    dlg->Invalidate();
    AfxPumpMessages();
    ZynPlatform::advanceTickCount(500);
    AfxPumpMessages();
    EXPECT_EQ(ui.boxes().GetSize(), 1);
}

struct SizeCase {
    const char* name;
    const char* img;
    bool hostSize;
    CSize image;
    CSize display;
};

// The expected canvas is the picture plus 20 pixels each way, at most 350 by 200: 300 by 300 gives
// 320 by 200, and 400 by 100 gives 350 by 120. A single WIDTH replaces only the width. A size from
// the host beats the attributes and is used without the 20 pixels.
TEST_F(ImgMapDialog, CanvasSizesFollowThePictureWithinTheLargestCanvas) {
    writePicture("wide.png", 400, 100);
    const SizeCase cases[] = {
        {"square picture", "<img src=photo.png>", false, CSize(300, 300), CSize(320, 200)},
        {"wide picture", "<img src=wide.png>", false, CSize(400, 100), CSize(350, 120)},
        {"one attribute", "<img src=photo.png width=100>", false, CSize(100, 300), CSize(120, 200)},
        {"the host's size wins", "<img src=photo.png width=10 height=10>", true, CSize(64, 48), CSize(64, 48)},
    };
    struct SizedHost : RecordingHost {
        bool answer = false;
        // Returning false leaves size untouched, and the dialog then works from the attributes and
        // the picture file.
        bool getImageSize(Element*, CSize* size) override {
            if (answer) *size = CSize(64, 48);
            return answer;
        }
    };
    for (const SizeCase& c : cases) {
        SizedHost sized;
        sized.answer = c.hostSize;
        doc = parseDoc(std::string("<html><body>") + c.img + "</body></html>");
        sized.document = doc.get();
        sized.absUrl = CString::fromUtf8("file://" + (dir / "page.html").string());
        auto* img = dynamic_cast<Element*>(doc->getElementsByTagName(u"IMG").item(0));
        CZynImgMap d(img, &sized, nullptr);
        ASSERT_TRUE(d.Create(CZynImgMap::IDD, nullptr));
        EXPECT_EQ(d.GetImageSize(), c.image) << c.name;
        EXPECT_EQ(d.GetDisplaySize(), c.display) << c.name;
        d.DestroyWindow();
    }
}

TEST_F(ImgMapDialog, AnUnreadablePictureMarksTheTitleAndEditingGoesOn) {
    // The file exists but can't be decoded, so the image size can come only from the attributes,
    // 80 by 60. The canvas is still made, with an empty image, and the AREA is still listed.
    writeFile("broken.png", "not a picture");
    open("<img src=broken.png width=80 height=60 usemap=#m><map name=m><area coords='0,0,5,5'></map>");
    CString title;
    dlg->GetWindowText(title);
    EXPECT_GE(title.Find(ZynResources::getString(2279)), 0);
    EXPECT_EQ(dlg->GetImageSize(), CSize(80, 60));
    ASSERT_NE(dlg->GetCanvas(), nullptr);
    EXPECT_TRUE(dlg->GetCanvas()->GetImage().empty());
    EXPECT_EQ(rows().size(), 2u);
}

// ---- The list following the canvas.

class ImgMapList : public ImgMapDialog {
protected:
    // SendMessage returns after the dialog has handled the message, so the list can be checked on
    // the next line.
    void send(UINT id, WPARAM w, LPARAM l) { dlg->SendMessage(id, w, l); }
    const CZynImgMapMessages& ids() { return dlg->GetCanvas()->GetMessageIds(); }
};

TEST_F(ImgMapList, DrawnShapesGoToTheirKindsPlaceAndTheDefaultStaysLast) {
    open("<img src=photo.png>");
    // The message carries the kind but no index or coordinates, so the shape must be in the store
    // before it is sent.
    theImgMapList.AddRect(u"1,1,5,5");
    send(ids().list, 0, IMGMAP_KIND_RECT);
    EXPECT_EQ(rows(), (std::vector<std::string>{label(3) + "|1,1,5,5|||", dflt()}));
    theImgMapList.AddCircle(u"0,0,8,8");
    send(ids().list, 0, IMGMAP_KIND_CIRCLE);
    theImgMapList.AddRect(u"2,2,6,6");
    send(ids().list, 0, IMGMAP_KIND_RECT);
    EXPECT_EQ(rows(), (std::vector<std::string>{label(3) + "|1,1,5,5|||", label(2) + "|0,0,8,8|||",
                                                label(3) + "|2,2,6,6|||", dflt()}));
    // The row just added, 2, is the selected one.
    EXPECT_EQ(dlg->GetList().GetNextItem(-1, LVNI_SELECTED), 2);
}

TEST_F(ImgMapList, WithForeignContentNewRowsLandBeforeTheDefault) {
    // The text between the AREAs is what makes CanReorder() false; a new shape must still be
    // listed above the default row.
    open("<img src=photo.png usemap=#m><map name=m><area coords='0,0,5,5'>stray text<area coords='5,5,9,9'></map>");
    ASSERT_FALSE(dlg->CanReorder());
    theImgMapList.AddPoly(u"1,1,4,1,2,4");
    send(ids().list, 0, IMGMAP_KIND_POLY);
    EXPECT_EQ(rows()[2], label(1) + "|1,1,4,1,2,4|||");
    EXPECT_EQ(rows()[3], dflt());
}

TEST_F(ImgMapList, TheDefaultRowHasNoShapeAndOnlyProperties) {
    open("<img src=photo.png usemap=#m><map name=m><area coords='0,0,5,5' alt=x><area shape=default alt=rest></map>");
    dlg->GetList().SetItemState(1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    EXPECT_EQ(dlg->GetCurKind(), IMGMAP_KIND_DEFAULT);
    EXPECT_FALSE(dlg->m_btnCopy.IsWindowEnabled());
    EXPECT_FALSE(dlg->m_btnDelete.IsWindowEnabled());
    EXPECT_TRUE(dlg->m_btnProperties.IsWindowEnabled());
    CString alt;
    dlg->m_editAlt.GetWindowText(alt);
    EXPECT_EQ(alt, CString(u"rest"));
    // All -1 is the canvas's rectangle for no selected shape.
    EXPECT_EQ(dlg->GetCanvas()->GetSelRect(), CRect(-1, -1, -1, -1));
    // Deleting never takes the default row.
    dlg->OnMenuitemDel();
    EXPECT_EQ(rows().size(), 2u);
    // Typing into ALT without a selected row changes no row.
    dlg->ResetSelectInList();
    // Setting the text notifies the dialog as typing does, so this would reach a row if one were
    // still taken as current.
    dlg->m_editAlt.SetWindowText(u"typed");
    EXPECT_EQ(rows(), (std::vector<std::string>{label(3) + "|0,0,5,5|||x", label(8) + "||||rest"}));
}

TEST_F(ImgMapList, AChangeIsTakenOnlyBetweenItsStartAndItsEnd) {
    open("<img src=photo.png usemap=#m><map name=m><area coords='0,0,5,5'><area coords='10,10,20,20'></map>");
    // An end without a start changes nothing.
    theImgMapList.DeleteRect(1);
    // A shape is changed by deleting it and inserting the new text at the same index, so the
    // numbers of the other rectangles stay valid.
    theImgMapList.InsertRect(1, u"11,11,21,21");
    send(ids().listPosChange, IMGMAP_EVENT_CHANGE_END, 1);
    EXPECT_EQ(rows()[1], label(3) + "|10,10,20,20|||");
    // Puts the old coordinates back, so that the store and the list agree before the real change
    // starts.
    theImgMapList.DeleteRect(1);
    theImgMapList.InsertRect(1, u"10,10,20,20");
    // The start message carries the kind and the number 1, the end message the end event and the
    // same number. Only the end makes the row take its new text from the store.
    send(ids().listPosChange, IMGMAP_KIND_RECT, 1);
    theImgMapList.DeleteRect(1);
    theImgMapList.InsertRect(1, u"12,12,22,22");
    send(ids().listSel, IMGMAP_KIND_RECT, 1);
    send(ids().listPosChange, IMGMAP_EVENT_CHANGE_END, 1);
    EXPECT_EQ(rows()[1], label(3) + "|12,12,22,22|||");
    EXPECT_EQ(dlg->GetList().GetNextItem(-1, LVNI_SELECTED), 1);
    EXPECT_EQ(dlg->GetCanvas()->GetSelRect(), CRect(12, 12, 22, 22));
    // -1 means that no change is under way.
    EXPECT_EQ(dlg->m_nChangedRow, -1);
}

TEST_F(ImgMapList, DeletingARowTakesItsShapeOutOfTheStore) {
    open("<img src=photo.png usemap=#m><map name=m><area coords='0,0,5,5'><area shape=circle coords='20,20,5'></map>");
    dlg->GetList().SetItemState(1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    // The message names no row; the selected one is deleted.
    send(ids().listDel, 0, 0);
    EXPECT_EQ(rows(), (std::vector<std::string>{label(3) + "|0,0,5,5|||", dflt()}));
    // Only the circle leaves the store; the rectangle of the other row stays.
    EXPECT_EQ(theImgMapList.GetCircleCount(), 0);
    EXPECT_EQ(theImgMapList.GetRectCount(), 1);
    EXPECT_FALSE(dlg->m_btnDelete.IsWindowEnabled());
}

TEST_F(ImgMapList, MovingTheDefaultRowKeepsItsArea) {
    open("<img src=photo.png usemap=#m><map name=m><area shape=default href=d.html></map>");
    // An AREA that is not in the page yet, as the link step makes them.
    Element* loose = doc->createElement(u"AREA");
    // The row's item data is the pointer to its AREA, here replaced by an element that has no
    // place in the page.
    dlg->setItemDataToList(0, loose, nullptr);
    theImgMapList.AddRect(u"1,1,5,5");
    // The new rectangle goes above the default row, which moves from row 0 to row 1 and must take
    // its item data along.
    send(ids().list, 0, IMGMAP_KIND_RECT);
    ASSERT_EQ(rows().back(), label(8) + "|||d.html|");
    EXPECT_EQ(reinterpret_cast<Element*>(dlg->GetList().GetItemData(1)), loose);
    // Reads through the pointer, so the element must also have outlived the move.
    EXPECT_EQ(loose->getNodeName(), std::u16string(u"AREA"));
}

}  // namespace
