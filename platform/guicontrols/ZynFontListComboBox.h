// CZynFontListComboBox: the face list of the font dialogs, filled with the font families
// installed on the machine (fontconfig, through the font module), sorted and each once.
#pragma once

#include "platform/common/ZynComboBoxEx.h"

#include <functional>
#include <vector>

class CZynFontListComboBox : public CZynComboBoxEx {
    DECLARE_DYNAMIC(CZynFontListComboBox)
public:
    // Where the family names come from; the installed families unless a host (or a test)
    // names its own list.
    using FamilySource = std::function<std::vector<CString>()>;
    static void setFamilySource(FamilySource source);
    // The installed font families, sorted and each once (empty when fontconfig knows none).
    static std::vector<CString> installedFamilies();

    CZynFontListComboBox() = default;
    ~CZynFontListComboBox() override = default;

    // Fills the list with the families. clearFirst: the list is emptied first; fitWidth:
    // the drop-down list is widened to the longest name. Answers the number of names.
    int loadFonts(bool clearFirst, bool fitWidth);
};
