// Controls driven as the user would: list views re-entered from their own notifications,
// trees that refuse to open, menus picked from the script, context menus from the keyboard
// and the mouse.
#include "platform/windows/ComboBoxCtrl.h"
#include "platform/windows/ListCtrl.h"
#include "platform/windows/Menu.h"
#include "platform/windows/Resources.h"
#include "platform/windows/Script.h"
#include "platform/windows/TreeCtrl.h"
#include "platform/windows/WindowRecord.h"

#include "support/ScriptSteps.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace {

// Parent and list in one object. The handlers record what the list sends, and one of them can
// change the selection while the list is still announcing a change.
class ListParent : public CWnd {
public:
    CListCtrl list;
    std::vector<int> changed;
    std::vector<int> deleted;
    std::vector<CString> events;
    // Row to select in place of the next one chosen; -1 switches the redirection off.
    int redirectTo = -1;

    // Fills five rows, "row 0" to "row 4", with item data 1000 to 1004, so a row can still be
    // recognised after its index has shifted.
    void make(DWORD listStyle = LVS_REPORT | LVS_SINGLESEL) {
        ASSERT_TRUE(CreateEx(0, u"ZynWnd", u"", WS_POPUP | WS_VISIBLE, CRect(100, 100, 400, 300), nullptr, 0));
        ASSERT_TRUE(list.Create(listStyle | WS_VISIBLE | WS_TABSTOP, CRect(0, 0, 300, 200), this, 77));
        list.InsertColumn(0, u"名前", LVCFMT_LEFT, 120);
        list.InsertColumn(1, u"大きさ", LVCFMT_RIGHT, 80);
        for (int i = 0; i < 5; ++i) {
            CString t;
            t.Format(u"row %d", i);
            int at = list.InsertItem(i, t);
            list.SetItemData(at, 1000 + i);
        }
    }

protected:
    void OnItemChanged(NMHDR* h, LRESULT*) {
        auto* n = reinterpret_cast<NMLISTVIEW*>(h);
        // The XOR leaves the bits that changed, so a change of focus alone is ignored: going from
        // selected to selected and focused records nothing.
        if (!((n->uNewState ^ n->uOldState) & LVIS_SELECTED)) return;
        changed.push_back(n->iItem);
        if ((n->uNewState & LVIS_SELECTED) && redirectTo >= 0 && n->iItem != redirectTo) {
            int to = redirectTo;
            // Switched off before the nested call, because SetItemState runs this handler again
            // before it returns. One setting of redirectTo thus gives one redirection.
            redirectTo = -1;
            list.SetItemState(to, LVIS_SELECTED, LVIS_SELECTED);
        }
    }
    void OnDeleteItem(NMHDR* h, LRESULT*) { deleted.push_back(reinterpret_cast<NMLISTVIEW*>(h)->iItem); }
    void OnRClick(NMHDR*, LRESULT*) { events.push_back(u"rclick"); }
    void OnContextMenu(CWnd* w, CPoint p) {
        CString s;
        // A null window is logged as id 0. The point is kept as received: screen coordinates for
        // the mouse, -1,-1 for the keyboard.
        s.Format(u"context %d %d,%d", w ? w->GetDlgCtrlID() : 0, p.x, p.y);
        events.push_back(s);
    }
    void OnKeyDownList(NMHDR* h, LRESULT*) {
        CString s;
        // The virtual key is printed in decimal, so Shift reads "key 16" and Down "key 40".
        s.Format(u"key %u", reinterpret_cast<NMLVKEYDOWN*>(h)->wVKey);
        events.push_back(s);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ListParent, CWnd)
    ON_NOTIFY(LVN_ITEMCHANGED, 77, &ListParent::OnItemChanged)
    ON_NOTIFY(LVN_DELETEITEM, 77, &ListParent::OnDeleteItem)
    ON_NOTIFY(NM_RCLICK, 77, &ListParent::OnRClick)
    ON_NOTIFY(LVN_KEYDOWN, 77, &ListParent::OnKeyDownList)
    ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()

}  // namespace

TEST(ListView, AHandlerSelectingAnotherRowIsReenteredAndOneRowStaysSelected) {
    ListParent p;
    p.make();
    // Row 1 is selected before the redirection is set and the record is cleared afterwards, so
    // only the effects of selecting row 2 are compared.
    p.list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    p.redirectTo = 3;
    p.changed.clear();
    p.list.SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_EQ(p.list.GetSelectedCount(), 1u);
    EXPECT_EQ(p.list.GetNextItem(-1, LVNI_SELECTED), 3);
    // 1 deselected, 2 selected (the handler re-enters), 2 deselected, 3 selected.
    EXPECT_EQ(p.changed, (std::vector<int>{1, 2, 2, 3}));
}

TEST(ListView, DestroyingTheWindowAnnouncesEveryRemainingRow) {
    ListParent p;
    p.make();
    p.list.DeleteItem(0);
    EXPECT_EQ(p.deleted, (std::vector<int>{0}));
    // The rows move up after the deletion: index 0 now holds the former row 1, known by its data
    // 1001.
    EXPECT_EQ(p.list.GetItemData(0), 1001u);
    p.deleted.clear();
    p.DestroyWindow();
    // Four of the five rows were left. Their notifications must arrive while the parent can still
    // handle them; the order is not checked.
    EXPECT_EQ(p.deleted.size(), 4u);
}

TEST(ListView, FindsRectsAndScrollsRowsIntoView) {
    ListParent p;
    p.make();
    // Grows the list to 40 rows, more than fit on the page, so that the last one has to be
    // scrolled to. The new rows get no item data.
    for (int i = 5; i < 40; ++i) p.list.InsertItem(i, u"more");
    LVFINDINFO f;
    f.flags = LVFI_STRING;
    // The text search ignores case, so this matches "row 3".
    f.psz = u"ROW 3";
    EXPECT_EQ(p.list.FindItem(&f), 3);
    f.flags = LVFI_PARAM;
    // With LVFI_PARAM the item data is compared instead of the text: 1004 was given to row 4.
    f.lParam = 1004;
    EXPECT_EQ(p.list.FindItem(&f), 4);
    CRect r;
    ASSERT_TRUE(p.list.GetItemRect(2, &r, LVIR_BOUNDS));
    // The bounds span both columns, 120 + 80 = 200 wide, and row 2 starts two row heights below
    // the header.
    EXPECT_EQ(r, CRect(0, ZYN_LIST_HEADER_HEIGHT + 2 * ZYN_LIST_ROW_HEIGHT, 200, ZYN_LIST_HEADER_HEIGHT + 3 * ZYN_LIST_ROW_HEIGHT));
    EXPECT_EQ(p.list.HitTest(r.CenterPoint()), 2);
    p.list.EnsureVisible(39, FALSE);
    // Scrolling goes just far enough to put row 39 at the bottom. With 10 rows to a page the top
    // would be 39 - 10 + 1 = 30.
    EXPECT_EQ(p.list.GetTopIndex(), 39 - p.list.GetCountPerPage() + 1);
    ASSERT_TRUE(p.list.GetItemRect(39, &r, LVIR_BOUNDS));
    CRect client;
    p.list.GetClientRect(&client);
    // Item rectangles follow the scrolling, so the last row has to end inside the client area.
    EXPECT_LE(r.bottom, client.bottom);
}

TEST(ListView, ContextMenusFromShiftF10AndFromARightClick) {
    ListParent p;
    p.make();
    // Scripted keys go to the focused window, so the list needs the focus first.
    p.list.SetFocus();
    // The click lands 5 pixels below the header, inside row 0.
    ZynScript::steps().shiftF10().rightClickIn(77, CPoint(10, ZYN_LIST_HEADER_HEIGHT + 5)).key(VK_DOWN);
    zyntest::runSteps(&p);
    // Shift itself is a key the list reports.
    ASSERT_EQ(p.events.size(), 5u);
    // F10 itself adds no key event: Shift, a context menu, the right click, its context menu and
    // Down make the five.
    EXPECT_EQ(p.events[0], u"key 16");
    p.events.erase(p.events.begin());
    // The position -1,-1 marks a context menu asked for from the keyboard.
    EXPECT_EQ(p.events[0], u"context 77 -1,-1");
    EXPECT_EQ(p.events[1], u"rclick");
    CPoint screen(10, ZYN_LIST_HEADER_HEIGHT + 5);
    // The click was given in client coordinates but WM_CONTEXTMENU carries screen ones, so the
    // expected point has to be converted.
    p.list.ClientToScreen(&screen);
    CString want;
    want.Format(u"context 77 %d,%d", screen.x, screen.y);
    EXPECT_EQ(p.events[2], want);
    EXPECT_EQ(p.events[3], u"key 40");
    // Down moves on from row 0, where the right click landed.
    EXPECT_EQ(p.list.GetNextItem(-1, LVNI_SELECTED), 1);
}

TEST(ListView, PickingARowByScriptClicksIt) {
    ListParent p;
    p.make();
    // The rows end at index 4, so picking index 9 cannot succeed.
    ZynScript::steps().pickText(77, u"row 4").pick(77, 9);
    zyntest::runSteps(&p);
    EXPECT_EQ(p.list.GetNextItem(-1, LVNI_SELECTED), 4);
    // A step that fails is noted with its reason and does not stop the run; a single entry means
    // the first pick was applied.
    ASSERT_EQ(ZynScript::unapplied().GetSize(), 1);
    EXPECT_EQ(ZynScript::unapplied()[0], u"pick 77 9: not taken by the control");
}

namespace {
// Parent that logs expansions and selections of its tree and can veto the opening of one item.
class TreeParent : public CWnd {
public:
    CTreeCtrl tree;
    // While this is null no real item matches it, so every expansion is allowed.
    HTREEITEM refused = nullptr;
    std::vector<CString> events;

protected:
    void OnExpanding(NMHDR* h, LRESULT* result) {
        auto* n = reinterpret_cast<NMTREEVIEW*>(h);
        // Logged before the answer is given, so refused attempts appear in the record as well.
        events.push_back(u"expanding " + tree.GetItemText(n->itemNew.hItem));
        *result = n->itemNew.hItem == refused;
    }
    void OnExpanded(NMHDR* h, LRESULT*) { events.push_back(u"expanded " + tree.GetItemText(reinterpret_cast<NMTREEVIEW*>(h)->itemNew.hItem)); }
    void OnSelChanged(NMHDR* h, LRESULT*) { events.push_back(u"selected " + tree.GetItemText(reinterpret_cast<NMTREEVIEW*>(h)->itemNew.hItem)); }
    DECLARE_MESSAGE_MAP()
};
// Each tree test has to create its tree with id 5, or none of these handlers runs.
BEGIN_MESSAGE_MAP(TreeParent, CWnd)
    ON_NOTIFY(TVN_ITEMEXPANDING, 5, &TreeParent::OnExpanding)
    ON_NOTIFY(TVN_ITEMEXPANDED, 5, &TreeParent::OnExpanded)
    ON_NOTIFY(TVN_SELCHANGED, 5, &TreeParent::OnSelChanged)
END_MESSAGE_MAP()
}  // namespace

TEST(TreeView, ARefusedExpansionStaysCollapsedWithoutExpanded) {
    TreeParent p;
    ASSERT_TRUE(p.CreateEx(0, u"ZynWnd", u"", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 300), nullptr, 0));
    ASSERT_TRUE(p.tree.Create(WS_VISIBLE | TVS_HASBUTTONS | TVS_LINESATROOT, CRect(0, 0, 200, 200), &p, 5));
    HTREEITEM a = p.tree.InsertItem(u"素材");
    p.tree.InsertItem(u"画像", a);
    HTREEITEM b = p.tree.InsertItem(u"音");
    p.tree.InsertItem(u"効果音", b);
    p.refused = b;
    ZynScript::steps().expand(5, u"素材").expand(5, u"音");
    zyntest::runSteps(&p);
    EXPECT_TRUE(p.tree.GetItemState(a, TVIS_EXPANDED));
    EXPECT_FALSE(p.tree.GetItemState(b, TVIS_EXPANDED));
    // The refused item has its "expanding" entry but no "expanded" one, since the second is sent
    // after an opening that took place.
    EXPECT_EQ(p.events, (std::vector<CString>{u"expanding 素材", u"expanded 素材", u"expanding 音"}));
    // Rows have the fixed height: the third row is 音 (素材, 画像, 音).
    CRect r;
    // FALSE asks for the rectangle of the whole line, not just of the label.
    ASSERT_TRUE(p.tree.GetItemRect(b, &r, FALSE));
    EXPECT_EQ(r.top, 2 * p.tree.GetItemHeight());
    p.tree.SetItemHeight(20);
    // With rows 20 high, y = 45 falls in the third one, which covers 40 to 59.
    EXPECT_EQ(p.tree.HitTest(CPoint(60, 45)), b);
    p.events.clear();
    // A double-click on its label selects 音 and asks again to open it: refused again.
    ZynScript::steps().doubleClickIn(5, CPoint(22, 45));
    zyntest::runSteps(&p);
    EXPECT_EQ(p.tree.GetSelectedItem(), b);
    EXPECT_EQ(p.events, (std::vector<CString>{u"selected 音", u"expanding 音"}));
    EXPECT_FALSE(p.tree.GetItemState(b, TVIS_EXPANDED));
}

TEST(TreeView, KeypadKeysOpenOneLevelOrTheWholeSubtree) {
    TreeParent p;
    ASSERT_TRUE(p.CreateEx(0, u"ZynWnd", u"", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 300), nullptr, 0));
    ASSERT_TRUE(p.tree.Create(WS_VISIBLE | TVS_HASBUTTONS | TVS_LINESATROOT, CRect(0, 0, 200, 200), &p, 5));
    HTREEITEM a = p.tree.InsertItem(u"素材");
    HTREEITEM b = p.tree.InsertItem(u"画像", a);
    HTREEITEM c = p.tree.InsertItem(u"写真", b);
    p.tree.InsertItem(u"風景", c);
    // The keypad keys act on the selected item, so one has to be selected before they are sent.
    p.tree.SelectItem(a);
    p.tree.SendMessage(WM_KEYDOWN, VK_ADD, 0);
    EXPECT_TRUE(p.tree.GetItemState(a, TVIS_EXPANDED));
    EXPECT_FALSE(p.tree.GetItemState(b, TVIS_EXPANDED)) << "plus opens one level";
    // Closing it again makes the multiply key start from a fully collapsed tree.
    p.tree.SendMessage(WM_KEYDOWN, VK_SUBTRACT, 0);
    EXPECT_FALSE(p.tree.GetItemState(a, TVIS_EXPANDED));
    p.events.clear();
    p.tree.SendMessage(WM_KEYDOWN, VK_MULTIPLY, 0);
    // The fourth item has no children and so nothing to open; it is left out of the check.
    for (HTREEITEM h : {a, b, c}) EXPECT_TRUE(p.tree.GetItemState(h, TVIS_EXPANDED));
    // Each opening asks its parent as a user's would.
    EXPECT_EQ(p.events.front(), u"expanding 素材");
}

// A tree that grows as it opens (each opening adds a level below) stops at the depth bound.
namespace {
// Parent that keeps its tree one level ahead of whatever is being opened, so opening a whole
// subtree never runs out of items by itself.
class GrowingTreeParent : public CWnd {
public:
    CTreeCtrl tree;
    int openings = 0;

protected:
    void OnExpanding(NMHDR* h, LRESULT* result) {
        auto* n = reinterpret_cast<NMTREEVIEW*>(h);
        // Counts the requests to open, one for each level here, as each item has a single child.
        ++openings;
        // One level of look-ahead, as an object tree does: every child gets a child.
        for (HTREEITEM k = tree.GetChildItem(n->itemNew.hItem); k; k = tree.GetNextSiblingItem(k))
            if (!tree.GetChildItem(k)) tree.InsertItem(u"more", k);
        *result = 0;
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(GrowingTreeParent, CWnd)
    ON_NOTIFY(TVN_ITEMEXPANDING, 5, &GrowingTreeParent::OnExpanding)
END_MESSAGE_MAP()
}  // namespace

TEST(TreeView, OpeningASubtreeThatGrowsStopsAtTheDepthBound) {
    GrowingTreeParent p;
    ASSERT_TRUE(p.CreateEx(0, u"ZynWnd", u"", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 300), nullptr, 0));
    ASSERT_TRUE(p.tree.Create(WS_VISIBLE | TVS_HASBUTTONS, CRect(0, 0, 200, 200), &p, 5));
    HTREEITEM root = p.tree.InsertItem(u"root");
    // The root needs a child to be expandable at all; the handler supplies the levels below it.
    p.tree.InsertItem(u"more", root);
    p.tree.SelectItem(root);
    p.tree.SendMessage(WM_KEYDOWN, VK_MULTIPLY, 0);
    // The root opens at depth 0 and the bound itself is still opened, hence the one more: a bound
    // of 3 would give openings at depths 0, 1, 2 and 3, four in all.
    EXPECT_EQ(p.openings, CTreeCtrl::kMaxExpandDepth + 1);
}

namespace {
// Owner window that records command ids and counts how often a popup was about to be shown.
class MenuOwner : public CWnd {
public:
    std::vector<UINT> commands;
    int inits = 0;

protected:
    BOOL OnCommand(WPARAM w, LPARAM l) override {
        commands.push_back(LOWORD(w));
        return CWnd::OnCommand(w, l);
    }
    void OnInitMenuPopup(CMenu*, UINT, BOOL) { ++inits; }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(MenuOwner, CWnd)
    ON_WM_INITMENUPOPUP()
END_MESSAGE_MAP()
}  // namespace

TEST(Menus, TrackPopupMenuTakesThePickFromTheScript) {
    MenuOwner owner;
    ASSERT_TRUE(owner.CreateEx(0, u"ZynWnd", u"", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 300), nullptr, 0));
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    menu.AppendMenu(MF_STRING, 31082, u"プラグイン");
    menu.AppendMenu(MF_SEPARATOR);
    menu.AppendMenu(MF_STRING | MF_GRAYED, 31083, u"無効");
    // Each TrackPopupMenu call uses up one pick, so the order here is the order of the calls
    // below.
    ZynScript::steps().menuPick(31082).menuPick(31083).menuPick(31082);
    // TPM_RETURNCMD hands the chosen id back as the result and sends no command, which is why the
    // owner's list is still empty further down.
    EXPECT_EQ(menu.TrackPopupMenu(TPM_RETURNCMD | TPM_RIGHTBUTTON, 5, 5, &owner), 31082);
    // A grayed item cannot be chosen: the result is 0, yet the pick is used up.
    EXPECT_EQ(menu.TrackPopupMenu(TPM_RETURNCMD, 5, 5, &owner), 0);
    EXPECT_TRUE(owner.commands.empty());
    EXPECT_TRUE(menu.TrackPopupMenu(TPM_LEFTALIGN, 5, 5, &owner));
    // Without TPM_RETURNCMD the result only tells success and the command is posted, so it arrives
    // once messages are pumped.
    AfxPumpMessages();
    EXPECT_EQ(owner.commands, (std::vector<UINT>{31082}));
    // All three menus were announced, the one with the grayed pick included.
    EXPECT_EQ(owner.inits, 3);
    // The script has run out: the menu is cancelled.
    EXPECT_EQ(menu.TrackPopupMenu(TPM_RETURNCMD | TPM_NONOTIFY, 5, 5, &owner), 0);
    // TPM_NONOTIFY suppresses the announcement, so the count stays at 3.
    EXPECT_EQ(owner.inits, 3);
    // The separator counts as an item, which puts the grayed one at index 2.
    ASSERT_EQ(zynLastTrackedMenu().items.size(), 3u);
    EXPECT_EQ(zynLastTrackedMenu().items[2].flags & MF_GRAYED, MF_GRAYED);
    EXPECT_EQ(ZynScript::unapplied()[0], u"menu pick 31083: grayed");
}

TEST(Menus, EditedByCommandAndPositionAndLoadedFromResources) {
    ZynMenuTemplate t;
    t.id = 300;
    ZynMenuTemplateItem popup;
    popup.text = u"ファイル";
    popup.flags = MF_POPUP;
    // The fields are id, text, flags and children; the popup's two entries have no children of
    // their own.
    popup.children.push_back({31082, u"開く", 0, {}});
    popup.children.push_back({31084, u"閉じる", 0, {}});
    t.items.push_back(popup);
    ZynResources::addMenu(t);
    {
        CMenu bar;
        ASSERT_TRUE(bar.LoadMenu(300));
        CMenu* file = bar.GetSubMenu(0);
        ASSERT_NE(file, nullptr);
        EXPECT_EQ(file->GetMenuItemCount(), 2);
        // A search by command also looks into submenus, so the bar finds the popup's item. The
        // result is the state before the change.
        EXPECT_EQ(bar.EnableMenuItem(31084, MF_GRAYED), MF_ENABLED);
        EXPECT_EQ(file->GetMenuState(1, MF_BYPOSITION), MF_GRAYED);
        CString text;
        file->GetMenuString(0, text, MF_BYPOSITION);
        EXPECT_EQ(text, u"開く");
        EXPECT_TRUE(file->RemoveMenu(31082, MF_BYCOMMAND));
        // With 31082 gone, 31084 moves from position 1 to 0.
        EXPECT_EQ(file->GetMenuItemID(0), 31084u);
        // An unknown command gives a special value rather than 0, because 0 is MF_ENABLED, a valid
        // state.
        EXPECT_EQ(bar.GetMenuState(99, MF_BYCOMMAND), ZYN_MENU_NO_ITEM);
        EXPECT_TRUE(bar.DeleteMenu(0, MF_BYPOSITION));
        // Deleting the entry destroyed the popup attached to it too, so only the bar is left.
        EXPECT_EQ(zynLiveMenuCount(), 1);
    }
    EXPECT_EQ(zynLiveMenuCount(), 0);
    CMenu missing;
    EXPECT_FALSE(missing.LoadMenu(301));
}

#include "platform/windows/ListBoxCtrl.h"

namespace {
// Keeps the reason and the item state of each drawing request instead of painting.
class OwnerDrawnList : public CListBox {
public:
    std::vector<std::pair<UINT, UINT>> drawn;  // action, state
    void DrawItem(LPDRAWITEMSTRUCT dis) override { drawn.push_back({dis->itemAction, dis->itemState}); }
};
class ListBoxParent : public CWnd {
public:
    int changes = 0;

protected:
    void OnSelChange() { ++changes; }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(ListBoxParent, CWnd)
    ON_LBN_SELCHANGE(9, &ListBoxParent::OnSelChange)
END_MESSAGE_MAP()
}  // namespace

TEST(ListBox, RawMessagesOwnerDrawingAndTheHorizontalExtent) {
    ListBoxParent p;
    ASSERT_TRUE(p.CreateEx(0, u"ZynWnd", u"", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 300), nullptr, 0));
    OwnerDrawnList box;
    // LBS_NOTIFY is needed for the parent to hear of selection changes, and LBS_HASSTRINGS makes
    // an owner-drawn box keep its texts.
    ASSERT_TRUE(box.Create(WS_VISIBLE | LBS_NOTIFY | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | WS_HSCROLL, CRect(0, 0, 100, 100), &p, 9));
    EXPECT_EQ(p.SendDlgItemMessage(9, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"赤")), 0);
    EXPECT_EQ(box.AddString(u"青"), 1);
    EXPECT_EQ(box.InsertString(0, u"緑"), 0);
    // Inserting at 0 moved the other two down: 緑, 赤, 青.
    EXPECT_EQ(box.FindStringExact(-1, u"青"), 2);
    box.SetItemData(2, 42);
    EXPECT_EQ(p.SendDlgItemMessage(9, LB_GETITEMDATA, 2), 42);
    box.SetCurSel(1);
    ASSERT_FALSE(box.drawn.empty());
    EXPECT_EQ(box.drawn.back().first, ODA_SELECT);
    EXPECT_EQ(box.drawn.back().second & ODS_SELECTED, ODS_SELECTED);
    box.drawn.clear();
    box.SetFocus();
    // The focus is part of how an item looks, so gaining it must ask for a redraw.
    ASSERT_FALSE(box.drawn.empty());
    EXPECT_EQ(box.drawn.back().first, ODA_FOCUS);
    EXPECT_EQ(box.drawn.back().second & ODS_FOCUS, ODS_FOCUS);
    EXPECT_EQ(p.changes, 0);  // selecting by program tells nobody
    ZynScript::steps().pickText(9, u"緑");
    zyntest::runSteps(&p);
    EXPECT_EQ(box.GetCurSel(), 0);
    // A pick by the script counts as the user's and is announced once.
    EXPECT_EQ(p.changes, 1);
    box.SetHorizontalExtent(400);
    EXPECT_EQ(box.GetHorizontalExtent(), 400);
    CRect r;
    box.GetItemRect(0, &r);
    // The box is 100 wide, but its items stretch to the horizontal extent so that they can be
    // scrolled.
    EXPECT_EQ(r.Width(), 400);
}

// List boxes and combo boxes keep their items alike, each answering its own raw messages:
// sorted places, insertions before the current item, its removal, a case-blind search that
// wraps round, and owner-drawn items without strings that are their values.
TEST(StringLists, ListBoxesAndComboBoxesKeepTheirItemsAlike) {
    // One row for each kind of control, with its styles and message numbers, so the same steps run
    // on both through raw messages.
    struct Control {
        const char* label;
        const char16_t* className;
        // Makes a fresh control object; it is called twice in each round, for the sorted and for
        // the owner-drawn control.
        std::function<std::unique_ptr<CWnd>()> make;
        DWORD sorted, ownerDrawn;
        UINT add, insert, remove, current, setCurrent, count, text, find, findExact;
    };
    const Control controls[] = {
        {"list box", u"ListBox", [] { return std::make_unique<CListBox>(); }, LBS_SORT, LBS_OWNERDRAWFIXED, LB_ADDSTRING, LB_INSERTSTRING, LB_DELETESTRING, LB_GETCURSEL, LB_SETCURSEL,
         LB_GETCOUNT, LB_GETTEXT, LB_FINDSTRING, LB_FINDSTRINGEXACT},
        {"combo box", u"ComboBox", [] { return std::make_unique<CComboBox>(); }, CBS_SORT | CBS_DROPDOWNLIST, CBS_OWNERDRAWFIXED | CBS_DROPDOWNLIST, CB_ADDSTRING, CB_INSERTSTRING,
         CB_DELETESTRING, CB_GETCURSEL, CB_SETCURSEL, CB_GETCOUNT, CB_GETLBTEXT, CB_FINDSTRING, CB_FINDSTRINGEXACT},
    };
    auto lp = [](const char16_t* t) { return reinterpret_cast<LPARAM>(t); };
    for (const Control& c : controls) {
        SCOPED_TRACE(c.label);
        CWnd parent;
        ASSERT_TRUE(parent.CreateEx(0, u"ZynWnd", u"", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 300), nullptr, 0));
        std::unique_ptr<CWnd> made = c.make();
        CWnd& sorted = *made;
        ASSERT_TRUE(sorted.CreateEx(0, c.className, u"", WS_CHILD | WS_VISIBLE | c.sorted, CRect(0, 0, 100, 100), &parent, 1));
        // The sorted order becomes Apple, fig, pear.
        for (const char16_t* t : {u"pear", u"Apple", u"fig"}) sorted.SendMessage(c.add, 0, lp(t));
        char16_t buffer[16] = {};
        sorted.SendMessage(c.text, 0, lp(buffer));
        EXPECT_EQ(std::u16string_view(buffer), u"Apple") << "sorted case-blind";
        EXPECT_EQ(sorted.SendMessage(c.findExact, static_cast<WPARAM>(-1), lp(u"FIG")), 1);
        // The search starts after item 1: it tries pear, then wraps round to Apple at 0.
        EXPECT_EQ(sorted.SendMessage(c.find, 1, lp(u"a")), 0) << "the search wraps round";
        EXPECT_EQ(sorted.SendMessage(c.find, static_cast<WPARAM>(-1), lp(u"kiwi")), -1);
        // The current item follows an insertion before it and goes with its removal.
        sorted.SendMessage(c.setCurrent, 2);
        // Insertion at a position ignores the sorting: banana, Apple, fig, pear, with pear still
        // current, now at 3.
        EXPECT_EQ(sorted.SendMessage(c.insert, 0, lp(u"banana")), 0);
        EXPECT_EQ(sorted.SendMessage(c.current), 3);
        // Removal returns the number of items left. Taking out Apple moves pear from 3 to 2.
        EXPECT_EQ(sorted.SendMessage(c.remove, 1), 3);
        EXPECT_EQ(sorted.SendMessage(c.current), 2);
        EXPECT_EQ(sorted.SendMessage(c.remove, 2), 2);
        EXPECT_EQ(sorted.SendMessage(c.current), -1);
        // An index past the end is answered with -1 and removes nothing.
        EXPECT_EQ(sorted.SendMessage(c.remove, 7), -1);
        // Owner-drawn without strings: an item is its value, and is found by it.
        std::unique_ptr<CWnd> madeValues = c.make();
        CWnd& values = *madeValues;
        ASSERT_TRUE(values.CreateEx(0, c.className, u"", WS_CHILD | WS_VISIBLE | c.ownerDrawn, CRect(0, 0, 100, 100), &parent, 2));
        for (LPARAM v : {LPARAM{0x51}, LPARAM{0x52}}) values.SendMessage(c.add, 0, v);
        EXPECT_EQ(values.SendMessage(c.count), 2);
        EXPECT_EQ(values.SendMessage(c.findExact, static_cast<WPARAM>(-1), 0x52), 1);
        // The control writes the item's value here in place of text, so the target must be as wide
        // as a pointer.
        std::uintptr_t value = 0;
        values.SendMessage(c.text, 1, reinterpret_cast<LPARAM>(&value));
        EXPECT_EQ(value, 0x52u);
    }
}
