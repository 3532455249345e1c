// The common library's combo boxes: the expanding list width, additions without repeats,
// selection by whole text and case, and the field's text.
#include "platform/common/ZynComboBoxEx.h"
#include "platform/windows/PaintDC.h"
#include "platform/windows/Services.h"

#include <gtest/gtest.h>

namespace {
// Every combo box here is a child of this visible popup, so the popup must exist before make runs;
// a failed CreateEx ends the test in SetUp.
struct ComboFixture : testing::Test {
    CWnd top;
    void SetUp() override {
        ASSERT_TRUE(top.CreateEx(0, u"ZynWnd", u"", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0));
    }
    // The rectangle runs from x 10 to 110, so the field is 100 wide: that is the 100 the width
    // tests compare with. The style has no CBS_SORT, so entries keep the order in which they were
    // added.
    void make(CComboBox& combo, DWORD style = CBS_DROPDOWN) {
        ASSERT_TRUE(combo.Create(style | WS_VISIBLE, CRect(10, 10, 110, 200), &top, 100));
    }
    // Copies the texts out in index order, so that one comparison checks content, order and count
    // together.
    static std::vector<CString> entries(const CComboBox& combo) {
        std::vector<CString> out(static_cast<size_t>(combo.GetCount()));
        for (int i = 0; i < combo.GetCount(); ++i) combo.GetLBText(i, out[static_cast<size_t>(i)]);
        return out;
    }
};
}  // namespace

// The list's width is the larger of two values: the field's own width and the room the widest
// entry needs. The single "a" needs less than 100, so the field decides; the long text then takes
// over.
TEST_F(ComboFixture, DroppedWidthFitsTheWidestEntryButNeverShrinksBelowTheField) {
    CVykExpandComboBox combo;
    make(combo);
    combo.AddString(u"a");
    EXPECT_EQ(combo.AdjustDroppedWidth(), 100);
    EXPECT_EQ(combo.GetDroppedWidth(), 100);

    const CString wide(u"a rather long frame name that needs more room than the field");
    combo.AddString(wide);
    CClientDC dc(&combo);
    const int text = dc.GetTextExtent(wide).cx;
    // Room for the text itself, a border edge on both sides and the vertical scroll bar.
    const int expected = text + 2 * GetSystemMetrics(SM_CXEDGE) + GetSystemMetrics(SM_CXVSCROLL);
    // Guards the sample: were the text to fit in 100, the minimum would decide and the sum above
    // would go untested.
    ASSERT_GT(expected, 100);
    EXPECT_EQ(combo.AdjustDroppedWidth(), expected);
    EXPECT_EQ(combo.GetDroppedWidth(), expected);
}

TEST_F(ComboFixture, AddStringRepeatsOnlyWhenUniqueIsNotAsked) {
    struct Case {
        const char* name;
        int unique, matchCase;
        bool uniqueItems;
        std::vector<CString> after;
        // The index AddString returns: 2 when the third addition is appended, 0 when it finds the
        // "Main" already there and adds nothing.
        int answer;  // of the last addition
    } cases[] = {
        {"plain additions repeat", 0, 0, false, {u"Main", u"main", u"Main"}, 2},
        {"unique ignores case", 1, 0, false, {u"Main"}, 0},
        {"unique with case keeps the other case", 1, 1, false, {u"Main", u"main"}, 0},
        {"the constructor flag makes every addition unique", 0, 0, true, {u"Main"}, 0},
    };
    for (const Case& c : cases) {
        // The second constructor flag makes additions unique even when the call passes 0 for it;
        // the first, tried in the last test, widens the list on dropping.
        CZynComboBoxEx combo(false, c.uniqueItems);
        make(combo);
        combo.AddString(u"Main", c.unique, c.matchCase);
        combo.AddString(u"main", c.unique, c.matchCase);
        EXPECT_EQ(combo.AddString(u"Main", c.unique, c.matchCase), c.answer) << c.name;
        EXPECT_EQ(entries(combo), c.after) << c.name;
        // The next row creates its combo box under the same parent with the same id, so this
        // window goes first.
        combo.DestroyWindow();
    }
}

TEST_F(ComboFixture, SelectStringByStartOrWholeTextWithOrWithoutCase) {
    CZynComboBoxEx combo;
    make(combo);
    // The indexes the rows expect: mainframe 0, Main 1, main 2, side 3. A search by start for
    // "MAIN" therefore stops at 0, while whole text passes over mainframe and stops at 1.
    for (const char16_t* t : {u"mainframe", u"Main", u"main", u"side"}) combo.AddString(t);
    struct Case {
        const char* name;
        // The search begins at the entry after this one, so -1 begins at entry 0. With 2 it tries
        // side, wraps round and finds mainframe at 0.
        int startAfter;
        const char16_t* text;
        int exact, matchCase;
        int expected;
    } cases[] = {
        {"start, case ignored", -1, u"MAIN", 0, 0, 0},
        {"whole text, case ignored", -1, u"MAIN", 1, 0, 1},
        {"whole text with case", -1, u"main", 1, 1, 2},
        {"the search wraps after the start", 2, u"main", 0, 0, 0},
        {"start with case", -1, u"Mai", 0, 1, 1},
        {"no entry", -1, u"mainly", 1, 0, CB_ERR},
    };
    for (const Case& c : cases) {
        // No row expects entry 3, so a selection still there afterwards shows that a failed search
        // leaves it alone.
        combo.SetCurSel(3);
        EXPECT_EQ(combo.SelectString(c.startAfter, CString(c.text), c.exact, c.matchCase), c.expected) << c.name;
        EXPECT_EQ(combo.GetCurSel(), c.expected == CB_ERR ? 3 : c.expected) << c.name;
    }
    // The platform's own: the first entry starting with the text, case ignored.
    EXPECT_EQ(combo.SelectString(-1, u"SI"), 3);
    EXPECT_EQ(combo.SelectString(-1, u"x"), CB_ERR);
}

TEST_F(ComboFixture, EditTextWritesTheFieldOrPicksTheEntryOfAFixedList) {
    CZynComboBoxEx field;
    make(field);
    field.AddString(u"main");
    field.SetCurSel(0);
    EXPECT_EQ(field.GetEditText(), u"main");
    field.SetEditText(u"elsewhere");
    EXPECT_EQ(field.GetEditText(), u"elsewhere");
    // Text written to the field is not added to the list.
    EXPECT_EQ(field.GetCount(), 1);

    // A CBS_DROPDOWNLIST box has no field to type in, so setting its text selects a matching entry
    // instead. Case is ignored, and reading back gives the entry's own spelling.
    CZynComboBoxEx fixed;
    ASSERT_TRUE(fixed.Create(CBS_DROPDOWNLIST | WS_VISIBLE, CRect(120, 10, 220, 200), &top, 101));
    fixed.AddString(u"left");
    fixed.AddString(u"right");
    fixed.SetEditText(u"RIGHT");
    EXPECT_EQ(fixed.GetCurSel(), 1);
    EXPECT_EQ(fixed.GetEditText(), u"right");
}

TEST_F(ComboFixture, AdjustOnDropWidensTheListWhenItDrops) {
    CZynComboBoxEx combo(true, false);
    make(combo);
    combo.AddString(u"a frame name far wider than the field of the combo box");
    // Adding a wide entry does not widen the list by itself; the width changes only with the drop
    // below.
    EXPECT_EQ(combo.GetDroppedWidth(), 100);
    combo.ShowDropDown(TRUE);
    EXPECT_GT(combo.GetDroppedWidth(), 100);

    CZynComboBoxEx plain;
    ASSERT_TRUE(plain.Create(CBS_DROPDOWN | WS_VISIBLE, CRect(120, 10, 220, 200), &top, 101));
    plain.AddString(u"a frame name far wider than the field of the combo box");
    plain.ShowDropDown(TRUE);
    // A box built without the flag keeps the field's width even when dropped.
    EXPECT_EQ(plain.GetDroppedWidth(), 100);
}
