// Page loading of real pages: the same Japanese pages in Shift_JIS, EUC-JP, ISO-2022-JP and
// UTF-8, with and without their charset declarations, load to the same text. The pages and
// samples are read in place from the shared test data (skipped when it is absent).
#include "load_fixture.h"

#include "support/TestData.h"

#include <algorithm>
#include <cstdio>

namespace load_test {
namespace {

namespace fs = std::filesystem;

// The bytes with every occurrence of `from` (ASCII) replaced.
std::string replaced(std::string bytes, const std::string& from, const std::string& to) {
    for (std::size_t at = bytes.find(from); at != std::string::npos; at = bytes.find(from, at + to.size()))
        bytes.replace(at, from.size(), to);
    return bytes;
}

// Where two long texts part (empty when they are equal), with a little of each.
// The Japanese codecs read a few JIS codes as the Windows characters (0xA1C1 of EUC-JP is
// U+FF5E, not U+301C): such pairs count as the same character.
std::u16string folded(std::u16string text) {
    for (char16_t& c : text) {
        switch (c) {
        case 0x301C: c = 0xFF5E; break;  // wave dash
        case 0x2016: c = 0x2225; break;  // double vertical line
        case 0x2212: c = 0xFF0D; break;  // minus sign
        case 0x00A2: c = 0xFFE0; break;
        case 0x00A3: c = 0xFFE1; break;
        case 0x00AC: c = 0xFFE2; break;
        default: break;
        }
    }
    return text;
}

std::string firstDifference(const std::u16string& first, const std::u16string& second) {
    const std::u16string a = folded(first), b = folded(second);
    if (a == b) return std::string();
    std::size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
    std::size_t from = i > 20 ? i - 20 : 0;
    return "at " + std::to_string(i) + " of " + std::to_string(a.size()) + "/" + std::to_string(b.size()) +
           ": \"" + u8(a.substr(from, 60)) + "\" vs \"" + u8(b.substr(from, 60)) + "\"";
}

// The text with every character that does not come back unchanged from the charset
// written as a hexadecimal character reference.
std::u16string referencesForLostCharacters(const std::u16string& text, int charset) {
    std::u16string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char16_t c = text[i];
        bool pair = c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size();
        std::u16string one = pair ? text.substr(i, 2) : std::u16string(1, c);
        if (c >= 0x80) {
            CodeConv there, back;
            const char* bytes = there.Export(one.c_str(), long(one.size()), charset);
            const char16_t* again = bytes ? back.Import(bytes, there.GetExportLength(), charset) : nullptr;
            if (!again || one != again) {
                char32_t cp = pair ? 0x10000 + ((char32_t(c) - 0xD800) << 10) + (char32_t(text[i + 1]) - 0xDC00) : c;
                char ref[16];
                std::snprintf(ref, sizeof ref, "&#x%X;", unsigned(cp));
                out += u16(ref);
                if (pair) ++i;
                continue;
            }
        }
        out += one;
        if (pair) ++i;
    }
    return out;
}

class RealPages : public LoadTest {
protected:
    // Loads the file through the path loader into a page of the test; its BODY text.
    std::u16string loadText(const fs::path& path) {
        Document* d = hostDocument();
        CString native = CString::fromUtf8(path.string());
        host.newlines.clear();
        EXPECT_TRUE(util.loadHtmlDocument(u"file://" + native, native.GetString(), d, false, false, true))
            << path;
        return shownText(d->getBODYElement());
    }
    std::u16string loadBytesText(const std::string& bytes, const std::string& name) {
        fs::path file = tempFolder() / name;
        writeFile(file, bytes);
        return loadText(file);
    }
};

TEST_F(RealPages, ChaptersInFourCharsetsWithAndWithoutDeclarationsGiveTheSameText) {
    const fs::path pages = zyntest::testdataDir() / "pages";
    ZYN_REQUIRE_TESTDATA(pages / "debref-ch01.ja.utf-8.html");
    struct Variant {
        const char* suffix;
        const char* label;
        int charset;
    };
    const Variant variants[] = {
        {"utf-8", "UTF-8", CodeConv::CHARSET_UTF8},
        {"shift_jis", "Shift_JIS", CodeConv::CHARSET_SHIFT_JIS},
        {"euc-jp", "EUC-JP", CodeConv::CHARSET_EUC_JP},
        {"iso-2022-jp", "ISO-2022-JP", CodeConv::CHARSET_ISO2022JP},
    };
    for (const char* chapter : {"ch01", "ch02", "ch09"}) {
        SCOPED_TRACE(chapter);
        const std::string utf8 = readFile(pages / ("debref-" + std::string(chapter) + ".ja.utf-8.html"));
        ASSERT_FALSE(utf8.empty());
        const std::u16string reference = loadText(pages / ("debref-" + std::string(chapter) + ".ja.utf-8.html"));
        ASSERT_GT(reference.size(), 10000u);
        ASSERT_NE(reference.find(u"GNU/Linux"), std::u16string::npos);

        for (const Variant& v : variants) {
            SCOPED_TRACE(v.label);
            std::string bytes;
            if (v.charset == CodeConv::CHARSET_ISO2022JP) {
                // Made here from the UTF-8 page as the other copies were made: the labels
                // changed, and characters that do not come back unchanged from the charset
                // written as references.
                std::string relabelled = replaced(utf8, "encoding=\"UTF-8\"", "encoding=\"ISO-2022-JP\"");
                relabelled = replaced(relabelled, "charset=UTF-8", "charset=ISO-2022-JP");
                std::u16string text = referencesForLostCharacters(u16(relabelled), v.charset);
                CodeConv conv;
                const char* out = conv.Export(text.c_str(), long(text.size()), v.charset);
                ASSERT_NE(out, nullptr);
                bytes.assign(out, conv.GetExportLength());
            } else {
                bytes = readFile(pages / ("debref-" + std::string(chapter) + ".ja." + v.suffix + ".html"));
            }
            EXPECT_EQ(firstDifference(loadBytesText(bytes, "declared.html"), reference), "");
            EXPECT_EQ(host.charset, v.charset);
            EXPECT_EQ(parses(), 1) << "the declaration matches the bytes";

            std::string bare = replaced(bytes, std::string(" encoding=\"") + v.label + "\"", "");
            bare = replaced(bare, std::string("; charset=") + v.label, "");
            ASSERT_EQ(bare.find("charset="), std::string::npos);
            ASSERT_EQ(bare.find("encoding="), std::string::npos);
            EXPECT_EQ(firstDifference(loadBytesText(bare, "bare.html"), reference), "");
            EXPECT_EQ(host.charset, v.charset);
            EXPECT_EQ(parses(), 1);
        }
    }
}

// Every page and sample of the test data loads in the charset it is written in, with what
// it declares as it stands: the content's detection and the declarations agree on each, so
// no rule that weighs one against the other may change how any of them is read.
TEST_F(RealPages, EveryTestPageLoadsInItsOwnCharset) {
    const fs::path root = zyntest::testdataDir();
    ZYN_REQUIRE_TESTDATA(root / "pages");
    ZYN_REQUIRE_TESTDATA(root / "charset-ja");
    std::vector<std::pair<fs::path, int>> files;
    for (const auto& entry : fs::directory_iterator(root / "pages")) {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() != ".html") continue;
        const int charset = name.find(".shift_jis.") != std::string::npos ? CodeConv::CHARSET_SHIFT_JIS
                            : name.find(".euc-jp.") != std::string::npos  ? CodeConv::CHARSET_EUC_JP
                                                                          : CodeConv::CHARSET_UTF8;
        files.emplace_back(entry.path(), charset);
    }
    const struct {
        const char* folder;
        int charset;
    } folders[] = {{"SHIFT_JIS", CodeConv::CHARSET_SHIFT_JIS}, {"CP932", CodeConv::CHARSET_SHIFT_JIS},
                   {"EUC-JP", CodeConv::CHARSET_EUC_JP},       {"iso-2022-jp", CodeConv::CHARSET_ISO2022JP},
                   {"utf-8", CodeConv::CHARSET_UTF8},          {"utf-8-sig", CodeConv::CHARSET_UTF8}};
    for (const auto& f : folders)
        for (const auto& entry : fs::directory_iterator(root / "charset-ja" / f.folder))
            files.emplace_back(entry.path(), f.charset);
    std::sort(files.begin(), files.end());
    ASSERT_GT(files.size(), 70u);
    for (const auto& [path, charset] : files) {
        loadText(path);
        EXPECT_EQ(host.charset, charset) << path;
    }
}

TEST_F(RealPages, JapaneseSampleInFourCharsetsGivesTheSameText) {
    const fs::path samples = zyntest::testdataDir() / "charset-ja";
    ZYN_REQUIRE_TESTDATA(samples / "EUC-JP" / "_ude_1.txt");
    struct Sample {
        const char* path;
        int charset;
    };
    const Sample files[] = {
        {"EUC-JP/_ude_1.txt", CodeConv::CHARSET_EUC_JP},
        {"iso-2022-jp/_ude_1.txt", CodeConv::CHARSET_ISO2022JP},
        {"SHIFT_JIS/_ude_2.txt", CodeConv::CHARSET_SHIFT_JIS},
        {"utf-8-sig/_ude_4.txt", CodeConv::CHARSET_UTF8},
    };
    std::u16string first;
    for (const Sample& s : files) {
        SCOPED_TRACE(s.path);
        ZYN_REQUIRE_TESTDATA(samples / s.path);
        std::u16string text = loadText(samples / s.path);
        EXPECT_EQ(host.charset, s.charset);
        if (first.empty()) {
            first = text;
            ASSERT_GT(first.size(), 500u);
        } else {
            EXPECT_EQ(firstDifference(text, first), "");
        }
    }
}

}  // namespace
}  // namespace load_test
