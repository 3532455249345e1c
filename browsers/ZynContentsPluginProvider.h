// CZynContentsPluginProvider: the factory through which the host obtains the contents-panel
// plug-ins it shows in the material tree and combo box, and through which it opens the
// bookmark dialog. The host owns every plug-in it gets and deletes it through the plug-in
// interface's virtual destructor.
#pragma once

#include "platform/host/ActiveDocProviderIF.h"
#include "platform/host/ContentsPluginUpdaterIF.h"
#include "platform/host/VykContentsPluginIF.h"

class CZynContentsPluginProvider {
public:
    // Plug-in types of getIF.
    enum PluginType : UINT {
        TYPE_ACTIVE_DOCUMENT_FILES = 1,  // CZynActiveDocFiles
        TYPE_SITE_FILES = 2,             // CZynSiteFiles
        TYPE_CONTENTS_FOLDER = 3,        // CZynContentsFolder
        TYPE_BLOG_FILES = 4,             // CZynBlogFiles
    };

    // A new plug-in of the type, or null for an unknown type (or when it cannot be made).
    // Types 1, 2 and 4 take the provider object over and delete it; type 3 and a null answer
    // leave it the caller's. Type 3 reads only the base key and the three show flags; the
    // others only the base key, the updater (borrowed) and, for 1 and 4, whether the user
    // may have them follow the active document or blog.
    CVykContentsPluginIF* getIF(UINT type, CZynActiveDocProviderIF* provider, int baseKey, bool followingAllowed,
                                bool showBookmarkRoot, bool showProductFolders, bool showSnippets,
                                CVykContentsPluginUpdaterIF* updater) const;

    // Runs the bookmark dialog modally, without a parent window, starting from the folder
    // path and the file kind (a SampleFileKind, 0 for none); answers its result (IDOK after
    // the bookmarks were saved).
    static int showContentsBMDlg(const CString& path, int fileKind);
};
