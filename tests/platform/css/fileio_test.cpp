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

// A reference written into a sheet file: in the sheet's own charset only where a browser
// reads the sheet in it (a byte-order mark, or an @charset naming the charset the sheet was
// read in) and that charset holds it; else its address in ASCII, which the pages linking the
// sheet read alike whatever their charset.
TEST_F(CssFileIO, ReferencesGoInRawOnlyWhereTheSheetDeclaresItsCharset) {
    const std::u16string reference = u"../画像/写真.gif?v=2";
    const std::u16string ascii = u"../%E7%94%BB%E5%83%8F/%E5%86%99%E7%9C%9F.gif?v=2";
    const struct {
        const char* name;
        std::string bytes;
        bool declared;
        std::u16string written;
    } cases[] = {
        {"ASCII without @charset", "p { background: url(a.gif) }", false, ascii},
        {"UTF-8 text without @charset", "p { font-family: \"\xe3\x81\x82\" }", false, ascii},
        {"@charset UTF-8", "@charset \"UTF-8\";\np{}", true, reference},
        {"@charset Shift_JIS", "@charset \"Shift_JIS\";\np{}", true, reference},
        {"a byte-order mark", "\xEF\xBB\xBFp{}", true, reference},
        {"@charset naming a charset that cannot hold it", "@charset \"ISO-8859-1\";\np{}", true, ascii},
        {"@charset UTF-8 over bytes that are not UTF-8", "@charset \"UTF-8\";\np{content:\"\x82\xa0\"}", false,
         ascii},
        {"@charset written otherwise than a browser reads it", "@charset 'UTF-8';\np{}", false, ascii},
        {"@charset after a blank", " @charset \"UTF-8\";\np{}", false, ascii},
    };
    for (const auto& c : cases) {
        FileEncoding enc;
        const std::u16string text = decodeStyleSheet(c.bytes, u"", enc);
        EXPECT_EQ(declaresCharset(text, enc), c.declared) << c.name;
        const std::u16string written = referenceForSheetFile(reference, text, enc);
        EXPECT_EQ(written, c.written) << c.name;
        std::string bytes;
        EXPECT_TRUE(encodeStyleSheet(text + written, enc, bytes)) << c.name;  // the sheet can be written
    }
}

// A reference that replaces one written raw stays raw where the charset the sheet was read in
// holds it, declared or not; one that replaces an ASCII reference, or that charset cannot
// hold, is written in ASCII as before.
TEST_F(CssFileIO, AReferenceWrittenRawStaysRawWhereTheSheetsCharsetHoldsIt) {
    const std::u16string reference = u"../../img/履歴.png";
    const std::u16string ascii = u"../../img/%E5%B1%A5%E6%AD%B4.png";
    const struct {
        const char* name;
        std::string bytes;
        std::u16string written;
        std::u16string expected;
    } cases[] = {
        {"raw, UTF-8 without @charset", "p { background: url(\"../img/\xe5\xb1\xa5\xe6\xad\xb4.png\") }",
         u"../img/履歴.png", reference},
        {"escaped, UTF-8 without @charset", "p { background: url(\"../img/%E5%B1%A5%E6%AD%B4.png\") }",
         u"../img/%E5%B1%A5%E6%AD%B4.png", ascii},
        {"raw in a charset that cannot hold the new reference", "@charset \"ISO-8859-1\";\np { background: url(\xe9.png) }",
         u"\u00e9.png", ascii},
    };
    for (const auto& c : cases) {
        FileEncoding enc;
        const std::u16string text = decodeStyleSheet(c.bytes, u"", enc);
        EXPECT_EQ(referenceForSheetFile(reference, text, enc, c.written), c.expected) << c.name;
    }
}
