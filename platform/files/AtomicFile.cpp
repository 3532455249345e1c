#include "platform/files/AtomicFile.h"

#include "platform/files/FileRun.h"
#include "platform/files/FileStatus.h"
#include "platform/files/FileStatusCache.h"

#include "platform/files/FileError.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// "immutable" or "append-only" when the file open at fd carries that attribute (chattr +i,
// +a); else null.
const char* writeLockedAttributeOf(int fd) {
    int flags = 0;
    if (fd < 0 || ::ioctl(fd, FS_IOC_GETFLAGS, &flags) != 0) return nullptr;
    if (flags & FS_IMMUTABLE_FL) return "immutable";
    if (flags & FS_APPEND_FL) return "append-only";
    return nullptr;
}

// The same for the file at path (itself, not where a link leads).
const char* writeLockedAttribute(const std::string& path) {
    const ZynFd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW));
    return writeLockedAttributeOf(fd.get());
}

std::string folderOf(const std::string& path) {
    auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string nameOf(const std::string& path) {
    auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool writeAll(int fd, const void* data, std::size_t size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        ssize_t n = ::write(fd, p, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

const char* kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISSOCK(mode)) return "a socket";
    return "no regular file";
}

std::string unwritableTarget(const std::string& path) {
    struct stat st {};
    if (path.empty() || ::lstat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return {};
    if (!S_ISLNK(st.st_mode)) return kindOf(st.st_mode);
    if (::stat(path.c_str(), &st) != 0) return "a symbolic link that leads nowhere";
    if (S_ISREG(st.st_mode)) return {};
    return std::string("a symbolic link to ") + kindOf(st.st_mode);
}

// A page kept as a symbolic link (to a shared copy, a checkout) is written where the link
// leads: the temporary file goes beside the real file and is renamed over it, so the link
// stays and the file it names gets the new bytes. Links to anything else are refused before
// this (unwritableTarget).
std::string fileBehindLink(const std::string& path) {
    struct stat st {};
    if (path.empty() || ::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return path;
    char* real = ::realpath(path.c_str(), nullptr);
    if (!real) return path;
    std::string resolved(real);
    std::free(real);
    return resolved;
}

// Makes sure what was written is on the disk: the data of a file before it is renamed into
// place, the folder's entry after, so that a save reported as done survives a power cut.
// A folder this process may not read, or a file system that cannot flush folders, is
// taken as flushed: there is nothing more to be done for it.
bool syncFolderOf(const std::string& path) {
    const int fd = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return true;
    const bool ok = ::fsync(fd) == 0 || errno == EINVAL || errno == EROFS;
    const int error = errno;
    ::close(fd);
    errno = error;
    return ok;
}

// Copies the extended attributes of the file at path (links not followed: path is the file
// itself), or of the file open at from when it is valid, onto fd. False when any could not
// be read or set (a system attribute this user may not set, a file system without them).
bool copyAttributes(const std::string& path, int from, int fd) {
    // A file only looked at (O_PATH) has its attributes read through the descriptor's own
    // name in /proc, which leads to that file and no other.
    const bool looked = from >= 0 && (::fcntl(from, F_GETFL) & O_PATH) != 0;
    const std::string through = looked ? "/proc/self/fd/" + std::to_string(from) : std::string();
    const auto list = [&](char* names, std::size_t size) {
        return looked ? ::listxattr(through.c_str(), names, size)
               : from >= 0 ? ::flistxattr(from, names, size) : ::llistxattr(path.c_str(), names, size);
    };
    const auto get = [&](const char* name, void* value, std::size_t size) {
        return looked ? ::getxattr(through.c_str(), name, value, size)
               : from >= 0 ? ::fgetxattr(from, name, value, size) : ::lgetxattr(path.c_str(), name, value, size);
    };
    const ssize_t size = list(nullptr, 0);
    if (size < 0) return errno == ENOTSUP;  // none to keep
    if (size == 0) return true;
    std::vector<char> names(std::size_t(size) + 1, '\0');
    const ssize_t got = list(names.data(), names.size());
    if (got < 0) return false;
    bool all = true;
    std::vector<char> value;
    for (const char* name = names.data(); name < names.data() + got; name += std::strlen(name) + 1) {
        const ssize_t length = get(name, nullptr, 0);
        if (length < 0) {
            all = false;
            continue;
        }
        value.resize(std::size_t(length) + 1);
        const ssize_t read = get(name, value.data(), value.size());
        all = read >= 0 && ::fsetxattr(fd, name, value.data(), std::size_t(read), 0) == 0 && all;
    }
    return all;
}

}  // namespace

unsigned CZynAtomicFile::keepFrom(int fd, const std::string& path, int from, const struct stat& st, unsigned what) {
    unsigned lost = 0;
    if (what & KeepOwner) {
        if ((st.st_uid != ::geteuid() || st.st_gid != ::getegid()) && ::fchown(fd, st.st_uid, st.st_gid) != 0) {
            // The group alone may still be one of this user's.
            lost |= KeepOwner;
            if (st.st_gid != ::getegid()) (void)!::fchown(fd, uid_t(-1), st.st_gid);
        }
        if (!copyAttributes(path, from, fd)) lost |= kAttributes;
    }
    // After the owner, which clears the set-user and set-group bits.
    if ((what & KeepMode) && ::fchmod(fd, st.st_mode & 07777) != 0) lost |= KeepMode;
    if (what & KeepTimes) {
        const struct timespec times[2] = {st.st_atim, st.st_mtim};
        if (::futimens(fd, times) != 0) lost |= KeepTimes;
    }
    return lost;
}

bool zynSyncFolder(const char16_t* folder) {
    if (!folder) return true;
    const std::string native = zynNativePath(folder);
    return native.empty() || syncFolderOf(native + "/.");
}

std::string zynUnwritableTarget(const char16_t* path) {
    return path ? unwritableTarget(zynNativePath(path)) : std::string();
}

CZynAtomicFile::CZynAtomicFile(const CString& path)
    : run_(ZynFileRun::current()), target_(zynNativePath(path.GetString())) {
    refusedTarget_ = unwritableTarget(target_);
    if (!refusedTarget_.empty()) {
        target_.clear();
        if (run_) {
            run_->noteRefused(path, CString::fromUtf8("it is " + refusedTarget_));
            run_->fail();
        }
        return;
    }
    // In a run the target must lie inside the run's roots, and the write goes to the file
    // itself, wherever links along the path lead.
    if (run_ && !target_.empty() && target_.back() != '/') target_ = run_->admit(target_);
    else target_ = fileBehindLink(target_);
    if (!open() && run_) {
        if (!why_.empty()) run_->noteRefused(path, CString::fromUtf8(why_));
        run_->fail(error_);
    }
}

bool CZynAtomicFile::open() {
    if (target_.empty() || target_.back() == '/') return false;
    std::string folder = folderOf(target_);
    std::string name = nameOf(target_);
    if (name.empty() || name == "." || name == "..") return false;
    // In a run, in its folder as the run holds it (opened from the run's roots without
    // following a link); the file replaced is looked at there too and opened without following
    // a link, so that a folder swapped for a link meanwhile gives the new file nothing (owner,
    // mode, attributes) of a file where the link leads.
    int held = AT_FDCWD;
    ZynFd replaced;
    struct stat st {};
    bool replacing = false;
    if (run_) {
        std::string unused;
        held = run_->heldFolderOf(target_, unused);
        if (held < 0) {
            error_ = errno;
            if (!run_->swappedFolder().IsEmpty())
                why_ = "the folder '" + folder + "' was swapped for a symbolic link or another folder";
            return false;
        }
        replacing = ::fstatat(held, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
        if (replacing && S_ISDIR(st.st_mode)) return false;
        if (replacing) {
            // A file this user may not read is still looked at (O_PATH): its attributes are read
            // through the descriptor all the same.
            replaced = ZynFd(::openat(held, name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | O_NOFOLLOW));
            if (replaced.get() < 0 && errno != ELOOP)
                replaced = ZynFd(::openat(held, name.c_str(), O_PATH | O_CLOEXEC | O_NOFOLLOW));
            // The file there must be the one the run noted: one put there meanwhile (or a link
            // now) stops the run, naming it.
            const bool found = replaced.get() >= 0 && ::fstat(replaced.get(), &st) == 0 && S_ISREG(st.st_mode);
            if (!found) st = {};  // never the file noted
            if (!run_->tookAsMet(zynFromNativePath(target_), st) || !found) {
                error_ = ESTALE;
                why_ = "the file changed while the run worked on it; nothing was changed";
                return false;
            }
        }
    } else {
        replacing = ::stat(target_.c_str(), &st) == 0;
        if (replacing && S_ISDIR(st.st_mode)) return false;
    }
    // The system refuses to replace a file marked immutable or append-only whatever its mode,
    // to its owner and to root alike (the rename at the end would fail).
    const char* marked = !replacing || !S_ISREG(st.st_mode) ? nullptr
                         : run_ ? writeLockedAttributeOf(replaced.get())
                                : writeLockedAttribute(target_);
    if (marked) {
        error_ = EPERM;
        why_ = std::string("the file is marked ") + marked + ", which no one may change; nothing was changed";
        return false;
    }
    // A file its user may not write is not replaced, though its folder would allow it: the
    // user (or another) made it read-only, or it is another user's. A file with no write
    // permission at all is read-only for root too, whom the system lets write anything.
    const bool readOnly = replacing && (st.st_mode & 0222) == 0;
    const auto mayWrite = [&] {
        return run_ ? ::faccessat(held, name.c_str(), W_OK, AT_EACCESS | AT_SYMLINK_NOFOLLOW) == 0
                    : ::faccessat(AT_FDCWD, target_.c_str(), W_OK, AT_EACCESS) == 0;
    };
    if (replacing && (readOnly || !mayWrite())) {
        error_ = readOnly ? EACCES : errno;
        if (error_ == EACCES || error_ == EPERM) {
            char mode[8];
            std::snprintf(mode, sizeof mode, "%03o", unsigned(st.st_mode & 0777));
            why_ = readOnly || st.st_uid == ::geteuid()
                       ? std::string("the file is read-only (mode ") + mode + "); nothing was changed"
                       : "the file belongs to another user and you may not write it; nothing was changed";
        }
        return false;
    }
    // Made exclusively (O_EXCL), so never through a link, and owner-only until it has the
    // replaced file's permissions.
    const std::string made = zynMakeBeside(target_, "tmp", [&](const std::string& path) {
        constexpr int kFlags = O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC;
        fd_ = held == AT_FDCWD ? ::open(path.c_str(), kFlags, 0600) : ::openat(held, nameOf(path).c_str(), kFlags, 0600);
        return fd_ < 0 ? errno : 0;
    }, mark_);
    if (made.empty()) {
        error_ = errno;
        if (error_ == EACCES || error_ == EPERM)
            why_ = "you may not make files in the folder '" + folder + "', where the new file is written first";
        else if (error_ == EROFS)
            why_ = "the folder '" + folder + "' is on a read-only file system";
        return false;
    }
    zynFileStatusChanged();
    temp_ = made;
    if (replacing) {
        // A second hard link would keep the old bytes after a rename, and what cannot be given
        // to the new file would be lost: those go into the file itself.
        const unsigned lost = keepFrom(fd_, target_, replaced.get(), st, Keep(KeepMode | KeepOwner));
        if (lost != 0 || st.st_nlink > 1) inPlace_ = true;
        // A run renames its files into place: what only a write in place keeps is lost there,
        // and the run says so.
        if (inPlace_ && run_) {
            std::vector<const char*> parts;
            // A file of this user's own loses only its group.
            if (lost & KeepOwner) parts.push_back(st.st_uid == ::geteuid() ? "its group" : "its owner and group");
            if (lost & kAttributes) parts.push_back("its extended attributes");
            if (lost & KeepMode) parts.push_back("its permissions");
            if (st.st_nlink > 1) parts.push_back("its other hard links");
            // "a, b and c": the last joined with "and".
            std::string what;
            for (std::size_t i = 0; i < parts.size(); ++i)
                what += (i == 0 ? "" : i + 1 == parts.size() ? " and " : ", ") + std::string(parts[i]);
            run_->noteNotKept(zynFromNativePath(target_), CString::fromUtf8(what));
        }
    } else {
        mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd_, 0666 & ~mask);
    }
    return true;
}

CZynAtomicFile::~CZynAtomicFile() { discard(); }

bool CZynAtomicFile::write(const void* data, std::size_t size) {
    if (fd_ < 0 || failed_) return false;
    if (size == 0) return true;
    if (!data || !writeAll(fd_, data, size)) {
        if (data && !error_) error_ = errno;
        failed_ = true;
        if (run_) run_->fail(error_);
    }
    return !failed_;
}

bool CZynAtomicFile::keepAttributesOf(const std::string& source, unsigned what) {
    struct stat st {};
    return ::stat(source.c_str(), &st) == 0 && keepAttributesOf(source, st, what);
}

bool CZynAtomicFile::keepAttributesOf(const std::string& source, const struct stat& status, unsigned what) {
    if (fd_ < 0 || failed_) return false;
    return keepFrom(fd_, source, -1, status, what) == 0;
}

bool CZynAtomicFile::setPermissions(unsigned mode) {
    if (fd_ < 0 || failed_) return false;
    return ::fchmod(fd_, mode_t(mode & 07777)) == 0;
}

std::string CZynAtomicFile::failure() const {
    if (!refusedTarget_.empty()) return "it is " + refusedTarget_ + ", not a regular file; nothing was changed";
    if (!why_.empty()) return why_;
    return zynFileErrorText(error_);
}

// The replaced file itself gets the new bytes, copied from the flushed temporary file: its
// links, owner and attributes stay as they are. Room is taken first, so that a full disk
// fails before the file is touched; a failure after that keeps the temporary file.
bool CZynAtomicFile::replaceInPlace() {
    struct stat st {};
    if (::fstat(fd_, &st) != 0) {
        error_ = errno;
        return false;
    }
    const int out = ::open(target_.c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW);
    if (out < 0) {
        error_ = errno;
        return false;
    }
    // Not offered by every file system: the bytes are then written as they come.
    int reserved = st.st_size > 0 && ::fallocate(out, 0, 0, st.st_size) != 0 ? errno : 0;
    if (reserved == EINVAL || reserved == EOPNOTSUPP || reserved == ENOSYS) reserved = 0;
    if (reserved != 0) {
        ::close(out);
        error_ = reserved;
        return false;
    }
    bool ok = true;
    {
        ZynSignalHold hold;
        char buffer[1 << 16];
        off_t at = 0;
        while (ok && at < st.st_size) {
            const ssize_t n = ::pread(fd_, buffer, sizeof buffer, at);
            if (n < 0 && errno == EINTR) continue;
            ok = n > 0 && ::pwrite(out, buffer, std::size_t(n), at) == n;
            at += n > 0 ? n : 0;
        }
        ok = ok && ::ftruncate(out, st.st_size) == 0 && ::fsync(out) == 0;
        if (!ok) error_ = errno ? errno : EIO;
        if (::close(out) != 0 && ok) {
            error_ = errno;
            ok = false;
        }
    }
    if (!ok) {
        // The page may be partly written: the temporary file is its one whole copy, kept.
        why_ = zynFileErrorText(error_) + "; the file may be partly written, and the whole new file is kept in '" +
               temp_ + "'";
        mark_.forget();
        temp_.clear();
        return false;
    }
    return true;
}

bool CZynAtomicFile::commit(bool replace) {
    // The temporary file goes, the target appears or changes.
    zynFileStatusChanged();
    if (fd_ < 0 || failed_) {
        if (run_) run_->fail();
        discard();
        return false;
    }
    // A full disk may show only here: written blocks are given space when they are flushed.
    // In a run the writing out is only begun: the run waits for it with all its other files
    // in one step before any of them lands, where a full disk shows then (a flush of each file
    // as it is written would wait on the disk once a file).
    bool ok = true;
    if (run_) run_->beginWriteOut(fd_);
    else ok = ::fsync(fd_) == 0;
    if (!ok) error_ = errno;
    // Written in place, the file is read back from the temporary file.
    const bool inPlace = ok && !run_ && replace && inPlace_ && ::access(target_.c_str(), F_OK) == 0;
    if (ok && !inPlace) {
        if (::close(fd_) != 0) {
            error_ = errno;
            ok = false;
        }
        fd_ = -1;
    }
    if (ok && run_) {
        // The run puts the file in place with the others; it must still be the current one.
        ZynFileRun::Adoption taken = ZynFileRun::current() == run_
                                         ? run_->adopt(target_, temp_, replace, true)
                                         : ZynFileRun::Adoption::Failed;
        if (taken == ZynFileRun::Adoption::Taken) {
            mark_.forget();  // the run marks it now
            temp_.clear();
            return true;
        }
        if (taken == ZynFileRun::Adoption::Failed) run_->fail();
        discard();
        return false;
    }
    if (inPlace) {
        ok = replaceInPlace();
    } else if (ok) {
        ZynSignalHold hold;  // the rename and the forgetting of the mark are one step
        if (replace) {
            ok = ::rename(temp_.c_str(), target_.c_str()) == 0;
        } else {
            // link() refuses an existing target, so no file can be replaced in between.
            ok = ::link(temp_.c_str(), target_.c_str()) == 0;
        }
        if (!ok) error_ = errno;
        if (ok && replace) {
            mark_.forget();
            temp_.clear();
        }
    }
    discard();  // the temporary file, when it is still there
    if (!ok) {
        if (run_) run_->fail(error_);
        return false;
    }
    // The rename itself is on the disk only once the folder is flushed; until then a power
    // cut could bring back the old file after the save was reported done.
    if (!syncFolderOf(target_)) {
        error_ = errno;
        return false;
    }
    return true;
}

void CZynAtomicFile::discard() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!temp_.empty()) {
        zynFileStatusChanged();
        ::unlink(temp_.c_str());
        temp_.clear();
    }
    mark_.forget();
}

bool zynWriteFileAtomic(const char16_t* path, const void* data, std::size_t size) {
    if (!path) return false;
    CZynAtomicFile file{CString(path)};
    return file.write(data, size) && file.commit(true);
}

bool zynWriteNewFileAtomic(const char16_t* path, const void* data, std::size_t size) {
    if (!path) return false;
    CZynAtomicFile file{CString(path)};
    return file.write(data, size) && file.commit(false);
}
