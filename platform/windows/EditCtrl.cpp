#include "platform/windows/EditCtrl.h"

#include "platform/windows/Script.h"
#include "platform/windows/Services.h"
#include "platform/windows/TextFieldEditing.h"
#include "platform/windows/WindowRecord.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CEdit, CWnd)

namespace {

struct EditModel {
    ZynTextField field;  // the selection, typing, the keys, the clipboard and undo
    int limit = 30000;
    bool modified = false;
    char16_t passwordChar = 0;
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
    ZynTextField& field = m.field;
    CString& text = textOf(this);
    int length = text.GetLength();
    auto notify = [&](UINT code) {
        if (CWnd* p = GetParent())
            p->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID()), static_cast<WORD>(code)), reinterpret_cast<LPARAM>(m_hWnd));
    };
    const DWORD style = GetStyle();
    ZynFieldRules rules;
    rules.limit = m.limit;
    rules.readOnly = (style & ES_READONLY) != 0;
    rules.password = (style & ES_PASSWORD) || m.passwordChar;
    rules.digitsOnly = (style & ES_NUMBER) != 0;
    rules.multiline = (style & ES_MULTILINE) != 0;
    rules.upperCase = (style & ES_UPPERCASE) != 0;
    rules.lowerCase = (style & ES_LOWERCASE) != 0;
    // What the field did, told as the platform's edit tells it.
    auto told = [&](const ZynFieldChange& c) {
        HWND self = m_hWnd;
        if (c.refused) MessageBeep(0);
        if (c.full) notify(EN_MAXTEXT);
        if (!IsWindow(self)) return;
        if (c.textChanged || c.selectionMoved) Invalidate();
        if (!c.textChanged) return;
        m.modified = true;
        notify(EN_UPDATE);
        if (IsWindow(self)) notify(EN_CHANGE);
    };
    switch (message) {
    case WM_SETTEXT: {
        CString now = reinterpret_cast<LPCTSTR>(lParam) ? CString(reinterpret_cast<LPCTSTR>(lParam)) : CString();
        text = now;
        field.select(text, 0, 0);
        field.textReplaced(text);
        m.modified = false;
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
            field.select(text, field.selectionEnd(), field.selectionEnd());
            return 0;
        }
        if (a < 0 || b < 0) b = length;
        if (a < -1) a = 0;
        field.select(text, std::min(a, b), std::max(a, b));
        Invalidate();
        return 0;
    }
    case EM_GETSEL:
        if (wParam) *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(field.selectionStart());
        if (lParam) *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(field.selectionEnd());
        return MAKELRESULT(static_cast<WORD>(field.selectionStart()), static_cast<WORD>(field.selectionEnd()));
    case EM_REPLACESEL:
        told(field.replaceSelection(text, rules, reinterpret_cast<LPCTSTR>(lParam) ? CString(reinterpret_cast<LPCTSTR>(lParam)) : CString()));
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
        return field.canUndo();
    case EM_UNDO:
    case WM_UNDO: {
        if (!field.canUndo()) return FALSE;
        // A program's undo goes through in a read-only field too.
        ZynFieldRules any = rules;
        any.readOnly = false;
        told(field.undo(text, any));
        return TRUE;
    }
    case EM_EMPTYUNDOBUFFER:
        field.forgetUndo();
        return 0;
    case WM_CLEAR:
        told(field.clear(text, rules));
        return 0;
    case WM_CUT:
        told(field.cut(text, rules, m_hWnd));
        return 0;
    case WM_COPY:
        told(field.copy(text, rules, m_hWnd));
        return 0;
    case WM_PASTE:
        told(field.paste(text, rules, m_hWnd));
        return 0;
    case EM_GETLINECOUNT:
        return (GetStyle() & ES_MULTILINE) ? static_cast<LRESULT>(lineStarts(text).size()) : 1;
    case EM_LINEFROMCHAR: {
        if (!(GetStyle() & ES_MULTILINE)) return 0;
        int pos = static_cast<int>(static_cast<std::intptr_t>(wParam));
        if (pos < 0) pos = field.selectionStart();
        return lineOf(lineStarts(text), std::clamp(pos, 0, length));
    }
    case EM_LINEINDEX: {
        auto starts = lineStarts(text);
        int line = static_cast<int>(static_cast<std::intptr_t>(wParam));
        if (line < 0) line = lineOf(starts, field.selectionStart());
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
        const int start = starts[static_cast<size_t>(line)];
        // A buffer too small ends before a pair rather than inside it.
        const CString whole = text.Mid(start, lineLength(text, starts, line));
        const int n = zynWholeCharsWithin(whole, room);
        std::copy_n(whole.GetString(), n, buffer);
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
        // The nearest place between whole characters: a pair is one glyph, two units wide.
        const int start = starts[static_cast<size_t>(line)];
        const int pos = zynNearestCharBoundary(text, start, start + lineLength(text, starts, line), p.x,
                                               [&](int at) { return 1 + (at - start) * ZYN_EDIT_CHAR_WIDTH; });
        return MAKELRESULT(static_cast<WORD>(pos), static_cast<WORD>(line));
    }
    case WM_GETDLGCODE: {
        LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
        auto* msg = reinterpret_cast<MSG*>(lParam);
        if ((GetStyle() & ES_MULTILINE) && (GetStyle() & ES_WANTRETURN) && msg && msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN)
            code |= DLGC_WANTALLKEYS;
        return code;
    }
    case WM_CHAR:
        told(field.character(text, rules, static_cast<char16_t>(wParam), m_hWnd));
        return 0;
    case WM_KEYDOWN:
        if (!ZynTextField::takesKey(static_cast<UINT>(wParam))) return 0;
        told(field.key(text, rules, static_cast<UINT>(wParam), GetKeyState(VK_SHIFT) < 0, GetKeyState(VK_CONTROL) < 0, m_hWnd));
        return 0;
    case WM_SETFOCUS:
        notify(EN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        notify(EN_KILLFOCUS);
        return 0;
    case WM_LBUTTONDOWN: {
        SetFocus();
        LRESULT at = SendMessage(EM_CHARFROMPOS, 0, lParam);
        const int pos = LOWORD(static_cast<std::uintptr_t>(at));
        field.select(text, pos, pos);
        Invalidate();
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
