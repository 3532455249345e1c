// CZynFileInsert: reading text with charset detection, and paragraphs, lines with breaks
// and PRE from files, site files and pasted text.
#include "insertion/ZynFileInsert.h"
#include "platform/common/CodeConv.h"
#include "platform/dom/DocumentType.h"
#include "platform/site/FileProperty.h"
#include "platform/site/UrlManSiteAdapter.h"
#include "platform/toolkit/Engineers.h"
#include "platform/windows/Services.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <new>

#include <string>

#include <unistd.h>

namespace fs = std::filesystem;

// Array deletes are counted here, so a test can see that a buffer handed out by a site
// file's property is freed exactly once.
namespace {
// One array is watched at a time. A further getData call moves the watch to the newer buffer and
// sets the count back to 0.
const void* watchedArray = nullptr;
int watchedDeletes = 0;
}  // namespace

// A size of 0 asks malloc for one byte, because malloc(0) may return null while a successful new
// must not. The replacement holds for the whole test program, not just this file.
void* operator new[](std::size_t size) {
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// The nothrow form is replaced too, so every array the library allocates is freed by its own pair.
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return std::malloc(size ? size : 1); }
void operator delete[](void* p) noexcept {
    // Compared before the memory is freed, and only the address is looked at. Null is never
    // counted, so an unset watch matches nothing.
    if (p && p == watchedArray) ++watchedDeletes;
    std::free(p);
}
// The compiler may choose the sized form; handing it on to the plain one keeps the count complete
// and counts each delete once.
void operator delete[](void* p, std::size_t) noexcept { operator delete[](p); }

namespace {

// A site file known only by its bytes (no local path), as a file of a remote site is.
class BytesProperty : public BasePropertyIF {
public:
    explicit BytesProperty(std::string bytes) : bytes_(std::move(bytes)) {}
    CString getUrl() const override { return u"http://example.com/a.txt"; }
    // An empty path is what sends the reader to getData instead of opening a file.
    CString getFullPCPath(CWnd*) const override { return CString(); }
    bool exists() const override { return true; }
    // Hands out a new array that the caller must free with delete[]. The added zero ends the text
    // but is left out of getSize, so "ab" gives a 3-byte buffer and a size of 2.
    char* getData(CWnd*) override {
        ++dataCalls;
        // Noted during the call, because by the time a test can look the wait cursor has been
        // taken down again.
        waitCursorSeen = ZynPlatform::waitCursorDepth() > 0;
        char* copy = new char[bytes_.size() + 1];
        std::memcpy(copy, bytes_.data(), bytes_.size());
        copy[bytes_.size()] = 0;
        watchedArray = copy;
        watchedDeletes = 0;
        return copy;
    }
    unsigned long getSize(CWnd*) override { return static_cast<unsigned long>(bytes_.size()); }
    SiteTimeIF* lastModified(CWnd*) override { return nullptr; }
    int getCT() const override { return 0; }
    int storeData(const void*, unsigned long, int, CWnd*) override { return 0; }
    int checkout(CWnd*) override { return 0; }
    int checkin(CWnd*) override { return 0; }
    int isEdited(CWnd*) const override { return 0; }

    int dataCalls = 0;
    bool waitCursorSeen = false;

private:
    std::string bytes_;
};

class FileInsertText : public testing::Test {
protected:
    void SetUp() override {
        // Process id and test name together keep test runs in parallel processes out of each
        // other's folders.
        dir_ = fs::temp_directory_path() /
               ("zyn_fileinsert_" + std::to_string(::getpid()) + "_" +
                testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
    }
    void TearDown() override {
        // The error code form does not throw, so a folder that cannot be removed does not fail the
        // test.
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
        // Ends the watch, since a later array may be given the same address.
        watchedArray = nullptr;
    }

    CString write(const std::string& name, const std::string& bytes) {
        const fs::path path = dir_ / name;
        // Binary mode keeps the line ends as given. The temporary stream is destroyed at the end
        // of the statement, so the file is closed before its path is returned.
        std::ofstream(path, std::ios::binary) << bytes;
        return CString::fromUtf8(path.string());
    }

    // The text as bytes of a charset.
    static std::string encoded(const std::u16string& text, int charset) {
        CodeConv converter(charset);
        const char* bytes = converter.Export(text.c_str(), static_cast<long>(text.size()), charset, 0);
        // The length is asked for after Export, which determines it, and the bytes are copied
        // while the converter still exists. A failed export gives an empty string.
        return bytes ? std::string(bytes, converter.GetExportLength()) : std::string();
    }

    CZynUrlManSiteAdapter adapter_;
    CZynFileInsert insert_{adapter_, nullptr};
    fs::path dir_;
};

// Each pair of line ends closes a piece and is used up by it. In "line ends kept inside" b is
// followed by two such pairs, so an empty paragraph comes between b and c, while the single line
// end after a stays in the text. Nothing left after the last pair means no further paragraph.
TEST_F(FileInsertText, ParagraphsAreCutAtBlankLines) {
    struct Case {
        const char* name;
        const char* text;
        bool wellFormed;
        bool lowerTags;
        const char16_t* expected;
    } cases[] = {
        {"two pieces", "a\r\n\r\nb", false, false, u"<P>a</P>\r\n<P>b</P>\r\n"},
        {"well-formed", "a\r\n\r\nb", true, false, u"<p>a</p>\r\n<p>b</p>\r\n"},
        {"lower-case tags", "a\r\n\r\nb", false, true, u"<p>a</p>\r\n<p>b</p>\r\n"},
        {"ending in a blank line", "a\r\n\r\n", false, false, u"<P>a</P>\r\n"},
        {"only a blank line", "\r\n\r\n", false, false, u"<P></P>\r\n"},
        {"line ends kept inside", "a\r\nb\r\n\r\n\r\n\r\nc", false, false,
         u"<P>a\r\nb</P>\r\n<P></P>\r\n<P>c</P>\r\n"},
        {"escaped", "x<y & z", false, false, u"<P>x&lt;y &amp; z</P>\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both options are set in each round, so no case depends on the one before it.
        COptionEngineer& options = COptionEngineer::install();
        options.wellFormedDocuments = c.wellFormed;
        options.lowerCaseTags = c.lowerTags;
        BytesProperty file(c.text);
        // Filled beforehand to show that the result replaces the old text and is not appended to
        // it.
        CString out(u"stale");
        EXPECT_EQ(insert_.para_insert_file(&file, out), 1);
        EXPECT_EQ(out.str(), std::u16string(c.expected));
    }
}

TEST_F(FileInsertText, NothingToInsertGivesZero) {
    CString out(u"stale");
    EXPECT_EQ(insert_.para_insert_file(nullptr, out), 0);
    EXPECT_TRUE(out.IsEmpty());  // emptied first

    BytesProperty empty("");
    out = u"stale";
    // The line and PRE readers differ from the paragraph reader here: with nothing to insert they
    // leave the caller's text as it was.
    EXPECT_EQ(insert_.br_insert_file(&empty, out), 0);
    EXPECT_EQ(out, CString(u"stale"));
    EXPECT_FALSE(insert_.pre_insert_file(&empty, out));
    EXPECT_FALSE(insert_.pre_insert_file(nullptr, out));
    EXPECT_EQ(out, CString(u"stale"));
    // The wait cursor has to be taken down on the early returns as well.
    EXPECT_EQ(ZynPlatform::waitCursorDepth(), 0);
}

TEST_F(FileInsertText, LinesFromAFileEndInBreaks) {
    BytesProperty file("a\r\nb\r\n");
    CString out;
    EXPECT_EQ(insert_.br_insert_file(&file, out), 1);
    // A break belongs to a line end, not to a line: b gets one here because a line end follows it,
    // and gets none further down, where the text stops after b.
    EXPECT_EQ(out, CString(u"a<BR>\r\nb<BR>\r\n"));

    COptionEngineer::install().lowerCaseTags = 1;
    BytesProperty last("a\r\nb");
    // The same property is read a second time, so the changed tag form comes from the option,
    // which is looked up on each call.
    EXPECT_EQ(insert_.br_insert_file(&file, out), 1);
    EXPECT_EQ(out, CString(u"a<br />\r\nb<br />\r\n"));
    EXPECT_EQ(insert_.br_insert_file(&last, out), 1);
    EXPECT_EQ(out, CString(u"a<br />\r\nb"));
}

TEST_F(FileInsertText, PastedLinesGetBreaksOnlyWithLineEnds) {
    CString out;
    // The return value tells whether a line end was found, not whether there is text: "x<y" gives
    // 0 and still arrives in out, escaped.
    EXPECT_EQ(insert_.br_insert_mem(u"x\r\ny", out), 1);
    EXPECT_EQ(out, CString(u"x<BR>\r\ny"));
    EXPECT_EQ(insert_.br_insert_mem(u"x<y", out), 0);
    EXPECT_EQ(out, CString(u"x&lt;y"));
    EXPECT_EQ(insert_.br_insert_mem(u"a\nb", out), 0);  // a bare line feed is no line end here
    EXPECT_EQ(out, CString(u"a\nb"));

    COptionEngineer::install().wellFormedDocuments = 1;
    EXPECT_EQ(insert_.br_insert_mem(u"x\r\ny", out), 1);
    // Pasted text gets a lower-case break without a slash under this option, while the file reader
    // above wrote one with a slash under lowerCaseTags.
    EXPECT_EQ(out, CString(u"x<br>\r\ny"));
}

TEST_F(FileInsertText, EzwebTagCheckTypeWritesLowerCase) {
    BytesProperty file("a\r\nb");
    CString out;
    // The document type used for tag checking matters too: with i-mode the break stays in upper
    // case, with EZweb it takes the lower-case closed form although no option asks for it.
    CDOMEngineer::install().setTagChkDtd(zynFindDocumentType(u"i-mode"));
    EXPECT_EQ(insert_.br_insert_file(&file, out), 1);
    EXPECT_EQ(out, CString(u"a<BR>\r\nb"));
    CDOMEngineer::install().setTagChkDtd(zynFindDocumentType(u"EZweb"));
    EXPECT_EQ(insert_.br_insert_file(&file, out), 1);
    EXPECT_EQ(out, CString(u"a<br />\r\nb"));
}

TEST_F(FileInsertText, PreHoldsTheEscapedText) {
    BytesProperty file("if (a < b)\r\n  go();\r\n");
    CString out;
    EXPECT_TRUE(insert_.pre_insert_file(&file, out));
    // Line ends get no breaks, since PRE shows them as they are, and the closing tag follows the
    // last one directly. Only the markup characters are escaped.
    EXPECT_EQ(out, CString(u"<PRE>if (a &lt; b)\r\n  go();\r\n</PRE>"));
    COptionEngineer::install().lowerCaseTags = 1;
    EXPECT_TRUE(insert_.pre_insert_file(&file, out));
    EXPECT_EQ(out, CString(u"<pre>if (a &lt; b)\r\n  go();\r\n</pre>"));
}

TEST_F(FileInsertText, SiteFileWithoutPathIsReadThroughItsBytesWhichAreFreed) {
    BytesProperty file("a\r\n\r\nb");
    CString out;
    ASSERT_EQ(insert_.para_insert_file(&file, out), 1);
    EXPECT_EQ(file.dataCalls, 1);
    // A count of 0 would mean that the buffer leaked, 2 that it was freed twice.
    EXPECT_EQ(watchedDeletes, 1);
    EXPECT_TRUE(file.waitCursorSeen);
    EXPECT_EQ(ZynPlatform::waitCursorDepth(), 0);
}

TEST_F(FileInsertText, LocalFilesAreReadThroughTheirPath) {
    const CString path = write("lines.txt", "one\r\ntwo");
    // With a path to go by, the text is read from disk; the lines come out as they do for a site
    // file's bytes.
    FileProperty file(nullptr, path);
    CString out;
    EXPECT_EQ(insert_.br_insert_file(&file, out), 1);
    EXPECT_EQ(out, CString(u"one<BR>\r\ntwo"));
}

TEST_F(FileInsertText, JapaneseTextReadsTheSameInEveryCharset) {
    const std::u16string text =
        u"日本の四季\r\n春は桜の花が咲き、夏は暑い日が続きます。秋は紅葉がきれいで、冬は雪が降ります。\r\n"
        u"このファイルは文字コードの判定を確かめるためのものです。";
    // Three files with the same text in different bytes. Nothing passed to read_file names the
    // charset, so equal results mean that each one was recognised from its content.
    const CString sjis = write("sjis.txt", encoded(text, CodeConv::CHARSET_SHIFT_JIS));
    const CString euc = write("euc.txt", encoded(text, CodeConv::CHARSET_EUC_JP));
    const CString utf8 = write("utf8.txt", encoded(text, CodeConv::CHARSET_UTF8));
    EXPECT_EQ(insert_.read_file(sjis, true).str(), text);
    EXPECT_EQ(insert_.read_file(euc, true).str(), text);
    EXPECT_EQ(insert_.read_file(utf8, true).str(), text);
}

TEST_F(FileInsertText, UnreadableFilesGiveEmptyText) {
    EXPECT_TRUE(insert_.read_file(CString::fromUtf8((dir_ / "missing.txt").string()), false).IsEmpty());
    EXPECT_TRUE(insert_.read_file(nullptr, false).IsEmpty());
    FileProperty missing(nullptr, CString::fromUtf8((dir_ / "missing.txt").string()));
    CString out;
    // An unreadable file is treated like an empty one: its text is empty, so there is nothing to
    // insert and the result is 0.
    EXPECT_EQ(insert_.para_insert_file(&missing, out), 0);
    // The cast picks the overload that takes raw bytes and a length. A null pointer gives empty
    // text even though the length says 5.
    EXPECT_TRUE(insert_.read_mem(static_cast<const void*>(nullptr), 5, false).IsEmpty());
    EXPECT_EQ(insert_.read_mem(u"<&>", false), CString(u"&lt;&amp;&gt;"));
    // The flag asks for the text as it is; with false the markup characters come back escaped,
    // ready to be put into a page.
    EXPECT_EQ(insert_.read_mem(u"<&>", true), CString(u"<&>"));
}

}  // namespace
