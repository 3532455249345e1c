#include "platform/files/AtomicFile.h"

#include "platform/files/FileRun.h"
#include "platform/files/FileStatus.h"
#include "platform/files/FileStatusCache.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

namespace {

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

}  // namespace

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
    if (!open() && run_) run_->fail();
}

bool CZynAtomicFile::open() {
    if (target_.empty() || target_.back() == '/') return false;
    struct stat st {};
    if (::stat(target_.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return false;
    std::string folder = folderOf(target_);
    std::string name = nameOf(target_);
    if (name.empty() || name == "." || name == "..") return false;
    // mkstemp creates the file exclusively (O_EXCL), so never through a link.
    std::string pattern = folder + "/." + name + ".tmp-XXXXXX";
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    fd_ = ::mkstemp(buf.data());
    if (fd_ < 0) {
        error_ = errno;
        return false;
    }
    zynFileStatusChanged();
    temp_ = buf.data();
    // Keep the permissions and owner of the file that is replaced (the owner only where this
    // process may give it); a new file gets the usual ones.
    if (::stat(target_.c_str(), &st) == 0) {
        if (st.st_uid != ::geteuid() || st.st_gid != ::getegid()) (void)!::fchown(fd_, st.st_uid, st.st_gid);
        ::fchmod(fd_, st.st_mode & 07777);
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
        if (run_) run_->fail();
    }
    return !failed_;
}

bool CZynAtomicFile::keepAttributesOf(const std::string& source) {
    if (fd_ < 0 || failed_) return false;
    struct stat st {};
    if (::stat(source.c_str(), &st) != 0) return false;
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    bool ok = ::fchmod(fd_, st.st_mode & 07777) == 0;
    return ::futimens(fd_, times) == 0 && ok;
}

bool CZynAtomicFile::setPermissions(unsigned mode) {
    if (fd_ < 0 || failed_) return false;
    return ::fchmod(fd_, mode_t(mode & 07777)) == 0;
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
    bool ok = ::fsync(fd_) == 0;
    if (!ok) error_ = errno;
    if (::close(fd_) != 0) {
        if (ok) error_ = errno;
        ok = false;
    }
    fd_ = -1;
    if (ok && run_) {
        // The run puts the file in place with the others; it must still be the current one.
        ZynFileRun::Adoption taken = ZynFileRun::current() == run_
                                         ? run_->adopt(target_, temp_, replace)
                                         : ZynFileRun::Adoption::Failed;
        if (taken == ZynFileRun::Adoption::Taken) {
            temp_.clear();
            return true;
        }
        if (taken == ZynFileRun::Adoption::Failed) run_->fail();
        ::unlink(temp_.c_str());
        temp_.clear();
        return false;
    }
    if (ok) {
        if (replace) {
            ok = ::rename(temp_.c_str(), target_.c_str()) == 0;
        } else {
            // link() refuses an existing target, so no file can be replaced in between.
            ok = ::link(temp_.c_str(), target_.c_str()) == 0;
            const int linkError = errno;
            ::unlink(temp_.c_str());
            errno = linkError;
        }
        if (!ok) error_ = errno;
    }
    if (ok) {
        temp_.clear();
        // The rename itself is on the disk only once the folder is flushed; until then a power
        // cut could bring back the old file after the save was reported done.
        if (!syncFolderOf(target_)) {
            error_ = errno;
            return false;
        }
        return true;
    }
    if (!temp_.empty()) ::unlink(temp_.c_str());
    temp_.clear();
    if (run_) run_->fail();
    return false;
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
