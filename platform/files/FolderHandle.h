// Folders reached from a root one folder at a time, never through a symbolic link: whoever
// may write in a folder of a site can swap one of its folders for a link at any moment, and
// a step taken on a whole path would then act on what the link leads to. A root is opened
// once; each folder below it is opened from the one above with O_NOFOLLOW, and a step is
// taken on a name in the folder so opened (linkat, renameat2, unlinkat).
#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

// A file descriptor, closed when it goes.
class ZynFd {
public:
    explicit ZynFd(int fd = -1) : fd_(fd) {}
    ~ZynFd();
    ZynFd(ZynFd&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    ZynFd& operator=(ZynFd&& other) noexcept;
    ZynFd(const ZynFd&) = delete;
    ZynFd& operator=(const ZynFd&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

// The name after the last slash of path, and the folder before it ("" for a name alone, "/"
// for a name in the top folder).
std::string zynNameOfPath(const std::string& path);
std::string zynFolderOfPath(const std::string& path);

// A folder opened once (a run journal's folder, a site's), and every path inside it reached
// from it.
class ZynRootedFolder {
public:
    // path: absolute, without links ("/" too).
    explicit ZynRootedFolder(const std::string& path);
    bool open() const { return fd_.get() >= 0; }
    int fd() const { return fd_.get(); }
    const std::string& path() const { return path_; }
    const struct stat& status() const { return status_; }

    // Whether path lies inside the root (absolute, plain: no "." or ".." or empty name).
    bool holds(const std::string& path) const;
    // The names from the root to path; false unless holds(path).
    bool partsOf(const std::string& path, std::vector<std::string>& parts) const;
    // The folder holding path, opened from the root one name at a time without following a
    // link; an invalid handle (errno set: ELOOP or ENOTDIR for a link or a file on the way)
    // when a name on the way is missing, a link or no folder.
    ZynFd holderOf(const std::string& path, std::string& name) const;
    // Why path may not be acted on, or empty: it must lie inside the root, and every folder
    // on its way that is there must be a folder, not a link.
    std::string whyNot(const std::string& path) const;

    bool stat(const std::string& path, struct stat& st) const;
    bool exists(const std::string& path) const;
    // 0, or the error number; a name already gone counts as taken away.
    int remove(const std::string& path, bool folder = false) const;
    int rename(const std::string& from, const std::string& to, bool noReplace) const;

private:
    std::string path_;
    ZynFd fd_;
    struct stat status_ {};
};

// The folders a write run puts its files in, held while it lands: each is opened from its
// root when first asked for and its identity (device, inode) noted, and a step is taken on the
// folder so held, so that no swap of a folder for a link makes it act outside the roots.
// allReached() looks whether each folder held is still at its name in its parent: a folder
// found to be another (a link, another folder, gone) is named by swapped(), and the run stops;
// what it had put in place is put back through the folders held, wherever they are now.
class ZynHeldFolders {
public:
    // roots: absolute paths without links; with none, the top folder is the root.
    explicit ZynHeldFolders(const std::vector<std::string>& roots);
    ZynHeldFolders(const ZynHeldFolders&) = delete;
    ZynHeldFolders& operator=(const ZynHeldFolders&) = delete;

    // The folder holding path as first opened, and the name in it; -1 and errno when it
    // cannot be opened (a folder on the way that is a link or no folder: ELOOP, and swapped()
    // names it). The handle stays the run's: never closed by the caller, and valid until
    // more folders than the run may hold were asked for since (a few, at the least).
    int holder(const std::string& path, std::string& name);
    // Whether every folder held is still at its name in its parent (so still reached from its
    // root as it was first): the look before a landing begins and before it is declared done.
    bool allReached();
    // The first folder found swapped; else empty.
    const std::string& swapped() const { return swapped_; }

private:
    struct Held {
        ZynFd fd;  // invalid when let go (too many held): reopened from the root on demand
        dev_t device = 0;
        ino_t inode = 0;
        unsigned long used = 0;  // when last asked for: the longest unused is let go first
    };
    const ZynRootedFolder* rootOf(const std::string& folder) const;
    // The folder itself, opened and held (the root's own handle for a root).
    int open(const std::string& folder);
    // Whether the folder held is still the one at its name in its parent (held as well).
    bool stillReached(const std::string& folder);
    void noteSwapped(const std::string& folder);

    std::vector<ZynRootedFolder> roots_;
    std::unordered_map<std::string, Held> held_;
    std::size_t open_ = 0, most_ = 0;  // handles held now; the most the run holds at once
    unsigned long uses_ = 0;
    std::string swapped_;
};
