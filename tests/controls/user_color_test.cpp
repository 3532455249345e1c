// The user's colour sets: the path, one set per distinct colours, the BACKGROUND forms, the
// theme found or made, what happens to a file that cannot be read or written, and the
// gallery reading the stored sets.
#include "controls/ZynUserColor.h"

#include "platform/common/VykCommon.h"
#include "platform/dom/DomTestUtil.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/scriptdata/CZynColorGalleryDB.h"
#include "platform/scriptdata/CZynColorGalleryXmlData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Checks saving a page's BODY colours to a real User.xml in a temporary folder. A test parses a
// page, passes its BODY to saveColorData, then looks at the file as raw bytes through content() or
// as themes and sets through stored(). stored() uses the gallery's own XML reader, so what the
// writer produces is also checked against what the gallery can read. SetUp points the static
// product root at the folder before a test constructs its CZynUserColor, and TearDown deletes the
// folder, so no stored set passes from one test to the next.
struct UserColorTest : testing::Test {
    fs::path dir, file;
    void SetUp() override {
        // The process id separates test processes running at once; tests within one process reuse
        // the name and rely on TearDown having emptied it.
        dir = fs::temp_directory_path() / ("zyn-usercolor-" + std::to_string(::getpid()));
        // Only the folder is made here. User.xml does not exist yet, so a first save has to cope
        // with a missing file.
        fs::create_directories(dir / "folder14");
        file = dir / "folder14" / "User.xml";
        CVykCommon::setProductRoot(CString::fromUtf8(dir.string()));
    }
    void TearDown() override { fs::remove_all(dir); }

    static Element* bodyOf(Document* doc) { return zyntest::first(doc, EID_BODY); }
    std::string content() const {
        // Binary mode keeps line ends as written, which the byte comparison needs. A missing file
        // yields an empty string.
        std::ifstream in(file, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Theme names and, per theme, the sets as "bgcolor text link vlink alink [background]".
    std::vector<std::pair<CString, std::vector<CString>>> stored() const {
        std::vector<std::pair<CString, std::vector<CString>>> out;
        CZynColorGalleryXmlData data(CString::fromUtf8(file.string()));
        ZynNodePtrArray themes;
        data.GetThemeNodeArr(themes);
        for (int t = 0; t < themes.GetSize(); ++t) {
            std::vector<CString> sets;
            ZynNodePtrArray nodes;
            CZynColorGalleryXmlData::GetDataNodeArr(themes[t], nodes);
            for (int i = 0; i < nodes.GetSize(); ++i) {
                using X = CZynColorGalleryXmlData;
                Node* n = nodes[i];
                // An absent attribute leaves its separating space in place: a set with only
                // bgcolor #000000 and text white reads "#000000 white", four spaces, then "[]".
                sets.push_back(X::GetAttrBgcolor(n) + u" " + X::GetAttrText(n) + u" " + X::GetAttrLink(n) + u" " +
                               X::GetAttrVlink(n) + u" " + X::GetAttrAlink(n) + u" [" + X::GetAttrBackground(n) + u"]");
            }
            out.emplace_back(CZynColorGalleryXmlData::GetThemeName(themes[t]), sets);
        }
        return out;
    }
};

}  // namespace

TEST_F(UserColorTest, ThePathIsInTheUsersFolder) {
    CZynUserColor user;
    EXPECT_EQ(user.getPath(), CString::fromUtf8((dir / "folder14" / "User.xml").string()));
    // The root is static, so it is cleared only after the path was compared. TearDown works from
    // dir and still finds the folder.
    CVykCommon::setProductRoot(u"");
}

TEST_F(UserColorTest, TheSameColoursAreStoredOnceAndTheFileIsWrittenEachTime) {
    auto doc = zyntest::parseDoc(
        "<body bgcolor=#FFFFFF text=Black link=#0000ff vlink=#800080 alink=#FF0000 background=bg/paper.gif>x");
    CZynUserColor user;
    // The first name is the theme looked up; the second names the theme to make when the lookup
    // fails.
    ASSERT_TRUE(user.saveColorData(u"Mine", u"Mine", bodyOf(doc.get())));
    const std::string first = content();
    ASSERT_FALSE(first.empty());
    // Joins the root tag directly to the XML declaration and the first theme. The content stays
    // equal but the layout differs from what the writer produces, so a save that skipped writing
    // because nothing was new would show up below. The temporary stream closes at the end of the
    // statement, before the next save reads the file.
    std::ofstream(file, std::ios::trunc) << first.substr(0, first.find("?>") + 2) << "<colorgallery>"
                                         << first.substr(first.find("<theme"));
    // The same colours written in other case: no new set, the file written whole again.
    auto again = zyntest::parseDoc(
        "<body bgcolor=#ffffff text=BLACK link=#0000FF vlink=#800080 alink=#ff0000 background=BG/PAPER.GIF>x");
    // Theme name, colour values and background path are all matched without regard to case.
    ASSERT_TRUE(user.saveColorData(u"MINE", u"Mine", bodyOf(again.get())));
    EXPECT_EQ(content(), first);
    const auto sets = stored();
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_EQ(sets[0].first, u"Mine");
    // The spelling stored first wins: Black stays, and neither BLACK nor BG/PAPER.GIF replaces
    // anything.
    EXPECT_EQ(sets[0].second, (std::vector<CString>{u"#FFFFFF Black #0000ff #800080 #FF0000 [bg/paper.gif]"}));

    auto other = zyntest::parseDoc("<body bgcolor=#000000 text=white>x");
    ASSERT_TRUE(user.saveColorData(u"mine", u"Mine", bodyOf(other.get())));
    ASSERT_EQ(stored()[0].second.size(), 2u);
    EXPECT_EQ(stored()[0].second[1], u"#000000 white    []");
}

TEST_F(UserColorTest, BackgroundForms) {
    struct Case {
        const char* name;
        const char16_t* background;
        const char16_t* stored;
    } cases[] = {
        {"file URL", u"file:///home/u/bg.gif", u"/home/u/bg.gif"},
        {"file URL in other case", u"FILE:///home/u/a%20b.gif", u"/home/u/a b.gif"},
        {"file URL of a name with a backslash", u"file:///home/u/bg%5C1.gif", u"/home/u/bg\\1.gif"},
        {"file URL written with a bare backslash", u"file:///home/u\\bg.gif", u"/home/u/bg.gif"},
        {"web address", u"http://example.jp/bg.gif", u"http://example.jp/bg.gif"},
        {"relative path", u"img\\bg.gif", u"img/bg.gif"},
        {"none", u"", u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Bare backslashes must become slashes before percent escapes are decoded. In the other
        // order bg%5C1.gif would end as bg/1.gif, a different file, instead of bg\1.gif.
        EXPECT_EQ(CZynUserColor::backgroundPath(c.background), c.stored);
    }
}

TEST_F(UserColorTest, APageWithoutColoursAddsOneEmptySet) {
    auto doc = zyntest::parseDoc("<body>x");
    CZynUserColor user;
    ASSERT_TRUE(user.saveColorData(u"t", u"t", bodyOf(doc.get())));
    // A set of six empty values equals itself like any other, so the second save adds nothing.
    ASSERT_TRUE(user.saveColorData(u"t", u"t", bodyOf(doc.get())));
    const auto sets = stored();
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_EQ(sets[0].second, (std::vector<CString>{u"     []"}));
}

TEST_F(UserColorTest, AThemeOfAnotherNameIsMadeOnceAndStoredSetsStay) {
    std::ofstream(file) << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<colorgallery><theme name=\"Old\">"
                           "<color bgcolor=\"#123456\" text=\"\" link=\"\" vlink=\"\" alink=\"\" background=\"\"/>"
                           "</theme></colorgallery>\n";
    CZynUserColor user;
    auto a = zyntest::parseDoc("<body bgcolor=#010101>x");
    auto b = zyntest::parseDoc("<body bgcolor=#020202>x");
    // Neither Wanted nor New exists yet, so New is made after Old.
    ASSERT_TRUE(user.saveColorData(u"Wanted", u"New", bodyOf(a.get())));
    // Wanted is still missing, but New is now found by the second name and receives the set;
    // otherwise a second New would appear.
    ASSERT_TRUE(user.saveColorData(u"Wanted", u"New", bodyOf(b.get())));
    // "old" finds Old whatever its case, so Other is never made. The same #020202 already sits in
    // New, which shows that duplicates are looked for within one theme only.
    ASSERT_TRUE(user.saveColorData(u"old", u"Other", bodyOf(b.get())));
    const auto sets = stored();
    ASSERT_EQ(sets.size(), 2u);
    EXPECT_EQ(sets[0].first, u"Old");
    // The #123456 set written by hand above, plus #020202.
    EXPECT_EQ(sets[0].second.size(), 2u);
    EXPECT_EQ(sets[1].first, u"New");
    EXPECT_EQ(sets[1].second.size(), 2u);

    // The gallery shows the stored sets after the product's.
    CStringArray files;
    files.Add(CString::fromUtf8(file.string()));
    CZynColorGalleryDB db(files);
    ASSERT_EQ(db.GetThemeCount(), 2);
    CZynColorGalleryDB::ColorGalleryData data;
    // Theme and set positions count from 0, so (1, 1) is the second set of New, the #020202 one.
    ASSERT_TRUE(db.GetColorData(db.GetTotalIndex(1, 1), data));
    EXPECT_EQ(data.bgcolor.text, u"#020202");
    EXPECT_EQ(data.bgcolor.color, 0x02020202u);
}

TEST_F(UserColorTest, FailuresWriteNothing) {
    CZynUserColor user;
    // Without a BODY the save fails before it creates a file, unlike a page without colours, which
    // does store a set.
    EXPECT_FALSE(user.saveColorData(u"t", u"t", nullptr));
    EXPECT_FALSE(fs::exists(file));

    // A file that cannot be read as XML stays as it is.
    std::ofstream(file) << "<colorgallery><theme name=\"a\">";
    auto doc = zyntest::parseDoc("<body bgcolor=red>x");
    // The XML breaks off with both elements open. A missing file is started afresh, but an
    // unreadable one must be refused, since writing over it would lose whatever sets it holds.
    EXPECT_FALSE(user.saveColorData(u"t", u"t", bodyOf(doc.get())));
    EXPECT_EQ(content(), "<colorgallery><theme name=\"a\">");

    // A folder that is not there: the write fails and says so.
    fs::remove_all(dir / "folder14");
    // The save creates User.xml but not its parent folder.
    EXPECT_FALSE(user.saveColorData(u"t", u"t", bodyOf(doc.get())));
    EXPECT_FALSE(fs::exists(file));
}
