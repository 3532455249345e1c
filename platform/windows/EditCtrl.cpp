#include "platform/windows/EditCtrl.h"

#include "platform/windows/EditLayout.h"
#include "platform/windows/ScrollBarParts.h"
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
    int top = 0;      // the first line shown
    int left = 0;     // how far the text is scrolled sideways (pixels, at a character's edge)
    int goalX = -1;   // the column Up and Down keep while they follow one another
    int wheel = 0;    // the wheel's turn not yet a whole line
};

CString& textOf(const CWnd* w) {
    static CString none;
    ZynWindow* r = ZynWindows::find(w->m_hWnd, true);
    return r ? r->text : none;
}

// The text as the edit draws and measures it: a password's characters as its character.
CString shownText(const CString& text, DWORD style, char16_t passwordChar) {
    if (!passwordChar && !(style & ES_PASSWORD)) return text;
    return CString(passwordChar ? passwordChar : u'*', text.GetLength());
}

// The first line shown, kept where the last page of lines fills the edit.
int keptTop(const ZynEditLayout& layout, int top) {
    return layout.multiline() ? std::clamp(top, 0, std::max(0, layout.lineCount() - layout.pageLines())) : 0;
}

// Scrolled so that the caret shows: a line at a time, and sideways a quarter of the width
// beyond it, as the platform's edit jumps, never before the text's start.
void scrollToCaret(EditModel& m, const ZynEditLayout& layout) {
    const int caret = m.field.caret();
    const int line = layout.lineOf(caret);
    const int page = layout.pageLines();
    if (line < m.top) m.top = line;
    else if (line >= m.top + page) m.top = line - page + 1;
    m.top = keptTop(layout, m.top);
    if (layout.wraps()) {
        m.left = 0;
        return;
    }
    const int x = layout.xOf(caret);
    const int width = std::max(1, static_cast<int>(layout.area().Width()));
    if (x < m.left) m.left = std::max(0, x - width / 4);
    else if (x >= m.left + width) m.left = x - width + width / 4;
    m.left = layout.xOf(line, layout.firstPositionFrom(line, m.left));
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
    const bool multiline = (style & ES_MULTILINE) != 0;
    ZynFieldRules rules;
    rules.limit = m.limit;
    rules.readOnly = (style & ES_READONLY) != 0;
    rules.password = (style & ES_PASSWORD) || m.passwordChar;
    rules.digitsOnly = (style & ES_NUMBER) != 0;
    rules.multiline = multiline;
    rules.upperCase = (style & ES_UPPERCASE) != 0;
    rules.lowerCase = (style & ES_LOWERCASE) != 0;
    auto layout = [&] { return ZynEditLayout(m_hWnd, shownText(text, style, m.passwordChar)); };
    // The scroll bar a multi-line edit asks for shows its lines: its thumb the page shown,
    // none while every line shows.
    auto showScroll = [&](const ZynEditLayout& l) {
        if (!multiline || !(style & WS_VSCROLL)) return;
        SCROLLINFO si;
        si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
        si.nMin = 0;
        si.nMax = l.lineCount() > l.pageLines() ? l.lineCount() - 1 : 0;
        si.nPage = static_cast<UINT>(l.pageLines());
        si.nPos = m.top;
        SetScrollInfo(SB_VERT, &si, FALSE);
    };
    // The view moved to show the caret, the bar kept with it.
    auto followCaret = [&] {
        const ZynEditLayout l = layout();
        scrollToCaret(m, l);
        showScroll(l);
    };
    // Scrolled to a first line (and sideways to a column) whatever the caret does; the
    // lines scrolled.
    auto scrollTo = [&](int top, int left) {
        const ZynEditLayout l = layout();
        const int before = m.top;
        m.top = keptTop(l, top);
        if (!l.wraps()) m.left = std::clamp(left, 0, std::max(0, l.widestLine() - static_cast<int>(l.area().Width()) / 2));
        showScroll(l);
        Invalidate();
        return m.top - before;
    };
    // What the field did, told as the platform's edit tells it.
    auto told = [&](const ZynFieldChange& c) {
        HWND self = m_hWnd;
        if (c.refused) MessageBeep(0);
        if (c.full) notify(EN_MAXTEXT);
        if (!IsWindow(self)) return;
        if (c.textChanged || c.selectionMoved) {
            followCaret();
            Invalidate();
        }
        if (!c.textChanged) return;
        m.modified = true;
        notify(EN_UPDATE);
        if (IsWindow(self)) notify(EN_CHANGE);
    };
    // Up and Down keep the column they started from while they follow one another.
    if (message == WM_CHAR || message == WM_LBUTTONDOWN || message == WM_SETTEXT || message == EM_SETSEL ||
        (message == WM_KEYDOWN && wParam != VK_UP && wParam != VK_DOWN && wParam != VK_PRIOR && wParam != VK_NEXT &&
         wParam != VK_SHIFT && wParam != VK_CONTROL))
        m.goalX = -1;
    switch (message) {
    case WM_SETTEXT: {
        CString now = reinterpret_cast<LPCTSTR>(lParam) ? CString(reinterpret_cast<LPCTSTR>(lParam)) : CString();
        text = now;
        field.select(text, 0, 0);
        field.textReplaced(text);
        m.modified = false;
        m.top = m.left = 0;
        showScroll(layout());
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
        return layout().lineCount();
    case EM_LINEFROMCHAR: {
        if (!multiline) return 0;
        int pos = static_cast<int>(static_cast<std::intptr_t>(wParam));
        if (pos < 0) pos = field.selectionStart();
        return layout().lineOf(std::clamp(pos, 0, length));
    }
    case EM_LINEINDEX: {
        const ZynEditLayout l = layout();
        int line = static_cast<int>(static_cast<std::intptr_t>(wParam));
        if (line < 0) line = l.lineOf(field.caret());
        if (!multiline) return line == 0 ? 0 : -1;
        return line < l.lineCount() ? l.lines()[static_cast<size_t>(line)].start : -1;
    }
    case EM_LINELENGTH: {
        int pos = static_cast<int>(static_cast<std::intptr_t>(wParam));
        if (!multiline) return length;
        if (pos < 0) return 0;
        const ZynEditLayout l = layout();
        const ZynEditLine& line = l.lines()[static_cast<size_t>(l.lineOf(std::clamp(pos, 0, length)))];
        return line.end - line.start;
    }
    case EM_GETLINE: {
        auto* buffer = reinterpret_cast<char16_t*>(lParam);
        if (!buffer) return 0;
        int room = buffer[0];
        const ZynEditLayout l = layout();
        int line = static_cast<int>(wParam);
        if (!multiline) line = 0;
        if (line < 0 || line >= l.lineCount()) return 0;
        const ZynEditLine& at = l.lines()[static_cast<size_t>(line)];
        // A buffer too small ends before a pair rather than inside it.
        const CString whole = text.Mid(at.start, at.end - at.start);
        const int n = zynWholeCharsWithin(whole, room);
        std::copy_n(whole.GetString(), n, buffer);
        return n;
    }
    case EM_GETFIRSTVISIBLELINE: {
        // A one-line edit answers the first character it shows.
        const ZynEditLayout l = layout();
        if (multiline) return keptTop(l, m.top);
        return l.firstPositionFrom(0, m.left);
    }
    case EM_GETRECT:
        if (auto* r = reinterpret_cast<RECT*>(lParam)) *r = layout().area();
        return 0;
    case EM_SCROLLCARET:
        followCaret();
        Invalidate();
        return TRUE;
    case EM_LINESCROLL: {
        // Lines down (lParam) and characters to the right (wParam) of a multi-line edit.
        if (!multiline) return FALSE;
        const ZynEditLayout l = layout();
        scrollTo(keptTop(l, m.top) + static_cast<int>(lParam), m.left + static_cast<int>(static_cast<std::intptr_t>(wParam)) * l.averageCharWidth());
        return TRUE;
    }
    case EM_SCROLL:
    case WM_VSCROLL: {
        // The bar, and a program's EM_SCROLL, scroll a multi-line edit by lines and pages;
        // the caret stays where it is.
        if (!multiline) return message == EM_SCROLL ? FALSE : 0;
        const ZynEditLayout l = layout();
        const int page = l.pageLines();
        const WORD code = LOWORD(wParam);
        int top = 0;
        if ((message == EM_SCROLL && (code == SB_THUMBPOSITION || code == SB_THUMBTRACK)) ||
            !zynScrolledTop(wParam, keptTop(l, m.top), page, l.lineCount(), top))
            return message == EM_SCROLL ? FALSE : 0;
        const int scrolled = scrollTo(top, m.left);
        return message == EM_SCROLL ? MAKELRESULT(static_cast<WORD>(static_cast<SHORT>(scrolled)), TRUE) : 0;
    }
    case WM_MOUSEWHEEL: {
        // Three lines a notch; a one-line edit leaves the wheel to its parent.
        if (!multiline) return CWnd::DefWindowProc(message, wParam, lParam);
        m.wheel += static_cast<SHORT>(HIWORD(static_cast<std::uintptr_t>(wParam)));
        const int lines = m.wheel / (WHEEL_DELTA / 3);
        m.wheel -= lines * (WHEEL_DELTA / 3);
        if (lines) scrollTo(keptTop(layout(), m.top) - lines, m.left);
        return 0;
    }
    case EM_POSFROMCHAR: {
        // From the scroll position, so that a character scrolled out of view lies outside the
        // client area; past the end answers -1 as the platform's does for one-line edits.
        int pos = static_cast<int>(wParam);
        if (pos < 0 || pos > length || (pos == length && !multiline)) return -1;
        const ZynEditLayout l = layout();
        const int line = l.lineOf(pos);
        const int x = static_cast<int>(l.area().left) + l.xOf(line, pos) - m.left;
        const int y = static_cast<int>(l.area().top) + (line - keptTop(l, m.top)) * l.lineHeight();
        return MAKELRESULT(static_cast<WORD>(static_cast<SHORT>(x)), static_cast<WORD>(static_cast<SHORT>(y)));
    }
    case EM_CHARFROMPOS: {
        const CPoint p = zynPointFromLParam(lParam);
        const ZynEditLayout l = layout();
        const int rows = static_cast<int>(p.y - l.area().top);
        const int below = rows < 0 ? -((l.lineHeight() - 1 - rows) / l.lineHeight()) : rows / l.lineHeight();
        const int line = std::clamp(keptTop(l, m.top) + below, 0, l.lineCount() - 1);
        // The nearest place between whole characters: a pair is one glyph.
        const int pos = l.positionAt(line, static_cast<int>(p.x - l.area().left) + m.left);
        return MAKELRESULT(static_cast<WORD>(pos), static_cast<WORD>(line));
    }
    case WM_GETDLGCODE: {
        LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
        auto* msg = reinterpret_cast<MSG*>(lParam);
        if (multiline && (style & ES_WANTRETURN) && msg && msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN)
            code |= DLGC_WANTALLKEYS;
        return code;
    }
    case WM_CHAR:
        told(field.character(text, rules, static_cast<char16_t>(wParam), m_hWnd));
        return 0;
    case WM_KEYDOWN: {
        const UINT vk = static_cast<UINT>(wParam);
        const bool shift = GetKeyState(VK_SHIFT) < 0, control = GetKeyState(VK_CONTROL) < 0;
        const bool lineKey = vk == VK_UP || vk == VK_DOWN || vk == VK_PRIOR || vk == VK_NEXT || ((vk == VK_HOME || vk == VK_END) && !control);
        if (multiline && lineKey) {
            told(moveByLines(vk, shift));
            return 0;
        }
        if (!ZynTextField::takesKey(vk)) return 0;
        told(field.key(text, rules, vk, shift, control, m_hWnd));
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
        const int pos = LOWORD(static_cast<std::uintptr_t>(at));
        field.select(text, pos, pos);
        followCaret();
        Invalidate();
        return 0;
    }
    default:
        return CWnd::DefWindowProc(message, wParam, lParam);
    }
}

ZynFieldChange CEdit::moveByLines(UINT vk, bool extend) {
    EditModel& m = zynModel<EditModel>();
    const CString& text = textOf(this);
    const ZynEditLayout l(m_hWnd, shownText(text, GetStyle(), m.passwordChar));
    const int caret = m.field.caret();
    const int line = l.lineOf(caret);
    const int last = l.lineCount() - 1;
    if (vk == VK_HOME) return m.field.moveCaret(text, l.lines()[static_cast<size_t>(line)].start, extend);
    if (vk == VK_END) return m.field.moveCaret(text, l.lineEnd(line), extend);
    // Up and Down keep the column they started from; past the first or last line, a page
    // goes to that line and a line goes nowhere.
    if (m.goalX < 0) m.goalX = l.xOf(line, caret);
    const int goal = m.goalX;
    const int page = l.pageLines();
    int to = line;
    switch (vk) {
    case VK_UP: to = line - 1; break;
    case VK_DOWN: to = line + 1; break;
    case VK_PRIOR: to = std::max(0, line - page); break;
    case VK_NEXT: to = std::min(last, line + page); break;
    default: break;
    }
    if (to < 0 || to > last) return ZynFieldChange{};
    // A page scrolls the view by a page with the caret.
    if (vk == VK_PRIOR || vk == VK_NEXT) m.top = keptTop(l, m.top + (to - line));
    ZynFieldChange c = m.field.moveCaret(text, l.positionAt(to, goal), extend);
    m.goalX = goal;
    c.selectionMoved = true;
    return c;
}

CPoint CEdit::zynScrollPosition() const {
    const EditModel& m = zynModel<EditModel>();
    const ZynEditLayout l(m_hWnd, shownText(textOf(this), GetStyle(), m.passwordChar));
    return CPoint(m.left, keptTop(l, m.top));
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
