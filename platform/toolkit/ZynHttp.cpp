/*
 * Turns a URL into the path of its cache file. The cache folder comes from a process-wide setting
 * or, while that is empty, from the environment; the name is the hash of the URL without its
 * fragment, plus a plain extension. An unsuitable URL, an unknown folder or a failed digest gives
 * an empty path, which callers must take as "no cache file".
 */
#include "platform/toolkit/ZynHttp.h"

#include "platform/common/CryptoLoader.h"
#include "platform/common/CryptoModule.h"
#include "platform/common/PathFunctions.h"
#include "platform/common/Url.h"
#include "platform/files/FileOps.h"
#include "platform/files/FileStatus.h"
#include "platform/windows/ProcessState.h"

#include <cstdlib>
#include <string>

namespace {

CString& cacheFolderSetting() {
    static CString folder;
    return folder;
}

void resetCacheFolder() { cacheFolderSetting().Empty(); }

CString envText(const char* name) {
    const char* v = std::getenv(name);
    return v && *v ? CString::fromUtf8(v) : CString();
}

std::string sha256Hex(const std::string& bytes) {
    ZynCrypto::Crypto* crypto = ZynCrypto::crypto();
    unsigned char digest[ZynCrypto::kSha256Size];
    if (!crypto || !crypto->sha256(bytes.data(), bytes.size(), digest)) return {};
    static const char hex[] = "0123456789abcdef";
    std::string out;
    // Each byte gives its high digit first, so 0xAF becomes "af" and the 32 bytes become 64
    // characters.
    for (std::size_t i = 0; i < sizeof(digest); ++i) {
        out += hex[digest[i] >> 4];
        out += hex[digest[i] & 0xf];
    }
    return out;
}

// The extension of the URL's path when it is plain enough to be part of a file name.
CString plainExtension(const Url& url) {
    const CString path = url.getPath();
    const int slash = path.ReverseFind(u'/');
    const int dot = path.ReverseFind(u'.');
    // In "/v1.2/list" the last dot (3) stands before the last slash (5), so it belongs to a folder
    // and no extension is taken; a dot at the very end leaves nothing to take.
    if (dot < 0 || dot < slash || dot == path.GetLength() - 1) return CString();
    const CString ext = path.Mid(dot + 1);
    if (ext.GetLength() > 8) return CString();
    for (int i = 0; i < ext.GetLength(); ++i) {
        const char16_t c = ext[i];
        const bool alnum = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
        if (!alnum) return CString();
    }
    return u"." + ext;
}

}  // namespace

CString CZynHttp::getCacheFolder() {
    CString folder = cacheFolderSetting();
    if (folder.IsEmpty()) {
        CString cache = envText("XDG_CACHE_HOME");
        // A relative XDG_CACHE_HOME counts as unset, since it would make the cache depend on the
        // working directory.
        if (cache.IsEmpty() || cache[0] != u'/') {
            const CString home = envText("HOME");
            if (home.IsEmpty()) return CString();
            cache = home + u"/.cache";
        }
        folder = concat_path(cache.GetString(), u"zynedit/http/");
    }
    if (!folder.IsEmpty() && folder[folder.GetLength() - 1] != u'/') folder += u'/';
    return folder;
}

void CZynHttp::setCacheFolder(const CString& folder) {
    cacheFolderSetting() = folder;
    // Hands over the function that empties the setting, after which getCacheFolder works from the
    // environment again.
    ZynProcessState::registerReset(&resetCacheFolder);
}

CString CZynHttp::getCachePath(const CString& url, bool createFolder) {
    if (!is_protocol(url.GetString(), u"http") && !is_protocol(url.GetString(), u"https"))
        return CString();
    const CString folder = getCacheFolder();
    if (folder.IsEmpty()) return CString();
    // One resource, one file: the fragment never reaches the server.
    CString resource = url;
    const int hash = resource.Find(u'#');
    if (hash >= 0) resource = resource.Left(hash);
    // The query is hashed too, so "/a?x=1" and "/a?x=2" get two files, while "/a#top" and "/a"
    // share one.
    const std::string digest = sha256Hex(resource.toUtf8());
    if (digest.empty()) return CString();
    if (createFolder && !zynIsFolder(folder.GetString())) createFolderPath(folder.GetString());
    return folder + CString::fromUtf8(digest) + plainExtension(Url(resource));
}
