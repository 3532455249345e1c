// CZynTmplWzListBox: the template list box of the template wizard and the quick bar. Each
// entry shows two texts (a caption and a name) and carries an item's data (a catalogue
// record of the caller's).
#pragma once

#include "platform/windows/ListBoxCtrl.h"

#include <cstdint>
#include <vector>

class CZynTmplWzListBox : public CListBox {
    DECLARE_DYNAMIC(CZynTmplWzListBox)
public:
    CZynTmplWzListBox() = default;
    ~CZynTmplWzListBox() override = default;

    // Appends an entry; the two integers are the host's picture indexes (0: none). The
    // new index, or a negative value when nothing was added.
    int AddItem(const char16_t* text1, const char16_t* text2, std::uintptr_t data, int image,
                int overlay);
    // The entry's data; 0 for an index out of range.
    std::uintptr_t GetData(int index) const;
    // The entry's second text; empty for an index out of range.
    CString GetSecondText(int index) const;
    // Empties the list.
    void deleteAllItems();

    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    std::vector<CString> secondTexts_;
};
