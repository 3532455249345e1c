/*
 * Loads numbered registry entries into a vector and answers them by zero-based index, File1 being
 * index 0. enumReg has to run first: until then the list is empty and the getters give their empty
 * answers. They all go through at(), which holds the one range check.
 */
#include "platform/common/ZynExtMaterial.h"

#include "platform/common/Registry.h"
#include "platform/common/VykCommon.h"

CString CZynExtMaterial::registryKey() { return CVykCommon::getHKCUDedazorContentsMgr() + u"\\ExternalMaterials"; }

int CZynExtMaterial::enumReg(int /*flags*/) {
    entries_.clear();
    const CString base = registryKey();
    for (int n = 1;; ++n) {
        CString number;
        number.Format(u"%d", n);
        const CString key = base + u"\\File" + number;
        CRegistryBase reg(key, HKEY_CURRENT_USER, 0, 0, 0);
        Entry e;
        e.top = reg.GetValueString(u"Path");
        // Numbers must run without a gap: with File1 and File3 but no File2 the loop stops at n =
        // 2.
        if (e.top.IsEmpty()) break;
        e.name = reg.GetValueString(u"Title");
        e.kind = reg.GetValueInt(u"Filter", 0);
        entries_.push_back(e);
    }
    return getNum();
}

const CZynExtMaterial::Entry* CZynExtMaterial::at(int i) const {
    return i >= 0 && i < getNum() ? &entries_[static_cast<std::size_t>(i)] : nullptr;
}

CString CZynExtMaterial::getName(int i) const { return at(i) ? at(i)->name : CString(); }
CString CZynExtMaterial::getMaterialTop(int i) const { return at(i) ? at(i)->top : CString(); }
int CZynExtMaterial::getFileKind(int i) const { return at(i) ? at(i)->kind : 0; }

bool CZynExtMaterial::getFileType(int i, CVykFileType::FileType& type) const {
    const Entry* e = at(i);
    if (!e) return false;
    // Kind 2 and unlisted numbers reach the default, which leaves type as the caller set it.
    switch (e->kind) {
    case 1: type = CVykFileType::Picture; return true;
    case 3: type = CVykFileType::Sound; return true;
    case 4: type = CVykFileType::StyleSheet; return true;
    case 5: type = CVykFileType::Applet; return true;
    case 6: type = CVykFileType::Script; return true;
    default: return false;
    }
}
