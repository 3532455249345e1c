#include "platform/common/ExtMaterial.h"

#include "platform/common/PathFunctions.h"
#include "platform/common/VykCommon.h"

#include <algorithm>

namespace {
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

int CZynExtMaterial::enumReg(int /*flags*/) {
    entries_.clear();
    CRegistryBase list(key_, root_, 0, 0);
    if (!list.KeyExists()) return 0;
    CStringArray names;
    list.GetSubKeyNames(names);
    std::vector<CString> sorted;
    for (int i = 0; i < names.GetSize(); ++i) sorted.push_back(names.GetAt(i));
    std::sort(sorted.begin(), sorted.end(),
              [](const CString& a, const CString& b) { return a.CompareNoCase(b) < 0; });
    for (const CString& sub : sorted) {
        CRegistryBase key(key_ + u"\\" + sub, root_, 0, 0);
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

CZynExtMaterial2::CZynExtMaterial2() : CZynExtMaterial(HKEY_LOCAL_MACHINE, machineKey()) {}
