// The plug-in operations, following and destruction shared by the active-document and blog
// file plug-ins; their listings and refreshes are in ZynActiveDocFiles.cpp and
// ZynBlogFiles.cpp.
#include "browsers/ZynFollowingFilesPlugin.h"

CZynFollowingFilesPlugin::CZynFollowingFilesPlugin(DWORD rootKey, CVykContentsPluginUpdaterIF* updater,
                                                   bool followingAllowed, CZynActiveDocProviderIF* provider,
                                                   UINT titleStringId)
    : updater(updater),
      rootKey(rootKey),
      provider(provider),
      followingAllowed(followingAllowed),
      titleStringId_(titleStringId) {}

CZynFollowingFilesPlugin::~CZynFollowingFilesPlugin() { release(); }

// Ends the provider's life in a fixed order: the monitors are removed while the provider still
// exists, and only then is it deleted. Clearing the pointer makes a second call return at the
// first test, so both the derived destructor and the base one may call this. Removal works on
// pointers to parts of this object, including the blog part, which is why it has to run before a
// derived part is destroyed.
void CZynFollowingFilesPlugin::release() {
    if (!provider) return;
    if (following) setFollowing(false);
    delete provider;
    provider = nullptr;
}

CVykContentsInsertionInfo CZynFollowingFilesPlugin::getInsertionInfo() {
    return CVykContentsInsertionInfo(CString(), CVykContentsInsertionInfo::POSITION_LAST);
}

CString CZynFollowingFilesPlugin::getTitle() {
    CString title;
    title.LoadString(titleStringId_);
    return title;
}

int CZynFollowingFilesPlugin::getChildItems(DWORD /*key*/, std::vector<CVykContentsChildItem>& out) {
    out.clear();
    return 0;
}

CString CZynFollowingFilesPlugin::getItemFolder(DWORD /*key*/, int* /*depth*/) { return CString(); }

// Answers by comparing keys, but the question also has a side effect. While following, own is
// handed to setFollowing: true matches the current state and changes nothing, false unregisters
// the monitors. Code that merely wants to compare keys should use getRootKey() instead.
bool CZynFollowingFilesPlugin::isOwnItem(DWORD key) {
    const bool own = key == rootKey;
    if (followingAllowed && following) setFollowing(own);
    return own;
}

int CZynFollowingFilesPlugin::getItemKind(DWORD /*key*/) { return CONTENTS_LIST_PICTURE; }

void CZynFollowingFilesPlugin::getMenuCommands(DWORD key, CUIntArray* ids) {
    if (key != rootKey || !ids) return;
    ids->Add(ContentsCommand::Refresh);
    // Just one of the two commands is offered, the one that would change the current state.
    if (followingAllowed) ids->Add(following ? ContentsCommand::StopFollowing : ContentsCommand::StartFollowing);
}

bool CZynFollowingFilesPlugin::execMenuCommand(DWORD key, UINT command, bool* /*refresh*/) {
    if (key != rootKey) return false;
    switch (command) {
    // The true result belongs to this command alone; starting and stopping answer false even when
    // they took effect. The refresh out parameter is left untouched for each command.
    case ContentsCommand::Refresh:
        // The panel re-reads the file list; the item has no subtree to rebuild.
        refresh(true);
        return true;
    case ContentsCommand::StartFollowing:
        if (followingAllowed) setFollowing(true);
        return false;
    case ContentsCommand::StopFollowing:
        if (followingAllowed) setFollowing(false);
        return false;
    default:
        return false;
    }
}

void CZynFollowingFilesPlugin::setFollowing(bool on) {
    // A call that asks for the current state ends here, so no monitor is registered twice or
    // removed without having been added.
    if (on == following) return;
    if (provider) {
        // The conversions pick the part of this object that implements each interface. Adding and
        // removing both go through them, so the provider is given the same pointers both times.
        CZynActiveViewMonitorIF* view = this;
        CZynActiveChildframeMonitorIF* childframe = this;
        if (on) {
            provider->addViewMonitor(view);
            provider->addChildframeMonitor(childframe);
            if (blogMonitor) provider->addBlogMonitor(blogMonitor);
        } else {
            provider->removeViewMonitor(view);
            provider->removeChildframeMonitor(childframe);
            if (blogMonitor) provider->removeBlogMonitor(blogMonitor);
        }
    }
    following = on;
}
