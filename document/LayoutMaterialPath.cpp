/*
 * Decides whether a path belongs to the product's layouts or materials by testing it against lists
 * of folders, the first match ending the search. Both tests begin with product folders and
 * enumerate packages only when those do not match. They share under(), which converts a file URL
 * to a local path before comparing.
 */
#include "document/LayoutMaterialPath.h"

#include "platform/common/ExtMaterial.h"
#include "platform/common/PathFunctions.h"
#include "platform/common/VykCommon.h"
#include "platform/site/ZOZUtil.h"

namespace {

// path may be a local path or a file URL.
bool under(const CString& path, const CString& folder) {
    if (folder.IsEmpty()) return false;
    return under_root_p(ZOZUtil::localPathOrUrl(path).GetString(), folder.GetString());
}

bool underPackageTops(const CString& path, const CZynExtMaterial& packages) {
    for (int i = 0; i < packages.getNum(); ++i)
        if (under(path, packages.getStdLayoutTop(i)) || under(path, packages.getHTMLLayoutTop(i)) ||
            under(path, packages.getCSSLayoutTop(i)) || under(path, packages.getMaterialTop(i)) ||
            under(path, packages.getTemplateTop(i)) || under(path, packages.getTemplateImageTop(i)))
            return true;
    return false;
}

// Each folder is looked up only when its turn comes, so a match spares the later lookups.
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
    // The count returned by enumReg() bounds the loop, so the enumeration has to come before the
    // tops are read.
    const int count = packages.enumReg(0);
    for (int i = 0; i < count; ++i)
        if (under(path, packages.getStdLayoutTop(i)) || under(path, packages.getHTMLLayoutTop(i)) ||
            under(path, packages.getCSSLayoutTop(i)))
            return true;
    return underProductFolders(path, {89, 87, 85});
}

bool isMaterialFolderPath(const CString& path) {
    if (path.IsEmpty()) return false;
    if (underProductFolders(path, {16})) return true;
    CZynExtMaterial2 machine;
    machine.enumReg(0);
    if (underPackageTops(path, machine)) return true;
    CZynExtMaterialTheme themes;
    for (int i = 0; i < themes.getNum(); ++i) {
        CString top = themes.getTop(i);
        // This test has to precede addLastYenMark(), because under() can skip a folder only while
        // its name is still empty.
        if (top.IsEmpty()) continue;
        addLastYenMark(top);
        if (under(path, top)) return true;
    }
    // The user's packages are enumerated only after the machine's packages and the themes have
    // failed to match.
    CZynExtMaterial user;
    user.enumReg(0);
    return underPackageTops(path, user);
}
