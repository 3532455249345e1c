// Parts items and list items at the caret: finding them, their neighbours, moving,
// duplicating and removing them (the IDs of a duplicate settled against the page through the
// ID-kind dialog: tests/controls/normalizer_idkind_test.cpp).
#include "editing/VozAdoUtList.h"
#include "editing/VozAdoUtPartsItem.h"

#include "delete_fixture.h"
#include "platform/toolkit/Engineers.h"
#include "platform/windows/Resources.h"
#include "platform/windows/Script.h"

#include <functional>

namespace {

using namespace deltest;

// The search climbs from the caret to a DIV that can be an item. A description box is climbed over
// though it has a class, while a DIV with an ID or a NAME that would otherwise count ends the
// search with no item.
TEST(PartsItem, FoundAroundTheCaretPastDescriptionBoxesButNotPastIds) {
    struct Case {
        const char* name;
        const char* markup;
        const char* needle;
        // How many steps to go up from the caret before the search begins. 9 steps lead out of a
        // page this shallow, so that case finds nothing.
        int level;
        bool classRequired;
        const char* found;  // the item's first text, or null for none
    } cases[] = {
        {"in the item", "<div class=p>item</div>", "item", 0, true, "item"},
        {"in a description box", "<div class=p><div class=\"x zyn-parts-pbox-desc\">desc</div>after</div>", "desc", 0,
         true, "desc"},
        {"a DIV with an id on the way", "<div class=p><div class=q id=box>inner</div></div>", "inner", 0, true, nullptr},
        {"a plain DIV with an id counts only without the class rule", "<div class=p><div id=box>inner</div></div>",
         "inner", 0, false, nullptr},
        {"a named DIV on the way", "<div class=p><div class=q name=n>inner</div></div>", "inner", 0, true, nullptr},
        {"no class when required", "<div>plain</div>", "plain", 0, true, nullptr},
        {"no class allowed", "<div>plain</div>", "plain", 0, false, "plain"},
        {"lifted by level", "<div class=p><p><b>bold</b></p></div>", "bold", 1, true, "bold"},
        {"lifted past the top", "<div class=p>x</div>", "x", 9, true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DocPtr doc = page(c.markup);
        DomUtil du(doc.get());
        // The caret must be set before updateCommandState, which works from where it stands at
        // that moment.
        caretAt(doc.get(), c.needle);
        CVozAdoUtPartsItem parts(&du, c.classRequired);
        parts.updateCommandState(c.level);
        if (!c.found) {
            EXPECT_EQ(parts.getPartsItem(), nullptr);
            continue;
        }
        ASSERT_NE(parts.getPartsItem(), nullptr);
        // Text alone would not tell the right DIV: in the description box case the inner DIV
        // contains "desc" as well. Only the outer one is a child of BODY.
        EXPECT_EQ(parts.getPartsItem()->getParentNode(), doc->getBODYElement());
        EXPECT_NE(zyntest::shape(parts.getPartsItem()).find(c.found), std::string::npos);
    }
}

TEST(PartsItem, NeighboursMustMatchAndTheCommandsMoveCopyAndRemove) {
    DocPtr doc = page("<div class=a>1</div><div class=b>2</div><div class=b>3</div><div class=b>4</div>");
    DomUtil du(doc.get());
    // The object keeps the item that updateCommandState finds, and the commands work on that item
    // rather than looking at the caret again.
    CVozAdoUtPartsItem parts(&du, true);
    caretAt(doc.get(), "2");
    parts.updateCommandState(0);
    EXPECT_EQ(parts.getPrevPartsItem(), nullptr);  // another class
    // With no matching neighbour the move is refused and the page stays as it was; the order is
    // checked on the next line.
    EXPECT_FALSE(parts.upPartsItem());
    EXPECT_EQ(body(doc.get()), "DIV(\"1\") DIV(\"2\") DIV(\"3\") DIV(\"4\")");
    EXPECT_TRUE(parts.downPartsItem());
    EXPECT_EQ(body(doc.get()), "DIV(\"1\") DIV(\"3\") DIV(\"2\") DIV(\"4\")");
    // No new updateCommandState is needed after the move, as the object still holds the moved
    // item. The copy goes right beside it.
    EXPECT_TRUE(parts.clonePartsItem());
    EXPECT_EQ(body(doc.get()), "DIV(\"1\") DIV(\"3\") DIV(\"2\") DIV(\"2\") DIV(\"4\")");

    // With a next item the caret goes to its start; the last one's goes to the end of the
    // one before.
    EXPECT_TRUE(parts.removePartsItem());
    EXPECT_EQ(body(doc.get()), "DIV(\"1\") DIV(\"3\") DIV(\"2\") DIV(\"4\")");
    EXPECT_EQ(caret(doc.get()), "DIV@0");
    // The item held so far has been removed, so the caret is placed anew and the state updated
    // before the next command.
    caretAt(doc.get(), "4");
    parts.updateCommandState(0);
    // "4" has no next item. The caret goes into "2", which has a single text child, so its end is
    // offset 1.
    EXPECT_TRUE(parts.removePartsItem());
    EXPECT_EQ(body(doc.get()), "DIV(\"1\") DIV(\"3\") DIV(\"2\")");
    EXPECT_EQ(caret(doc.get()), "DIV@1");
    caretAt(doc.get(), "1");
    parts.updateCommandState(0);
    // "1" still has a neighbour, but of class b. An item counts as alone when no neighbour matches
    // it, and then it can't be removed.
    EXPECT_FALSE(parts.removePartsItem());  // alone of its kind

    CVozAdoUtPartsItem none(&du, true);
    // Without updateCommandState there is no item, and each command returns false instead of
    // failing.
    EXPECT_FALSE(none.upPartsItem() || none.downPartsItem() || none.clonePartsItem() || none.removePartsItem());
    CVozAdoUtPartsItem noToolbox(nullptr, true);
    // A null toolbox is accepted and simply leads to no item.
    noToolbox.updateCommandState(0);
    EXPECT_EQ(noToolbox.getPartsItem(), nullptr);
}

// One command on one list. The result is what the command returns and the body is the tree
// afterwards, so a refused move must also show an unchanged list.
struct ListCase {
    const char* name;
    const char* markup;
    const char* needle;
    std::function<bool(CVozAdoUtList&)> command;
    bool result;
    const char* body;
};

TEST(ListItem, MovesAndCopiesKeepDefinitionPairsTogether) {
    // Two pairs, a with 1 and b with 2. With the caret in "2", moving up carries b along and gives
    // b, 2, a, 1, the same as moving up from "b" itself. A single step thus passes a whole pair,
    // never half of one.
    const char* dl = "<dl><dt>a</dt><dd>1</dd><dt>b</dt><dd>2</dd></dl>";
    auto up = [](CVozAdoUtList& l) { return l.upListItem(); };
    auto down = [](CVozAdoUtList& l) { return l.downListItem(); };
    auto clone = [](CVozAdoUtList& l) { return l.cloneListItem(); };
    // The first DT and the last DD have no pair beyond them, so the move returns false. A DD with
    // no DT before it moves alone, and an LI has no partner to bring.
    const ListCase cases[] = {
        {"first DT up", dl, "a", up, false, "DL(DT(\"a\") DD(\"1\") DT(\"b\") DD(\"2\"))"},
        {"DT up with its DD", dl, "b", up, true, "DL(DT(\"b\") DD(\"2\") DT(\"a\") DD(\"1\"))"},
        {"DD up with its DT", dl, "2", up, true, "DL(DT(\"b\") DD(\"2\") DT(\"a\") DD(\"1\"))"},
        {"DT down with its DD", dl, "a", down, true, "DL(DT(\"b\") DD(\"2\") DT(\"a\") DD(\"1\"))"},
        {"last DD down", dl, "2", down, false, "DL(DT(\"a\") DD(\"1\") DT(\"b\") DD(\"2\"))"},
        {"lone DD up", "<dl><dd>x</dd><dd>y</dd></dl>", "y", up, true, "DL(DD(\"y\") DD(\"x\"))"},
        {"DT copied with its DD", dl, "a", clone, true,
         "DL(DT(\"a\") DD(\"1\") DT(\"a\") DD(\"1\") DT(\"b\") DD(\"2\"))"},
        {"DD copied with its DT", dl, "2", clone, true,
         "DL(DT(\"a\") DD(\"1\") DT(\"b\") DD(\"2\") DT(\"b\") DD(\"2\"))"},
        {"LI up", "<ul><li>a</li><li>b</li></ul>", "b", up, true, "UL(LI(\"b\") LI(\"a\"))"},
        {"LI down", "<ul><li>a</li><li>b</li></ul>", "a", down, true, "UL(LI(\"b\") LI(\"a\"))"},
        {"LI copied", "<ul><li>a</li><li>b</li></ul>", "a", clone, true, "UL(LI(\"a\") LI(\"a\") LI(\"b\"))"},
    };
    for (const ListCase& c : cases) {
        SCOPED_TRACE(c.name);
        DocPtr doc = page(c.markup);
        DomUtil du(doc.get());
        caretAt(doc.get(), c.needle);
        // Each case gets a new page, toolbox and list object, so no item found in an earlier page
        // is used again.
        CVozAdoUtList list(&du, false);
        list.updateCommandState(0);
        ASSERT_NE(list.getLI(), nullptr);
        EXPECT_EQ(c.command(list), c.result);
        EXPECT_EQ(body(doc.get()), c.body);
    }
}

TEST(ListItem, RemovingTakesThePartnerAndTheOnlyItemTakesTheList) {
    DocPtr doc = page("<dl><dt>a</dt><dd>1</dd><dt>b</dt><dd>2</dd></dl>");
    DomUtil du(doc.get());
    CVozAdoUtList list(&du, false);
    caretAt(doc.get(), "1");
    list.updateCommandState(0);
    // The caret is in the DD, and its DT goes with it. A DT left behind would have lost its
    // description.
    EXPECT_TRUE(list.removeListItem());
    EXPECT_EQ(body(doc.get()), "DL(DT(\"b\") DD(\"2\"))");
    // The caret was in a DD and lands at the start of the remaining DD, not in the DT before it.
    EXPECT_EQ(caret(doc.get()), "DD@0");

    DocPtr one = page("<p>x</p><ul><li>only</li></ul><p>y</p>");
    DomUtil du1(one.get());
    caretAt(one.get(), "only");
    CVozAdoUtList keep(&du1, false);
    keep.updateCommandState(0);
    // With false as the second constructor argument the only item is not removed: the call returns
    // false and the list stays whole.
    EXPECT_FALSE(keep.removeListItem());
    EXPECT_EQ(body(one.get()), "P(\"x\") UL(LI(\"only\")) P(\"y\")");
    // With true, removing the only item takes the UL as well, so no empty list is left. The same
    // page can be used again because the refused call changed nothing.
    CVozAdoUtList whole(&du1, true);
    whole.updateCommandState(0);
    EXPECT_TRUE(whole.removeListItem());
    EXPECT_EQ(body(one.get()), "P(\"x\") P(\"y\")");
    // Offset 1 in the BODY is the gap between the two paragraphs, just where the list stood.
    EXPECT_EQ(caret(one.get()), "BODY@1");

    CVozAdoUtList none(&du1, true);
    // As with parts items, an object whose state was never updated has no item and refuses all
    // four commands.
    EXPECT_FALSE(none.upListItem() || none.downListItem() || none.cloneListItem() || none.removeListItem());
}

}  // namespace
