// CFile over the file system and CMemFile in memory: open, read, write, seek, length, close.
#include "platform/windows/MemFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace fs = std::filesystem;

TEST(CFile, WriteSeekReadAndFailures) {
    fs::path dir = fs::temp_directory_path() / ("zyn-cfile-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    CString path = CString::fromUtf8((dir / "data.bin").string());
    {
        CFile f;
        ASSERT_TRUE(f.Open(path, CFile::modeCreate | CFile::modeReadWrite));
        f.Write("hello world", 11);
        EXPECT_EQ(f.GetLength(), 11u);
        EXPECT_EQ(f.Seek(6, CFile::begin), 6u);
        char buf[16] = {};
        EXPECT_EQ(f.Read(buf, sizeof(buf)), 5u);
        EXPECT_EQ(std::string(buf), "world");
        EXPECT_EQ(f.Read(buf, sizeof(buf)), 0u);
        EXPECT_THROW(f.Seek(-100, CFile::current), CFileException);
        f.SetLength(5);
        EXPECT_EQ(f.SeekToEnd(), 5u);
        EXPECT_EQ(f.GetFileName(), u"data.bin");
        f.Close();
        EXPECT_FALSE(f.IsOpen());
    }
    {
        // Without modeCreate the file must exist; modeNoTruncate keeps what is there.
        CFileException error;
        CFile missing;
        EXPECT_FALSE(missing.Open(CString::fromUtf8((dir / "none").string()), CFile::modeRead, &error));
        EXPECT_EQ(error.m_cause, CFileException::fileNotFound);
        CFile keep(path, CFile::modeCreate | CFile::modeNoTruncate | CFile::modeRead);
        EXPECT_EQ(keep.GetLength(), 5u);
        EXPECT_THROW(keep.Write("x", 1), CFileException);  // opened for reading only
        CFile folder;
        EXPECT_FALSE(folder.Open(CString::fromUtf8(dir.string()), CFile::modeRead, &error));
        EXPECT_THROW(CFile(CString::fromUtf8((dir / "none").string()), CFile::modeRead), CFileException);
    }
    {
        // A backslash is a character of a file's name here, not a folder's end.
        CFile named;
        ASSERT_TRUE(named.Open(CString::fromUtf8((dir / "img\\1.png").string()), CFile::modeCreate | CFile::modeWrite));
        EXPECT_EQ(named.GetFileName(), u"img\\1.png");
    }
    fs::remove_all(dir);
}

TEST(CMemFile, GrowsByItsStepAndSeeksPastTheEnd) {
    CMemFile f(4096);
    EXPECT_EQ(f.GetLength(), 0u);
    f.Write("abc", 3);
    EXPECT_EQ(f.GetBufferSize(), 4096u);
    std::string big(5000, 'x');
    f.Write(big.data(), static_cast<UINT>(big.size()));
    EXPECT_EQ(f.GetLength(), 5003u);
    EXPECT_EQ(f.GetBufferSize(), 8192u);
    f.SeekToBegin();
    char buf[4] = {};
    EXPECT_EQ(f.Read(buf, 3), 3u);
    EXPECT_EQ(std::string(buf, 3), "abc");
    // A write past the end fills the gap with zeros.
    f.Seek(10, CFile::end);
    f.Write("z", 1);
    EXPECT_EQ(f.GetLength(), 5014u);
    EXPECT_EQ(f.GetData()[5005], 0);
    EXPECT_EQ(f.GetData()[5013], 'z');
    EXPECT_THROW(f.Seek(-1, CFile::begin), CFileException);
    f.SetLength(2);
    EXPECT_EQ(f.GetPosition(), 2u);
    EXPECT_EQ(f.GetBytes(), (std::vector<BYTE>{'a', 'b'}));
    BYTE* block = f.Detach();
    EXPECT_EQ(f.GetLength(), 0u);
    std::free(block);
}

TEST(CMemFile, AttachedBlockStaysTheCallers) {
    BYTE fixed[4] = {1, 2, 3, 4};
    {
        CMemFile f(fixed, 4);  // fixed: readable as it is, never grows
        BYTE out[4] = {};
        EXPECT_EQ(f.Read(out, 4), 4u);
        EXPECT_EQ(out[3], 4);
        f.SeekToBegin();
        f.Write("\x09", 1);
        EXPECT_EQ(fixed[0], 9);
        f.SeekToEnd();
        EXPECT_THROW(f.Write("x", 1), CMemoryException);
    }
    BYTE growing[2] = {0, 0};
    CMemFile g(growing, 2, 16);  // grows into a block of its own
    g.Write("abcd", 4);
    EXPECT_EQ(g.GetLength(), 4u);
    EXPECT_NE(g.GetData(), growing);
    EXPECT_EQ(growing[0], 0);
}
