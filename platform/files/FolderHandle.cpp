#include "platform/files/FolderHandle.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>

namespace {

// Only a handle for names: a folder this user may pass through but not list is reached too.
constexpr int kFolderFlags = O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

bool sameFile(const struct stat& st, dev_t device, ino_t inode) { return st.st_dev == device && st.st_ino == inode; }

}  // namespace

ZynFd::~ZynFd() {
    if (fd_ >= 0) ::close(fd_);
}

ZynFd& ZynFd::operator=(ZynFd&& other) noexcept {
    if (this != &other) {
        const int error = errno;  // (what failed before is still asked after)
        if (fd_ >= 0) ::close(fd_);
        errno = error;
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

std::string zynNameOfPath(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string zynFolderOfPath(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return std::string();
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string zynPlainPath(const std::string& path) {
    if (path.empty()) return {};
    // Most paths a run meets are plain already: absolute, no empty name, no "." or "..".
    if (path.front() == '/' && (path.size() == 1 || path.back() != '/') && path.find("//") == std::string::npos &&
        path.find("/.") == std::string::npos)
        return path;
    std::error_code ec;
    // (absolute() only puts the working folder before a relative path: nothing is looked up.)
    const std::filesystem::path absolute = std::filesystem::absolute(std::filesystem::path(path), ec);
    if (ec) return {};
    std::string plain = absolute.lexically_normal().string();
    while (plain.size() > 1 && plain.back() == '/') plain.pop_back();
    return plain;
}

bool zynFolderHolds(int outer, int inner) {
    struct stat top {}, at {};
    if (::fstat(outer, &top) != 0) return false;
    ZynFd folder(::fcntl(inner, F_DUPFD_CLOEXEC, 0));
    for (int steps = 0; folder.get() >= 0 && steps < 4096; ++steps) {
        if (::fstat(folder.get(), &at) != 0) return false;
        if (sameFile(at, top.st_dev, top.st_ino)) return true;
        ZynFd up(::openat(folder.get(), "..", kFolderFlags));
        struct stat above {};
        if (up.get() < 0 || ::fstat(up.get(), &above) != 0) return false;
        if (sameFile(above, at.st_dev, at.st_ino)) return false;  // the top folder
        folder = std::move(up);
    }
    return false;
}

ZynRootedFolder::ZynRootedFolder(const std::string& path)
    : path_(path), fd_(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    if (fd_.get() >= 0 && ::fstat(fd_.get(), &status_) != 0) fd_ = ZynFd();
}

ZynRootedFolder::ZynRootedFolder(const std::string& path, int fd)
    : path_(path), fd_(fd >= 0 ? ::fcntl(fd, F_DUPFD_CLOEXEC, 0) : -1) {
    if (fd_.get() >= 0 && (::fstat(fd_.get(), &status_) != 0 || !S_ISDIR(status_.st_mode))) fd_ = ZynFd();
}

bool ZynRootedFolder::holds(const std::string& path) const {
    std::vector<std::string> parts;
    return partsOf(path, parts);
}

bool ZynRootedFolder::partsOf(const std::string& path, std::vector<std::string>& parts) const {
    parts.clear();
    // The top folder's paths begin with its one slash.
    const std::size_t head = path_ == "/" ? 0 : path_.size();
    if (path.size() <= head + 1 || path.compare(0, head, path_, 0, head) != 0 || path[head] != '/') return false;
    std::size_t start = head + 1;
    for (;;) {
        const std::size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (part.empty() || part == "." || part == "..") return false;
        parts.push_back(std::move(part));
        if (slash == std::string::npos) return true;
        start = slash + 1;
    }
}

ZynFd ZynRootedFolder::holderOf(const std::string& path, std::string& name) const {
    std::vector<std::string> parts;
    if (!partsOf(path, parts)) {
        errno = EINVAL;
        return ZynFd();
    }
    name = parts.back();
    ZynFd folder(::dup(fd_.get()));
    for (std::size_t i = 0; i + 1 < parts.size() && folder.get() >= 0; ++i)
        folder = ZynFd(::openat(folder.get(), parts[i].c_str(), kFolderFlags));
    return folder;
}

ZynFd ZynRootedFolder::folderAt(const std::string& path) const {
    if (path == path_) return ZynFd(::openat(fd_.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    std::string name;
    const ZynFd holder = holderOf(path, name);
    if (holder.get() < 0) return ZynFd();
    return ZynFd(::openat(holder.get(), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
}

std::string ZynRootedFolder::whyNot(const std::string& path) const {
    std::vector<std::string> parts;
    if (!partsOf(path, parts)) return "'" + path + "' lies outside the folder";
    ZynFd folder(::dup(fd_.get()));
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
        folder = ZynFd(::openat(folder.get(), parts[i].c_str(), kFolderFlags));
        if (folder.get() >= 0) continue;
        if (errno == ENOENT) return {};
        return "'" + path + "' is reached through a symbolic link or a file";
    }
    return {};
}

bool ZynRootedFolder::stat(const std::string& path, struct stat& st) const {
    if (path == path_) return fd_.get() >= 0 && ::fstat(fd_.get(), &st) == 0;
    std::string name;
    const ZynFd folder = holderOf(path, name);
    return folder.get() >= 0 && ::fstatat(folder.get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

bool ZynRootedFolder::exists(const std::string& path) const {
    struct stat st {};
    return stat(path, st);
}

int ZynRootedFolder::remove(const std::string& path, bool folder) const {
    std::string name;
    const ZynFd holder = holderOf(path, name);
    if (holder.get() < 0) return errno == ENOENT ? 0 : errno;
    if (::unlinkat(holder.get(), name.c_str(), folder ? AT_REMOVEDIR : 0) == 0 || errno == ENOENT) return 0;
    return errno;
}

int ZynRootedFolder::rename(const std::string& from, const std::string& to, bool noReplace) const {
    std::string fromName, toName;
    const ZynFd fromFolder = holderOf(from, fromName);
    if (fromFolder.get() < 0) return errno;
    const ZynFd toFolder = holderOf(to, toName);
    if (toFolder.get() < 0) return errno;
    if (::renameat2(fromFolder.get(), fromName.c_str(), toFolder.get(), toName.c_str(), noReplace ? RENAME_NOREPLACE : 0) == 0)
        return 0;
    return errno;
}

ZynHeldFolders::ZynHeldFolders(const std::vector<ZynRootedFolder>& roots) {
    roots_.reserve(roots.size() + 1);
    // Each root by a handle of its own to the folder the caller opened.
    for (const ZynRootedFolder& root : roots) roots_.emplace_back(root.path(), root.fd());
    roots_.emplace_back("/");  // what lies outside every root (a file the run only watches)
    // A run may land in thousands of folders: it holds at most a quarter of the handles the
    // process may have, letting the others go (they are opened again, checked, when asked).
    rlimit limit {};
    most_ = ::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY ? std::size_t(limit.rlim_cur / 4) : 256;
    if (most_ < 16) most_ = 16;
}

namespace {

std::vector<ZynRootedFolder> rootedAt(const std::vector<std::string>& roots) {
    std::vector<ZynRootedFolder> rooted;
    rooted.reserve(roots.size());
    for (const std::string& root : roots) rooted.emplace_back(root);
    return rooted;
}

}  // namespace

ZynHeldFolders::ZynHeldFolders(const std::vector<std::string>& roots) : ZynHeldFolders(rootedAt(roots)) {}

const ZynRootedFolder* ZynHeldFolders::rootOf(const std::string& folder) const {
    // The first root that holds it (the roots given come before the top folder); each name
    // on the way is looked at as it is opened.
    for (const ZynRootedFolder& root : roots_) {
        if (!root.open()) continue;
        const std::string& top = root.path();
        if (folder == top) return &root;
        const std::size_t head = top == "/" ? 0 : top.size();
        if (folder.size() > head + 1 && folder.compare(0, head, top, 0, head) == 0 && folder[head] == '/') return &root;
    }
    return nullptr;
}

void ZynHeldFolders::metAsLink(const std::string& path, dev_t device, ino_t inode) {
    links_.emplace(path, std::make_pair(device, inode));
}

void ZynHeldFolders::noteSwapped(const std::string& folder) {
    if (swapped_.empty()) swapped_ = folder;
}

int ZynHeldFolders::open(const std::string& folder) {
    const ZynRootedFolder* root = rootOf(folder);
    if (!root) {
        errno = EINVAL;
        return -1;
    }
    if (folder == root->path()) return root->fd();
    const auto found = held_.find(folder);
    if (found != held_.end() && found->second.fd.get() >= 0) {
        found->second.used = ++uses_;
        return found->second.fd.get();
    }
    // A plain name only: ".." would lead out of the root.
    const std::string name = zynNameOfPath(folder);
    if (name.empty() || name == "." || name == "..") {
        errno = EINVAL;
        return -1;
    }
    const int parent = open(zynFolderOfPath(folder));
    if (parent < 0) return -1;
    ZynFd fd(::openat(parent, name.c_str(), kFolderFlags));
    struct stat st {};
    if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0) {
        if (errno == ELOOP || errno == ENOTDIR) {
            // The link the run met at that name, still there, is a link and no swap.
            const auto link = links_.find(folder);
            struct stat now {};
            if (link == links_.end() || ::fstatat(parent, name.c_str(), &now, AT_SYMLINK_NOFOLLOW) != 0 ||
                !S_ISLNK(now.st_mode) || !sameFile(now, link->second.first, link->second.second))
                noteSwapped(folder);
            errno = ELOOP;
        }
        return -1;
    }
    if (found != held_.end()) {
        // Let go before: it must be the folder first held.
        if (!sameFile(st, found->second.device, found->second.inode)) {
            noteSwapped(folder);
            errno = ELOOP;
            return -1;
        }
    }
    if (open_ >= most_) {
        // Too many held: the one unused longest is let go (its identity stays, to be checked
        // when it is opened again); the folders on the way here were just used.
        Held* oldest = nullptr;
        for (auto& [path, other] : held_)
            if (other.fd.get() >= 0 && (!oldest || other.used < oldest->used)) oldest = &other;
        if (oldest) {
            oldest->fd = ZynFd();
            --open_;
        }
    }
    Held& held = held_[folder];
    held.device = st.st_dev;
    held.inode = st.st_ino;
    held.fd = std::move(fd);
    held.used = ++uses_;
    ++open_;
    return held.fd.get();
}

int ZynHeldFolders::holder(const std::string& path, std::string& name) {
    name = zynNameOfPath(path);
    return open(zynFolderOfPath(path));
}

bool ZynHeldFolders::stillReached(const std::string& folder) {
    const auto found = held_.find(folder);
    if (found == held_.end()) return true;
    // Its parent is held too (a folder is opened from its parent): each folder found where it
    // was in its parent makes every path from the roots lead where it led.
    const int parent = open(zynFolderOfPath(folder));
    struct stat st {};
    if (parent < 0 || ::fstatat(parent, zynNameOfPath(folder).c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISDIR(st.st_mode) || !sameFile(st, found->second.device, found->second.inode)) {
        noteSwapped(folder);
        return false;
    }
    return true;
}

bool ZynHeldFolders::allReached() {
    std::vector<std::string> folders;
    folders.reserve(held_.size());
    for (const auto& entry : held_) folders.push_back(entry.first);
    // Outermost first: the first one found swapped is named.
    std::sort(folders.begin(), folders.end());
    for (const std::string& folder : folders)
        if (!stillReached(folder)) return false;
    return true;
}

bool ZynHeldFolders::allInsideRoots() const {
    for (const auto& [path, held] : held_) {
        if (held.fd.get() < 0) continue;
        const ZynRootedFolder* root = rootOf(path);
        if (!root) return false;
        if (root->path() != "/" && !zynFolderHolds(root->fd(), held.fd.get())) return false;
    }
    return true;
}
