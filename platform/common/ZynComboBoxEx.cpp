#include "platform/common/ZynComboBoxEx.h"

IMPLEMENT_DYNAMIC(CZynComboBoxEx, CVykExpandComboBox)

BEGIN_MESSAGE_MAP(CZynComboBoxEx, CVykExpandComboBox)
END_MESSAGE_MAP()

namespace {
bool entryMatches(const CString& entry, const CString& text, bool exact, bool matchCase) {
    if (!exact) {
        if (entry.GetLength() < text.GetLength()) return false;
        const CString start = entry.Left(text.GetLength());
        return matchCase ? start.Compare(text) == 0 : start.CompareNoCase(text) == 0;
    }
    return matchCase ? entry.Compare(text) == 0 : entry.CompareNoCase(text) == 0;
}
}  // namespace

int CZynComboBoxEx::FindEntry(int startAfter, const CString& text, int exact, int matchCase) const {
    const int count = GetCount();
    if (count <= 0) return CB_ERR;
    // As the platform's search: from the entry after startAfter to the end, then from the top.
    const int first = startAfter >= 0 && startAfter < count ? startAfter + 1 : 0;
    CString entry;
    for (int k = 0; k < count; ++k) {
        const int i = (first + k) % count;
        GetLBText(i, entry);
        if (entryMatches(entry, text, exact != 0, matchCase != 0)) return i;
    }
    return CB_ERR;
}

int CZynComboBoxEx::AddString(const CString& text, int unique, int matchCase) {
    if (unique || uniqueItems_) {
        const int listed = FindEntry(-1, text, 1, matchCase);
        if (listed >= 0) return listed;
    }
    return CVykExpandComboBox::AddString(text);
}

int CZynComboBoxEx::SelectString(int startAfter, const char16_t* text) {
    return CComboBox::SelectString(startAfter, text ? text : u"");
}

int CZynComboBoxEx::SelectString(int startAfter, const CString& text, int exact, int matchCase) {
    const int found = FindEntry(startAfter, text, exact, matchCase);
    if (found >= 0) SetCurSel(found);
    return found;
}

CString CZynComboBoxEx::GetEditText() const {
    CString text;
    GetWindowText(text);
    return text;
}

LRESULT CZynComboBoxEx::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == CB_SHOWDROPDOWN && wParam && adjustOnDrop_ && !GetDroppedState()) AdjustDroppedWidth();
    return CVykExpandComboBox::DefWindowProc(message, wParam, lParam);
}
