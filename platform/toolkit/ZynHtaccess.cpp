/*
 * Finds the access-control file of one folder and runs its settings dialog, then reports the file
 * through the same dialog engineer. The folder is the only state; the path is built anew on each
 * call, and an empty folder gives an empty path, which ends a probe early.
 */
#include "platform/toolkit/ZynHtaccess.h"

#include "platform/common/PathFunctions.h"
#include "platform/files/FileStatus.h"
#include "platform/toolkit/Engineers.h"
#include "platform/windows/UiHandler.h"

#include <sys/stat.h>

CZynHtaccess::CZynHtaccess(const CString& folder) : folder_(folder) {}

CString CZynHtaccess::getFilePath() const {
    if (folder_.IsEmpty()) return CString();
    return concat_path(folder_.GetString(), kFileName);
}

bool CZynHtaccess::doesExistFileInFolder() const {
    const CString path = getFilePath();
    if (path.IsEmpty()) return false;
    const std::string native = zynNativePath(path.GetString());
    struct stat status {};
    // lstat: a link counts as being there, wherever it leads.
    return !native.empty() && ::lstat(native.c_str(), &status) == 0;
}

bool CZynHtaccess::setAccessControl(CWnd* parent) {
    CZynTktDialogEngineer* dialogs = CZynTktDialogEngineer::getInstance();
    // Stricter than doesExistFileInFolder: a folder named ".htaccess" counts as there for that one
    // but is refused here.
    if (!dialogs || !zynIsRegularFile(getFilePath().GetString())) return false;
    std::map<CString, CString> out;
    if (dialogs->runDialog(kAccessSettingsDialog, {{u"folder", folder_}, {u"file", getFilePath()}}, out) != IDOK)
        return false;
    // The result is not used: OK answers true even when the file has gone by now.
    updateSiteInfo(0, parent);
    return true;
}

bool CZynHtaccess::updateSiteInfo(int flags, CWnd* /*parent*/) {
    CZynTktDialogEngineer* dialogs = CZynTktDialogEngineer::getInstance();
    const CString path = getFilePath();
    if (!dialogs || !zynIsRegularFile(path.GetString())) return false;
    dialogs->onSiteFileAdded(path, flags);
    return true;
}
