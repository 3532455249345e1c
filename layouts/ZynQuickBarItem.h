// CZynQuickBarItem: the template quick bar's filling and choices. The host owns the
// controls (a template list box of layouts, one of themes, a combo box of theme genres);
// this fills them from the toolkit's layout and theme catalogues (CDOMEngineer), selects
// the entries that match the site's current layout and style sheet, finds entries by id or
// CSS file name, and hands the user's choice to the template wizard (CZynTmplWzIF).
//
// Entries carry their catalogue record as item data (a layout entry its CLayoutItem, a
// theme entry its CSelection, a genre entry its CGenre; the all-entry that stands for the
// catalogue's special genre carries 0); the records belong to the catalogues.
#pragma once

#include "platform/windows/CString.h"
#include "platform/windows/ResourceIds.h"

class CZynComboBoxEx;
class CZynTmplWzListBox;

class CZynQuickBarItem {
public:
    // The host string shown for the all-entry of the genre list.
    static constexpr unsigned kAllGenresString = IDS_GENRES_ALL;

    // The flag has no effect.
    explicit CZynQuickBarItem(bool unused = false);
    virtual ~CZynQuickBarItem();

    // Fills the layout list with the layouts the quick bar lists (both switches "yes") and
    // makes the current one (the list's current entry before, else the site's current
    // layout id, else the first) current again. The entry count; 0 without a list, an
    // engineer or a catalogue.
    int setLayoutList(CZynTmplWzListBox* list);
    // Makes the entry of the layout id current; its index, or -1.
    int selectLayoutList(CZynTmplWzListBox* list, const CString& id);
    // The current entry's layout item, or null.
    void* getLayout(CZynTmplWzListBox* list) const;
    // Makes the current layout the site's and hands it to the wizard (alt: its alternative
    // way). False only when no layout is current.
    bool changeLayout(CZynTmplWzListBox* list, bool alt);

    // Fills the genre combo and chooses the genre of the site's style sheet (selectAll: the
    // all-entry when nothing matches; otherwise the first genre). The entry count; 0 without
    // a combo or a catalogue.
    int setGenreList(CZynComboBoxEx* combo, bool selectAll);
    // Fills the theme list with the current genre's themes (the all-entry or no genre: the
    // themes of every genre before the special one) and makes themeIndex current. The entry
    // count; 0 without a list or a catalogue.
    int setThemeList(CZynTmplWzListBox* list, CZynComboBoxEx* combo);
    // Makes the theme of the id (byFileName: of the CSS file's base name) current; an index
    // or -1.
    int selectThemeList(CZynTmplWzListBox* list, CZynComboBoxEx* combo, const CString& value,
                        bool byFileName);
    // The current theme's selection, or null.
    void* getTheme(CZynTmplWzListBox* list, CZynComboBoxEx* combo) const;
    // Makes the current theme's CSS the site's style sheet and hands it to the wizard with
    // the catalogue's "unchange" layout. False when no theme is current or there is no
    // "unchange" layout (nothing is touched then).
    bool changeTheme(CZynTmplWzListBox* list, CZynComboBoxEx* combo, bool alt);

    // Set by the constructor and read by nothing here.
    int reservedWidth = 2000;
    int reservedHeight = 500;
    bool reservedFlag = true;
    // The genre entry chosen by setGenreList and the theme to select in the theme list.
    int genreIndex = 0;
    int themeIndex = 0;
    // The genre list shows the all-entry in place of the special genre.
    bool showAllEntry = true;
};
