// File bytes to text: the charset found from the bytes (never a page load's import charset),
// or the one asked for.
#include "platform/common/CodeConv.h"
#include "platform/common/FileEngineer.h"

#include <gtest/gtest.h>

#include <string>

TEST(FileEngineer, ConvertsWithTheFilesOwnCharset) {
    struct Case {
        const char* name;
        std::string bytes;
        int charset;
        std::u16string expected;
    } cases[] = {
        {"UTF-8", "var s = \"\xE3\x83\xA1\xE3\x83\x8B\xE3\x83\xA5\xE3\x83\xBC\";", 0, u"var s = \"\u30E1\u30CB\u30E5\u30FC\";"},
        {"UTF-8 with a byte-order mark", "\xEF\xBB\xBFx = 1;", 0, u"x = 1;"},
        {"Shift_JIS", "var s = \"\x83\x81\x83\x6A\x83\x85\x81\x5B\x82\xC5\x82\xB7\x81\x42\";", 0,
         u"var s = \"\u30E1\u30CB\u30E5\u30FC\u3067\u3059\u3002\";"},
        {"asked for", "\xA4\xA2", CodeConv::CHARSET_EUC_JP, u"\u3042"},
        {"plain ASCII", "alert(1);", 0, u"alert(1);"},
        {"no bytes", "", 0, u""},
    };
    // A page load's import charset says nothing about a script file.
    CodeConv::SetImportCharset(CodeConv::CHARSET_EUC_JP);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CFileEngineer::convertToUnicode(c.bytes.c_str(), c.charset).str(), c.expected);
        EXPECT_EQ(CFileEngineer::convertToUnicode(c.bytes.data(), static_cast<unsigned long>(c.bytes.size()), c.charset).str(),
                  c.expected);
    }
    CodeConv::SetImportCharset(CodeConv::CHARSET_AUTO);
    EXPECT_TRUE(CFileEngineer::convertToUnicode(nullptr, 0).IsEmpty());
}
