/*
 * Answers the rich edit's messages from state held in memory: a RichModel for selection, limit,
 * formats and colour, and the window record for the text. The public methods pack their arguments
 * into messages and send them to the control itself. WindowProc may first offer a mouse message to
 * the parent, and DefWindowProc then reads or changes the state. Because the text lives outside
 * the model, the stored selection is cut to the current text length before it is reported or
 * replaced. Lines are separated by CR alone throughout.
 */
#include "platform/windows/RichEditCtrl.h"

#include "platform/windows/WindowRecord.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CRichEditCtrl, CWnd)

namespace {
struct RichModel {
    // Zero until EM_SETEVENTMASK, so at first neither EN_CHANGE nor EN_MSGFILTER goes to the
    // parent.
    DWORD eventMask = 0;
    // EM_SETSEL keeps selMin <= selMax by sorting the two ends. Equal values mean a caret with
    // nothing selected.
    LONG selMin = 0;
    LONG selMax = 0;
    // Checked by EM_REPLACESEL only; WM_SETTEXT may store a longer text.
    LONG limit = 32767;
    bool modified = false;
    COLORREF background = RGB(255, 255, 255);
    std::vector<ZynRichFormat> formats;
    CHARFORMAT defaultFormat = initialFormat();

    static CHARFORMAT initialFormat() {
        CHARFORMAT cf;
        cf.dwMask = CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_COLOR;
        cf.dwEffects = CFE_AUTOCOLOR;
        return cf;
    }
};

// Gives a reference into the window record, so assigning to it changes the window's text. With no
// record the caller gets a shared string instead of a null.
CString& textOf(const CWnd* w) {
    static CString none;
    ZynWindow* r = ZynWindows::find(w->m_hWnd, true);
    return r ? r->text : none;
}

bool isMouse(UINT m) { return m >= WM_MOUSEFIRST && m <= WM_MOUSELAST; }
}  // namespace

BOOL CRichEditCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT nID) {
    return CreateEx(0, u"RichEdit20W", u"", style | WS_CHILD, rect, parent, nID);
}

// The range can live on the stack because SendMessage returns only after the message has been
// handled.
void CRichEditCtrl::SetSel(long start, long end) {
    CHARRANGE cr;
    cr.cpMin = start;
    cr.cpMax = end;
    SendMessage(EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&cr));
}

void CRichEditCtrl::GetSel(long& start, long& end) const {
    CHARRANGE cr;
    SendMessage(EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&cr));
    start = cr.cpMin;
    end = cr.cpMax;
}

// GetSel reports ends already cut to the text length, so the Mid call stays inside the text:
// "hello" with 1 to 3 selected gives "el".
CString CRichEditCtrl::GetSelText() const {
    long a = 0, b = 0;
    GetSel(a, b);
    return textOf(this).Mid(a, b - a);
}

// The message takes the address of the result in wParam and the character index in lParam.
CPoint CRichEditCtrl::PosFromChar(UINT nChar) const {
    POINTL p;
    SendMessage(EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&p), static_cast<LPARAM>(nChar));
    return CPoint(p.x, p.y);
}

const std::vector<ZynRichFormat>& CRichEditCtrl::zynFormats() const { return zynModel<RichModel>().formats; }
COLORREF CRichEditCtrl::zynBackground() const { return zynModel<RichModel>().background; }

LRESULT CRichEditCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // Mouse messages pass the parent's filter first when it asked for them.
    if (isMouse(message) && (zynModel<RichModel>().eventMask & ENM_MOUSEEVENTS)) {
        if (CWnd* parent = GetParent()) {
            // The handle is copied because the parent's handler may destroy this window, after
            // which the members must not be read.
            HWND self = m_hWnd;
            MSGFILTER f;
            f.nmhdr.hwndFrom = m_hWnd;
            f.nmhdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
            f.nmhdr.code = EN_MSGFILTER;
            f.msg = message;
            f.wParam = wParam;
            f.lParam = lParam;
            if (parent->SendMessage(WM_NOTIFY, f.nmhdr.idFrom, reinterpret_cast<LPARAM>(&f))) return 0;
            // The window went away during the notification, so stop before the base class uses it.
            if (!IsWindow(self)) return 0;
        }
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

// Messages not listed in the switch go on to CWnd. The names m and text refer to the live state,
// while length is a copy taken on entry and does not follow later changes to the text.
LRESULT CRichEditCtrl::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    RichModel& m = zynModel<RichModel>();
    CString& text = textOf(this);
    LONG length = text.GetLength();
    // Sends EN_CHANGE as WM_COMMAND, with the control ID in the low word and the code in the high
    // word. Callers run it last, so the parent already sees the new text and selection.
    auto notifyChange = [&] {
        if (!(m.eventMask & ENM_CHANGE)) return;
        if (CWnd* p = GetParent())
            p->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID()), static_cast<WORD>(EN_CHANGE)), reinterpret_cast<LPARAM>(m_hWnd));
    };
    switch (message) {
    case EM_SETEVENTMASK: {
        DWORD old = m.eventMask;
        m.eventMask = static_cast<DWORD>(lParam);
        return old;
    }
    case EM_GETEVENTMASK:
        return m.eventMask;
    case EM_EXSETSEL:
    case EM_SETSEL: {
        LONG a = 0, b = 0;
        if (message == EM_EXSETSEL) {
            auto* cr = reinterpret_cast<CHARRANGE*>(lParam);
            if (!cr) return 0;
            a = cr->cpMin;
            b = cr->cpMax;
        } else {
            a = static_cast<LONG>(static_cast<std::intptr_t>(wParam));
            b = static_cast<LONG>(lParam);
        }
        // A negative or too large end means the end of the text, and a negative start falls onto
        // that end. With length 5, (0, -1) selects 0 to 5, (-1, -1) puts the caret at 5, and (7,
        // 3) is sorted and clamped to 3 to 5.
        if (b < 0 || b > length) b = length;
        if (a < 0) a = b;
        m.selMin = std::clamp<LONG>(std::min(a, b), 0, length);
        m.selMax = std::clamp<LONG>(std::max(a, b), 0, length);
        return m.selMax;
    }
    case EM_EXGETSEL:
        if (auto* cr = reinterpret_cast<CHARRANGE*>(lParam)) {
            cr->cpMin = std::min(m.selMin, length);
            cr->cpMax = std::min(m.selMax, length);
        }
        return 0;
    case EM_REPLACESEL: {
        CString with = lParam ? CString(reinterpret_cast<LPCTSTR>(lParam)) : CString();
        LONG a = std::min(m.selMin, length), b = std::min(m.selMax, length);
        // Room is the limit less the text that stays. With limit 10, length 8 and 2 to 5 selected,
        // 5 characters stay and 5 may come in; a longer insertion is cut on the right.
        LONG room = m.limit - (length - (b - a));
        with = with.Left(std::max<LONG>(room, 0));
        text = text.Left(a) + with + text.Mid(b);
        m.selMin = m.selMax = a + with.GetLength();
        m.modified = true;
        Invalidate();
        notifyChange();
        return 0;
    }
    // A whole new text starts afresh: caret at 0, not modified and no recorded formats. The
    // default format, limit and background stay.
    case WM_SETTEXT:
        text = lParam ? CString(reinterpret_cast<LPCTSTR>(lParam)) : CString();
        m.selMin = m.selMax = 0;
        m.modified = false;
        m.formats.clear();
        Invalidate();
        notifyChange();
        return TRUE;
    case EM_EXLIMITTEXT:
    case EM_LIMITTEXT:
        // EM_EXLIMITTEXT carries the limit in lParam and EM_LIMITTEXT in wParam, so lParam is
        // tried first. When neither is positive the limit becomes 65536.
        m.limit = lParam > 0 ? static_cast<LONG>(lParam) : (wParam > 0 ? static_cast<LONG>(wParam) : 65536);
        return 0;
    case EM_SETREADONLY:
        // ModifyStyle takes the bits to remove first and the bits to add second.
        ModifyStyle(wParam ? 0 : ES_READONLY, wParam ? ES_READONLY : 0);
        return TRUE;
    case EM_GETMODIFY:
        return m.modified;
    case EM_SETMODIFY:
        m.modified = wParam != 0;
        return 0;
    case EM_SETBKGNDCOLOR: {
        COLORREF old = m.background;
        m.background = wParam ? RGB(255, 255, 255) : static_cast<COLORREF>(lParam);
        Invalidate();
        return old;
    }
    case EM_GETCHARFORMAT: {
        auto* cf = reinterpret_cast<CHARFORMAT*>(lParam);
        if (!cf) return 0;
        *cf = m.defaultFormat;
        return cf->dwMask;
    }
    case EM_POSFROMCHAR: {
        auto* out = reinterpret_cast<POINTL*>(wParam);
        if (!out) return 0;
        const LONG pos = static_cast<LONG>(lParam);
        if (pos < 0 || pos > length) {
            out->x = out->y = -1;
            return 0;
        }
        LONG lineStart = 0;
        int line = 0;
        for (LONG i = 0; i < pos; ++i)
            if (text[i] == u'\r') {
                ++line;
                lineStart = i + 1;
            }
        out->x = 1 + (pos - lineStart) * ZYN_EDIT_CHAR_WIDTH;
        out->y = line * ZYN_EDIT_LINE_HEIGHT;
        return 0;
    }
    case EM_SETCHARFORMAT: {
        auto* cf = reinterpret_cast<CHARFORMAT*>(lParam);
        if (!cf) return FALSE;
        // SCF_DEFAULT is 0, so it has to be compared rather than tested as a bit. The format is
        // also recorded below, with the whole text as its range.
        if (wParam == SCF_DEFAULT) m.defaultFormat = *cf;
        ZynRichFormat f;
        f.format = *cf;
        if (wParam & SCF_SELECTION) {
            f.range.cpMin = m.selMin;
            f.range.cpMax = m.selMax;
        } else {
            f.range.cpMin = 0;
            f.range.cpMax = -1;
        }
        // Formats are appended in the order given and not merged, so one range can appear several
        // times.
        m.formats.push_back(f);
        Invalidate();
        return TRUE;
    }
    case EM_GETLINECOUNT:
        return 1 + std::count(text.str().begin(), text.str().end(), u'\r');
    case EM_LINEINDEX: {
        int line = static_cast<int>(static_cast<std::intptr_t>(wParam));
        // A negative line means the one holding the start of the selection.
        if (line < 0) line = static_cast<int>(std::count(text.str().begin(), text.str().begin() + std::min(m.selMin, length), u'\r'));
        int at = 0;
        for (int i = 0; i < line; ++i) {
            int next = text.Find(u'\r', at);
            if (next < 0) return -1;
            at = next + 1;
        }
        return at;
    }
    case EM_EXLINEFROMCHAR:
        return std::count(text.str().begin(), text.str().begin() + std::clamp<LONG>(static_cast<LONG>(lParam), 0, length), u'\r');
    case WM_CHAR:
        // The read-only style stops typing here, while EM_REPLACESEL sent directly does not look
        // at it. Codes below 0x20, such as Enter and Backspace, are dropped.
        if ((GetStyle() & ES_READONLY) || wParam < 0x20) return 0;
        {
            char16_t ch[2] = {static_cast<char16_t>(wParam), 0};
            // Typing takes the same path as EM_REPLACESEL, so the limit, the modified flag and
            // EN_CHANGE apply to it as well.
            DefWindowProc(EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(ch));
        }
        return 0;
    case WM_GETDLGCODE:
        return DLGC_WANTCHARS | DLGC_WANTARROWS | DLGC_HASSETSEL;
    case WM_LBUTTONDOWN:
        SetFocus();
        return 0;
    default:
        return CWnd::DefWindowProc(message, wParam, lParam);
    }
}
