/*
 * Moves values between a dialog's members and its controls, in the direction m_bSaveAndValidate
 * gives. UpdateData runs the dialog's DoDataExchange, whose DDX_ calls look up their control
 * through PrepareCtrl or PrepareEditCtrl, which also record it as the last control. The DDV_ calls
 * check a value without naming a control, so each must directly follow the DDX_ call of its own
 * control, or a refusal puts the focus on the wrong one. A refusal shows its message and then
 * throws through Fail, which skips the rest of the exchange; members stored before it keep their
 * new values.
 */
#include "platform/windows/DataExchange.h"

#include "platform/windows/ComboBoxCtrl.h"
#include "platform/windows/UiHandler.h"
#include "platform/windows/Resources.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <string>

namespace {

// The message of a refused value: the resource file's string of that id, else the standard
// text in the language of the user interface.
CString standardText(UINT id) {
    if (const CString* s = ZynResources::findString(id)) return *s;
    switch (id) {
    case AFX_IDP_PARSE_INT: return u"整数を入力してください。";
    case AFX_IDP_PARSE_UINT: return u"正の整数を入力してください。";
    case AFX_IDP_PARSE_REAL: return u"数値を入力してください。";
    case AFX_IDP_PARSE_INT_RANGE: return u"%1 から %2 までの整数を入力してください。";
    case AFX_IDP_PARSE_REAL_RANGE: return u"%1 から %2 までの数値を入力してください。";
    case AFX_IDP_PARSE_STRING_SIZE: return u"%1 文字以内で入力してください。";
    case AFX_IDP_PARSE_RADIO_BUTTON: return u"ボタンを選択してください。";
    }
    return CString();
}

// Shows the standard message for a refused value; %1 and %2 are filled in.
void refuse(CDataExchange* pDX, UINT id, const CString& a = CString(), const CString& b = CString()) {
    // With the bounds 1 and 10, the integer range text becomes "1 から 10 までの整数を入力してください。"; a text
    // without placeholders stays as it is.
    CString text = standardText(id);
    text.Replace(u"%1", a);
    text.Replace(u"%2", b);
    ZynMessageBoxRequest r;
    r.id = id;
    r.text = text;
    r.type = MB_ICONEXCLAMATION;
    r.helpId = static_cast<int>(id);
    // The message has to come before Fail, which throws: refuse never returns to its caller.
    ZynUi::messageBox(r);
    pDX->Fail();
}

CString controlText(HWND h) {
    CString s;
    if (CWnd* w = CWnd::FromHandle(h)) w->GetWindowText(s);
    return s;
}

void setControlText(HWND h, const CString& text) {
    if (CWnd* w = CWnd::FromHandle(h)) {
        CString now;
        w->GetWindowText(now);
        // Setting the same text again would send the edit's change notification for nothing.
        if (now != text) w->SetWindowText(text);
    }
}

// Accepts a whole decimal number with blanks around it: " -5 " gives -5, while "" and "12abc" are
// refused. On failure out is left untouched.
bool parseInteger(const CString& text, long long& out) {
    std::string s = CString(text).Trim().toUtf8();
    if (s.empty()) return false;
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(s.c_str(), &end, 10);
    // For a number too large for long long, strtoll returns the nearest limit, so only errno tells
    // it from a real value. A character left at end means the text was not all number.
    if (errno == ERANGE || !end || *end) return false;
    out = v;
    return true;
}

// One body for the int, long and UINT overloads. The bounds are compared as long long before the
// cast, so the cast cannot change the number: "-1" for a UINT is refused because it is below 0,
// not wrapped to a large value.
template <typename T>
void exchangeInteger(CDataExchange* pDX, int id, T& value, long long lo, long long hi, UINT failId) {
    HWND h = pDX->PrepareEditCtrl(id);
    if (!h) return;
    if (pDX->m_bSaveAndValidate) {
        long long v = 0;
        // refuse throws, so a refused text leaves the member with its old value.
        if (!parseInteger(controlText(h), v) || v < lo || v > hi) refuse(pDX, failId);
        value = static_cast<T>(v);
    } else {
        CString s;
        s.Format(u"%lld", static_cast<long long>(value));
        setControlText(h, s);
    }
}

CString number(long long v) {
    CString s;
    s.Format(u"%lld", v);
    return s;
}

}  // namespace

HWND CDataExchange::PrepareCtrl(int id) {
    CWnd* c = m_pDlgWnd ? m_pDlgWnd->GetDlgItem(id) : nullptr;
    m_idLastControl = c ? c->m_hWnd : nullptr;
    // Cleared on each lookup so that an earlier edit control's mark does not carry over;
    // PrepareEditCtrl sets it again after this call.
    m_bEditLastControl = FALSE;
    return m_idLastControl;
}

HWND CDataExchange::PrepareEditCtrl(int id) {
    HWND h = PrepareCtrl(id);
    m_bEditLastControl = h != nullptr;
    return h;
}

void CDataExchange::Fail() {
    if (m_bSaveAndValidate && m_idLastControl) {
        if (CWnd* c = CWnd::FromHandle(m_idLastControl)) {
            c->SetFocus();
            // Start 0 and end -1 select the whole text, so that typing replaces the refused entry.
            if (m_bEditLastControl) c->SendMessage(EM_SETSEL, 0, -1);
        }
    }
    throw ZynDataExchangeFailure{};
}

BOOL CWnd::UpdateData(BOOL save) {
    CDataExchange dx(this, save);
    try {
        DoDataExchange(&dx);
    } catch (const ZynDataExchangeFailure&) {
        return FALSE;
    }
    return TRUE;
}

void DDX_Text(CDataExchange* pDX, int id, CString& value) {
    HWND h = pDX->PrepareEditCtrl(id);
    if (!h) return;
    if (pDX->m_bSaveAndValidate) value = controlText(h);
    else setControlText(h, value);
}

void DDX_Text(CDataExchange* pDX, int id, int& value) { exchangeInteger(pDX, id, value, INT_MIN, INT_MAX, AFX_IDP_PARSE_INT); }
void DDX_Text(CDataExchange* pDX, int id, long& value) { exchangeInteger(pDX, id, value, LONG_MIN, LONG_MAX, AFX_IDP_PARSE_INT); }
void DDX_Text(CDataExchange* pDX, int id, UINT& value) { exchangeInteger(pDX, id, value, 0, UINT_MAX, AFX_IDP_PARSE_UINT); }

void DDX_Text(CDataExchange* pDX, int id, double& value) {
    HWND h = pDX->PrepareEditCtrl(id);
    if (!h) return;
    if (pDX->m_bSaveAndValidate) {
        std::string s = controlText(h).Trim().toUtf8();
        char* end = nullptr;
        errno = 0;
        // Empty text skips strtod and leaves end null. The test below also refuses "1e999" through
        // ERANGE, and "inf" and "nan", which strtod accepts, through isfinite.
        double v = s.empty() ? 0 : std::strtod(s.c_str(), &end);
        if (s.empty() || errno == ERANGE || !end || *end || !std::isfinite(v)) refuse(pDX, AFX_IDP_PARSE_REAL);
        value = v;
    } else {
        CString s;
        s.Format(u"%g", value);
        setControlText(h, s);
    }
}

void DDX_CBString(CDataExchange* pDX, int id, CString& value) {
    HWND h = pDX->PrepareEditCtrl(id);
    CWnd* box = h ? CWnd::FromHandle(h) : nullptr;
    if (!box) return;
    if (pDX->m_bSaveAndValidate) {
        value = controlText(h);
        return;
    }
    // A start index of -1 makes the search begin at the first entry.
    const LRESULT found = box->SendMessage(CB_SELECTSTRING, static_cast<WPARAM>(-1),
                                           reinterpret_cast<LPARAM>(value.GetString()));
    // The low two bits of the style hold the combo box's kind. A drop-down list has no field to
    // write into, so it is left out here.
    if (found == CB_ERR && (box->GetStyle() & 0x3) != CBS_DROPDOWNLIST) setControlText(h, value);
}

void DDX_Control(CDataExchange* pDX, int id, CWnd& control) {
    // A control that already has its window is skipped, so repeated UpdateData calls, in either
    // direction, attach it only once.
    if (control.m_hWnd) return;
    HWND h = pDX->PrepareCtrl(id);
    if (h) control.SubclassWindow(h);
}

void DDX_Check(CDataExchange* pDX, int id, int& value) {
    HWND h = pDX->PrepareCtrl(id);
    if (!h) return;
    if (pDX->m_bSaveAndValidate) value = static_cast<int>(::SendMessage(h, BM_GETCHECK, 0, 0));
    else ::SendMessage(h, BM_SETCHECK, static_cast<WPARAM>(value < 0 || value > 2 ? 0 : value), 0);
}

// Here id names the first button of a group, and value is the zero-based place of the checked one
// among the group's radio buttons, or -1 for none. Loading -1 clears them all, since no index
// equals it.
void DDX_Radio(CDataExchange* pDX, int id, int& value) {
    HWND h = pDX->PrepareCtrl(id);
    if (!h) return;
    if (pDX->m_bSaveAndValidate) value = -1;
    int index = 0;
    for (CWnd* c = CWnd::FromHandle(h); c; c = c->GetWindow(GW_HWNDNEXT)) {
        // The next control with WS_GROUP begins another group and ends the walk; the first is
        // exempt because it normally carries that style itself.
        if (c->m_hWnd != h && (c->GetStyle() & WS_GROUP)) break;
        // Other controls between the buttons are passed over without being counted: with a radio
        // button, a label and a second radio button, the second has index 1.
        if (!(c->SendMessage(WM_GETDLGCODE) & DLGC_RADIOBUTTON)) continue;
        if (pDX->m_bSaveAndValidate) {
            if (c->SendMessage(BM_GETCHECK) == BST_CHECKED) value = index;
        } else {
            c->SendMessage(BM_SETCHECK, index == value ? BST_CHECKED : BST_UNCHECKED);
        }
        ++index;
    }
}

void DDV_MinMaxInt(CDataExchange* pDX, int value, int lo, int hi) {
    // Both bounds are allowed values. The check looks at the member, not the control, so it
    // applies even when the dialog lacks the control; Fail then throws without moving the focus.
    if (pDX->m_bSaveAndValidate && (value < lo || value > hi)) refuse(pDX, AFX_IDP_PARSE_INT_RANGE, number(lo), number(hi));
}

void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT lo, UINT hi) {
    // number takes a long long, so a bound such as 4294967295 is printed in full and not as -1.
    if (pDX->m_bSaveAndValidate && (value < lo || value > hi)) refuse(pDX, AFX_IDP_PARSE_INT_RANGE, number(lo), number(hi));
}

void DDV_MinMaxLong(CDataExchange* pDX, long value, long lo, long hi) {
    if (pDX->m_bSaveAndValidate && (value < lo || value > hi)) refuse(pDX, AFX_IDP_PARSE_INT_RANGE, number(lo), number(hi));
}

void DDV_MinMaxDouble(CDataExchange* pDX, double const& value, double lo, double hi) {
    if (pDX->m_bSaveAndValidate && (value < lo || value > hi)) {
        CString a, b;
        a.Format(u"%g", lo);
        b.Format(u"%g", hi);
        refuse(pDX, AFX_IDP_PARSE_REAL_RANGE, a, b);
    }
}

void DDV_MaxChars(CDataExchange* pDX, CString const& value, int n) {
    // A text of exactly n passes: with n = 10, length 10 is accepted and 11 refused.
    if (pDX->m_bSaveAndValidate && value.GetLength() > n) refuse(pDX, AFX_IDP_PARSE_STRING_SIZE, number(n));
}
