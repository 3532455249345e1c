// What a save writes where the user changed nothing: characters with two codes at the code
// the page used, character references as written, UTF-16 with the byte-order mark and the
// label the page had.
#include "cli_fixture.h"

#include "platform/common/DuplicateCodes.h"

#include <functional>

using cli_test::CliTest;
using cli_test::RunResult;

namespace {

std::string codeBytes(std::uint32_t code) {
    std::string bytes;
    for (std::size_t k = ZynCharsetCodec::codeLength(code); k-- > 0;) bytes += static_cast<char>((code >> (8 * k)) & 0xFF);
    return bytes;
}

// The codes of a charset's table that it does not write by itself, those `take` picks.
std::string otherCodes(int table, const std::function<bool(std::uint32_t)>& take) {
    std::string bytes;
    for (const ZynCharsetCodec::DuplicateCode& d : ZynCharsetCodec::duplicateCodes(table))
        if (!d.written && take(d.code)) bytes += codeBytes(d.code);
    return bytes;
}

std::string declaredPage(const std::string& charset, const std::string& body) {
    return "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=" + charset +
           "\">\n<title>Codes</title></head>\n<body>\n<p>word</p>\n<p>" + body + "</p>\n</body></html>\n";
}

// The saved page is the original but for the edited word: every byte before and after it
// is as it was.
void expectSameOutside(const std::string& original, const std::string& saved, const std::string& edited) {
    const std::size_t at = original.find(edited);
    ASSERT_NE(at, std::string::npos);
    const std::string before = original.substr(0, at), after = original.substr(at + edited.size());
    ASSERT_GE(saved.size(), before.size() + after.size());
    EXPECT_EQ(saved.substr(0, before.size()), before);
    EXPECT_EQ(saved.substr(saved.size() - after.size()), after);
    EXPECT_NE(saved.substr(before.size(), saved.size() - before.size() - after.size()).find(edited), std::string::npos);
}

}  // namespace

// A page writing characters at the second of their codes, edited elsewhere and saved, keeps
// those codes: Shift_JIS's NEC-selected IBM rows, NEC row 13 and IBM rows beside their JIS
// codes, EUC-JP's JIS X 0212 kanji and row 13 symbols, ISO-2022-JP's row 13 symbols; EUC-JP's
// broken bar, which has only its JIS X 0212 code, is saved at all.
TEST_F(CliTest, CharactersWithTwoCodesKeepTheCodeThePageUsed) {
    const int sjis = CodeConv::CHARSET_SHIFT_JIS, euc = CodeConv::CHARSET_EUC_JP;
    const struct Case {
        const char* name;
        std::string page;
    } cases[] = {
        {"Shift_JIS, NEC-selected IBM rows ED and EE",
         declaredPage("Shift_JIS", otherCodes(sjis, [](std::uint32_t c) { return c >> 8 == 0xED || c >> 8 == 0xEE; }))},
        {"Shift_JIS, NEC row 13", declaredPage("Shift_JIS", otherCodes(sjis, [](std::uint32_t c) { return c >> 8 == 0x87; }))},
        {"Shift_JIS, IBM rows FA-FC", declaredPage("Shift_JIS", otherCodes(sjis, [](std::uint32_t c) { return c >> 8 >= 0xFA; }))},
        {"EUC-JP, JIS X 0212", declaredPage("EUC-JP", otherCodes(euc, [](std::uint32_t c) { return c > 0xFFFF; }))},
        {"EUC-JP, row 13", declaredPage("EUC-JP", otherCodes(euc, [](std::uint32_t c) { return c <= 0xFFFF; }))},
        {"EUC-JP, the broken bar", declaredPage("EUC-JP", "a \x8F\xA2\xC3 b")},
        {"ISO-2022-JP, row 13",
         declaredPage("ISO-2022-JP", "\x1B$B" + otherCodes(euc, [](std::uint32_t c) { return c <= 0xFFFF; }) + "\x1B(B")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (std::string(c.name).rfind("ISO", 0) == 0) {
            // The EUC-JP codes made JIS: the high bit off.
            std::string page = c.page;
            const std::size_t from = page.find("\x1B$B") + 3, to = page.find("\x1B(B");
            for (std::size_t i = from; i < to; ++i) page[i] = static_cast<char>(page[i] & 0x7F);
            write("in.html", page);
        } else {
            write("in.html", c.page);
        }
        const std::string original = read("in.html");
        const RunResult result = run({"in.html", "--select", "word", "--bold", "--save"});
        EXPECT_EQ(result.status, 0) << result.err;
        expectSameOutside(original, read("in.html"), "word");
    }
}

// --indent, like every command that copies a paragraph's attributes, writes the copy as the
// paragraph wrote them: each place of a character with two codes at its own code (the
// bytes are the charsets' own codes for 纊 and ≒, as their tables give them).
TEST_F(CliTest, IndentKeepsEachPlacesCodeInTheAttributesItCopies) {
    const struct Case {
        const char* charset;
        const char* twoCodes;  // one character at both its codes
        const char* text;      // 本文 and the same two
    } cases[] = {
        {"Shift_JIS", "\xFA\x5C\xED\x40", "\x96\x7B\x95\xB6\xFA\x5C\xED\x40"},
        {"EUC-JP", "\xA2\xE2\xAD\xF0", "\xCB\xDC\xCA\xB8\xA2\xE2\xAD\xF0"},
        {"ISO-2022-JP", "\x1B$B\"b-p\x1B(B", "\x1B$BK\\J8\"b-p\x1B(B"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.charset);
        const auto page = [&](const std::string& tag) {
            return "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=" +
                   std::string(c.charset) + "\"><title>t</title></head><body><" + tag + " title=\"" + c.twoCodes +
                   "\">" + c.text + "</" + tag + "></body></html>\n";
        };
        write("in.html", page("p"));
        const RunResult result = run({"in.html", "--select", "本文", "--indent", "--save-as", "out.html"});
        ASSERT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(read("out.html"), page("blockquote"));
    }
}

// GB18030 reads the nineteen codes browsers read as real characters (vertical forms,
// ideographs, the ideographic space) as those characters, finds them, and writes them back.
TEST_F(CliTest, Gb18030ReadsTheCodesBrowsersReadAsRealCharacters) {
    const std::string page = declaredPage("GB18030", "\xA3\xA0\xA6\xD9\xA6\xDA\xA6\xDB \xFE\x59\xFE\xA0 \xD6\xD0");
    write("in.html", page);
    // U+FE10 U+FE12 U+FE11, the vertical comma, ideographic comma and full stop.
    RunResult result = run({"in.html", "--select", "\xEF\xB8\x90\xEF\xB8\x92\xEF\xB8\x91", "--bold", "--save"});
    ASSERT_EQ(result.status, 0) << result.err;
    expectSameOutside(page, read("in.html"), "\xA6\xD9\xA6\xDA\xA6\xDB");
    // U+9FB4 U+9FBB, and the ideographic space read at A3 A0.
    write("in.html", page);
    result = run({"in.html", "--select", "\xE9\xBE\xB4\xE9\xBE\xBB", "--bold", "--save"});
    ASSERT_EQ(result.status, 0) << result.err;
    expectSameOutside(page, read("in.html"), "\xFE\x59\xFE\xA0");
    write("in.html", page);
    result = run({"in.html", "--select", "\xE3\x80\x80\xEF\xB8\x90", "--save-as", "out.html"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(read("out.html"), page);
}

// An edit writes only what it changed: the references beside it in the same text stay as
// the page wrote them, as they do in the paragraphs it did not touch.
TEST_F(CliTest, ReferencesBesideAnEditStayAsWritten) {
    const std::string page =
        "<html><head><title>Refs</title></head>\n<body>\n"
        "<p>&#34;q&#34; &#169; &#x41; word &amp;&nbsp;&#x1F600; &copy end</p>\n"
        "<p>&#34;other&#34; &#169;</p>\n</body></html>\n";
    const struct Case {
        const char* name;
        std::vector<std::string> commands;
    } cases[] = {
        {"bold", {"--select", "word", "--bold"}},
        {"italic across the references", {"--select", "q\" \xC2\xA9 A word", "--italic"}},
        {"typing", {"--caret-after", "word", "--type", "s"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write("in.html", page);
        std::vector<std::string> args{"in.html"};
        args.insert(args.end(), c.commands.begin(), c.commands.end());
        args.push_back("--save");
        const RunResult result = run(args);
        EXPECT_EQ(result.status, 0) << result.err;
        const std::string saved = read("in.html");
        if (std::string(c.name) == "italic across the references") {
            expectSameOutside(page, saved, "q&#34; &#169; &#x41; word");
        } else {
            expectSameOutside(page, saved, "word");
        }
    }
}

namespace {

// Text as UTF-16 bytes of a byte order, without a mark.
std::string utf16(const std::string& ascii, bool bigEndian) {
    std::string bytes;
    for (char c : ascii) {
        if (bigEndian) bytes += '\0';
        bytes += c;
        if (!bigEndian) bytes += '\0';
    }
    return bytes;
}

}  // namespace

// UTF-16 pages keep their label as written: a page without a mark declared only by a META
// (which no browser finds among UTF-16 bytes) is saved with one, and says so, every other
// byte as it was; a big-endian page labelled "UTF-16" says so still and is reported as
// declared, and --no-bom leaves the mark out of a page saved as UTF-16 on request.
TEST_F(CliTest, Utf16PagesKeepTheirMarkAndLabelAsWritten) {
    const std::string html = "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-16\">"
                             "<title>T</title></head>\n<body><p>word</p><p>more</p></body></html>\n";
    {
        SCOPED_TRACE("no mark, declared UTF-16");
        const std::string page = utf16(html, false);
        write("in.html", page);
        const RunResult result = run({"in.html", "--select", "more", "--bold", "--save"});
        ASSERT_EQ(result.status, 0) << result.err;
        EXPECT_NE(result.out.find("byte-order mark: written"), std::string::npos) << result.out;
        expectSameOutside("\xFF\xFE" + page, read("in.html"), utf16("more", false));
    }
    {
        SCOPED_TRACE("big-endian with a mark, declared UTF-16");
        const std::string page = "\xFE\xFF" + utf16(html, true);
        write("in.html", page);
        const RunResult result = run({"in.html", "--select", "more", "--bold", "--save"});
        ASSERT_EQ(result.status, 0) << result.err;
        EXPECT_NE(result.out.find("UTF-16BE (declared)"), std::string::npos) << result.out;
        EXPECT_EQ(result.out.find("detected"), std::string::npos) << result.out;
        expectSameOutside(page, read("in.html"), utf16("more", true));
    }
    {
        SCOPED_TRACE("--no-bom asked");
        write("in.html", "<html><head><title>T</title></head><body><p>word</p></body></html>\n");
        const RunResult result = run({"in.html", "--no-bom", "--charset", "UTF-16LE", "--save-as", "out.html"});
        ASSERT_EQ(result.status, 0) << result.err;
        const std::string saved = read("out.html");
        ASSERT_GE(saved.size(), 2u);
        EXPECT_EQ(saved.substr(0, 2), std::string("<\0", 2));
        // zynedit reads it again as UTF-16LE.
        const RunResult again = run({"out.html", "--select", "word"});
        ASSERT_EQ(again.status, 0) << again.err;
        EXPECT_NE(again.out.find("UTF-16LE"), std::string::npos) << again.out;
    }
}

// A page writing one character at two of its codes gets each place back at its own code:
// after a plain save, an edit elsewhere and one in the same text; in text, in an attribute
// and beside each other. The character is found whichever code it has, and a save in
// another charset writes it plainly.
TEST_F(CliTest, EachPlaceOfACharacterWithTwoCodesKeepsItsCode) {
    // The codes of the character (`a` and `b`) as the page's charset writes them, and the
    // character in UTF-8.
    const struct Case {
        const char* name;
        const char* charset;
        std::string a, b;
        std::string utf8;
    } cases[] = {
        {"Shift_JIS, IBM and NEC-selected kanji", "Shift_JIS", "\xFA\x5C", "\xED\x40", "\xE7\xBA\x8A"},
        {"Shift_JIS, JIS row 2 and NEC row 13", "Shift_JIS", "\x81\xE0", "\x87\x90", "\xE2\x89\x92"},
        {"EUC-JP, IBM kanji and JIS X 0212", "EUC-JP", "\xF9\xAD", "\x8F\xB0\xA9", "\xE4\xB8\xA8"},
        {"EUC-JP, JIS row 2 and NEC row 13", "EUC-JP", "\xA2\xE2", "\xAD\xF0", "\xE2\x89\x92"},
        {"ISO-2022-JP, JIS row 2 and NEC row 13", "ISO-2022-JP", "\xA2\xE2", "\xAD\xF0", "\xE2\x89\x92"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string& a = c.a;
        const std::string& b = c.b;
        std::string page = declaredPage(c.charset, "x" + b + a + "y word " + a + " z" + b) + "<p title=\"" + a + b +
                           "\">" + b + "</p><p>" + a + " " + b + b + " other</p>\n";
        // ISO-2022-JP: the EUC-JP codes made JIS, each run of them between its escapes.
        std::string jis;
        bool inJis = false;
        for (const char byte : page) {
            const bool high = (static_cast<unsigned char>(byte) & 0x80) != 0;
            if (high != inJis) jis += high ? "\x1B$B" : "\x1B(B";
            inJis = high;
            jis += static_cast<char>(byte & 0x7F);
        }
        if (std::string(c.charset) == "ISO-2022-JP") page = jis;
        const struct Run {
            const char* name;
            std::vector<std::string> commands;
            std::string edited;  // the bytes the edit changes
        } runs[] = {
            {"plain save", {}, ""},
            {"edit elsewhere", {"--select", "word", "--bold"}, "word"},
            {"typing in the same text", {"--caret-after", "word", "--type", "s"}, "word"},
        };
        for (const Run& r : runs) {
            SCOPED_TRACE(r.name);
            write("in.html", page);
            std::vector<std::string> args{"in.html"};
            args.insert(args.end(), r.commands.begin(), r.commands.end());
            args.push_back("--save");
            const RunResult result = run(args);
            ASSERT_EQ(result.status, 0) << result.err;
            if (r.edited.empty()) EXPECT_EQ(read("in.html"), page);
            else expectSameOutside(page, read("in.html"), r.edited);
        }
        // Found at either code, and written plainly in UTF-8.
        write("in.html", page);
        const RunResult found = run({"in.html", "--select", c.utf8 + " z" + c.utf8, "--bold", "--save"});
        EXPECT_EQ(found.status, 0) << found.err;
        if (std::string(c.charset) != "ISO-2022-JP") expectSameOutside(page, read("in.html"), a + " z" + b);
        write("in.html", page);
        const RunResult utf8 = run({"in.html", "--charset", "UTF-8", "--save-as", "out.html"});
        ASSERT_EQ(utf8.status, 0) << utf8.err;
        const std::string out = read("out.html");
        EXPECT_NE(out.find("x" + c.utf8 + c.utf8 + "y word " + c.utf8 + " z" + c.utf8), std::string::npos) << out;
        EXPECT_NE(out.find("<p title=\"" + c.utf8 + c.utf8 + "\">" + c.utf8 + "</p>"), std::string::npos) << out;
    }
}
