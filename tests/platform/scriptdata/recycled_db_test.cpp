// The recycle database: its folder under the work folder, records per file and kind, the
// store written whole and read back, damaged lines passed over, and new references for
// copies of made files.
#include "platform/scriptdata/CZynRecycledDB.h"

#include "platform/common/VykCommon.h"

#include "../files/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

using zyntest::TempFolder;
namespace DB = ZYNRECYCLEDDB;

namespace {

struct RecycleFixture : ::testing::Test {
    TempFolder dir;
    void SetUp() override { CVykCommon::setProductRoot(dir / "product"); }
};

}  // namespace

TEST_F(RecycleFixture, FolderLiesInTheWorkFolder) {
    CString folder = CZynRecycledDB::GetTmpRecycledDBFolder();
    EXPECT_EQ(folder, dir / "product/work/__ZYN_Recycled/");
    EXPECT_TRUE(std::filesystem::is_directory(dir.native("product/work/__ZYN_Recycled")));
    EXPECT_EQ(CZynRecycledDB::GetDBPath(), folder + u"recycled.db");
    // A work folder that cannot be made (a file stands in the way) gives no folder.
    CVykCommon::setProductRoot(dir.write("plain-file", "x"));
    EXPECT_EQ(CZynRecycledDB::GetTmpRecycledDBFolder(), u"");
    EXPECT_FALSE(CZynRecycledDB::AddLogo(dir / "a.gif", dir / "a.mif", true));
}

TEST_F(RecycleFixture, RecordsByFileAndKind) {
    CString image = dir.write("site/logo.gif", "GIF89a");
    CString mif = dir.write("site/logo.mif", "m");
    CString other = dir.write("site/other.mif", "m");
    EXPECT_TRUE(CZynRecycledDB::AddLogo(image, mif, true));
    CString ref;
    int type = DB::DT_ANY;
    ASSERT_TRUE(CZynRecycledDB::GetReferenceFileName(image, ref, type));
    EXPECT_EQ(ref, mif);
    EXPECT_EQ(type, DB::DT_LOGO);
    // The same file as a file URL or with dot segments is the same record.
    type = DB::DT_ANY;
    EXPECT_TRUE(CZynRecycledDB::GetReferenceFileName(u"file://" + dir / "site/../site/logo.gif", ref, type));
    // Without overwrite the first record stays; with it the reference changes.
    EXPECT_FALSE(CZynRecycledDB::AddLogo(image, other, false));
    type = DB::DT_LOGO;
    ASSERT_TRUE(CZynRecycledDB::GetReferenceFileName(image, ref, type));
    EXPECT_EQ(ref, mif);
    EXPECT_TRUE(CZynRecycledDB::AddLogo(image, other, true));
    ASSERT_TRUE(CZynRecycledDB::GetReferenceFileName(image, ref, type));
    EXPECT_EQ(ref, other);
    // Another kind of the same file is a record of its own; "any" gives the latest.
    EXPECT_TRUE(CZynRecycledDB::AddKovra(image, mif, true));
    type = DB::DT_ANY;
    ASSERT_TRUE(CZynRecycledDB::GetReferenceFileName(image, ref, type));
    EXPECT_EQ(type, DB::DT_KOVRA);
    type = DB::DT_BUTTON;
    EXPECT_FALSE(CZynRecycledDB::GetReferenceFileName(image, ref, type));
    EXPECT_EQ(type, DB::DT_BUTTON);
    EXPECT_EQ(ref, u"");
    // An address that is no local file (a script's URL) is kept as written.
    EXPECT_TRUE(CZynRecycledDB::AddPassword(u"http://example.jp/cgi/a.cgi", dir / "a.pwd", true));
    type = DB::DT_PASSWORD;
    ASSERT_TRUE(CZynRecycledDB::GetReferenceFileName(u"http://example.jp/cgi/a.cgi", ref, type));
    EXPECT_EQ(ref, dir / "a.pwd");
    // Refusals.
    EXPECT_FALSE(CZynRecycledDB::AddRecycled(DB::DT_LAST + 1, image, mif, true));
    EXPECT_FALSE(CZynRecycledDB::AddRecycled(-1, image, mif, true));
    EXPECT_FALSE(CZynRecycledDB::AddMif(CString(), mif, true));
    EXPECT_FALSE(CZynRecycledDB::AddMif(image, CString(), true));
    // Removal takes every kind of the file.
    EXPECT_TRUE(CZynRecycledDB::RemoveRecycled(image));
    type = DB::DT_ANY;
    EXPECT_FALSE(CZynRecycledDB::GetReferenceFileName(image, ref, type));
    EXPECT_FALSE(CZynRecycledDB::RemoveRecycled(image));
}

TEST_F(RecycleFixture, StoreKeepsOddNamesAndSkipsDamagedLines) {
    CString odd = dir / "site/tab\there%41 100%.gif";
    CString line = dir / "site/new\nline.mif";
    ASSERT_TRUE(CZynRecycledDB::AddShape(odd, line, true));
    ASSERT_TRUE(CZynRecycledDB::AddButton(dir / "b.gif", dir / "b.mif", true));
    std::string stored = dir.read("product/work/__ZYN_Recycled/recycled.db");
    EXPECT_EQ(stored.find("tab\there"), std::string::npos);
    // Damage the store: a foreign line, a bad escape, a kind out of range.
    dir.write("product/work/__ZYN_Recycled/recycled.db",
              stored + "garbage line\n7\t%ZZ\tx\n99\t/a\t/b\n2\t/only-two-fields\n");
    CString ref;
    int type = DB::DT_ANY;
    ASSERT_TRUE(CZynRecycledDB::GetReferenceFileName(odd, ref, type));
    EXPECT_EQ(ref, line);
    EXPECT_EQ(type, DB::DT_SHAPE);
    type = DB::DT_ANY;
    EXPECT_TRUE(CZynRecycledDB::GetReferenceFileName(dir / "b.gif", ref, type));
    // A store of another format is no store: no records, and the next write starts anew.
    dir.write("product/work/__ZYN_Recycled/recycled.db", "something else\n1\t/x\t/y\n");
    type = DB::DT_ANY;
    EXPECT_FALSE(CZynRecycledDB::GetReferenceFileName(u"/x", ref, type));
    EXPECT_TRUE(CZynRecycledDB::AddMif(dir / "c.gif", dir / "c.mif", true));
    EXPECT_EQ(dir.entries("product/work/__ZYN_Recycled"), (std::vector<std::string>{"recycled.db"}));
}

TEST_F(RecycleFixture, NewReferenceForACopy) {
    CString mif = dir.write("site/logo.mif", "metafile bytes");
    CString copyImage = dir / "elsewhere/logo-copy.gif";
    EXPECT_EQ(CZynRecycledDB::getNewRefName(copyImage, mif, true), mif);
    CString fresh = CZynRecycledDB::getNewRefName(copyImage, mif, false);
    EXPECT_EQ(fresh, dir / "product/work/__ZYN_Recycled/logo-copy.mif");
    EXPECT_EQ(dir.read("product/work/__ZYN_Recycled/logo-copy.mif"), "metafile bytes");
    // The name is taken: the next copy is numbered.
    EXPECT_EQ(CZynRecycledDB::getNewRefName(copyImage, mif, false), dir / "product/work/__ZYN_Recycled/logo-copy1.mif");
    // A missing reference cannot be copied: the copy shares it.
    EXPECT_EQ(CZynRecycledDB::getNewRefName(copyImage, dir / "gone.mif", false), dir / "gone.mif");
    EXPECT_EQ(CZynRecycledDB::getNewRefName(copyImage, CString(), false), u"");
}
