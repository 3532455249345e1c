// CZynHttp: the toolkit's HTTP client and its cache. Each fetched resource is kept in one
// cache folder of the user's, under a name made from the SHA-256 of its URL, so that no URL
// can name a file outside that folder.
#pragma once

#include "platform/windows/CString.h"

class CZynHttp {
public:
    // The cache file of url (an http or https URL; its fragment is not part of it): the
    // cache folder followed by the SHA-256 of the URL in lower-case hex and, when the URL's
    // path ends in a plain extension (letters and digits, up to 8), that extension.
    // createFolder: make the cache folder when it is missing. Empty for any other URL or
    // when no cache folder is known. The file need not exist.
    static CString getCachePath(const CString& url, bool createFolder);

    // The cache folder, ending with "/": the one set, else $XDG_CACHE_HOME/zynedit/http/,
    // else ~/.cache/zynedit/http/; empty when none can be told.
    static CString getCacheFolder();
    // Sets the cache folder (empty: back to the default).
    static void setCacheFolder(const CString& folder);
};
