// CRichEditCtrl: the rich edit as a data model of its text, selection, limit, read-only
// state, character formats given and background colour. Its event mask decides what the
// parent hears: ENM_CHANGE gives EN_CHANGE, ENM_MOUSEEVENTS gives EN_MSGFILTER for every
// mouse message first (a non-zero answer keeps the control from handling it).
#pragma once

#include "platform/windows/EditCtrl.h"
#include "platform/windows/Wnd.h"

#include <vector>

constexpr UINT EM_EXGETSEL = WM_USER + 52;
constexpr UINT EM_EXLIMITTEXT = WM_USER + 53;
constexpr UINT EM_EXLINEFROMCHAR = WM_USER + 54;
constexpr UINT EM_EXSETSEL = WM_USER + 55;
constexpr UINT EM_GETEVENTMASK = WM_USER + 59;
constexpr UINT EM_GETSELTEXT = WM_USER + 62;
constexpr UINT EM_SETBKGNDCOLOR = WM_USER + 67;
constexpr UINT EM_GETCHARFORMAT = WM_USER + 58;
constexpr UINT EM_SETCHARFORMAT = WM_USER + 68;
constexpr UINT EM_SETEVENTMASK = WM_USER + 69;
constexpr DWORD ENM_NONE = 0x0;
constexpr DWORD ENM_CHANGE = 0x1;
constexpr DWORD ENM_UPDATE = 0x2;
constexpr DWORD ENM_SCROLL = 0x4;
constexpr DWORD ENM_KEYEVENTS = 0x10000;
constexpr DWORD ENM_MOUSEEVENTS = 0x20000;
constexpr DWORD ENM_SELCHANGE = 0x80000;
constexpr UINT EN_MSGFILTER = 0x0700;
constexpr UINT EN_SELCHANGE = 0x0702;
constexpr UINT SCF_DEFAULT = 0x0;
constexpr UINT SCF_SELECTION = 0x1;
constexpr UINT SCF_ALL = 0x4;
constexpr DWORD CFM_BOLD = 0x1;
constexpr DWORD CFM_ITALIC = 0x2;
constexpr DWORD CFM_UNDERLINE = 0x4;
constexpr DWORD CFM_COLOR = 0x40000000;
constexpr DWORD CFM_SIZE = 0x80000000;
constexpr DWORD CFM_FACE = 0x20000000;
constexpr DWORD CFE_BOLD = 0x1;
constexpr DWORD CFE_ITALIC = 0x2;
constexpr DWORD CFE_UNDERLINE = 0x4;
constexpr DWORD CFE_AUTOCOLOR = 0x40000000;

struct CHARRANGE {
    LONG cpMin = 0;
    LONG cpMax = 0;
};
struct CHARFORMAT {
    UINT cbSize = sizeof(CHARFORMAT);
    DWORD dwMask = 0;
    DWORD dwEffects = 0;
    LONG yHeight = 0;
    LONG yOffset = 0;
    COLORREF crTextColor = 0;
    BYTE bCharSet = 0;
    BYTE bPitchAndFamily = 0;
    TCHAR szFaceName[32] = {};
};
struct POINTL {
    LONG x = 0;
    LONG y = 0;
};
struct MSGFILTER {
    NMHDR nmhdr;
    UINT msg = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};

// A format applied to a range of the text (or to all of it, cpMin 0 and cpMax -1).
struct ZynRichFormat {
    CHARRANGE range;
    CHARFORMAT format;
};

class CRichEditCtrl : public CWnd {
    DECLARE_DYNAMIC(CRichEditCtrl)
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    DWORD SetEventMask(DWORD dwEventMask) { return static_cast<DWORD>(SendMessage(EM_SETEVENTMASK, 0, static_cast<LPARAM>(dwEventMask))); }
    DWORD GetEventMask() const { return static_cast<DWORD>(SendMessage(EM_GETEVENTMASK)); }
    void SetSel(long nStartChar, long nEndChar);
    void SetSel(CHARRANGE& cr) { SetSel(cr.cpMin, cr.cpMax); }
    void GetSel(long& nStartChar, long& nEndChar) const;
    void GetSel(CHARRANGE& cr) const { SendMessage(EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&cr)); }
    void ReplaceSel(LPCTSTR lpszNewText, BOOL bCanUndo = FALSE) { SendMessage(EM_REPLACESEL, bCanUndo, reinterpret_cast<LPARAM>(lpszNewText)); }
    CString GetSelText() const;
    long GetTextLength() const { return static_cast<long>(SendMessage(WM_GETTEXTLENGTH)); }
    void LimitText(long nChars = 0) { SendMessage(EM_EXLIMITTEXT, 0, nChars); }
    BOOL SetReadOnly(BOOL bReadOnly = TRUE) { return static_cast<BOOL>(SendMessage(EM_SETREADONLY, bReadOnly)); }
    COLORREF SetBackgroundColor(BOOL bSysColor, COLORREF cr) { return static_cast<COLORREF>(SendMessage(EM_SETBKGNDCOLOR, bSysColor, static_cast<LPARAM>(cr))); }
    // The format new text takes: the one set last as default, at first automatic colour
    // and no effects.
    DWORD GetDefaultCharFormat(CHARFORMAT& cf) const { return static_cast<DWORD>(SendMessage(EM_GETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&cf))); }
    // Where a character (or, at the text's length, the place after the last one) lies in
    // the client area: lines end at CR, characters are ZYN_EDIT_CHAR_WIDTH wide and lines
    // ZYN_EDIT_LINE_HEIGHT high. (-1, -1) for a place outside the text.
    CPoint PosFromChar(UINT nChar) const;
    BOOL SetDefaultCharFormat(CHARFORMAT& cf) { return static_cast<BOOL>(SendMessage(EM_SETCHARFORMAT, 0, reinterpret_cast<LPARAM>(&cf))); }
    BOOL SetSelectionCharFormat(CHARFORMAT& cf) { return static_cast<BOOL>(SendMessage(EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&cf))); }
    BOOL SetWordCharFormat(CHARFORMAT& cf) { return SetSelectionCharFormat(cf); }
    int GetLineCount() const { return static_cast<int>(SendMessage(EM_GETLINECOUNT)); }
    int LineIndex(int nLine = -1) const { return static_cast<int>(SendMessage(EM_LINEINDEX, static_cast<WPARAM>(nLine))); }
    long LineFromChar(long nIndex) const { return static_cast<long>(SendMessage(EM_EXLINEFROMCHAR, 0, nIndex)); }
    BOOL GetModify() const { return static_cast<BOOL>(SendMessage(EM_GETMODIFY)); }
    void SetModify(BOOL bModified = TRUE) { SendMessage(EM_SETMODIFY, bModified); }
    void EmptyUndoBuffer() {}
    const std::vector<ZynRichFormat>& zynFormats() const;
    COLORREF zynBackground() const;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

};
