// The HTML 4 id rule of the ids the library writes and checks.
#include "platform/common/HtmlId.h"

#include <gtest/gtest.h>

// Errors are bits that add up: "9 x" fails on its digit for the first character and on its blank
// for the others, so both bits are expected together.
TEST(HtmlId, TheRuleAndItsErrorBits) {
    struct Case {
        const char16_t* id;
        int errors;
    } cases[] = {
        {u"Layer1", 0},
        {u"a-b_c:d.e", 0},
        {u"Z", 0},
        {u"", ZYN_ID_EMPTY},
        {u"1abc", ZYN_ID_FIRST_CHAR},
        {u"_abc", ZYN_ID_FIRST_CHAR},
        {u"ab c", ZYN_ID_OTHER_CHAR},
        {u"ab'c", ZYN_ID_OTHER_CHAR},
        {u"9 x", ZYN_ID_FIRST_CHAR | ZYN_ID_OTHER_CHAR},
        {u"\u30ec\u30a4\u30e4", ZYN_ID_FIRST_CHAR | ZYN_ID_OTHER_CHAR},  // letters outside ASCII
    };
    for (const Case& c : cases) {
        // Starting from -1 proves that the call itself stores 0 for a valid id.
        int errors = -1;
        EXPECT_EQ(zynIsValidID(c.id, 0, errors), c.errors == 0) << CString(c.id).toUtf8();
        EXPECT_EQ(errors, c.errors) << CString(c.id).toUtf8();
    }
    EXPECT_TRUE(zynIsValidID(u"x"));
}
