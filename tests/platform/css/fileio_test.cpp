#include "platform/common/CodeConv.h"
#include "platform/css/CssFileIO.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace zyncss;

namespace {

class CssFileIO : public testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("zyn-css-io-" + std::to_string(::getpid()) + "-" +
                testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    CString write(const std::string& name, const std::string& bytes) {
        const auto path = dir_ / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return CString::fromUtf8(path.string());
    }
    std::string read(const CString& path) {
        std::string bytes;
        EXPECT_TRUE(readFileBytes(path, bytes));
        return bytes;
    }

    std::filesystem::path dir_;
};

}  // namespace

TEST_F(CssFileIO, DecodesByBomCharsetRuleAndLinkCharset) {
    struct Case {
        std::string bytes;
        std::u16string linkCharset;
        int charset;
        bool bom;
        std::u16string text;
    } cases[] = {
        {"\xEF\xBB\xBFp{}", u"", CodeConv::CHARSET_UTF8, true, u"p{}"},
        // @charset decides over the link's charset.
        {"@charset \"Shift_JIS\";\np{font-family:\"\x82\xa0\"}", u"EUC-JP", CodeConv::CHARSET_SHIFT_JIS, false,
         u"@charset \"Shift_JIS\";\np{font-family:\"あ\"}"},
        {"p{font-family:\"\xa4\xa2\"}", u"euc-jp", CodeConv::CHARSET_EUC_JP, false, u"p{font-family:\"あ\"}"},
        {"p{font-family:\"\xe3\x81\x82\"}", u"", CodeConv::CHARSET_UTF8, false, u"p{font-family:\"あ\"}"},
        // A mark, then U+FEFF as the sheet's first character: both come back.
        {"\xEF\xBB\xBF\xEF\xBB\xBFp{}", u"", CodeConv::CHARSET_UTF8, true, u"\uFEFFp{}"},
        {std::string("\xFF\xFE\xFF\xFEp\0{\0}\0", 10), u"", CodeConv::CHARSET_UTF16LE, true, u"\uFEFFp{}"},
        {std::string("\xFE\xFF\xFE\xFF\0p", 6), u"", CodeConv::CHARSET_UTF16BE, true, u"\uFEFFp"},
    };
    for (const auto& c : cases) {
        FileEncoding enc;
        const std::u16string text = decodeStyleSheet(c.bytes, c.linkCharset, enc);
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(enc.charset, c.charset);
        EXPECT_EQ(enc.bom, c.bom);
        EXPECT_TRUE(enc.lossless);
        std::string back;
        ASSERT_TRUE(encodeStyleSheet(text, enc, back));
        EXPECT_EQ(back, c.bytes);  // written back byte for byte
    }
}

TEST_F(CssFileIO, WritesWholeOrNotAtAll) {
    const CString path = write("a.css", "@charset \"Shift_JIS\";\np { color: red }\n");
    std::u16string text;
    FileEncoding enc;
    ASSERT_TRUE(readStyleSheetFile(path, u"", text, enc));
    EXPECT_EQ(enc.charset, CodeConv::CHARSET_SHIFT_JIS);

    // A character Shift_JIS cannot hold: nothing is written.
    EXPECT_FALSE(writeStyleSheetFile(path, text + u"/* \U0001F600 */", enc));
    EXPECT_EQ(read(path), "@charset \"Shift_JIS\";\np { color: red }\n");

    ASSERT_TRUE(writeStyleSheetFile(path, text + u"/* 日本 */", enc));
    EXPECT_EQ(read(path), "@charset \"Shift_JIS\";\np { color: red }\n/* \x93\xfa\x96\x7b */");
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
        (void)entry;
        ++files;
    }
    EXPECT_EQ(files, 1u);  // no temporary file left beside it

    // A missing folder fails.
    EXPECT_FALSE(writeStyleSheetFile(CString::fromUtf8((dir_ / "no" / "b.css").string()), u"p{}", enc));
}

TEST_F(CssFileIO, RefusesToWriteWhatWasReadWithLoss) {
    // Bytes that no charset decodes cleanly (a stray UTF-8 continuation byte among others).
    const CString path = write("bad.css", "p{content:\"\x80\xff\xfe\x80\"}");
    std::u16string text;
    FileEncoding enc;
    ASSERT_TRUE(readStyleSheetFile(path, u"", text, enc));
    if (enc.lossless) GTEST_SKIP() << "the converter read these bytes cleanly";
    EXPECT_FALSE(writeStyleSheetFile(path, text, enc));
    EXPECT_EQ(read(path), "p{content:\"\x80\xff\xfe\x80\"}");
}

TEST_F(CssFileIO, ReadingMissingFilesAndFoldersFails) {
    std::string bytes;
    EXPECT_FALSE(readFileBytes(CString::fromUtf8((dir_ / "missing.css").string()), bytes));
    EXPECT_FALSE(readFileBytes(CString::fromUtf8(dir_.string()), bytes));
    EXPECT_FALSE(readFileBytes(CString(), bytes));
}

TEST_F(CssFileIO, OnlyStyleSheetFilesAreWritten) {
    const CString page = write("page.html", "<p>x</p>");
    FileEncoding enc;
    EXPECT_FALSE(writeStyleSheetFile(page, u"p { color: red }", enc));
    EXPECT_EQ(read(page), "<p>x</p>");
    EXPECT_TRUE(writeStyleSheetFile(CString::fromUtf8((dir_ / "UPPER.CSS").string()), u"p{}", enc));
}
