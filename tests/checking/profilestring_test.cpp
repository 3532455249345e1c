// Reading entries of the outside programs' settings files.
#include "checking/ProfileString.h"

#include "platform/common/CodeConv.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Checks settings lookups against real files written to a folder of the test's own. Each test
// builds a file's exact bytes, passes the path from write to zynGetPrivateProfileString and
// compares the answer with the expected text. The folder name carries the process id, so test
// processes running side by side do not share files, and TearDown removes it with its contents.
class ProfileString : public testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / ("zyn_profile_" + std::to_string(::getpid()));
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }
    CString write(const std::string& name, const std::string& bytes) {
        fs::path path = folder / name;
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the path is handed out for reading. Binary mode keeps the \r\n line ends as
        // given.
        std::ofstream(path, std::ios::binary) << bytes;
        return CString::fromUtf8(path.string());
    }
    static std::string sjis(const std::string& utf8) {
        CodeConv conv;
        std::u16string text = CString::fromUtf8(utf8).str();
        // The exported bytes are copied into a string together with their length while conv still
        // exists. A null result becomes an empty string.
        const char* bytes = conv.Export(text.c_str(), long(text.size()), CodeConv::CHARSET_SHIFT_JIS);
        return bytes ? std::string(bytes, conv.GetExportLength()) : std::string();
    }
    fs::path folder;
};

TEST_F(ProfileString, SectionsAndKeysIgnoreCaseAndValuesAreTrimmed) {
    // [Other] comes first with the same key, so a lookup that ignored sections would answer
    // "wrong".
    CString ini = write("a.ini",
                        "; comment\r\n[Other]\r\nkey=wrong\r\n[ Main ]\r\n  Key  =  value one  \r\n"
                        "quoted=\"  spaced  \"\r\nempty=\r\n[main]\r\nlater=x\r\n");
    EXPECT_EQ(zynGetPrivateProfileString(u"MAIN", u"key", u"def", ini, 520), u"value one");
    EXPECT_EQ(zynGetPrivateProfileString(u"main", u"quoted", u"def", ini, 520), u"  spaced  ");
    EXPECT_EQ(zynGetPrivateProfileString(u"main", u"empty", u"def", ini, 520), u"");
    EXPECT_EQ(zynGetPrivateProfileString(u"main", u"missing", u"def", ini, 520), u"def");
    EXPECT_EQ(zynGetPrivateProfileString(u"none", u"key", u"def", ini, 520), u"def");
    EXPECT_EQ(zynGetPrivateProfileString(u"main", u"key", u"def", u"/nonexistent/a.ini", 520), u"def");
    // The value is cut to the caller's buffer (one place kept for the NUL).
    EXPECT_EQ(zynGetPrivateProfileString(u"main", u"key", u"def", ini, 4), u"val");
}

TEST_F(ProfileString, JapaneseNamesReadInTheFilesOwnCharset) {
    const std::string text = "[起動情報]\r\n設定情報=標準\r\n";
    // The same text is read as Shift_JIS, as plain UTF-8 and as UTF-8 with a byte order mark. The
    // default is empty, so a failed lookup cannot pass for the expected value.
    for (const std::string& bytes : {sjis(text), text, std::string("\xEF\xBB\xBF") + text}) {
        CString ini = write("j.ini", bytes);
        EXPECT_EQ(zynGetPrivateProfileString(u"起動情報", u"設定情報", u"", ini, 520), u"標準");
    }
}

}  // namespace
