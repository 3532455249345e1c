// Characters with more than one code: read at every code, written back at the one the page
// used; GB18030 read as browsers read it.
#include "platform/common/CharsetCodec.h"
#include "platform/common/CodeConv.h"
#include "platform/common/DuplicateCodes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using ZynCharsetCodec::DuplicateCode;

std::string bytesOf(std::uint32_t code) {
    std::string bytes;
    for (std::size_t k = ZynCharsetCodec::codeLength(code); k-- > 0;) bytes += static_cast<char>((code >> (8 * k)) & 0xFF);
    return bytes;
}

std::string hex(const std::string& bytes) {
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    for (unsigned char b : bytes) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

// Bytes read by CodeConv and written back by the same converter (which keeps the codes the
// reading found).
std::string readAndWritten(const std::string& bytes, int charset) {
    CodeConv conv;
    const char16_t* text = conv.Import(bytes.data(), static_cast<unsigned long>(bytes.size()), charset, false);
    if (!text) return "<unread>";
    const char* back = conv.Export(text, static_cast<long>(conv.GetLength()), charset, 0);
    return back ? std::string(back, conv.GetExportLength()) : std::string("<unwritten>");
}

std::string written(const std::u16string& text, int charset) {
    std::string out;
    std::vector<long> unmappable;
    if (!ZynCharsetCodec::encode(charset, text.data(), text.size(), false, out, &unmappable)) return "<failed>";
    return unmappable.empty() ? out : "<unmappable>";
}

std::u16string read(const std::string& bytes, int charset) {
    std::u16string text;
    int invalid = 0;
    if (!ZynCharsetCodec::decode(charset, bytes.data(), bytes.size(), text, &invalid) || invalid) return u"<invalid>";
    return text;
}

}  // namespace

// Every code of the tables is read as its character; the one marked written is what the
// library writes for it by itself.
TEST(DuplicateCodes, EveryCodeReadsAsItsCharacterAndOneOfEachIsWritten) {
    struct Row {
        const char* name;
        int charset;
        std::size_t codes;  // what the charset reads at a second code
    } rows[] = {
        {"Shift_JIS", CodeConv::CHARSET_SHIFT_JIS, 398},
        {"EUC-JP", CodeConv::CHARSET_EUC_JP, 312},
        {"GB18030", CodeConv::CHARSET_GB18030, 19},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const auto table = ZynCharsetCodec::duplicateCodes(r.charset);
        EXPECT_TRUE(std::is_sorted(table.begin(), table.end(), [](auto& a, auto& b) { return a.code < b.code; }));
        std::size_t others = 0;
        for (const DuplicateCode& d : table) {
            SCOPED_TRACE(hex(bytesOf(d.code)));
            EXPECT_EQ(read(bytesOf(d.code), r.charset), std::u16string(1, d.unit));
            if (d.written) {
                EXPECT_EQ(hex(written(std::u16string(1, d.unit), r.charset)), hex(bytesOf(d.code)));
            }
            others += !d.written;
            // One code of each character is written.
            EXPECT_EQ(std::count_if(table.begin(), table.end(), [&](auto& e) { return e.unit == d.unit && e.written; }), 1);
        }
        EXPECT_EQ(others, r.codes);
    }
}

// A page of each code a charset reads besides the one it writes comes back as it was: the
// reading found the code and the writing used it. ISO-2022-JP holds EUC-JP's two-byte codes.
TEST(DuplicateCodes, EachCodeAPageUsesComesBackAsItWas) {
    struct Row {
        const char* name;
        int charset;
        int table;
    } rows[] = {
        {"Shift_JIS", CodeConv::CHARSET_SHIFT_JIS, CodeConv::CHARSET_SHIFT_JIS},
        {"EUC-JP", CodeConv::CHARSET_EUC_JP, CodeConv::CHARSET_EUC_JP},
        {"ISO-2022-JP", CodeConv::CHARSET_ISO2022JP, CodeConv::CHARSET_EUC_JP},
        {"GB18030", CodeConv::CHARSET_GB18030, CodeConv::CHARSET_GB18030},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        int pages = 0;
        for (const DuplicateCode& d : ZynCharsetCodec::duplicateCodes(r.table)) {
            if (d.written) continue;
            std::string page;
            if (r.charset == CodeConv::CHARSET_ISO2022JP) {
                if (d.code > 0xFFFF) continue;
                page = "<p>a \x1B$B" + bytesOf(d.code & 0x7F7F) + "\x1B(B b</p>\n";
            } else {
                page = "<p>a " + bytesOf(d.code) + " b</p>\n";
            }
            ++pages;
            EXPECT_EQ(hex(readAndWritten(page, r.charset)), hex(page));
        }
        EXPECT_GT(pages, 0);
    }
}

// A page writing one character two ways keeps the way it uses most (the first of equals);
// written in another charset, or as new text, the character takes the charset's own code.
TEST(DuplicateCodes, APageWritingACharacterTwoWaysKeepsTheWayItMostlyUses) {
    const int sjis = CodeConv::CHARSET_SHIFT_JIS;
    // U+7E8A: FA 5C (IBM, written by itself) and ED 40 (NEC selected).
    EXPECT_EQ(hex(readAndWritten("\xED\x40\xFA\x5C\xED\x40", sjis)), hex("\xED\x40\xED\x40\xED\x40"));
    EXPECT_EQ(hex(readAndWritten("\xFA\x5C\xED\x40\xFA\x5C", sjis)), hex("\xFA\x5C\xFA\x5C\xFA\x5C"));
    EXPECT_EQ(hex(readAndWritten("\xED\x40\xFA\x5C", sjis)), hex("\xED\x40\xED\x40"));

    ZynCharsetCodec::CodeChoices choices = ZynCharsetCodec::codeChoices(sjis, "\xED\x40", 2);
    ASSERT_EQ(choices.codes.size(), 1u);
    EXPECT_EQ(choices.codes[0].unit, u'\u7E8A');
    EXPECT_EQ(choices.codes[0].code, 0xED40u);
    CodeConv conv;
    conv.SetCodeChoices(choices);
    const char* bytes = conv.Export(u"\u7E8A", 1, CodeConv::CHARSET_EUC_JP, 0);
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(hex(std::string(bytes, conv.GetExportLength())), "F9A1");
    EXPECT_EQ(hex(written(u"\u7E8A", sjis)), "FA5C");
}

// EUC-JP's broken bar has only its JIS X 0212 code: it is written there, not refused.
TEST(DuplicateCodes, EucJpWritesTheBrokenBarAtItsJisX0212Code) {
    EXPECT_EQ(read("\x8F\xA2\xC3", CodeConv::CHARSET_EUC_JP), u"\u00A6");
    EXPECT_EQ(hex(written(u"a\u00A6b", CodeConv::CHARSET_EUC_JP)), hex("a\x8F\xA2\xC3" "b"));
    EXPECT_EQ(hex(readAndWritten("<p>\x8F\xA2\xC3\x8F\xA2\xB7\x8F\xA2\xF1</p>", CodeConv::CHARSET_EUC_JP)),
              hex("<p>\x8F\xA2\xC3\x8F\xA2\xB7\x8F\xA2\xF1</p>"));
    // ISO-2022-JP has no JIS X 0212: the character is one it cannot hold.
    EXPECT_EQ(written(u"\u00A6", CodeConv::CHARSET_ISO2022JP), "<unmappable>");
}

// The nineteen GB18030 codes that browsers read as real characters (the Encoding Standard's
// index) are read as they read them, in every way of reading, and written back at those
// codes; the private-use characters ICU's older tables put there have no code browsers read
// back as them.
TEST(DuplicateCodes, Gb18030ReadsTheCodesBrowsersReadAsRealCharacters) {
    struct Row {
        const char* bytes;
        char16_t unit;
        char16_t privateUnit;
    } rows[] = {
        {"\xA3\xA0", 0x3000, 0xE5E5}, {"\xA6\xD9", 0xFE10, 0xE78D}, {"\xA6\xDA", 0xFE12, 0xE78E},
        {"\xA6\xDB", 0xFE11, 0xE78F}, {"\xA6\xDC", 0xFE13, 0xE790}, {"\xA6\xDD", 0xFE14, 0xE791},
        {"\xA6\xDE", 0xFE15, 0xE792}, {"\xA6\xDF", 0xFE16, 0xE793}, {"\xA6\xEC", 0xFE17, 0xE794},
        {"\xA6\xED", 0xFE18, 0xE795}, {"\xA6\xF3", 0xFE19, 0xE796}, {"\xFE\x59", 0x9FB4, 0xE81E},
        {"\xFE\x61", 0x9FB5, 0xE826}, {"\xFE\x66", 0x9FB6, 0xE82B}, {"\xFE\x67", 0x9FB7, 0xE82C},
        {"\xFE\x6D", 0x9FB8, 0xE832}, {"\xFE\x7E", 0x9FB9, 0xE843}, {"\xFE\x90", 0x9FBA, 0xE854},
        {"\xFE\xA0", 0x9FBB, 0xE864},
    };
    const int gb = CodeConv::CHARSET_GB18030;
    for (const Row& r : rows) {
        SCOPED_TRACE(hex(r.bytes));
        const std::string bytes = std::string("x") + r.bytes + "y";
        const std::u16string text = u"x" + std::u16string(1, r.unit) + u"y";
        EXPECT_EQ(read(bytes, gb), text);
        std::u16string pieces;
        ZynCharsetCodec::decodeInPieces(gb, bytes.data(), bytes.size(), true, [&](std::u16string_view piece) {
            pieces += piece;
            return true;
        }, nullptr);
        EXPECT_EQ(pieces, text);
        ZynCharsetCodec::Decoder decoder;
        std::u16string decoded;
        ASSERT_TRUE(decoder.open(gb));
        for (char b : bytes) decoder.decode(&b, 1, false, decoded);
        decoder.decode(nullptr, 0, true, decoded);
        EXPECT_EQ(decoded, text);
        // The ideographic space is written at A1 A1 unless the page used A3 A0.
        EXPECT_EQ(hex(readAndWritten(bytes, gb)), hex(bytes));
        if (r.unit != 0x3000) {
            EXPECT_EQ(hex(written(text, gb)), hex(bytes));
        }
        EXPECT_EQ(written(std::u16string(1, r.privateUnit), gb), "<unmappable>");
    }
    EXPECT_EQ(hex(written(u"\u3000", gb)), "A1A1");
    std::string out;
    std::vector<long> unmappable;
    ASSERT_TRUE(ZynCharsetCodec::encode(gb, u"a\uE78Db", 3, true, out, &unmappable));
    EXPECT_EQ(out, "a&#59277;b");
    EXPECT_EQ(unmappable, std::vector<long>{1});
}

// Read for a page, a character written at two codes has the places of the code it uses less
// marked in the text: written back in pieces, cut anywhere (between a mark and its character
// too), every place gets its own code; written in another charset, the marks are dropped.
TEST(DuplicateCodes, EachMarkedPlaceComesBackAtItsOwnCodeWhereverAPieceEnds) {
    const struct Case {
        const char* name;
        int charset;
        std::string bytes;
        std::u16string characters;
        long marks;  // the places at the code their character uses less (the first of equals)
    } cases[] = {
        {"Shift_JIS", CodeConv::CHARSET_SHIFT_JIS, "\xFA\x5C\xED\x40\xFA\x5C a \x81\xE0\x87\x90",
         u"\u7E8A\u7E8A\u7E8A a \u2252\u2252", 2},
        {"EUC-JP", CodeConv::CHARSET_EUC_JP, "\xF9\xAD\x8F\xB0\xA9 \xA2\xE2\xAD\xF0\xAD\xF0",
         u"\u4E28\u4E28 \u2252\u2252\u2252", 2},
        {"ISO-2022-JP", CodeConv::CHARSET_ISO2022JP, "\x1B$B\"b-p\x1B(B a \x1B$B\"b\x1B(B", u"\u2252\u2252 a \u2252", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CodeConv conv;
        conv.SetMarkCodePlaces(true);
        ASSERT_NE(conv.Import(c.bytes.data(), static_cast<unsigned long>(c.bytes.size()), c.charset, false), nullptr);
        const std::u16string text(conv.GetText(), conv.GetLength());
        EXPECT_TRUE(conv.GetCodeChoices().marked);
        std::u16string characters = text;
        std::erase_if(characters, ZynCharsetCodec::isCodePlaceMark);
        EXPECT_EQ(characters, c.characters);
        EXPECT_EQ(std::count_if(text.begin(), text.end(), ZynCharsetCodec::isCodePlaceMark), c.marks);
        for (std::size_t cut = 0; cut <= text.size(); ++cut) {
            std::string out;
            ASSERT_TRUE(conv.BeginExport([&](const char* b, std::size_t n) {
                out.append(b, n);
                return true;
            }, c.charset, 0));
            ASSERT_TRUE(conv.ExportPiece(text.data(), cut));
            ASSERT_TRUE(conv.ExportPiece(text.data() + cut, text.size() - cut));
            ASSERT_TRUE(conv.EndExport());
            EXPECT_EQ(hex(out), hex(c.bytes)) << "cut at " << cut;
        }
        const char* utf8 = conv.Export(text.data(), static_cast<long>(text.size()), CodeConv::CHARSET_UTF8, 0);
        ASSERT_NE(utf8, nullptr);
        EXPECT_EQ(std::string(utf8, conv.GetExportLength()), zynUtf16ToUtf8(c.characters));
    }
}
