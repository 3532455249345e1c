// CZynFollowingFilesPlugin: what the active-document and blog file plug-ins share. Each shows
// one root item without children or folder whose file list follows what the user works on;
// from the root's menu the user can have it follow the host's changes, and the plug-in then
// registers its monitor parts with the host's active-document provider and asks the contents
// panel to read it again when they report a change. CZynActiveDocFiles (ZynActiveDocFiles.h)
// and CZynBlogFiles (ZynBlogFiles.h) add the file listing and the refresh.
#pragma once

#include "platform/host/ActiveDocProviderIF.h"
#include "platform/host/ContentsPluginUpdaterIF.h"
#include "platform/host/VykContentsPluginIF.h"

class CZynFollowingFilesPlugin : public CVykContentsPluginIF,
                                 public CZynActiveViewMonitorIF,
                                 public CZynActiveChildframeMonitorIF {
public:
    CZynFollowingFilesPlugin(const CZynFollowingFilesPlugin&) = delete;
    CZynFollowingFilesPlugin& operator=(const CZynFollowingFilesPlugin&) = delete;
    ~CZynFollowingFilesPlugin() override;

    CVykContentsInsertionInfo getInsertionInfo() override;
    CString getTitle() override;
    int getChildItems(DWORD key, std::vector<CVykContentsChildItem>& out) override;
    CString getItemFolder(DWORD key, int* depth) override;
    // The controls ask this of every plug-in whenever they map an item to its owner: while
    // following, a question about another key means the user went elsewhere in the tree, so
    // it stops following (and a question about the root keeps it on).
    bool isOwnItem(DWORD key) override;
    DWORD getRootKey() override { return rootKey; }
    int getItemKind(DWORD key) override;
    void getMenuCommands(DWORD key, CUIntArray* ids) override;
    bool execMenuCommand(DWORD key, UINT command, bool* refresh) override;

    bool isFollowing() const { return following; }

protected:
    // titleStringId: the host string of the root's caption.
    CZynFollowingFilesPlugin(DWORD rootKey, CVykContentsPluginUpdaterIF* updater, bool followingAllowed,
                             CZynActiveDocProviderIF* provider, UINT titleStringId);

    // Asks the contents panel to read the plug-in again when what it lists changed (always
    // when forced).
    virtual void refresh(bool forced) = 0;
    // Registers (on) or removes (off) the monitor parts with the provider, in the order view,
    // child frame, blog; the state changes also without a provider.
    void setFollowing(bool on);
    // Removes the monitors while following and deletes the provider. Each derived destructor
    // calls it while the whole object still stands, so that the host is told to forget the
    // monitors before any part of them is gone; the base's own call then finds nothing left.
    void release();

    CVykContentsPluginUpdaterIF* updater;  // borrowed, may be null
    DWORD rootKey;
    CZynActiveDocProviderIF* provider;     // owned, may be null
    bool followingAllowed;
    bool following = false;
    // The plug-in's blog monitor part, registered after the other two while following (null:
    // none). Set by the blog plug-in's constructor once its parts stand.
    CZynActiveBlogMonitorIF* blogMonitor = nullptr;

private:
    UINT titleStringId_;
};
