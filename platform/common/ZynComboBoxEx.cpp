/*
 * Adds to the expanding combo box a search of its own, with choices of whole text and case, on
 * which both unique additions and the longer selection call rest. Resource ids are kept beside the
 * list and tied to entries by text alone, so reordering the list does not disturb them.
 */
#include "platform/common/ZynComboBoxEx.h"

#include "platform/windows/Resources.h"

IMPLEMENT_DYNAMIC(CZynComboBoxEx, CVykExpandComboBox)

BEGIN_MESSAGE_MAP(CZynComboBoxEx, CVykExpandComboBox)
END_MESSAGE_MAP()

namespace {
bool entryMatches(const CString& entry, const CString& text, bool exact, bool matchCase) {
    if (!exact) {
        // An empty text passes this test and matches the first entry looked at; with exact it
        // matches only an empty entry.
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
        // The remainder wraps the search: with 5 entries and startAfter 3 it visits 4, 0, 1, 2, 3,
        // so the starting entry comes last. After the last entry, first is 5 and wraps to 0.
        const int i = (first + k) % count;
        GetLBText(i, entry);
        if (entryMatches(entry, text, exact != 0, matchCase != 0)) return i;
    }
    return CB_ERR;
}

int CZynComboBoxEx::AddString(const CString& text, int unique, int matchCase) {
    // Either the call or the control can ask for uniqueness; the case rule comes from the call
    // both times.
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
    // Setting the selection to CB_ERR would clear it, so a failed search must not reach SetCurSel.
    if (found >= 0) SetCurSel(found);
    return found;
}

CString CZynComboBoxEx::GetEditText() const {
    CString text;
    GetWindowText(text);
    return text;
}

void CZynComboBoxEx::AddStrings(const UINT* ids, int count) {
    for (int i = 0; ids && i < count; ++i) {
        CVykExpandComboBox::AddString(ZynResources::getString(ids[i]));
        // No list index is stored, since a sorted list or a later insertion would shift it.
        resourceIds_.push_back(ids[i]);
    }
}

UINT CZynComboBoxEx::getSelectedResourceID() const {
    const int selected = GetCurSel();
    if (selected < 0) return 0;
    CString entry;
    GetLBText(selected, entry);
    // A text typed over the selection is the user's own, even when an entry stays selected.
    if (GetEditText() != entry) return 0;
    // When two ids share a text, the one added first is answered.
    for (UINT id : resourceIds_)
        if (ZynResources::getString(id) == entry) return id;
    return 0;
}

LRESULT CZynComboBoxEx::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // The width is set before the base class handles the message, so the list opens at its new
    // size; requests to close, or to open a list already down, skip the measuring.
    if (message == CB_SHOWDROPDOWN && wParam && adjustOnDrop_ && !GetDroppedState()) AdjustDroppedWidth();
    return CVykExpandComboBox::DefWindowProc(message, wParam, lParam);
}
