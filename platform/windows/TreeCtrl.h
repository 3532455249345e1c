// CTreeCtrl: the tree view as a data model: items with text, images, data and states in
// parent, child and sibling order; expansion, selection, a fixed row height (16 pixels
// unless set) for item rectangles, hit tests and scrolling. The parent hears
// TVN_ITEMEXPANDING (answering TRUE refuses: the item stays collapsed and no
// TVN_ITEMEXPANDED follows) and TVN_ITEMEXPANDED when the user expands, TVN_SELCHANGING
// and TVN_SELCHANGED, TVN_DELETEITEM and the click notifications.
#pragma once

#include "platform/windows/Wnd.h"

class CImageList;

// To callers this is a bare name, so an HTREEITEM is an opaque handle: they store it, compare it
// and hand it back to the control's methods.
struct ZynTreeItemTag;
using HTREEITEM = ZynTreeItemTag*;
// These four handles are marker numbers, -0x10000 up to -0xFFFD, and point at no item, so code
// that takes a handle has to compare it with them before following it as a pointer. They are
// inline const and not constexpr because reinterpret_cast is not allowed in a constant expression.
inline const HTREEITEM TVI_ROOT = reinterpret_cast<HTREEITEM>(static_cast<std::intptr_t>(-0x10000));
inline const HTREEITEM TVI_FIRST = reinterpret_cast<HTREEITEM>(static_cast<std::intptr_t>(-0x0FFFF));
inline const HTREEITEM TVI_LAST = reinterpret_cast<HTREEITEM>(static_cast<std::intptr_t>(-0x0FFFE));
inline const HTREEITEM TVI_SORT = reinterpret_cast<HTREEITEM>(static_cast<std::intptr_t>(-0x0FFFD));

constexpr DWORD TVS_HASBUTTONS = 0x1;
constexpr DWORD TVS_HASLINES = 0x2;
constexpr DWORD TVS_LINESATROOT = 0x4;
constexpr DWORD TVS_EDITLABELS = 0x8;
constexpr DWORD TVS_SHOWSELALWAYS = 0x20;
constexpr DWORD TVS_SINGLEEXPAND = 0x400;
constexpr DWORD TVS_FULLROWSELECT = 0x1000;
constexpr DWORD TVS_CHECKBOXES = 0x100;

// A TVITEM's mask joins these bits to say which of its fields count: TVIF_TEXT | TVIF_IMAGE, 0x3,
// means the text and the image and leaves lParam out.
constexpr UINT TVIF_TEXT = 0x1;
constexpr UINT TVIF_IMAGE = 0x2;
constexpr UINT TVIF_PARAM = 0x4;
constexpr UINT TVIF_STATE = 0x8;
constexpr UINT TVIF_HANDLE = 0x10;
constexpr UINT TVIF_SELECTEDIMAGE = 0x20;
constexpr UINT TVIF_CHILDREN = 0x40;
constexpr UINT TVIS_SELECTED = 0x2;
constexpr UINT TVIS_CUT = 0x4;
constexpr UINT TVIS_DROPHILITED = 0x8;
constexpr UINT TVIS_BOLD = 0x10;
constexpr UINT TVIS_EXPANDED = 0x20;
constexpr UINT TVIS_EXPANDEDONCE = 0x40;
// Bits 12 to 15 hold a one-based index into the state image list: image 2 is stored as 2 << 12,
// 0x2000. Zero means no state image, so the highest index is 15.
constexpr UINT TVIS_STATEIMAGEMASK = 0xF000;
constexpr UINT TVE_COLLAPSE = 0x1;
constexpr UINT TVE_EXPAND = 0x2;
// Toggle has the same number as collapse and expand joined, so a code must be compared whole; a
// test with & TVE_EXPAND would take a toggle for an expansion.
constexpr UINT TVE_TOGGLE = 0x3;
constexpr UINT TVGN_ROOT = 0x0;
constexpr UINT TVGN_NEXT = 0x1;
constexpr UINT TVGN_PREVIOUS = 0x2;
constexpr UINT TVGN_PARENT = 0x3;
constexpr UINT TVGN_CHILD = 0x4;
constexpr UINT TVGN_FIRSTVISIBLE = 0x5;
constexpr UINT TVGN_NEXTVISIBLE = 0x6;
constexpr UINT TVGN_PREVIOUSVISIBLE = 0x7;
constexpr UINT TVGN_DROPHILITE = 0x8;
constexpr UINT TVGN_CARET = 0x9;
constexpr UINT TVC_UNKNOWN = 0x0;
constexpr UINT TVC_BYMOUSE = 0x1;
constexpr UINT TVC_BYKEYBOARD = 0x2;
constexpr UINT TVHT_NOWHERE = 0x1;
constexpr UINT TVHT_ONITEMICON = 0x2;
constexpr UINT TVHT_ONITEMLABEL = 0x4;
// 0x46 joins the icon (0x2), the label (0x4) and the platform's state icon bit (0x40). Test it
// with &, not ==: a hit on the label gives 0x4, which is not equal to 0x46. The button, indent and
// right-hand bits lie outside it.
constexpr UINT TVHT_ONITEM = 0x46;
constexpr UINT TVHT_ONITEMINDENT = 0x8;
constexpr UINT TVHT_ONITEMBUTTON = 0x10;
constexpr UINT TVHT_ONITEMRIGHT = 0x20;
constexpr UINT TVHT_ABOVE = 0x100;
constexpr UINT TVHT_BELOW = 0x200;
constexpr int TVSIL_NORMAL = 0;
constexpr int TVSIL_STATE = 2;

// Notification codes count down from zero in unsigned arithmetic, which wraps by definition: with
// a 32-bit UINT this is 4294966896, and TVN_SELCHANGED, 51 lower, is 4294966845. Compare them as
// UINT.
constexpr UINT TVN_FIRST = 0u - 400u;
constexpr UINT TVN_SELCHANGING = TVN_FIRST - 50;
constexpr UINT TVN_SELCHANGED = TVN_FIRST - 51;
constexpr UINT TVN_ITEMEXPANDING = TVN_FIRST - 54;
constexpr UINT TVN_ITEMEXPANDED = TVN_FIRST - 55;
constexpr UINT TVN_BEGINDRAG = TVN_FIRST - 56;
constexpr UINT TVN_DELETEITEM = TVN_FIRST - 58;
constexpr UINT TVN_KEYDOWN = TVN_FIRST - 12;

// state goes together with stateMask, which names the state bits that are meant; the other bits of
// state carry no information.
struct TVITEM {
    UINT mask = 0;
    HTREEITEM hItem = nullptr;
    UINT state = 0;
    UINT stateMask = 0;
    LPTSTR pszText = nullptr;
    int cchTextMax = 0;
    int iImage = 0;
    int iSelectedImage = 0;
    int cChildren = 0;
    LPARAM lParam = 0;
};
// Both handles start null, while the InsertItem overloads by text default to TVI_ROOT and
// TVI_LAST. A caller that wants those places names them here.
struct TVINSERTSTRUCT {
    HTREEITEM hParent = nullptr;
    HTREEITEM hInsertAfter = nullptr;
    TVITEM item;
};
// hdr has to stay the first member: WM_NOTIFY carries an NMHDR pointer, and the receiver casts it
// to this type once hdr.code has told it which notification came.
struct NMTREEVIEW {
    NMHDR hdr;
    UINT action = 0;
    TVITEM itemOld;
    TVITEM itemNew;
    CPoint ptDrag;
};
using LPNMTREEVIEW = NMTREEVIEW*;
// Custom drawing of a tree: colours the parent may change for an item, and its level.
struct NMTVCUSTOMDRAW {
    NMCUSTOMDRAW nmcd;
    COLORREF clrText = 0;
    COLORREF clrTextBk = 0;
    int iLevel = 0;
};
using LPNMTVCUSTOMDRAW = NMTVCUSTOMDRAW*;
struct TVHITTESTINFO {
    CPoint pt;
    UINT flags = 0;
    HTREEITEM hItem = nullptr;
};
struct NMTVKEYDOWN {
    NMHDR hdr;
    WORD wVKey = 0;
    UINT flags = 0;
};

// GetIndent returns this constant whatever the tree, and there is no setter, so a change here
// changes the answer for all trees at once.
constexpr int ZYN_TREE_INDENT = 19;

class CTreeCtrl : public CWnd {
    DECLARE_DYNAMIC(CTreeCtrl)
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    HTREEITEM InsertItem(const TVINSERTSTRUCT* lpInsertStruct);
    // nMask takes the TVIF_ bits and decides which of the following arguments count, so an image
    // index passed without TVIF_IMAGE has no say.
    HTREEITEM InsertItem(UINT nMask, LPCTSTR lpszItem, int nImage, int nSelectedImage, UINT nState, UINT nStateMask,
                         LPARAM lParam, HTREEITEM hParent, HTREEITEM hInsertAfter);
    HTREEITEM InsertItem(LPCTSTR lpszItem, HTREEITEM hParent = TVI_ROOT, HTREEITEM hInsertAfter = TVI_LAST);
    HTREEITEM InsertItem(LPCTSTR lpszItem, int nImage, int nSelectedImage, HTREEITEM hParent = TVI_ROOT,
                         HTREEITEM hInsertAfter = TVI_LAST);
    BOOL DeleteItem(HTREEITEM hItem);
    BOOL DeleteAllItems();
    UINT GetCount() const;
    UINT GetVisibleCount() const;

    HTREEITEM GetRootItem() const;
    HTREEITEM GetChildItem(HTREEITEM hItem) const;
    HTREEITEM GetNextSiblingItem(HTREEITEM hItem) const;
    HTREEITEM GetPrevSiblingItem(HTREEITEM hItem) const;
    HTREEITEM GetParentItem(HTREEITEM hItem) const;
    HTREEITEM GetNextItem(HTREEITEM hItem, UINT nCode) const;
    HTREEITEM GetFirstVisibleItem() const;
    HTREEITEM GetNextVisibleItem(HTREEITEM hItem) const;
    HTREEITEM GetPrevVisibleItem(HTREEITEM hItem) const;
    HTREEITEM GetSelectedItem() const;
    HTREEITEM GetDropHilightItem() const;
    BOOL ItemHasChildren(HTREEITEM hItem) const;

    CString GetItemText(HTREEITEM hItem) const;
    BOOL SetItemText(HTREEITEM hItem, LPCTSTR lpszItem);
    std::uintptr_t GetItemData(HTREEITEM hItem) const;
    BOOL SetItemData(HTREEITEM hItem, std::uintptr_t dwData);
    BOOL GetItemImage(HTREEITEM hItem, int& nImage, int& nSelectedImage) const;
    BOOL SetItemImage(HTREEITEM hItem, int nImage, int nSelectedImage);
    UINT GetItemState(HTREEITEM hItem, UINT nStateMask) const;
    // nStateMask picks the bits to change and nState gives their new values: (TVIS_BOLD,
    // TVIS_BOLD) makes an item bold, and (0, TVIS_BOLD) takes that away while its other states
    // stay.
    BOOL SetItemState(HTREEITEM hItem, UINT nState, UINT nStateMask);
    BOOL GetItem(TVITEM* pItem) const;
    BOOL SetItem(TVITEM* pItem);

    // Expands or collapses without asking the parent, as the platform's TVM_EXPAND does;
    // the user's expansion (clicks, keys, the script) asks with TVN_ITEMEXPANDING first.
    BOOL Expand(HTREEITEM hItem, UINT nCode);
    BOOL SelectItem(HTREEITEM hItem);
    // nCode is one of the TVGN_ codes: on the platform TVGN_CARET, TVGN_DROPHILITE and
    // TVGN_FIRSTVISIBLE do the work of SelectItem, SelectDropTarget and SelectSetFirstVisible.
    BOOL Select(HTREEITEM hItem, UINT nCode);
    BOOL SelectDropTarget(HTREEITEM hItem);
    BOOL SelectSetFirstVisible(HTREEITEM hItem);
    BOOL EnsureVisible(HTREEITEM hItem);
    BOOL SortChildren(HTREEITEM hItem);

    BOOL GetItemRect(HTREEITEM hItem, LPRECT lpRect, BOOL bTextOnly) const;
    HTREEITEM HitTest(CPoint pt, UINT* pFlags = nullptr) const;
    HTREEITEM HitTest(TVHITTESTINFO* pHitTestInfo) const;
    SHORT SetItemHeight(SHORT cyHeight);
    SHORT GetItemHeight() const;
    UINT GetIndent() const { return ZYN_TREE_INDENT; }
    CImageList* SetImageList(CImageList* pImageList, int nImageListType);
    CImageList* GetImageList(int nImageListType) const;

    // The user's expansion of an item, with the notifications; false when refused.
    bool zynUserExpand(HTREEITEM hItem, UINT nCode);
    // Expands the item and everything below it as the user's keypad multiply does, at most
    // kMaxExpandDepth levels deep.
    static constexpr int kMaxExpandDepth = 32;
    void zynExpandSubtree(HTREEITEM hItem);

    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool zynApplyStep(const ZynStep& step) override;

protected:
    // The arguments mirror the fields of NMTREEVIEW: the action, the old and new items and the
    // drag point, which stays at its default for notifications without one.
    LRESULT zynNotify(UINT code, UINT action, HTREEITEM oldItem, HTREEITEM newItem, CPoint pt = CPoint());
    bool zynSelect(HTREEITEM hItem, UINT action);
    HTREEITEM zynFindByText(const CString& text) const;
};
