#include "platform/files/FileStatusCache.h"

#include "platform/files/FolderListing.h"
#include "platform/windows/NameBytes.h"

#include <atomic>
#include <string>
#include <vector>

namespace {

thread_local ZynFileStatusCacheScope* tCurrent = nullptr;

// How many times the library has changed files; a cache that saw fewer answers afresh.
std::atomic<std::uint64_t> gChanges{0};

// The names of a folder's entries without "." and ".." (a name whose bytes are not UTF-8 as
// the library's strings hold it), or false when the folder cannot be read to its end: a
// listing cut short would deny names the folder holds.
bool listNames(const std::string& folder, std::unordered_set<std::u16string>& names) {
    std::vector<std::string> read;
    if (zynFolderNames(folder, read) != 0) return false;
    for (const std::string& name : read) names.insert(zynNameBytesToUtf16(name));
    return true;
}

}  // namespace

ZynFileStatusCacheScope::ZynFileStatusCacheScope(ZynFileStatusCache& cache) : cache_(&cache), previous_(tCurrent) {
    tCurrent = this;
}

ZynFileStatusCacheScope::~ZynFileStatusCacheScope() { tCurrent = previous_; }

ZynFileStatusCache* ZynFileStatusCache::current() { return tCurrent ? tCurrent->cache_ : nullptr; }

void ZynFileStatusCache::forgetIfChanged() {
    const std::uint64_t changes = gChanges.load(std::memory_order_acquire);
    if (changes == changesSeen_) return;
    clear();
    changesSeen_ = changes;
}

bool ZynFileStatusCache::status(std::u16string_view path, ZynFileStatus* status) {
    forgetIfChanged();
    auto at = statuses_.find(path);
    if (at == statuses_.end()) {
        Status answer;
        std::u16string key(path);
        const std::string native = zynNativePath(key.c_str());
        answer.present = !native.empty() && zynStatNative(native, &answer.status);
        at = statuses_.emplace(std::move(key), answer).first;
    }
    if (at->second.present && status) *status = at->second.status;
    return at->second.present;
}

const std::unordered_set<std::u16string>* ZynFileStatusCache::names(const std::string& folder) {
    forgetIfChanged();
    auto at = folders_.find(folder);
    if (at == folders_.end()) {
        auto names = std::make_unique<std::unordered_set<std::u16string>>();
        if (!listNames(folder, *names)) names.reset();
        at = folders_.emplace(folder, std::move(names)).first;
    }
    return at->second.get();
}

void ZynFileStatusCache::clear() {
    statuses_.clear();
    folders_.clear();
}

bool zynFolderHasName(const CString& folder, const std::u16string& name) {
    const std::string native = zynNativePath(folder.GetString());
    if (native.empty() || name.empty()) return false;
    if (ZynFileStatusCache* cache = ZynFileStatusCache::current()) {
        const auto* names = cache->names(native);
        return names && names->count(name) > 0;
    }
    std::unordered_set<std::u16string> names;
    return listNames(native, names) && names.count(name) > 0;
}

void zynFileStatusChanged() { gChanges.fetch_add(1, std::memory_order_acq_rel); }
