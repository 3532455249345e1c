// CColorComboBox: the drop-down list of background colours: the sixteen colour names of
// HTML first, then any other colour the caller selected (kept as written, "#RRGGBB" or a
// name). A colour is an entry's text; no selection stands for no colour.
#pragma once

#include "platform/windows/ComboBoxCtrl.h"

class CColorComboBox : public CComboBox {
    DECLARE_DYNAMIC(CColorComboBox)
public:
    CColorComboBox() = default;
    ~CColorComboBox() override = default;

    // Fills the list with the named colours when it is empty.
    void zynFill();
    // Selects the entry of the colour (names and "#RRGGBB" without case), adding it at the end
    // when the list lacks it; an empty colour selects nothing. The entry's index, -1 for none.
    int SetCurSelEx(const CString& color);
    // The selected colour; false (and empty) when nothing is selected.
    bool GetCurSelEx(CString& color) const;
};
