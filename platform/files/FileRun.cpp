#include "platform/files/FileRun.h"

#include "platform/files/FileStatus.h"
#include "platform/files/FileStatusCache.h"
#include "platform/files/FolderListing.h"
#include "platform/files/RunJournal.h"
#include "platform/files/TempRegistry.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <random>
#include <string_view>
#include <system_error>

namespace fs = std::filesystem;

namespace {

thread_local ZynFileRun* currentRun = nullptr;

// The path with links resolved as far as it exists and "." and ".." removed.
std::string resolvedPath(const std::string& path) {
    if (path.empty()) return {};
    std::error_code ec;
    fs::path absolute = fs::absolute(fs::path(path), ec);
    if (ec) return {};
    fs::path p = fs::weakly_canonical(absolute, ec);
    if (ec) return {};
    std::string s = p.lexically_normal().string();
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return s;
}

std::string folderOf(const std::string& path) {
    auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// A second name for the file at target, kept while the commit runs so that a replaced or
// removed file can be put back; marked, so that a signal does not leave it behind.
std::string keepLinkOf(const std::string& target, ZynTempMark& mark) {
    return zynMakeBeside(target, "old", [&target](const std::string& keep) {
        return ::link(target.c_str(), keep.c_str()) == 0 ? 0 : errno;
    }, mark);
}

// Puts temp at target only when nothing is there.
bool renameNoReplace(const std::string& temp, const std::string& target) {
    if (::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    // A file system without the flag: link() refuses an existing target as well.
    if (::link(temp.c_str(), target.c_str()) != 0) return false;
    ::unlink(temp.c_str());
    return true;
}

// A modification time this close to now may not change when the file is written again
// within the same clock tick of its file system (coarse on some, a second on others): the
// bytes tell then.
constexpr time_t kRecentSeconds = 2;

bool recent(const timespec& modified) {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return modified.tv_sec >= now.tv_sec - kRecentSeconds;
}

// A digest of the file's bytes (FNV-1a's steps taken eight bytes at a time, each step a
// bijection, so that any one changed word changes it): enough to tell an edit from none, and
// quick over a page of megabytes, which a run digests as it meets it and twice as it lands.
// Only compared within the run. False when the file cannot be read.
bool digestOf(const std::string& path, std::uint64_t& digest) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return false;
    constexpr std::uint64_t kPrime = 1099511628211ull;
    std::uint64_t h = 1469598103934665603ull;
    std::uint64_t length = 0;
    char buffer[65536];
    std::size_t held = 0;  // bytes of buffer not yet taken (fewer than a word)
    for (;;) {
        const ssize_t got = ::read(fd, buffer + held, sizeof buffer - held);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            ::close(fd);
            return false;
        }
        if (got == 0) break;
        length += std::uint64_t(got);
        const std::size_t have = held + std::size_t(got);
        std::size_t at = 0;
        for (; at + 8 <= have; at += 8) {
            std::uint64_t word;
            std::memcpy(&word, buffer + at, 8);
            h = (h ^ word) * kPrime;
        }
        held = have - at;
        std::memmove(buffer, buffer + at, held);
    }
    ::close(fd);
    for (std::size_t i = 0; i < held; ++i) h = (h ^ static_cast<unsigned char>(buffer[i])) * kPrime;
    digest = (h ^ length) * kPrime;
    return true;
}

void syncFolder(const std::string& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

ZynFileRun::ZynFileRun(const std::vector<CString>& roots) {
    for (const CString& r : roots) addRoot(r);
}

ZynFileRun::~ZynFileRun() {
    if (currentRun == this) currentRun = nullptr;
    if (!committed_) discard();
}

void ZynFileRun::addRoot(const CString& folder) {
    std::string canonical = canonicalOf(zynNativePath(folder.GetString()));
    if (!canonical.empty()) roots_.push_back(canonical);
}

void ZynFileRun::expect(std::size_t files) {
    entries_.reserve(files);
    entryAt_.reserve(files);
    linkedByRun_.reserve(files);
}

ZynFileRun* ZynFileRun::current() { return currentRun; }

bool ZynFileRun::insideRoots(const std::string& canonical) const {
    if (roots_.empty()) return true;
    for (const std::string& root : roots_) {
        if (root == "/" || canonical == root) return true;
        if (canonical.size() > root.size() && canonical.compare(0, root.size(), root) == 0 &&
            canonical[root.size()] == '/')
            return true;
    }
    return false;
}

const std::string* ZynFileRun::knownFolder(const std::string& folder) const {
    const auto known = canonicalFolders_.find(folder);
    if (known != canonicalFolders_.end()) return &known->second;
    // Only a folder that is there is resolved whole: a missing one may yet be made, or be a
    // link, by the time the run meets it again. A relative one depends on the working folder.
    struct stat st {};
    if (folder.empty() || folder.front() != '/' || ::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return nullptr;
    std::string canonical = resolvedPath(folder);
    if (canonical.empty()) return nullptr;
    return &canonicalFolders_.emplace(folder, std::move(canonical)).first->second;
}

std::string ZynFileRun::canonicalFolder(const std::string& folder) const {
    const std::string* known = knownFolder(folder);
    return known ? *known : resolvedPath(folder);
}

std::string ZynFileRun::canonicalOf(const std::string& path) const {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos || slash == 0 || slash + 1 == path.size()) return resolvedPath(path);
    const std::string_view name = std::string_view(path).substr(slash + 1);
    if (name == "." || name == "..") return resolvedPath(path);
    // The folder is resolved once for the run; the name itself is looked at, since it may be
    // a link to follow (or lie where nothing can be looked at).
    const std::string* folder = knownFolder(path.substr(0, slash));
    struct stat st {};
    if (!folder || (::lstat(path.c_str(), &st) == 0 ? S_ISLNK(st.st_mode) : errno != ENOENT)) return resolvedPath(path);
    std::string canonical = *folder == "/" ? std::string() : *folder;
    canonical += '/';
    canonical += name;
    return canonical;
}

std::string ZynFileRun::admit(const std::string& target) {
    std::string canonical = canonicalOf(target);
    if (canonical.empty() || !insideRoots(canonical)) {
        refused_.push_back(zynFromNativePath(target));
        failed_ = true;
        return {};
    }
    return canonical;
}

ZynFileRun::Entry* ZynFileRun::find(const std::string& target) {
    const auto at = entryAt_.find(std::string_view(target));
    return at == entryAt_.end() ? nullptr : &entries_[*at];
}

const ZynFileRun::Entry* ZynFileRun::find(const std::string& target) const {
    const auto at = entryAt_.find(std::string_view(target));
    return at == entryAt_.end() ? nullptr : &entries_[*at];
}

bool ZynFileRun::createsFile(const CString& target) const {
    const std::string canonical = canonicalOf(zynNativePath(target.GetString()));
    if (canonical.empty() || !insideRoots(canonical)) return false;
    const Entry* e = find(canonical);
    return e && !e->existed && !e->remove && !e->temp.empty() && !failed_ && !committed_;
}

ZynFileRun::Entry& ZynFileRun::meet(const std::string& target) {
    if (Entry* e = find(target)) return *e;
    Entry e;
    e.target = target;
    struct stat st {};
    if (::lstat(target.c_str(), &st) == 0) {
        e.existed = true;
        e.size = st.st_size;
        e.modified = st.st_mtim;
        e.changedAt = st.st_ctim;
        e.device = st.st_dev;
        e.inode = st.st_ino;
        // A change in the same clock tick as the last one shows in neither time.
        if (S_ISREG(st.st_mode) && (recent(st.st_mtim) || recent(st.st_ctim))) e.hasDigest = digestOf(target, e.digest);
    }
    entries_.push_back(std::move(e));
    entryAt_.insert(entries_.size() - 1);
    return entries_.back();
}

namespace {

}  // namespace

// The key of a name the run watches: its folder canonical, the name itself not followed.
std::string ZynFileRun::watchKeyOf(const std::string& native) const {
    const std::size_t slash = native.rfind('/');
    const std::string name = slash == std::string::npos ? native : native.substr(slash + 1);
    const std::string folder = canonicalFolder(slash == std::string::npos ? "." : slash == 0 ? "/" : native.substr(0, slash));
    if (name.empty() || name == "." || name == ".." || folder.empty()) return {};
    return (folder == "/" ? "" : folder) + "/" + name;
}

void ZynFileRun::watch(const CString& path) {
    // Anywhere, the roots aside: a run watches what it reads as well as what it writes.
    const std::string key = watchKeyOf(zynNativePath(path.GetString()));
    if (!key.empty()) meet(key);
}

void ZynFileRun::linkedByRun(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0) linkedByRun_.emplace(st.st_dev, st.st_ino);
}

void ZynFileRun::markLinkedByRun(const Entry& e) {
    if (e.existed) linkedByRun_.emplace(e.device, e.inode);
}

void ZynFileRun::watchFolder(const CString& folder) {
    const std::string canonical = canonicalOf(zynNativePath(folder.GetString()));
    if (canonical.empty() || !foldersWatched_.insert(canonical).second) return;
    std::vector<std::string> names;
    zynFolderNames(canonical, names);
    folderNames_.emplace_back(canonical, std::move(names));
}

void ZynFileRun::watchFolder(const CString& folder, std::vector<std::string> names) {
    const std::string canonical = canonicalOf(zynNativePath(folder.GetString()));
    // A folder watched already keeps the names it had then (the earlier, the more a change
    // meanwhile shows).
    if (canonical.empty() || !foldersWatched_.insert(canonical).second) return;
    // (A listing's names come sorted mostly: they are only looked over then.)
    if (!std::is_sorted(names.begin(), names.end())) std::sort(names.begin(), names.end());
    folderNames_.emplace_back(canonical, std::move(names));
}

ZynFileRun::Adoption ZynFileRun::adopt(const std::string& target, const std::string& temp,
                                       bool replace) {
    if (failed_ || committed_) return Adoption::Failed;
    if (!replace) {
        Entry* e = find(target);
        struct stat st {};
        if ((e && !e->temp.empty()) || ::lstat(target.c_str(), &st) == 0)
            return Adoption::TargetExists;
    }
    Entry& e = meet(target);
    if (!e.temp.empty()) ::unlink(e.temp.c_str());
    e.temp = temp;
    e.tempMark = ZynTempMark(temp);
    e.remove = false;
    return Adoption::Taken;
}

std::string ZynFileRun::admitName(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name.empty() || name == "." || name == "..") return admit(path);
    const std::string folder = canonicalFolder(slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash));
    const std::string canonical = folder.empty() ? std::string() : (folder == "/" ? "" : folder) + "/" + name;
    if (canonical.empty() || !insideRoots(canonical)) {
        refused_.push_back(zynFromNativePath(path));
        failed_ = true;
        return {};
    }
    return canonical;
}

bool ZynFileRun::linkAtEnd(const CString& path, const std::string& linkText) {
    if (failed_ || committed_ || linkText.empty()) {
        failed_ = true;
        return false;
    }
    const std::string canonical = admitName(zynNativePath(path.GetString()));
    if (canonical.empty()) return false;
    // Named as the writers name their temporary files, so that a name chooser skips it.
    ZynTempMark mark;
    const std::string temp = zynMakeBeside(canonical, "tmp", [&linkText](const std::string& name) {
        return ::symlink(linkText.c_str(), name.c_str()) == 0 ? 0 : errno;
    }, mark);
    if (temp.empty()) {
        failed_ = true;
        return false;
    }
    zynFileStatusChanged();
    Entry& e = meet(canonical);
    if (!e.temp.empty()) ::unlink(e.temp.c_str());
    e.temp = temp;
    e.tempMark = std::move(mark);
    e.remove = false;
    return true;
}

bool ZynFileRun::renameAtEnd(const CString& from, const CString& to) {
    if (failed_ || committed_) return false;
    const std::string source = admitName(zynNativePath(from.GetString()));
    const std::string target = source.empty() ? std::string() : admitName(zynNativePath(to.GetString()));
    if (target.empty()) return false;
    meet(source);
    Entry& e = meet(target);
    if (e.existed || !e.temp.empty()) {
        failed_ = true;
        return false;
    }
    e.renameFrom = source;
    e.remove = false;
    return true;
}

bool ZynFileRun::removeAtEnd(const CString& path) {
    std::string canonical = admitName(zynNativePath(path.GetString()));
    if (canonical.empty()) return false;
    Entry& e = meet(canonical);
    if (!e.temp.empty()) {
        ::unlink(e.temp.c_str());
        e.temp.clear();
        e.tempMark.forget();
    }
    e.remove = true;
    return true;
}

void ZynFileRun::noteRefused(const CString& path, const CString& why) {
    if (!why.IsEmpty()) reasons_.emplace_back(refused_.size(), why);
    refused_.push_back(path);
}

void ZynFileRun::noteNotKept(const CString& path, const CString& what) { notKept_.emplace_back(path, what); }

CString ZynFileRun::whyRefused(std::size_t index) const {
    for (const auto& [at, why] : reasons_)
        if (at == index) return why;
    return CString();
}

bool ZynFileRun::allows(const CString& path) const {
    const std::string canonical = canonicalOf(zynNativePath(path.GetString()));
    return !canonical.empty() && insideRoots(canonical);
}

void ZynFileRun::fail(int error) {
    failed_ = true;
    if (!error_) error_ = error;
}

CString ZynFileRun::pendingFileOf(const CString& target) {
    ZynFileRun* run = currentRun;
    if (!run) return CString();
    Entry* e = run->find(run->canonicalOf(zynNativePath(target.GetString())));
    return e && !e->temp.empty() ? zynFromNativePath(e->temp) : CString();
}

bool ZynFileRun::unchanged(const Entry& e) const {
    struct stat st {};
    if (::lstat(e.target.c_str(), &st) != 0) return !e.existed && errno == ENOENT;
    if (!e.existed || st.st_size != e.size || st.st_mtim.tv_sec != e.modified.tv_sec ||
        st.st_mtim.tv_nsec != e.modified.tv_nsec || st.st_dev != e.device || st.st_ino != e.inode)
        return false;
    if ((st.st_ctim.tv_sec != e.changedAt.tv_sec || st.st_ctim.tv_nsec != e.changedAt.tv_nsec) &&
        !linkedByRun_.count({e.device, e.inode}))
        return false;
    std::uint64_t digest = 0;
    return !e.hasDigest || (digestOf(e.target, digest) && digest == e.digest);
}

bool ZynFileRun::keepOld(Entry& e) {
    e.keep = keepLinkOf(e.target, e.keepMark);
    if (!e.keep.empty()) return true;
    const int error = errno;
    // No second name allowed (another user's file under the kernel's protected hard links, a
    // file system without hard links, a file with the most links it may have): the file
    // itself steps aside under the keep name, in its own folder, so on its own file system.
    // Not marked: as the only name of the file, a signal must never remove it.
    if (error != EPERM && error != EMLINK && error != ENOTSUP && error != EOPNOTSUPP) {
        errno = error;
        return false;
    }
    ZynTempMark unused;
    e.keep = zynMakeBeside(e.target, "old", [&e](const std::string& keep) {
        return ::renameat2(AT_FDCWD, e.target.c_str(), AT_FDCWD, keep.c_str(), RENAME_NOREPLACE) == 0 ? 0 : errno;
    }, unused);
    unused.forget();
    if (e.keep.empty()) return false;
    e.keptByRename = true;
    return true;
}

bool ZynFileRun::land(Entry& e) {
    zynFileStatusChanged();
    if (!e.remove && e.temp.empty() && e.renameFrom.empty()) return true;  // only watched
    // Looked at once more just before it goes: an edit saved while the files land stops the
    // run, and what landed is put back.
    if (e.existed && !unchanged(e)) {
        changed_ = zynFromNativePath(e.target);
        errno = ESTALE;
        return false;
    }
    using Step = ZynRunJournal::Step;
    if (e.remove) ZynRunJournal::noteStep(Step::Remove, e.target);
    else if (!e.temp.empty()) ZynRunJournal::noteStep(e.existed ? Step::Replace : Step::Create, e.target, e.temp);
    else ZynRunJournal::noteStep(Step::Rename, e.target, e.renameFrom);
    if (e.existed) markLinkedByRun(e);
    if (e.remove) {
        if (e.existed) {
            if (!keepOld(e)) return false;
            e.landed = true;  // restore() puts the kept file back should a later step fail
            if (!e.keptByRename && ::unlink(e.target.c_str()) != 0) return false;
        }
    } else if (e.existed) {
        if (!keepOld(e)) return false;
        e.landed = true;
        if (::rename(e.temp.c_str(), e.target.c_str()) != 0) return false;
        e.temp.clear();
        e.tempMark.forget();
    } else if (!e.renameFrom.empty()) {
        // The file renamed has its change time moved, as one given a second name.
        if (const Entry* from = find(e.renameFrom)) markLinkedByRun(*from);
        if (::renameat2(AT_FDCWD, e.renameFrom.c_str(), AT_FDCWD, e.target.c_str(), RENAME_NOREPLACE) != 0)
            return false;
    } else {
        // A file that appeared since the run met the target is never overwritten.
        if (!renameNoReplace(e.temp, e.target)) return false;
        e.temp.clear();
        e.tempMark.forget();
    }
    e.landed = true;
    return true;
}

void ZynFileRun::restore() {
    zynFileStatusChanged();
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
        Entry& e = *it;
        if (!e.landed) continue;
        if (e.existed) {
            if (!e.keep.empty() && ::rename(e.keep.c_str(), e.target.c_str()) == 0) {
                e.keep.clear();
                e.keptByRename = false;
                e.keepMark.forget();
            }
        } else if (!e.renameFrom.empty()) {
            ::renameat2(AT_FDCWD, e.target.c_str(), AT_FDCWD, e.renameFrom.c_str(), RENAME_NOREPLACE);
        } else if (!e.remove) {
            ::unlink(e.target.c_str());
        }
        e.landed = false;
    }
}

void ZynFileRun::dropTemps() {
    zynFileStatusChanged();
    for (Entry& e : entries_) {
        if (!e.temp.empty()) ::unlink(e.temp.c_str());
        e.temp.clear();
        e.tempMark.forget();
        // A file renamed aside and not put back is the only name of its bytes: left.
        if (!e.keep.empty() && !e.keptByRename) ::unlink(e.keep.c_str());
        e.keep.clear();
        e.keepMark.forget();
    }
    // The folders the run made for its files, innermost first, where nothing else came in.
    for (auto it = folders_.rbegin(); it != folders_.rend(); ++it) ::rmdir(it->first.c_str());
    folders_.clear();
}

void ZynFileRun::discard() {
    dropTemps();
    if (!committed_) failed_ = true;
}

bool ZynFileRun::commit() {
    if (committed_) return false;
    // Landing puts links and files at new names: the folders are resolved afresh after it.
    canonicalFolders_.clear();
    if (failed_) {
        discard();
        return false;
    }
    for (const Entry& e : entries_) {
        if (!unchanged(e)) {
            changed_ = zynFromNativePath(e.target);
            refused_.push_back(changed_);
            discard();
            return false;
        }
    }
    if (!foldersUnchanged()) {
        refused_.push_back(changed_);
        discard();
        return false;
    }
    // Every file lands or none: a signal waits until the files are in place or restored. A
    // kill cannot wait: the journal names each step before it is taken, so that the next
    // run undoes a landing cut short (or finishes one whose every step was taken).
    ZynSignalHold hold;
    ZynRunJournal::noteLanding();
    // Writes first; a file is removed only after every write has landed.
    for (bool removals : {false, true}) {
        for (Entry& e : entries_) {
            if (e.remove != removals) continue;
            if (!land(e)) {
                if (!error_) error_ = errno;
                if (changed_.IsEmpty()) failedAt_ = zynFromNativePath(e.target);
                else refused_.push_back(changed_);
                restore();
                discard();
                return false;
            }
        }
    }
    ZynRunJournal::noteLanded();
    std::unordered_set<std::string> seen;
    std::vector<std::string> folders;
    for (Entry& e : entries_) {
        if (!e.landed) continue;  // only watched
        if (!e.keep.empty()) ::unlink(e.keep.c_str());
        e.keep.clear();
        e.keepMark.forget();
        std::string folder = folderOf(e.target);
        if (seen.insert(folder).second) folders.push_back(std::move(folder));
        CString path = zynFromNativePath(e.target);
        if (e.remove) {
            if (e.existed) removed_.push_back(path);
        } else {
            (e.existed ? replaced_ : created_).push_back(path);
        }
    }
    std::sort(folders.begin(), folders.end());
    for (const std::string& folder : folders) syncFolder(folder);
    folders_.clear();  // they stay, with the files in them
    committed_ = true;
    return true;
}

bool ZynFileRun::foldersUnchanged() {
    // The run's own names, made only when a folder's names changed at all (a folder the
    // run wrote into): a site of many files keeps most of its folders as they were.
    std::unordered_set<std::string_view> own;
    bool ownMade = false;
    std::string path;
    for (const auto& [folder, before] : folderNames_) {
        std::vector<std::string> now;
        const bool listed = zynFolderNames(folder, now) == 0;
        if (listed && now == before) continue;
        if (!ownMade) {
            own.reserve(entries_.size() + folders_.size());
            for (const Entry& e : entries_)
                if (!e.temp.empty()) own.insert(e.temp);
            for (const auto& made : folders_) own.insert(made.first);
            ownMade = true;
        }
        // The run's own files aside, and run journals, which no run carries. (The folder is
        // named again for the lambda: clang before 16, which checks the sources in CI
        // (scripts/check-lifetimes), captures no structured binding.)
        const std::string& base = folder;
        const auto ours = [&](const std::string& name) {
            path.assign(base);
            path += '/';
            path += name;
            return own.count(path) > 0 || ZynRunJournal::isJournalName(name);
        };
        // Both lists are sorted: compared name by name, the run's own passed over.
        auto a = now.begin();
        auto b = before.begin();
        bool same = listed;
        while (same) {
            while (a != now.end() && ours(*a)) ++a;
            while (b != before.end() && ours(*b)) ++b;
            if (a == now.end() || b == before.end()) {
                same = a == now.end() && b == before.end();
                break;
            }
            same = *a++ == *b++;
        }
        if (!same) {
            changed_ = zynFromNativePath(folder);
            return false;
        }
    }
    return true;
}

void ZynFileRun::noteFolderMade(const std::string& folder) {
    ZynRunJournal::noteFolder(folder);
    folders_.emplace_back(folder, ZynTempMark(folder, true));
}

ZynFileRunScope::ZynFileRunScope(ZynFileRun& run) : previous_(currentRun) { currentRun = &run; }

ZynFileRunScope::~ZynFileRunScope() { currentRun = previous_; }
