/*
 * Exercises the file helpers on real files in a fresh TempFolder: copying, comparing, making
 * folders, normalising paths and whole-file reads and writes. Refused operations are followed by a
 * look at the disk in several places, because a helper that returns failure must also leave
 * existing content alone and create no stray target.
 */
#include "TempFolder.h"

#include "platform/files/FileOps.h"
#include "platform/files/FileStatus.h"
#include "platform/files/ZOZFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using zyntest::TempFolder;

TEST(FileOps, CopyHonoursFailIfExistsAndKeepsTheModificationTime) {
    TempFolder dir;
    CString src = dir.write("a.gif", "GIF89a-source");
    // A fixed time that a newly written copy would not get by itself, so finding it on b.gif
    // proves the copy carried it over.
    ASSERT_TRUE(zynSetModifiedTime(src.GetString(), 1000000000));
    CString dst = dir / "b.gif";
    ASSERT_TRUE(ZynCopyFile(src.GetString(), dst.GetString(), 1, 0));
    EXPECT_EQ(dir.read("b.gif"), "GIF89a-source");
    ZynFileStatus st;
    ASSERT_TRUE(zyn_stat(dst.GetString(), &st));
    EXPECT_EQ(st.modified, 1000000000);

    dir.write("c.gif", "other");
    // With 1 as third argument an existing target refuses the copy, with 0 it is replaced. Reading
    // "other" in between shows the refusal came before the target was touched.
    EXPECT_FALSE(ZynCopyFile(src.GetString(), (dir / "c.gif").GetString(), 1, 0));
    EXPECT_EQ(dir.read("c.gif"), "other");
    EXPECT_TRUE(ZynCopyFile(src.GetString(), (dir / "c.gif").GetString(), 0, 0));
    EXPECT_EQ(dir.read("c.gif"), "GIF89a-source");
}

TEST(FileOps, CopyOntoItselfKeepsTheFileAndMissingSourceFails) {
    TempFolder dir;
    CString src = dir.write("same.txt", "keep me");
    // Opening the target for truncation first would empty the source here. With 1 the same call
    // fails, since the target exists.
    EXPECT_TRUE(ZynCopyFile(src.GetString(), src.GetString(), 0, 0));
    EXPECT_FALSE(ZynCopyFile(src.GetString(), src.GetString(), 1, 0));
    EXPECT_EQ(dir.read("same.txt"), "keep me");
    EXPECT_FALSE(ZynCopyFile((dir / "none").GetString(), (dir / "x").GetString(), 0, 0));
    // A folder as source fails like a missing one, and neither attempt may leave an empty x
    // behind.
    EXPECT_FALSE(ZynCopyFile(dir.path().GetString(), (dir / "x").GetString(), 0, 0));
    EXPECT_FALSE(std::filesystem::exists(dir.native("x")));
}

TEST(FileOps, CompareFilesByContent) {
    TempFolder dir;
    // The third file has the same length and differs only in its last byte, so comparing sizes is
    // not enough.
    CString a = dir.write("a", "12345"), b = dir.write("b", "12345"), c = dir.write("c", "12346");
    EXPECT_TRUE(cmp_file(a.GetString(), b.GetString()));
    EXPECT_TRUE(cmp_file(a.GetString(), a.GetString()));
    EXPECT_FALSE(cmp_file(a.GetString(), c.GetString()));
    EXPECT_FALSE(cmp_file(a.GetString(), (dir / "missing").GetString()));
    std::filesystem::create_directory(dir.native("d1"));
    std::filesystem::create_directory(dir.native("d2"));
    // Two empty folders have no differing bytes, yet do not count as equal files.
    EXPECT_FALSE(cmp_file((dir / "d1").GetString(), (dir / "d2").GetString()));
}

TEST(FileOps, CreateFolderPathMakesEveryLevel) {
    TempFolder dir;
    CString deep = dir / "a/b/c";
    EXPECT_TRUE(createFolderPath(deep.GetString()));
    EXPECT_TRUE(zynIsFolder(deep.GetString()));
    EXPECT_TRUE(createFolderPath(deep.GetString()));  // already there
    dir.write("file", "x");
    EXPECT_FALSE(createFolderPath((dir / "file/sub").GetString()));
}

// The absolute, normalised path is what the standard library's lexical normalisation of
// the absolute path gives, with a trailing separator only where one was given.
TEST(FileStatus, LongPathNameIsTheLexicallyNormalAbsolutePath) {
    const char* const paths[] = {"/",        "/..",        "/a/b/../c",   "/a/./b/",  "//a//b",  "/a/b/..",
                                 "/a/b/.",   "a",          "a/",          "./a/../b", "../x",    "a/b/../../..",
                                 "/x/../../y", "/a/b/c/../../d/.", "..",    ".",        "a//b//"};
    for (const std::string path : paths) {
        std::string want = std::filesystem::absolute(path).lexically_normal().string();
        // Normalising "/a/b/.." gives "/a/", but the input had no trailing separator, so "/a" is
        // expected. The size check keeps the root "/" whole.
        if (path.back() != '/' && want.size() > 1 && want.back() == '/') want.pop_back();
        EXPECT_EQ(ZynGetLongPathName(zynFromNativePath(path).GetString()), zynFromNativePath(want)) << path;
    }
    // Empty stays empty and does not turn into the current folder.
    EXPECT_TRUE(ZynGetLongPathName(u"").IsEmpty());
}

TEST(ZOZFile, ReadsWholeFileAndWritesAtomically) {
    TempFolder dir;
    CString path = dir.write("part.html", "<b>part</b>");
    ZOZFile reader(path, ZOZFile::modeRead, 1);
    void* data = nullptr;
    // Starts at 99 so that a 0 afterwards must have been stored by readdata.
    unsigned long size = 0, error = 99;
    ASSERT_NE(reader.readdata(&data, size, error), 0);
    EXPECT_EQ(error, 0u);
    EXPECT_EQ(std::string(static_cast<char*>(data), size), "<b>part</b>");
    delete[] static_cast<char*>(data);

    ZOZFile writer(dir / "out.html", ZOZFile::modeWrite, 0);
    EXPECT_NE(writer.writedata("abc", 3, error), 0);
    // The writer is still alive here, so writedata itself puts the file in place, not the
    // destructor.
    EXPECT_EQ(dir.read("out.html"), "abc");
    EXPECT_EQ(writer.readdata(&data, size, error), 0);  // wrong mode
    // Until this call data held the pointer freed above; a refused read must reset it, or a
    // caller's delete[] would free it twice.
    EXPECT_EQ(data, nullptr);

    ZOZFile missing(dir / "none", ZOZFile::modeRead, 1);
    EXPECT_EQ(missing.readdata(&data, size, error), 0);
    EXPECT_NE(error, 0u);
    delete[] static_cast<char*>(data);  // callers free also after a failure
}
