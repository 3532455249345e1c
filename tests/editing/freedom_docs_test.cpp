/*
 * Checks that a page's bytes, read from memory or from a file, give the same document and title in
 * each of three charsets, and that runs of half-width katakana are found in a text. A fixed
 * Japanese page is encoded, parsed by a document maker and compared by its printed tree, while a
 * holder hands each document back to the maker it came from. Titles are read by a separate route
 * that takes the raw bytes, a path or a file property. That route gives 0 until the DOM engineer
 * is installed, so the install must come before a title is expected.
 */
#include "editing/VozAdoUtDoc.h"
#include "editing/ZynUtil.h"

#include "platform/common/CodeConv.h"
#include "platform/dom/DOMImpl.h"
#include "platform/site/FileProperty.h"
#include "platform/toolkit/Engineers.h"
#include "support/TestData.h"
#include "wrap_fixture.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

using namespace wraptest;
namespace fs = std::filesystem;

namespace {

// Binary mode keeps the bytes as they are on disk, which charset detection depends on. A file that
// can't be opened gives an empty string.
std::string bytesOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The page written in a charset (CodeConv's codes).
std::string encode(std::u16string_view text, int charset) {
    CodeConv conv;
    const char* bytes = conv.Export(text.data(), long(text.size()), charset, 0);
    // The bytes are copied by the length the converter reports, not up to a terminator. A failed
    // export becomes an empty string, which callers can test for.
    return bytes ? std::string(bytes, conv.GetExportLength()) : std::string();
}

// Ties a document to the maker that must delete it, so that an ASSERT leaving the test early still
// deletes it. The destructor's body runs before the members go, so the maker is still alive there.
// The document may still be null if parsing failed.
struct DocHolder {
    CVozAdoUtDoc maker{DOM::getDOM()};
    Document* doc = nullptr;
    ~DocHolder() { maker.deleteDocument(doc); }
};

// A file in the temp directory that exists as long as the object does, so it must outlive each
// read through path().
class TempFile {
public:
    explicit TempFile(const std::string& bytes) {
        // The object's address is part of the name, so two of these alive at once in the process
        // never share a file.
        path_ = fs::temp_directory_path() /
                ("freedom_docs_" + std::to_string(reinterpret_cast<uintptr_t>(this)) + ".html");
        // The stream is a temporary: the file is flushed and closed at the end of this statement,
        // before a test opens it by its path.
        std::ofstream(path_, std::ios::binary) << bytes;
    }
    ~TempFile() {
        // The error_code form of remove doesn't throw on a file system error; an exception leaving
        // a destructor would end the program.
        std::error_code ec;
        fs::remove(path_, ec);
    }
    CString path() const { return CString(path_.u16string()); }

private:
    fs::path path_;
};

// The markup declares no charset, so the encoding has to be worked out from the bytes. Half-width
// katakana is a good probe: one byte a character in Shift_JIS, two in EUC-JP and three in UTF-8.
const char16_t kJapanesePage[] =
    u"<html><head><title>日本語のページ</title></head>"
    u"<body><p>ひらがな、カタカナ、漢字と半角ｶﾀｶﾅ。</p><p>二つ目の段落</p></body></html>";

// ---- documents from bytes -------------------------------------------------------------------

TEST(FreeDomDocs, TheSamePageInThreeCharsetsGivesTheSameTree) {
    std::string reference;
    for (int charset : {CodeConv::CHARSET_SHIFT_JIS, CodeConv::CHARSET_EUC_JP, CodeConv::CHARSET_UTF8}) {
        std::string bytes = encode(kJapanesePage, charset);
        ASSERT_FALSE(bytes.empty()) << charset;
        DocHolder holder;
        holder.doc = holder.maker.getDocument(bytes.data(), bytes.size(), nullptr);
        ASSERT_NE(holder.doc, nullptr) << charset;
        std::string tree = zyntest::shape(holder.doc);
        // Equal trees alone would prove little, since text lost the same way three times would
        // also be equal. This checks that real text arrived.
        EXPECT_NE(tree.find("ひらがな"), std::string::npos) << tree;
        // The Shift_JIS tree, made first, becomes the reference. That round compares it with
        // itself; the EUC-JP and UTF-8 rounds do the real comparing.
        if (reference.empty()) reference = tree;
        EXPECT_EQ(tree, reference) << "charset " << charset;
    }
}

TEST(FreeDomDocs, RealPagesInThreeCharsetsGiveTheSameText) {
    const fs::path dir = zyntest::testdataDir() / "pages";
    ZYN_REQUIRE_TESTDATA(dir / "debref-ch01.ja.utf-8.html");
    // Needed for the getDocumentTitle call in the loop, which returns 0 without it.
    CDOMEngineer::install();
    std::u16string referenceText;
    CString referenceTitle;
    for (const char* name : {"debref-ch01.ja.utf-8.html", "debref-ch01.ja.shift_jis.html",
                             "debref-ch01.ja.euc-jp.html"}) {
        ZYN_REQUIRE_TESTDATA(dir / name);
        DocHolder holder;
        holder.doc = holder.maker.getDocument(CString((dir / name).u16string()), nullptr);
        ASSERT_NE(holder.doc, nullptr) << name;
        Element* body = holder.doc->getBODYElement();
        ASSERT_NE(body, nullptr) << name;
        std::u16string text = body->getText();
        // EUC-JP 0xA1C1 is read as FULLWIDTH TILDE (the Windows table), where the UTF-8
        // original has WAVE DASH: the two count as one character here.
        std::replace(text.begin(), text.end(), u'\uFF5E', u'\u301C');
        CString title;
        // The title is not taken from the parsed document: the raw bytes are read again, so both
        // routes have to decode the charset correctly.
        std::string bytes = bytesOf(dir / name);
        ASSERT_EQ(CZynUtil::getDocumentTitle(bytes.data(), bytes.size(), title, false), 1);
        // The UTF-8 file comes first and sets the reference. Its length and title are checked here
        // once; the other two files are held to them by the comparisons below.
        if (referenceText.empty()) {
            referenceText = text;
            referenceTitle = title;
            EXPECT_GT(text.size(), 10000u);
            EXPECT_EQ(u8(title.str()), "第1章 GNU/Linux チュートリアル");
        }
        // Compared inside EXPECT_TRUE, so a failure prints the file's name and not two texts of
        // over 10000 characters.
        EXPECT_TRUE(text == referenceText) << name;
        EXPECT_EQ(title, referenceTitle) << name;
    }
}

TEST(FreeDomDocs, DocumentsFromFilesAndNoBytes) {
    CVozAdoUtDoc maker(DOM::getDOM());
    // A null pointer with a length, a pointer with length 0 and a path that doesn't exist all give
    // null, not an empty document.
    EXPECT_EQ(maker.getDocument(nullptr, 10, nullptr), nullptr);
    EXPECT_EQ(maker.getDocument("x", 0, nullptr), nullptr);
    EXPECT_EQ(maker.getDocument(CString(u"/nonexistent/freedom/page.html"), nullptr), nullptr);
    // DocHolder relies on this: its destructor passes null when no document was made.
    maker.deleteDocument(nullptr);

    TempFile file(encode(kJapanesePage, CodeConv::CHARSET_EUC_JP));
    DocHolder holder;
    holder.doc = holder.maker.getDocument(file.path(), nullptr);
    ASSERT_NE(holder.doc, nullptr);
    EXPECT_NE(zyntest::shape(holder.doc).find("二つ目の段落"), std::string::npos);

    // A file that exists but holds no bytes is treated like a missing one.
    TempFile empty("");
    EXPECT_EQ(maker.getDocument(empty.path(), nullptr), nullptr);
}

// ---- titles ------------------------------------------------------------------------------------

TEST(FreeDomDocs, TitleFromBytesFilesAndSiteFiles) {
    // A starting value that shows whether a failed call touches the caller's string.
    CString title(u"unchanged");
    std::string page = encode(kJapanesePage, CodeConv::CHARSET_SHIFT_JIS);
    // Without the DOM engineer nothing is read.
    EXPECT_EQ(CZynUtil::getDocumentTitle(page.data(), page.size(), title, false), 0);
    EXPECT_EQ(title, CString(u"unchanged"));

    CDOMEngineer::install();
    ASSERT_EQ(CZynUtil::getDocumentTitle(page.data(), page.size(), title, false), 1);
    EXPECT_EQ(u8(title.str()), "日本語のページ");

    TempFile file(page);
    CString fromFile;
    ASSERT_EQ(CZynUtil::getDocumentTitle(file.path().GetString(), fromFile, false), 1);
    EXPECT_EQ(fromFile, title);
    CString missing(u"kept");
    EXPECT_EQ(CZynUtil::getDocumentTitle(u"/nonexistent/freedom/x.html", missing, false), 0);
    EXPECT_EQ(missing, CString(u"kept"));

    FileProperty property(nullptr, file.path());
    CString fromProperty;
    EXPECT_EQ(getDocumentTitleFromProperty(&property, fromProperty), 1);
    EXPECT_EQ(fromProperty, title);
    EXPECT_EQ(getDocumentTitleFromProperty(nullptr, fromProperty), 0);
}

TEST(FreeDomDocs, AMissingTitleIsMadeOnlyWhenAsked) {
    CDOMEngineer::install();
    std::string page = encode(u"<html><head></head><body><p>最初の段落の文</p></body></html>",
                              CodeConv::CHARSET_UTF8);
    // The page has no TITLE, yet the call returns 1 and empties the string. A caller must look at
    // the string, not at the result, to learn whether there was a title.
    CString title(u"x");
    ASSERT_EQ(CZynUtil::getDocumentTitle(page.data(), page.size(), title, false), 1);
    EXPECT_TRUE(title.IsEmpty());

    CString made;
    ASSERT_EQ(CZynUtil::getDocumentTitle(page.data(), page.size(), made, true), 1);
    // The same title the toolbox makes for that page.
    DocHolder holder;
    holder.doc = holder.maker.getDocument(page.data(), page.size(), nullptr);
    ASSERT_NE(holder.doc, nullptr);
    CString expected;
    DomUtil(holder.doc, nullptr).createTitleString(expected, nullptr);
    EXPECT_EQ(made, expected);
}

// ---- half-width katakana ---------------------------------------------------------------------

TEST(FreeDomDocs, HalfWidthKatakanaRuns) {
    CArray<FOUND_INFO, const FOUND_INFO&> found;
    Node* node = reinterpret_cast<Node*>(0x10);  // only carried into the records
    const char16_t text[] = u"あｶﾀｶﾅいｱｲ";
    // The result is the number of runs, and offsets count UTF-16 units from 0: あ is at 0, the
    // first run at 1 to 4, い at 5 and the second run at 6 to 7.
    ASSERT_EQ(CZynUtil::isHankakuContain(node, text, found), 2);
    ASSERT_EQ(found.GetSize(), 2);
    EXPECT_EQ(found[0].node, node);
    EXPECT_EQ(found[0].offset, 1);
    EXPECT_EQ(found[0].text, CString(u"ｶﾀｶﾅ"));
    EXPECT_EQ(found[0].length, 4);
    EXPECT_EQ(found[1].offset, 6);
    EXPECT_EQ(found[1].text, CString(u"ｱｲ"));
    EXPECT_EQ(found[1].length, 2);

    // A run that is written as a character reference (after ESC) is no text of the user's;
    // the search goes on one character after it.
    const char16_t escaped[] = u"a\x1bｱｲb\x1bｳ";
    ASSERT_EQ(CZynUtil::isHankakuContain(node, escaped, found), 1);  // emptied first
    EXPECT_EQ(found[0].offset, 3);
    EXPECT_EQ(found[0].text, CString(u"ｲ"));

    EXPECT_EQ(CZynUtil::isHankakuContain(node, u"全角だけ ABC", found), 0);
    // The array is emptied even when nothing is found, so records of an earlier call never remain.
    EXPECT_EQ(found.GetSize(), 0);
    EXPECT_EQ(CZynUtil::isHankakuContain(node, nullptr, found), 0);
}

}  // namespace
