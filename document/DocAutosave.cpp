// CQelHTMLDocUtil: the autosaved copy the editor keeps beside a page. This file only finds
// it, offers it and deletes it; the copy itself is never written here.
#include "document/QelHTMLDocUtil.h"

#include "platform/files/FileStatus.h"
#include "platform/site/ZOZUtil.h"
#include "platform/toolkit/Engineers.h"
#include "platform/windows/ResourceIds.h"
#include "platform/windows/UiHandler.h"

namespace {

constexpr UINT kQuestionNewerAutosave = IDS_NEWER_AUTOSAVE;

bool isLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }
bool isHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }

// The modification time of a regular file; false when there is none at the path.
bool fileTime(const CString& path, std::int64_t& modified) {
    ZynFileStatus status;
    if (path.IsEmpty() || !zyn_stat(path, &status) || !status.isRegular) return false;
    modified = status.modified;
    return true;
}

}  // namespace

bool CQelHTMLDocUtil::getAutosaveFileName(CString& path) const {
    int length = path.GetLength();
    if (length == 0) return false;
    // The last character goes whole, even when it is a surrogate pair.
    int keep = length - 1;
    if (keep > 0 && isLowSurrogate(path[keep]) && isHighSurrogate(path[keep - 1])) --keep;
    path = path.Left(keep) + u"_";
    return true;
}

bool CQelHTMLDocUtil::checkAutosaveFile(const char16_t* path) {
    if (autosaveProbed || forThumbNail || !getHttpBaseUrl().IsEmpty()) return false;
    COptionEngineer* options = COptionEngineer::getInstance();
    if (!options || options->autosaveEnabled == 0) return false;
    autosaveProbed = true;

    CString page(path);
    CString autosave = page;
    if (!getAutosaveFileName(autosave) || autosave.CompareNoCase(page) == 0) return false;
    std::int64_t pageTime = 0, autosaveTime = 0;
    if (!fileTime(page, pageTime) || !fileTime(autosave, autosaveTime)) return false;
    if (autosaveTime <= pageTime) return false;
    return AfxMessageBox(kQuestionNewerAutosave, MB_YESNO, static_cast<UINT>(-1)) == IDYES;
}

void CQelHTMLDocUtil::deleteAutosaveFile(bool ownPath) {
    if (forThumbNail) return;
    CProgOptionEngineer* program = CProgOptionEngineer::getInstance();
    if (program && program->autosaveAvailable == 0) return;
    COptionEngineer* options = COptionEngineer::getInstance();
    if (!options || options->autosaveEnabled == 0) return;
    if (!getHttpBaseUrl().IsEmpty()) return;

    // Deletes the autosave file of a path when it is a file of its own (not the path itself).
    auto deleteAutosaveOf = [this](const CString& path) {
        CString name = path;
        if (!getAutosaveFileName(name) || name.CompareNoCase(path) == 0) return;
        if (zynIsRegularFile(name)) zynDeleteFile(name);
    };
    CString pathName = getPathName();
    if (ownPath) {
        deleteAutosaveOf(pathName);
        return;
    }
    CString local = ZOZUtil::URLtoPCPath(getmyabsurl());
    if (local.CompareNoCase(pathName) != 0) deleteAutosaveOf(local);
}
