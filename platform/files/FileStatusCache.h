// What one pass over many links asks of the file system, asked once per file and per folder:
// while a ZynFileStatusCache is current for the thread (ZynFileStatusCacheScope), zyn_stat
// (and through it zynIsRegularFile and zynIsFolder) answers each path from its first
// answer, and zynFolderHasName lists each folder once. A page linking one file thousands
// of times, or a site check meeting the same folders on every page, then costs one look-up
// per file and one listing per folder.
//
// The answers are those of the moment each was first asked, except for what the library
// itself changes: every write, copy, removal or new folder made through the files library
// (zynFileStatusChanged), in any thread, makes every cache drop what it holds before it
// answers again, so a run that creates files meets them. Changes made by other programs
// while a cache lives are not seen; a cache lives for one rewrite or one check, not longer.
#pragma once

#include "platform/files/FileStatus.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

class ZynFileStatusCache {
public:
    ZynFileStatusCache() = default;
    ZynFileStatusCache(const ZynFileStatusCache&) = delete;
    ZynFileStatusCache& operator=(const ZynFileStatusCache&) = delete;

    // The thread's current cache (that of the innermost ZynFileStatusCacheScope), or null.
    static ZynFileStatusCache* current();

    // The status of a path (links followed), asked once: false when nothing is there. Kept
    // by the library's form of the path, so that a path asked again is not converted again.
    bool status(std::u16string_view path, ZynFileStatus* status);
    // The names of a folder's entries (in the library's form), listed once; null when the
    // folder cannot be read.
    const std::unordered_set<std::u16string>* names(const std::string& folder);
    // Drops every answer.
    void clear();

private:
    // Answers are dropped when the library has changed files since they were given.
    void forgetIfChanged();

    struct Status {
        bool present = false;
        ZynFileStatus status;
    };
    // Looked up by the path as given: a path asked again is not copied to be found.
    struct PathHash {
        using is_transparent = void;
        std::size_t operator()(std::u16string_view path) const { return std::hash<std::u16string_view>()(path); }
    };
    std::unordered_map<std::u16string, Status, PathHash, std::equal_to<>> statuses_;
    std::unordered_map<std::string, std::unique_ptr<std::unordered_set<std::u16string>>> folders_;
    std::uint64_t changesSeen_ = 0;
};

// Makes a cache current for the thread while it lives; the one current before comes back.
class ZynFileStatusCacheScope {
public:
    explicit ZynFileStatusCacheScope(ZynFileStatusCache& cache);
    ~ZynFileStatusCacheScope();
    ZynFileStatusCacheScope(const ZynFileStatusCacheScope&) = delete;
    ZynFileStatusCacheScope& operator=(const ZynFileStatusCacheScope&) = delete;

private:
    friend class ZynFileStatusCache;
    ZynFileStatusCache* cache_;
    ZynFileStatusCacheScope* previous_;
};

// A cache of its own, current while it lives: for one rewrite or one check.
class ZynFileStatusCacheRun {
public:
    ZynFileStatusCacheRun() : scope_(cache_) {}

private:
    ZynFileStatusCache cache_;
    ZynFileStatusCacheScope scope_;
};

// Whether folder (a local path) holds an entry spelt exactly name (code unit for code unit,
// as the file system gives it; no case or Unicode-form folding). Lists the folder, once per
// current cache.
bool zynFolderHasName(const CString& folder, const std::u16string& name);

// Tells every cache that the library changed something on disk: each forgets all it holds
// before it answers again. Called by the files library's writers; a caller that changes
// files by other means while a cache lives calls it too.
void zynFileStatusChanged();
