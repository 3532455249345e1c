#include "platform/windows/EditCtrl.h"

#include "platform/windows/Script.h"
#include "platform/windows/Services.h"
#include "platform/windows/WindowRecord.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CEdit, CWnd)

namespace {

struct EditModel {
    int selStart = 0;
    int selEnd = 0;
    int limit = 30000;
    bool modified = false;
    char16_t passwordChar = 0;
    CString undoText;
    bool canUndo = false;
};

CString& textOf(const CWnd* w) {
    static CString none;
    ZynWindow* r = ZynWindows::find(w->m_hWnd, true);
    return r ? r->text : none;
}

// Line starts of a text: "\r\n" and "\n" end lines.
std::vector<int> lineStarts(const CString& t) {
    std::vector<int> starts{0};
    for (int i = 0; i < t.GetLength(); ++i)
        if (t[i] == u'\n') starts.push_back(i + 1);
    return starts;
}

int lineOf(const std::vector<int>& starts, int pos) {
    auto it = std::upper_bound(starts.begin(), starts.end(), pos);
    return static_cast<int>(it - starts.begin()) - 1;
}

int lineLength(const CString& t, const std::vector<int>& starts, int line) {
    int start = starts[static_cast<size_t>(line)];
    int end = line + 1 < static_cast<int>(starts.size()) ? starts[static_cast<size_t>(line) + 1] - 1 : t.GetLength();
    if (end > start && t[end - 1] == u'\r') --end;
    return std::max(0, end - start);
}

}  // namespace

BOOL CEdit::Create(DWORD style, const RECT& rect, CWnd* parent, UINT nID) {
    return CreateEx(0, u"Edit", u"", style | WS_CHILD, rect, parent, nID);
}

void CEdit::GetSel(int& start, int& end) const {
    DWORD r = GetSel();
    start = LOWORD(r);
    end = HIWORD(r);
}

CPoint CEdit::PosFromChar(UINT n) const {
    LRESULT r = SendMessage(EM_POSFROMCHAR, n);
    return CPoint(static_cast<SHORT>(LOWORD(static_cast<std::uintptr_t>(r))), static_cast<SHORT>(HIWORD(static_cast<std::uintptr_t>(r))));
}

int CEdit::GetLine(int index, LPTSTR buffer, int maxLength) const {
    if (!buffer || maxLength <= 0) return 0;
    buffer[0] = static_cast<char16_t>(maxLength);
    return static_cast<int>(SendMessage(EM_GETLINE, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer)));
}

LRESULT CEdit::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    EditModel& m = zynModel<EditModel>();
    CString& text = textOf(this);
    int length = text.GetLength();
    auto clampSel = [&] {
        m.selStart = std::clamp(m.selStart, 0, text.GetLength());
        m.selEnd = std::clamp(m.selEnd, 0, text.GetLength());
    };
    auto notify = [&](UINT code) {
        if (CWnd* p = GetParent())
            p->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID()), static_cast<WORD>(code)), reinterpret_cast<LPARAM>(m_hWnd));
    };
    // Replaces the selection as typing would; false when nothing could change.
    auto replace = [&](const CString& with, bool byUser) {
        if (byUser && (GetStyle() & ES_READONLY)) {
            MessageBeep(0);
            return false;
        }
        int a = std::min(m.selStart, m.selEnd), b = std::max(m.selStart, m.selEnd);
        CString insert = with;
        int room = m.limit - (text.GetLength() - (b - a));
        if (insert.GetLength() > room) {
            insert = insert.Left(std::max(room, 0));
            notify(EN_MAXTEXT);
            if (insert.IsEmpty() && a == b) return false;
        }
        if (GetStyle() & ES_UPPERCASE) insert.MakeUpper();
        if (GetStyle() & ES_LOWERCASE) insert.MakeLower();
        m.undoText = text;
        m.canUndo = true;
        text = text.Left(a) + insert + text.Mid(b);
        m.selStart = m.selEnd = a + insert.GetLength();
        m.modified = true;
        Invalidate();
        HWND self = m_hWnd;
        notify(EN_UPDATE);
        if (IsWindow(self)) notify(EN_CHANGE);
        return true;
    };
    switch (message) {
    case WM_SETTEXT: {
        CString now = reinterpret_cast<LPCTSTR>(lParam) ? CString(reinterpret_cast<LPCTSTR>(lParam)) : CString();
        text = now.Left(std::max(m.limit, now.GetLength()));
        m.selStart = m.selEnd = 0;
        m.modified = false;
        m.canUndo = false;
        Invalidate();
        HWND self = m_hWnd;
        notify(EN_UPDATE);
        if (IsWindow(self)) notify(EN_CHANGE);
        return TRUE;
    }
    case EM_SETSEL: {
        int a = static_cast<int>(static_cast<std::intptr_t>(wParam));
        int b = static_cast<int>(lParam);
        if (a == -1) {
            m.selStart = m.selEnd = std::max(m.selStart, m.selEnd);
            return 0;
        }
        if (a < 0 || b < 0) b = length;
        if (a < -1) a = 0;
        m.selStart = a;
        m.selEnd = b;
        if (m.selStart > m.selEnd) std::swap(m.selStart, m.selEnd);
        clampSel();
        return 0;
    }
    case EM_GETSEL:
        clampSel();
        if (wParam) *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(m.selStart);
        if (lParam) *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(m.selEnd);
        return MAKELRESULT(static_cast<WORD>(m.selStart), static_cast<WORD>(m.selEnd));
    case EM_REPLACESEL:
        clampSel();
        replace(reinterpret_cast<LPCTSTR>(lParam) ? CString(reinterpret_cast<LPCTSTR>(lParam)) : CString(), false);
        return 0;
    case EM_LIMITTEXT:
        m.limit = wParam == 0 ? 0x7FFFFFFE : static_cast<int>(std::min<WPARAM>(wParam, 0x7FFFFFFE));
        return 0;
    case EM_GETLIMITTEXT:
        return m.limit;
    case EM_SETREADONLY:
        ModifyStyle(wParam ? 0 : ES_READONLY, wParam ? ES_READONLY : 0);
        return TRUE;
    case EM_GETMODIFY:
        return m.modified;
    case EM_SETMODIFY:
        m.modified = wParam != 0;
        return 0;
    case EM_SETPASSWORDCHAR:
        m.passwordChar = static_cast<char16_t>(wParam);
        return 0;
    case EM_GETPASSWORDCHAR:
        return m.passwordChar;
    case EM_CANUNDO:
        return m.canUndo;
    case EM_UNDO:
    case WM_UNDO: {
        if (!m.canUndo) return FALSE;
        CString previous = m.undoText;
        m.undoText = text;
        text = previous;
        m.selStart = m.selEnd = text.GetLength();
        notify(EN_CHANGE);
        return TRUE;
    }
    case EM_EMPTYUNDOBUFFER:
        m.canUndo = false;
        return 0;
    case WM_CLEAR:
        clampSel();
        if (m.selStart != m.selEnd) replace(CString(), true);
        return 0;
    case EM_GETLINECOUNT:
        return (GetStyle() & ES_MULTILINE) ? static_cast<LRESULT>(lineStarts(text).size()) : 1;
    case EM_LINEFROMCHAR: {
        if (!(GetStyle() & ES_MULTILINE)) return 0;
        int pos = static_cast<int>(static_cast<std::intptr_t>(wParam));
        if (pos < 0) pos = std::min(m.selStart, m.selEnd);
        return lineOf(lineStarts(text), std::clamp(pos, 0, length));
    }
    case EM_LINEINDEX: {
        auto starts = lineStarts(text);
        int line = static_cast<int>(static_cast<std::intptr_t>(wParam));
        if (line < 0) line = lineOf(starts, std::min(m.selStart, m.selEnd));
        if (!(GetStyle() & ES_MULTILINE)) return line == 0 ? 0 : -1;
        return line < static_cast<int>(starts.size()) ? starts[static_cast<size_t>(line)] : -1;
    }
    case EM_LINELENGTH: {
        auto starts = lineStarts(text);
        int pos = static_cast<int>(static_cast<std::intptr_t>(wParam));
        if (!(GetStyle() & ES_MULTILINE)) return length;
        if (pos < 0) return 0;
        return lineLength(text, starts, lineOf(starts, std::clamp(pos, 0, length)));
    }
    case EM_GETLINE: {
        auto* buffer = reinterpret_cast<char16_t*>(lParam);
        if (!buffer) return 0;
        int room = buffer[0];
        auto starts = lineStarts(text);
        int line = static_cast<int>(wParam);
        if (!(GetStyle() & ES_MULTILINE)) line = 0;
        if (line < 0 || line >= static_cast<int>(starts.size())) return 0;
        int n = std::min(room, lineLength(text, starts, line));
        std::copy_n(text.GetString() + starts[static_cast<size_t>(line)], n, buffer);
        return n;
    }
    case EM_POSFROMCHAR: {
        // Past the end answers -1 as the platform's does for single-line edits.
        int pos = static_cast<int>(wParam);
        if (pos < 0 || pos > length || (pos == length && !(GetStyle() & ES_MULTILINE))) return -1;
        auto starts = lineStarts(text);
        int line = lineOf(starts, pos);
        int x = 1 + (pos - starts[static_cast<size_t>(line)]) * ZYN_EDIT_CHAR_WIDTH;
        int y = line * ZYN_EDIT_LINE_HEIGHT;
        return MAKELRESULT(static_cast<WORD>(x), static_cast<WORD>(y));
    }
    case EM_CHARFROMPOS: {
        CPoint p = zynPointFromLParam(lParam);
        auto starts = lineStarts(text);
        int line = std::clamp(p.y / ZYN_EDIT_LINE_HEIGHT, 0, static_cast<int>(starts.size()) - 1);
        int column = std::clamp((p.x - 1 + ZYN_EDIT_CHAR_WIDTH / 2) / ZYN_EDIT_CHAR_WIDTH, 0, lineLength(text, starts, line));
        int pos = starts[static_cast<size_t>(line)] + column;
        return MAKELRESULT(static_cast<WORD>(pos), static_cast<WORD>(line));
    }
    case WM_GETDLGCODE: {
        LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
        auto* msg = reinterpret_cast<MSG*>(lParam);
        if ((GetStyle() & ES_MULTILINE) && (GetStyle() & ES_WANTRETURN) && msg && msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN)
            code |= DLGC_WANTALLKEYS;
        return code;
    }
    case WM_CHAR: {
        clampSel();
        char16_t ch = static_cast<char16_t>(wParam);
        if (ch == 0x08) {
            if (m.selStart == m.selEnd && m.selStart > 0) --m.selStart;
            if (m.selStart != m.selEnd) replace(CString(), true);
            return 0;
        }
        if (ch == u'\r') {
            if (GetStyle() & ES_MULTILINE) replace(CString(u"\r\n"), true);
            return 0;
        }
        if (ch < 0x20 && ch != u'\t') return 0;
        if ((GetStyle() & ES_NUMBER) && (ch < u'0' || ch > u'9')) {
            MessageBeep(0);
            return 0;
        }
        replace(CString(ch), true);
        return 0;
    }
    case WM_KEYDOWN: {
        clampSel();
        bool shift = GetKeyState(VK_SHIFT) < 0;
        int caret = m.selEnd;
        switch (wParam) {
        case VK_LEFT: caret = std::max(0, caret - 1); break;
        case VK_RIGHT: caret = std::min(length, caret + 1); break;
        case VK_HOME: caret = 0; break;
        case VK_END: caret = length; break;
        case VK_DELETE:
            if (m.selStart == m.selEnd && m.selEnd < length) ++m.selEnd;
            if (m.selStart != m.selEnd) replace(CString(), true);
            return 0;
        default:
            return 0;
        }
        if (!shift) m.selStart = caret;
        m.selEnd = caret;
        return 0;
    }
    case WM_SETFOCUS:
        notify(EN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        notify(EN_KILLFOCUS);
        return 0;
    case WM_LBUTTONDOWN: {
        SetFocus();
        LRESULT at = SendMessage(EM_CHARFROMPOS, 0, lParam);
        m.selStart = m.selEnd = LOWORD(static_cast<std::uintptr_t>(at));
        return 0;
    }
    default:
        return CWnd::DefWindowProc(message, wParam, lParam);
    }
}

bool CEdit::zynApplyStep(const ZynStep& s) {
    if (s.kind == ZynStepKind::SetText) {
        if (GetStyle() & ES_READONLY) return false;
        // The user's typing: the text is replaced and marked modified.
        SetWindowText(s.text);
        SetModify(TRUE);
        return true;
    }
    return CWnd::zynApplyStep(s);
}
