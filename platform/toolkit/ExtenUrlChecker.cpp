/*
 * Asks a server for the status of a URL through libcurl and hands back the last response code. The
 * constructor runs the global set-up that handles depend on. A request first filters the address,
 * then makes an easy handle of its own and attaches it to one process-wide share object, whose
 * data the mutexes here guard. The caller's status is written last, once a code has arrived.
 */
#include "platform/toolkit/ExtenUrlChecker.h"

#include "platform/toolkit/UrlEngineer.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>
#include <string>

namespace {

// Checkers built at the same time on several threads wait here until the one set-up call is over,
// so none gets ahead of it.
void initCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Connections and name look-ups are shared by every checker of the process, so that a run
// asking one server many times reuses its connections instead of opening one per question.
std::mutex shareLocks[CURL_LOCK_DATA_LAST];

// One mutex per kind of data, so a name look-up need not wait for the connection cache. The access
// mode is ignored: readers lock as exclusively as writers.
void lockShare(CURL*, curl_lock_data data, curl_lock_access, void*) { shareLocks[data].lock(); }
void unlockShare(CURL*, curl_lock_data data, void*) { shareLocks[data].unlock(); }

CURLSH* sharedCache() {
    // Built by the first request and kept until the process ends. A null result is kept too;
    // requests then run without sharing.
    static CURLSH* share = [] {
        CURLSH* s = curl_share_init();
        if (s) {
            curl_share_setopt(s, CURLSHOPT_LOCKFUNC, lockShare);
            curl_share_setopt(s, CURLSHOPT_UNLOCKFUNC, unlockShare);
            curl_share_setopt(s, CURLSHOPT_SHARE, CURL_LOCK_DATA_CONNECT);
            curl_share_setopt(s, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
        }
        return s;
    }();
    return share;
}

// The scheme of a URL in lower case, when it is one the checker asks.
std::string askedScheme(const std::string& url) {
    const std::size_t colon = url.find("://");
    if (colon == std::string::npos) return std::string();
    std::string scheme = url.substr(0, colon);
    for (char& c : scheme)
        if (c >= 'A' && c <= 'Z') c = char(c + 32);
    return scheme == "http" || scheme == "https" || scheme == "ftp" ? scheme : std::string();
}

struct CurlDeleter {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};

}  // namespace

CExtenUrlChecker::CExtenUrlChecker() { initCurlOnce(); }

CExtenUrlChecker::~CExtenUrlChecker() = default;

// 399 is no error, 400 is one. getHeaderStatus stores only codes above 0, so a -1 has to come from
// the caller.
bool CExtenUrlChecker::isLinkError(int status) { return status == -1 || status >= 400; }

bool CExtenUrlChecker::getHeaderStatus(const CString& url, int& status, bool /*flag*/) {
    const std::string address = url.toUtf8();
    const std::string scheme = askedScheme(address);
    if (scheme.empty() || address.find_first_of(" \t\r\n") != std::string::npos) return false;
    std::unique_ptr<CURL, CurlDeleter> handle(curl_easy_init());
    if (!handle) return false;
    const CUrlEngineer* engineer = CUrlEngineer::getInstance();
    const long timeoutMs = engineer ? engineer->getRequestTimeoutMs() : CUrlEngineer::kDefaultRequestTimeoutMs;
    CURL* h = handle.get();
    curl_easy_setopt(h, CURLOPT_URL, address.c_str());
    curl_easy_setopt(h, CURLOPT_NOBODY, 1L);
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https,ftp");
    // A redirect keeps the scheme it started with.
    curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, scheme.c_str());
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(h, CURLOPT_MAXREDIRS, kMaxRedirects);
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, timeoutMs);
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
    // Keeps curl from using signals for time-outs, which would be unsafe with several threads.
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    if (CURLSH* share = sharedCache()) curl_easy_setopt(h, CURLOPT_SHARE, share);
    if (curl_easy_perform(h) != CURLE_OK) return false;
    // curl writes a long here, so an int would not do; it stays 0 when no response code was
    // received.
    long code = 0;
    if (curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &code) != CURLE_OK || code <= 0) return false;
    status = static_cast<int>(code);
    return true;
}
