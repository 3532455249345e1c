// CZynListColumnAccUtil: the toolkit's chooser of a report list's column widths, for users
// who size columns with the keyboard.
//
// Headless: setColumnSize hands the dialog to the installed UI handler as kind
// "CZynListColumnAccUtil" with the inputs "count" and, per column i, "name<i>" and
// "width<i>" (decimal pixels); on IDOK every "width<i>" the handler answers with a
// non-negative number becomes that column's width.
#pragma once

class CListCtrl;
class CWnd;

class CZynListColumnAccUtil {
public:
    CZynListColumnAccUtil() = default;
    virtual ~CZynListColumnAccUtil() = default;

    // IDOK when the user accepted (the columns then have their new widths), else IDCANCEL;
    // IDCANCEL for a list without a window.
    int setColumnSize(CListCtrl* list, CWnd* parent);
};
