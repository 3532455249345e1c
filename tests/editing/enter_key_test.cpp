// The Enter key: paragraphs, headings and preformatted text broken in two, line breaks, list
// items broken or ended, definition terms and descriptions.
#include "delete_fixture.h"

using namespace deltest;

namespace {

// One row of a table test: load `markup`, put the caret into the text named by `needle`, press
// Enter once, then compare the BODY's shape and the caret. Rows are filled by position, so a field
// added in the middle shifts the values of the tables below.
struct EnterCase {
    const char* name;
    const char* markup;
    const char* needle;  // the caret is `at` characters into the needle's text
    int at;
    bool shift;
    // Goes to EnterHandling as its second argument. The same "abcd" in a P with the caret at 2
    // becomes two Ps when this is true and "ab" BR "cd" when it is false.
    bool paragraphOnEnter;
    const char* body;
    // Null leaves the caret unchecked. "|cd" shows a caret inside a text, "LI@0" one in an element
    // before its first child; the element form does not say which LI is meant.
    const char* caret;
};

// Uses EXPECT rather than ASSERT so that one failing row does not stop the rest; the name in the
// message tells which row failed.
void runCase(const EnterCase& c) {
    DocPtr doc = page(c.markup);
    DomUtil du(doc.get());
    caretAt(doc.get(), c.needle, c.at);
    EXPECT_TRUE(du.EnterHandling(c.shift, c.paragraphOnEnter, true)) << c.name;
    EXPECT_EQ(body(doc.get()), c.body) << c.name;
    // The rows that expect a BR give no caret, so for them only the shape is compared.
    if (c.caret) {
        EXPECT_EQ(caret(doc.get()), c.caret) << c.name;
    }
}

}  // namespace

TEST(EnterKey, BlocksBreakInTwo) {
    // The offset decides where the text is cut: 2 in "abcd" gives "ab" and "cd", and 4, the end,
    // leaves the second P with an empty text that holds the caret. Where a block is broken the
    // caret goes to the start of the second part.
    const EnterCase cases[] = {
        {"middle of a P", "<p>abcd</p>", "abcd", 2, false, true, "P(\"ab\") P(\"cd\")", "|cd"},
        {"end of a P", "<p>abcd</p>", "abcd", 4, false, true, "P(\"abcd\") P(\"\")", "|"},
        {"a heading", "<h2>abcd</h2>", "abcd", 1, false, true, "H2(\"a\") H2(\"bcd\")", "|bcd"},
        {"formatting inside the P goes to both parts", "<p>a<b>bc</b>d</p>", "bc", 1, false, true,
         "P(\"a\" B(\"b\")) P(B(\"c\") \"d\")", "|c"},
        {"a PRE without a line break wanted", "<pre>abcd</pre>", "abcd", 2, false, true,
         "PRE(\"ab\") PRE(\"cd\")", "|cd"},
        {"Shift+Enter in a P gives a BR", "<p>abcd</p>", "abcd", 2, true, true,
         "P(\"ab\" BR \"cd\")", nullptr},
        {"without the paragraph option Enter gives a BR", "<p>abcd</p>", "abcd", 2, false, false,
         "P(\"ab\" BR \"cd\")", nullptr},
        {"a cell takes a BR", "<table><tr><td>abcd</td></tr></table>", "abcd", 2, false, true,
         "TABLE(TBODY~(TR(TD(\"ab\" BR \"cd\"))))", nullptr},
    };
    for (const EnterCase& c : cases) runCase(c);
}

// The id and the class are in the markup to show which attributes the second part takes over,
// since the body shape does not print them.
TEST(EnterKey, AtTheStartOfAParagraphTheFirstPartIsEmptyWithABr) {
    DocPtr doc = page("<p id=\"first\" class=\"c\">abcd</p>");
    DomUtil du(doc.get());
    caretAt(doc.get(), "abcd", 0);
    ASSERT_TRUE(du.EnterHandling(false, true, true));
    // The part left without text gets a BR here, whereas breaking at the end of a P leaves an
    // empty text in the second one.
    EXPECT_EQ(body(doc.get()), "P(BR) P(\"abcd\")");
    Element* first = nth(doc.get(), EID_P, 0);
    Element* second = nth(doc.get(), EID_P, 1);
    EXPECT_EQ(u8(first->getAttribute(u"id")), "first");
    // An id has to be unique in the document, so it stays with the first part alone; the class may
    // be repeated and is found on the second.
    EXPECT_FALSE(second->hasAttribute(u"id"));
    EXPECT_EQ(u8(second->getAttribute(u"class")), "c");
    EXPECT_EQ(caret(doc.get()), "|abcd");
}

// Shift decides inside a PRE: without it the block is broken in two, with it the PRE stays whole
// and the break becomes part of its text.
TEST(EnterKey, ALineBreakInPreformattedTextIsTyped) {
    DocPtr doc = page("<pre>abcd</pre>");
    DomUtil du(doc.get());
    caretAt(doc.get(), "abcd", 2);
    ASSERT_TRUE(du.EnterHandling(true, true, true));
    // The break is two characters, CR and LF, in the same text node; the caret has to stand after
    // both, not between them.
    EXPECT_EQ(body(doc.get()), "PRE(\"ab\r\ncd\")");
    EXPECT_EQ(nth(doc.get(), EID_BR), nullptr);
    EXPECT_EQ(caret(doc.get()), "ab\r\n|cd");
}

TEST(EnterKey, ListItems) {
    // An LI breaks into two of its kind, but a DT or DD gets an empty element of the other kind at
    // the caret, which then takes the caret. In "one two three" at 7 the DD is cut into "one two"
    // and " three" with the new DT between them; at offset 0 nothing is left in front, so the DT
    // simply comes first.
    const EnterCase cases[] = {
        {"an item with text breaks in two", "<ul><li id=\"i\" type=\"disc\" value=\"3\">abcd</li></ul>",
         "abcd", 2, false, true, "UL(LI(\"ab\") LI(\"cd\"))", "LI@0"},
        {"Shift+Enter in an item gives a BR", "<ul><li>abcd</li></ul>", "abcd", 2, true, true,
         "UL(LI(\"ab\" BR \"cd\"))", nullptr},
        {"Shift+Enter in an item whatever the option", "<ul><li>abcd</li></ul>", "abcd", 2, true,
         false, "UL(LI(\"ab\" BR \"cd\"))", nullptr},
        {"a term with text gets a description", "<dl><dt>term</dt></dl>", "term", 4, false, true,
         "DL(DT(\"term\") DD)", "DD@0"},
        {"a description with text gets a term", "<dl><dd>desc</dd></dl>", "desc", 4, false, true,
         "DL(DD(\"desc\") DT)", "DT@0"},
        {"inside a description the term goes in at the caret", "<dl><dd>one two three</dd></dl>",
         "one two three", 7, false, true, "DL(DD(\"one two\") DT DD(\" three\"))", "DT@0"},
        {"inside a term the description goes in at the caret", "<dl><dt>term word</dt><dd>d</dd></dl>",
         "term word", 4, false, true, "DL(DT(\"term\") DD DT(\" word\") DD(\"d\"))", "DD@0"},
        {"formatting around the caret is broken with the item", "<dl><dd><b>one two</b></dd></dl>", "one two",
         3, false, true, "DL(DD(B(\"one\")) DT DD(B(\" two\")))", "DT@0"},
        {"at the start of a description the term goes before it", "<dl><dd>desc</dd></dl>", "desc", 0, false,
         true, "DL(DT DD(\"desc\"))", "DT@0"},
    };
    for (const EnterCase& c : cases) runCase(c);

    // The first row again, because the shape compared there would look the same if the second item
    // had copied the attributes.
    DocPtr doc = page("<ul><li id=\"i\" type=\"disc\" value=\"3\">abcd</li></ul>");
    DomUtil du(doc.get());
    caretAt(doc.get(), "abcd", 2);
    ASSERT_TRUE(du.EnterHandling(false, true, true));
    Element* second = nth(doc.get(), EID_LI, 1);
    for (const char16_t* attr : {u"id", u"type", u"value"})
        EXPECT_FALSE(second->hasAttribute(attr)) << u8(attr);
    EXPECT_TRUE(nth(doc.get(), EID_LI, 0)->hasAttribute(u"id"));
}

TEST(EnterKey, AnEmptyItemEndsOrSplitsItsList) {
    // The middle item: two lists, the caret between them.
    DocPtr doc = page("<ul><li>a</li><li></li><li>c</li></ul><p>after</p>");
    DomUtil du(doc.get());
    // An empty item has no text to search for, so the caret is set on the element itself.
    doc->setLayoutCursor(nth(doc.get(), EID_LI, 1), 0);
    ASSERT_TRUE(du.EnterHandling(false, true, true));
    EXPECT_EQ(body(doc.get()), "UL(LI(\"a\")) UL(LI(\"c\")) P(\"after\")");
    // Offset 1 in the BODY lies between the two ULs, its children 0 and 1.
    EXPECT_EQ(caret(doc.get()), "BODY@1");

    // The only item: the list goes, the caret stands where it was.
    DocPtr only = page("<p>x</p><ul><li></li></ul><p>y</p>");
    DomUtil du2(only.get());
    only->setLayoutCursor(nth(only.get(), EID_LI), 0);
    ASSERT_TRUE(du2.EnterHandling(false, true, true));
    EXPECT_EQ(body(only.get()), "P(\"x\") P(\"y\")");
    EXPECT_EQ(caret(only.get()), "BODY@1");

    // The first item: the caret goes into the next one. The last: after the list.
    DocPtr firstItem = page("<ul><li> </li><li>b</li></ul>");
    DomUtil du3(firstItem.get());
    // The item holds a single space and the caret stands after it; white space alone still counts
    // as empty.
    firstItem->setLayoutCursor(text(firstItem.get(), " "), 1);
    ASSERT_TRUE(du3.EnterHandling(false, true, true));
    EXPECT_EQ(body(firstItem.get()), "UL(LI(\"b\"))");
    // One LI is left at this point, so this is the item with "b".
    EXPECT_EQ(caret(firstItem.get()), "LI@0");

    DocPtr lastItem = page("<ol><li>a</li><li></li></ol>");
    DomUtil du4(lastItem.get());
    lastItem->setLayoutCursor(nth(lastItem.get(), EID_LI, 1), 0);
    ASSERT_TRUE(du4.EnterHandling(false, true, true));
    EXPECT_EQ(body(lastItem.get()), "OL(LI(\"a\"))");
    EXPECT_EQ(caret(lastItem.get()), "BODY@1");
}

TEST(EnterKey, OnTheBodyItselfAParagraphTakesTheBreak) {
    DocPtr doc = page("<p>a</p>");
    DomUtil du(doc.get());
    // Offset 1 is behind the P, so no paragraph holds the caret and a new one has to be made for
    // the break.
    doc->setLayoutCursor(doc->getBODYElement(), 1);
    ASSERT_TRUE(du.EnterHandling(false, true, true));
    EXPECT_EQ(body(doc.get()), "P(\"a\") P(BR)");
}

TEST(EnterKey, ASelectionIsDeletedFirst) {
    DocPtr doc = page("<p>abcdef</p>");
    DomUtil du(doc.get());
    // Offsets 2 to 4 cover "cd". Deleting it leaves "abef" with the caret at 2, and the break
    // there gives "ab" and "ef".
    selectBetween(doc.get(), "abcdef", 2, "abcdef", 4);
    ASSERT_TRUE(du.EnterHandling(false, true, true));
    EXPECT_EQ(body(doc.get()), "P(\"ab\") P(\"ef\")");
    EXPECT_EQ(doc->getNumOfSelections(), 0);

    // Without a caret or a document nothing happens.
    DocPtr none = page("<p>x</p>");
    // No caret was set on this page, and the call has to report false.
    EXPECT_FALSE(DomUtil(none.get()).EnterHandling(false, true, true));
    EXPECT_FALSE(DomUtil(nullptr).EnterHandling(false, true, true));
}

// Inside an element the layout does not show (NOSCRIPT, NOFRAMES, an element hidden by its
// style), Enter breaks the line or the block at the caret as it does elsewhere, and what is
// typed next stays at the caret, after the break.
TEST(EnterKey, TypingAfterEnterStaysAtTheCaretWhereTheLayoutShowsNothing) {
    const struct {
        const char* name;
        const char* markup;
        const char* needle;
        int at;
        // Shift is not pressed in these cases, so this alone chooses between a BR and breaking the
        // block.
        bool paragraphOnEnter;
        const char* body;
    } cases[] = {
        {"a SECTION in a NOSCRIPT", "<noscript><section>one two<br> three</section></noscript>", "one two", 3, false,
         "NOSCRIPT(section(\"one\" BR \"X two\" BR \" three\"))"},
        {"the end of a SECTION in a NOSCRIPT", "<noscript><section>one two<br> three</section></noscript>", " three",
         6, false, "NOSCRIPT(section(\"one two\" BR \" three\" BR \"X\"))"},
        {"a NOSCRIPT's own text", "<noscript>one two</noscript>", "one two", 3, false,
         "NOSCRIPT(\"one\" BR \"X two\")"},
        {"a P in a NOSCRIPT broken in two", "<noscript><p>one two<br> three</p></noscript>", "one two", 3, true,
         "NOSCRIPT(P(\"one\") P(\"X two\" BR \" three\"))"},
        {"the end of a P in a NOSCRIPT", "<noscript><p>one</p></noscript>", "one", 3, true,
         "NOSCRIPT(P(\"one\") P(\"X\"))"},
        {"formatting at the start of the second part", "<noscript><p>one<b>two</b></p></noscript>", "one", 3, true,
         "NOSCRIPT(P(\"one\") P(\"X\" B(\"two\")))"},
        {"a DIV hidden by its style", "<div style=\"display:none\"><div>one two</div></div>", "one two", 3, false,
         "DIV(DIV(\"one\" BR \"X two\"))"},
        {"a shown DIV, for comparison", "<div><section>one two</section></div>", "one two", 3, false,
         "DIV(section(\"one\" BR \"X two\"))"},
    };
    for (const auto& c : cases) {
        DocPtr doc = page(c.markup);
        DomUtil du(doc.get());
        caretAt(doc.get(), c.needle, c.at);
        // ASSERT ends the test here, since the character typed next would prove nothing without
        // the break.
        ASSERT_TRUE(du.EnterHandling(false, c.paragraphOnEnter, true)) << c.name;
        // The typed X makes the real insertion point visible in the shape: it has to come out
        // after the break, as in "one" BR "X two", and not at the end of "one".
        du.insertCharHandling(CString(u"X"), 0, true, Text::SPACE_VISIBLE);
        EXPECT_EQ(body(doc.get()), c.body) << c.name;
    }
}
