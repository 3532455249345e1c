#include "platform/files/FileRun.h"

#include "platform/files/FileStatus.h"
#include "platform/files/FileStatusCache.h"
#include "platform/files/FlushPolicy.h"
#include "platform/files/FolderHandle.h"
#include "platform/files/FolderListing.h"
#include "platform/files/RunJournal.h"
#include "platform/files/TempRegistry.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <condition_variable>
#include <csignal>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>
#include <random>
#include <string_view>
#include <system_error>

namespace {

thread_local ZynFileRun* currentRun = nullptr;

std::string folderOf(const std::string& path) {
    auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// Puts the file named from in folder fd at the name to of the same folder only when nothing
// is there.
bool renameNoReplaceAt(int fd, const std::string& from, const std::string& to) {
    if (::renameat2(fd, from.c_str(), fd, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    // A file system without the flag: a second name is refused on an existing one as well.
    if (::linkat(fd, from.c_str(), fd, to.c_str(), 0) != 0) return false;
    ::unlinkat(fd, from.c_str(), 0);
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

// A digest of the bytes of the file open as fd, read from its start whatever its offset
// (FNV-1a's steps taken eight bytes at a time, each step a bijection, so that any one changed
// word changes it): enough to tell an edit from none, and quick over a page of megabytes,
// which a run digests as it meets it and twice as it lands. Only compared within the run.
// False when the file cannot be read.
bool digestOfOpen(int fd, std::uint64_t& digest) {
    constexpr std::uint64_t kPrime = 1099511628211ull;
    std::uint64_t h = 1469598103934665603ull;
    std::uint64_t length = 0;
    char buffer[65536];
    std::size_t held = 0;  // bytes of buffer not yet taken (fewer than a word)
    for (;;) {
        const ssize_t got = ::pread(fd, buffer + held, sizeof buffer - held, off_t(length));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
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
    for (std::size_t i = 0; i < held; ++i) h = (h ^ static_cast<unsigned char>(buffer[i])) * kPrime;
    digest = (h ^ length) * kPrime;
    return true;
}

// The same for the file named name in folder (never a link).
bool digestOf(int folder, const std::string& name, std::uint64_t& digest) {
    const ZynFd fd(::openat(folder, name.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    return fd.get() >= 0 && digestOfOpen(fd.get(), digest);
}

// The folder held as fd flushed: its names are on the disk. A folder this process may not
// read, or a file system that cannot flush folders, is taken as flushed: nothing more can be
// done for it. False, errno set, when the flush failed.
bool syncFolder(int folder) {
    const ZynFd fd(::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return fd.get() < 0 || ::fsync(fd.get()) == 0 || errno == EINVAL || errno == EROFS;
}

}  // namespace

// The helper thread of a run that begins writing its files out while the run writes the next
// ones: on many small files the file system's work of placing each file's bytes is then done
// beside the run's own, not after it. It holds a few second handles at a time (a writer past
// that begins the writing out itself), and takes no signal: the run's thread handles them.
class ZynFileRun::WriteOut {
public:
    ~WriteOut() {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        wake_.notify_one();
        if (thread_.joinable()) thread_.join();
    }
    void add(int fd) {
        const int second = waiting() < kMostHeld ? ::fcntl(fd, F_DUPFD_CLOEXEC, 0) : -1;
        if (second < 0) {
            ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
            return;
        }
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            fds_.push_back(second);
            if (!thread_.joinable()) {
                // Started with every signal held, so that none is ever handled on it.
                sigset_t all, previous;
                sigfillset(&all);
                ::pthread_sigmask(SIG_BLOCK, &all, &previous);
                thread_ = std::thread([this] { run(); });
                ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
            }
        }
        wake_.notify_one();
    }
    // Waits until every file handed over has had its writing out begun.
    void finish() {
        std::unique_lock<std::mutex> lock(mutex_);
        idle_.wait(lock, [this] { return fds_.empty() && !busy_; });
    }

private:
    static constexpr std::size_t kMostHeld = 64;
    std::size_t waiting() {
        const std::lock_guard<std::mutex> lock(mutex_);
        return fds_.size();
    }
    void run() {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return stop_ || !fds_.empty(); });
            if (fds_.empty()) return;
            const int fd = fds_.front();
            fds_.pop_front();
            busy_ = true;
            lock.unlock();
            ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
            ::close(fd);
            lock.lock();
            busy_ = false;
            if (fds_.empty()) idle_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<int> fds_;
    bool busy_ = false, stop_ = false;
    std::thread thread_;
};

void ZynFileRun::beginWriteOut(int fd) {
    if (!writeOut_) writeOut_ = std::make_unique<WriteOut>();
    writeOut_->add(fd);
}

ZynFileRun::ZynFileRun(const std::vector<CString>& roots) {
    for (const CString& r : roots) addRoot(r);
}

ZynFileRun::~ZynFileRun() {
    if (currentRun == this) currentRun = nullptr;
    if (!committed_) discard();
}

void ZynFileRun::addRoot(const CString& folder) {
    const std::string plain = zynPlainPath(zynNativePath(folder.GetString()));
    if (plain.empty()) return;
    roots_.push_back(plain);
    rooted_.emplace_back(plain);
    held_.reset();
}

void ZynFileRun::addRoot(const CString& folder, int fd, bool writes) {
    const std::string plain = zynPlainPath(zynNativePath(folder.GetString()));
    if (plain.empty()) return;
    if (writes) roots_.push_back(plain);
    rooted_.emplace_back(plain, fd);
    held_.reset();
}

void ZynFileRun::expect(std::size_t files) {
    entries_.reserve(files);
    entryAt_.reserve(files);
    linkedByRun_.reserve(files);
}

ZynFileRun* ZynFileRun::current() { return currentRun; }

bool ZynFileRun::insideRoots(const std::string& plain) const {
    if (roots_.empty()) return true;
    for (const std::string& root : roots_) {
        if (root == "/" || plain == root) return true;
        if (plain.size() > root.size() && plain.compare(0, root.size(), root) == 0 && plain[root.size()] == '/')
            return true;
    }
    return false;
}

std::string ZynFileRun::keyOf(const std::string& native) {
    std::string plain = zynPlainPath(native);
    const std::size_t slash = plain.rfind('/');
    // (A plain path ends in a name, unless it is the top folder; a name "." or ".." that
    // stayed is above the top folder.)
    if (plain.size() < 2 || slash == std::string::npos) return {};
    const std::string_view name = std::string_view(plain).substr(slash + 1);
    if (name.empty() || name == "." || name == "..") return {};
    return plain;
}

std::string ZynFileRun::writeKeyOf(const std::string& native) const {
    std::string key = keyOf(native);
    // A page kept as a link (to a shared copy) is written where the link leads, as a write
    // without a run does; the link's text is read in the folder the run holds, and what it
    // names is put to that folder as written: no folder on the way is looked up, and each is
    // reached again from its root following no link when the write is made.
    for (int depth = 0; depth < 8 && !key.empty(); ++depth) {
        std::string name;
        const int folder = held().holder(key, name);
        struct stat st {};
        if (folder < 0 || ::fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISLNK(st.st_mode)) break;
        char text[4096];
        const ssize_t length = ::readlinkat(folder, name.c_str(), text, sizeof text - 1);
        if (length <= 0) break;
        const std::string leadsTo(text, std::size_t(length));
        key = keyOf(leadsTo.front() == '/' ? leadsTo : zynFolderOfPath(key) + "/" + leadsTo);
    }
    return key;
}

std::string ZynFileRun::admit(const std::string& target) {
    std::string key = writeKeyOf(target);
    // (A name longer than any file system takes is refused now, not when the files land.)
    if (key.empty() || !insideRoots(key) || zynNameOfPath(key).size() > NAME_MAX) {
        refused_.push_back(zynFromNativePath(target));
        if (!key.empty() && zynNameOfPath(key).size() > NAME_MAX) fail(ENAMETOOLONG);
        failed_ = true;
        return {};
    }
    return key;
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
    const std::string key = writeKeyOf(zynNativePath(target.GetString()));
    if (key.empty() || !insideRoots(key)) return false;
    const Entry* e = find(key);
    return e && !e->existed && !e->remove && !e->temp.empty() && !failed_ && !committed_;
}

ZynFileRun::Entry& ZynFileRun::meet(const std::string& target, const struct stat* met, int fd) {
    if (Entry* e = find(target)) return *e;
    Entry e;
    e.target = target;
    // Looked at in the folder the run holds for it, as the last look will: a folder swapped
    // for a link shows no file where the link leads (the last look then stops the run).
    struct stat st {};
    std::string name;
    int folder = -1;
    if (!met) {
        folder = held().holder(target, name);
        if (folder >= 0 && ::fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) met = &st;
    }
    if (met) {
        e.existed = true;
        e.size = met->st_size;
        e.modified = met->st_mtim;
        e.changedAt = met->st_ctim;
        e.device = met->st_dev;
        e.inode = met->st_ino;
        e.kind = met->st_mode & S_IFMT;
        if (S_ISLNK(met->st_mode)) held().metAsLink(target, met->st_dev, met->st_ino);
        // A change in the same clock tick as the last one shows in neither time.
        if (S_ISREG(met->st_mode) && (recent(met->st_mtim) || recent(met->st_ctim)))
            e.hasDigest = fd >= 0 ? digestOfOpen(fd, e.digest) : digestOf(folder, name, e.digest);
    }
    entries_.push_back(std::move(e));
    entryAt_.insert(entries_.size() - 1);
    return entries_.back();
}

ZynFd ZynFileRun::openToRead(const CString& path) {
    const std::string key = keyOf(zynNativePath(path.GetString()));
    const auto changedNow = [&] {
        if (changed_.IsEmpty()) changed_ = zynFromNativePath(key);
        fail(ESTALE);
        errno = ESTALE;
        return ZynFd();
    };
    std::string name;
    const int folder = key.empty() ? -1 : held().holder(key, name);
    if (folder < 0) {
        const int error = key.empty() ? ENOENT : errno;
        if (noteSwapped()) {
            fail(ELOOP);
            errno = ELOOP;
        } else {
            errno = error;
        }
        return ZynFd();
    }
    // What is at the name is no regular file (a link, a FIFO, a device, a socket): nothing is
    // read from it. Met there first now, it is met as it is and refused; a file the run met
    // there before that is not this one any more stops the run.
    const auto notAFile = [&](const struct stat* opened) {
        struct stat now {};
        if (!opened) {
            if (::fstatat(folder, name.c_str(), &now, AT_SYMLINK_NOFOLLOW) != 0) return changedNow();
            opened = &now;
        }
        const Entry* e = find(key);
        if (e && (!e->existed || e->kind != (opened->st_mode & S_IFMT) || e->device != opened->st_dev ||
                  e->inode != opened->st_ino))
            return changedNow();
        if (!e) meet(key, opened);
        errno = EINVAL;
        return ZynFd();
    };
    // Non-blocking: a FIFO at the name does not hold the open.
    ZynFd fd(::openat(folder, name.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY));
    struct stat st {};
    if (fd.get() < 0) {
        const int error = errno;
        if (error == ELOOP) return notAFile(nullptr);  // a link
        // Not to be read (another user's page...): watched by its name all the same.
        meet(key);
        errno = error;
        return ZynFd();
    }
    if (::fstat(fd.get(), &st) != 0) return ZynFd();
    if (!S_ISREG(st.st_mode)) return notAFile(&st);
    if (const Entry* e = find(key)) {
        // Met before (watched, or read once already): the file opened must be that one.
        std::uint64_t digest = 0;
        if (!e->existed || st.st_size != e->size || st.st_dev != e->device || st.st_ino != e->inode ||
            st.st_mtim.tv_sec != e->modified.tv_sec || st.st_mtim.tv_nsec != e->modified.tv_nsec ||
            ((st.st_ctim.tv_sec != e->changedAt.tv_sec || st.st_ctim.tv_nsec != e->changedAt.tv_nsec) &&
             !linkedByRun_.count({e->device, e->inode})) ||
            (e->hasDigest && (!digestOfOpen(fd.get(), digest) || digest != e->digest)))
            return changedNow();
        return fd;
    }
    meet(key, &st, fd.get());
    return fd;
}

void ZynFileRun::watch(const CString& path) {
    // Anywhere, the roots aside: a run watches what it reads as well as what it writes.
    const std::string key = keyOf(zynNativePath(path.GetString()));
    if (!key.empty()) meet(key);
}

void ZynFileRun::linkedByRun(const struct stat& st) {
    linkedByRun_.emplace(st.st_dev, st.st_ino);
}

bool ZynFileRun::tookAsMet(const CString& path, const struct stat& st) {
    const std::string key = keyOf(zynNativePath(path.GetString()));
    const Entry* e = key.empty() ? nullptr : find(key);
    if (!e || (e->existed && st.st_dev == e->device && st.st_ino == e->inode && st.st_size == e->size &&
               st.st_mtim.tv_sec == e->modified.tv_sec && st.st_mtim.tv_nsec == e->modified.tv_nsec))
        return true;
    if (changed_.IsEmpty()) changed_ = zynFromNativePath(key);
    fail(ESTALE);
    return false;
}

void ZynFileRun::markLinkedByRun(const Entry& e) {
    if (e.existed) linkedByRun_.emplace(e.device, e.inode);
}

int ZynFileRun::namesIn(const std::string& folder, std::vector<std::string>& names) const {
    names.clear();
    // Read through a handle of its own to the folder held ("." of it): the folder is listed
    // wherever it is now, and nothing a link leads to is.
    const int at = held().folder(folder);
    if (at < 0) return errno ? errno : ENOENT;
    const ZynFd listed(::openat(at, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (listed.get() < 0) return errno;
    return zynFolderNamesAt(listed.get(), names);
}

void ZynFileRun::watchFolder(const CString& folder) {
    const std::string key = zynPlainPath(zynNativePath(folder.GetString()));
    if (key.empty() || !foldersWatched_.insert(key).second) return;
    std::vector<std::string> names;
    namesIn(key, names);
    folderNames_.emplace_back(key, std::move(names));
}

void ZynFileRun::watchFolder(const CString& folder, std::vector<std::string> names) {
    const std::string key = zynPlainPath(zynNativePath(folder.GetString()));
    // A folder watched already keeps the names it had then (the earlier, the more a change
    // meanwhile shows).
    if (key.empty() || !foldersWatched_.insert(key).second) return;
    // (A listing's names come sorted mostly: they are only looked over then.)
    if (!std::is_sorted(names.begin(), names.end())) std::sort(names.begin(), names.end());
    folderNames_.emplace_back(key, std::move(names));
}

ZynFileRun::Adoption ZynFileRun::adopt(const std::string& target, const std::string& temp,
                                       bool replace, bool written) {
    if (failed_ || committed_) return Adoption::Failed;
    if (!replace) {
        Entry* e = find(target);
        struct stat st {};
        if ((e && !e->temp.empty()) || lookAt(target, st)) return Adoption::TargetExists;
    }
    Entry& e = meet(target);
    dropPending(e);
    e.temp = temp;
    e.tempMark = ZynTempMark(temp);
    e.written = written;
    e.remove = false;
    return Adoption::Taken;
}

std::string ZynFileRun::admitName(const std::string& path) {
    const std::string key = keyOf(path);
    if (key.empty() || !insideRoots(key) || zynNameOfPath(key).size() > NAME_MAX) {
        refused_.push_back(zynFromNativePath(path));
        failed_ = true;
        return {};
    }
    return key;
}

bool ZynFileRun::linkAtEnd(const CString& path, const std::string& linkText) {
    if (failed_ || committed_ || linkText.empty()) {
        failed_ = true;
        return false;
    }
    const std::string key = admitName(zynNativePath(path.GetString()));
    if (key.empty()) return false;
    // Named as the writers name their temporary files, so that a name chooser skips it.
    ZynTempMark mark;
    std::string unused;
    const int folder = heldFolderOf(key, unused);
    if (folder < 0) {
        failed_ = true;
        return false;
    }
    const std::string temp = zynMakeBeside(key, "tmp", [&](const std::string& name) {
        return ::symlinkat(linkText.c_str(), folder, zynNameOfPath(name).c_str()) == 0 ? 0 : errno;
    }, mark);
    if (temp.empty()) {
        failed_ = true;
        return false;
    }
    zynFileStatusChanged();
    Entry& e = meet(key);
    dropPending(e);
    e.temp = temp;
    e.tempMark = std::move(mark);
    e.written = false;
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
    std::string key = admitName(zynNativePath(path.GetString()));
    if (key.empty()) return false;
    Entry& e = meet(key);
    dropPending(e);
    e.temp.clear();
    e.tempMark.forget();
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
    const std::string key = writeKeyOf(zynNativePath(path.GetString()));
    return !key.empty() && insideRoots(key);
}

void ZynFileRun::fail(int error) {
    failed_ = true;
    if (!error_) error_ = error;
}

CString ZynFileRun::pendingFileOf(const CString& target) {
    ZynFileRun* run = currentRun;
    if (!run) return CString();
    Entry* e = run->find(run->writeKeyOf(zynNativePath(target.GetString())));
    return e && !e->temp.empty() ? zynFromNativePath(e->temp) : CString();
}

ZynHeldFolders& ZynFileRun::held() const {
    if (!held_) held_ = std::make_unique<ZynHeldFolders>(rooted_);
    return *held_;
}

bool ZynFileRun::noteSwapped() {
    if (!held_ || held_->swapped().empty()) return false;
    if (swapped_.IsEmpty()) swapped_ = zynFromNativePath(held_->swapped());
    return true;
}

bool ZynFileRun::sameAsMet(const Entry& e, int folder, const std::string& name, const struct stat& st,
                           bool compareChange) const {
    if (!e.existed || st.st_size != e.size || st.st_mtim.tv_sec != e.modified.tv_sec ||
        st.st_mtim.tv_nsec != e.modified.tv_nsec || st.st_dev != e.device || st.st_ino != e.inode)
        return false;
    if (compareChange && (st.st_ctim.tv_sec != e.changedAt.tv_sec || st.st_ctim.tv_nsec != e.changedAt.tv_nsec) &&
        !linkedByRun_.count({e.device, e.inode}))
        return false;
    std::uint64_t digest = 0;
    return !e.hasDigest || (digestOf(folder, name, digest) && digest == e.digest);
}

bool ZynFileRun::unchanged(const Entry& e) {
    std::string name;
    const int folder = held().holder(e.target, name);
    struct stat st {};
    if (folder < 0 || ::fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        if (noteSwapped()) return false;
        return !e.existed && errno == ENOENT;
    }
    return sameAsMet(e, folder, name, st, true);
}

bool ZynFileRun::keptAsMet(const Entry& e, int folder, const std::string& name) const {
    struct stat st {};
    // The run's own steps moved its change time: the times, size and bytes tell an edit.
    return ::fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && sameAsMet(e, folder, name, st, false);
}

bool ZynFileRun::keepAside(Entry& e, int folder, const std::string& name, bool byRename) {
    const std::string target = e.target;
    if (!byRename) {
        // A second name, marked so that a signal does not leave it behind.
        e.keep = zynMakeBeside(target, "old", [&](const std::string& keep) {
            return ::linkat(folder, name.c_str(), folder, zynNameOfPath(keep).c_str(), 0) == 0 ? 0 : errno;
        }, e.keepMark);
        if (!e.keep.empty()) return true;
        const int error = errno;
        // No second name allowed (another user's file under the kernel's protected hard
        // links, a file system without hard links, a file with the most links it may have):
        // the file itself steps aside.
        if (error != EPERM && error != EMLINK && error != ENOTSUP && error != EOPNOTSUPP) {
            errno = error;
            return false;
        }
    }
    // Renamed aside under the keep name, in its own folder, so on its own file system. Not
    // marked: as the only name of the file, a signal must never remove it.
    ZynTempMark unused;
    e.keep = zynMakeBeside(target, "old", [&](const std::string& keep) {
        return ::renameat2(folder, name.c_str(), folder, zynNameOfPath(keep).c_str(), RENAME_NOREPLACE) == 0 ? 0 : errno;
    }, unused);
    unused.forget();
    if (e.keep.empty()) return false;
    e.keptByRename = true;
    return true;
}

void ZynFileRun::notePlacing(Entry& e, int folder, const std::string& temp) {
    struct stat st {};
    e.placed = ::fstatat(folder, temp.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
    e.placedDevice = st.st_dev;
    e.placedInode = st.st_ino;
    e.placedSize = st.st_size;
    e.placedModified = st.st_mtim;
}

bool ZynFileRun::ownAt(const Entry& e, int folder, const std::string& name) const {
    struct stat st {};
    if (!e.placed || ::fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || st.st_dev != e.placedDevice ||
        st.st_ino != e.placedInode)
        return false;
    // A file the run wrote is its own only as written; a second name it gave (a file carried)
    // or a link it made is its own whatever the file holds.
    return !e.written || (st.st_size == e.placedSize && st.st_mtim.tv_sec == e.placedModified.tv_sec &&
                          st.st_mtim.tv_nsec == e.placedModified.tv_nsec);
}

bool ZynFileRun::putBackKept(Entry& e, int folder, const std::string& name) {
    const std::string keep = zynNameOfPath(e.keep);
    // Over the run's own file only, as the run put it there. A file written at the name
    // meanwhile (the page written anew, appended to or renamed over while the run had it
    // aside) is left as it is, and the kept one takes a name of its own beside it, which the
    // run tells: no text is left under a name of the run's.
    bool back = false;
    if (ownAt(e, folder, name)) back = ::renameat(folder, keep.c_str(), folder, name.c_str()) == 0;
    else back = renameNoReplaceAt(folder, keep, name) || (errno == EEXIST && keepBeside(e, folder, name));
    if (!back) return false;
    e.placed = false;
    e.keep.clear();
    e.keptByRename = false;
    e.keepMark.forget();
    e.landed = false;
    return true;
}

bool ZynFileRun::keepBeside(const Entry& e, int folder, const std::string& name) {
    const std::string keep = zynNameOfPath(e.keep);
    for (int n = 1; n <= 100; ++n) {
        // Built by appending: gcc 12's optimiser warns falsely of overlap on "-" + a temporary.
        std::string beside = name + ".kept";
        if (n > 1) {
            beside += '-';
            beside += std::to_string(n);
        }
        if (renameNoReplaceAt(folder, keep, beside)) {
            keptApart_.push_back({zynFromNativePath(e.target), zynFromNativePath(folderOf(e.target) + "/" + beside)});
            return true;
        }
        if (errno != EEXIST) return false;
    }
    return false;
}

bool ZynFileRun::land(Entry& e) {
    zynFileStatusChanged();
    if (!e.remove && e.temp.empty() && e.renameFrom.empty()) return true;  // only watched
    // Looked at once more just before it goes: an edit saved while the files land stops the
    // run, and what landed is put back.
    if (e.existed && !unchanged(e)) {
        if (noteSwapped()) {
            errno = ELOOP;
            return false;
        }
        changed_ = zynFromNativePath(e.target);
        errno = ESTALE;
        return false;
    }
    std::string name;
    const int folder = held().holder(e.target, name);
    if (folder < 0) {
        noteSwapped();
        return false;
    }
    using Step = ZynRunJournal::Step;
    if (e.remove) ZynRunJournal::noteStep(Step::Remove, e.target);
    else if (!e.temp.empty()) ZynRunJournal::noteStep(e.existed ? Step::Replace : Step::Create, e.target, e.temp);
    else ZynRunJournal::noteStep(Step::Rename, e.target, e.renameFrom);
    if (e.existed) markLinkedByRun(e);
    // The last moment: what a step takes away is looked at once it is aside, and a file
    // edited between the look above and the step is put back, the run stopped.
    const auto editedMeanwhile = [&] {
        changed_ = zynFromNativePath(e.target);
        errno = ESTALE;
        return false;
    };
    if (e.remove) {
        if (!e.existed) {
            e.landed = true;
            return true;
        }
        // Renamed aside in one step: whatever is at the name then is what is kept, and
        // restore() puts it back should a later step fail.
        if (!keepAside(e, folder, name, true)) return false;
        e.landed = true;
        if (keptAsMet(e, folder, zynNameOfPath(e.keep))) return true;
        putBackKept(e, folder, name);
        return editedMeanwhile();
    }
    if (e.existed) {
        if (!keepAside(e, folder, name, false)) return false;
        e.landed = true;
        const std::string temp = zynNameOfPath(e.temp);
        notePlacing(e, folder, temp);
        if (e.keptByRename) {
            // The name is empty: the new file goes there only while nothing else came.
            if (!renameNoReplaceAt(folder, temp, name)) {
                e.placed = false;
                return false;
            }
            e.temp.clear();
            e.tempMark.forget();
            if (keptAsMet(e, folder, zynNameOfPath(e.keep))) return true;
            putBackKept(e, folder, name);
            return editedMeanwhile();
        }
        // The new file and the one there change places in one step: what was replaced is
        // then under the temporary name, whatever came there after the look above.
        if (::renameat2(folder, temp.c_str(), folder, name.c_str(), RENAME_EXCHANGE) == 0) {
            if (keptAsMet(e, folder, temp)) {
                ::unlinkat(folder, temp.c_str(), 0);
                e.temp.clear();
                e.tempMark.forget();
                return true;
            }
            // Back in place as it was left; the run's second name goes with its temporaries.
            ::renameat2(folder, temp.c_str(), folder, name.c_str(), RENAME_EXCHANGE);
            e.landed = false;
            e.placed = false;
            return editedMeanwhile();
        }
        if (errno != EINVAL && errno != ENOSYS) {
            e.placed = false;
            return false;
        }
        // A file system without the exchange: renamed over, and the second name looked at.
        if (::renameat(folder, temp.c_str(), folder, name.c_str()) != 0) {
            e.placed = false;
            return false;
        }
        e.temp.clear();
        e.tempMark.forget();
        if (keptAsMet(e, folder, zynNameOfPath(e.keep))) return true;
        putBackKept(e, folder, name);
        return editedMeanwhile();
    }
    if (!e.renameFrom.empty()) {
        std::string fromName;
        const int from = held().holder(e.renameFrom, fromName);
        if (from < 0) {
            noteSwapped();
            return false;
        }
        // The file renamed has its change time moved, as one given a second name.
        if (const Entry* source = find(e.renameFrom)) markLinkedByRun(*source);
        if (::renameat2(from, fromName.c_str(), folder, name.c_str(), RENAME_NOREPLACE) != 0) return false;
    } else {
        // A file that appeared since the run met the target is never overwritten.
        notePlacing(e, folder, zynNameOfPath(e.temp));
        if (!renameNoReplaceAt(folder, zynNameOfPath(e.temp), name)) {
            e.placed = false;
            return false;
        }
        e.temp.clear();
        e.tempMark.forget();
    }
    e.landed = true;
    return true;
}

void ZynFileRun::restore() {
    zynFileStatusChanged();
    // Through the folders as they were held, wherever they are now: a folder swapped for a
    // link meanwhile gets its files back, and nothing the link leads to is touched.
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
        Entry& e = *it;
        if (!e.landed) continue;
        std::string name;
        const int folder = held().holder(e.target, name);
        if (folder < 0) continue;
        if (e.existed) {
            if (!e.keep.empty()) {
                // A second name of the very file there (the step had not replaced it yet)
                // only goes; else the kept file comes back over the new one.
                struct stat kept {}, there {};
                const std::string keep = zynNameOfPath(e.keep);
                if (::fstatat(folder, keep.c_str(), &kept, AT_SYMLINK_NOFOLLOW) == 0 &&
                    ::fstatat(folder, name.c_str(), &there, AT_SYMLINK_NOFOLLOW) == 0 && kept.st_dev == there.st_dev &&
                    kept.st_ino == there.st_ino) {
                    if (::unlinkat(folder, keep.c_str(), 0) == 0) {
                        e.keep.clear();
                        e.keptByRename = false;
                        e.keepMark.forget();
                    }
                } else {
                    putBackKept(e, folder, name);
                }
            }
        } else if (!e.renameFrom.empty()) {
            std::string fromName;
            const int from = held().holder(e.renameFrom, fromName);
            if (from >= 0) ::renameat2(folder, name.c_str(), from, fromName.c_str(), RENAME_NOREPLACE);
        } else if (!e.remove) {
            // The run's own new file only, as the run put it: one written at its name since (or
            // the run's own, edited) is someone's text, left where it is and told.
            struct stat there {};
            if (ownAt(e, folder, name)) ::unlinkat(folder, name.c_str(), 0);
            else if (::fstatat(folder, name.c_str(), &there, AT_SYMLINK_NOFOLLOW) == 0)
                keptApart_.push_back({zynFromNativePath(e.target), CString()});
            e.placed = false;
        }
        e.landed = false;
    }
}

void ZynFileRun::dropTemps() {
    zynFileStatusChanged();
    std::string name;
    for (Entry& e : entries_) {
        if (!e.temp.empty() || (!e.keep.empty() && !e.keptByRename)) {
            // Beside the target, in the folder held for it.
            const int folder = held().holder(e.target, name);
            if (folder >= 0) {
                if (!e.temp.empty()) ::unlinkat(folder, zynNameOfPath(e.temp).c_str(), 0);
                // A file renamed aside and not put back is the only name of its bytes: left.
                if (!e.keep.empty() && !e.keptByRename) ::unlinkat(folder, zynNameOfPath(e.keep).c_str(), 0);
            }
        }
        e.temp.clear();
        e.tempMark.forget();
        e.keep.clear();
        e.keepMark.forget();
    }
    // The folders the run made for its files, innermost first, where nothing else came in.
    for (auto it = folders_.rbegin(); it != folders_.rend(); ++it) {
        const int folder = held().holder(it->first, name);
        if (folder >= 0) ::unlinkat(folder, name.c_str(), AT_REMOVEDIR);
    }
    folders_.clear();
}

void ZynFileRun::discard() {
    dropTemps();
    if (!committed_) failed_ = true;
}

bool ZynFileRun::commit() {
    if (committed_) return false;
    if (failed_) {
        discard();
        return false;
    }
    // The bytes of every file on the disk before any name leads to them, as a flush of each
    // file before its rename would have them; before the look below, so that the look is the
    // last moment before the landing.
    if (!flushWritten()) {
        if (!error_) error_ = errno;
        noteSwapped();
        discard();
        return false;
    }
    // Every folder a step acts in is opened now from its root, not following a link, and
    // held until the run ends.
    for (const Entry& e : entries_) {
        if (!unchanged(e)) {
            if (!noteSwapped()) {
                changed_ = zynFromNativePath(e.target);
                refused_.push_back(changed_);
            }
            discard();
            return false;
        }
    }
    // (Each step is taken in the folders as held, wherever they are: a folder swapped from
    // now on stops the run when every step is taken, and the steps are undone.)
    if (!held().allReached()) {
        noteSwapped();
        discard();
        return false;
    }
    if (!foldersUnchanged(false)) {
        // (A folder that cannot be listed for being swapped is named as swapped.)
        noteSwapped();
        refused_.push_back(changed_);
        discard();
        return false;
    }
    // Every file lands or none: a signal waits until the files are in place or restored. A
    // kill cannot wait: the journal names each step before it is taken, so that the next
    // run undoes a landing cut short (or finishes one whose every step was taken).
    ZynSignalHold hold;
    ZynRunJournal::noteLanding();
    const auto undo = [this] {
        if (!error_) error_ = errno;
        if (!noteSwapped()) {
            if (!changed_.IsEmpty()) refused_.push_back(changed_);
        }
        restore();
        discard();
        return false;
    };
    // Writes first; a file is removed only after every write has landed.
    for (bool removals : {false, true}) {
        for (Entry& e : entries_) {
            if (e.remove != removals) continue;
            if (!land(e)) {
                if (changed_.IsEmpty() && !noteSwapped()) failedAt_ = zynFromNativePath(e.target);
                return undo();
            }
        }
    }
    // Every step taken: the folders are still the ones the steps were taken in, and each
    // holds the names it held with the run's own changes, so that a page added meanwhile
    // (whose links the run did not see) stops the run rather than keep the old places.
    if (!held().allReached() || !foldersUnchanged(true)) {
        errno = noteSwapped() ? ELOOP : ESTALE;
        return undo();
    }
    // The names now, as the bytes were before the landing: a run is done once they are on
    // the disk.
    if (!flushFolders()) return undo();
    ZynRunJournal::noteLanded();
    std::string name;
    for (Entry& e : entries_) {
        if (!e.landed) continue;  // only watched
        const int folder = held().holder(e.target, name);
        if (folder >= 0 && !e.keep.empty()) ::unlinkat(folder, zynNameOfPath(e.keep).c_str(), 0);
        e.keep.clear();
        e.keepMark.forget();
        CString path = zynFromNativePath(e.target);
        if (e.remove) {
            if (e.existed) removed_.push_back(path);
        } else {
            (e.existed ? replaced_ : created_).push_back(path);
        }
    }
    folders_.clear();  // they stay, with the files in them
    committed_ = true;
    return true;
}

bool ZynFileRun::foldersUnchanged(bool landed) {
    // The run's own names, made only when a folder's names changed at all (a folder the
    // run wrote into): a site of many files keeps most of its folders as they were.
    std::unordered_set<std::string_view> own;
    bool ownMade = false;
    std::string path;
    // Once the files landed, the names each folder gained and lost by the run's steps.
    std::unordered_map<std::string, std::pair<std::vector<std::string>, std::vector<std::string>>> steps;
    if (landed) {
        for (const Entry& e : entries_) {
            if (!e.landed) continue;
            if (e.remove) {
                if (e.existed) steps[folderOf(e.target)].second.push_back(zynNameOfPath(e.target));
            } else if (!e.existed) {
                steps[folderOf(e.target)].first.push_back(zynNameOfPath(e.target));
                if (!e.renameFrom.empty()) steps[folderOf(e.renameFrom)].second.push_back(zynNameOfPath(e.renameFrom));
            }
        }
    }
    std::vector<std::string> expected;
    for (const auto& [folder, first] : folderNames_) {
        const std::vector<std::string>* before = &first;
        const auto changes = steps.find(folder);
        if (changes != steps.end()) {
            expected = first;
            for (const std::string& gone : changes->second.second) std::erase(expected, gone);
            expected.insert(expected.end(), changes->second.first.begin(), changes->second.first.end());
            std::sort(expected.begin(), expected.end());
            before = &expected;
        }
        std::vector<std::string> now;
        const bool listed = namesIn(folder, now) == 0;
        if (listed && now == *before) continue;
        if (!ownMade) {
            own.reserve(2 * entries_.size() + folders_.size());
            for (const Entry& e : entries_) {
                if (!e.temp.empty()) own.insert(e.temp);
                if (!e.keep.empty()) own.insert(e.keep);
            }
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
        auto b = before->begin();
        bool same = listed;
        while (same) {
            while (a != now.end() && ours(*a)) ++a;
            while (b != before->end() && ours(*b)) ++b;
            if (a == now.end() || b == before->end()) {
                same = a == now.end() && b == before->end();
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

bool ZynFileRun::flushWritten() {
    if (writeOut_) writeOut_->finish();
    // Only the run's own files: a flush of the whole file system would wait on every other
    // program's writes as well. Their writing out was begun as each was written; here the run
    // waits for each. On a file system that logs its changes in order the wait is for the
    // bytes alone, and one flush after them all (of a new empty file beside the last, which
    // the log holds after every one of them) makes them lasting with their places and sizes:
    // a flush of each would empty the device's cache once a file. Elsewhere each is flushed
    // (FlushPolicy.h tells the file systems apart by what the kernel reports of the mount).
    std::string name;
    std::unordered_map<dev_t, bool> inOrder;  // each device's file system, looked at once
    std::unordered_map<dev_t, const Entry*> lastOn;  // the last file waited for on each device
    for (const Entry& e : entries_) {
        if (!e.written || e.temp.empty()) continue;
        const int folder = held().holder(e.target, name);
        if (folder < 0) return false;
        const ZynFd file(::openat(folder, zynNameOfPath(e.temp).c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        struct stat st {};
        bool ok = file.get() >= 0 && ::fstat(file.get(), &st) == 0;
        if (ok) {
            const auto known = inOrder.try_emplace(st.st_dev, false);
            if (known.second) known.first->second = zynLogsInOrder(file.get());
            if (known.first->second) {
                ok = ::sync_file_range(file.get(), 0, 0,
                                       SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER) == 0;
                lastOn[st.st_dev] = &e;
            } else {
                ok = ::fdatasync(file.get()) == 0;
            }
        }
        if (!ok) {
            const int error = errno;
            failedAt_ = zynFromNativePath(e.target);
            errno = error;
            return false;
        }
    }
    for (const auto& [device, e] : lastOn) {
        const int folder = held().holder(e->target, name);
        if (folder < 0) return false;
        // Made, flushed and taken away again under a name of the run's own.
        ZynTempMark mark;
        int fd = -1;
        const std::string made = zynMakeBeside(e->target, "tmp", [&](const std::string& path) {
            fd = ::openat(folder, zynNameOfPath(path).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
            return fd < 0 ? errno : 0;
        }, mark);
        if (made.empty()) return false;
        const bool ok = ::fsync(fd) == 0;
        const int error = errno;
        ::close(fd);
        ::unlinkat(folder, zynNameOfPath(made).c_str(), 0);
        mark.forget();
        if (!ok) {
            failedAt_ = zynFromNativePath(e->target);
            errno = error;
            return false;
        }
    }
    return true;
}

bool ZynFileRun::flushFolders() {
    // Each folder once: the folder of every name the landing made or took away, and the folder
    // holding each folder made for the run.
    std::unordered_set<std::string> flushed;
    std::string name;
    const auto flush = [&](const std::string& path) {
        if (!flushed.insert(folderOf(path)).second) return true;
        const int folder = held().holder(path, name);
        if (folder < 0) return true;  // gone with a folder swapped: the look after the landing tells it
        return syncFolder(folder);
    };
    for (const Entry& e : entries_) {
        if (!e.landed) continue;
        if (!flush(e.target)) return false;
        if (!e.renameFrom.empty() && !flush(e.renameFrom)) return false;
    }
    for (const auto& made : folders_)
        if (!flush(made.first)) return false;
    return true;
}

void ZynFileRun::dropPending(const Entry& e) {
    if (e.temp.empty()) return;
    std::string name;
    const int folder = held().holder(e.target, name);
    if (folder >= 0) ::unlinkat(folder, zynNameOfPath(e.temp).c_str(), 0);
}

int ZynFileRun::heldFolderOf(const std::string& target, std::string& name) {
    // The folder by its plain path, reached from its root; the name itself not followed.
    const std::string key = keyOf(target);
    if (key.empty()) {
        errno = ENOENT;
        return -1;
    }
    const int folder = held().holder(key, name);
    if (folder >= 0) return folder;
    const int error = errno;
    if (noteSwapped()) fail(ELOOP);
    errno = error;
    return -1;
}

bool ZynFileRun::lookAt(const std::string& path, struct stat& st) {
    std::string name;
    const int folder = heldFolderOf(path, name);
    return folder >= 0 && ::fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

int ZynFileRun::mayWriteIn(const std::string& path) {
    const std::string key = keyOf(path);
    const int folder = key.empty() ? -1 : held().folder(key);
    if (folder < 0) {
        const int error = key.empty() ? ENOENT : errno;
        if (noteSwapped()) {
            fail(ELOOP);
            return ELOOP;
        }
        return error;
    }
    // The folder held itself, by its handle's own name.
    const std::string self = "/proc/self/fd/" + std::to_string(folder);
    return ::access(self.c_str(), W_OK | X_OK) == 0 ? 0 : errno;
}

int ZynFileRun::makeFolder(const std::string& path, mode_t mode) {
    std::string name;
    const int folder = heldFolderOf(path, name);
    if (folder < 0) return errno;
    // Made and noted as one step: a signal in between would leave it unmarked.
    ZynSignalHold hold;
    if (::mkdirat(folder, name.c_str(), mode) != 0) return errno;
    noteFolderMade(path);
    return 0;
}

void ZynFileRun::noteFolderMade(const std::string& folder) {
    ZynRunJournal::noteFolder(folder);
    folders_.emplace_back(folder, ZynTempMark(folder, true));
}

ZynFileRunScope::ZynFileRunScope(ZynFileRun& run) : previous_(currentRun) { currentRun = &run; }

ZynFileRunScope::~ZynFileRunScope() { currentRun = previous_; }
