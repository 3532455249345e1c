// The contents plug-in provider: which plug-in each type makes, and the bookmark dialog.
#include "browsers/ZynContentsPluginProvider.h"

#include "browsers/ContentsBMDlg.h"
#include "browsers/ZynActiveDocFiles.h"
#include "browsers/ZynBlogFiles.h"
#include "browsers/ZynContentsFolder.h"
#include "platform/site/ZynSiteFiles.h"

#include <new>

CVykContentsPluginIF* CZynContentsPluginProvider::getIF(UINT type, CZynActiveDocProviderIF* provider, int baseKey,
                                                        bool followingAllowed, bool showBookmarkRoot,
                                                        bool showProductFolders, bool showSnippets,
                                                        CVykContentsPluginUpdaterIF* updater) const {
    const DWORD key = static_cast<DWORD>(baseKey);
    // A plug-in that cannot be made never saw the provider object: it stays the caller's,
    // as it does for an unknown type.
    switch (type) {
    case TYPE_ACTIVE_DOCUMENT_FILES:
        return new (std::nothrow) CZynActiveDocFiles(key, updater, followingAllowed, provider);
    case TYPE_SITE_FILES:
        return new (std::nothrow) CZynSiteFiles(key, updater, provider);
    case TYPE_CONTENTS_FOLDER:
        return new (std::nothrow) CZynContentsFolder(key, showProductFolders, showBookmarkRoot, showSnippets);
    case TYPE_BLOG_FILES:
        return new (std::nothrow) CZynBlogFiles(key, updater, followingAllowed, provider);
    default:
        return nullptr;
    }
}

int CZynContentsPluginProvider::showContentsBMDlg(const CString& path, int fileKind) {
    CContentsBMDlg dialog(path, fileKind, nullptr);
    return static_cast<int>(dialog.DoModal());
}
