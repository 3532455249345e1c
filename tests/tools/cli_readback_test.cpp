// The host's check that a page comes back as it was read, made against the file's bytes.
#include "platform/common/CodeConv.h"
#include "platform/dom/DOMImpl.h"
#include "platform/dom/Document.h"
#include "support/ParsedPage.h"
#include "tools/CliReadBack.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <unistd.h>
#include <utility>
#include <vector>

using zynedit::compareWithFile;
using zynedit::ReadBack;

namespace {

namespace fs = std::filesystem;

class ReadBackTest : public zyntest::ParsedPageTest {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("zyn-readback-" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override {
        ParsedPageTest::TearDown();
        fs::remove_all(dir);
    }
    std::string file(const std::string& bytes) {
        const fs::path path = dir / "page.html";
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }
    static std::string bytesOf(const std::u16string& text, int charset, bool bom) {
        CodeConv converter(charset, CodeConv::NEWLINE_OWN);
        converter.SetBom(bom);
        const char* bytes = converter.Export(text.c_str(), long(text.size()), charset, CodeConv::NEWLINE_OWN);
        return bytes ? std::string(bytes, converter.GetExportLength()) : std::string();
    }
    // The bytes WRITTEN compared with the file at PATH, the edits TOLD allowed as its only
    // differences; SAME: whether they all match to the file's end. The bytes are given in pieces
    // of odd sizes, as a writer hands them out.
    using Edits = std::vector<std::pair<std::string, std::string>>;
    static void compareWritten(const std::string& path, const Edits& told, const std::string& written, bool& same) {
        std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(path.c_str(), "rb"), &std::fclose);
        ASSERT_TRUE(f);
        zynedit::FileBytesComparer comparer(f.get());
        for (const auto& [was, now] : told) comparer.expectEdit(was, now);
        bool going = true;
        for (std::size_t at = 0; at < written.size() && going; at += 7001)
            going = comparer.compare(std::string_view(written).substr(at, 7001));
        same = going && comparer.sameToEnd();
    }
    fs::path dir;
};

}  // namespace

TEST_F(ReadBackTest, OnlyTheFilesOwnBytesAreTheSame) {
    // A page longer than one piece, so that a difference after the first is looked for.
    std::u16string page = u"<html><head><title>雪</title></head><body>\r\n";
    for (int i = 0; page.size() < 200000; ++i) page += u"<p>段落 " + std::u16string(1, char16_t(u'a' + i % 26)) + u"</p>\r\n";
    page += u"</body></html>\r\n";
    load(page);
    const std::string utf8 = bytesOf(page, CodeConv::CHARSET_UTF8, false);
    std::string changedLate = utf8;
    changedLate[utf8.size() - 40] = 'X';
    struct Case {
        const char* name;
        std::string bytes;
        int charset;
        bool bom;
        ReadBack::Verdict verdict;
    } cases[] = {
        {"as read", utf8, CodeConv::CHARSET_UTF8, false, ReadBack::SAME},
        {"a byte changed in a later piece", changedLate, CodeConv::CHARSET_UTF8, false, ReadBack::DIFFERS},
        {"the file goes on", utf8 + "\n", CodeConv::CHARSET_UTF8, false, ReadBack::DIFFERS},
        {"the file ends early", utf8.substr(0, utf8.size() - 1), CodeConv::CHARSET_UTF8, false, ReadBack::DIFFERS},
        {"a mark the file has", bytesOf(page, CodeConv::CHARSET_UTF8, true), CodeConv::CHARSET_UTF8, true,
         ReadBack::SAME},
        {"a mark the file lacks", utf8, CodeConv::CHARSET_UTF8, true, ReadBack::DIFFERS},
        {"UTF-16", bytesOf(page, CodeConv::CHARSET_UTF16LE, false), CodeConv::CHARSET_UTF16LE, true,
         ReadBack::SAME},
        {"UTF-16 without a mark", bytesOf(page, CodeConv::CHARSET_UTF16LE, false).substr(2), CodeConv::CHARSET_UTF16LE,
         false, ReadBack::SAME},
        {"UTF-16, a mark the file lacks", bytesOf(page, CodeConv::CHARSET_UTF16LE, false).substr(2),
         CodeConv::CHARSET_UTF16LE, true, ReadBack::DIFFERS},
        // Shift_JIS bytes can stand for more than one text: left to a comparison of texts.
        {"Shift_JIS", bytesOf(page, CodeConv::CHARSET_SHIFT_JIS, false), CodeConv::CHARSET_SHIFT_JIS, false,
         ReadBack::DIFFERS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ReadBack back = compareWithFile(doc, file(c.bytes), c.charset, c.bom);
        EXPECT_EQ(back.verdict, c.verdict);
        EXPECT_FALSE(back.holdsNul);
    }
    EXPECT_EQ(compareWithFile(doc, (dir / "none.html").string(), CodeConv::CHARSET_UTF8, false).verdict,
              ReadBack::DIFFERS);
}

TEST_F(ReadBackTest, ANulInThePageIsReported) {
    const std::u16string page(u"<p>a\0b</p>", 10);
    load(page);
    const ReadBack back = compareWithFile(doc, file(bytesOf(page, CodeConv::CHARSET_UTF8, false)),
                                          CodeConv::CHARSET_UTF8, false);
    EXPECT_EQ(back.verdict, ReadBack::SAME);
    EXPECT_TRUE(back.holdsNul);
}

// A comparison told of an edit finds the page as opened the file's only when the page's one
// difference from the file is that edit, wherever it lies (across blocks, at either end).
TEST_F(ReadBackTest, AKnownEditIsTheOneDifferenceAllowed) {
    std::string file;
    for (int i = 0; file.size() < 60000; ++i) file += "<p>paragraph " + std::to_string(i) + "</p>\r\n";
    const auto replace = [](std::string text, std::size_t at, std::size_t length, const std::string& with) {
        return text.replace(at, length, with);
    };
    const std::size_t middle = file.find("<p>paragraph 2000</p>");
    const std::string block = "<p>paragraph 2000</p>";
    const std::string bolded = "<p>paragraph <b>2000</b></p>";
    struct Case {
        const char* name;
        std::string written;  // the page as it is now
        std::string was, now;  // the edit it is known to hold
        bool same;
    } cases[] = {
        {"the edit in the middle", replace(file, middle, block.size(), bolded), block, bolded, true},
        {"the edit at the start", "<b>" + file, "<p>", "<b><p>", true},
        {"text added at the end", file + "x", "</p>\r\n", "</p>\r\nx", true},
        {"text deleted at the end", file.substr(0, file.size() - 2), "</p>\r\n", "</p>", true},
        {"no edit in the page", file, block, bolded, false},
        {"another difference before it", replace(replace(file, middle, block.size(), bolded), 5, 1, "X"), block,
         bolded, false},
        {"another difference after it",
         replace(replace(file, middle, block.size(), bolded), file.size() - 10, 1, "X"), block, bolded, false},
        {"the page goes on after the file", replace(file, middle, block.size(), bolded) + "<p>", block, bolded, false},
    };
    const std::string path = this->file(file);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool same = false;
        ASSERT_NO_FATAL_FAILURE(compareWritten(path, Edits{{c.was, c.now}}, c.written, same));
        EXPECT_EQ(same, c.same);
    }
}

// Several known edits are the differences allowed, each where the one before it ended, in the
// order of the page; each must be there, and nothing else may differ.
TEST_F(ReadBackTest, KnownEditsAreTheDifferencesAllowedInTheirOrder) {
    std::string file;
    for (int i = 0; file.size() < 60000; ++i) file += "<p>paragraph " + std::to_string(i) + "</p>\r\n";
    const auto block = [](int n) { return "<p>paragraph " + std::to_string(n) + "</p>"; };
    const auto bolded = [](int n) { return "<p>paragraph <b>" + std::to_string(n) + "</b></p>"; };
    const auto edited = [&](std::string text, std::vector<int> numbers) {
        for (int n : numbers) text.replace(text.find(block(n)), block(n).size(), bolded(n));
        return text;
    };
    const auto edits = [&](std::vector<int> numbers) {
        Edits list;
        for (int n : numbers) list.emplace_back(block(n), bolded(n));
        return list;
    };
    struct Case {
        const char* name;
        std::string written;
        Edits told;
        bool same;
    } cases[] = {
        {"two edits apart", edited(file, {100, 2000}), edits({100, 2000}), true},
        {"five edits", edited(file, {1, 2, 700, 1999, 2500}), edits({1, 2, 700, 1999, 2500}), true},
        {"edits side by side", edited(file, {50, 51}), edits({50, 51}), true},
        {"the second edit is not in the page", edited(file, {100}), edits({100, 2000}), false},
        {"told out of the page's order", edited(file, {100, 2000}), edits({2000, 100}), false},
        {"a difference between them", edited(file, {100, 2000}).replace(file.find(block(1000)) + 3, 1, "X"),
         edits({100, 2000}), false},
        {"a difference after the last", edited(file, {100, 2000}) + "x", edits({100, 2000}), false},
        {"an edit that changes nothing among them", edited(file, {100, 2000}),
         Edits{{block(100), bolded(100)}, {"same", "same"}, {block(2000), bolded(2000)}}, true},
        {"an edit at the very end", edited(file, {100}) + "<p>added</p>",
         Edits{{block(100), bolded(100)}, {"</p>\r\n", "</p>\r\n<p>added</p>"}}, true},
    };
    const std::string path = this->file(file);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool same = false;
        ASSERT_NO_FATAL_FAILURE(compareWritten(path, c.told, c.written, same));
        EXPECT_EQ(same, c.same);
    }
}

// An edit is told to the comparer as bytes of the page's charset: only the part that differs,
// and never when either side holds a character the charset cannot hold, whichever side it is.
TEST(KnownEditBytes, OnlyTheDifferenceIsEncodedAndEitherSideCanRefuse) {
    struct Case {
        const char* name;
        std::u16string was, now;
        int charset;
        bool told;
        std::string wasBytes, nowBytes;
    } cases[] = {
        {"ASCII around the change", u"<p>small page</p>", u"<p>small <b>page</b></p>", CodeConv::CHARSET_SHIFT_JIS,
         true, "page", "<b>page</b>"},
        {"kanji in the change", u"<p>\u65e5</p>", u"<p>\u6708</p>", CodeConv::CHARSET_SHIFT_JIS, true, "\x93\xfa",
         "\x8c\x8e"},
        {"a pair whose second half differs", u"a\U0001F600b", u"a\U0001F601b", CodeConv::CHARSET_UTF8, true,
         "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x81"},
        {"the old side holds a character Shift_JIS has not", u"<p>caf\u00e9</p>", u"<p>cafe</p>",
         CodeConv::CHARSET_SHIFT_JIS, false, "", ""},
        {"the new side holds one", u"<p>cafe</p>", u"<p>caf\u00e9</p>", CodeConv::CHARSET_SHIFT_JIS, false, "", ""},
        {"a charset neither compared", u"a", u"b", CodeConv::CHARSET_ISO2022JP, false, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string was, now;
        const bool told = zynedit::editBytes(zynedit::KnownEdit{c.was, c.now}, c.charset, was, now);
        EXPECT_EQ(told, c.told);
        if (!told || !c.told) continue;
        EXPECT_EQ(was, c.wasBytes);
        EXPECT_EQ(now, c.nowBytes);
    }
}
