// CZynAccListCtrl: the toolkit's list control for dialogs that screen readers must read row
// by row. Headless it is the platform list control as it stands; the class is the place
// where the toolkit's accessible names would be given.
#pragma once

#include "platform/windows/ListCtrl.h"

class CZynAccListCtrl : public CListCtrl {
public:
    CZynAccListCtrl() = default;
};
