// CZynSiteFiles: the site manager's contents plug-in, the open site's folder in the material
// tree. This is its least form: one root item, captioned with host string kTitleStringId,
// whose folder is the open site's folder (ZynSiteMgr::getSiteFolder) with ten levels of
// sub-folders, list kind 7 and the re-read command IDS_CMD_REFRESH; no children, no file list of its
// own (the tree lists the folder). The plug-in owns the active-document provider it is made
// with and deletes it in its destructor; it borrows the updater and never asks through it.
#pragma once

#include "platform/host/ActiveDocProviderIF.h"
#include "platform/host/ContentsPluginUpdaterIF.h"
#include "platform/host/VykContentsPluginIF.h"
#include "platform/windows/ResourceIds.h"

class CZynSiteFiles : public CVykContentsPluginIF {
public:
    // Host string of the root's caption.
    static constexpr UINT kTitleStringId = IDS_SITE_FILES;
    // Levels of sub-folders the tree adds below the site folder.
    static constexpr int kFolderDepth = 10;

    CZynSiteFiles(DWORD baseKey, CVykContentsPluginUpdaterIF* updater, CZynActiveDocProviderIF* provider);
    ~CZynSiteFiles() override;
    CZynSiteFiles(const CZynSiteFiles&) = delete;
    CZynSiteFiles& operator=(const CZynSiteFiles&) = delete;

    CVykContentsInsertionInfo getInsertionInfo() override;
    CString getTitle() override;
    int getChildItems(DWORD key, std::vector<CVykContentsChildItem>& out) override;
    // The open site's folder for the root (empty when no site is open), else empty.
    CString getItemFolder(DWORD key, int* depth) override;
    bool getItemFiles(CStringList* out, DWORD key, BYTE imagesOnly, BYTE clearFirst) override;
    bool isOwnItem(DWORD key) override { return key == rootKey_; }
    DWORD getRootKey() override { return rootKey_; }
    int getItemKind(DWORD key) override;
    void getMenuCommands(DWORD key, CUIntArray* ids) override;
    // IDS_CMD_REFRESH on the root: the tree reads the folder again (refresh set, handled).
    bool execMenuCommand(DWORD key, UINT command, bool* refresh) override;

private:
    DWORD rootKey_;
    [[maybe_unused]] CVykContentsPluginUpdaterIF* updater_;  // borrowed, may be null
    CZynActiveDocProviderIF* provider_;     // owned, may be null
};
