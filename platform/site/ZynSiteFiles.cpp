// The site manager's contents plug-in: the open site's folder as one root item.
#include "platform/site/ZynSiteFiles.h"

#include "platform/site/ZynSiteMgr.h"

CZynSiteFiles::CZynSiteFiles(DWORD baseKey, CVykContentsPluginUpdaterIF* updater, CZynActiveDocProviderIF* provider)
    : rootKey_(baseKey), updater_(updater), provider_(provider) {}

CZynSiteFiles::~CZynSiteFiles() { delete provider_; }

CVykContentsInsertionInfo CZynSiteFiles::getInsertionInfo() {
    return CVykContentsInsertionInfo(CString(), CVykContentsInsertionInfo::POSITION_LAST);
}

CString CZynSiteFiles::getTitle() {
    CString title;
    title.LoadString(kTitleStringId);
    return title;
}

int CZynSiteFiles::getChildItems(DWORD /*key*/, std::vector<CVykContentsChildItem>& out) {
    out.clear();
    return 0;
}

CString CZynSiteFiles::getItemFolder(DWORD key, int* depth) {
    if (key != rootKey_) return CString();
    // Asked of ZynSiteMgr at each call and not stored, so a site opened or closed later is seen
    // without the plug-in being told.
    const CString folder = ZynSiteMgr::getSiteFolder();
    // depth is written only together with a folder; for another key, or with no site open, the
    // caller's value stays as it was.
    if (!folder.IsEmpty() && depth) *depth = kFolderDepth;
    return folder;
}

bool CZynSiteFiles::getItemFiles(CStringList* /*out*/, DWORD /*key*/, BYTE /*imagesOnly*/, BYTE /*clearFirst*/) {
    return false;
}

int CZynSiteFiles::getItemKind(DWORD /*key*/) { return CONTENTS_LIST_OTHER; }

// Offers the command for the root alone, the same key and command that execMenuCommand accepts.
void CZynSiteFiles::getMenuCommands(DWORD key, CUIntArray* ids) {
    if (key == rootKey_ && ids) ids->Add(ContentsCommand::Refresh);
}

// Reads no folder itself: the caller learns from refresh that it has to, and refresh may be null.
bool CZynSiteFiles::execMenuCommand(DWORD key, UINT command, bool* refresh) {
    if (key != rootKey_ || command != ContentsCommand::Refresh) return false;
    if (refresh) *refresh = true;
    return true;
}
