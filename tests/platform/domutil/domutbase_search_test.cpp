// Searches of the DOM-utility base: walks among siblings and ancestors, collectors, the
// selection and the caret, markup, and find and replace.
#include "platform/dom/DOMError.h"
#include "platform/domutil/DomUtBase.h"
#include "platform/toolkit/ZynRegExpIF.h"

#include "platform/dom/DomTestUtil.h"

#include <gtest/gtest.h>

#include <regex>
#include <stdexcept>
#include <string>

using namespace zyntest;

// Runs the searches of DomUtBase and DomUtBaseCore on small parsed pages: climbs to ancestors,
// steps among siblings, collection of nodes, caret and selection lookups, markup output, and find
// and replace. The collectors fill an array owned by the caller and return a count, so one array
// serves several calls. In find and replace, the document's caret and selection carry state
// between calls: a search given a null start goes on from there, so the order of those calls
// matters. Two small engines behind CZynRegExpIF supply pattern matching, one over std::regex and
// one that throws.
TEST(DomUtBaseWalks, AncestorSearches) {
    DocPtr doc = parseDoc("<table><tr><td><b><font>x</font></b></td></tr></table>");
    Text* x = textIn(doc.get(), u"x");
    Element* font = first(doc.get(), EID_FONT);
    Element* b = first(doc.get(), EID_B);
    Element* td = first(doc.get(), EID_TD);
    EXPECT_EQ(DomUtBaseCore::isTagExist(EID_FONT, x, true), font);
    EXPECT_EQ(DomUtBaseCore::isTagExist(EID_FONT, font, true), font);
    // The last argument says whether the start node itself may be the answer; FONT has no FONT
    // above it, so false gives null.
    EXPECT_EQ(DomUtBaseCore::isTagExist(EID_FONT, font, false), nullptr);
    const int ids[] = {EID_TD, EID_B};
    // Climbing from the text meets B before TD, so B wins although TD comes first in ids. With the
    // last argument true the climb goes on past B to the TD.
    EXPECT_EQ(DomUtBaseCore::isTagExistEx(ids, 2, x, true, false), b);
    EXPECT_EQ(DomUtBaseCore::isTagExistEx(ids, 2, x, true, true), td);
    // The break-aware climb stops at the cell, which cannot be broken.
    EXPECT_EQ(DomUtBaseCore::isTagExistIgnoreBreak(EID_TABLE, x, true, false), nullptr);
    // The last argument lets the climb pass through unbreakable elements. B needs no such help, as
    // it lies below the cell.
    EXPECT_EQ(DomUtBaseCore::isTagExistIgnoreBreak(EID_TABLE, x, true, true), first(doc.get(), EID_TABLE));
    EXPECT_EQ(DomUtBaseCore::isTagExistIgnoreBreak(EID_B, x, true, false), b);

    ZynElementArray parents;
    // FONT, B, TD and TR already make four; the bound leaves open how many ancestors follow above
    // them.
    EXPECT_GE(DomUtBaseCore::getAllParentElement(parents, x, true), 4);
    EXPECT_EQ(parents[0], font);  // innermost first
    const int fonts[] = {EID_FONT};
    // Without the start node there is no FONT among the ancestors; counting it gives one.
    EXPECT_EQ(DomUtBaseCore::getAllParentElementEx(parents, font, fonts, 1, false), 0);
    EXPECT_EQ(DomUtBaseCore::getAllParentElementEx(parents, font, fonts, 1, true), 1);

    // The second argument is the supposed ancestor. A node counts as its own parent here, so
    // callers that need a strict ancestor must compare the two first.
    EXPECT_TRUE(DomUtBaseCore::isParentNode(x, td));
    EXPECT_TRUE(DomUtBaseCore::isParentNode(td, td));
    EXPECT_FALSE(DomUtBaseCore::isParentNode(td, x));
}

TEST(DomUtBaseWalks, SiblingSearches) {
    DocPtr doc = parseDoc("<ul><li>1</li> <li>2<ol><li>2a</li></ol></li><!--c--><li>3</li></ul>");
    ZynElementArray items;
    DomUtBase base(doc.get());
    // Three and not four: the item "2a" sits in the inner OL and is no direct child of the UL.
    ASSERT_EQ(DomUtBase::getChildElement(items, first(doc.get(), EID_UL), EID_LI), 3);
    Element* li1 = items[0];
    Element* li2 = items[1];
    Element* li3 = items[2];
    Element* nested = first(li2, EID_LI);
    EXPECT_EQ(DomUtBaseCore::getPreviousTag(li3, EID_LI), li2);  // the sibling, not its content
    EXPECT_EQ(DomUtBaseCore::getNextTag(li1, EID_LI), li2);
    EXPECT_EQ(DomUtBaseCore::getNextTag(li2, EID_LI), nested);  // inside the node first
    const int both[] = {EID_LI, EID_DD};
    // With the last argument true the walk skips the content of the start node, so it reaches li3
    // where getNextTag stopped at the nested item.
    EXPECT_EQ(DomUtBaseCore::getNextTagEx(li2, both, 2, true), li3);
    // A null list of kinds with length 0 is accepted.
    EXPECT_EQ(DomUtBaseCore::getNextTagEx(li3, nullptr, 0, true), nullptr);
    // Stepping by elements passes over the space text between the items.
    EXPECT_EQ(DomUtBaseCore::getNextElement(li1), li2);
    EXPECT_EQ(DomUtBaseCore::getPreviousElement(li1), nullptr);
    EXPECT_TRUE(DomUtBaseCore::_isNextNode(li2, li3));  // only a comment between
    EXPECT_FALSE(DomUtBaseCore::_isNextNode(li1, li3));
    const int elementOrText[] = {Node::ELEMENT_NODE, Node::TEXT_NODE};
    // Node types that are not listed are stepped over: the comment after li2 is skipped, while the
    // space after li1 is a text and is returned.
    EXPECT_EQ(DomUtBaseCore::getNextNodeEx(li2, elementOrText, 2), li3);
    EXPECT_EQ(DomUtBaseCore::getNextNodeEx(li1, elementOrText, 2)->getNodeType(), Node::TEXT_NODE);
    // Index 99 is past the end; the flag chooses between falling back to the last child and giving
    // null.
    EXPECT_EQ(DomUtBaseCore::getNthNode(first(doc.get(), EID_UL), 99, true), li3);
    EXPECT_EQ(DomUtBaseCore::getNthNode(first(doc.get(), EID_UL), 99, false), nullptr);
    EXPECT_EQ(DomUtBaseCore::getPosFromNode(li1), 0);
    EXPECT_EQ(DomUtBaseCore::getLastSibling(li1), li3);
    EXPECT_TRUE(DomUtBaseCore::isSibling(li1, li3));
    // Both are LI elements, but the nested one has the OL as its parent.
    EXPECT_FALSE(DomUtBaseCore::isSibling(li1, nested));
}

TEST(DomUtBaseCollect, ElementsByKindAndAttribute) {
    // The ids mix upper and lower case, both in the attribute name and in the value, for the
    // comparisons below.
    DocPtr doc = parseDoc("<body><div id=outer><div id='ZYN_LP_x'>a</div></div>"
                          "<p target=_top>t</p><a name=n href='#n'>l</a><div ID=zyn_lp_y>b</div></body>");
    DomUtBase base(doc.get());
    ZynElementArray list;
    EXPECT_EQ(base.getElementByTagId(list, EID_DIV, false, nullptr), 3);
    EXPECT_EQ(list[0]->getAttribute(u"id"), u"outer");  // document order, nested ones too
    Element* outer = list[0];
    // The flag says whether the scope element counts as well: one nested DIV without it, two with
    // it.
    EXPECT_EQ(base.getElementByTagId(list, EID_DIV, false, outer), 1);
    EXPECT_EQ(base.getElementByTagId(list, EID_DIV, true, outer), 2);
    const int kinds[] = {EID_A, EID_P};
    EXPECT_EQ(base.getElementByTagIdEx(list, kinds, 2, false, nullptr), 2);
    EXPECT_EQ(base.getTagUnderBody(list, EID_DIV), 3);

    // The page writes "target", so attribute names match in either case.
    EXPECT_EQ(base.getElementByAttributrName(list, u"TARGET", nullptr), 1);
    EXPECT_EQ(base.getElementByAttributrNameAndValue(list, u"id", u"outer", false, nullptr), 1);
    // Values are compared exactly unless the flag before the scope asks to ignore case.
    EXPECT_EQ(base.getElementByAttributrNameAndValue(list, u"id", u"OUTER", false, nullptr), 0);
    EXPECT_EQ(base.getElementByAttributrNameAndValue(list, u"id", u"OUTER", true, nullptr), 1);
    // This form looks below its scope, where no id is "outer"; the Ex form includes the scope
    // element and finds it.
    EXPECT_EQ(base.getElementByAttributrNameAndValue(list, u"id", u"outer", false, outer), 0);
    EXPECT_EQ(base.getElementByAttributrNameAndValueEx(list, u"id", u"outer", false, outer), 1);
    // Ignoring case, "lp_" is part of both ZYN_LP_x and zyn_lp_y. The exact comparison leaves just
    // the second.
    EXPECT_EQ(base.getElementByAttributrNameAndPartOfValue(list, u"ID", u"lp_", true, nullptr), 2);
    EXPECT_EQ(base.getElementByAttributrNameAndPartOfValue(list, u"ID", u"lp_", false, nullptr), 1);
    // ZYN_LP_x is the one id that holds both the "x" and the extra text.
    EXPECT_EQ(base.getElementByAttributrNameAndPartOfValue2(list, u"ID", u"x", true, nullptr, u"ZYN_LP_"), 1);

    ZynNodeArray texts;
    // The four texts are a, t, l and b.
    EXPECT_EQ(base.getAllNodeByType(texts, Node::TEXT_NODE, nullptr), 4);
    // This overload returns its own list. The nested DIV is counted, the scope is not.
    EXPECT_EQ(base.getAllNodeByType(Node::ELEMENT_NODE, outer).getLength(), 1);

    ZynElementArray logical;
    DocPtr fmt = parseDoc("<p><b>1<i>2</i></b><span>3</span></p>");
    EXPECT_EQ(DomUtBase::gatherLogicalElements(logical, *first(fmt.get(), EID_P), nullptr, 0), 3);
    const int onlyI[] = {EID_I};
    EXPECT_EQ(DomUtBase::gatherLogicalElements(logical, *first(fmt.get(), EID_P), onlyI, 1), 1);
}

TEST(DomUtBaseCollect, ChildElementsThroughFormatting) {
    DocPtr doc = parseDoc("<table><tr><td>1</td><th>2</th></tr></table>");
    DomUtBase base(doc.get());
    Element* tr = first(doc.get(), EID_TR);
    // Wrap the TH in a FONT, as loose pages do.
    Element* font = base.insertParent(first(doc.get(), EID_TH), EID_FONT, false);
    ASSERT_NE(font, nullptr);
    ZynElementArray cells;
    const int kinds[] = {EID_TD, EID_TH};
    // The TH is now a grandchild of the row, so direct children give just the TD. With the flag
    // the search looks through the FONT and finds both.
    EXPECT_EQ(DomUtBase::getChildElementEx(cells, tr, kinds, 2, false), 1);
    EXPECT_EQ(DomUtBase::getChildElementEx(cells, tr, kinds, 2, true), 2);
    // TH at index 1 also shows that the array was emptied between the calls; a TD left from the
    // first would have pushed it to index 2.
    EXPECT_EQ(cells[1]->getElementID(), EID_TH);
}

TEST(DomUtBaseCaret, SelectionAndCaret) {
    DocPtr doc = parseDoc("<body><p>abc</p><p>def</p></body>");
    DomUtBase base(doc.get());
    Text* abc = textIn(doc.get(), u"abc");
    Text* def = textIn(doc.get(), u"def");
    Node* node = nullptr;
    // Starts at an impossible value, so an offset that was never written would show.
    int offset = -1;
    doc->setLayoutCursor(abc, 2);
    // False means a bare caret, not a failure: node and offset still receive the caret's place.
    EXPECT_FALSE(base.isSelection(node, offset));
    EXPECT_EQ(node, abc);
    EXPECT_EQ(offset, 2);
    doc->select(abc, 1, def, 2);
    EXPECT_TRUE(base.isSelection(&node, offset));
    EXPECT_TRUE(base.isSelection());
    ASSERT_NE(base.getFirstSelection(), nullptr);

    // Cell-like selections name the selected child.
    Element* body = doc->getBODYElement();
    // Offsets in an element count its children, so 1 to 2 covers the second P alone.
    doc->select(body, 1, body, 2);
    ZynNodeArray selected;
    EXPECT_EQ(base.getSelections(selected), 1);
    EXPECT_EQ(selected[0], body->getChildNode(1));

    EXPECT_TRUE(base.setLayoutCursor(def, 99));  // clamped
    EXPECT_EQ(base.getLayoutCursor(offset), def);
    // The text "def" has three characters, so 99 becomes 3.
    EXPECT_EQ(offset, 3);
    // With true the caret goes to the end of the text, offset 3 of "abc".
    EXPECT_TRUE(base.setLayoutCurorEx(abc, true));
    EXPECT_EQ(base.getLayoutCursor(&offset), abc);
    EXPECT_EQ(offset, 3);

    // Real nodes of range edges.
    int real = -1;
    EXPECT_EQ(base.getRealNode(body, 0, &real, false), body->getChildNode(0));
    EXPECT_EQ(real, 0);
    // Taken as an end, offset 2 lies behind the second P, so that P is named, at position 1. Taken
    // as a start, as above, the offset names the child that begins there. An edge in a text comes
    // back unchanged.
    EXPECT_EQ(base.getRealNode(body, 2, &real, true), body->getChildNode(1));
    EXPECT_EQ(real, 1);
    EXPECT_EQ(base.getRealNode(abc, 2, &real, false), abc);
    EXPECT_EQ(real, 2);

    // The run starts at the first P, and the result is the end of the last text after it, behind
    // "def", not the end of the first paragraph.
    Node* at = base.getSubTreeCursorPos(offset, body->getFirstChild(), nullptr);
    EXPECT_EQ(at, def);
    EXPECT_EQ(offset, 3);
}

TEST(DomUtBaseCaret, LayoutNodes) {
    DocPtr doc = parseDoc("<body><div><script>var a;</script><b></b>x<img src=a></div></body>");
    DomUtBase base(doc.get());
    Element* div = first(doc.get(), EID_DIV);
    // SCRIPT shows nothing and is passed over, but an empty B still counts as a layout node.
    EXPECT_EQ(base.getFirstLayoutNode(div, true), first(doc.get(), EID_B));
    EXPECT_EQ(base.getLastLayoutNode(div, true), first(doc.get(), EID_IMG));
    EXPECT_EQ(base.getNextLayoutNode(first(doc.get(), EID_B)), textIn(doc.get(), u"x"));
    Element* img = first(doc.get(), EID_IMG);
    // An IMG has no content to descend into, so the flag decides whether the node itself is the
    // answer or there is none.
    EXPECT_EQ(base.getFirstLayoutNode(img, true), img);
    EXPECT_EQ(base.getFirstLayoutNode(img, false), nullptr);
    EXPECT_EQ(base.getParentElementUnderBody(img), div);
    EXPECT_EQ(base.getNearestElement(textIn(doc.get(), u"x")), div);
    EXPECT_TRUE(base.canLayoutHandle(textIn(doc.get(), u"x"), false));
    EXPECT_TRUE(base.canLayoutHandle(div, true));
    // The last argument tightens the question: IMG is a layout node above, yet fails here where
    // the DIV passes. SCRIPT fails even without it.
    EXPECT_FALSE(base.canLayoutHandle(img, true));
    EXPECT_FALSE(base.canLayoutHandle(first(doc.get(), EID_SCRIPT), false));
}

TEST(DomUtBaseMarkup, SourceOfNodesAndOfTheSelection) {
    DocPtr doc = parseDoc("<body><p>ab<b>cd</b>ef</p></body>");
    DomUtBase base(doc.get());
    Element* p = first(doc.get(), EID_P);
    // The second argument includes the element's own tags; with false just its content is written.
    EXPECT_EQ(base.getSource(p, true, false), CString(u"<p>ab<b>cd</b>ef</p>"));
    CString out;
    EXPECT_TRUE(base.getSource(out, p, false, false));
    EXPECT_EQ(out, CString(u"ab<b>cd</b>ef"));
    // A null node stands for the whole document.
    EXPECT_EQ(base.getSource(nullptr, false, false), CString(doc->getSource()));
    EXPECT_EQ(DomUtBaseCore::getTagString(first(doc.get(), EID_B), false), CString(u"<b>"));
    EXPECT_EQ(DomUtBaseCore::getTagString(first(doc.get(), EID_B), true), CString(u"</b>"));

    // The selection starts after "a" and ends before "d", so it cuts into the B.
    doc->select(textIn(doc.get(), u"ab"), 1, textIn(doc.get(), u"cd"), 1);
    EXPECT_TRUE(base.getSelectedSource(out, false, false));
    // The B is cut in the middle, and the output still closes it.
    EXPECT_EQ(out, CString(u"b<b>c</b>"));
    // The first flag leaves the tags out and keeps the characters.
    EXPECT_TRUE(base.getSelectedSource(out, true, false));
    EXPECT_EQ(out, CString(u"bc"));
    EXPECT_EQ(base.getSource(p, true, false), CString(u"<p>ab<b>cd</b>ef</p>"));  // untouched
    EXPECT_EQ(DomUtBase::getOnlyTextUnderElement(p, true), CString(u"abcdef"));
}

TEST(DomUtBaseMarkup, ParseErrors) {
    // Both a stray end tag and a cell outside a table are in the page, to give the parser
    // something to report.
    DocPtr doc = parseDoc("<body><p>x</b></p><td>cell</td></body>");
    DomUtBase base(doc.get());
    CTypedPtrArray<CPtrArray, DOMError*> errors;
    // The document's own list and level are the yardstick, so the test holds whatever number of
    // errors the parser counts.
    EXPECT_EQ(base.getError(errors), doc->getErrorList().getCount());
    EXPECT_EQ(base.isFatalErrorExist(), doc->getErrorLevel() >= Node::LAYOUT_ERROR_LEVEL);
}

namespace {

// A pattern engine over std::regex, for the tests.
class TestRegExp : public CZynRegExpIF {
public:
    // Goes through the matches from the start of the text. Forward, the first one that begins at
    // or after from wins at once. Backward, the last one that ends at or before from is kept: in
    // "two two" with from 7 that is the match at 4, with from 6 the one at 0. When nothing
    // matches, the output arguments keep their values. The unnamed flag has no effect, so matching
    // is case-sensitive.
    bool find(const std::u16string& pattern, const std::u16string& text, int from, bool,
              bool backward, int& matchStart, int& matchLength) override {
        // The code units are copied one for one, so positions in the wide string are valid in the
        // UTF-16 text as well.
        std::wstring p(pattern.begin(), pattern.end()), t(text.begin(), text.end());
        // A malformed pattern throws here, and the exception goes on to the caller.
        std::wregex re(p);
        bool found = false;
        for (auto it = std::wsregex_iterator(t.begin(), t.end(), re); it != std::wsregex_iterator(); ++it) {
            int s = int(it->position()), l = int(it->length());
            if (!backward && s >= from) {
                matchStart = s, matchLength = l;
                return true;
            }
            if (backward && s + l <= from) matchStart = s, matchLength = l, found = true;
        }
        return found;
    }
};

}  // namespace

TEST(DomUtBaseFind, FindsSelectsAndWraps) {
    DocPtr doc = parseDoc("<body><p>one Two</p><p>three two</p></body>");
    DomUtBase base(doc.get());
    // This local hides the helper first() for the rest of the test.
    Text* first = textIn(doc.get(), u"one Two");
    Text* second = textIn(doc.get(), u"three two");
    doc->setLayoutCursor(first, 0);
    // Case-sensitive: the lower-case "two" of the second paragraph.
    Node* hit = base.searchString(nullptr, 0, u"two", true, false, false, false, false, false, true,
                                  nullptr, 0, nullptr);
    EXPECT_EQ(hit, second);
    const Document::Selection* sel = doc->getFirstSelection();
    ASSERT_NE(sel, nullptr);
    // "three " takes six characters, so the hit spans 6 to 9. It is now selected, and the next
    // search starts from it.
    EXPECT_EQ(sel->getStartOffset(), 6);
    EXPECT_EQ(sel->getEndOffset(), 9);
    // Searching on from the selection finds nothing more without wrapping, the first one with.
    EXPECT_EQ(base.searchString(nullptr, 0, u"two", true, false, false, false, false, false, true,
                                nullptr, 0, nullptr),
              nullptr);
    // Case no longer matters in this call, so after wrapping "Two" is met first. An exact search
    // would have come round to the second paragraph again.
    EXPECT_EQ(base.searchString(nullptr, 0, u"two", false, false, false, false, true, false, true,
                                nullptr, 0, nullptr),
              first);
    // Backward from the end of the second paragraph.
    doc->eraseSelections();
    // With no selection left, the caret gives the start: 9 is the end of "three two".
    doc->setLayoutCursor(second, 9);
    EXPECT_EQ(base.searchString(nullptr, 0, u"t", true, false, false, true, false, false, true,
                                nullptr, 0, nullptr),
              second);
    // The nearest "t" going back is that of "two" at 6, not that of "three" at 0.
    EXPECT_EQ(doc->getFirstSelection()->getStartOffset(), 6);
    // Whole words only.
    EXPECT_EQ(base.searchString(first, 0, u"on", false, true, false, false, false, false, false,
                                nullptr, 0, nullptr),
              nullptr);
    // A pattern through the engine.
    TestRegExp engine;
    // Nothing in the first text fits the pattern, so the search moves on and hands the next text
    // to the engine.
    EXPECT_EQ(base.searchString(first, 0, u"th[a-z]+", false, false, true, false, false, false, true,
                                nullptr, 0, &engine),
              second);
}

TEST(DomUtBaseFind, ReplaceOneAndAll) {
    DocPtr doc = parseDoc("<body><p>cat cat</p><p>a cat</p></body>");
    DomUtBase base(doc.get());
    Text* t1 = textIn(doc.get(), u"cat cat");
    doc->setLayoutCursor(t1, 0);
    // A value no node can have: the null expected below proves that the call wrote it.
    Node* found = reinterpret_cast<Node*>(1);
    // Nothing selected yet: the first press finds and selects.
    Node* next = base.replaceString(nullptr, 0, &found, u"cat", u"dog", false, false, false, false,
                                    false, false, nullptr, 0, nullptr);
    // Null says that nothing was replaced, while the return value names the text with the hit just
    // selected.
    EXPECT_EQ(found, nullptr);
    EXPECT_EQ(next, t1);
    // Then it replaces the selected hit and moves to the next.
    next = base.replaceString(nullptr, 0, &found, u"cat", u"dog", false, false, false, false, false,
                              false, nullptr, 0, nullptr);
    EXPECT_EQ(found, t1);
    EXPECT_EQ(t1->data(), u"dog cat");
    EXPECT_EQ(next, t1);
    // Replacing the first word leaves the second at offset 4, already selected, so a further call
    // would replace that one.
    EXPECT_EQ(doc->getFirstSelection()->getStartOffset(), 4);

    bool replaced = false;
    Node* last = base.replaceStringAll(nullptr, 0, replaced, u"CAT", u"cow", false, false, false, nullptr);
    EXPECT_TRUE(replaced);
    // The return value is the text of the last replacement. "CAT" matches the lower-case words
    // because case is ignored here.
    EXPECT_EQ(last, textIn(doc.get(), u"a cow"));
    EXPECT_EQ(t1->data(), u"dog cow");
    // No hit: nothing replaced.
    EXPECT_EQ(base.replaceStringAll(nullptr, 0, replaced, u"zebra", u"x", false, false, false, nullptr), nullptr);
    // The flag was true from the earlier call, so a search without hits has to reset it.
    EXPECT_FALSE(replaced);
    // A replacement that holds the pattern does not loop.
    EXPECT_NE(base.replaceStringAll(nullptr, 0, replaced, u"o", u"oo", false, false, false, nullptr), nullptr);
    // Each "o" of "dog cow" is doubled once. The search goes on behind the inserted text; starting
    // inside it would find an "o" again without end.
    EXPECT_EQ(t1->data(), u"doog coow");
}

TEST(DomUtBaseFind, NextCharacterData) {
    DocPtr doc = parseDoc("<body><p>a</p><p>b</p></body>");
    DomUtBase base(doc.get());
    Text* a = textIn(doc.get(), u"a");
    Text* b = textIn(doc.get(), u"b");
    EXPECT_EQ(base.searchNextCData(nullptr, false, false, a, 0), b);
    EXPECT_EQ(base.searchNextCData(nullptr, false, false, b, 0), nullptr);
    // The second argument wraps from the last text round to the first, and the third, below, walks
    // backward.
    EXPECT_EQ(base.searchNextCData(nullptr, true, false, b, 0), a);
    EXPECT_EQ(base.searchNextCData(nullptr, false, true, b, 0), a);
    Element* p2 = static_cast<Element*>(b->getParentNode());
    EXPECT_EQ(base.searchNextCData(p2, true, false, b, 0), b);  // alone in its scope
}

// The walk knows from the elements it passes whether the view shows a text: hidden ones (the
// HEAD's, a DIV of display:none, nested) are stepped over going either way, unless asked for.
TEST(DomUtBaseFind, HiddenTextIsSteppedOverBothWays) {
    DocPtr doc = parseDoc(
        "<head><title>two</title></head><body><div><p>one</p>"
        "<div style=\"display:none\"><p>two hidden</p><span><b>two</b></span></div>"
        "<b><i>two</i></b></div><p>two end</p></body>");
    DomUtBase base(doc.get());
    // The word occurs in several places, so these texts are looked up below a given element.
    Text* shown = textWith(first(doc.get(), EID_I), "two");
    Text* inSpan = textWith(first(doc.get(), EID_SPAN), "two");
    Text* title = textWith(first(doc.get(), EID_TITLE), "two");
    Text* end = textIn(doc.get(), u"two end");
    // The index counts from zero, so 1 is the second DIV, the one with display:none.
    Element* hiddenDiv = nth(doc.get(), EID_DIV, 1);
    // Hidden text has to be asked for with its own flag; rows with targets 0 leave it out.
    const unsigned withHidden = DomUtBase::SEARCH_TEXT | DomUtBase::SEARCH_HIDDEN;
    struct Case {
        const char* name;
        Node* start;
        // The rows pass -1 when they start at the document or an element, and 0 when they start at
        // a text.
        int offset;
        bool backward;
        unsigned targets;
        Node* scope;
        Node* expected;
    } cases[] = {
        {"forward from the top: past the TITLE and the hidden DIV", doc.get(), -1, false, 0, nullptr, shown},
        {"forward from the top with hidden text: the TITLE's", doc.get(), -1, false, withHidden, nullptr, title},
        {"backward from the last paragraph: into the B and I", end, 0, true, 0, nullptr, shown},
        {"backward from the I: up and through the hidden DIV to nothing", shown, 0, true, 0, nullptr, nullptr},
        {"backward from the I with hidden text: the hidden SPAN's", shown, 0, true, withHidden, nullptr, inSpan},
        {"inside the hidden DIV as the scope: nothing shown", hiddenDiv, -1, false, 0, hiddenDiv, nullptr},
        {"inside the hidden DIV with hidden text", hiddenDiv, -1, false, withHidden, hiddenDiv,
         textIn(doc.get(), u"two hidden")},
    };
    // Each row passes its own start, so none depends on a caret or selection left by another.
    for (const Case& c : cases)
        EXPECT_EQ(base.searchString(c.start, c.targets, u"two", true, false, false, c.backward, false, false, false,
                                    c.scope, c.offset, nullptr),
                  c.expected)
            << c.name;
    EXPECT_EQ(base.searchNextCData(nullptr, false, false, shown, DomUtBase::SEARCH_TEXT), end);
    // Going back from the I, both texts of the hidden DIV are passed over before "one" is reached.
    EXPECT_EQ(base.searchNextCData(nullptr, false, true, shown, DomUtBase::SEARCH_TEXT), textIn(doc.get(), u"one"));

    bool replaced = false;
    // Replacing obeys the same rule as searching: the two shown texts change, while the hidden
    // SPAN and the TITLE keep their "two".
    base.replaceStringAll(nullptr, 0, replaced, u"two", u"2", true, false, false, nullptr);
    EXPECT_TRUE(replaced);
    EXPECT_EQ(shown->data(), u"2");
    EXPECT_EQ(end->data(), u"2 end");
    EXPECT_EQ(inSpan->data(), u"two");
    EXPECT_EQ(title->data(), u"two");
}

namespace {

// An engine that cannot read the pattern it is given.
class ThrowingRegExp : public CZynRegExpIF {
public:
    // Throws for whatever it is given, as std::wregex does for a malformed pattern, where an
    // ordinary miss would return false.
    bool find(const std::u16string&, const std::u16string&, int, bool, bool, int&, int&) override {
        throw std::runtime_error("bad pattern");
    }
};

}  // namespace

TEST(DomUtBaseFind, AnEngineFailureFindsNothing) {
    DocPtr doc = parseDoc("<body><p>abc</p></body>");
    DomUtBase base(doc.get());
    ThrowingRegExp engine;
    // The exception must end inside searchString and count as no hit, even with wrapping on.
    EXPECT_EQ(base.searchString(nullptr, 0, u"(", false, false, true, false, true, false, true,
                                nullptr, 0, &engine),
              nullptr);
    // Starts as true, so the false below shows that the flag is written on the failure path too.
    bool replaced = true;
    EXPECT_EQ(base.replaceStringAll(nullptr, 0, replaced, u"(", u"x", false, false, true, &engine), nullptr);
    EXPECT_FALSE(replaced);
    // A failed pattern leaves the page text as it was.
    EXPECT_EQ(textIn(doc.get(), u"abc")->data(), u"abc");
}
