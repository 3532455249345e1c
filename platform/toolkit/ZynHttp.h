// CZynHttp: the toolkit's HTTP client and its cache. Each fetched resource is kept in one
// cache folder of the user's, under a name made from the SHA-256 of its URL, so that no URL
// can name a file outside that folder.
//
// Fetches (getHttpData, in ZynHttpFetch.cpp) ask only http and https servers, follow
// redirects only to http and https, and stop at a time-out and a size limit. Tests put a
// fetcher of their own in place of the network (setFetcher).
#pragma once

#include "platform/windows/CString.h"

#include <functional>
#include <string>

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

    // ---- Fetching ----------------------------------------------------------------------------
    // The limits of every fetch.
    struct Limits {
        long timeoutSeconds = 30;                       // the whole transfer
        unsigned long long maxBytes = 20ull << 20;      // the body; a larger one fails the fetch
        int maxRedirects = 5;
    };
    static Limits getLimits();
    static void setLimits(const Limits& limits);

    // What one request answers.
    struct Response {
        long status = 0;    // the final HTTP status
        int redirects = 0;  // redirects followed
        std::string body;
        CString error;      // why the request failed
    };
    // Asks url (always http or https) within the limits; followRedirects as asked. False when
    // no answer came (error says why); an answer of any status is true.
    using Fetcher = std::function<bool(const CString& url, const Limits& limits, bool followRedirects,
                                       Response& response)>;
    // Puts a fetcher in place of the network; an empty one gives the network back.
    static void setFetcher(Fetcher fetcher);

    // Fetches url (an http or https URL; its fragment is not sent) into data. status: the
    // HTTP status; size: the body's length; redirects: how many were followed. store: the
    // body also goes to the cache file (getCachePath), written whole or not at all. reload
    // false: an existing cache file is taken in place of a fetch (status 200). True only for
    // a 2xx answer within the limits; otherwise false, data empty, error saying why, and no
    // cache file written.
    static bool getHttpData(const CString& url, std::string& data, long& status, unsigned long& size,
                            int& redirects, bool store, CString& error, bool followRedirects, bool reload);
};
