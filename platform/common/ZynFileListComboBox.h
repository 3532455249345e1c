// CZynFileListComboBox: a combo box of files shown by name, each entry's item data standing
// for the file (its index in the owner's list of paths). The owner fills it.
#pragma once

#include "platform/common/ZynComboBoxEx.h"

class CZynFileListComboBox : public CZynComboBoxEx {
public:
    CZynFileListComboBox() = default;
    ~CZynFileListComboBox() override = default;
};
