// CListBoxHscrl: a list box whose horizontal scroll bar reaches its widest entry. Additions
// made between beforeAddStringLoop and afterAddStringLoop measure each text once and set the
// extent at the end; an addition outside such a loop widens the extent at once.
#pragma once

#include "platform/windows/ListBoxCtrl.h"

class CListBoxHscrl : public CListBox {
    DECLARE_DYNAMIC(CListBoxHscrl)
public:
    CListBoxHscrl() = default;
    ~CListBoxHscrl() override = default;

    // Starts a run of additions; reset non-zero empties the list and forgets its width.
    void beforeAddStringLoop(int reset);
    // Appends an entry (see CListBox::AddString); its index or LB_ERR.
    int AddString(LPCTSTR text);
    // Ends the run: the horizontal extent becomes the widest entry's width.
    void afterAddStringLoop();

    DECLARE_MESSAGE_MAP()

private:
    int textWidth(LPCTSTR text);
    bool inLoop_ = false;
    int widest_ = 0;
};
