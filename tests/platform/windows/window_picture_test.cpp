// The picture of a window as a person sees it: closed combo boxes at their field's height,
// the visible items of lists and trees with the selection, owner and custom drawing done by
// the parent, a window's own painting, tabs, sliders, progress bars and animations, and the
// live window left as it was.
#include "platform/windows/ButtonCtrl.h"
#include "platform/windows/ComboBoxCtrl.h"
#include "platform/windows/CommonControls.h"
#include "platform/windows/Dialog.h"
#include "platform/windows/EditCtrl.h"
#include "platform/windows/FontMetrics.h"
#include "platform/windows/ImageList.h"
#include "platform/windows/ListBoxCtrl.h"
#include "platform/windows/ListCtrl.h"
#include "platform/windows/PaintDC.h"
#include "platform/windows/ProcessState.h"
#include "platform/windows/PropertySheet.h"
#include "platform/windows/Resources.h"
#include "platform/windows/TabCtrl.h"
#include "platform/windows/TreeCtrl.h"
#include "support/ShippedResources.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <functional>
#include <string>
#include <vector>

namespace {

// The pixels of a part of two pictures that differ.
int differing(const ZynRaster& a, const ZynRaster& b, const CRect& part) {
    // The part is half-open, as a CRect is: right and bottom are not looked at. An empty part
    // gives 0, so a check for 0 says something only when the part has some height and width.
    int n = 0;
    for (int y = part.top; y < part.bottom; ++y)
        for (int x = part.left; x < part.right; ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) ++n;
    return n;
}

// Where a control lies on its dialog's picture.
CRect onPicture(CWnd& dialog, CWnd& control) {
    // Both rectangles are in screen coordinates, and the picture's origin is the dialog's window
    // corner, frame included, not its client corner. With the dialog at (100, 50) and a control
    // from (110, 80) to (160, 100), the result runs from (10, 30) to (60, 50).
    CRect d, r;
    dialog.GetWindowRect(&d);
    control.GetWindowRect(&r);
    r.OffsetRect(-d.left, -d.top);
    return r;
}

// Looks at the text calls recorded with the picture, not at its pixels. The whole string must
// match: "item 1" is not found in a call that drew "item 10".
bool drewText(const ZynRaster& picture, const std::u16string& text) {
    for (const ZynDrawCall& c : picture.callsNamed("DrawText"))
        if (c.text == text) return true;
    return false;
}

// Resets the process-wide state on both sides of a test, since the tests add templates and open
// windows in one process.
class WindowPicture : public ::testing::Test {
protected:
    void SetUp() override { ZynProcessState::resetAll(); }
    void TearDown() override { ZynProcessState::resetAll(); }
};

// Every combo box of every dialog template the library ships: closed, it shows its field
// and, below the field, whatever lies under it, the same as with the combo box hidden.
TEST_F(WindowPicture, AClosedComboBoxCoversNothingBelowItsField) {
    // An ASSERT inside a helper only leaves the helper. This wrapper stops the test as well, so
    // the loop below doesn't run on a document that failed to load.
    pugi::xml_document xml;
    ASSERT_NO_FATAL_FAILURE(zyntest::loadShippedTemplates(xml));
    const UINT hostId = zyntest::kTemplateHostId;
    int checked = 0;
    for (pugi::xml_node d : xml.child("resources").children("dialog")) {
        bool combos = false;
        // rfind with position 0 can match only at the start, so this is a prefix test: any class
        // name that begins with "ComboBox" counts. Once true, the flag stays true for the dialog.
        for (pugi::xml_node c : d.children("control"))
            combos |= std::string(c.attribute("class").value()).rfind("ComboBox", 0) == 0;
        if (!combos) continue;
        const UINT id = d.attribute("id").as_uint();
        SCOPED_TRACE("dialog " + std::to_string(id));
        // A child template (a page) opens inside a window of its own.
        CDialog host, dlg;
        const bool child = std::string(d.attribute("style").value()).find("WS_CHILD") != std::string::npos;
        if (child) {
            // The host is shown before the page is created in it, because a child window is
            // visible only while its parent is.
            ASSERT_TRUE(host.Create(hostId));
            host.ShowWindow(SW_SHOW);
        }
        ASSERT_TRUE(dlg.Create(id, child ? &host : nullptr));
        dlg.ShowWindow(SW_SHOW);
        std::vector<CComboBox*> boxes;
        // Walks the dialog's direct children through the sibling chain; the cast gives null for
        // every other kind of control, which skips it.
        for (CWnd* c = dlg.GetWindow(GW_CHILD); c; c = c->GetWindow(GW_HWNDNEXT))
            if (auto* box = dynamic_cast<CComboBox*>(c)) {
                // Items enough to fill a list, were it drawn.
                for (int i = 0; i < 20; ++i) box->AddString(CString::fromUtf8("item " + std::to_string(i)));
                // Puts "item 0" in the field. The text checks at the end of the loop rest on this
                // choice: "item 0" has to appear, and "item 1" could come only from a drawn list.
                box->SetCurSel(0);
                boxes.push_back(box);
            }
        // A dialog whose template names a combo box must yield one here; with an empty vector the
        // checks below would pass without testing anything.
        ASSERT_FALSE(boxes.empty());
        // Drawn once with every box showing. Each round below hides one box and shows it again, so
        // the two pictures it compares differ by that box alone.
        ZynRaster shown = zynRenderWindowPicture(&dlg);
        for (CComboBox* box : boxes) {
            SCOPED_TRACE("combo box " + std::to_string(box->GetDlgCtrlID()));
            // What lies under it: the picture with it hidden.
            box->ShowWindow(SW_HIDE);
            ZynRaster hidden = zynRenderWindowPicture(&dlg);
            box->ShowWindow(SW_SHOW);
            CRect r = onPicture(dlg, *box);
            // The window's rectangle takes in the room for the list, so the field's height splits
            // it in two. With top 20, bottom 120 and a field of 22, rows 20 to 41 must change when
            // the box is hidden and rows 42 to 119 must not.
            const int field = zynComboClosedHeight(box);
            ASSERT_GT(field, 0);
            ASSERT_LE(field, r.Height());
            EXPECT_EQ(differing(shown, hidden, CRect(r.left, r.top + field, r.right, r.bottom)), 0);
            EXPECT_GT(differing(shown, hidden, CRect(r.left, r.top, r.right, r.top + field)), 0) << "its field is drawn";
            ++checked;
        }
        EXPECT_TRUE(drewText(shown, u"item 0")) << "the selected item shows in the field";
        EXPECT_FALSE(drewText(shown, u"item 1")) << "the list is not drawn";
        dlg.DestroyWindow();
        if (child) host.DestroyWindow();
    }
    // Guards against a run that finds few or no combo boxes and so passes with next to nothing
    // checked.
    EXPECT_GT(checked, 10);
}

// Builds a popup dialog with a single control, whose id is 100; the tests fetch it by that id. The
// style given is added to the child, visible and border styles. The tests read positions back from
// the created window rather than reuse the rectangle passed here.
ZynDialogTemplate oneControl(UINT id, const char16_t* className, DWORD style, const CRect& rect) {
    ZynDialogTemplate t;
    t.id = id;
    t.caption = u"Lists";
    t.style = WS_POPUP | WS_CAPTION;
    t.rect = CRect(0, 0, 200, 120);
    ZynDialogItem item;
    item.id = 100;
    item.className = className;
    item.style = WS_CHILD | WS_VISIBLE | WS_BORDER | style;
    item.rect = rect;
    t.items = {item};
    return t;
}

TEST_F(WindowPicture, ADroppedComboBoxShowsItsList) {
    // The template has to be registered before Create can find it by its id.
    ZynResources::addDialog(oneControl(1901, u"ComboBox", CBS_DROPDOWNLIST | WS_VSCROLL, CRect(5, 5, 120, 100)));
    CDialog dlg;
    ASSERT_TRUE(dlg.Create(1901));
    dlg.ShowWindow(SW_SHOW);
    auto* box = dynamic_cast<CComboBox*>(dlg.GetDlgItem(100));
    ASSERT_NE(box, nullptr);
    for (const char16_t* t : {u"red", u"green", u"blue"}) box->AddString(t);
    box->SetCurSel(1);
    // Taken before the list drops, so that the two pictures differ only by what ShowDropDown
    // changes.
    ZynRaster closed = zynRenderWindowPicture(&dlg);
    box->ShowDropDown(TRUE);
    ZynRaster dropped = zynRenderWindowPicture(&dlg);
    CRect r = onPicture(dlg, *box);
    CRect below(r.left, r.top + zynComboClosedHeight(box), r.right, r.bottom);
    EXPECT_GT(differing(closed, dropped, below), 0);
    // "green" is in the field whether or not the list shows; "red" and "blue" are the texts that
    // prove the list was drawn.
    for (const char16_t* t : {u"red", u"green", u"blue"}) EXPECT_TRUE(drewText(dropped, t)) << CString(t).toUtf8();
    EXPECT_GT(dropped.countPixels(GetSysColor(COLOR_HIGHLIGHT), &below), 0) << "the selected item is highlighted";
    EXPECT_TRUE(drewText(closed, u"green"));
    EXPECT_FALSE(drewText(closed, u"red"));
}

// A dialog that does what a parent of owner-drawn and custom-drawn controls does.
class DrawingParent : public CDialog {
public:
    // Both handlers are optional: an empty std::function tests false, and the message then goes on
    // to CDialog. The value customDraw returns is handed to the control as the parent's answer, so
    // it must be one of the CDRF codes.
    std::function<LRESULT(NMCUSTOMDRAW&)> customDraw;
    std::function<void(DRAWITEMSTRUCT&)> drawItem;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_DRAWITEM && drawItem) {
            drawItem(*reinterpret_cast<DRAWITEMSTRUCT*>(lParam));
            return TRUE;
        }
        if (message == WM_NOTIFY && customDraw) {
            // Every WM_NOTIFY structure begins with an NMHDR, so the code can be read first. Only
            // once it is NM_CUSTOMDRAW may lParam be taken for the larger structure.
            auto* header = reinterpret_cast<NMHDR*>(lParam);
            if (header->code == NM_CUSTOMDRAW) return customDraw(*reinterpret_cast<NMCUSTOMDRAW*>(lParam));
        }
        return CDialog::WindowProc(message, wParam, lParam);
    }
};

// One kind of list for the test below. The rectangle selectedRow gives is in the control's client
// coordinates, and the caller moves it onto the picture. It may be asked for only after fill has
// run, since it reads the item that fill selected.
struct ListCase {
    const char* label;
    const char16_t* className;
    DWORD style;
    std::function<void(CWnd*)> fill;  // three items, the second selected
    std::function<CRect(CWnd*)> selectedRow;
};

TEST_F(WindowPicture, ListsAndTreesDrawTheirVisibleItemsAndTheSelection) {
    const std::vector<ListCase> cases = {
        {"list box", u"ListBox", LBS_NOTIFY,
         [](CWnd* w) {
             auto* l = dynamic_cast<CListBox*>(w);
             for (const char16_t* t : {u"alpha", u"beta", u"表の挿入"}) l->AddString(t);
             l->SetCurSel(1);
         },
         [](CWnd* w) {
             CRect r;
             dynamic_cast<CListBox*>(w)->GetItemRect(1, &r);
             return r;
         }},
        {"list control", u"SysListView32", LVS_REPORT | LVS_SHOWSELALWAYS,
         [](CWnd* w) {
             auto* l = dynamic_cast<CListCtrl*>(w);
             // The report view shows its items in columns, so one has to exist before the items
             // can be seen.
             l->InsertColumn(0, u"名前", LVCFMT_LEFT, 120);
             // Inserting at the current count appends, which gives "beta" the index 1 that the
             // selection and the row lookup use.
             for (const char16_t* t : {u"alpha", u"beta", u"表の挿入"}) l->InsertItem(l->GetItemCount(), t);
             // The second argument is the new state and the third the mask of bits to change, so
             // only the selected bit is touched.
             l->SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
         },
         [](CWnd* w) {
             CRect r;
             dynamic_cast<CListCtrl*>(w)->GetItemRect(1, &r, LVIR_LABEL);
             return r;
         }},
        {"tree control", u"SysTreeView32", TVS_HASBUTTONS | TVS_SHOWSELALWAYS,
         [](CWnd* w) {
             auto* t = dynamic_cast<CTreeCtrl*>(w);
             HTREEITEM a = t->InsertItem(u"alpha");
             HTREEITEM b = t->InsertItem(u"beta");
             t->InsertItem(u"表の挿入");
             // Goes under "alpha", which is never expanded, so it exists in the tree but must not
             // appear in the picture.
             t->InsertItem(u"hidden child", a);
             t->SelectItem(b);
         },
         [](CWnd* w) {
             auto* t = dynamic_cast<CTreeCtrl*>(w);
             CRect r;
             // TRUE asks for the rectangle of the item's text alone, without the indent and button
             // to its left. The next line keeps just its first ten pixels, which is enough to meet
             // the marking.
             t->GetItemRect(t->GetSelectedItem(), &r, TRUE);
             r.right = r.left + 10;
             return r;
         }},
    };
    UINT id = 1910;
    for (const ListCase& c : cases) {
        SCOPED_TRACE(c.label);
        // The id is raised before use, so the three cases register 1911 to 1913 and none replaces
        // another's template.
        ZynResources::addDialog(oneControl(++id, c.className, c.style, CRect(5, 5, 150, 100)));
        CDialog dlg;
        ASSERT_TRUE(dlg.Create(id));
        dlg.ShowWindow(SW_SHOW);
        CWnd* control = dlg.GetDlgItem(100);
        ASSERT_NE(control, nullptr);
        c.fill(control);
        ZynRaster picture = zynRenderWindowPicture(&dlg);
        for (const char16_t* t : {u"alpha", u"beta", u"表の挿入"}) EXPECT_TRUE(drewText(picture, t)) << CString(t).toUtf8();
        EXPECT_FALSE(drewText(picture, u"hidden child")) << "an item under a closed one is not drawn";
        CRect row = c.selectedRow(control);
        // From client to screen coordinates, then by the dialog's corner onto the picture: the
        // same origin onPicture uses, done by hand because a row is not a window.
        control->ClientToScreen(&row);
        CRect d;
        dlg.GetWindowRect(&d);
        row.OffsetRect(-d.left, -d.top);
        // Highlighted, or grey where a selection is kept shown without the focus.
        EXPECT_GT(picture.countPixels(GetSysColor(COLOR_HIGHLIGHT), &row) + picture.countPixels(GetSysColor(COLOR_3DFACE), &row), 0)
            << "the selected item is marked";
        dlg.DestroyWindow();
    }
}

// A list view in each view the library uses draws every item it shows with its picture
// from the view's image list (the large one in the icon view, the small one elsewhere) and
// its label; with more items than fit it shows its scroll bar (the horizontal one in the
// list view, whose items run in columns), which scrolls by whole lines down to the last
// item; with few items it shows none.
TEST_F(WindowPicture, ListViewsDrawTheirPicturesInEveryViewAndScrollWhatDoesNotFit) {
    const COLORREF colours[3] = {RGB(200, 0, 0), RGB(0, 160, 0), RGB(0, 0, 200)};
    // Makes a strip of three squares side by side, each with a white margin of two pixels. At size
    // 16 the strip is 48 by 16 and the second square fills x 18 to 29, which leaves 12 by 12
    // coloured pixels in each picture.
    auto pictures = [&](int size) {
        ZynRaster strip(3 * size, size, RGB(255, 255, 255));
        for (int i = 0; i < 3; ++i)
            for (int y = 2; y < size - 2; ++y)
                for (int x = 2; x < size - 2; ++x) strip.setPixel(i * size + x, y, colours[i]);
        return strip;
    };
    CBitmap large, small;
    ASSERT_TRUE(large.CreateFromRaster(pictures(32)));
    ASSERT_TRUE(small.CreateFromRaster(pictures(16)));
    CImageList largeList, smallList;
    ASSERT_TRUE(largeList.Create(32, 32, ILC_COLOR24 | ILC_MASK, 3, 1));
    ASSERT_TRUE(smallList.Create(16, 16, ILC_COLOR24 | ILC_MASK, 3, 1));
    // White is the mask colour, so the margins become transparent and only the coloured squares
    // are drawn. The strip is three pictures wide, and one Add takes in all three.
    largeList.Add(&large, RGB(255, 255, 255));
    smallList.Add(&small, RGB(255, 255, 255));
    // One view and what is expected of it; bar is compared for equality later, so it names the
    // only scroll bar that may show.
    struct Case {
        const char* label;
        DWORD view;
        int type;        // the image list drawn
        int size;        // its pictures' size
        DWORD bar;       // the bar shown when the items do not fit
    };
    const std::vector<Case> cases = {
        {"icon", LVS_ICON, LVSIL_NORMAL, 32, WS_VSCROLL},
        {"small icon", LVS_SMALLICON, LVSIL_SMALL, 16, WS_VSCROLL},
        {"list", LVS_LIST, LVSIL_SMALL, 16, WS_HSCROLL},
        {"report", LVS_REPORT, LVSIL_SMALL, 16, WS_VSCROLL},
    };
    auto itemName = [](int i) { return CString::fromUtf8("item " + std::to_string(i)); };
    UINT id = 1960;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ZynResources::addDialog(oneControl(++id, u"SysListView32", c.view | LVS_SHOWSELALWAYS, CRect(5, 5, 185, 105)));
        CDialog dlg;
        ASSERT_TRUE(dlg.Create(id));
        dlg.ShowWindow(SW_SHOW);
        auto* list = dynamic_cast<CListCtrl*>(dlg.GetDlgItem(100));
        ASSERT_NE(list, nullptr);
        // Only the list matching the view is set, so pictures can come from nowhere else.
        list->SetImageList(c.type == LVSIL_NORMAL ? &largeList : &smallList, c.type);
        if (c.view == LVS_REPORT) list->InsertColumn(0, u"名前", LVCFMT_LEFT, 150);
        // Picture i % 3 is the same rule the colour check uses later: item 4 gets picture 1, the
        // green one.
        for (int i = 0; i < 2; ++i) list->InsertItem(i, itemName(i), i % 3);
        EXPECT_FALSE(list->GetStyle() & (WS_VSCROLL | WS_HSCROLL)) << "two items fit: no bar";
        // Goes on from index 2, so that the first check sees a list of two items and the next the
        // same list with items 0 to 39.
        for (int i = 2; i < 40; ++i) list->InsertItem(i, itemName(i), i % 3);
        // Both bar bits are masked and compared with the one expected, so a second bar showing
        // beside it fails as well.
        EXPECT_EQ(list->GetStyle() & (WS_VSCROLL | WS_HSCROLL), c.bar) << "forty items do not fit";
        ZynRaster picture = zynRenderWindowPicture(&dlg);
        CRect client, d;
        // Read only now that the bar is showing, because the bar takes its room from the client
        // area.
        list->GetClientRect(&client);
        dlg.GetWindowRect(&d);
        int drawn = 0;
        for (int i = 0; i < list->GetItemCount(); ++i) {
            CRect cell, icon;
            list->GetItemRect(i, &cell, LVIR_BOUNDS);
            // Items cut by an edge or out of sight are passed over; what is checked is that each
            // item lying wholly inside is drawn in full.
            if (cell.left < 0 || cell.top < 0 || cell.right > client.right || cell.bottom > client.bottom) continue;
            ++drawn;
            EXPECT_TRUE(drewText(picture, (itemName(i)).str())) << i;
            list->GetItemRect(i, &icon, LVIR_ICON);
            list->ClientToScreen(&icon);
            icon.OffsetRect(-d.left, -d.top);
            // The least count is the square without its margins: 12 * 12 = 144 for small pictures
            // and 28 * 28 = 784 for large ones.
            EXPECT_GE(picture.countPixels(colours[i % 3], &icon), (c.size - 4) * (c.size - 4)) << "the picture of item " << i;
        }
        // At least three whole items must have gone through the checks above; otherwise the loop
        // could pass by skipping everything.
        EXPECT_GT(drawn, 2);
        EXPECT_FALSE(drewText(picture, u"item 39")) << "the last item lies beyond the edge";
        // The bar's end scrolls the last item into view, whole.
        list->SendMessage(c.bar == WS_HSCROLL ? WM_HSCROLL : WM_VSCROLL, SB_BOTTOM);
        CRect last;
        list->GetItemRect(39, &last, LVIR_BOUNDS);
        EXPECT_TRUE(last.left >= 0 && last.top >= 0 && last.right <= client.right && last.bottom <= client.bottom);
        EXPECT_TRUE(drewText(zynRenderWindowPicture(&dlg), u"item 39"));
        // Scrolled back to the top, a pick far down is scrolled into view as well.
        list->SendMessage(c.bar == WS_HSCROLL ? WM_HSCROLL : WM_VSCROLL, SB_TOP);
        // The start has to be known: were the list still at its end, item 30 might be in sight
        // already and EnsureVisible would have nothing to do.
        EXPECT_EQ(list->GetTopIndex(), 0);
        // FALSE asks for the whole item; with TRUE a partly visible one would be enough, and the
        // check of all four edges could fail.
        list->EnsureVisible(30, FALSE);
        CRect picked;
        list->GetItemRect(30, &picked, LVIR_BOUNDS);
        EXPECT_TRUE(picked.left >= 0 && picked.top >= 0 && picked.right <= client.right && picked.bottom <= client.bottom);
        // A click on an item's picture finds it.
        CRect icon;
        list->GetItemRect(30, &icon, LVIR_ICON);
        UINT flags = 0;
        // HitTest takes client coordinates, which GetItemRect gives, so the point needs no
        // conversion here. The flags must name the icon, not just the item.
        EXPECT_EQ(list->HitTest(icon.CenterPoint(), &flags), 30);
        EXPECT_EQ(flags, LVHT_ONITEMICON);
        dlg.DestroyWindow();
    }
}

// A disabled list box, list view (in the report and the icon view), tree, combo box and edit
// are drawn in the disabled look: grey text on the face colour and no highlight, where the
// same control enabled is white with its choice highlighted.
TEST_F(WindowPicture, DisabledListsCombosAndEditsAreGreyWithoutHighlight) {
    struct Case {
        const char* label;
        const char16_t* className;
        DWORD style;
        std::function<void(CWnd*)> fill;
        bool highlights;  // the enabled control shows a highlighted choice
    };
    // Shared by the report and the icon view. The column matters to the report alone; the selected
    // item is index 1 in both.
    auto listView = [](CWnd* w) {
        auto* l = dynamic_cast<CListCtrl*>(w);
        l->InsertColumn(0, u"名前", LVCFMT_LEFT, 120);
        for (const char16_t* t : {u"alpha", u"beta", u"表の挿入"}) l->InsertItem(l->GetItemCount(), t);
        l->SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    };
    const std::vector<Case> cases = {
        {"list box", u"ListBox", LBS_NOTIFY,
         [](CWnd* w) {
             auto* l = dynamic_cast<CListBox*>(w);
             for (const char16_t* t : {u"alpha", u"beta", u"表の挿入"}) l->AddString(t);
             l->SetCurSel(1);
         },
         true},
        {"report", u"SysListView32", LVS_REPORT | LVS_SHOWSELALWAYS, listView, true},
        {"icon view", u"SysListView32", LVS_ICON | LVS_SHOWSELALWAYS, listView, true},
        {"tree", u"SysTreeView32", TVS_SHOWSELALWAYS,
         [](CWnd* w) {
             auto* t = dynamic_cast<CTreeCtrl*>(w);
             t->InsertItem(u"alpha");
             // The handle of the new item goes straight to SelectItem, so "beta" is the choice
             // here as in the other lists.
             t->SelectItem(t->InsertItem(u"beta"));
         },
         true},
        {"simple combo box", u"ComboBox", CBS_SIMPLE,
         [](CWnd* w) {
             auto* c = dynamic_cast<CComboBox*>(w);
             for (const char16_t* t : {u"alpha", u"beta", u"表の挿入"}) c->AddString(t);
             c->SetCurSel(1);
         },
         true},
        {"edit", u"Edit", ES_AUTOHSCROLL, [](CWnd* w) { w->SetWindowText(u"表の挿入"); }, false},
    };
    UINT id = 2010;
    for (const Case& c : cases) {
        // Each state gets a dialog of its own, so nothing carries over from enabled to disabled.
        // Six cases in two states use the ids 2011 to 2022.
        for (bool enabled : {true, false}) {
            SCOPED_TRACE(std::string(c.label) + (enabled ? " enabled" : " disabled"));
            ZynResources::addDialog(oneControl(++id, c.className, c.style, CRect(5, 5, 150, 100)));
            CDialog dlg;
            ASSERT_TRUE(dlg.Create(id));
            dlg.ShowWindow(SW_SHOW);
            CWnd* control = dlg.GetDlgItem(100);
            ASSERT_NE(control, nullptr);
            c.fill(control);
            control->EnableWindow(enabled);
            // With the focus, a choice is drawn in the highlight colour; without it a list may
            // mark it in grey, and the highlight count below would be 0.
            if (enabled) control->SetFocus();
            ZynRaster picture = zynRenderWindowPicture(&dlg);
            // Inside the control's border (a combo box's list, inside its frame).
            CRect inside = onPicture(dlg, *control);
            // The view compares the characters, where two bare pointers would compare addresses.
            // For a combo box the field is cut off the top, so that the counts are about its list.
            if (c.className == std::u16string_view(u"ComboBox")) inside.top += zynComboClosedHeight(control);
            // Takes two pixels off each side, so the border's colours don't enter the counts. The
            // checks for exactly 0 depend on that.
            inside.DeflateRect(2, 2);
            // More than half the area must have the background's colour, which leaves room for
            // text and highlight. An inside of 136 by 96 is 13056 pixels, so over 6528 are needed.
            const int area = inside.Width() * inside.Height();
            const int white = picture.countPixels(GetSysColor(COLOR_WINDOW), &inside);
            const int face = picture.countPixels(GetSysColor(COLOR_3DFACE), &inside);
            const int highlight = picture.countPixels(GetSysColor(COLOR_HIGHLIGHT), &inside);
            if (enabled) {
                EXPECT_GT(white, area / 2) << "white";
                if (c.highlights) {
                    EXPECT_GT(highlight, 0) << "the choice highlighted";
                }
                continue;
            }
            // The background has to turn to the face colour, not merely lose its white. The zero
            // counts then rule out any remnant of the enabled look, and the grey count shows that
            // the text is still drawn.
            EXPECT_GT(face, area / 2) << "the face colour behind the items";
            EXPECT_EQ(white, 0);
            EXPECT_EQ(highlight, 0) << "no highlight";
            EXPECT_EQ(picture.countPixels(GetSysColor(COLOR_WINDOWTEXT), &inside), 0) << "no black text";
            EXPECT_GT(picture.countPixels(GetSysColor(COLOR_GRAYTEXT), &inside), 0) << "grey text";
            dlg.DestroyWindow();
        }
    }
}

// A report whose columns are wider than the list shows a horizontal bar under them; scrolled
// to its end it shows the last column whole, and the first one out of sight.
TEST_F(WindowPicture, AReportWiderThanTheListShowsAHorizontalBarAndScrolls) {
    ZynResources::addDialog(oneControl(2030, u"SysListView32", LVS_REPORT, CRect(5, 5, 150, 100)));
    CDialog dlg;
    ASSERT_TRUE(dlg.Create(2030));
    dlg.ShowWindow(SW_SHOW);
    auto* list = dynamic_cast<CListCtrl*>(dlg.GetDlgItem(100));
    ASSERT_NE(list, nullptr);
    const char16_t* titles[] = {u"ファイル名", u"種類", u"代替テキスト"};
    // Three columns of 120 make 360 pixels, which must be more than the list's client width for
    // the bar to appear.
    for (int col = 0; col < 3; ++col) list->InsertColumn(col, titles[col], LVCFMT_LEFT, 120);
    list->InsertItem(0, u"top.html");
    // Column 2 begins 240 pixels in, so its text belongs to the part that scrolling has to bring
    // into view.
    list->SetItemText(0, 2, u"表紙の写真");
    // Everything below measures the bar, so the test stops here if there is none.
    ASSERT_TRUE(list->GetStyle() & WS_HSCROLL);
    CRect window = onPicture(dlg, *list), client;
    list->GetClientRect(&client);
    list->ClientToScreen(&client);
    CRect d;
    dlg.GetWindowRect(&d);
    client.OffsetRect(-d.left, -d.top);
    // The bar lies outside the client area, between the client's bottom and the window's. The last
    // row is left out as the border.
    CRect bar(client.left, client.bottom, client.right, window.bottom - 1);
    ZynRaster before = zynRenderWindowPicture(&dlg);
    EXPECT_GT(before.countPixels(GetSysColor(COLOR_3DFACE), &bar), bar.Width()) << "the bar's arrows and thumb";
    EXPECT_TRUE(drewText(before, u"top.html"));
    list->SendMessage(WM_HSCROLL, SB_RIGHT);
    ZynRaster after = zynRenderWindowPicture(&dlg);
    // The contents must move as well as the thumb; the check of the bar's strip at the end covers
    // the thumb.
    EXPECT_GT(differing(before, after, client), 0);
    EXPECT_TRUE(drewText(after, u"代替テキスト"));
    EXPECT_TRUE(drewText(after, u"表紙の写真"));
    EXPECT_GT(differing(before, after, bar), 0) << "the thumb moved";
}

TEST_F(WindowPicture, OwnerAndCustomDrawingShowWhatTheParentDraws) {
    // Two controls that ask their parent to draw, in two ways: the list sends custom draw
    // notifications and the button sends WM_DRAWITEM.
    ZynDialogTemplate t = oneControl(1920, u"SysListView32", LVS_REPORT, CRect(5, 5, 150, 80));
    ZynDialogItem swatch;
    swatch.id = 101;
    swatch.className = u"Button";
    swatch.style = WS_CHILD | WS_VISIBLE | BS_OWNERDRAW;
    swatch.rect = CRect(160, 5, 180, 17);
    t.items.push_back(swatch);
    ZynResources::addDialog(t);
    DrawingParent dlg;
    const COLORREF magenta = RGB(255, 0, 255), green = RGB(0, 200, 0);
    std::vector<DWORD> stages;
    dlg.drawItem = [&](DRAWITEMSTRUCT& dis) {
        if (CDC* dc = CDC::FromHandle(dis.hDC)) dc->FillSolidRect(&dis.rcItem, magenta);
    };
    // Answers by stage. Item 0 falls through to the default drawing, item 1 gets a background
    // colour and item 2 is drawn here, so one picture shows all three answers.
    dlg.customDraw = [&](NMCUSTOMDRAW& nm) -> LRESULT {
        stages.push_back(nm.dwDrawStage);
        // The control sends item stages only when the first stage is answered this way; without it
        // neither of the branches below would be reached.
        if (nm.dwDrawStage == CDDS_PREPAINT) return CDRF_NOTIFYITEMDRAW;
        if (nm.dwDrawStage == CDDS_ITEMPREPAINT && nm.dwItemSpec == 1) {
            // The colour fields belong to the list view's own structure, which begins with
            // NMCUSTOMDRAW, so the reference can be widened. CDRF_NEWFONT tells the control that
            // the drawing attributes have changed.
            reinterpret_cast<NMLVCUSTOMDRAW&>(nm).clrTextBk = green;
            return CDRF_NEWFONT;
        }
        if (nm.dwDrawStage == CDDS_ITEMPREPAINT && nm.dwItemSpec == 2) {
            // The parent draws this item itself.
            if (CDC* dc = CDC::FromHandle(nm.hdc)) dc->FillSolidRect(&nm.rc, magenta);
            return CDRF_SKIPDEFAULT;
        }
        return CDRF_DODEFAULT;
    };
    ASSERT_TRUE(dlg.Create(1920));
    dlg.ShowWindow(SW_SHOW);
    auto* list = dynamic_cast<CListCtrl*>(dlg.GetDlgItem(100));
    ASSERT_NE(list, nullptr);
    list->InsertColumn(0, u"名前", LVCFMT_LEFT, 120);
    for (const char16_t* text : {u"alpha", u"beta", u"gamma"}) list->InsertItem(list->GetItemCount(), text);
    ZynRaster picture = zynRenderWindowPicture(&dlg);
    CRect button = onPicture(dlg, *dlg.GetDlgItem(101));
    // Every pixel of the button must be the owner's: an added border or caption would lower the
    // count.
    EXPECT_EQ(picture.countPixels(magenta, &button), button.Width() * button.Height()) << "the owner drew the button";
    CRect beta, gamma;
    list->GetItemRect(1, &beta, LVIR_BOUNDS);
    list->GetItemRect(2, &gamma, LVIR_BOUNDS);
    // Moves both rows from client coordinates onto the picture, in place through the pointers.
    for (CRect* r : {&beta, &gamma}) {
        list->ClientToScreen(r);
        CRect d;
        dlg.GetWindowRect(&d);
        r->OffsetRect(-d.left, -d.top);
    }
    EXPECT_GT(picture.countPixels(green, &beta), 0) << "the parent's colour for the item";
    EXPECT_EQ(picture.countPixels(magenta, &gamma), gamma.Width() * gamma.Height()) << "the parent drew the item";
    EXPECT_TRUE(drewText(picture, u"beta"));
    EXPECT_FALSE(drewText(picture, u"gamma")) << "an item the parent drew is not drawn again";
    ASSERT_FALSE(stages.empty());
    EXPECT_EQ(stages.front(), CDDS_PREPAINT);
    // The handlers hold references to stages and the colours, which are declared after dlg and so
    // go first at the end of the scope. Destroying the window here ends its messages while they
    // still exist.
    dlg.DestroyWindow();
}

// A window of the application's own shows what its WM_PAINT draws, not its window text; the
// live window's pixels and waiting update area stay as they were.
class PaintedWindow : public CWnd {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_PAINT) {
            // The paint DC's constructor begins painting, which clears the window's waiting update
            // area, and its destructor ends it. A WM_PAINT handled without this would keep coming.
            CPaintDC dc(this);
            CRect c;
            GetClientRect(&c);
            dc.FillSolidRect(&c, RGB(0, 0, 255));
            ++paints;
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
    // Counts each WM_PAINT handled, whatever caused it.
    int paints = 0;
};

TEST_F(WindowPicture, AWindowsOwnPaintingShowsAndTheLiveWindowIsLeftAlone) {
    ZynDialogTemplate t = oneControl(1930, u"Static", 0, CRect(5, 5, 50, 20));
    ZynResources::addDialog(t);
    CDialog dlg;
    ASSERT_TRUE(dlg.Create(1930));
    dlg.ShowWindow(SW_SHOW);
    PaintedWindow canvas;
    // The window is of the Static class and has a text, but PaintedWindow sees WM_PAINT first and
    // doesn't pass it on, so the class never draws that text.
    ASSERT_TRUE(canvas.CreateEx(0, u"Static", u"canvas text", WS_CHILD | WS_VISIBLE, CRect(10, 40, 110, 90), &dlg, 200));
    // Lets the paints due from creation happen now, so the pixels saved below are settled and the
    // only paint waiting later is the one Invalidate asks for.
    AfxPumpMessages();
    ZynRaster* live = zynWindowRaster(&dlg);
    ASSERT_NE(live, nullptr);
    const std::vector<COLORREF> before = live->pixels();
    // Leaves a paint waiting on purpose: no messages are pumped before the picture is drawn.
    canvas.Invalidate();
    ZynRaster picture = zynRenderWindowPicture(&dlg);
    CRect r = onPicture(dlg, canvas);
    EXPECT_EQ(picture.countPixels(RGB(0, 0, 255), &r), r.Width() * r.Height());
    EXPECT_EQ(live->pixels(), before) << "the picture is drawn apart from the window";
    // Read after the picture, so paints made for drawing it are not taken for the waiting one. The
    // next pump must then add exactly one.
    const int painted = canvas.paints;
    AfxPumpMessages();
    EXPECT_EQ(canvas.paints, painted + 1) << "the waiting paint still comes";
    dlg.DestroyWindow();
}

// The pixels of a part of a picture that are not the dialogs' grey.
int notFace(const ZynRaster& picture, const CRect& part) {
    int n = 0;
    for (int y = part.top; y < part.bottom; ++y)
        for (int x = part.left; x < part.right; ++x)
            if (picture.pixel(x, y) != GetSysColor(COLOR_3DFACE)) ++n;
    return n;
}

// The mean x of the pixels of one colour in a part; -1 when there is none.
double meanX(const ZynRaster& picture, const CRect& part, COLORREF color) {
    // Matches the exact colour only. Pixels at x 10, 11 and 12 give 11. A real position on the
    // picture is never negative, so -1 can't be mistaken for one.
    double sum = 0;
    int n = 0;
    for (int y = part.top; y < part.bottom; ++y)
        for (int x = part.left; x < part.right; ++x)
            if (picture.pixel(x, y) == color) sum += x, ++n;
    return n ? sum / n : -1;
}

// A property sheet of the layout and effect pages: the row of tabs with their texts whole,
// the speed slider's channel and its thumb where its position is, the preview's frame.
TEST_F(WindowPicture, TabsSlidersAndAnimationsAreDrawn) {
    // ZYN_SOURCE_DIR is a string literal, joined to the path at compile time. The page templates
    // used below have to be loaded before the sheet is created.
    CString error;
    ASSERT_TRUE(ZynResources::loadFile(CString::fromUtf8(ZYN_SOURCE_DIR "/resources/zynedit.xml"), &error)) << error.toUtf8();
    CPropertySheet sheet(u"レイヤー");
    CPropertyPage layout(1352), effect(1302);
    sheet.AddPage(&layout);
    sheet.AddPage(&effect);
    ASSERT_TRUE(sheet.Create(nullptr, WS_POPUP | WS_CAPTION | WS_VISIBLE));
    CTabCtrl* tabs = sheet.GetTabControl();
    ASSERT_EQ(tabs->GetItemCount(), 2);
    ZynRaster picture = zynRenderWindowPicture(&sheet);
    LOGFONT font{};
    // The text is measured in the stock GUI font, so the check on the tab's width holds only while
    // the tabs use that font.
    CFont::FromHandle(static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)))->GetLogFont(&font);
    const char16_t* texts[] = {u"レイアウト", u"効果"};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(CString(texts[i]).toUtf8());
        CRect tab;
        ASSERT_TRUE(tabs->GetItemRect(i, &tab));
        tabs->ClientToScreen(&tab);
        CRect top;
        sheet.GetWindowRect(&top);
        tab.OffsetRect(-top.left, -top.top);
        EXPECT_TRUE(drewText(picture, texts[i]));
        // Six pixels must remain beside the text: one 50 pixels wide needs a tab of at least 56.
        EXPECT_LE(ZynGdi::textWidth(font, texts[i]) + 6, tab.Width()) << "the text fits its tab";
        EXPECT_GT(notFace(picture, tab), tab.Width()) << "the tab's edges and text";
    }

    // The effect page is the second one added, index 1. It has to be the active page for its
    // slider and animation to show in the sheet's picture.
    ASSERT_TRUE(sheet.SetActivePage(1));
    auto* slider = dynamic_cast<CSliderCtrl*>(effect.GetDlgItem(20818));
    auto* animation = dynamic_cast<CAnimateCtrl*>(effect.GetDlgItem(20817));
    ASSERT_NE(slider, nullptr);
    ASSERT_NE(animation, nullptr);
    // The two positions drawn are the ends of this range, which puts the thumb as far apart as it
    // can be.
    slider->SetRange(1, 5);
    slider->SetPos(1);
    ZynRaster slow = zynRenderWindowPicture(&sheet);
    slider->SetPos(5);
    ZynRaster fast = zynRenderWindowPicture(&sheet);
    const CRect track = onPicture(sheet, *slider);
    EXPECT_GT(slow.countPixels(RGB(255, 255, 255), &track), track.Width()) << "the channel";
    // The thumb is found by the mean x of its colour. If it is missing, the -1 fails the check on
    // left, and for right it fails the comparison with the last third.
    const double left = meanX(slow, track, RGB(64, 64, 64)), right = meanX(fast, track, RGB(64, 64, 64));
    ASSERT_GT(left, 0) << "the thumb";
    // On a track starting at 30 and 90 wide, the thumb must lie left of 60 at the lowest position
    // and right of 90 at the highest.
    EXPECT_LT(left, track.left + track.Width() / 3.0);
    EXPECT_GT(right, track.left + track.Width() * 2 / 3.0);

    const CRect preview = onPicture(sheet, *animation);
    // Counted before a clip is opened, so that the last check can ask for clearly more than the
    // frame.
    const int frame = notFace(fast, preview);
    // Width plus height is half the way round, so a frame with two of its sides in another colour
    // than the face still passes.
    EXPECT_GE(frame, preview.Width() + preview.Height()) << "the frame";
    ASSERT_TRUE(animation->Open(1u));
    EXPECT_GT(notFace(zynRenderWindowPicture(&sheet), preview), frame + preview.Width()) << "an open clip";
    sheet.DestroyWindow();
}

// The progress bar fills as its position grows.
TEST_F(WindowPicture, AProgressBarFillsWithItsPosition) {
    CString error;
    ASSERT_TRUE(ZynResources::loadFile(CString::fromUtf8(ZYN_SOURCE_DIR "/resources/zynedit.xml"), &error)) << error.toUtf8();
    CDialog dlg;
    ASSERT_TRUE(dlg.Create(1492));
    dlg.ShowWindow(SW_SHOW);
    auto* bar = dynamic_cast<CProgressCtrl*>(dlg.GetDlgItem(24032));
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(bar->IsWindowVisible());
    const CRect r = onPicture(dlg, *bar);
    std::vector<int> filled;
    // The bar's range is not set here, so the checks rely on its running from 0 to 100, the
    // control's default.
    for (int pos : {0, 30, 60, 100}) {
        bar->SetPos(pos);
        filled.push_back(zynRenderWindowPicture(&dlg).countPixels(GetSysColor(COLOR_HIGHLIGHT), &r));
    }
    EXPECT_EQ(filled[0], 0);
    EXPECT_GT(filled[1], 0);
    // Twice the position must fill twice the area, give or take a quarter of the first fill: if 30
    // fills 300 pixels, 60 may fill 525 to 675.
    EXPECT_NEAR(filled[2], 2 * filled[1], filled[1] / 4);
    // Half of the whole window is enough for a full bar, since its border and any gaps in the fill
    // are not in the highlight colour.
    EXPECT_GT(filled[3], r.Width() * r.Height() / 2);
    dlg.DestroyWindow();
}

}  // namespace
