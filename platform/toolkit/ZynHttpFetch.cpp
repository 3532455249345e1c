// CZynHttp's fetches: libcurl restricted to http and https, within the time-out and size
// limits, and the cache file written beside its final name and renamed into place.
#include "platform/toolkit/ZynHttp.h"

#include "platform/files/FileStatus.h"
#include "platform/common/PathFunctions.h"
#include "platform/windows/ProcessState.h"

#include <curl/curl.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>

namespace {

struct FetchSettings {
    CZynHttp::Limits limits;
    CZynHttp::Fetcher fetcher;
};

FetchSettings& settings() {
    static FetchSettings s;
    return s;
}

void resetFetchSettings() { settings() = FetchSettings(); }

void registerReset() {
    static bool registered = false;
    if (!registered) {
        registered = true;
        ZynProcessState::registerReset(&resetFetchSettings);
    }
}

// Must run before the first curl_easy_init, which would otherwise do the global set-up itself, not
// thread-safe in every libcurl build; call_once lets one thread do it while others wait.
void initCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct CurlDeleter {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};

// What collect needs from one block to the next. body points into the caller's Response, so a Sink
// must not outlive it; tooLarge tells a stop at the limit from other write errors.
struct Sink {
    std::string* body;
    unsigned long long limit;
    bool tooLarge = false;
};

size_t collect(char* data, size_t size, size_t count, void* user) {
    auto* sink = static_cast<Sink*>(user);
    const size_t n = size * count;
    // A body that exactly fills the limit passes: with a limit of 1000 and 900 bytes held, a block
    // of 100 is kept and one of 101 stops the transfer.
    if (sink->body->size() + n > sink->limit) {
        sink->tooLarge = true;
        return 0;  // stops the transfer
    }
    sink->body->append(data, n);
    return n;
}

// The network's answer through libcurl.
bool curlFetch(const CString& url, const CZynHttp::Limits& limits, bool followRedirects,
               CZynHttp::Response& response) {
    initCurlOnce();
    std::unique_ptr<CURL, CurlDeleter> handle(curl_easy_init());
    if (!handle) {
        response.error = u"no HTTP client";
        return false;
    }
    CURL* h = handle.get();
    const std::string address = url.toUtf8();
    Sink sink{&response.body, limits.maxBytes};
    char message[CURL_ERROR_SIZE] = {0};
    curl_easy_setopt(h, CURLOPT_URL, address.c_str());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, followRedirects ? 1L : 0L);
    curl_easy_setopt(h, CURLOPT_MAXREDIRS, static_cast<long>(limits.maxRedirects));
    curl_easy_setopt(h, CURLOPT_TIMEOUT, limits.timeoutSeconds);
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, limits.timeoutSeconds);
    // Keeps libcurl from using signals for its time-outs, which would disturb other threads.
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, message);
    // Refuses early an answer whose declared length is over the limit; collect still has to count,
    // since a server may declare none. The option takes a long, so larger limits are left to
    // collect alone.
    if (limits.maxBytes < static_cast<unsigned long long>(LONG_MAX))
        curl_easy_setopt(h, CURLOPT_MAXFILESIZE, static_cast<long>(limits.maxBytes));
    // A 404 or 500 is still CURLE_OK here, as no option set above makes HTTP errors fail the call;
    // getHttpData judges the status.
    const CURLcode result = curl_easy_perform(h);
    if (result != CURLE_OK) {
        response.body.clear();
        if (sink.tooLarge || result == CURLE_FILESIZE_EXCEEDED)
            response.error = u"the answer is larger than the limit";
        else
            response.error = CString::fromUtf8(*message ? message : curl_easy_strerror(result));
        return false;
    }
    long code = 0;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &code);
    long redirects = 0;
    curl_easy_getinfo(h, CURLINFO_REDIRECT_COUNT, &redirects);
    response.status = code;
    response.redirects = static_cast<int>(redirects);
    return true;
}

bool isHttpUrl(const CString& url) {
    return is_protocol(url.GetString(), u"http") || is_protocol(url.GetString(), u"https");
}

// The body as the cache file: a temporary file beside it, renamed over it.
bool storeCacheFile(const CString& path, const std::string& body) {
    // In the same folder, so that the rename stays within one file system and swaps the file in
    // one step: readers find the old body or the new one, never half of it.
    std::string temp = zynNativePath(path.GetString()) + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) return false;
    bool ok = true;
    for (size_t done = 0; ok && done < body.size();) {
        // write may take fewer bytes than asked: if 4096 of 6000 go, the next round starts at byte
        // 4096 with 1904 left.
        const ssize_t n = ::write(fd, body.data() + done, body.size() - done);
        if (n <= 0) ok = false;
        else done += static_cast<size_t>(n);
    }
    // The call stands before "&& ok", here and for close, so the descriptor is closed even after a
    // failed write. Flushing before the rename keeps the final name from pointing at data not yet
    // on disk.
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    if (ok) ok = std::rename(temp.c_str(), zynNativePath(path.GetString()).c_str()) == 0;
    if (!ok) ::unlink(temp.c_str());
    return ok;
}

bool readCacheFile(const CString& path, unsigned long long limit, std::string& data) {
    struct stat st {};
    const std::string native = zynNativePath(path.GetString());
    // stat follows links, so a link to a regular file is read too; an empty file is a hit with no
    // bytes.
    if (::stat(native.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    if (static_cast<unsigned long long>(st.st_size) > limit) return false;
    std::ifstream in(native, std::ios::binary);
    if (!in) return false;
    data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

}  // namespace

CZynHttp::Limits CZynHttp::getLimits() { return settings().limits; }

void CZynHttp::setLimits(const Limits& limits) {
    registerReset();
    settings().limits = limits;
}

void CZynHttp::setFetcher(Fetcher fetcher) {
    registerReset();
    settings().fetcher = std::move(fetcher);
}

bool CZynHttp::getHttpData(const CString& url, std::string& data, long& status, unsigned long& size, int& redirects,
                           bool store, CString& error, bool followRedirects, bool reload) {
    data.clear();
    status = 0;
    size = 0;
    redirects = 0;
    error.Empty();
    if (!isHttpUrl(url)) {
        error = u"only http and https addresses are fetched";
        return false;
    }
    CString resource = url;
    const int hash = resource.Find(u'#');
    if (hash >= 0) resource = resource.Left(hash);
    const Limits limits = settings().limits;
    // The cache folder is made only when the body is to be stored. An empty path merely skips the
    // cache read here, but with store set it fails the call after the fetch.
    const CString cachePath = getCachePath(resource, store);
    // A hit does not depend on store, and its age is not looked at: a stored file answers until
    // reload is true or the file goes.
    if (!reload && !cachePath.IsEmpty() && readCacheFile(cachePath, limits.maxBytes, data)) {
        status = 200;
        size = static_cast<unsigned long>(data.size());
        return true;
    }

    Response response;
    const Fetcher& fetcher = settings().fetcher;
    const bool answered = fetcher ? fetcher(resource, limits, followRedirects, response)
                                  : curlFetch(resource, limits, followRedirects, response);
    status = response.status;
    redirects = response.redirects;
    if (!answered) {
        error = response.error.IsEmpty() ? CString(u"no answer") : response.error;
        return false;
    }
    // collect holds only libcurl to the limit; the answer of a fetcher given to setFetcher is
    // measured here.
    if (response.body.size() > limits.maxBytes) {
        error = u"the answer is larger than the limit";
        return false;
    }
    // A redirect that was not followed ends here too: 302 gives false with "the server answered
    // 302", status 302 and data empty.
    if (response.status < 200 || response.status >= 300) {
        error = CString(u"the server answered ") + CString::fromUtf8(std::to_string(response.status));
        return false;
    }
    if (store) {
        // Storing comes before the swap, so that a failed write leaves data empty, although status
        // already holds the 2xx.
        if (cachePath.IsEmpty() || !storeCacheFile(cachePath, response.body)) {
            error = u"the cache file could not be written";
            return false;
        }
    }
    data.swap(response.body);
    size = static_cast<unsigned long>(data.size());
    return true;
}
