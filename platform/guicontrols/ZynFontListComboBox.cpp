/*
 * Fills the list from a family source shared by all instances, or from the installed fonts while
 * no source is set. Names from either pass through the same clean-up before they are added.
 */
#include "platform/guicontrols/ZynFontListComboBox.h"

#include "platform/windows/FontEngine.h"
#include "platform/windows/ProcessState.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CZynFontListComboBox, CZynComboBoxEx)

namespace {

CZynFontListComboBox::FamilySource& source() {
    static CZynFontListComboBox::FamilySource s;
    return s;
}

// An empty source is what makes loadFonts fall back to the installed families.
void resetSource() { source() = nullptr; }

// Sorted without regard to case; names equal but for case are one family.
void sortUnique(std::vector<CString>& names) {
    names.erase(std::remove_if(names.begin(), names.end(), [](const CString& n) { return n.IsEmpty(); }),
                names.end());
    // Sorting must come first, as unique drops only neighbours. Being stable, it keeps the
    // spelling given first: "Arial", "ARIAL" leaves "Arial".
    std::stable_sort(names.begin(), names.end(),
                     [](const CString& a, const CString& b) { return a.CompareNoCase(b) < 0; });
    names.erase(std::unique(names.begin(), names.end(),
                            [](const CString& a, const CString& b) { return a.CompareNoCase(b) == 0; }),
                names.end());
}

}  // namespace

void CZynFontListComboBox::setFamilySource(FamilySource s) {
    ZynProcessState::registerReset(&resetSource);
    source() = std::move(s);
}

std::vector<CString> CZynFontListComboBox::installedFamilies() {
    std::vector<CString> names;
    for (const std::string& family : ZynFonts::installedFamilies()) names.push_back(CString::fromUtf8(family));
    sortUnique(names);
    return names;
}

int CZynFontListComboBox::loadFonts(bool clearFirst, bool fitWidth) {
    std::vector<CString> names = source() ? source()() : installedFamilies();
    sortUnique(names);
    if (clearFirst) ResetContent();
    for (const CString& name : names) AddString(name, 1, 0);
    if (fitWidth) fitDroppedWidth();
    // Counts the names added by this call; entries kept because clearFirst was false are not
    // included.
    return static_cast<int>(names.size());
}
