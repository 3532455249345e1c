#include "platform/guicontrols/ZynFontListComboBox.h"

#include "platform/windows/ProcessState.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>

IMPLEMENT_DYNAMIC(CZynFontListComboBox, CZynComboBoxEx)

namespace {

CZynFontListComboBox::FamilySource& source() {
    static CZynFontListComboBox::FamilySource s;
    return s;
}

void resetSource() { source() = nullptr; }

// Sorted without regard to case; names equal but for case are one family.
void sortUnique(std::vector<CString>& names) {
    names.erase(std::remove_if(names.begin(), names.end(), [](const CString& n) { return n.IsEmpty(); }),
                names.end());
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
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) return names;
    FcPattern* pattern = FcPatternCreate();
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
    FcFontSet* fonts = pattern && objects ? FcFontList(config, pattern, objects) : nullptr;
    for (int i = 0; fonts && i < fonts->nfont; ++i) {
        FcChar8* family = nullptr;
        // A font may name its family in several languages: each name is a family to offer.
        for (int n = 0; FcPatternGetString(fonts->fonts[i], FC_FAMILY, n, &family) == FcResultMatch; ++n)
            names.push_back(CString::fromUtf8(reinterpret_cast<const char*>(family)));
    }
    if (fonts) FcFontSetDestroy(fonts);
    if (objects) FcObjectSetDestroy(objects);
    if (pattern) FcPatternDestroy(pattern);
    FcConfigDestroy(config);
    sortUnique(names);
    return names;
}

int CZynFontListComboBox::loadFonts(bool clearFirst, bool fitWidth) {
    std::vector<CString> names = source() ? source()() : installedFamilies();
    sortUnique(names);
    if (clearFirst) ResetContent();
    for (const CString& name : names) AddString(name, 1, 0);
    if (fitWidth) fitDroppedWidth();
    return static_cast<int>(names.size());
}
