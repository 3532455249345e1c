/*
 * Works out where product data lies from settings the host may change (a root, named folders and
 * named sub-folders) and reports data that is missing or damaged. The settings sit in one static
 * object, and each setter calls touch first so that a process reset can restore the defaults.
 * Paths are built anew on each call, from root to folder to file, and an empty string handed up
 * that chain means that no root or no file was found.
 */
#include "platform/common/VykCommon.h"

#include "platform/common/PathFunctions.h"
#include "platform/common/Version.h"
#include "platform/files/FileStatus.h"
#include "platform/files/FolderListing.h"
#include "platform/windows/ProcessState.h"
#include "platform/windows/UiHandler.h"

#include <cstdlib>
#include <map>

namespace {

struct ProductSettings {
    CString root;  // empty: the default
    std::map<int, CString> folders;
    std::map<int, CString> subFolders;
};

ProductSettings& settings() {
    static ProductSettings s;
    return s;
}

void resetSettings() { settings() = ProductSettings(); }

// Registers the reset before a setting changes; a setter without this call could leave its value
// behind after ZynProcessState::resetAll.
void touch() { ZynProcessState::registerReset(&resetSettings); }

// A variable set to an empty text counts as not set.
CString envText(const char* name) {
    const char* v = std::getenv(name);
    return v && *v ? CString::fromUtf8(v) : CString();
}

CString defaultRoot() {
    CString root = envText("ZYNEDIT_PRODUCT_ROOT");
    if (!root.IsEmpty()) return root;
    CString config = envText("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is passed over like an unset one, as it would depend on the
    // current folder. With HOME missing too, the empty answer means that no root is known.
    if (config.IsEmpty() || config[0] != u'/') {
        CString home = envText("HOME");
        if (home.IsEmpty()) return CString();
        config = home + u"/.config";
    }
    return concat_path(config.GetString(), u"zynedit/product/");
}

// A relative name that stays inside the folder it is joined to.
bool staysInside(const CString& name) {
    if (name.IsEmpty() || name[0] == u'/') return false;
    CString n = name;
    n.Replace(u'\\', u'/');
    int start = 0;
    while (start <= n.GetLength()) {
        int slash = n.Find(u'/', start);
        CString part = slash >= 0 ? n.Mid(start, slash - start) : n.Mid(start);
        if (part == u"..") return false;
        if (slash < 0) break;
        start = slash + 1;
    }
    return true;
}

}  // namespace

CString CVykCommon::getProductRoot() {
    CString root = settings().root.IsEmpty() ? defaultRoot() : settings().root;
    if (root.IsEmpty()) return root;
    root = ZynGetLongPathName(root.GetString());
    // The folder code appends names straight to the root, so the root has to end with a separator.
    addLastYenMark(root);
    return root;
}

void CVykCommon::setProductRoot(const CString& root) {
    touch();
    settings().root = root;
}

void CVykCommon::setProductFolder(int type, const CString& folder) {
    touch();
    // An empty name brings the default back. It also means no stored folder is empty, which
    // getProductFolder relies on when it reads folder[0].
    if (folder.IsEmpty()) settings().folders.erase(type);
    else settings().folders[type] = folder;
}

void CVykCommon::setProductSubFolder(int type, const CString& name) {
    touch();
    if (name.IsEmpty()) settings().subFolders.erase(type);
    else settings().subFolders[type] = name;
}

CString CVykCommon::getProductFolder(int type, int /*priority*/) {
    if (type < 0) return CString();
    CString root = getProductRoot();
    auto it = settings().folders.find(type);
    CString folder;
    if (it != settings().folders.end()) {
        folder = it->second;
        // An absolute folder works even when no root is known; a relative one needs the root.
        if (folder[0] != u'/') {
            if (root.IsEmpty()) return CString();
            folder = root + folder;
        }
    } else {
        // Defaults apply only to types the host has not named, so even folder 0 or 8 can be moved.
        // Type 17 gives the root followed by "folder17/".
        if (root.IsEmpty()) return CString();
        if (type == FOLDER_PRODUCT_TOP) {
            folder = root;
        } else if (type == FOLDER_WORK) {
            folder = root + u"work/";
        } else {
            CString name;
            name.Format(u"folder%d/", type);
            folder = root + name;
        }
    }
    addLastYenMark(folder);
    return folder;
}

CString CVykCommon::getProductSubFolder(int type) {
    if (type < 0) return CString();
    auto it = settings().subFolders.find(type);
    if (it != settings().subFolders.end()) return it->second;
    CString name;
    name.Format(u"sub%d", type);
    return name;
}

CString CVykCommon::getProductFilePath(int type, const CString& name, int priority) {
    // Tested before anything is joined, so that a name with ".." or a leading "/" can't reach a
    // file outside the folder.
    if (!staysInside(name)) return CString();
    CString folder = getProductFolder(type, priority);
    if (folder.IsEmpty()) return CString();
    CString path = concat_path(folder.GetString(), conv_pc_path(name).GetString());
    return zynIsRegularFile(path.GetString()) ? path : CString();
}

int CVykCommon::getProductFilePathAll(CStringArray& list, int type, const CString& ext,
                                      int priority, bool clearFirst) {
    // Clearing comes before the folder is looked up, so a caller who asks for it gets an empty
    // list, not an old one, when no root is known.
    if (clearFirst) list.RemoveAll();
    CString folder = getProductFolder(type, priority);
    if (folder.IsEmpty()) return 0;
    // ext is given without its dot: "png" makes the pattern "*.png".
    CString pattern = ext.IsEmpty() ? CString(u"*") : u"*." + ext;
    int added = 0;
    for (const CString& name : zynListFolder(folder.GetString(), pattern.GetString(), true, false)) {
        list.Add(folder + name);
        ++added;
    }
    return added;
}

void CVykCommon::reportMissingProductData(const CString& path, const CString& consequence) {
    // The key joins the kind of report, the path and the consequence with line breaks. The same
    // file with another consequence is reported again, and a damaged file has a key of its own, so
    // neither report hides the other.
    if (!ZynUi::firstWarningOf(u"product data\n" + path.str() + u"\n" + consequence.str())) return;
    const CString root = getProductRoot();
    const CString where = root.IsEmpty() ? CString(u"no product root is known") : u"the product root is " + root;
    const CString what = path.IsEmpty() ? CString(u"the product data") : u"the product data " + path;
    ZynUi::warning(what + u" is missing or cannot be read, so " + consequence + u" (" + where +
                   u"; a host sets it with CVykCommon::setProductRoot or ZYNEDIT_PRODUCT_ROOT)");
}

void CVykCommon::reportDamagedProductData(const CString& path, const CString& fault, const CString& consequence) {
    if (!ZynUi::firstWarningOf(u"damaged product data\n" + path.str() + u"\n" + consequence.str())) return;
    ZynUi::warning(u"the product data " + path + u" " + fault + u", so " + consequence +
                   u" (installing the product data again puts it right)");
}

// The version in the text comes from getVersionString, so a major version set by the host for
// catalogue files doesn't show up in generated pages.
CString CVykCommon::getGeneratorString(bool variant) {
    CString text;
    text.Format(variant ? u"Zyn Dedazor Variant %s" : u"Zyn Dedazor %s",
                CZynZynVersion::getVersionString());
    return text;
}

CString CVykCommon::getHKCUDedazor() { return u"Software\\Zyn\\Dedazor"; }
// The sub-keys are built from getHKCUDedazor, so a change to that key moves all of them.
CString CVykCommon::getHKCUDedazorSettings() { return getHKCUDedazor() + u"\\Settings"; }
CString CVykCommon::getHKCUDedazorOptions() { return getHKCUDedazor() + u"\\Options"; }
CString CVykCommon::getHKCUDedazorContentsMgr() { return getHKCUDedazor() + u"\\ContentsMgr"; }

CString CVykCommon::getFileNameGraphicsTool() { return u"zyngraphics"; }
CString CVykCommon::getFileNameAnimator() { return u"zynanimator"; }
