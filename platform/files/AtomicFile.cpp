#include "platform/files/AtomicFile.h"

#include "platform/files/FileStatus.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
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

}  // namespace

CZynAtomicFile::CZynAtomicFile(const CString& path) : target_(zynNativePath(path.GetString())) {
    if (target_.empty() || target_.back() == '/') return;
    struct stat st {};
    if (::stat(target_.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return;
    std::string folder = folderOf(target_);
    std::string name = nameOf(target_);
    if (name.empty() || name == "." || name == "..") return;
    std::string pattern = folder + "/." + name + ".tmp-XXXXXX";
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    fd_ = ::mkstemp(buf.data());
    if (fd_ < 0) return;
    temp_ = buf.data();
    // Keep the permissions of the file that is replaced; a new file gets the usual ones.
    if (::stat(target_.c_str(), &st) == 0) {
        ::fchmod(fd_, st.st_mode & 07777);
    } else {
        mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd_, 0666 & ~mask);
    }
}

CZynAtomicFile::~CZynAtomicFile() { discard(); }

bool CZynAtomicFile::write(const void* data, std::size_t size) {
    if (fd_ < 0 || failed_) return false;
    if (size == 0) return true;
    if (!data || !writeAll(fd_, data, size)) failed_ = true;
    return !failed_;
}

bool CZynAtomicFile::commit(bool replace) {
    if (fd_ < 0 || failed_) {
        discard();
        return false;
    }
    bool ok = ::fsync(fd_) == 0;
    ok = (::close(fd_) == 0) && ok;
    fd_ = -1;
    if (ok) {
        if (replace) {
            ok = ::rename(temp_.c_str(), target_.c_str()) == 0;
        } else {
            // link() refuses an existing target, so no file can be replaced in between.
            ok = ::link(temp_.c_str(), target_.c_str()) == 0;
            ::unlink(temp_.c_str());
        }
    }
    if (ok) {
        // Make the rename itself durable.
        int dir = ::open(folderOf(target_).c_str(), O_RDONLY | O_DIRECTORY);
        if (dir >= 0) {
            ::fsync(dir);
            ::close(dir);
        }
        temp_.clear();
        return true;
    }
    if (!temp_.empty()) ::unlink(temp_.c_str());
    temp_.clear();
    return false;
}

void CZynAtomicFile::discard() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!temp_.empty()) {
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
