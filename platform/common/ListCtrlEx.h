// CListCtrlEx: the list control of the editor's dialogs: a report list that can measure the
// width its own font gives a text (for column widths fitted to their heads).
#pragma once

#include "platform/windows/ListCtrl.h"

class CListCtrlEx : public CListCtrl {
public:
    CListCtrlEx() = default;
    ~CListCtrlEx() override = default;

    // The width in pixels of the text in the list's font; 0 before the list exists.
    int GetStringWidth(LPCTSTR text) const;
};
