/*
 * Tests a path against folder lists and stops at the first match. The first three fixed folders
 * come before the package registry is enumerated, so a path under one of them costs no
 * enumeration.
 */
#include "links/LayoutMaterialPath.h"

#include "platform/common/ExtMaterial.h"
#include "platform/common/PathFunctions.h"
#include "platform/common/VykCommon.h"

namespace {

bool under(const CString& path, const CString& folder) {
    // An empty folder is refused before under_root_p sees it, so its treatment of an empty root
    // plays no part.
    return !folder.IsEmpty() && under_root_p(path.GetString(), folder.GetString());
}

bool underProductFolders(const CString& path, std::initializer_list<int> types) {
    for (int type : types)
        if (under(path, CVykCommon::getProductFolder(type, 0))) return true;
    return false;
}

}  // namespace

bool isLayoutMaterialPath(const CString& path) {
    if (path.IsEmpty()) return false;
    if (underProductFolders(path, {90, 88, 86})) return true;
    CZynExtMaterial2 packages;
    const int count = packages.enumReg(0);
    for (int i = 0; i < count; ++i)
        if (under(path, packages.getStdLayoutTop(i)) || under(path, packages.getHTMLLayoutTop(i)) ||
            under(path, packages.getCSSLayoutTop(i)))
            return true;
    return underProductFolders(path, {89, 87, 85});
}
