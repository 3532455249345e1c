// The form a rewritten link is written in: the form of the link it replaces, in what the
// page's charset can hold.
#include "platform/common/CodeConv.h"
#include "platform/common/LinkForm.h"

#include <gtest/gtest.h>

namespace {

// The numbers name the charset of the page a link is written into; the rows also pass 0 for a page
// without one.
constexpr int kUtf8 = CodeConv::CHARSET_UTF8;
constexpr int kShiftJis = CodeConv::CHARSET_SHIFT_JIS;

}  // namespace

// Each row gives inFormOf a raw new link, the link it replaces and a charset. Escaped non-ASCII
// bytes in the old link's path make the new path escaped too, in upper-case UTF-8 bytes: é becomes
// %C3%A9. A %20, or an escape in the fragment, does not. Otherwise the path stays raw unless the
// charset lacks a character: Shift_JIS has no é.
TEST(LinkForm, ALinkIsWrittenInTheFormOfTheOneItReplaces) {
    const struct {
        const char* name;
        std::u16string link;     // made for the new place
        // Empty when no link is replaced; the charset alone then decides.
        std::u16string written;  // the link it replaces
        int charset;
        std::u16string expected;
    } cases[] = {
        {"escaped stays escaped", u"../résumé.pdf", u"r%C3%A9sum%C3%A9.pdf", kUtf8, u"../r%C3%A9sum%C3%A9.pdf"},
        {"lower-case escapes count", u"../résumé.pdf", u"r%c3%a9sum%c3%a9.pdf", kUtf8, u"../r%C3%A9sum%C3%A9.pdf"},
        {"raw stays raw where the charset holds it", u"../履歴.pdf", u"履歴.pdf", kShiftJis, u"../履歴.pdf"},
        {"raw is escaped where it does not", u"é/a.pdf", u"a.pdf", kShiftJis, u"%C3%A9/a.pdf"},
        {"raw in UTF-8", u"é/a.pdf", u"a.pdf", kUtf8, u"é/a.pdf"},
        {"no charset holds anything", u"é/a.pdf", u"a.pdf", 0, u"é/a.pdf"},
        {"an escaped blank is no escaped name", u"../é b.pdf", u"é%20b.pdf", kUtf8, u"../é b.pdf"},
        {"the query and fragment stay", u"../é.pdf?q=ü#ä", u"%C3%A9.pdf", kUtf8, u"../%C3%A9.pdf?q=ü#ä"},
        {"an escape in the fragment only", u"../é.html#%C3%A4", u"é.html#%C3%A4", kUtf8, u"../é.html#%C3%A4"},
        {"a new link", u"images/写真.gif", u"", kShiftJis, u"images/写真.gif"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(zynlink::inFormOf(CString(c.link), CString(c.written), c.charset).str(), c.expected) << c.name;
}

// Digit case is ignored and %7E equals ~, but %2F and %20 stay distinct from a raw slash and
// blank: an escaped slash does not separate folders.
TEST(LinkForm, TellsLinksThatDifferOnlyInEscaping) {
    const struct {
        const char* name;
        std::u16string a, b;
        bool same;
    } cases[] = {
        {"raw and escaped", u"résumé.pdf", u"r%C3%A9sum%C3%A9.pdf", true},
        {"case of the digits", u"r%c3%a9.pdf", u"r%C3%A9.pdf", true},
        {"an unreserved character escaped", u"%7Euser/a.html", u"~user/a.html", true},
        {"another folder", u"../résumé.pdf", u"r%C3%A9sum%C3%A9.pdf", false},
        {"an escaped slash is no slash", u"a%2Fb.html", u"a/b.html", false},
        {"an escaped blank is no raw one", u"a%20b.html", u"a b.html", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(zynlink::sameButEscaping(CString(c.a), CString(c.b)), c.same) << c.name;
}

TEST(LinkForm, ACharsetHoldsWhatItCanWrite) {
    EXPECT_TRUE(zynlink::charsetHolds(kShiftJis, u"履歴.pdf"));
    EXPECT_FALSE(zynlink::charsetHolds(kShiftJis, u"résumé.pdf"));
    EXPECT_TRUE(zynlink::charsetHolds(kUtf8, u"résumé.pdf"));
    // Having no charset sets no limit: é passes here, though Shift_JIS refuses it.
    EXPECT_TRUE(zynlink::charsetHolds(CodeConv::CHARSET_NONE, u"résumé.pdf"));
    EXPECT_TRUE(zynlink::charsetHolds(kShiftJis, u"ascii.pdf"));
}
