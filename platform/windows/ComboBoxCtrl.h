// CComboBox: an edit or fixed field with a drop-down list of strings with item data;
// CBN_SELCHANGE, CBN_EDITCHANGE and the other notifications reach the parent; the raw
// CB_* messages act on the same model. CComboBoxEx adds an image and an indent per item.
// The mouse: a press in an edit field focuses it and places the caret there; a press on the
// arrow (on a fixed field anywhere), F4 or Alt+Down opens the list, which holds the mouse
// while it is open: a click on an item chooses it and closes the list, a click outside the
// list closes it unchanged; the row the mouse moves over is marked. Closed, the box takes the
// mouse only over its field, so the controls below its list's place get their clicks.
// The open list lies over the dialog as a pop-up: below the field where the screen has room,
// above it where it has not. Holding more items than it shows, it has a scroll bar (arrows,
// track, thumb) and the wheel scrolls it; the keys that move the choice keep it in view.
// Keys: the arrows, Home, End, PgUp and PgDn move the choice in a fixed field open or closed
// and in any open list, from the item it marks; Enter and Tab close the list choosing the
// item marked (Tab moves on), Escape closes it with the choice and field text it had when it
// opened.
#pragma once

#include "platform/windows/ScrollBarParts.h"
#include "platform/windows/Wnd.h"

class CImageList;

constexpr DWORD CBS_SIMPLE = 0x1;
constexpr DWORD CBS_DROPDOWN = 0x2;
constexpr DWORD CBS_DROPDOWNLIST = 0x3;
constexpr DWORD CBS_OWNERDRAWFIXED = 0x10;
constexpr DWORD CBS_OWNERDRAWVARIABLE = 0x20;
constexpr DWORD CBS_AUTOHSCROLL = 0x40;
constexpr DWORD CBS_SORT = 0x100;
constexpr DWORD CBS_HASSTRINGS = 0x200;
constexpr UINT CB_GETEDITSEL = 0x0140;
constexpr UINT CB_LIMITTEXT = 0x0141;
constexpr UINT CB_SETEDITSEL = 0x0142;
constexpr UINT CB_ADDSTRING = 0x0143;
constexpr UINT CB_DELETESTRING = 0x0144;
constexpr UINT CB_GETCOUNT = 0x0146;
constexpr UINT CB_GETCURSEL = 0x0147;
constexpr UINT CB_GETLBTEXT = 0x0148;
constexpr UINT CB_GETLBTEXTLEN = 0x0149;
constexpr UINT CB_INSERTSTRING = 0x014A;
constexpr UINT CB_RESETCONTENT = 0x014B;
constexpr UINT CB_FINDSTRING = 0x014C;
constexpr UINT CB_SELECTSTRING = 0x014D;
constexpr UINT CB_SETCURSEL = 0x014E;
constexpr UINT CB_GETTOPINDEX = 0x015B;
constexpr UINT CB_SETTOPINDEX = 0x015C;
constexpr UINT CB_SHOWDROPDOWN = 0x014F;
constexpr UINT CB_GETITEMDATA = 0x0150;
constexpr UINT CB_SETITEMDATA = 0x0151;
constexpr UINT CB_SETITEMHEIGHT = 0x0153;
constexpr UINT CB_GETITEMHEIGHT = 0x0154;
constexpr UINT CB_SETEXTENDEDUI = 0x0155;
constexpr UINT CB_GETEXTENDEDUI = 0x0156;
constexpr UINT CB_FINDSTRINGEXACT = 0x0158;
constexpr UINT CB_GETDROPPEDSTATE = 0x0157;
constexpr UINT CB_SETDROPPEDWIDTH = 0x0160;
constexpr UINT CB_GETDROPPEDWIDTH = 0x015F;
constexpr int CB_OKAY = 0;
constexpr int CB_ERR = -1;

class CComboBox : public CWnd {
    DECLARE_DYNAMIC(CComboBox)
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    int AddString(LPCTSTR lpszString) { return static_cast<int>(SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(lpszString))); }
    int InsertString(int nIndex, LPCTSTR lpszString) { return static_cast<int>(SendMessage(CB_INSERTSTRING, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(lpszString))); }
    int DeleteString(UINT nIndex) { return static_cast<int>(SendMessage(CB_DELETESTRING, nIndex)); }
    void ResetContent() { SendMessage(CB_RESETCONTENT); }
    int GetCount() const { return static_cast<int>(SendMessage(CB_GETCOUNT)); }
    int GetCurSel() const { return static_cast<int>(SendMessage(CB_GETCURSEL)); }
    int SetCurSel(int nSelect) { return static_cast<int>(SendMessage(CB_SETCURSEL, static_cast<WPARAM>(nSelect))); }
    void GetLBText(int nIndex, CString& rString) const;
    DWORD GetEditSel() const { return static_cast<DWORD>(SendMessage(CB_GETEDITSEL)); }
    BOOL SetEditSel(int nStartChar, int nEndChar) { return static_cast<BOOL>(SendMessage(CB_SETEDITSEL, 0, MAKELPARAM(static_cast<WORD>(nStartChar), static_cast<WORD>(nEndChar)))); }
    int GetLBTextLen(int nIndex) const { return static_cast<int>(SendMessage(CB_GETLBTEXTLEN, static_cast<WPARAM>(nIndex))); }
    std::uintptr_t GetItemData(int nIndex) const { return static_cast<std::uintptr_t>(SendMessage(CB_GETITEMDATA, static_cast<WPARAM>(nIndex))); }
    int SetItemData(int nIndex, std::uintptr_t dwItemData) { return static_cast<int>(SendMessage(CB_SETITEMDATA, static_cast<WPARAM>(nIndex), static_cast<LPARAM>(dwItemData))); }
    void* GetItemDataPtr(int nIndex) const { return reinterpret_cast<void*>(GetItemData(nIndex)); }
    int SetItemDataPtr(int nIndex, void* p) { return SetItemData(nIndex, reinterpret_cast<std::uintptr_t>(p)); }
    int FindString(int nStartAfter, LPCTSTR lpszString) const { return static_cast<int>(SendMessage(CB_FINDSTRING, static_cast<WPARAM>(nStartAfter), reinterpret_cast<LPARAM>(lpszString))); }
    int FindStringExact(int nIndexStart, LPCTSTR lpszFind) const { return static_cast<int>(SendMessage(CB_FINDSTRINGEXACT, static_cast<WPARAM>(nIndexStart), reinterpret_cast<LPARAM>(lpszFind))); }
    int SelectString(int nStartAfter, LPCTSTR lpszString) { return static_cast<int>(SendMessage(CB_SELECTSTRING, static_cast<WPARAM>(nStartAfter), reinterpret_cast<LPARAM>(lpszString))); }
    BOOL LimitText(int nMaxChars) { return static_cast<BOOL>(SendMessage(CB_LIMITTEXT, static_cast<WPARAM>(nMaxChars))); }
    void ShowDropDown(BOOL bShowIt = TRUE) { SendMessage(CB_SHOWDROPDOWN, bShowIt); }
    BOOL GetDroppedState() const { return static_cast<BOOL>(SendMessage(CB_GETDROPPEDSTATE)); }
    int SetDroppedWidth(UINT nWidth) { return static_cast<int>(SendMessage(CB_SETDROPPEDWIDTH, nWidth)); }
    int GetDroppedWidth() const { return static_cast<int>(SendMessage(CB_GETDROPPEDWIDTH)); }
    int SetItemHeight(int nIndex, UINT cyItemHeight) { return static_cast<int>(SendMessage(CB_SETITEMHEIGHT, static_cast<WPARAM>(nIndex), cyItemHeight)); }
    int GetItemHeight(int nIndex) const { return static_cast<int>(SendMessage(CB_GETITEMHEIGHT, static_cast<WPARAM>(nIndex))); }
    int GetTopIndex() const { return static_cast<int>(SendMessage(CB_GETTOPINDEX)); }
    int SetTopIndex(int nIndex) { return static_cast<int>(SendMessage(CB_SETTOPINDEX, static_cast<WPARAM>(nIndex))); }
    // The extended user interface: Down opens a closed list instead of picking the next item.
    int SetExtendedUI(BOOL bExtended = TRUE) { return static_cast<int>(SendMessage(CB_SETEXTENDEDUI, bExtended)); }
    BOOL GetExtendedUI() const { return static_cast<BOOL>(SendMessage(CB_GETEXTENDEDUI)); }
    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) { (void)lpDrawItemStruct; }
    virtual void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) { (void)lpMeasureItemStruct; }

    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool zynApplyStep(const ZynStep& step) override;

protected:
    void zynNotify(UINT code);

private:
    // The user's choice of an item: the list drops if it is not open, the item is chosen and
    // the list closes, each told to the parent as a person's pick is.
    void zynChoose(int index);
};

// The height a closed combo box shows: its selection field, one item high with its border;
// the list below it shows only while it is dropped. 0 for no window.
int zynComboClosedHeight(CWnd* combo);

// The list where it shows when open, in the box's window coordinates (the field's top-left
// corner is 0,0): whole rows in a one-pixel border, no more than it has items, as wide as
// the box or its dropped width; above the field (negative) where the screen has no room
// below, and moved left (negative) where it would run past the screen's right edge. Empty
// for no window.
CRect zynComboListRect(CWnd* combo);
// The rows the list shows.
int zynComboListRows(CWnd* combo);
// The list's scroll bar in the same coordinates; its bar is empty while every item shows.
ZynScrollBarParts zynComboListBar(CWnd* combo);
// The item the list highlights: while it is open, the one it marks (the row the mouse moved
// over, or where the keys moved the choice); closed, the choice. -1 for none.
int zynComboMarkedItem(CWnd* combo);
// How far the edit field's text is scrolled sideways to keep its caret in view (pixels); 0
// for no window.
int zynComboFieldScrolled(CWnd* combo);

// Extended combo box items: text, image, selected image, overlay and indent.
constexpr UINT CBEIF_TEXT = 0x1;
constexpr UINT CBEIF_IMAGE = 0x2;
constexpr UINT CBEIF_SELECTEDIMAGE = 0x4;
constexpr UINT CBEIF_OVERLAY = 0x8;
constexpr UINT CBEIF_INDENT = 0x10;
constexpr UINT CBEIF_LPARAM = 0x20;
struct COMBOBOXEXITEM {
    UINT mask = 0;
    std::intptr_t iItem = 0;
    LPTSTR pszText = nullptr;
    int cchTextMax = 0;
    int iImage = 0;
    int iSelectedImage = 0;
    int iOverlay = 0;
    int iIndent = 0;
    LPARAM lParam = 0;
};

class CComboBoxEx : public CComboBox {
    DECLARE_DYNAMIC(CComboBoxEx)
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    int InsertItem(const COMBOBOXEXITEM* pCBItem);
    BOOL GetItem(COMBOBOXEXITEM* pCBItem);
    BOOL SetItem(const COMBOBOXEXITEM* pCBItem);
    int DeleteItem(int iIndex) { return DeleteString(static_cast<UINT>(iIndex)); }
    CImageList* SetImageList(CImageList* pImageList);
    CImageList* GetImageList() const;
};
