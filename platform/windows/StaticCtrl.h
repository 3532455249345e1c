// CStatic: a label, icon or bitmap; with SS_NOTIFY a click reaches the parent as
// STN_CLICKED, without it the static answers HTTRANSPARENT to hit tests and the mouse goes
// to the window beneath.
#pragma once

#include "platform/windows/Wnd.h"

// The values up to SS_TYPEMASK are numbers, not flags: SS_ICON (0x3) is not SS_CENTER with
// SS_RIGHT. Mask the style before comparing, as in (style & SS_TYPEMASK) == SS_ICON.
constexpr DWORD SS_LEFT = 0x0;
constexpr DWORD SS_CENTER = 0x1;
constexpr DWORD SS_RIGHT = 0x2;
constexpr DWORD SS_ICON = 0x3;
constexpr DWORD SS_BLACKRECT = 0x4;
constexpr DWORD SS_GRAYRECT = 0x5;
constexpr DWORD SS_WHITERECT = 0x6;
constexpr DWORD SS_BLACKFRAME = 0x7;
constexpr DWORD SS_GRAYFRAME = 0x8;
constexpr DWORD SS_WHITEFRAME = 0x9;
constexpr DWORD SS_SIMPLE = 0xB;
constexpr DWORD SS_LEFTNOWORDWRAP = 0xC;
constexpr DWORD SS_ETCHEDHORZ = 0x10;
constexpr DWORD SS_ETCHEDVERT = 0x11;
constexpr DWORD SS_ETCHEDFRAME = 0x12;
constexpr DWORD SS_TYPEMASK = 0x1F;
// Lies outside SS_TYPEMASK, so it combines with a type by OR.
constexpr DWORD SS_NOPREFIX = 0x80;
constexpr DWORD SS_CENTERIMAGE = 0x200;
constexpr DWORD SS_SUNKEN = 0x1000;
constexpr DWORD SS_BITMAP = 0xE;
constexpr DWORD SS_OWNERDRAW = 0xD;
constexpr DWORD SS_NOTIFY = 0x100;
constexpr UINT STM_SETICON = 0x0170;
constexpr UINT STM_GETICON = 0x0171;
constexpr UINT STM_SETIMAGE = 0x0172;
constexpr UINT STM_GETIMAGE = 0x0173;
// Travels in the high word of WM_COMMAND's wParam, above the control's id.
constexpr UINT STN_CLICKED = 0;
constexpr UINT STN_DBLCLK = 1;

class CStatic : public CWnd {
    DECLARE_DYNAMIC(CStatic)
public:
    // Statics left with the default id cannot be told apart by id, so give one that reports clicks
    // its own.
    BOOL Create(LPCTSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID = 0xffff);
    // Returns the icon held before, null at first. Neither icon is deleted by the control, so both
    // remain the caller's to free.
    HICON SetIcon(HICON hIcon) { return reinterpret_cast<HICON>(SendMessage(STM_SETICON, reinterpret_cast<WPARAM>(hIcon))); }
    HICON GetIcon() const { return reinterpret_cast<HICON>(SendMessage(STM_GETICON)); }
    HBITMAP SetBitmap(HBITMAP hBitmap) { return reinterpret_cast<HBITMAP>(SendMessage(STM_SETIMAGE, 0, reinterpret_cast<LPARAM>(hBitmap))); }
    HBITMAP GetBitmap() const { return reinterpret_cast<HBITMAP>(SendMessage(STM_GETIMAGE, 0)); }
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool zynApplyStep(const ZynStep& step) override;
};
