/*
 * Checks the functions that give a sample file its numeric kind, recognise applet folders, take
 * paths apart and pair sub-folders with display names. Kinds do not rest on the extension alone:
 * file content, a picture beside a page and a folder's own files also count, so the tests write
 * real files into a temporary folder. Installed option and parameter objects add further
 * extensions, so expectations about the fixed extensions come before the install calls.
 */
#include "platform/files/TempFolder.h"

#include "browsers/SampleFileTypes.h"
#include "platform/common/VykCommon.h"
#include "platform/toolkit/Engineers.h"
#include "platform/windows/Resources.h"

#include <gtest/gtest.h>

using zyntest::TempFolder;

namespace {

// The length is passed because the data holds NUL bytes; without it the string would end after
// seven characters.
const std::string kGif = std::string("GIF89a\x01\x00\x01\x00\x00\x00\x00;", 13);

}  // namespace

TEST(SampleFileKinds, ClassifiesTheFilesOfAMaterialFolder) {
    TempFolder dir;
    // Name and expected kind. Kind 7 is also what names without a known extension get: in
    // v1.js/README the dot belongs to the folder, so the file has no extension.
    struct Case {
        const char* name;
        int kind;
    } cases[] = {
        {"page.shtml", 2},   {"page.xhtml", 2},   {"page.jhtml", 18},  {"page.jsv", 18},
        {"run.jsa", 7},      {"clip.mpeg", 26},   {"notes.json", 6},   {"movie.qtx", 26},
        {"page.jshtml", 2},  {"style.css", 4},    {"tune.mid", 3},     {"Main.class", 22},
        {"menu.vxml", 23},   {"text.odt", 27},    {"picture.dat", 1},  {"index.html", 25},
        {"lone.html", 2},    {"readme", 7},       {"v1.js/README", 7},
    };
    // Only picture.dat gets picture bytes, so its kind 1 can come from nothing but the content.
    for (const auto& c : cases) dir.write(c.name, std::string(c.name) == "picture.dat" ? kGif : "x");
    // This neighbour of the same base name makes index.html kind 25, while lone.html, which has
    // none, stays 2. It must exist before the loop below asks.
    dir.write("index.gif", kGif);
    for (const auto& c : cases) EXPECT_EQ(getSampleFileKind(dir / c.name), c.kind) << c.name;
    // The GIF beside index.html is a picture itself.
    EXPECT_EQ(getSampleFileKind(dir / "index.gif"), 1);
}

TEST(SampleFileKinds, AppletFolderNeedsPageAndCodeOfItsOwnName) {
    TempFolder dir;
    dir.write("app/app.html", "<p>");
    dir.write("app/app.jar", "PK");
    dir.write("half/half.htm", "<p>");
    // A page and code are both present here, but the class is named app and not other, so the
    // folder does not qualify.
    dir.write("other/app.class", "");
    dir.write("other/other.html", "");
    EXPECT_TRUE(isAppletFolder(dir / "app"));
    EXPECT_EQ(getSampleFileKind(dir / "app"), 5);
    EXPECT_FALSE(isAppletFolder(dir / "half"));
    EXPECT_FALSE(isAppletFolder(dir / "other"));
    EXPECT_FALSE(isAppletFolder(dir / "missing"));
    EXPECT_FALSE(isAppletFolder(CString()));
    EXPECT_TRUE(isAppletFolderIn(dir / "", u"app"));
    // A file where the page should be, but a folder of that name, cannot be opened.
    dir.write("dirpage/dirpage.html/inner", "");
    // The jar is in place, so the page is the one thing that can make this folder fail.
    dir.write("dirpage/dirpage.jar", "");
    EXPECT_FALSE(isAppletFolder(dir / "dirpage"));
}

TEST(SampleFileKinds, OptionExtensionsAndRuleFiles) {
    TempFolder dir;
    CString odd = dir.write("page.zhp", "x");
    CString vox = dir.write("dialog.vq", "x");
    CString rule = dir.write("check.rul", "x");
    CString word = dir.write("letter.dvw", "x");
    // No singletons: only the fixed texts count, no rule files, no office documents.
    EXPECT_EQ(getSampleFileKind(odd), 7);
    EXPECT_EQ(getSampleFileKind(rule), 7);
    EXPECT_EQ(getSampleFileKind(word), 7);

    COptionEngineer& options = COptionEngineer::install();
    // An empty option extension is in every extension; it must not make every file a page.
    EXPECT_EQ(getSampleFileKind(odd), 7);
    EXPECT_FALSE(isHtmlFile(rule));
    EXPECT_FALSE(isVoiceXmlFile(rule));
    // Option extensions match with or without a leading dot and in either case: ".ZHP" fits
    // page.zhp and "vq" fits dialog.vq.
    options.htmlExtension = u".ZHP";
    options.voiceXmlExtension = u"vq";
    EXPECT_EQ(getSampleFileKind(odd), 2);
    EXPECT_EQ(getSampleFileKind(vox), 23);

    CParamEngineer& params = CParamEngineer::install();
    params.ruleFileExtensions.Add(u".RUL");
    params.officeWordExtensions.Add(u"dvw");
    // An empty entry beside real ones; the kinds below still come from the extensions that have
    // text.
    params.officeSheetExtensions.Add(u"");
    EXPECT_TRUE(isRuleFile(rule));
    EXPECT_EQ(getSampleFileKind(rule), 24);
    EXPECT_EQ(getSampleFileKind(word), 28);
}

TEST(SampleFileKinds, PathHelpers) {
    // The split is at the last separator of either kind, so a\b/c gives c and a\b. A path ending
    // in a separator comes back whole as the tail, and a plain name leaves the head empty.
    struct Split {
        const char16_t* path;
        const char16_t* tail;
        const char16_t* head;
    } splits[] = {
        {u"/a/b/c.gif", u"c.gif", u"/a/b"},
        {u"C:\\dir\\x.gif", u"x.gif", u"C:\\dir"},
        {u"a\\b/c", u"c", u"a\\b"},
        {u"/a/b/", u"/a/b/", u"/a/b"},
        {u"plain", u"plain", u""},
    };
    for (const auto& s : splits) {
        // Filled beforehand to show that the head is overwritten even when the path has no
        // separator.
        CString head = u"junk";
        EXPECT_EQ(splitPathTail(s.path, head), CString(s.tail)) << CString(s.path).toUtf8();
        EXPECT_EQ(head, CString(s.head)) << CString(s.path).toUtf8();
    }
    // The text after the last dot counts, case kept, but only within the last path part: a.tar.gz
    // gives gz and /v1.2/readme nothing.
    struct Ext {
        const char16_t* path;
        const char16_t* ext;
    } exts[] = {
        {u"/a/page.HTML", u"HTML"}, {u"/v1.2/readme", u""}, {u"C:\\v1.2\\readme", u""}, {u"a.tar.gz", u"gz"},
        {u"/dir/.hidden", u"hidden"},
    };
    for (const auto& e : exts) EXPECT_EQ(getFileExtension(e.path), CString(e.ext)) << CString(e.path).toUtf8();

    EXPECT_TRUE(endsWithSeparator(u"/a/"));
    EXPECT_TRUE(endsWithSeparator(u"C:\\a\\"));
    EXPECT_FALSE(endsWithSeparator(u"a\\b/"));  // the last "\" decides when there is one
    EXPECT_FALSE(endsWithSeparator(u""));
    EXPECT_FALSE(endsWithSeparator(nullptr));

    TempFolder dir;
    dir.write("file.txt", "");
    EXPECT_TRUE(isFolder(u"C:"));
    EXPECT_TRUE(isFolder(u"z:"));
    EXPECT_TRUE(isFolder(dir.path()));  // with its trailing separator
    EXPECT_TRUE(isFolder(dir / ""));
    EXPECT_FALSE(isFolder(dir / "file.txt"));
    EXPECT_FALSE(isFolder(dir / "missing/"));
    EXPECT_FALSE(isFolder(CString()));
    // Cutting the trailing separator off "/" would leave the empty path, which is no folder, as
    // the line above shows.
    EXPECT_TRUE(isFolder(u"/"));
}

TEST(SampleFileKinds, TablesAndSubFolderNames) {
    EXPECT_EQ(SampleFileFilterTables::ImagefilterTable[11].fileType, 11);
    EXPECT_EQ(SampleFileFilterTables::ImagefilterTable[2].filterStringId, 5612);
    EXPECT_EQ(SampleFileFilterTables::imageFilterFormat(2), 1);
    EXPECT_EQ(SampleFileFilterTables::imageFilterFormat(0), 0);
    EXPECT_EQ(SampleFileFilterTables::imageFilterFormat(12), -1);
    // The row lists hold indexes into SampleFileKindTable, hence the double lookup.
    EXPECT_EQ(SampleFileKindTable[SampleFileKindRowsPlain[1]].kind, 25);
    EXPECT_EQ(SampleFileKindTable[SampleFileKindRowsServer[11]].kind, 1);

    CStringList names, subFolders;
    // The function appends: 31 names join this one to make 32, while the sub-folder list, empty
    // before, gets 31.
    names.AddTail(u"kept");
    getProductSampleFolders(names, subFolders);
    ASSERT_EQ(subFolders.GetCount(), 31);
    ASSERT_EQ(names.GetCount(), 32);
    names.RemoveHead();
    EXPECT_EQ(subFolders.GetHead(), CVykCommon::getProductSubFolder(2));
    EXPECT_EQ(subFolders.GetTail(), CVykCommon::getProductSubFolder(12));

    // Set before the lists are built again, because the names are read from the resources while
    // they are filled. Both lists are cleared first, or the earlier entries would stay in front.
    ZynResources::setString(5521, u"Buttons");
    names.RemoveAll();
    subFolders.RemoveAll();
    getProductSampleFolders(names, subFolders);
    // The lookup ignores case, and a name or folder that is not in the lists comes back unchanged.
    EXPECT_EQ(getSubFolderByName(u"BUTTONS", names, subFolders), CVykCommon::getProductSubFolder(3));
    EXPECT_EQ(getNameBySubFolder(CVykCommon::getProductSubFolder(3), names, subFolders), u"Buttons");
    EXPECT_EQ(getSubFolderByName(u"nowhere", names, subFolders), u"nowhere");
    EXPECT_EQ(getNameBySubFolder(u"nowhere", names, subFolders), u"nowhere");
}
