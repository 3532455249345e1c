/*
 * Hands out the stored URLs through the cursor next_ and rewrites them in place; ChangeURL leaves
 * the cursor where it is, so a rewrite in mid-reading shows only in entries not yet read.
 */
#include "platform/site/ZynSiteDocBase.h"

#include "platform/site/ZOZUtil.h"

#include <algorithm>

int CZynSiteDocBase::GetNextURL(char16_t* buffer, int size) {
    if (!buffer || size <= 0) return 0;
    buffer[0] = 0;
    if (next_ >= entries_.size()) return 0;
    const Entry& entry = entries_[next_++];
    const std::u16string& url = entry.url.str();
    // One place goes to the NUL: size 5 takes four characters.
    const std::size_t length = std::min(url.size(), std::size_t(size - 1));
    std::copy_n(url.data(), length, buffer);
    buffer[length] = 0;
    return entry.kind;
}

bool CZynSiteDocBase::ChangeURL(const CString& path, const CString& from, const CString& to) {
    // An empty path_ accepts any path.
    if (!path_.IsEmpty() && ZOZUtil::CompareURLs(path, path_) != 0) return false;
    bool changed = false;
    for (Entry& entry : entries_) {
        if (ZOZUtil::CompareURLs(entry.url, from) == 0) {
            entry.url = to;
            changed = true;
        }
    }
    return changed;
}
