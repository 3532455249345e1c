// CVykExpandComboBox: the common library's combo box whose drop-down list can be widened to
// show its longest entry whole, for lists of frame names, ids and file titles that are often
// wider than the field. CZynComboBoxEx (ZynComboBoxEx.h) builds on it.
#pragma once

#include "platform/windows/ComboBoxCtrl.h"

class CVykExpandComboBox : public CComboBox {
    DECLARE_DYNAMIC(CVykExpandComboBox)
public:
    CVykExpandComboBox() = default;
    ~CVykExpandComboBox() override = default;

    // Appends (or, with CBS_SORT, places) an entry; its index, or CB_ERR.
    int AddString(const CString& text) { return CComboBox::AddString(text.GetString()); }
    // Widens the drop-down list to the widest entry in the control's font, with room for the
    // list's border and scroll bar; never narrower than the field itself. Answers the width.
    int AdjustDroppedWidth();

    DECLARE_MESSAGE_MAP()
};
