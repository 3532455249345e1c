#include "platform/files/TempFolder.h"

#include "browsers/SampleFileTypes.h"
#include "platform/common/Registry.h"
#include "platform/common/ExtMaterial.h"
#include "platform/files/FileStatus.h"
#include "platform/windows/UiHandler.h"
#include "support/OtherUser.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

#include <unistd.h>

using zyntest::TempFolder;

namespace {

std::vector<CString> items(const CStringList& list) {
    std::vector<CString> out;
    for (POSITION p = list.GetHeadPosition(); p;) out.push_back(list.GetNext(p));
    return out;
}

void makeFolders(const TempFolder& dir, std::initializer_list<const char*> names) {
    for (const char* n : names) std::filesystem::create_directories(dir.native(n));
}

}  // namespace

TEST(SampleFolderListing, SubFoldersInCaseInsensitiveOrder) {
    TempFolder dir;
    makeFolders(dir, {"b", "A", "a", ".hidden", "b/inner", "A/deep/deeper"});
    dir.write("file.txt", "");
    const CString root = dir / "";
    CStringList out;
    EXPECT_TRUE(enumSubFolders(root, out, false));
    EXPECT_EQ(items(out), (std::vector<CString>{root + u".hidden", root + u"A", root + u"a", root + u"b"}));

    // Recursion lists each sub-folder's own sub-folders, all in one order ("a" sorts
    // before "A/deep").
    CStringList deep;
    EXPECT_TRUE(enumSubFolders(dir.path(), deep, true));
    EXPECT_EQ(items(deep), (std::vector<CString>{root + u".hidden", root + u"A", root + u"a", root + u"A/deep",
                                                 root + u"A/deep/deeper", root + u"b", root + u"b/inner"}));

    // Entries already in the list take part in the ordering; equal ones stay ahead.
    CStringList mixed;
    mixed.AddTail(root + u"B");
    mixed.AddTail(root + u"zz");
    enumSubFolders(root, mixed, false);
    EXPECT_EQ(items(mixed), (std::vector<CString>{root + u".hidden", root + u"A", root + u"a", root + u"B",
                                                  root + u"b", root + u"zz"}));
}

// Names alike in their first eight characters, told apart later or only by case, and a
// name that is the start of another: the order is still the case-blind one, ties in the
// listing's own (code unit) order.
TEST(SampleFolderListing, LongNamesAlikeAtTheStart) {
    TempFolder dir;
    makeFolders(dir, {"material-b", "MATERIAL-a", "material-A", "Material", "material-a-2", "materiaL-b"});
    const CString root = dir / "";
    CStringList out;
    EXPECT_TRUE(enumSubFolders(root, out, false));
    EXPECT_EQ(items(out), (std::vector<CString>{root + u"Material", root + u"MATERIAL-a", root + u"material-A",
                                                root + u"material-a-2", root + u"materiaL-b", root + u"material-b"}));
}

TEST(SampleFolderListing, ListOutOfOrderGetsOneByOneInsertion) {
    TempFolder dir;
    makeFolders(dir, {"m"});
    dir.write("m.txt", "");
    const CString root = dir / "";
    // From the head: before the first greater entry.
    CStringList folders;
    folders.AddTail(root + u"z");
    folders.AddTail(root + u"a");
    enumSubFolders(root, folders, false);
    EXPECT_EQ(items(folders), (std::vector<CString>{root + u"m", root + u"z", root + u"a"}));
    // From the tail: after the first entry that is not greater.
    CStringList files;
    files.AddTail(root + u"z");
    files.AddTail(root + u"a");
    enumFiles(files, root, true);
    EXPECT_EQ(items(files), (std::vector<CString>{root + u"z", root + u"a", root + u"m.txt"}));
}

TEST(SampleFolderListing, EmptyAndMissingFolders) {
    TempFolder dir;
    CStringList out;
    out.AddTail(u"kept");
    EXPECT_FALSE(enumSubFolders(CString(), out, true));
    EXPECT_TRUE(enumSubFolders(dir / "missing", out, true));
    EXPECT_TRUE(enumSubFolders(dir.path(), out, true));
    enumFiles(out, CString(), true);
    enumFiles(out, dir / "missing", true);
    EXPECT_EQ(items(out), std::vector<CString>{u"kept"});
}

TEST(SampleFolderListing, FilesAndAppletFolders) {
    TempFolder dir;
    dir.write("b.gif", "");
    dir.write("A.txt", "");
    dir.write("a.css", "");
    dir.write(".secret", "");
    dir.write("app/app.html", "");
    dir.write("app/app.jar", "");
    dir.write(".hiddenapp/.hiddenapp.html", "");
    dir.write(".hiddenapp/.hiddenapp.jar", "");
    dir.write("plain/x.txt", "");
    const CString root = dir / "";
    CStringList sorted;
    enumFiles(sorted, dir.path(), true);
    EXPECT_EQ(items(sorted), (std::vector<CString>{root + u"a.css", root + u"A.txt", root + u"app", root + u"b.gif"}));
    CStringList plain;
    enumFiles(plain, root, false);
    EXPECT_EQ(plain.GetCount(), 4);
}

TEST(SampleFolderListing, RecordBlockLayout) {
    TempFolder dir;
    CString gif = dir.write("one.gif", std::string("GIF89a\x01\x00\x01\x00\x00\x00\x00;", 13));
    ASSERT_TRUE(zynSetModifiedTime(gif.GetString(), 1700000000));
    CString missing = dir / "gone.css";
    CString tooLong = dir / "";
    while (tooLong.GetLength() < 260) tooLong += u"x";
    CString longest = dir / "";
    while (longest.GetLength() < kSampleFileInfoMaxPath) longest += u"y";

    CStringList paths;
    paths.AddTail(gif);
    paths.AddTail(tooLong);
    paths.AddTail(missing);
    paths.AddTail(longest);
    CObList records;
    HGLOBAL block = reinterpret_cast<HGLOBAL>(1);
    makeSampleFileInfoList(records, paths, &block);
    ASSERT_NE(block, nullptr);
    ASSERT_EQ(records.GetCount(), 3);
    EXPECT_EQ(GlobalSize(block), 3 * 544u);
    EXPECT_EQ(GlobalLockCount(block), 1u);
    const auto* bytes = static_cast<const unsigned char*>(GlobalLock(block));
    GlobalUnlock(block);

    auto i32 = [&](std::size_t at) {
        std::int32_t v;
        std::memcpy(&v, bytes + at, 4);
        return v;
    };
    auto i64 = [&](std::size_t at) {
        std::int64_t v;
        std::memcpy(&v, bytes + at, 8);
        return v;
    };
    EXPECT_EQ(CString(reinterpret_cast<const char16_t*>(bytes)), gif);
    EXPECT_EQ(i32(520), 1);
    EXPECT_EQ(i32(524), 0);
    EXPECT_EQ(i64(528), 13);
    EXPECT_EQ(i64(536), 1700000000);
    // The missing file is still listed, with zero kind, size and time; the over-long path
    // is left out rather than cut to name another file.
    EXPECT_EQ(CString(reinterpret_cast<const char16_t*>(bytes + 544)), missing);
    EXPECT_EQ(i32(544 + 520), 0);
    EXPECT_EQ(i64(544 + 528), 0);
    EXPECT_EQ(i64(544 + 536), 0);
    EXPECT_EQ(CString(reinterpret_cast<const char16_t*>(bytes + 2 * 544)), longest);
    POSITION p = records.GetHeadPosition();
    for (std::size_t i = 0; p; ++i) EXPECT_EQ(reinterpret_cast<const unsigned char*>(records.GetNext(p)), bytes + i * 544);

    GlobalUnlock(block);
    EXPECT_EQ(GlobalFree(block), nullptr);

    CObList none;
    HGLOBAL empty = reinterpret_cast<HGLOBAL>(1);
    makeSampleFileInfoList(none, CStringList(), &empty);
    EXPECT_EQ(empty, nullptr);
    EXPECT_TRUE(none.IsEmpty());
}

TEST(SampleFolderListing, ExternalMaterials) {
    auto put = [](int n, const char16_t* path, const char16_t* title, int filter) {
        CString number;
        number.Format(u"%d", n);
        CRegistryBase reg(CZynExtMaterial::contentsKey() + u"\\File" + number);
        if (path) reg.SetValueString(u"Path", path);
        if (title) reg.SetValueString(u"Title", title);
        reg.SetValueInt(u"Filter", filter);
    };
    put(1, u"/m/Clips", u"Clip art", 1);
    put(2, u"/m/Noises", nullptr, 3);
    put(3, u"/m/Styles", u"Styles", 7);
    put(5, u"/m/AfterGap", u"never read", 1);  // File4 is missing: the list ends there
    // The user's installed packages follow the contents manager's folders.
    CRegistryBase package(CZynExtMaterial::userKey() + u"\\pkg");
    package.SetValueString(u"Name", u"Package");
    package.SetValueString(u"MaterialTop", u"/pkg/materials");
    CStringList names, tops;
    getExtMaterials(names, tops);
    EXPECT_EQ(items(names), (std::vector<CString>{u"Clip art", u"Noises", u"Styles", u"Package"}));
    EXPECT_EQ(items(tops), (std::vector<CString>{u"/m/Clips", u"/m/Noises", u"/m/Styles", u"/pkg/materials/"}));

    CVykFileType::FileType type = CVykFileType::CssLayout;
    EXPECT_TRUE(getExtMaterialFileType(u"CLIP ART", u"/M/clips", type));
    EXPECT_EQ(type, CVykFileType::Picture);
    type = CVykFileType::CssLayout;
    // Listed under its folder's name, but registered without one.
    EXPECT_FALSE(getExtMaterialFileType(u"Noises", u"/m/Noises", type));
    EXPECT_FALSE(getExtMaterialFileType(u"Styles", u"/m/Styles", type));  // kind 7 has no type
    EXPECT_FALSE(getExtMaterialFileType(u"", u"/m/Clips", type));
    EXPECT_FALSE(getExtMaterialFileType(u"Clip art", u"", type));
    EXPECT_EQ(type, CVykFileType::CssLayout);
}

// A material folder holding two links back to itself: a recursive listing names each link
// once and does not follow it, and a link to a folder met elsewhere is not entered again.
TEST(SampleFolderListing, LinksBackUpTheTreeAreListedNotFollowed) {
    TempFolder dir;
    makeFolders(dir, {"m/real/inner"});
    ASSERT_EQ(::symlink(".", dir.native("m/a").c_str()), 0);
    ASSERT_EQ(::symlink(".", dir.native("m/b").c_str()), 0);
    ASSERT_EQ(::symlink("..", dir.native("m/real/up").c_str()), 0);
    ASSERT_EQ(::symlink("real/inner", dir.native("m/twice").c_str()), 0);
    const CString root = dir / "m/";
    CStringList out;
    EXPECT_TRUE(enumSubFolders(root, out, true));
    EXPECT_EQ(items(out), (std::vector<CString>{root + u"a", root + u"b", root + u"real", root + u"real/inner",
                                                root + u"real/up", root + u"twice"}));
}

// A material folder that cannot be read is told to the host once, naming it, and the rest of
// the tree is listed; a folder that is not there lists nothing and tells nothing.
TEST(SampleFolderListing, AFolderThatCannotBeReadIsToldOnce) {
    TempFolder dir;
    makeFolders(dir, {"a", "locked/inner", "z"});
    dir.write("locked/x.gif", "");
    dir.write("z/y.gif", "");
    const CString root = dir / "";
    const auto text = zyntest::textWithFolderRefused(dir.native(""), dir.native("locked"), [&] {
        ZynScriptedUiHandler ui;
        ZynUi::setHandler(&ui);
        std::string out;
        CStringList folders;
        enumSubFolders(root, folders, true);
        for (const CString& path : items(folders)) out += path.Mid(root.GetLength()).toUtf8() + "\n";
        CStringList files;
        enumFiles(files, root + u"locked", true);
        enumFiles(files, root + u"locked", false);
        enumFiles(files, root + u"missing", true);
        enumFiles(files, root + u"z", true);
        for (const CString& path : items(files)) out += path.Mid(root.GetLength()).toUtf8() + "\n";
        for (int i = 0; i < ui.warnings().GetSize(); ++i) out += "warning: " + ui.warnings()[i].toUtf8() + "\n";
        ZynUi::setHandler(nullptr);
        return out;
    });
    if (!text) GTEST_SKIP() << "needs a user who is not root";
    EXPECT_EQ(*text, "a\nlocked\nz\nz/y.gif\nwarning: The folder '" + dir.native("locked") +
                         "' could not be read: you do not have permission. The list of materials leaves it out.\n");
}
