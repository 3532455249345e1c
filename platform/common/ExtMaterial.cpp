/*
 * Collects registry entries into an indexed list that callers walk from 0 to getNum() - 1.
 * Constructing a CZynExtMaterial only fixes the root and key; the list stays empty until enumReg()
 * fills it, after which the getters answer from memory through one bounds-checked lookup. A list
 * rooted in the current user's hive takes the numbered contents entries first, then the sorted
 * packages. The theme list is separate and reads its key in the constructor.
 */
#include "platform/common/ExtMaterial.h"

#include "platform/common/PathFunctions.h"
#include "platform/common/VykCommon.h"

#include <algorithm>

namespace {
// Blanks are trimmed before the emptiness test, so a value of blanks counts as absent. An empty
// folder gets no closing separator, which would otherwise make it look like a given path.
CString top(const CRegistryBase& key, const char16_t* name) {
    CString folder = key.GetValueString(name);
    folder.Trim();
    if (!folder.IsEmpty()) addLastYenMark(folder);
    return folder;
}
}  // namespace

CZynExtMaterial::CZynExtMaterial() : CZynExtMaterial(HKEY_CURRENT_USER, userKey()) {}

CZynExtMaterial::CZynExtMaterial(HKEY root, const CString& key) : root_(root), key_(key) {}

CString CZynExtMaterial::userKey() { return CVykCommon::getHKCUDedazor() + u"\\ExtMaterials"; }

CString CZynExtMaterial::machineKey() {
    return CVykCommon::getHKCUDedazor() + u"\\ExtMaterialPackages";
}

CString CZynExtMaterial::contentsKey() { return CVykCommon::getHKCUDedazorContentsMgr() + u"\\ExternalMaterials"; }

void CZynExtMaterial::readContentsEntries() {
    const CString base = contentsKey();
    // Numbering starts at 1 and must have no gap: with File1, File2 and File4 present, the loop
    // stops at 3 and File4 is never read.
    for (int n = 1;; ++n) {
        CString number;
        number.Format(u"%d", n);
        CRegistryBase key(base + u"\\File" + number, HKEY_CURRENT_USER, 0, 0);
        Entry e;
        // Read without top(), so this path is neither trimmed nor given a closing separator,
        // unlike the materialTop of a package.
        e.materialTop = key.GetValueString(u"Path");
        if (e.materialTop.IsEmpty()) break;
        e.name = key.GetValueString(u"Title");
        e.kind = key.GetValueInt(u"Filter", 0);
        e.stdLayoutTop = top(key, u"StdLayoutTop");
        e.htmlLayoutTop = top(key, u"HTMLLayoutTop");
        e.cssLayoutTop = top(key, u"CSSLayoutTop");
        e.templateTop = top(key, u"TemplateTop");
        e.templateImageTop = top(key, u"TemplateImageTop");
        entries_.push_back(e);
    }
}

int CZynExtMaterial::enumReg(int /*flags*/) {
    // Clearing first keeps a second call from doubling the list; it also invalidates pointers that
    // entry() gave out earlier.
    entries_.clear();
    if (root_ == HKEY_CURRENT_USER) readContentsEntries();
    CRegistryBase list(key_, root_, 0, 0);
    // Contents entries may already be in the list here, so the answer is their count and not 0.
    if (!list.KeyExists()) return getNum();
    CStringArray names;
    list.GetSubKeyNames(names);
    std::vector<CString> sorted;
    for (int i = 0; i < names.GetSize(); ++i) sorted.push_back(names.GetAt(i));
    std::sort(sorted.begin(), sorted.end(),
              [](const CString& a, const CString& b) { return a.CompareNoCase(b) < 0; });
    for (const CString& sub : sorted) {
        CRegistryBase key(key_ + u"\\" + sub, root_, 0, 0);
        // kind is not read for a package and keeps its default 0, for which getFileType() answers
        // false.
        Entry e;
        e.name = key.GetValueString(u"Name");
        e.materialTop = top(key, u"MaterialTop");
        e.stdLayoutTop = top(key, u"StdLayoutTop");
        e.htmlLayoutTop = top(key, u"HTMLLayoutTop");
        e.cssLayoutTop = top(key, u"CSSLayoutTop");
        e.templateTop = top(key, u"TemplateTop");
        e.templateImageTop = top(key, u"TemplateImageTop");
        entries_.push_back(e);
    }
    return getNum();
}

const CZynExtMaterial::Entry* CZynExtMaterial::entry(int index) const {
    // The range is tested while index is still signed; a negative one cast to size_t first would
    // become a huge position.
    return index >= 0 && index < getNum() ? &entries_[std::size_t(index)] : nullptr;
}

#define ZYN_EXT_GETTER(getter, field) \
    CString CZynExtMaterial::getter(int index) const { \
        const Entry* e = entry(index); \
        return e ? e->field : CString(); \
    }
ZYN_EXT_GETTER(getName, name)
ZYN_EXT_GETTER(getMaterialTop, materialTop)
ZYN_EXT_GETTER(getStdLayoutTop, stdLayoutTop)
ZYN_EXT_GETTER(getHTMLLayoutTop, htmlLayoutTop)
ZYN_EXT_GETTER(getCSSLayoutTop, cssLayoutTop)
ZYN_EXT_GETTER(getTemplateTop, templateTop)
ZYN_EXT_GETTER(getTemplateImageTop, templateImageTop)
#undef ZYN_EXT_GETTER

int CZynExtMaterial::getFileKind(int index) const {
    const Entry* e = entry(index);
    return e ? e->kind : 0;
}

bool CZynExtMaterial::getFileType(int index, CVykFileType::FileType& type) const {
    // On false, type is left untouched, so the caller must test the result before using it. Kind
    // 2, for instance, falls to the default.
    switch (getFileKind(index)) {
    case 1: type = CVykFileType::Picture; return true;
    case 3: type = CVykFileType::Sound; return true;
    case 4: type = CVykFileType::StyleSheet; return true;
    case 5: type = CVykFileType::Applet; return true;
    case 6: type = CVykFileType::Script; return true;
    default: return false;
    }
}

CZynExtMaterial2::CZynExtMaterial2() : CZynExtMaterial(HKEY_LOCAL_MACHINE, machineKey()) {}

CString CZynExtMaterialTheme::themeKey() { return CVykCommon::getHKCUDedazor() + u"\\ExtMaterialThemes"; }

CZynExtMaterialTheme::CZynExtMaterialTheme() {
    CRegistryBase list(themeKey(), HKEY_CURRENT_USER, 0, 0);
    if (!list.KeyExists()) return;
    CStringArray names;
    list.GetSubKeyNames(names);
    std::vector<CString> sorted;
    for (int i = 0; i < names.GetSize(); ++i) sorted.push_back(names.GetAt(i));
    std::sort(sorted.begin(), sorted.end(), [](const CString& a, const CString& b) { return a.CompareNoCase(b) < 0; });
    for (const CString& sub : sorted) {
        CRegistryBase key(themeKey() + u"\\" + sub, HKEY_CURRENT_USER, 0, 0);
        // This local hides the helper top(), so the folder is trimmed but gets no closing
        // separator. An empty one is stored too, which keeps each index in step with the sorted
        // sub-keys.
        CString top = key.GetValueString(u"Top");
        top.Trim();
        tops_.push_back(top);
    }
}

CString CZynExtMaterialTheme::getTop(int index) const {
    return index >= 0 && index < getNum() ? tops_[std::size_t(index)] : CString();
}
