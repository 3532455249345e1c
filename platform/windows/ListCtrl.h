// CListCtrl: the list view as a data model: columns, rows with sub-item texts, item data,
// images and states (one selected row with LVS_SINGLESEL), finding, scrolling into view and
// hit testing. Its geometry follows the view (LVS_TYPEMASK): a report in fixed rows (header
// 20 pixels unless LVS_NOCOLUMNHEADER, rows 17); the icon view in rows of cells with the
// large picture above a label of up to two lines; the small-icon view in rows and the list
// view in columns of cells as wide as the widest label. The bar of the lines (the vertical
// one, the horizontal one of a list view) shows while the items do not all fit, and scrolls
// them by whole lines; a report whose columns are wider than the list shows a horizontal bar
// that scrolls them sideways. The keys move the focus as the view lays the items out: along
// and across the grid of the icon views, down and up a report, down and across the columns
// of a list view; PgUp and PgDn by a page of lines, Home and End to the first and last item. The parent hears LVN_ITEMCHANGING/LVN_ITEMCHANGED on every state
// change (re-entrant: a handler may change states again), LVN_INSERTITEM, LVN_DELETEITEM
// (for every row left when the control is destroyed too), LVN_KEYDOWN,
// NM_CLICK/NM_RCLICK/NM_DBLCLK, and LVN_COLUMNCLICK for a press on a report's heading, which
// leaves the rows' choice alone.
#pragma once

#include "platform/windows/Lists.h"
#include "platform/windows/Wnd.h"

#include <set>
#include <vector>

class CImageList;

constexpr DWORD LVS_ICON = 0x0;
constexpr DWORD LVS_REPORT = 0x1;
constexpr DWORD LVS_SMALLICON = 0x2;
constexpr DWORD LVS_LIST = 0x3;
constexpr DWORD LVS_TYPEMASK = 0x3;
constexpr DWORD LVS_SINGLESEL = 0x4;
constexpr DWORD LVS_SHOWSELALWAYS = 0x8;
constexpr DWORD LVS_SORTASCENDING = 0x10;
constexpr DWORD LVS_SORTDESCENDING = 0x20;
constexpr DWORD LVS_SHAREIMAGELISTS = 0x40;
constexpr DWORD LVS_EDITLABELS = 0x200;
constexpr DWORD LVS_OWNERDRAWFIXED = 0x400;
constexpr DWORD LVS_NOSCROLL = 0x2000;
constexpr DWORD LVS_NOCOLUMNHEADER = 0x4000;
constexpr DWORD LVS_NOSORTHEADER = 0x8000;
constexpr DWORD LVS_EX_GRIDLINES = 0x1;
constexpr DWORD LVS_EX_CHECKBOXES = 0x4;
constexpr DWORD LVS_EX_FULLROWSELECT = 0x20;
constexpr DWORD LVS_EX_LABELTIP = 0x4000;

constexpr UINT LVIF_TEXT = 0x1;
constexpr UINT LVIF_IMAGE = 0x2;
constexpr UINT LVIF_PARAM = 0x4;
constexpr UINT LVIF_STATE = 0x8;
constexpr UINT LVIF_INDENT = 0x10;
constexpr UINT LVIS_FOCUSED = 0x1;
constexpr UINT LVIS_SELECTED = 0x2;
constexpr UINT LVIS_CUT = 0x4;
constexpr UINT LVIS_DROPHILITED = 0x8;
constexpr UINT LVIS_STATEIMAGEMASK = 0xF000;
constexpr UINT LVNI_ALL = 0x0;
constexpr UINT LVNI_FOCUSED = 0x1;
constexpr UINT LVNI_SELECTED = 0x2;
constexpr UINT LVNI_ABOVE = 0x100;
constexpr UINT LVNI_BELOW = 0x200;
constexpr UINT LVFI_PARAM = 0x1;
constexpr UINT LVFI_STRING = 0x2;
constexpr UINT LVFI_PARTIAL = 0x8;
constexpr UINT LVFI_WRAP = 0x20;
constexpr int LVIR_BOUNDS = 0;
constexpr int LVIR_ICON = 1;
constexpr int LVIR_LABEL = 2;
constexpr int LVIR_SELECTBOUNDS = 3;
constexpr UINT LVHT_NOWHERE = 0x1;
constexpr UINT LVHT_ONITEMICON = 0x2;
constexpr UINT LVHT_ONITEMLABEL = 0x4;
constexpr UINT LVHT_ONITEM = 0x6;
constexpr UINT LVHT_ABOVE = 0x8;
// With check boxes: on a row's check box (the platform gives it the value of LVHT_ABOVE).
constexpr UINT LVHT_ONITEMSTATEICON = 0x8;
constexpr UINT LVHT_BELOW = 0x10;
constexpr int LVCFMT_LEFT = 0;
constexpr int LVCFMT_RIGHT = 1;
constexpr int LVCFMT_CENTER = 2;
constexpr UINT LVCF_FMT = 0x1;
constexpr UINT LVCF_WIDTH = 0x2;
constexpr UINT LVCF_TEXT = 0x4;
constexpr UINT LVCF_SUBITEM = 0x8;
constexpr int LVSIL_NORMAL = 0;
constexpr int LVSIL_SMALL = 1;
constexpr int LVSIL_STATE = 2;

constexpr UINT LVN_FIRST = 0u - 100u;
constexpr UINT LVN_ITEMCHANGING = LVN_FIRST - 0;
constexpr UINT LVN_ITEMCHANGED = LVN_FIRST - 1;
constexpr UINT LVN_INSERTITEM = LVN_FIRST - 2;
constexpr UINT LVN_DELETEITEM = LVN_FIRST - 3;
constexpr UINT LVN_DELETEALLITEMS = LVN_FIRST - 4;
constexpr UINT LVN_COLUMNCLICK = LVN_FIRST - 8;
constexpr UINT LVN_BEGINDRAG = LVN_FIRST - 9;
constexpr UINT LVN_KEYDOWN = LVN_FIRST - 55;
constexpr UINT LVN_ITEMACTIVATE = LVN_FIRST - 14;

struct LVITEM {
    UINT mask = 0;
    int iItem = 0;
    int iSubItem = 0;
    UINT state = 0;
    UINT stateMask = 0;
    LPTSTR pszText = nullptr;
    int cchTextMax = 0;
    int iImage = 0;
    LPARAM lParam = 0;
    int iIndent = 0;
};
struct LVCOLUMN {
    UINT mask = 0;
    int fmt = 0;
    int cx = 0;
    LPTSTR pszText = nullptr;
    int cchTextMax = 0;
    int iSubItem = 0;
};
struct LVFINDINFO {
    UINT flags = 0;
    LPCTSTR psz = nullptr;
    LPARAM lParam = 0;
    CPoint pt;
    UINT vkDirection = 0;
};
struct LVHITTESTINFO {
    CPoint pt;
    UINT flags = 0;
    int iItem = -1;
    int iSubItem = 0;
};
struct NMLISTVIEW {
    NMHDR hdr;
    int iItem = -1;
    int iSubItem = 0;
    UINT uNewState = 0;
    UINT uOldState = 0;
    UINT uChanged = 0;
    CPoint ptAction;
    LPARAM lParam = 0;
};
using LPNMLISTVIEW = NMLISTVIEW*;
// Custom drawing of a list: colours the parent may change for an item or sub-item.
struct NMLVCUSTOMDRAW {
    NMCUSTOMDRAW nmcd;
    COLORREF clrText = 0;
    COLORREF clrTextBk = 0;
    int iSubItem = 0;
};
using LPNMLVCUSTOMDRAW = NMLVCUSTOMDRAW*;
struct NMITEMACTIVATE {
    NMHDR hdr;
    int iItem = -1;
    int iSubItem = 0;
    UINT uNewState = 0;
    UINT uOldState = 0;
    UINT uChanged = 0;
    CPoint ptAction;
    LPARAM lParam = 0;
    UINT uKeyFlags = 0;
};
struct NMLVKEYDOWN {
    NMHDR hdr;
    WORD wVKey = 0;
    UINT flags = 0;
};
using LPNMLVKEYDOWN = NMLVKEYDOWN*;

constexpr int ZYN_LIST_HEADER_HEIGHT = 20;
constexpr int ZYN_LIST_ROW_HEIGHT = 17;
// The icon view's cells: at least this wide, the picture at the top, the label below it in
// up to this many lines of this height.
constexpr int ZYN_LIST_ICON_SPACING = 100;
constexpr int ZYN_LIST_ICON_LABEL_GAP = 3;
constexpr int ZYN_LIST_ICON_LABEL_LINES = 2;
constexpr int ZYN_LIST_LABEL_LINE_HEIGHT = 15;
// A report wider than the list scrolls sideways by this many pixels a line (Left and Right,
// the horizontal bar's arrows) and by its width a page.
constexpr int ZYN_LIST_SIDE_STEP = 16;

class CListCtrl : public CWnd {
    DECLARE_DYNAMIC(CListCtrl)
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    // Columns.
    int InsertColumn(int nCol, LPCTSTR lpszColumnHeading, int nFormat = LVCFMT_LEFT, int nWidth = -1, int nSubItem = -1);
    int InsertColumn(int nCol, const LVCOLUMN* pColumn);
    BOOL DeleteColumn(int nCol);
    int GetColumnWidth(int nCol) const;
    BOOL SetColumnWidth(int nCol, int cx);
    BOOL GetColumn(int nCol, LVCOLUMN* pColumn) const;
    BOOL SetColumn(int nCol, const LVCOLUMN* pColumn);
    int zynColumnCount() const;
    // How far a report wider than the list is scrolled sideways, in pixels.
    int zynScrolledSideways() const;

    // Rows.
    int InsertItem(int nItem, LPCTSTR lpszItem);
    int InsertItem(int nItem, LPCTSTR lpszItem, int nImage);
    int InsertItem(const LVITEM* pItem);
    int InsertItem(UINT nMask, int nItem, LPCTSTR lpszItem, UINT nState, UINT nStateMask, int nImage, LPARAM lParam);
    BOOL DeleteItem(int nItem);
    BOOL DeleteAllItems();
    int GetItemCount() const;
    BOOL SetItemText(int nItem, int nSubItem, LPCTSTR lpszText);
    CString GetItemText(int nItem, int nSubItem) const;
    int GetItemText(int nItem, int nSubItem, LPTSTR lpszText, int nLen) const;
    BOOL SetItemData(int nItem, std::uintptr_t dwData);
    std::uintptr_t GetItemData(int nItem) const;
    BOOL SetItemState(int nItem, UINT nState, UINT nMask);
    BOOL SetItemState(int nItem, LVITEM* pItem);
    UINT GetItemState(int nItem, UINT nMask) const;
    BOOL SetItem(const LVITEM* pItem);
    BOOL GetItem(LVITEM* pItem) const;
    int GetNextItem(int nItem, int nFlags) const;
    POSITION GetFirstSelectedItemPosition() const;
    int GetNextSelectedItem(POSITION& pos) const;
    UINT GetSelectedCount() const;
    int GetSelectionMark() const;
    int SetSelectionMark(int iIndex);
    int FindItem(LVFINDINFO* pFindInfo, int nStart = -1) const;
    BOOL SortItems(int (*pfnCompare)(LPARAM, LPARAM, LPARAM), std::uintptr_t dwData);

    // Geometry.
    BOOL GetItemRect(int nItem, LPRECT lpRect, UINT nCode) const;
    BOOL EnsureVisible(int nItem, BOOL bPartialOK);
    int HitTest(CPoint pt, UINT* pFlags = nullptr) const;
    int HitTest(LVHITTESTINFO* pHitTestInfo) const;
    int GetTopIndex() const;
    int GetCountPerPage() const;
    BOOL Scroll(CSize size);
    BOOL RedrawItems(int nFirst, int nLast);
    BOOL Update(int nItem);

    // Looks.
    CImageList* SetImageList(CImageList* pImageList, int nImageListType);
    CImageList* GetImageList(int nImageListType) const;
    DWORD SetExtendedStyle(DWORD dwNewStyle);
    // Check boxes (LVS_EX_CHECKBOXES): the row's state image, 1 clear and 2 checked. A click
    // on a row's box (its first 16 pixels) toggles it before the parent hears the click.
    BOOL SetCheck(int nItem, BOOL bCheck = TRUE);
    BOOL GetCheck(int nItem) const;
    DWORD GetExtendedStyle() const;
    BOOL SetBkColor(COLORREF cr);
    COLORREF GetBkColor() const;
    BOOL SetTextColor(COLORREF cr);
    COLORREF GetTextColor() const;
    BOOL SetTextBkColor(COLORREF cr);

    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool zynApplyStep(const ZynStep& step) override;

protected:
    LRESULT zynNotify(UINT code, int item, UINT newState = 0, UINT oldState = 0, UINT changed = 0, CPoint pt = CPoint());
    void zynClickRow(int row, UINT button, CPoint pt, bool twice);
    // The first line shown (clamped), with the scroll bar's position.
    void zynScrollTo(int line);
    // A report's columns scrolled sideways to this many pixels (clamped).
    void zynScrollSideways(int left);
    // Focuses and alone selects an item, scrolled into view, as a key or a click does.
    void zynMoveTo(int item);
    // A press on a report's header at x: the column under it is clicked (LVN_COLUMNCLICK).
    void zynColumnClick(int x);
    // The bar of the lines is shown while they do not all fit (never with LVS_NOSCROLL).
    void zynUpdateScrollBars();
};
