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
#include <utility>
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
// The path made absolute from the working folder and plain, as written: no "." or ".." or
// empty name, no closing slash. Nothing is looked up on the disk, so no link is followed: a
// run names its files by these, and reaches each from a folder it holds.
std::string zynPlainPath(const std::string& path);
// Whether the folder held as inner is the folder held as outer or lies below it, told by the
// folders' own identities (device and inode) from inner up to the top folder ("..", one step
// at a time, from the handles): no path is followed. False when a folder on the way cannot be
// looked at.
bool zynFolderHolds(int outer, int inner);

// A folder opened once (a run journal's folder, a site's), and every path inside it reached
// from it.
class ZynRootedFolder {
public:
    // path: absolute and plain (zynPlainPath; "/" too), opened as named: a link the caller
    // named on its way is the caller's own choice and followed this once. Every path inside
    // is reached from the handle so opened, following no link.
    explicit ZynRootedFolder(const std::string& path);
    // The folder open as fd (a handle of its own is taken), known by path.
    ZynRootedFolder(const std::string& path, int fd);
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
    // The folder at path (the root itself, or a folder inside it) opened to be read, each
    // name on the way and its own opened without following a link; an invalid handle and
    // errno (ELOOP or ENOTDIR for a link or a file) when it cannot be.
    ZynFd folderAt(const std::string& path) const;
    // Why path may not be acted on, or empty: it must lie inside the root, and every folder
    // on its way that is there must be a folder, not a link.
    std::string whyNot(const std::string& path) const;

    // What is at path itself (a link is a link); the root's own status for the root.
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
    // roots: the folders opened once (ZynRootedFolder), plain paths; after them the top
    // folder is the root of any other path.
    explicit ZynHeldFolders(const std::vector<ZynRootedFolder>& roots);
    // The same with each root opened now from its path.
    explicit ZynHeldFolders(const std::vector<std::string>& roots);
    ZynHeldFolders(const ZynHeldFolders&) = delete;
    ZynHeldFolders& operator=(const ZynHeldFolders&) = delete;

    // The folder holding path as first opened, and the name in it; -1 and errno when it
    // cannot be opened (a folder on the way that is a link or no folder: ELOOP, and swapped()
    // names it). The handle stays the run's: never closed by the caller, and valid until
    // more folders than the run may hold were asked for since (a few, at the least).
    int holder(const std::string& path, std::string& name);
    // The folder at path itself, held as holder() holds the folder of a name (a root's own
    // handle for a root); -1 and errno as there.
    int folder(const std::string& path) { return open(path); }
    // Whether every folder held is still at its name in its parent (so still reached from its
    // root as it was first): the look before a landing begins and before it is declared done.
    bool allReached();
    // The first folder found swapped; else empty.
    const std::string& swapped() const { return swapped_; }
    // The name at path was met as a symbolic link (device, inode: the link itself): a path
    // that leads through it is not opened, and the link still found there is no folder
    // swapped (holder() fails with ELOOP, swapped() left as it was).
    void metAsLink(const std::string& path, dev_t device, ino_t inode);
    // Whether every folder held now lies in the root it was reached from (zynFolderHolds: by
    // the folders' identities, from the handles): what was read and written through them was
    // inside the roots, wherever a folder on the way was moved since. A root that is the top
    // folder holds everything.
    bool allInsideRoots() const;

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
    std::unordered_map<std::string, std::pair<dev_t, ino_t>> links_;
};
