/*
 * Answers a static control's messages from a small model of two handles, so the inline setters in
 * the header and raw STM_* senders work on the same state. A new icon, bitmap or text is stored
 * first and then Invalidate asks for a repaint. Mouse presses and script clicks end in the same
 * WM_COMMAND to the parent.
 */
#include "platform/windows/StaticCtrl.h"

#include "platform/windows/Script.h"

IMPLEMENT_DYNAMIC(CStatic, CWnd)

namespace {
// Holds handles without owning them: nothing here deletes one, and a replaced handle goes back to
// whoever set the new one. Null means none was set.
struct StaticModel {
    HICON icon = nullptr;
    HBITMAP bitmap = nullptr;
};
}  // namespace

BOOL CStatic::Create(LPCTSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT nID) {
    return CreateEx(0, u"Static", text, style | WS_CHILD, rect, parent, nID);
}

LRESULT CStatic::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    StaticModel& m = zynModel<StaticModel>();
    switch (message) {
    case STM_SETICON: {
        HICON old = m.icon;
        m.icon = reinterpret_cast<HICON>(wParam);
        Invalidate();
        return reinterpret_cast<LRESULT>(old);
    }
    case STM_GETICON:
        return reinterpret_cast<LRESULT>(m.icon);
    // The new handle comes in lParam here, while STM_SETICON takes it in wParam.
    case STM_SETIMAGE: {
        HBITMAP old = m.bitmap;
        m.bitmap = reinterpret_cast<HBITMAP>(lParam);
        Invalidate();
        return reinterpret_cast<LRESULT>(old);
    }
    case STM_GETIMAGE:
        return reinterpret_cast<LRESULT>(m.bitmap);
    case WM_GETDLGCODE:
        return DLGC_STATIC;
    case WM_NCHITTEST:
        // A label that tells nobody of clicks lets the mouse through to what lies beneath.
        if (!(GetStyle() & SS_NOTIFY)) return HTTRANSPARENT;
        return CWnd::DefWindowProc(message, wParam, lParam);
    // The base class takes the text before the repaint is asked for, and its result is passed on.
    case WM_SETTEXT: {
        LRESULT r = CWnd::DefWindowProc(message, wParam, lParam);
        Invalidate();
        return r;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        if ((GetStyle() & SS_NOTIFY) && GetParent())
            GetParent()->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID()), message == WM_LBUTTONDOWN ? STN_CLICKED : STN_DBLCLK),
                                     reinterpret_cast<LPARAM>(m_hWnd));
        return 0;
    default:
        return CWnd::DefWindowProc(message, wParam, lParam);
    }
}

// True means the click was sent, whatever the parent answered; without SS_NOTIFY or a parent the
// step is left to the base class.
bool CStatic::zynApplyStep(const ZynStep& s) {
    if (s.kind == ZynStepKind::ClickControl && (GetStyle() & SS_NOTIFY) && GetParent()) {
        GetParent()->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID()), STN_CLICKED), reinterpret_cast<LPARAM>(m_hWnd));
        return true;
    }
    return CWnd::zynApplyStep(s);
}
