// CZynActiveDocFiles: the contents plug-in that lists the local files the active document
// links (all of them, or only its pictures), found by the page rewriter's link collectors.
// Following the host's changes, it asks the panel to read it again when the active view or
// child frame changes to a document at another path.
#pragma once

#include "browsers/ZynFollowingFilesPlugin.h"
#include "platform/windows/ResourceIds.h"

class CZynActiveDocFiles : public CZynFollowingFilesPlugin {
public:
    // Host string of the root's caption.
    static constexpr UINT kTitleStringId = IDS_ACTIVE_DOCUMENT_FILES;

    // Takes ownership of the provider (may be null); borrows the updater (may be null).
    // Following starts off.
    CZynActiveDocFiles(DWORD rootKey, CVykContentsPluginUpdaterIF* updater, bool followingAllowed,
                       CZynActiveDocProviderIF* provider);
    ~CZynActiveDocFiles() override;

    // The local paths of the active document's link records, in the order they were found;
    // the key is not looked at. The output list is emptied (with clearFirst) only once there
    // is a record to add, so a document without links leaves it as it was. False without a
    // provider, an active document or any record.
    bool getItemFiles(CStringList* out, DWORD key, BYTE imagesOnly, BYTE clearFirst) override;

    void onActiveViewChanged() override { refresh(false); }
    void onChildframeNotification1(int) override { refresh(false); }
    void onChildframeNotification2(int) override { refresh(false); }
    void onChildframeNotification3(int) override { refresh(false); }

    const CString& getLastPath() const { return lastPath; }

protected:
    // Asks for an update when forced or when the active document's path differs (ignoring
    // case) from the one at the last refresh.
    void refresh(bool forced) override;

private:
    CString lastPath;  // the active document's path at the last refresh
};
