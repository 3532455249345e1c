// Page files read into scratch documents and written back: the charset survives the round
// trip, unread files are told apart from empty ones, and a failed write leaves the page as
// it was.
#include "page_features/ZynAccessAnalysisDomUtil.h"

#include "platform/common/AutoCodeConv.h"
#include "platform/dom/DomTestUtil.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/toolkit/Engineers.h"
#include "support/OtherUser.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using zyntest::DocPtr;
using zyntest::u16;
using zyntest::u8;

// Binary mode keeps each CR LF as two bytes, so the tests compare the file exactly as it lies on
// disk. A path that cannot be opened gives an empty string, just as an empty file does; a caller
// that must tell them apart checks for the file first.
std::string readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Opening for output truncates, so a shorter page leaves no tail of a longer one. The stream
// closes on return, which puts the bytes on disk before the utility opens the same path.
void writeBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

// The result is a temporary: a c_str() taken from it inside a call's arguments is valid until that
// call's full expression ends, and must not be stored.
std::u16string native(const fs::path& path) { return u16(path.string()); }

// "漢字" in Shift_JIS, and a page that declares that charset, lines ending CR LF.
const std::string kSjisKanji = "\x8a\xbf\x8e\x9a";
// Must stay below kSjisKanji: namespace-scope objects of one source file are constructed in order
// of definition, and this one copies the kanji bytes while it is being built.
const std::string kSjisPage =
    "<html>\r\n<head>\r\n<meta http-equiv=\"Content-Type\" content=\"text/html; charset=Shift_JIS\">\r\n"
    "<title>" + kSjisKanji + "</title>\r\n</head>\r\n<body>\r\n<P>" + kSjisKanji +
    "</P>\r\n</body>\r\n</html>\r\n";

class PageFile : public testing::Test {
protected:
    void SetUp() override {
        // Installed anew for each test, since one test uninstalls it and no document can be
        // created without it.
        CDOMEngineer::install();
        // The process id keeps runs side by side out of each other's folder. Tests of one process
        // share the name, so whatever is left under it is removed before the folder is made.
        dir_ = fs::temp_directory_path() / ("zyn_pagefile_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        // With an error code remove_all does not throw, so a failed clean-up cannot turn a passed
        // test into a failed one.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    // The names in the scratch folder, to see that no temporary file was left behind.
    std::vector<std::string> names() const {
        // Directory iteration has no defined order; the sort below lets callers compare against a
        // fixed list.
        std::vector<std::string> out;
        for (const auto& entry : fs::directory_iterator(dir_)) out.push_back(entry.path().filename());
        std::sort(out.begin(), out.end());
        return out;
    }
    // The returned pointer is owned by the DocPtr. Reading leaves the page's charset in conv, so
    // the same converter has to be handed to writeDocumentToFile; a new one would not know what
    // was read.
    DocPtr read(const fs::path& path, CAutoCodeConv& conv, bool* fileRead = nullptr) {
        return DocPtr(util_.createDocumentFromFile(native(path).c_str(), &conv, fileRead));
    }

    fs::path dir_;
    CZynAccessAnalysisDomUtil util_;
};

TEST_F(PageFile, UnchangedPageIsWrittenBackByteForByte) {
    const fs::path pages = zyntest::testdataDir() / "pages";
    struct Case {
        const char* name;
        fs::path source;  // empty: kSjisPage
        int charset;
    };
    const Case cases[] = {
        {"built-in Shift_JIS", {}, CodeConv::CHARSET_SHIFT_JIS},
        {"Shift_JIS", pages / "debref-ch01.ja.shift_jis.html", CodeConv::CHARSET_SHIFT_JIS},
        {"EUC-JP", pages / "debref-ch01.ja.euc-jp.html", CodeConv::CHARSET_EUC_JP},
        {"UTF-8", pages / "debref-ch01.ja.utf-8.html", CodeConv::CHARSET_UTF8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string original = kSjisPage;
        if (!c.source.empty()) {
            // Pages from the test data folder are optional. The built-in page has an empty source
            // and never comes here, so at least one round trip is checked.
            if (!fs::exists(c.source)) {
                std::cout << "no test data: " << c.source << "\n";
                continue;
            }
            original = readBytes(c.source);
        }
        // Each case overwrites the same name, which is why the folder must hold exactly one entry
        // after every round.
        const fs::path page = dir_ / "page.html";
        writeBytes(page, original);

        CAutoCodeConv conv;
        // Starts false so that only the call itself can make the check below pass.
        bool fileRead = false;
        DocPtr doc = read(page, conv, &fileRead);
        ASSERT_TRUE(doc);
        EXPECT_TRUE(fileRead);
        EXPECT_EQ(conv.GetCharset(), c.charset);
        // A BODY shows that the page was really parsed; an empty document could not explain the
        // bytes compared later.
        EXPECT_FALSE(doc->getFamilyElementsByID(EID_BODY).empty());

        ASSERT_TRUE(util_.writeDocumentToFile(doc.get(), native(page).c_str(), &conv));
        // Compared as a bool so that a mismatch prints the short message and not two whole pages
        // of raw bytes.
        EXPECT_TRUE(readBytes(page) == original) << "the page changed on its way back";
        EXPECT_EQ(names(), std::vector<std::string>{"page.html"});
    }
}

TEST_F(PageFile, EditedPageIsWrittenInItsOwnCharset) {
    const fs::path page = dir_ / "page.html";
    writeBytes(page, kSjisPage);
    CAutoCodeConv conv;
    DocPtr doc = read(page, conv);
    ASSERT_TRUE(doc);
    auto paragraphs = doc->getFamilyElementsByID(EID_P);
    ASSERT_EQ(paragraphs.getLength(), 1);
    Element* p = static_cast<Element*>(paragraphs[0]);
    // The attribute gives the page a change to write; "center" occurs nowhere in kSjisPage, so
    // finding it later proves that the edit reached the file.
    p->setAttribute(u"ALIGN", u"center");
    ASSERT_TRUE(util_.writeDocumentToFile(doc.get(), native(page).c_str(), &conv));
    const std::string written = readBytes(page);
    EXPECT_NE(written.find("center"), std::string::npos);
    // The search is for the raw bytes 8A BF 8E 9A. Had the page been written as UTF-8, the first
    // kanji would be E6 BC A2 and nothing would match.
    EXPECT_NE(written.find(kSjisKanji), std::string::npos) << "not Shift_JIS any more";
}

TEST_F(PageFile, WithoutTheDomEngineerThereIsNoDocument) {
    CDOMEngineer::uninstall();
    const fs::path page = dir_ / "page.html";
    writeBytes(page, kSjisPage);
    CAutoCodeConv conv;
    // Starts true: the call has to clear the flag even on the path where it returns null. The page
    // exists, so a missing file is not the reason for the failure.
    bool fileRead = true;
    EXPECT_EQ(util_.createDocumentFromFile(native(page).c_str(), &conv, &fileRead), nullptr);
    EXPECT_FALSE(fileRead);
}

TEST_F(PageFile, UnreadFilesGiveAnEmptyDocumentAndSaySo) {
    writeBytes(dir_ / "empty.html", "");
    fs::create_directories(dir_ / "folder.html");
    struct Case {
        const char* name;
        fs::path path;
        bool read;
    };
    const Case cases[] = {
        {"missing file", dir_ / "missing.html", false},
        {"a folder", dir_ / "folder.html", false},
        {"existing empty file", dir_ / "empty.html", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CAutoCodeConv conv;
        // Set to the opposite of what is expected, so a call that leaves the flag alone fails in
        // every case. For the missing file it starts true and must come back false.
        bool fileRead = !c.read;
        DocPtr doc = read(c.path, conv, &fileRead);
        ASSERT_TRUE(doc) << "an empty document, not null";
        EXPECT_EQ(doc->getFirstChild(), nullptr);
        EXPECT_EQ(fileRead, c.read);
    }
}

TEST_F(PageFile, FailedWritesLeaveThePageAsItWas) {
    const fs::path page = dir_ / "page.html";
    writeBytes(page, kSjisPage);
    CAutoCodeConv conv;
    DocPtr doc = read(page, conv);
    ASSERT_TRUE(doc);

    // A character Shift_JIS cannot hold: the page is not written in another charset.
    auto paragraphs = doc->getFamilyElementsByID(EID_P);
    ASSERT_EQ(paragraphs.getLength(), 1);
    // U+1F600 lies outside the Basic Multilingual Plane and is a surrogate pair in UTF-16, so it
    // also checks that the pair is not split or replaced on the way to Shift_JIS.
    static_cast<Element*>(paragraphs[0])->setAttribute(u"TITLE", u"\U0001F600");
    EXPECT_FALSE(util_.writeDocumentToFile(doc.get(), native(page).c_str(), &conv));
    EXPECT_TRUE(readBytes(page) == kSjisPage);

    // Targets that cannot be written.
    fs::create_directories(dir_ / "folder.html");
    EXPECT_FALSE(util_.writeDocumentToFile(doc.get(), native(dir_ / "no" / "page.html").c_str(), &conv));
    EXPECT_FALSE(util_.writeDocumentToFile(doc.get(), native(dir_ / "folder.html").c_str(), &conv));
    EXPECT_FALSE(util_.writeDocumentToFile(nullptr, native(page).c_str(), &conv));
    EXPECT_FALSE(util_.writeDocumentToFile(doc.get(), nullptr, &conv));
    // The missing parent folder must not be created as a side effect of the refused write.
    EXPECT_FALSE(fs::exists(dir_ / "no"));
    EXPECT_EQ(names(), (std::vector<std::string>{"folder.html", "page.html"}));
    EXPECT_TRUE(readBytes(page) == kSjisPage);
}

// The page's owner made it read-only: it is not written. Run as a user who is not root when
// the test runs as root, in a folder that user may write in, so that only the page's own
// permission stands in the way.
TEST_F(PageFile, ReadOnlyPageIsNotReplaced) {
    // Root is not held back by permission bits, so the read-only mode set below would prove
    // nothing for root.
    const bool root = ::geteuid() == 0;
    if (root && !zyntest::canBecomeOtherUser()) GTEST_SKIP() << "needs a user who is not root";
    const fs::path page = dir_ / "page.html";
    writeBytes(page, kSjisPage);
    if (root) {
        // Owning the folder, the other user could create a file there and rename it over the page,
        // which needs no write permission on the page itself. A writer that replaces files must
        // therefore look at the page's own mode.
        ASSERT_EQ(::chown(dir_.c_str(), zyntest::kOtherUser, zyntest::kOtherGroup), 0);
        ASSERT_EQ(::chown(page.c_str(), zyntest::kOtherUser, zyntest::kOtherGroup), 0);
    }
    fs::permissions(page, fs::perms::owner_read);
    // An unreadable page gets a code of its own; if it also gave 0, a failed read would pass for a
    // refused write.
    const auto attempt = [&] {
        CAutoCodeConv conv;
        DocPtr doc = read(page, conv);
        if (!doc) return 2;
        return util_.writeDocumentToFile(doc.get(), native(page).c_str(), &conv) ? 1 : 0;
    };
    EXPECT_EQ(root ? zyntest::asOtherUser(attempt) : attempt(), 0) << "1: the page was written; 2: it was not read";
    EXPECT_TRUE(readBytes(page) == kSjisPage);
    EXPECT_EQ(names(), std::vector<std::string>{"page.html"});
}

}  // namespace
