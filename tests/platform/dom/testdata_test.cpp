// The parser on outside material: real pages must come back byte for byte, and every
// html5lib input must parse, serialise and parse again to the same tree.
#include "DomTestUtil.h"

#include "platform/dom/TreeDump.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>

using namespace zyntest;

namespace {

// Binary mode keeps line ends from being translated on Windows, which would break a byte-for-byte
// comparison. A file that cannot be opened gives an empty string and no exception.
std::string readBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::u16string latin1(const std::string& bytes) {
    std::u16string out;
    out.reserve(bytes.size());
    // The loop variable must be unsigned: byte 0x82 becomes U+0082, whereas through a signed char
    // it would turn into 0xFF82.
    for (unsigned char c : bytes) out += char16_t(c);
    return out;
}

// Tells whether the parser logged a moved or broken start tag, in which case the written markup
// may rightly differ from the input. The search ends at the first such entry.
bool movedTags(Document* doc) {
    for (int i = 0; i < doc->getErrorList().getCount(); ++i)
        if (doc->getErrorList().getAt(i)->getCode() == DOMError::MOVED_START_TAG ||
            doc->getErrorList().getAt(i)->getCode() == DOMError::BROKEN_TAG)
            return true;
    return false;
}

// parse -> write gives the markup back (unless a start tag had to move), and parse again
// gives the same tree and the same markup.
void expectStable(const std::u16string& text, const std::string& label) {
    DocPtr first = newDoc();
    first->parse(text.c_str(), int(text.size()));
    std::u16string written = first->getSource();
    // A moved tag excuses just this comparison. The second reading, which starts from the written
    // text and not from the input, must still give the same tree and markup.
    if (!movedTags(first.get())) {
        EXPECT_TRUE(written == text) << label << "\nwritten: " << u8(written);
    }
    DocPtr second = newDoc();
    second->parse(written.c_str(), int(written.size()));
    EXPECT_EQ(zynDumpTree(first.get()), zynDumpTree(second.get())) << label;
    EXPECT_EQ(second->getSource(), written) << label;
}

}  // namespace

TEST(RealPages, Utf8PagesComeBackByteForByte) {
    auto dir = testdataDir() / "pages";
    ZYN_REQUIRE_TESTDATA(dir);
    int seen = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        std::string name = entry.path().filename().string();
        // Pages in the other two charsets are left out because they are not valid UTF-8; a test
        // further down reads them as Latin-1.
        if (entry.path().extension() != ".html" || name.find("euc-jp") != std::string::npos ||
            name.find("shift_jis") != std::string::npos)
            continue;
        ++seen;
        std::u16string text = zynUtf8ToUtf16(readBytes(entry.path()));
        DocPtr doc = newDoc();
        ASSERT_TRUE(doc->parse(text.c_str(), int(text.size())));
        std::u16string back = doc->getSource();
        // Stricter than expectStable(): no allowance is made for moved tags, so a real page has to
        // come back exactly.
        EXPECT_TRUE(back == text) << name << ": written back differently";
        expectStable(text, name);
    }
    // Without this, a folder with no matching page would pass having tested nothing.
    EXPECT_GT(seen, 0);
}

TEST(RealPages, TheParserNeverReadsBackBeforeWhatItReported) {
    // Every real page, and the html5lib inputs run together into one long page of odd
    // markup: a reader may let go of the text the parser is past.
    auto dir = testdataDir() / "pages";
    ZYN_REQUIRE_TESTDATA(dir);
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().extension() != ".html") continue;
        std::u16string text = latin1(readBytes(entry.path()));
        // Pages of up to 131072 characters are passed over, since the check requires a result
        // above zero.
        if (text.size() > (std::size_t(1) << 17)) {
            EXPECT_GT(expectReadsForwardOnly(text, entry.path().filename().string()), 0);
        }
    }
    auto inputs = testdataDir() / "html5lib" / "tree-construction";
    // The html5lib inputs are optional here: the pages have been checked by this point, so the
    // test just ends without them.
    if (!std::filesystem::exists(inputs)) return;
    // Directory order is unspecified, so the joined text can differ from one machine to another. A
    // construct left open in one input runs on into the next.
    std::u16string all;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(inputs))
        if (entry.path().extension() == ".dat")
            for (const std::string& data : zyntest::html5libInputs(entry.path())) all += latin1(data) + u"\n";
    EXPECT_GT(expectReadsForwardOnly(all, "html5lib inputs"), 0);
}

TEST(RealPages, OtherCharsetsReadAsLatin1StillComeBack) {
    auto dir = testdataDir() / "pages";
    ZYN_REQUIRE_TESTDATA(dir);
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        std::string name = entry.path().filename().string();
        if (name.find("euc-jp") == std::string::npos && name.find("shift_jis") == std::string::npos) continue;
        // One unit per byte loses nothing, so equality of the text means equality of the bytes,
        // whatever the charset.
        std::u16string text = latin1(readBytes(entry.path()));
        DocPtr doc = newDoc();
        ASSERT_TRUE(doc->parse(text.c_str(), int(text.size())));
        EXPECT_TRUE(doc->getSource() == text) << name;
    }
}

TEST(Html5libInputs, EveryInputParsesAndIsStable) {
    auto dir = testdataDir() / "html5lib" / "tree-construction";
    ZYN_REQUIRE_TESTDATA(dir);
    int inputs = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
        if (entry.path().extension() != ".dat") continue;
        for (const std::string& data : zyntest::html5libInputs(entry.path())) {
            ++inputs;
            std::u16string text = latin1(data);  // bytes as they stand: robustness, not charset
            expectStable(text, entry.path().filename().string() + ": " + data);
            // The same input as a fragment inside a BODY.
            DocPtr doc = parseDoc("<html><body></body></html>");
            Element* body = doc->getBODYElement();
            ASSERT_NE(body, nullptr);
            // The fragment is read into an existing BODY, so the comparison uses the inner source,
            // without the tags of the page around it.
            doc->createNodes(text.c_str(), int(text.size()), body, true);
            std::u16string inner = body->getInnerSource();
            if (!movedTags(doc.get())) {
                EXPECT_TRUE(inner == text) << "fragment: " << data << "\nwritten: " << u8(inner);
            }
            // A new page is used for the second reading, so that its BODY starts out empty.
            DocPtr again = parseDoc("<html><body></body></html>");
            Element* body2 = again->getBODYElement();
            again->createNodes(inner.c_str(), int(inner.size()), body2, true);
            EXPECT_EQ(body2->getInnerSource(), inner) << data;
        }
    }
    // Guards against a data set that is incomplete or yields hardly any inputs.
    EXPECT_GT(inputs, 1000);
}
