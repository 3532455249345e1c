/*
 * Implements a tree view control over a model of nodes, where an item handle is a numeric id cast
 * to HTREEITEM. Public calls look the id up in the window's TreeModel and change the node, while
 * mouse, keyboard and scripted steps go through zynSelect and zynUserExpand, which ask the parent
 * first and tell it afterwards. Screen positions are not stored: they are worked out from the list
 * of shown rows, the first visible row and the item height. Notifications are sent synchronously,
 * and a handler may delete items or destroy the window, so code that runs after one checks the
 * window and looks its item up again.
 */
#include "platform/windows/TreeCtrl.h"

#include "platform/windows/Script.h"
#include "platform/windows/WindowRecord.h"

#include <algorithm>
#include <map>

IMPLEMENT_DYNAMIC(CTreeCtrl, CWnd)

namespace {

// One item. Links to parent and children are ids rather than pointers, so they stay meaningful as
// the map changes; a parent of 0 marks a root item.
struct Node {
    CString text;
    int image = 0;
    int selectedImage = 0;
    std::uintptr_t data = 0;
    // Holds the TVIS_ bits. Selection is also recorded in TreeModel::selected, so code that
    // touches TVIS_SELECTED has to keep both in step.
    UINT state = 0;
    int children = -1;  // cChildren as given, -1 when the child list decides
    std::uintptr_t parent = 0;
    std::vector<std::uintptr_t> kids;
};

// The contents of one control. Ids count up from 1 and are not handed out again after a deletion,
// so an old handle finds nothing instead of naming a newer item. Id 0 is free to mean no item, or
// the root level where a parent is expected.
struct TreeModel {
    std::map<std::uintptr_t, Node> nodes;
    std::vector<std::uintptr_t> roots;
    std::uintptr_t next = 1;
    std::uintptr_t selected = 0;
    std::uintptr_t dropHilite = 0;
    int top = 0;  // first visible row
    int itemHeight = 16;
    CImageList* images[3] = {nullptr, nullptr, nullptr};

    // Looks up without inserting, so null and outdated handles give nullptr. Callers test handles
    // here before using nodes[...], which would create an empty node for an unknown id.
    Node* node(HTREEITEM h) {
        auto it = nodes.find(reinterpret_cast<std::uintptr_t>(h));
        return it == nodes.end() ? nullptr : &it->second;
    }
    // The parent must be 0 or the id of an existing node. The reference points into the model
    // itself, so a child list must not be used after its owner has been erased.
    std::vector<std::uintptr_t>& siblings(std::uintptr_t parent) { return parent ? nodes[parent].kids : roots; }
    // The rows shown: items whose ancestors are all expanded, in order.
    void visible(const std::vector<std::uintptr_t>& list, std::vector<std::uintptr_t>& out) {
        // Walks parents before children. With roots 1 and 4, and 2 and 3 under 1, the rows are 1,
        // 2, 3, 4 while 1 is expanded and 1, 4 while it is collapsed.
        for (std::uintptr_t id : list) {
            out.push_back(id);
            Node& n = nodes[id];
            if (n.state & TVIS_EXPANDED) visible(n.kids, out);
        }
    }
    // Built afresh on each call, so a row number holds only until an item is added, removed,
    // sorted, opened or closed.
    std::vector<std::uintptr_t> rows() {
        std::vector<std::uintptr_t> out;
        visible(roots, out);
        return out;
    }
    // Counts the ancestors: 0 for a root item, 2 for a grandchild of one.
    int depth(std::uintptr_t id) {
        int d = 0;
        for (std::uintptr_t p = nodes[id].parent; p; p = nodes[p].parent) ++d;
        return d;
    }
};

// Id 0 turns into a null handle, which is how the getters report that there is no item.
HTREEITEM handle(std::uintptr_t id) { return reinterpret_cast<HTREEITEM>(id); }
std::uintptr_t id(HTREEITEM h) { return reinterpret_cast<std::uintptr_t>(h); }

// Describes an item for a notification. The text is left out and the mask does not claim it, so a
// handler that wants it asks with GetItemText. A nonzero id must exist, because the lookup below
// would otherwise add a node.
void fill(TVITEM& item, TreeModel& m, std::uintptr_t which) {
    item.hItem = handle(which);
    if (!which) return;
    Node& n = m.nodes[which];
    item.mask = TVIF_HANDLE | TVIF_STATE | TVIF_PARAM | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    item.state = n.state;
    item.lParam = static_cast<LPARAM>(n.data);
    item.iImage = n.image;
    item.iSelectedImage = n.selectedImage;
}

}  // namespace

BOOL CTreeCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT nID) {
    return CreateEx(0, u"SysTreeView32", u"", style | WS_CHILD, rect, parent, nID);
}

// Sends WM_NOTIFY to the parent and returns its answer, or 0 without a parent, which the asking
// notifications read as consent. The handler runs before this returns and may alter the tree or
// destroy the window, so callers must not rely on node pointers taken earlier.
LRESULT CTreeCtrl::zynNotify(UINT code, UINT action, HTREEITEM oldItem, HTREEITEM newItem, CPoint pt) {
    CWnd* parent = GetParent();
    if (!parent) return 0;
    TreeModel& m = zynModel<TreeModel>();
    NMTREEVIEW n;
    n.hdr.hwndFrom = m_hWnd;
    n.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
    n.hdr.code = code;
    n.action = action;
    // Handles that no longer name an item are reported as null items rather than passed on.
    fill(n.itemOld, m, m.node(oldItem) ? id(oldItem) : 0);
    fill(n.itemNew, m, m.node(newItem) ? id(newItem) : 0);
    n.ptDrag = pt;
    return parent->SendMessage(WM_NOTIFY, n.hdr.idFrom, reinterpret_cast<LPARAM>(&n));
}

// Adds one item and returns its handle, or null when there is no window, no description or the
// given parent does not exist. Only fields named in the mask are read; the others keep the Node
// defaults. No notification is sent.
HTREEITEM CTreeCtrl::InsertItem(const TVINSERTSTRUCT* s) {
    if (!m_hWnd || !s) return nullptr;
    TreeModel& m = zynModel<TreeModel>();
    std::uintptr_t parent = (s->hParent == TVI_ROOT || !s->hParent) ? 0 : id(s->hParent);
    if (parent && !m.node(s->hParent)) return nullptr;
    Node n;
    const TVITEM& item = s->item;
    if ((item.mask & TVIF_TEXT) && item.pszText) n.text = item.pszText;
    if (item.mask & TVIF_IMAGE) n.image = item.iImage;
    if (item.mask & TVIF_SELECTEDIMAGE) n.selectedImage = item.iSelectedImage;
    if (item.mask & TVIF_PARAM) n.data = static_cast<std::uintptr_t>(item.lParam);
    // The selected bit is dropped because the model's selected id is not set here; an item becomes
    // selected through zynSelect or SetItemState.
    if (item.mask & TVIF_STATE) n.state = item.state & item.stateMask & ~TVIS_SELECTED;
    if (item.mask & TVIF_CHILDREN) n.children = item.cChildren;
    n.parent = parent;
    std::uintptr_t newId = m.next++;
    // Copied before the node is moved into the map, since the sorted insertion below still
    // compares against the text.
    CString text = n.text;
    m.nodes[newId] = std::move(n);
    auto& list = m.siblings(parent);
    auto at = list.end();
    if (s->hInsertAfter == TVI_FIRST) {
        at = list.begin();
    } else if (s->hInsertAfter == TVI_SORT) {
        // Stops at the first sibling with a greater text, ignoring case: Fig goes between Apple
        // and Pear, and an equal text goes after the existing one. This gives a sorted list only
        // if the siblings were in order already.
        at = std::find_if(list.begin(), list.end(), [&](std::uintptr_t other) { return m.nodes[other].text.CompareNoCase(text) > 0; });
    } else if (s->hInsertAfter != TVI_LAST && s->hInsertAfter) {
        // If the named item is not among these siblings, the position stays at the end of the
        // list.
        auto after = std::find(list.begin(), list.end(), id(s->hInsertAfter));
        if (after != list.end()) at = after + 1;
    }
    list.insert(at, newId);
    Invalidate();
    return handle(newId);
}

HTREEITEM CTreeCtrl::InsertItem(UINT mask, LPCTSTR text, int image, int selectedImage, UINT state, UINT stateMask,
                                LPARAM lParam, HTREEITEM parent, HTREEITEM after) {
    TVINSERTSTRUCT s;
    s.hParent = parent;
    s.hInsertAfter = after;
    s.item.mask = mask;
    // The structure's text field is not const, but the overload called below only copies from it.
    s.item.pszText = const_cast<LPTSTR>(text);
    s.item.iImage = image;
    s.item.iSelectedImage = selectedImage;
    s.item.state = state;
    s.item.stateMask = stateMask;
    s.item.lParam = lParam;
    return InsertItem(&s);
}

HTREEITEM CTreeCtrl::InsertItem(LPCTSTR text, HTREEITEM parent, HTREEITEM after) {
    return InsertItem(TVIF_TEXT, text, 0, 0, 0, 0, 0, parent, after);
}

HTREEITEM CTreeCtrl::InsertItem(LPCTSTR text, int image, int selectedImage, HTREEITEM parent, HTREEITEM after) {
    return InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE, text, image, selectedImage, 0, 0, 0, parent, after);
}

// Deletes an item with everything under it, deepest items first, and tells the parent of each. A
// null handle or TVI_ROOT empties the whole tree.
BOOL CTreeCtrl::DeleteItem(HTREEITEM item) {
    if (!m_hWnd) return FALSE;
    if (item == TVI_ROOT || !item) return DeleteAllItems();
    ZynDispatchScope scope;
    // Kept in a local so that the same window can still be tested after a handler has run.
    HWND self = m_hWnd;
    if (!zynModel<TreeModel>().node(item)) return FALSE;
    // Children go first, each heard of.
    std::vector<std::uintptr_t> kids = zynModel<TreeModel>().node(item)->kids;
    // The ids come from a copy because each nested call removes its own id from this node's child
    // list.
    for (std::uintptr_t k : kids)
        if (IsWindow(self)) DeleteItem(handle(k));
    // The children's notifications may have destroyed the window or deleted this item already.
    if (!IsWindow(self) || !zynModel<TreeModel>().node(item)) return FALSE;
    bool wasSelected = zynModel<TreeModel>().selected == id(item);
    // Sent while the node still exists, so the parent can read the item's text and data and
    // release what the data refers to.
    zynNotify(TVN_DELETEITEM, 0, item, nullptr);
    if (!IsWindow(self)) return TRUE;
    // Looked up only now, after the handler has run, because it may have deleted the item itself.
    TreeModel& m = zynModel<TreeModel>();
    Node* n = m.node(item);
    if (!n) return FALSE;
    auto& list = m.siblings(n->parent);
    // The id leaves its sibling list before the node is erased, since the list is found through
    // the node's parent field.
    list.erase(std::remove(list.begin(), list.end(), id(item)), list.end());
    m.nodes.erase(id(item));
    if (m.dropHilite == id(item)) m.dropHilite = 0;
    if (wasSelected) {
        // No neighbour takes over the selection. It becomes empty first, and the parent then hears
        // TVN_SELCHANGED with null for both items.
        m.selected = 0;
        zynNotify(TVN_SELCHANGED, TVC_UNKNOWN, nullptr, nullptr);
    }
    if (IsWindow(self)) Invalidate();
    return TRUE;
}

BOOL CTreeCtrl::DeleteAllItems() {
    if (!m_hWnd) return FALSE;
    ZynDispatchScope scope;
    HWND self = m_hWnd;
    // A copy, because DeleteItem shortens the model's own list of roots during the loop.
    std::vector<std::uintptr_t> roots = zynModel<TreeModel>().roots;
    for (std::uintptr_t r : roots)
        if (IsWindow(self)) DeleteItem(handle(r));
    return TRUE;
}

// Counts all items, including those hidden under collapsed ones.
UINT CTreeCtrl::GetCount() const { return m_hWnd ? static_cast<UINT>(zynModel<TreeModel>().nodes.size()) : 0; }

// The number of whole rows that fit, not the number of items shown: a height of 100 with rows of
// 16 gives 6. The minimum of 1 keeps EnsureVisible's scrolling sound in a very small window.
UINT CTreeCtrl::GetVisibleCount() const {
    CRect c;
    GetClientRect(&c);
    return static_cast<UINT>(std::max(1, c.Height() / zynModel<TreeModel>().itemHeight));
}

HTREEITEM CTreeCtrl::GetRootItem() const {
    TreeModel& m = zynModel<TreeModel>();
    return m.roots.empty() ? nullptr : handle(m.roots.front());
}

// A null handle or TVI_ROOT stands for the root level and gives the first root item.
HTREEITEM CTreeCtrl::GetChildItem(HTREEITEM item) const {
    TreeModel& m = zynModel<TreeModel>();
    if (item == TVI_ROOT || !item) return GetRootItem();
    Node* n = m.node(item);
    return n && !n->kids.empty() ? handle(n->kids.front()) : nullptr;
}

HTREEITEM CTreeCtrl::GetNextSiblingItem(HTREEITEM item) const {
    TreeModel& m = zynModel<TreeModel>();
    Node* n = m.node(item);
    if (!n) return nullptr;
    auto& list = m.siblings(n->parent);
    auto it = std::find(list.begin(), list.end(), id(item));
    return it != list.end() && it + 1 != list.end() ? handle(*(it + 1)) : nullptr;
}

HTREEITEM CTreeCtrl::GetPrevSiblingItem(HTREEITEM item) const {
    TreeModel& m = zynModel<TreeModel>();
    Node* n = m.node(item);
    if (!n) return nullptr;
    auto& list = m.siblings(n->parent);
    auto it = std::find(list.begin(), list.end(), id(item));
    return it != list.end() && it != list.begin() ? handle(*(it - 1)) : nullptr;
}

HTREEITEM CTreeCtrl::GetParentItem(HTREEITEM item) const {
    Node* n = zynModel<TreeModel>().node(item);
    return n && n->parent ? handle(n->parent) : nullptr;
}

// The first visible row is not adjusted when items are collapsed or deleted, so it can lie past
// the end; the answer is then null.
HTREEITEM CTreeCtrl::GetFirstVisibleItem() const {
    TreeModel& m = zynModel<TreeModel>();
    auto rows = m.rows();
    return m.top < static_cast<int>(rows.size()) ? handle(rows[static_cast<size_t>(m.top)]) : nullptr;
}

// Steps through the shown rows, so it crosses levels: after an expanded item comes its first
// child. An item hidden under a collapsed ancestor is not in the list and gives null.
HTREEITEM CTreeCtrl::GetNextVisibleItem(HTREEITEM item) const {
    auto rows = zynModel<TreeModel>().rows();
    auto it = std::find(rows.begin(), rows.end(), id(item));
    return it != rows.end() && it + 1 != rows.end() ? handle(*(it + 1)) : nullptr;
}

HTREEITEM CTreeCtrl::GetPrevVisibleItem(HTREEITEM item) const {
    auto rows = zynModel<TreeModel>().rows();
    auto it = std::find(rows.begin(), rows.end(), id(item));
    return it != rows.end() && it != rows.begin() ? handle(*(it - 1)) : nullptr;
}

HTREEITEM CTreeCtrl::GetSelectedItem() const { return handle(zynModel<TreeModel>().selected); }
HTREEITEM CTreeCtrl::GetDropHilightItem() const { return handle(zynModel<TreeModel>().dropHilite); }

HTREEITEM CTreeCtrl::GetNextItem(HTREEITEM item, UINT code) const {
    switch (code) {
    case TVGN_ROOT: return GetRootItem();
    case TVGN_NEXT: return GetNextSiblingItem(item);
    case TVGN_PREVIOUS: return GetPrevSiblingItem(item);
    case TVGN_PARENT: return GetParentItem(item);
    case TVGN_CHILD: return GetChildItem(item);
    case TVGN_FIRSTVISIBLE: return GetFirstVisibleItem();
    case TVGN_NEXTVISIBLE: return GetNextVisibleItem(item);
    case TVGN_PREVIOUSVISIBLE: return GetPrevVisibleItem(item);
    case TVGN_DROPHILITE: return GetDropHilightItem();
    case TVGN_CARET: return GetSelectedItem();
    }
    return nullptr;
}

// A count given by the program wins over the actual child list. An item with children set to 1 and
// no kids counts as a parent, so it can be expanded and filled when TVN_ITEMEXPANDING arrives;
// with 0 it counts as a leaf even if it has kids.
BOOL CTreeCtrl::ItemHasChildren(HTREEITEM item) const {
    Node* n = zynModel<TreeModel>().node(item);
    if (!n) return FALSE;
    return n->children >= 0 ? n->children > 0 : !n->kids.empty();
}

CString CTreeCtrl::GetItemText(HTREEITEM item) const {
    Node* n = zynModel<TreeModel>().node(item);
    return n ? n->text : CString();
}

// A null text empties the label. The item keeps its place even if its siblings were sorted;
// SortChildren has to be called again.
BOOL CTreeCtrl::SetItemText(HTREEITEM item, LPCTSTR text) {
    Node* n = zynModel<TreeModel>().node(item);
    if (!n) return FALSE;
    n->text = text ? CString(text) : CString();
    Invalidate();
    return TRUE;
}

std::uintptr_t CTreeCtrl::GetItemData(HTREEITEM item) const {
    Node* n = zynModel<TreeModel>().node(item);
    return n ? n->data : 0;
}

BOOL CTreeCtrl::SetItemData(HTREEITEM item, std::uintptr_t data) {
    Node* n = zynModel<TreeModel>().node(item);
    if (!n) return FALSE;
    n->data = data;
    return TRUE;
}

BOOL CTreeCtrl::GetItemImage(HTREEITEM item, int& image, int& selectedImage) const {
    Node* n = zynModel<TreeModel>().node(item);
    if (!n) return FALSE;
    image = n->image;
    selectedImage = n->selectedImage;
    return TRUE;
}

BOOL CTreeCtrl::SetItemImage(HTREEITEM item, int image, int selectedImage) {
    Node* n = zynModel<TreeModel>().node(item);
    if (!n) return FALSE;
    n->image = image;
    n->selectedImage = selectedImage;
    Invalidate();
    return TRUE;
}

UINT CTreeCtrl::GetItemState(HTREEITEM item, UINT mask) const {
    Node* n = zynModel<TreeModel>().node(item);
    return n ? n->state & mask : 0;
}

// Changes only the bits in mask: a state of 0x22 with mask 0x20 and new state 0 becomes 0x02. The
// parent is not notified.
BOOL CTreeCtrl::SetItemState(HTREEITEM item, UINT state, UINT mask) {
    TreeModel& m = zynModel<TreeModel>();
    Node* n = m.node(item);
    if (!n) return FALSE;
    n->state = (n->state & ~mask) | (state & mask);
    if (mask & TVIS_SELECTED) {
        if (state & TVIS_SELECTED) m.selected = id(item);
        else if (m.selected == id(item)) m.selected = 0;
    }
    Invalidate();
    return TRUE;
}

BOOL CTreeCtrl::GetItem(TVITEM* item) const {
    if (!item) return FALSE;
    TreeModel& m = zynModel<TreeModel>();
    Node* n = m.node(item->hItem);
    if (!n) return FALSE;
    // Text is cut to fit and always terminated: a buffer of 5 receives Fold from Folder. Without a
    // buffer or with no room, the text is skipped and the call still succeeds.
    if ((item->mask & TVIF_TEXT) && item->pszText && item->cchTextMax > 0) {
        int len = std::min(item->cchTextMax - 1, n->text.GetLength());
        std::copy_n(n->text.GetString(), len, item->pszText);
        item->pszText[len] = 0;
    }
    if (item->mask & TVIF_IMAGE) item->iImage = n->image;
    if (item->mask & TVIF_SELECTEDIMAGE) item->iSelectedImage = n->selectedImage;
    if (item->mask & TVIF_PARAM) item->lParam = static_cast<LPARAM>(n->data);
    // A zero state mask asks for all bits here, whereas in SetItem it changes none.
    if (item->mask & TVIF_STATE) item->state = n->state & (item->stateMask ? item->stateMask : 0xFFFFFFFF);
    if (item->mask & TVIF_CHILDREN) item->cChildren = ItemHasChildren(item->hItem) ? 1 : 0;
    return TRUE;
}

BOOL CTreeCtrl::SetItem(TVITEM* item) {
    if (!item) return FALSE;
    Node* n = zynModel<TreeModel>().node(item->hItem);
    if (!n) return FALSE;
    if (item->mask & TVIF_TEXT) n->text = item->pszText ? CString(item->pszText) : CString();
    if (item->mask & TVIF_IMAGE) n->image = item->iImage;
    if (item->mask & TVIF_SELECTEDIMAGE) n->selectedImage = item->iSelectedImage;
    if (item->mask & TVIF_PARAM) n->data = static_cast<std::uintptr_t>(item->lParam);
    if (item->mask & TVIF_CHILDREN) n->children = item->cChildren;
    // Goes through SetItemState so that the model's selected id follows the selected bit.
    if (item->mask & TVIF_STATE) SetItemState(item->hItem, item->state, item->stateMask);
    Invalidate();
    return TRUE;
}

// Changes the state without telling the parent; zynUserExpand wraps this with the notifications.
// Opening fails for an item without children, while closing succeeds for any existing item.
BOOL CTreeCtrl::Expand(HTREEITEM item, UINT code) {
    TreeModel& m = zynModel<TreeModel>();
    Node* n = m.node(item);
    if (!n) return FALSE;
    bool expanded = (n->state & TVIS_EXPANDED) != 0;
    // Toggle is compared as a whole first, because its platform value also contains the expand
    // bit.
    bool want = code == TVE_TOGGLE ? !expanded : (code & TVE_EXPAND) != 0;
    if (want && !ItemHasChildren(item)) return FALSE;
    // TVIS_EXPANDEDONCE is not removed on collapsing, so it records that the item was open at some
    // time.
    if (want) n->state |= TVIS_EXPANDED | TVIS_EXPANDEDONCE;
    else n->state &= ~TVIS_EXPANDED;
    Invalidate();
    return TRUE;
}

// Opens or closes an item on the user's behalf, with the parent's consent. Returns true when the
// item is already as wanted, and false when it is unknown, has no children to show, is refused, or
// vanishes during the notification.
bool CTreeCtrl::zynUserExpand(HTREEITEM item, UINT code) {
    ZynDispatchScope scope;
    HWND self = m_hWnd;
    Node* n = zynModel<TreeModel>().node(item);
    if (!n) return false;
    bool expanded = (n->state & TVIS_EXPANDED) != 0;
    // A toggle is resolved here so that the parent is told plainly whether the item expands or
    // collapses.
    UINT action = code == TVE_TOGGLE ? (expanded ? TVE_COLLAPSE : TVE_EXPAND) : code;
    // Nothing to do if the item is already that way, so the parent hears nothing: expanding an
    // open item compares true with true, collapsing a closed one false with false.
    if ((action == TVE_EXPAND) == expanded) return true;
    if (action == TVE_EXPAND && !ItemHasChildren(item)) return false;
    // The parent may refuse; then the item stays as it is and hears nothing more.
    if (zynNotify(TVN_ITEMEXPANDING, action, nullptr, item)) return false;
    if (!IsWindow(self) || !zynModel<TreeModel>().node(item)) return false;
    Expand(item, action);
    zynNotify(TVN_ITEMEXPANDED, action, nullptr, item);
    return true;
}

// The selection path shared by mouse, keyboard, script and program. A null item clears the
// selection, and choosing the current item again succeeds without a notification. Returns false if
// the item is unknown, the parent refuses, or the window or item is gone after asking.
bool CTreeCtrl::zynSelect(HTREEITEM item, UINT action) {
    ZynDispatchScope scope;
    HWND self = m_hWnd;
    TreeModel& m = zynModel<TreeModel>();
    if (item && !m.node(item)) return false;
    HTREEITEM old = handle(m.selected);
    if (old == item) return true;
    if (zynNotify(TVN_SELCHANGING, action, old, item)) return false;
    if (!IsWindow(self)) return false;
    TreeModel& again = zynModel<TreeModel>();
    if (item && !again.node(item)) return false;
    // The current selection is read again instead of using old, since the handler of
    // TVN_SELCHANGING may itself have changed it.
    if (Node* o = again.node(handle(again.selected))) o->state &= ~TVIS_SELECTED;
    again.selected = id(item);
    if (Node* nn = again.node(item)) nn->state |= TVIS_SELECTED;
    // The selected item's ancestors open so that it shows.
    for (std::uintptr_t p = item ? again.nodes[id(item)].parent : 0; p; p = again.nodes[p].parent) again.nodes[p].state |= TVIS_EXPANDED;
    Invalidate();
    if (item) EnsureVisible(item);
    // Comes last, when state, expansion and scrolling are settled, so the handler sees the
    // finished selection and nothing here depends on what it does to the window.
    zynNotify(TVN_SELCHANGED, action, old, item);
    return true;
}

// Selection by the program sends the same notifications as the user's and can be refused too;
// TVC_UNKNOWN lets the parent tell them apart.
BOOL CTreeCtrl::SelectItem(HTREEITEM item) { return zynSelect(item, TVC_UNKNOWN); }

BOOL CTreeCtrl::Select(HTREEITEM item, UINT code) {
    if (code == TVGN_CARET) return SelectItem(item);
    if (code == TVGN_DROPHILITE) return SelectDropTarget(item);
    if (code == TVGN_FIRSTVISIBLE) return SelectSetFirstVisible(item);
    return FALSE;
}

// Moves the drop highlight without touching the selection or notifying the parent. A null or
// unknown item just removes the current highlight.
BOOL CTreeCtrl::SelectDropTarget(HTREEITEM item) {
    TreeModel& m = zynModel<TreeModel>();
    if (Node* o = m.node(handle(m.dropHilite))) o->state &= ~TVIS_DROPHILITED;
    m.dropHilite = m.node(item) ? id(item) : 0;
    if (Node* n = m.node(item)) n->state |= TVIS_DROPHILITED;
    Invalidate();
    return TRUE;
}

// Puts the item's row at the top, even if that leaves empty space below the last row. Fails for an
// item hidden under a collapsed ancestor, which is not opened here.
BOOL CTreeCtrl::SelectSetFirstVisible(HTREEITEM item) {
    TreeModel& m = zynModel<TreeModel>();
    auto rows = m.rows();
    auto it = std::find(rows.begin(), rows.end(), id(item));
    if (it == rows.end()) return FALSE;
    m.top = static_cast<int>(it - rows.begin());
    Invalidate();
    return TRUE;
}

// Opens the ancestors and scrolls by the least amount that shows the row. The ancestors are opened
// silently, without expansion notifications.
BOOL CTreeCtrl::EnsureVisible(HTREEITEM item) {
    TreeModel& m = zynModel<TreeModel>();
    if (!m.node(item)) return FALSE;
    for (std::uintptr_t p = m.nodes[id(item)].parent; p; p = m.nodes[p].parent) m.nodes[p].state |= TVIS_EXPANDED;
    // Taken after the ancestors are open, otherwise the item might be missing from the list and
    // its row number meaningless.
    auto rows = m.rows();
    int row = static_cast<int>(std::find(rows.begin(), rows.end(), id(item)) - rows.begin());
    int page = static_cast<int>(GetVisibleCount());
    // Scrolls up to the row itself or down until it is the last one that fits: with 6 rows on a
    // page and the top at 0, row 8 moves the top to 3, showing rows 3 to 8.
    if (row < m.top) m.top = row;
    else if (row >= m.top + page) m.top = row - page + 1;
    return TRUE;
}

// Sorts one level only, ignoring case; grandchildren keep their order, and items with equal text
// stay as they were relative to each other. Null and TVI_ROOT sort the root items.
BOOL CTreeCtrl::SortChildren(HTREEITEM item) {
    TreeModel& m = zynModel<TreeModel>();
    if (item && item != TVI_ROOT && !m.node(item)) return FALSE;
    auto& list = m.siblings(item == TVI_ROOT ? 0 : id(item));
    std::stable_sort(list.begin(), list.end(), [&](std::uintptr_t a, std::uintptr_t b) { return m.nodes[a].text.CompareNoCase(m.nodes[b].text) < 0; });
    Invalidate();
    return TRUE;
}

// Gives the whole row, or just the label when textOnly is set. Fails for an item under a collapsed
// ancestor, but not for one merely scrolled out of view.
BOOL CTreeCtrl::GetItemRect(HTREEITEM item, LPRECT rect, BOOL textOnly) const {
    TreeModel& m = zynModel<TreeModel>();
    if (!rect || !m.node(item)) return FALSE;
    auto rows = m.rows();
    auto it = std::find(rows.begin(), rows.end(), id(item));
    if (it == rows.end()) return FALSE;
    // Counted from the first visible row, so it is negative above it: row 1 with the top at 3 and
    // a height of 16 gives y = -32.
    int row = static_cast<int>(it - rows.begin()) - m.top;
    int y = row * m.itemHeight;
    CRect client;
    GetClientRect(&client);
    if (!textOnly) {
        *rect = CRect(0, y, client.Width(), y + m.itemHeight);
        return TRUE;
    }
    // With lines at the root, root items are indented by one level as well.
    int levels = m.depth(id(item)) + ((GetStyle() & TVS_LINESATROOT) ? 1 : 0);
    int x = levels * ZYN_TREE_INDENT + (m.images[TVSIL_NORMAL] ? 18 : 0);
    // An estimate of 6 units a character plus 4, not a font measurement: a label of 3 characters
    // is 22 wide. HitTest relies on this same rectangle.
    int width = m.nodes[id(item)].text.GetLength() * 6 + 4;
    *rect = CRect(x, y, x + width, y + m.itemHeight);
    return TRUE;
}

HTREEITEM CTreeCtrl::HitTest(CPoint pt, UINT* flags) const {
    TVHITTESTINFO info;
    info.pt = pt;
    HTREEITEM h = HitTest(&info);
    if (flags) *flags = info.flags;
    return h;
}

HTREEITEM CTreeCtrl::HitTest(TVHITTESTINFO* info) const {
    if (!info) return nullptr;
    TreeModel& m = zynModel<TreeModel>();
    info->hItem = nullptr;
    info->flags = TVHT_NOWHERE;
    // Tested before the division, which rounds toward zero: y = -5 with a height of 16 would
    // otherwise count as the first visible row.
    if (info->pt.y < 0) {
        info->flags = TVHT_ABOVE;
        return nullptr;
    }
    auto rows = m.rows();
    // With the top at 3 and a height of 16, y = 40 falls in row 5.
    int row = m.top + info->pt.y / m.itemHeight;
    if (row >= static_cast<int>(rows.size())) return nullptr;
    HTREEITEM h = handle(rows[static_cast<size_t>(row)]);
    CRect text;
    GetItemRect(h, &text, TRUE);
    // Left of the label lies the image, if there is a normal list, and left of that the button,
    // one indent wide. The tests below go from right to left, so each needs to compare only its
    // left edge.
    int buttonLeft = text.left - ZYN_TREE_INDENT - (m.images[TVSIL_NORMAL] ? 18 : 0);
    if (info->pt.x >= text.right) info->flags = TVHT_ONITEMRIGHT;
    else if (info->pt.x >= text.left) info->flags = TVHT_ONITEMLABEL;
    else if (m.images[TVSIL_NORMAL] && info->pt.x >= text.left - 18) info->flags = TVHT_ONITEMICON;
    else if (info->pt.x >= buttonLeft && (GetStyle() & TVS_HASBUTTONS)) info->flags = TVHT_ONITEMBUTTON;
    else info->flags = TVHT_ONITEMINDENT;
    info->hItem = h;
    return h;
}

// Zero or a negative height restores 16. The height therefore stays positive, as the divisions in
// GetVisibleCount and HitTest need.
SHORT CTreeCtrl::SetItemHeight(SHORT height) {
    TreeModel& m = zynModel<TreeModel>();
    SHORT old = static_cast<SHORT>(m.itemHeight);
    m.itemHeight = height > 0 ? height : 16;
    Invalidate();
    return old;
}

SHORT CTreeCtrl::GetItemHeight() const { return static_cast<SHORT>(zynModel<TreeModel>().itemHeight); }

// Only the pointer is kept, and the previous one is returned; neither list is deleted here, so a
// list must outlive its use by the control. A normal list also shifts labels right by 18.
CImageList* CTreeCtrl::SetImageList(CImageList* list, int type) {
    if (type < 0 || type > 2) return nullptr;
    TreeModel& m = zynModel<TreeModel>();
    CImageList* old = m.images[type];
    m.images[type] = list;
    return old;
}

CImageList* CTreeCtrl::GetImageList(int type) const { return type >= 0 && type <= 2 ? zynModel<TreeModel>().images[type] : nullptr; }

// Searches all items, hidden ones too, for an exact match. Where texts repeat, the lowest id wins,
// which is the item inserted earliest.
HTREEITEM CTreeCtrl::zynFindByText(const CString& text) const {
    TreeModel& m = zynModel<TreeModel>();
    for (auto& [key, n] : m.nodes)
        if (n.text == text) return handle(key);
    return nullptr;
}

// Turns mouse and key input into selection and expansion. Handlers called on the way may destroy
// the window, hence the repeated checks on self before going on.
LRESULT CTreeCtrl::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    HWND self = m_hWnd;
    switch (message) {
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN: {
        SetFocus();
        if (!IsWindow(self)) return 0;
        CPoint pt = zynPointFromLParam(lParam);
        UINT flags = 0;
        HTREEITEM h = HitTest(pt, &flags);
        // The right button does not change the selection. The parent is offered NM_RCLICK, and
        // only if it returns 0 does the control send itself WM_CONTEXTMENU, with the point in
        // screen coordinates.
        if (message == WM_RBUTTONDOWN) {
            CWnd* parent = GetParent();
            NMHDR n;
            n.hwndFrom = m_hWnd;
            n.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
            n.code = NM_RCLICK;
            LRESULT handled = parent ? parent->SendMessage(WM_NOTIFY, n.idFrom, reinterpret_cast<LPARAM>(&n)) : 0;
            if (!handled && IsWindow(self)) {
                CPoint screen = pt;
                ClientToScreen(&screen);
                SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(m_hWnd), zynPointToLParam(screen));
            }
            return 0;
        }
        // A click on the button only opens or closes the item: it neither selects it nor sends
        // NM_CLICK.
        if (h && flags == TVHT_ONITEMBUTTON) {
            zynUserExpand(h, TVE_TOGGLE);
            return 0;
        }
        // TVHT_ONITEM covers the image and the label, so clicks on the indent or right of the text
        // leave the selection alone but are still reported below.
        if (h && (flags & TVHT_ONITEM)) zynSelect(h, TVC_BYMOUSE);
        if (!IsWindow(self)) return 0;
        CWnd* parent = GetParent();
        NMHDR n;
        n.hwndFrom = m_hWnd;
        n.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
        n.code = message == WM_LBUTTONDBLCLK ? NM_DBLCLK : NM_CLICK;
        LRESULT handled = parent ? parent->SendMessage(WM_NOTIFY, n.idFrom, reinterpret_cast<LPARAM>(&n)) : 0;
        // A double-click that nobody took opens or closes the item.
        if (message == WM_LBUTTONDBLCLK && !handled && h && IsWindow(self)) zynUserExpand(h, TVE_TOGGLE);
        return 0;
    }
    case WM_RBUTTONUP:
        return 0;
    case WM_KEYDOWN: {
        NMTVKEYDOWN k;
        k.hdr.hwndFrom = m_hWnd;
        k.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
        k.hdr.code = TVN_KEYDOWN;
        k.wVKey = static_cast<WORD>(wParam);
        // The parent hears of the key first, and its answer is not used.
        if (CWnd* parent = GetParent()) parent->SendMessage(WM_NOTIFY, k.hdr.idFrom, reinterpret_cast<LPARAM>(&k));
        if (!IsWindow(self)) return 0;
        // Read after the notification, since the handler may have moved the selection.
        HTREEITEM sel = GetSelectedItem();
        switch (wParam) {
        case VK_DOWN: {
            // With nothing selected, Down starts at the first root item, while Up does nothing.
            HTREEITEM next = sel ? GetNextVisibleItem(sel) : GetRootItem();
            if (next) zynSelect(next, TVC_BYKEYBOARD);
            break;
        }
        case VK_UP:
            if (HTREEITEM prev = sel ? GetPrevVisibleItem(sel) : nullptr) zynSelect(prev, TVC_BYKEYBOARD);
            break;
        case VK_RIGHT:
            // Right first opens a closed item and, on the next press, moves to its first child.
            // Left mirrors this: it closes an open item, then moves to the parent.
            if (sel && !(GetItemState(sel, TVIS_EXPANDED))) zynUserExpand(sel, TVE_EXPAND);
            else if (sel && GetChildItem(sel)) zynSelect(GetChildItem(sel), TVC_BYKEYBOARD);
            break;
        case VK_LEFT:
            if (sel && GetItemState(sel, TVIS_EXPANDED)) zynUserExpand(sel, TVE_COLLAPSE);
            else if (sel && GetParentItem(sel)) zynSelect(GetParentItem(sel), TVC_BYKEYBOARD);
            break;
        case VK_ADD:  // the keypad's plus opens one level, its minus closes
            if (sel && !(GetItemState(sel, TVIS_EXPANDED))) zynUserExpand(sel, TVE_EXPAND);
            break;
        case VK_SUBTRACT:
            if (sel && GetItemState(sel, TVIS_EXPANDED)) zynUserExpand(sel, TVE_COLLAPSE);
            break;
        case VK_MULTIPLY:  // the keypad's multiply opens the whole subtree
            if (sel) zynExpandSubtree(sel);
            break;
        case VK_APPS:
            return CWnd::DefWindowProc(message, wParam, lParam);
        default:
            break;
        }
        return 0;
    }
    case WM_DESTROY: {
        std::vector<std::uintptr_t> roots = zynModel<TreeModel>().roots;
        // Items are deleted before the base class handles the message, so the parent can be told
        // of them while their data is still readable. The loop uses a copy of the roots because
        // DeleteItem changes the original.
        for (std::uintptr_t r : roots)
            if (ZynWindows::find(self)) DeleteItem(handle(r));
        return CWnd::DefWindowProc(message, wParam, lParam);
    }
    default:
        return CWnd::DefWindowProc(message, wParam, lParam);
    }
}

// Opens an item and its descendants through zynUserExpand, so the parent is asked about each
// closed one. A refusal does not end the walk: children that exist already are still visited.
void CTreeCtrl::zynExpandSubtree(HTREEITEM item) {
    // Children are looked at after the expansion: its notification may insert them. The
    // depth is bounded so that a tree that grows as it opens cannot run for ever.
    std::vector<std::pair<HTREEITEM, int>> pending{{item, 0}};
    const HWND self = m_hWnd;
    while (!pending.empty() && IsWindow(self)) {
        // A waiting handle may have been deleted by an earlier notification. It then has no state,
        // cannot be expanded and has no children, so it drops out by itself.
        auto [at, depth] = pending.back();
        pending.pop_back();
        if (!(GetItemState(at, TVIS_EXPANDED))) zynUserExpand(at, TVE_EXPAND);
        // Items at the limit are themselves opened, but their children are not queued: a limit of
        // 2 would open levels 0, 1 and 2.
        if (depth >= kMaxExpandDepth) continue;
        for (HTREEITEM child = GetChildItem(at); child; child = GetNextSiblingItem(child)) pending.emplace_back(child, depth + 1);
    }
}

// Carries out a scripted user action by the same paths as real input, so the parent gets the same
// notifications and may refuse. Returns whether the step could be applied; kinds not handled here
// go to the base class.
bool CTreeCtrl::zynApplyStep(const ZynStep& s) {
    switch (s.kind) {
    case ZynStepKind::PickText: {
        HTREEITEM h = zynFindByText(s.text);
        return h && zynSelect(h, TVC_BYMOUSE);
    }
    case ZynStepKind::Pick: {
        auto rows = zynModel<TreeModel>().rows();
        // The index counts shown rows from the start of the tree, not from the first row scrolled
        // into view.
        if (s.index < 0 || s.index >= static_cast<int>(rows.size())) return false;
        return zynSelect(handle(rows[static_cast<size_t>(s.index)]), TVC_BYMOUSE);
    }
    case ZynStepKind::Expand:
    case ZynStepKind::Collapse: {
        HTREEITEM h = zynFindByText(s.text);
        if (!h) return false;
        // A refused expansion still applied as a step: the user did ask.
        zynUserExpand(h, s.kind == ZynStepKind::Expand ? TVE_EXPAND : TVE_COLLAPSE);
        return true;
    }
    default:
        return CWnd::zynApplyStep(s);
    }
}
