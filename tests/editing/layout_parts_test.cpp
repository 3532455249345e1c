// Layout parts: date lines and element text, numbering ("_CN" suffixes) and swapping a
// part's design while keeping its contents.
#include "editing/DomUtil.h"

#include "platform/dom/DomTestUtil.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/toolkit/Engineers.h"
#include "platform/windows/Services.h"

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <fstream>

using namespace zyntest;
namespace fs = std::filesystem;

namespace {

// Each test parses a small page, hands it to a DomUtil, calls one or more members and compares
// ids, text, structure or serialized source with what it expects. The fixture freezes the clock,
// installs both engineers and switches part numbering on, so every expected stamp can be computed
// from kNow by the helpers below. Numbering and date lines are tried alone first, because
// setLayoutParts, tested at the end, gives results that combine them with image sizing. The clock,
// engineers and options are process-wide, so tests may change them only because the fixture sets
// them up again.
constexpr std::int64_t kNow = 1715000000;  // a fixed moment for the frozen clock

// Formats in the machine's local time zone, so expectations built here hold in any zone only while
// the tested code uses local time too. The 64 bytes must hold the result and its terminating zero,
// since strftime leaves the buffer unspecified when they do not. The longer of the two formats
// used here takes 28 bytes in UTF-8.
std::string localFormat(std::int64_t seconds, const char* format) {
    std::time_t t = static_cast<std::time_t>(seconds);
    std::tm fields{};
    localtime_r(&t, &fields);
    char buffer[64];
    std::strftime(buffer, sizeof buffer, format, &fields);
    return buffer;
}
// Twelve digits from the two-digit year down to the second: in UTC kNow gives 240506125320. Two
// parts numbered within one second share this stamp, which is why the tests expect counter digits
// after it.
std::string stampAt(std::int64_t s) { return localFormat(s, "%y%m%d%H%M%S"); }
// This is the long form _checkDate accepts, without seconds. In UTC kNow gives 2024年05月06日 12時53分.
std::string dateLineAt(std::int64_t s) { return localFormat(s, "%Y年%m月%d日 %H時%M分"); }

// The returned DocPtr must outlive the DomUtil built on it and the Element pointers taken from it.
DocPtr page(const std::string& body, const std::string& head = "") {
    return parseDoc("<html><head><title>t</title>" + head + "</head><body>" + body + "</body></html>");
}

std::string text(Element* e) { return e ? u8(e->getText()) : "<none>"; }

class LayoutParts : public testing::Test {
protected:
    // Runs before each test, which undoes a clock moved forward, an option switched off or an
    // engineer uninstalled by the test before.
    void SetUp() override {
        ZynPlatform::setNow(kNow);
        CDOMEngineer::install();
        CProgOptionEngineer::install().layoutPartIdsEnabled = 1;
    }
};

// A folder of part files for one test.
struct PartFiles {
    // mkdtemp replaces the X characters in place, so the pattern has to be a writable array and
    // not a string literal. It returns a pointer into that array, and root copies the text before
    // the array goes out of scope.
    PartFiles() {
        char pattern[] = "/tmp/zyn_parts_XXXXXX";
        root = mkdtemp(pattern);
    }
    // Removes the folder with everything in it, so the paths handed out by write are good only
    // while this object lives.
    ~PartFiles() { fs::remove_all(root); }
    // The temporary stream is destroyed at the end of its statement, which flushes and closes the
    // file before the path is returned. Binary mode keeps the bytes as given, so a test controls
    // the file's encoding.
    CString write(const std::string& name, const std::string& bytes) {
        std::ofstream(root + "/" + name, std::ios::binary) << bytes;
        return CString::fromUtf8(root + "/" + name);
    }
    std::string root;
};

}  // namespace

// ---- Date lines and element text ---------------------------------------------------------

TEST_F(LayoutParts, CheckDateTellsDateLinesFromOtherText) {
    struct Case {
        const char* name;
        const char* text;
        // The answer of _checkDate is reversed from what its name suggests: true means the text is
        // not a date line.
        bool notADate;
    } cases[] = {
        {"japanese form", "2024年05月06日 07時08分", false},
        {"slash form", "2024/05/06 07:08", false},
        {"blanks around", "  2024/05/06 07:08 ", false},
        {"empty", "", true},
        {"two-digit year", "24年05月06日 07時08分", true},
        {"hyphens", "2024-05-06 07:08", true},
        {"letters in a field", "2024年0x月06日 07時08分", true},
        {"one-digit month", "2024年5月06日 07時08分", true},
        {"slash form without time", "2024/05/06", true},
        {"slash form letters", "2024/05/ab 07:08", true},
    };
    // Digit counts and separators both matter. "2024年5月06日" fails for a one-digit month, and
    // "2024/05/06" fails because the time is required, while blanks around a full date are
    // accepted.
    for (const Case& c : cases) {
        DocPtr doc = page(std::string("<p id=\"d\">") + c.text + "</p>");
        DomUtil toolbox(doc.get());
        EXPECT_EQ(toolbox._checkDate(doc->getElementByID(u"d")), c.notADate) << c.name;
    }
    // A null element gives false, the same answer as a real date line, so false alone does not
    // prove that there is an element with a date.
    DomUtil none(nullptr);
    EXPECT_FALSE(none._checkDate(nullptr));
}

TEST_F(LayoutParts, ManagedPartsAndDiaryBoxesGetTheDateLine) {
    // Each top shows one condition. A managed top has an M after its digits, as in TBOX_2M, and
    // TBOX_1 lacks it. TBOX_3M is managed but has no member to write to.
    DocPtr doc = page(
        "<div id=\"ZYN_LPT_TBOX_123456789012M\"><p id=\"ZYN_LP_H0\">old</p></div>"
        "<div id=\"ZYN_LPT_TBOX_1\"><p id=\"h1\" class=\"ZYN_LP_H0\">keep</p><p id=\"ZYN_LP_H0x\">keep</p></div>"
        "<div id=\"zyn_lpt_tbox_2M_CN1\"><p id=\"ZYN_LP_H0_CN1\">old</p></div>"
        "<div id=\"ZYN_LPT_TBOX_3M\"><p>no date line</p></div>"
        "<div id=\"ZYN_LPT_DBOX_4\"><p id=\"d_ZYN_LP_H0\">old</p></div>");
    DomUtil toolbox(doc.get());
    // Computed once for all the checks, which works because the clock stands still.
    const std::string now = dateLineAt(kNow);
    EXPECT_TRUE(toolbox.setManagedPartsDateAndTime(doc->getElementByID(u"ZYN_LPT_TBOX_123456789012M")));
    EXPECT_EQ(text(doc->getElementByID(u"ZYN_LP_H0")), now);
    // Unmanaged: nothing changes.
    EXPECT_FALSE(toolbox.setManagedPartsDateAndTime(doc->getElementByID(u"ZYN_LPT_TBOX_1")));
    EXPECT_EQ(text(doc->getElementByID(u"ZYN_LP_H0x")), "keep");
    // Numbered managed parts are managed too (the id is read upper-cased).
    EXPECT_TRUE(toolbox.setManagedPartsDateAndTime(doc->getElementByID(u"zyn_lpt_tbox_2M_CN1")));
    EXPECT_EQ(text(doc->getElementByID(u"ZYN_LP_H0_CN1")), now);
    // True means a date line was written, not just that the part is managed: this one is managed,
    // yet the answer is false.
    EXPECT_FALSE(toolbox.setManagedPartsDateAndTime(doc->getElementByID(u"ZYN_LPT_TBOX_3M")));
    EXPECT_FALSE(toolbox.setManagedPartsDateAndTime(nullptr));

    // Diary boxes: only a top beginning "ZYN_LPT_DBOX".
    toolbox.setDiaryDateAndTime(doc->getElementByID(u"ZYN_LPT_TBOX_1"));
    EXPECT_EQ(text(doc->getElementByID(u"ZYN_LP_H0x")), "keep");
    toolbox.setDiaryDateAndTime(doc->getElementByID(u"ZYN_LPT_DBOX_4"));
    // The diary member is found although its id has "d_" in front of ZYN_LP_H0, so this lookup
    // does not require the id to begin with that text.
    EXPECT_EQ(text(doc->getElementByID(u"d_ZYN_LP_H0")), now);
}

// ---- Numbering -----------------------------------------------------------------------------

TEST_F(LayoutParts, CheckTagIdAcceptsOnlyUnnumberedPartIds) {
    // No document is needed, as the check looks only at the id string it is given.
    DomUtil toolbox(nullptr);
    struct Case {
        const char16_t* id;
        bool ok;
    } cases[] = {
        {u"ZYN_LPT_TBOX_123456789012M", true}, {u"ZYN_LP_H0", true},
        {u"ZYN_LPT_SPBOX_7", true},            {u"ZYN_LPT_DBOX_12MM", true},
        {u"ZYN_LPT123", false},                {u"ZYN_LP_T", false},
        {u"ZYN_LP_T1_CN240506070809", false},  {u"ZYN_LPT_TBOX_1M_CN2405", false},
        {u"ZYN_LPT_XBOX_1", false},            {u"zyn_lp_h0", false},
        {u"", false},
    };
    // The match is on the whole id and on its case. "zyn_lp_h0" is refused here, although the date
    // line member above accepts a lower-case top, and an id that already carries a _CN suffix is
    // refused so that it does not get a second one.
    for (const Case& c : cases) EXPECT_EQ(toolbox._checkTagID(c.id), c.ok) << u8(c.id);
}

TEST_F(LayoutParts, SmallIdMembers) {
    DomUtil toolbox(nullptr);
    // The suffix comes back with its "_CN" marker, while _getElementTime below returns the digits
    // alone. An id without a suffix gives an empty string.
    EXPECT_EQ(u8(toolbox._extractCN(u"ZYN_LP_T1_CN2405").str()), "_CN2405");
    EXPECT_EQ(u8(toolbox._extractCN(u"_CN1").str()), "_CN1");
    EXPECT_EQ(u8(toolbox._extractCN(u"ZYN_LP_T1").str()), "");
    // Ids are compared without their numbers: both of these reduce to ZYN_LP_T1. This is what lets
    // a member of an old part be matched with the same member of a new one.
    EXPECT_TRUE(toolbox._isSameID(u"ZYN_LP_T1_CN99", u"ZYN_LP_T1_CN11"));
    EXPECT_FALSE(toolbox._isSameID(u"ZYN_LP_T2_CN99", u"ZYN_LP_T1_CN11"));
    EXPECT_TRUE(DomUtil::_isNumber(u"0123"));
    // An empty string is no number, so a bare "_CN" with nothing behind it cannot pass as numbered
    // through this check.
    EXPECT_FALSE(DomUtil::_isNumber(u""));
    EXPECT_FALSE(DomUtil::_isNumber(u"12a"));

    // The second id has the marker but no digits after it, which must read as having no time.
    DocPtr doc = page("<div id=\"ZYN_LPT_1M_CN2405\"></div><div id=\"_CNx\"></div>");
    DomUtil onDoc(doc.get());
    EXPECT_EQ(u8(onDoc._getElementTime(doc->getElementByID(u"ZYN_LPT_1M_CN2405")).str()), "2405");
    EXPECT_EQ(u8(onDoc._getElementTime(doc->getElementByID(u"_CNx")).str()), "");
    // With the option off the same element gives an empty time although its id still holds 2405,
    // so an empty answer can also mean that numbering is disabled.
    CProgOptionEngineer::getInstance()->layoutPartIdsEnabled = 0;
    EXPECT_EQ(u8(onDoc._getElementTime(doc->getElementByID(u"ZYN_LPT_1M_CN2405")).str()), "");
}

TEST_F(LayoutParts, SetIdNumbersManagedTopsWithinOneSecond) {
    // Three managed tops, the last without children, so that the counter and both ways of placing
    // the anchor are exercised in one call.
    const std::string tops =
        "<div id=\"ZYN_LPT_TBOX_1M\"><p id=\"ZYN_LP_H0\">h</p><p id=\"ZYN_LP_F0\">f</p>"
        "<p id=\"ZYN_LP_T1\">t</p></div>"
        "<div id=\"ZYN_LPT_TBOX_2M\"><p id=\"ZYN_LP_T1\">t</p></div>"
        "<div id=\"ZYN_LPT_TBOX_3M\"></div>";
    const std::string s = stampAt(kNow);
    {
        DocPtr doc = page(tops);
        DomUtil toolbox(doc.get());
        // Sequence 0 adds no digit, and the empty date text leaves the date line to the clock.
        EXPECT_TRUE(toolbox.setID(doc->getBODYElement(), true, 0, CString(), u"News"));
        Element* body = doc->getBODYElement();
        EXPECT_EQ(u8(nth(body, EID_DIV, 0)->getAttribute(u"ID")), "ZYN_LPT_TBOX_1M_CN" + s);
        // All tops share one stamp and differ by a counter that is left out for the first: s, then
        // s1, then s2. Without it their ids and anchor names would collide.
        EXPECT_EQ(u8(nth(body, EID_DIV, 1)->getAttribute(u"ID")), "ZYN_LPT_TBOX_2M_CN" + s + "1");
        EXPECT_EQ(u8(nth(body, EID_DIV, 2)->getAttribute(u"ID")), "ZYN_LPT_TBOX_3M_CN" + s + "2");
        // The anchor is the first child; the top without children gets it appended.
        auto* anchor = static_cast<Element*>(nth(body, EID_DIV, 0)->getFirstChild());
        EXPECT_EQ(anchor->getElementID(), EID_A);
        // The anchor name is the suffix of its top without the leading underscore, so the two have
        // to change together.
        EXPECT_EQ(u8(anchor->getAttribute(u"NAME")), "CN" + s);
        EXPECT_EQ(u8(static_cast<Element*>(nth(body, EID_DIV, 2)->getFirstChild())->getAttribute(u"NAME")),
                  "CN" + s + "2");
        // Members: date line, category line, suffix.
        EXPECT_EQ(text(nth(body, EID_P, 0)), dateLineAt(kNow));
        EXPECT_EQ(u8(nth(body, EID_P, 0)->getAttribute(u"ID")), "ZYN_LP_H0_CN" + s);
        EXPECT_EQ(text(nth(body, EID_P, 1)), "カテゴリー：News");
        // The paragraphs are counted through the whole body: 0 to 2 belong to the first top, so 3
        // is the ZYN_LP_T1 of the second and takes that top's counter 1.
        EXPECT_EQ(u8(nth(body, EID_P, 3)->getAttribute(u"ID")), "ZYN_LP_T1_CN" + s + "1");
    }
    {
        // A sequence number follows the counter; a date text wins over the clock.
        DocPtr doc = page(tops);
        DomUtil toolbox(doc.get());
        EXPECT_TRUE(toolbox.setID(doc->getBODYElement(), true, 3, u"given", CString()));
        Element* body = doc->getBODYElement();
        EXPECT_EQ(u8(nth(body, EID_DIV, 0)->getAttribute(u"ID")), "ZYN_LPT_TBOX_1M_CN" + s + "3");
        // Digits are joined, not added: stamp, counter 1, sequence 3 gives an ending of 13. The
        // first top has no counter and ends in just 3.
        EXPECT_EQ(u8(nth(body, EID_DIV, 1)->getAttribute(u"ID")), "ZYN_LPT_TBOX_2M_CN" + s + "13");
        EXPECT_EQ(u8(nth(body, EID_DIV, 2)->getAttribute(u"ID")), "ZYN_LPT_TBOX_3M_CN" + s + "23");
        EXPECT_EQ(text(nth(body, EID_P, 0)), "given");
        // An empty category leaves the category line as it was.
        EXPECT_EQ(text(nth(body, EID_P, 1)), "f");
    }
    {
        // Without set date and date text the date line stays.
        DocPtr doc = page(tops);
        DomUtil toolbox(doc.get());
        // Only the texts are left alone here. The call still succeeds, because numbering does not
        // depend on the date arguments.
        EXPECT_TRUE(toolbox.setID(doc->getBODYElement(), false, 0, CString(), CString()));
        EXPECT_EQ(text(nth(doc->getBODYElement(), EID_P, 0)), "h");
    }
}

TEST_F(LayoutParts, SetIdStopsAtTheFirstTopItMayNotNumber) {
    DocPtr doc = page(
        "<div id=\"ZYN_LPT_TBOX_1M\"></div><div id=\"ZYN_LPT_TBOX_2\"></div><div id=\"ZYN_LPT_TBOX_3M\"></div>");
    DomUtil toolbox(doc.get());
    // False does not mean that nothing changed. Tops are handled in order and there is no
    // roll-back: the first keeps its new number, the second is refused for lacking the M, and the
    // third is never reached.
    EXPECT_FALSE(toolbox.setID(doc->getBODYElement(), true, 0, CString(), CString()));
    Element* body = doc->getBODYElement();
    EXPECT_EQ(u8(nth(body, EID_DIV, 0)->getAttribute(u"ID")), "ZYN_LPT_TBOX_1M_CN" + stampAt(kNow));
    EXPECT_EQ(u8(nth(body, EID_DIV, 1)->getAttribute(u"ID")), "ZYN_LPT_TBOX_2");
    EXPECT_EQ(u8(nth(body, EID_DIV, 2)->getAttribute(u"ID")), "ZYN_LPT_TBOX_3M");

    // A top already numbered stops it at once.
    DocPtr numbered = page("<div id=\"ZYN_LPT_TBOX_1M_CN1\"></div>");
    DomUtil other(numbered.get());
    EXPECT_FALSE(other.setID(numbered->getBODYElement(), true, 0, CString(), CString()));
    // The body still holds a bare DIV, so the refusal came before an anchor was put in.
    EXPECT_EQ(shape(numbered->getBODYElement()), "DIV");
}

TEST_F(LayoutParts, NumberingNeedsTheOptionAndBothEngineers) {
    // Already numbered, since the string form of resetID renumbers existing numbers and an
    // unnumbered part would prove nothing.
    const std::string markup = "<div id=\"ZYN_LPT_TBOX_1M_CN1\"><a name=\"CN1\"></a></div>";
    for (int missing = 0; missing < 3; ++missing) {
        // Both engineers are installed again in each round, because the round before may have
        // removed one. That way exactly one condition is missing at a time.
        CDOMEngineer::install();
        CProgOptionEngineer::install().layoutPartIdsEnabled = 1;
        if (missing == 0) CProgOptionEngineer::getInstance()->layoutPartIdsEnabled = 0;
        if (missing == 1) CDOMEngineer::uninstall();
        if (missing == 2) CProgOptionEngineer::uninstall();
        DocPtr doc = page("<div id=\"ZYN_LPT_TBOX_1M\"><p id=\"ZYN_LP_T1\">x</p></div>");
        DomUtil toolbox(doc.get());
        // ChangeID and the element form of resetID are called for their effect only, so the
        // serialized body is what shows that they did nothing.
        const std::string before = source(doc->getBODYElement());
        EXPECT_FALSE(toolbox.setID(doc->getBODYElement(), true, 0, CString(), u"c")) << missing;
        toolbox.ChangeID(doc->getBODYElement(), u"1", doc.get(), true);
        toolbox.resetID(doc->getBODYElement(), 0);
        EXPECT_EQ(source(doc->getBODYElement()), before) << missing;
        CString input = CString::fromUtf8(markup);
        EXPECT_EQ(u8(toolbox.resetID(input).str()), markup) << missing;
    }
}

TEST_F(LayoutParts, ResetIdRenumbersNumberedManagedParts) {
    DocPtr doc = page("");
    DomUtil toolbox(doc.get());
    // Three managed parts with different old numbers and one unmanaged part. The old numbers play
    // no role in the new ones, which are the frozen stamp plus a counter by position.
    CString markup = CString::fromUtf8(
        "<div id=\"ZYN_LPT_TBOX_1M_CN111\"><a name=\"CN111\"></a><p id=\"ZYN_LP_T1_CN111\">a</p></div>"
        "<div id=\"ZYN_LPT_TBOX_2M_CN222\"><a name=\"CN222\"></a></div>"
        "<div id=\"ZYN_LPT_TBOX_3M_CN333\"><a name=\"CN333\"></a></div>"
        "<div id=\"ZYN_LPT_TBOX_4_CN444\"></div>");
    const std::string s = stampAt(kNow);
    const std::string out = u8(toolbox.resetID(markup).str());
    // The closing quote is part of the search text. Without it this would also match an id with a
    // counter after the stamp, such as the second part's.
    EXPECT_NE(out.find("ZYN_LPT_TBOX_1M_CN" + s + "\""), std::string::npos) << out;
    EXPECT_NE(out.find("name=\"CN" + s + "\""), std::string::npos) << out;
    EXPECT_NE(out.find("ZYN_LP_T1_CN" + s + "\""), std::string::npos) << out;
    EXPECT_NE(out.find("ZYN_LPT_TBOX_2M_CN" + s + "1\""), std::string::npos) << out;
    // The third part is checked through its anchor, which shows that the anchor name gets the same
    // counter as its top.
    EXPECT_NE(out.find("name=\"CN" + s + "2\""), std::string::npos) << out;
    // Unmanaged parts keep their numbers.
    EXPECT_NE(out.find("ZYN_LPT_TBOX_4_CN444"), std::string::npos) << out;

    CString empty;
    EXPECT_EQ(u8(toolbox.resetID(empty).str()), "");
    // Markup without any part comes back unchanged, as does an empty string.
    CString plain = u"<p>no parts</p>";
    EXPECT_EQ(u8(toolbox.resetID(plain).str()), "<p>no parts</p>");
}

TEST_F(LayoutParts, ChangeIdNumbersADroppedPart) {
    // ZYN_LP_Tx is malformed on purpose and has a valid id inside it, to show that the walk goes
    // on below an element it does not number.
    const std::string part =
        "<div id=\"ZYN_LPT_TBOX_1M\"><p id=\"ZYN_LP_T1\">t</p><p id=\"ZYN_LP_Tx\"><b id=\"ZYN_LP_C2\">c</b></p></div>";
    {
        DocPtr doc = page(part);
        DomUtil toolbox(doc.get());
        // A number passed in is used as it stands instead of the clock, and passing the document
        // lets the anchor be created.
        toolbox.ChangeID(doc->getBODYElement(), u"990101000000", doc.get(), true);
        Element* body = doc->getBODYElement();
        Element* top = nth(body, EID_DIV);
        EXPECT_EQ(u8(top->getAttribute(u"ID")), "ZYN_LPT_TBOX_1M_CN990101000000");
        EXPECT_EQ(u8(static_cast<Element*>(top->getFirstChild())->getAttribute(u"NAME")), "CN990101000000");
        EXPECT_EQ(u8(nth(body, EID_P, 0)->getAttribute(u"ID")), "ZYN_LP_T1_CN990101000000");
        // Not well-formed: kept, but its children are still numbered.
        EXPECT_EQ(u8(nth(body, EID_P, 1)->getAttribute(u"ID")), "ZYN_LP_Tx");
        EXPECT_EQ(u8(first(body, EID_B)->getAttribute(u"ID")), "ZYN_LP_C2_CN990101000000");
    }
    {
        // Two drops within one second get different stamps; without a document no anchor.
        DocPtr doc = page(part + part);
        DomUtil toolbox(doc.get());
        Element* body = doc->getBODYElement();
        // With an empty number the stamp comes from the clock.
        toolbox.ChangeID(nth(body, EID_DIV, 0), CString(), nullptr, false);
        toolbox.ChangeID(nth(body, EID_DIV, 1), CString(), nullptr, false);
        const std::string s = stampAt(kNow);
        EXPECT_EQ(u8(nth(body, EID_DIV, 0)->getAttribute(u"ID")), "ZYN_LPT_TBOX_1M_CN" + s);
        EXPECT_EQ(u8(nth(body, EID_DIV, 1)->getAttribute(u"ID")), "ZYN_LPT_TBOX_1M_CN" + s + "1");
        // Each part holds two paragraphs, so index 2 is the first one of the second part. It
        // carries the same counter as its top.
        EXPECT_EQ(u8(nth(body, EID_P, 2)->getAttribute(u"ID")), "ZYN_LP_T1_CN" + s + "1");
        EXPECT_EQ(first(body, EID_A), nullptr);
        // A later second starts again without a counter.
        ZynPlatform::setNow(kNow + 1);
        DocPtr later = page(part);
        DomUtil again(later.get());
        again.ChangeID(later->getBODYElement(), CString(), later.get(), false);
        EXPECT_EQ(u8(nth(later->getBODYElement(), EID_DIV)->getAttribute(u"ID")),
                  "ZYN_LPT_TBOX_1M_CN" + stampAt(kNow + 1));
    }
}

TEST_F(LayoutParts, FixupImageSizeKeepsTheAspect) {
    struct Case {
        const char* name;
        const char* oldImage;
        const char* width;
        const char* height;  // "<none>" when absent
    } cases[] = {
        {"scaled", "<img width=\"100\" height=\"50\">", "200", "100"},
        {"already that wide", "<img width=\"200\" height=\"7\">", "200", "7"},
        {"no height", "<img width=\"100\">", "200", "<none>"},
        {"units read as digits", "<img width=\"100px\" height=\"30px\">", "200", "60"},
        {"old width of zero", "<img width=\"0\" height=\"40\">", "200", "40"},
        {"no old width", "<img height=\"40\">", "200", "40"},
    };
    for (const Case& c : cases) {
        DocPtr doc = page(std::string("<p id=\"o\">") + c.oldImage + "</p><p id=\"n\"><img width=\"200\"></p>");
        DomUtil toolbox(doc.get());
        // The old member's image is the one changed, because old contents are what move into a new
        // design. It takes the new width, and its height becomes old height × new width / old
        // width: 50 × 200 / 100 = 100, or 30 × 200 / 100 = 60. When the old width is zero or
        // absent there is no ratio, so the height stays and only the width is set.
        toolbox._fixupImageSize(doc->getElementByID(u"o"), doc->getElementByID(u"n"));
        Element* image = first(doc->getElementByID(u"o"), EID_IMG);
        EXPECT_EQ(u8(image->getAttribute(u"WIDTH")), c.width) << c.name;
        // An absent height must stay absent, so absence is tested for itself and not read as an
        // empty value.
        EXPECT_EQ(image->hasAttribute(u"HEIGHT") ? u8(image->getAttribute(u"HEIGHT")) : "<none>", c.height)
            << c.name;
    }
    // No image in the new member: nothing changes.
    DocPtr doc = page("<p id=\"o\"><img width=\"1\"></p><p id=\"n\"></p>");
    DomUtil toolbox(doc.get());
    toolbox._fixupImageSize(doc->getElementByID(u"o"), doc->getElementByID(u"n"));
    EXPECT_EQ(u8(first(doc->getElementByID(u"o"), EID_IMG)->getAttribute(u"WIDTH")), "1");
}

TEST_F(LayoutParts, BlankAreasAndWrappers) {
    DocPtr doc = page("<div id=\"empty\"></div><div id=\"nbsp\">&nbsp;</div><div id=\"full\">x<b>y</b></div>"
                      "<p id=\"a\">A</p>");
    DomUtil toolbox(doc.get());
    Element* empty = doc->getElementByID(u"empty");
    // An area without any child does not count as blank. One that holds only a non-breaking space
    // or an empty text node does.
    EXPECT_FALSE(toolbox._isBlankElement(empty));
    EXPECT_TRUE(toolbox._isBlankElement(doc->getElementByID(u"nbsp")));
    EXPECT_FALSE(toolbox._isBlankElement(doc->getElementByID(u"full")));
    Text* blank = doc->createTextNode(u"");
    empty->appendChild(blank);
    EXPECT_TRUE(toolbox._isBlankElement(empty));
    // Takes the empty text out again, so that the wrapper test below starts from an area with no
    // children.
    toolbox.deleteNodes(blank);

    // An area without children still gets the wrapper with its BR.
    EXPECT_TRUE(toolbox._insertDivElement(empty));
    // shape lists what is inside the element it is given, so this reads as one DIV wrapper holding
    // a BR.
    EXPECT_EQ(shape(empty), "DIV(BR)");
    EXPECT_EQ(u8(static_cast<Element*>(empty->getFirstChild())->getAttribute(u"class")), "zyn-lay-tmp");
    EXPECT_FALSE(toolbox._insertDivElement(doc->getElementByID(u"nbsp")));

    // Moving an area before another: wrapped, and the area itself goes.
    EXPECT_TRUE(toolbox._moveElementBToBeforeA(doc->getElementByID(u"a"), doc->getElementByID(u"full"), true));
    EXPECT_EQ(doc->getElementByID(u"full"), nullptr);
    Element* wrapper = static_cast<Element*>(doc->getElementByID(u"a")->getPreviousSibling());
    // The wrapper begins with a BR and then holds the moved children in their old order. The id
    // "full" is not carried over to it.
    EXPECT_EQ(shape(wrapper), "BR \"x\" B(\"y\")");
    EXPECT_EQ(u8(wrapper->getAttribute(u"class")), "zyn-lay-tmp");
    // A blank area is not moved. The call answers false and leaves the area in place.
    EXPECT_FALSE(toolbox._moveElementBToBeforeA(doc->getElementByID(u"a"), doc->getElementByID(u"nbsp"), true));
    EXPECT_NE(doc->getElementByID(u"nbsp"), nullptr);
}

// ---- Swapping a part's design ------------------------------------------------------------

TEST_F(LayoutParts, SetLayoutPartsReplacesThePartKeepingContents) {
    PartFiles files;
    // A UTF-8 part file with Japanese text: read in its own charset.
    CString path = files.write("part.html",
        "<html><head><meta charset=\"utf-8\"></head><body>"
        "<div id=\"ZYN_LPT_TBOX_9M\"><h2 id=\"ZYN_LP_T1\">新しい題</h2><p id=\"ZYN_LP_C1\">new text</p>"
        "<p id=\"ZYN_LP_P1\"><img width=\"200\"></p><p id=\"ZYN_LP_H0\">h</p><p id=\"ZYN_LP_F0\">f</p></div>"
        "</body></html>");
    // The old part is already numbered with CN5 and uses an H1 where the file has an H2, which
    // makes it visible which side each piece of the result came from.
    DocPtr doc = page(
        "<p>before</p><div id=\"ZYN_LPT_TBOX_1M_CN5\"><a name=\"CN5\"></a><h1 id=\"ZYN_LP_T1_CN5\">My title</h1>"
        "<p id=\"ZYN_LP_C1_CN5\">my <b>text</b></p><p id=\"ZYN_LP_P1_CN5\"><img width=\"100\" height=\"50\"></p>"
        "<p id=\"ZYN_LP_H0_CN5\">2024年05月06日 07時08分</p><p id=\"ZYN_LP_F0_CN5\">カテゴリー：A</p></div><p>after</p>");
    DomUtil toolbox(doc.get());
    Element* target = doc->getElementByID(u"ZYN_LPT_TBOX_1M_CN5");
    EXPECT_TRUE(toolbox.setLayoutParts(target, path, false, true, 0, CString(), CString()));
    Element* body = doc->getBODYElement();
    // The new top has the id from the file with the number of the old part. Keeping CN5 instead of
    // taking a new stamp means that links to the anchor go on working.
    Element* top = doc->getElementByID(u"ZYN_LPT_TBOX_9M_CN5");
    ASSERT_NE(top, nullptr) << source(body);
    EXPECT_EQ(top->getParentNode(), body);
    EXPECT_EQ(u8(static_cast<Element*>(top->getFirstChild())->getAttribute(u"NAME")), "CN5");
    // The new design's elements hold the old contents.
    Element* title = doc->getElementByID(u"ZYN_LP_T1_CN5");
    // Members are paired by id without the number. The element itself comes from the file and its
    // children from the page, so the tag is H2 while the text is the old title.
    EXPECT_EQ(title->getElementID(), EID_H2);
    EXPECT_EQ(text(title), "My title");
    EXPECT_EQ(source(doc->getElementByID(u"ZYN_LP_C1_CN5")), "<p id=\"ZYN_LP_C1_CN5\">my <b>text</b></p>");
    // The old line passes _checkDate as a real date, so it is kept and not replaced by the
    // clock's.
    EXPECT_EQ(text(doc->getElementByID(u"ZYN_LP_H0_CN5")), "2024年05月06日 07時08分");
    EXPECT_EQ(text(doc->getElementByID(u"ZYN_LP_F0_CN5")), "カテゴリー：A");
    Element* image = first(doc->getElementByID(u"ZYN_LP_P1_CN5"), EID_IMG);
    EXPECT_EQ(u8(image->getAttribute(u"WIDTH")), "200");
    // The file's image supplies the width of 200, and the old 100 by 50 image is scaled to it: 50
    // × 200 / 100 = 100.
    EXPECT_EQ(u8(image->getAttribute(u"HEIGHT")), "100");
    EXPECT_EQ(shape(body).substr(0, 11), "P(\"before\")");
    EXPECT_EQ(text(static_cast<Element*>(body->getLastChild())), "after");
}

TEST_F(LayoutParts, SetLayoutPartsNumbersAnUnnumberedPartAfresh) {
    PartFiles files;
    CString path = files.write("part.html",
        "<html><body><div id=\"ZYN_LPT_TBOX_9M\"><p id=\"ZYN_LP_H0\">h</p></div></body></html>");
    // The old top is a SPAN and the new one a DIV, so the swap does not depend on the two having
    // the same tag. Having no number, the part has none to pass on, and the stamp is used.
    DocPtr doc = page("<span id=\"ZYN_LPT_TBOX_1M\"><p id=\"ZYN_LP_H0\">not a date</p></span>");
    DomUtil toolbox(doc.get());
    EXPECT_TRUE(toolbox.setLayoutParts(doc->getElementByID(u"ZYN_LPT_TBOX_1M"), path, false, true, 0,
                                       CString(), CString()));
    const std::string s = stampAt(kNow);
    Element* top = doc->getElementByID(CString::fromUtf8("ZYN_LPT_TBOX_9M_CN" + s).str());
    ASSERT_NE(top, nullptr) << source(doc->getBODYElement());
    // The old date line was no date: it got the clock's, and went over.
    EXPECT_EQ(text(doc->getElementByID(CString::fromUtf8("ZYN_LP_H0_CN" + s).str())), dateLineAt(kNow));
}

TEST_F(LayoutParts, SetLayoutPartsRefusesWithoutChangingThePage) {
    PartFiles files;
    CString good = files.write("good.html", "<html><body><div id=\"ZYN_LPT_TBOX_9M\">x</div></body></html>");
    CString nobody = files.write("nobody.html", "<!-- no page here -->");
    CString missing = CString::fromUtf8(files.root + "/missing.html");
    const std::string body = "<div id=\"ZYN_LPT_TBOX_1M\"><p id=\"ZYN_LP_T1\">x</p></div>";

    struct Case {
        const char* name;
        // Points at the strings above, so each case uses the path of a file actually written, or
        // of one deliberately left out.
        CString* path;
        bool freeLayout;
    } cases[] = {
        {"unreadable file", &missing, false},
        {"file without BODY", &nobody, false},
        {"free-layout page", &good, true},
    };
    for (const Case& c : cases) {
        // Switched on for every case, so the meta element alone makes the third page a free-layout
        // one.
        CProgOptionEngineer::getInstance()->inputModeEnabled = 1;
        DocPtr doc = page(body, c.freeLayout ? "<meta name=\"zezurerar:ZYN-Input-Mode\" content=\"mode/flm\">" : "");
        DomUtil toolbox(doc.get());
        // The whole document is compared, head included, so a refusal may leave no trace anywhere
        // in the page.
        const std::string before = source(doc.get());
        EXPECT_FALSE(toolbox.setLayoutParts(doc->getElementByID(u"ZYN_LPT_TBOX_1M"), *c.path, false, true, 0,
                                            CString(), CString()))
            << c.name;
        EXPECT_EQ(source(doc.get()), before) << c.name;
    }
    DocPtr doc = page(body);
    DomUtil toolbox(doc.get());
    EXPECT_FALSE(toolbox.setLayoutParts(nullptr, good, false, true, 0, CString(), CString()));
    // The text node lies inside a valid part but is not the part's top element, and the call does
    // not climb to find it.
    EXPECT_FALSE(toolbox.setLayoutParts(doc->getElementByID(u"ZYN_LP_T1")->getFirstChild(), good, false, true,
                                        0, CString(), CString()));
}
