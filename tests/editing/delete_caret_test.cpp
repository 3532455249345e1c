// Delete and Backspace at the caret: characters, objects, joins of blocks, blocks that cannot
// be joined, and the recording of a run of keys as one undo step.
#include "delete_fixture.h"

using namespace deltest;

namespace {

// Presses Delete or Backspace at a caret through deleteByKey and checks the return value, the BODY
// and the new caret. Most tests are tables of cases that runCase plays, each on a fresh page:
// parse, place the caret, press one key, compare. The others need a setup the table cannot
// express, such as a caret on an element, a collapsed selection or several keys in a row. A key
// that only moves the caret still counts as handled and returns true.
struct KeyCase {
    const char* name;
    const char* markup;
    const char* needle;  // the caret is `at` characters into the needle's text
    int at;
    // True presses Backspace, false presses Delete.
    bool backspace;
    // What deleteByKey returns: true if it deleted, joined or just moved the caret, false if it
    // did nothing.
    bool result;
    const char* body;   // the BODY afterwards
    const char* caret;  // the caret afterwards
};

void runCase(const KeyCase& c) {
    DocPtr doc = page(c.markup);
    DomUtil du(doc.get());
    caretAt(doc.get(), c.needle, c.at);
    EXPECT_EQ(du.deleteByKey(c.backspace, false), c.result) << c.name;
    EXPECT_EQ(body(doc.get()), c.body) << c.name;
    EXPECT_EQ(caret(doc.get()), c.caret) << c.name;
    // The recording mark that a key sets has to be ended on every way out, whatever the result, so
    // it is checked for each case.
    EXPECT_FALSE(doc->isRecordSuspended()) << c.name;
}

}  // namespace

TEST(DeleteCaret, CharactersGoOneAtATime) {
    // Offsets count UTF-16 units: the emoji takes two, so the caret behind it in the third case is
    // at 1 + 2 = 3, and one Backspace must take both units. In the last two cases the caret is at
    // the edge of its text and the key acts on the neighbouring text, across the B boundary.
    const KeyCase cases[] = {
        {"delete", "<p>abc</p>", "abc", 1, false, true, "P(\"ac\")", "a|c"},
        {"backspace", "<p>abc</p>", "abc", 1, true, true, "P(\"bc\")", "|bc"},
        {"backspace over a surrogate pair", "<p>a\xF0\x9F\x98\x80" "b</p>", "a", 3, true, true,
         "P(\"ab\")", "a|b"},
        {"delete at a text's end goes on into the next text", "<p><b>ab</b>cd</p>", "ab", 2, false,
         true, "P(B(\"ab\") \"d\")", "|d"},
        {"backspace at a text's start goes back into the previous one", "<p>ab<b>cd</b></p>", "cd",
         0, true, true, "P(\"a\" B(\"cd\"))", "a|"},
    };
    for (const KeyCase& c : cases) runCase(c);
}

TEST(DeleteCaret, ObjectsGoWholeAndHiddenThingsStay) {
    // "P@1" is a caret on the element, before its child 1: the deleted object left no text to
    // stand in. A lone "|" is a caret in an empty text, which stays in the tree once its last
    // character is gone.
    const KeyCase cases[] = {
        {"backspace right after an image", "<p>a<img src=i.gif>b</p>", "b", 0, true, true,
         "P(\"a\" \"b\")", "P@1"},
        {"backspace after a hidden input deletes the character before it",
         "<p>a<input type=hidden name=h>b</p>", "b", 0, true, true, "P(\"\" INPUT \"b\")", "|"},
        {"a comment is stepped over, not deleted", "<p>a<!--note-->b</p>", "b", 0, true, true,
         "P(\"\" #c \"b\")", "|"},
        {"an inline script is stepped over", "<p>ab<script>x=1</script>cd</p>", "cd", 0, true, true,
         "P(\"a\" SCRIPT(#cd) \"cd\")", "a|"},
        {"an empty link goes whole", "<p>a<a href=x.html></a>b</p>", "a", 1, false, true,
         "P(\"a\" \"b\")", "P@1"},
    };
    for (const KeyCase& c : cases) runCase(c);
}

TEST(DeleteCaret, BlocksJoin) {
    // A join moves the children of the second block into the first and does not merge texts, so
    // "ab" and "cd" stay two nodes and the caret stands between them as "P@1". With an empty first
    // P there is nothing before the joint, which gives "P@0". Loose inline content is taken only
    // up to the next block, so P("ef") stays.
    const KeyCase cases[] = {
        {"delete at the end of a P joins the next P", "<p>ab</p><p>cd</p>", "ab", 2, false, true,
         "P(\"ab\" \"cd\")", "P@1"},
        {"line ends between the blocks do not stop the join", "<p>ab</p>\n<p>cd</p>\n", "ab", 2,
         false, true, "P(\"ab\" \"cd\") \"\n\" \"\n\"", "P@1"},
        {"backspace at the start of a P after an empty P", "<p></p><p>cd</p>", "cd", 0, true, true,
         "P(\"cd\")", "P@0"},
        {"backspace at the start of a P after a P", "<p>ab</p><p>cd</p>", "cd", 0, true, true,
         "P(\"ab\" \"cd\")", "P@1"},
        {"backspace at the start of a list item joins the item before", "<ul><li>a</li><li>b</li></ul>",
         "b", 0, true, true, "UL(LI(\"a\" \"b\"))", "LI@1"},
        {"delete at the end of a P takes the inline text after it", "<p>ab</p>cd<p>ef</p>", "ab", 2,
         false, true, "P(\"ab\" \"cd\") P(\"ef\")", "P@1"},
        {"a P in a DIV joins the P after the DIV", "<div><p>ab</p></div><p>cd</p>", "ab", 2, false,
         true, "DIV(P(\"ab\" \"cd\"))", "P@1"},
        // The view shows nothing in a hidden block: the caret stays at the joint.
        {"delete at the end of a hidden DIV", "<div style=\"display:none\"><b><i>x</i></b>ab</div><p>cd</p>", "ab", 2,
         false, true, "DIV(B(I(\"x\")) \"ab\" \"cd\")", "DIV@2"},
        {"backspace into a hidden DIV", "<div style=\"display:none\"><p>x</p></div><p>cd<b>e</b></p>", "cd", 0,
         true, true, "DIV(P(\"x\") \"cd\" B(\"e\"))", "DIV@1"},
    };
    for (const KeyCase& c : cases) runCase(c);
}

TEST(DeleteCaret, WhatCannotBeJoinedMovesTheCaret) {
    // Only the blog block returns false, with the caret left where it was. In the other cases the
    // BODY is unchanged too, but the caret leaves the P for its parent: "TD@1" and "BODY@1" are
    // just after the P, "BODY@0" just before it.
    const KeyCase cases[] = {
        {"the last P of a cell", "<table><tr><td><p>ab</p></td><td>x</td></tr></table>", "ab", 2,
         false, true, "TABLE(TBODY~(TR(TD(P(\"ab\")) TD(\"x\"))))", "TD@1"},
        {"a blog block is never joined", "<p id=zyn_blog_edit>ab</p><p>cd</p>", "ab", 2, false,
         false, "P(\"ab\") P(\"cd\")", "ab|"},
        {"the end of the page", "<p>ab</p>", "ab", 2, false, true, "P(\"ab\")", "BODY@1"},
        {"the start of the page", "<p>ab</p>", "ab", 0, true, true, "P(\"ab\")", "BODY@0"},
    };
    for (const KeyCase& c : cases) runCase(c);

    // At the page's very end nothing more happens.
    DocPtr doc = page("<p>ab</p>");
    DomUtil du(doc.get());
    // Offset 1 on BODY is behind its only child, where the "end of the page" case above left the
    // caret. A second Delete finds nowhere to go and returns false.
    doc->setLayoutCursor(doc->getBODYElement(), 1);
    EXPECT_FALSE(du.deleteByKey(false, false));
    EXPECT_EQ(body(doc.get()), "P(\"ab\")");
    EXPECT_FALSE(doc->isRecordSuspended());
}

TEST(DeleteCaret, AnEmptyBlockThatCannotJoinGoes) {
    DocPtr doc = page("<table><tr><td><p>ab</p><p></p></td></tr></table>");
    DomUtil du(doc.get());
    Element* empty = nth(doc.get(), EID_P, 1);
    // The caret is in the second, empty P of the cell. Delete finds nothing to join within the
    // cell, so the empty P itself goes and the caret stands behind the remaining one, at "TD@1".
    doc->setLayoutCursor(empty, 0);
    EXPECT_TRUE(du.deleteByKey(false, false));
    EXPECT_EQ(body(doc.get()), "TABLE(TBODY~(TR(TD(P(\"ab\")))))");
    EXPECT_EQ(caret(doc.get()), "TD@1");
}

TEST(DeleteCaret, NothingWithoutACaretOrADocument) {
    DocPtr doc = page("<p>ab</p>");
    DomUtil du(doc.get());
    // The page has been parsed but no caret or selection was ever set.
    EXPECT_FALSE(du.deleteByKey(false, false));
    EXPECT_FALSE(DomUtil(nullptr).deleteByKey(true, false));
    EXPECT_EQ(body(doc.get()), "P(\"ab\")");
}

TEST(DeleteCaret, ACollapsedSelectionIsTheCaret) {
    DocPtr doc = page("<p>abc</p>");
    DomUtil du(doc.get());
    Text* t = text(doc.get(), "abc");
    // Both ends are at offset 1, so nothing is selected. Delete takes "b", the character after
    // that point, and the selection is gone afterwards.
    doc->select(t, 1, t, 1, false);
    EXPECT_TRUE(du.deleteByKey(false, false));
    EXPECT_EQ(u8(t->data()), "ac");
    EXPECT_EQ(doc->getNumOfSelections(), 0);
}

TEST(DeleteCaret, ARunOfKeysIsOneUndoStepAndTheMarkAlwaysEnds) {
    DocPtr doc = page("<p>abcdef</p><p>gh</p>");
    DomUtil du(doc.get());
    // Starts the step count from a known state, so that the count of 1 below covers just these
    // keys.
    doc->clearUndo();
    // The caret is after "abc": three Deletes take "d", "e" and "f", then the Backspace takes "c",
    // leaving "ab".
    caretAt(doc.get(), "abcdef", 3);
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(du.deleteByKey(false, false));
        EXPECT_FALSE(doc->isRecordSuspended());
        // The step is closed after each key, so the keys end up in one step only if the next key
        // carries on the previous one.
        doc->closeUndoStep();
    }
    ASSERT_TRUE(du.deleteByKey(true, false));  // a Backspace joins the run
    doc->closeUndoStep();
    EXPECT_EQ(body(doc.get()), "P(\"ab\") P(\"gh\")");
    // A join ends the same run.
    ASSERT_TRUE(du.deleteByKey(false, false));
    doc->closeUndoStep();
    EXPECT_EQ(body(doc.get()), "P(\"ab\" \"gh\")");
    EXPECT_EQ(doc->getUndoStepCount(), 1);
    // One undo has to bring back both the split between the paragraphs and the four characters.
    ASSERT_TRUE(doc->undo());
    EXPECT_EQ(body(doc.get()), "P(\"abcdef\") P(\"gh\")");

    // Early returns end the mark too: a caret step that finds nothing to do.
    DocPtr other = page("<p id=zyn_blog_edit>ab</p><p>cd</p>");
    DomUtil du2(other.get());
    caretAt(other.get(), "ab", 2);
    EXPECT_FALSE(du2.deleteByKey(false, false));
    EXPECT_FALSE(other->isRecordSuspended());
    // Offset 2 is behind both paragraphs, the end of the page. This is a different early return
    // from the blog block above.
    other->setLayoutCursor(other->getBODYElement(), 2);
    EXPECT_FALSE(du2.deleteByKey(false, false));
    EXPECT_FALSE(other->isRecordSuspended());
}
