/*
 * Keeps a vector of second texts in step with the list's entries, index for index. DefWindowProc
 * opens and closes slots as list messages pass through it; AddItem then only fills the slot its
 * own insertion opened.
 */
#include "platform/guicontrols/ZynTmplWzListBox.h"

IMPLEMENT_DYNAMIC(CZynTmplWzListBox, CListBox)

int CZynTmplWzListBox::AddItem(const char16_t* text1, const char16_t* text2, std::uintptr_t data,
                               int, int) {
    const int index = AddString(text1 ? text1 : u"");
    if (index < 0) return index;
    SetItemData(index, data);
    if (index < int(secondTexts_.size())) secondTexts_[std::size_t(index)] = CString(text2 ? text2 : u"");
    return index;
}

std::uintptr_t CZynTmplWzListBox::GetData(int index) const {
    if (index < 0 || index >= GetCount()) return 0;
    return GetItemData(index);
}

CString CZynTmplWzListBox::GetSecondText(int index) const {
    if (index < 0 || index >= int(secondTexts_.size())) return CString();
    return secondTexts_[std::size_t(index)];
}

void CZynTmplWzListBox::deleteAllItems() {
    while (GetCount() > 0) DeleteString(0);
    secondTexts_.clear();
}

// The second texts follow the entries through every change of the list.
LRESULT CZynTmplWzListBox::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // The base class goes first, because its result tells where the entry landed and whether the
    // change succeeded.
    const LRESULT result = CListBox::DefWindowProc(message, wParam, lParam);
    switch (message) {
    case LB_ADDSTRING:
    case LB_INSERTSTRING:
        // An empty text holds the new entry's place: inserting at 1 turns {a, b} into {a, empty,
        // b}.
        if (result >= 0 && std::size_t(result) <= secondTexts_.size())
            secondTexts_.insert(secondTexts_.begin() + result, CString());
        break;
    case LB_DELETESTRING:
        // Here the index is in wParam; a failed deletion leaves the texts untouched.
        if (result >= 0 && wParam < secondTexts_.size()) secondTexts_.erase(secondTexts_.begin() + long(wParam));
        break;
    case LB_RESETCONTENT:
        secondTexts_.clear();
        break;
    default:
        break;
    }
    return result;
}
