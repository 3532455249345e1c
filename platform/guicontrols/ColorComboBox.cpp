/*
 * Keeps selection in terms of colour text rather than index. Selecting fills an empty list first,
 * looks for the text and appends it when no entry matches. Reading back gives the entry's own
 * text, so "RED" selects and later answers "red".
 */
#include "platform/guicontrols/ColorComboBox.h"

IMPLEMENT_DYNAMIC(CColorComboBox, CComboBox)

namespace {
constexpr const char16_t* kNamed[] = {u"black", u"silver", u"gray",   u"white", u"maroon", u"red",
                                      u"purple", u"fuchsia", u"green", u"lime",  u"olive",  u"yellow",
                                      u"navy",  u"blue",   u"teal",   u"aqua"};
}  // namespace

void CColorComboBox::zynFill() {
    // A list that already has entries is left alone, so repeated calls add no second set.
    if (!m_hWnd || GetCount() > 0) return;
    for (const char16_t* name : kNamed) AddString(name);
}

int CColorComboBox::SetCurSelEx(const CString& color) {
    if (!m_hWnd) return -1;
    zynFill();
    CString wanted = color;
    wanted.Trim();
    if (wanted.IsEmpty()) {
        SetCurSel(-1);
        return -1;
    }
    for (int i = 0; i < GetCount(); ++i) {
        CString text;
        GetLBText(i, text);
        if (text.CompareNoCase(wanted) == 0) {
            SetCurSel(i);
            return i;
        }
    }
    const int added = AddString(wanted.GetString());
    SetCurSel(added);
    return added;
}

bool CColorComboBox::GetCurSelEx(CString& color) const {
    color.Empty();
    // Without a window there is no selection to ask for.
    const int at = m_hWnd ? GetCurSel() : -1;
    if (at < 0) return false;
    GetLBText(at, color);
    return true;
}
