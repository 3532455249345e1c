// CZynComboBoxEx: the combo box of the editor's dialogs and bars. Over the expanding combo
// box it adds additions that need not repeat an entry, selection by whole text and with case,
// and the text of the edit field. Dialogs derive their own combo boxes from it.
//
// What the int arguments mean here:
// - AddString(text, unique, matchCase): unique non-zero: when an entry with the same whole
//   text is listed already, its index is answered and nothing is added; matchCase non-zero:
//   that comparison tells upper from lower case (zero: case is ignored).
// - SelectString(startAfter, text, exact, matchCase): exact non-zero: an entry's whole text
//   must equal text (zero: its start must, as the platform's selection does); matchCase as
//   for AddString. The search starts after startAfter (-1: at the first entry) and wraps.
#pragma once

#include "platform/common/VykExpandComboBox.h"

#include <vector>

class CZynComboBoxEx : public CVykExpandComboBox {
    DECLARE_DYNAMIC(CZynComboBoxEx)
public:
    // adjustOnDrop: the drop-down list is widened to its longest entry each time it drops.
    // uniqueItems: no entry is ever added twice, as if every AddString asked for unique
    // (with the case rule the call gives).
    explicit CZynComboBoxEx(bool adjustOnDrop = false, bool uniqueItems = false)
        : adjustOnDrop_(adjustOnDrop), uniqueItems_(uniqueItems) {}
    ~CZynComboBoxEx() override = default;

    bool adjustsOnDrop() const { return adjustOnDrop_; }
    bool keepsItemsUnique() const { return uniqueItems_; }

    using CVykExpandComboBox::AddString;
    // The entry's index (the listed one when unique finds it), or CB_ERR.
    int AddString(const CString& text, int unique, int matchCase);

    // The platform's selection: the first entry after startAfter whose text starts with
    // text, case ignored. The entry's index, or CB_ERR when none (the selection stays).
    virtual int SelectString(int startAfter, const char16_t* text);
    // The selection by the rule of exact and matchCase (see above). The entry's index, or
    // CB_ERR when none (the selection stays). Like the platform's, it sends no notification.
    virtual int SelectString(int startAfter, const CString& text, int exact, int matchCase);
    // The entry SelectString would select, without selecting it; CB_ERR when none.
    int FindEntry(int startAfter, const CString& text, int exact, int matchCase) const;

    // The text of the field: what the user typed or the selected entry's text. Setting it
    // in a combo box with an edit field writes the field and leaves the list alone; a
    // drop-down list without one selects the entry of that text instead.
    void SetEditText(const CString& text) { SetWindowText(text.GetString()); }
    CString GetEditText() const;

    // Appends the texts of count string resources, in order (an id without a text adds an
    // empty entry), and remembers the ids for getSelectedResourceID.
    void AddStrings(const UINT* ids, int count);
    // The string id added by AddStrings whose text the selected entry shows; 0 when nothing
    // is selected, the field holds a text other than the selected entry's, or the entry
    // came from no string id.
    UINT getSelectedResourceID() const;
    // Widens the drop-down list to its longest entry now (see AdjustDroppedWidth).
    int fitDroppedWidth() { return AdjustDroppedWidth(); }

    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    DECLARE_MESSAGE_MAP()

private:
    bool adjustOnDrop_ = false;
    bool uniqueItems_ = false;
    std::vector<UINT> resourceIds_;
};
