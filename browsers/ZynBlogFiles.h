// CZynBlogFiles: the contents plug-in that lists the active blog's files, as the host's blog
// file service (toolkit feature 40206) gives them. Following the host's changes, it asks the
// panel to read it again whenever the active blog changes.
#pragma once

#include "browsers/ZynFollowingFilesPlugin.h"
#include "platform/windows/ResourceIds.h"

class CZynBlogFiles : public CZynFollowingFilesPlugin, public CZynActiveBlogMonitorIF {
public:
    // Host string of the root's caption.
    static constexpr UINT kTitleStringId = IDS_BLOG_FILES;

    // Takes ownership of the provider (may be null); borrows the updater (may be null).
    // Following starts off.
    CZynBlogFiles(DWORD rootKey, CVykContentsPluginUpdaterIF* updater, bool followingAllowed,
                  CZynActiveDocProviderIF* provider);
    ~CZynBlogFiles() override;

    // The service's answer for the active blog; the key is not looked at. False, with
    // nothing listed, without the application engineer, an active blog, feature 40206 or the
    // service it makes.
    bool getItemFiles(CStringList* out, DWORD key, BYTE imagesOnly, BYTE clearFirst) override;

    void onActiveBlogChanged(int, int) override { refresh(false); }

protected:
    void refresh(bool forced) override;
};
