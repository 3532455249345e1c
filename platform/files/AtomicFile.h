// Files written whole or not at all: the bytes go to a temporary file beside the target
// (under a short name, ".tmp-" and six letters, so that it fits wherever the target's name
// fits), which is flushed and then renamed over it. A failed or abandoned write leaves the
// old file as it was and no temporary file behind; so does a signal, in a program that
// asked for it (platform/files/TempRegistry.h).
//
// The new file keeps what the replaced one had: its permissions, owner, group and extended
// attributes. A file this user may not write is refused, as an editor refuses it, and so is
// one without any write permission when the user is root. Where a rename would lose
// something (a file with more than one hard link, an owner or group this user cannot give,
// an attribute that cannot be copied) the flushed temporary file is copied into the file
// itself instead, which stays the same file; a failure then keeps the temporary file, the
// only whole copy of the new bytes, and says where it is. While a write run is current for
// the thread (platform/files/FileRun.h), commit hands the finished temporary file to the
// run, which puts it in place with the run's other files.
#pragma once

#include "platform/files/TempRegistry.h"
#include "platform/windows/CString.h"

#include <sys/stat.h>

#include <cstddef>
#include <string>

class ZynFileRun;

// What stands at path that no whole-file write replaces, in words ("a FIFO", "a symbolic
// link that leads nowhere"); empty when path names a regular file, a symbolic link to one
// (written through), or nothing yet. A device, FIFO or socket must never become a file, and
// a dangling link would have the write land wherever its text happens to point.
std::string zynUnwritableTarget(const char16_t* path);

// Flushes a folder's entries to the disk (a file made, renamed or removed in it, a folder
// made in it). False only when the flush itself failed; a folder that cannot be opened for
// it, or a file system that cannot flush folders, counts as flushed.
bool zynSyncFolder(const char16_t* folder);

// Writes size bytes to path in one go. False when the folder is missing, the target is not
// one zynUnwritableTarget accepts, or anything fails on the way (the old file, if any, is then unchanged). In a
// write run, true means the run holds the file.
bool zynWriteFileAtomic(const char16_t* path, const void* data, std::size_t size);
// As above, but refuses to replace an existing file (false when one is there).
bool zynWriteNewFileAtomic(const char16_t* path, const void* data, std::size_t size);

// A file written piece by piece that appears at its path only on commit().
class CZynAtomicFile {
public:
    explicit CZynAtomicFile(const CString& path);
    ~CZynAtomicFile();  // abandons the write unless it was committed
    CZynAtomicFile(const CZynAtomicFile&) = delete;
    CZynAtomicFile& operator=(const CZynAtomicFile&) = delete;

    // The temporary file could be made.
    bool isOpen() const { return fd_ >= 0; }
    // What stood at the target that the file refused to replace (zynUnwritableTarget), else
    // empty.
    const std::string& refusedTarget() const { return refusedTarget_; }
    // Why the write failed, in words, to follow "cannot write 'NAME': " (the file is
    // read-only, the folder may not be written, the disk is full...); empty when nothing
    // failed.
    std::string failure() const;
    // The new bytes are copied into the replaced file itself at commit (see above).
    bool writesInPlace() const { return inPlace_; }
    bool write(const void* data, std::size_t size);
    // Flushes and renames the temporary file over the target. replace false: fails when a
    // file already exists at the target. False also after any failed write.
    bool commit(bool replace = true);
    // Drops the temporary file; the target stays as it was.
    void discard();
    // What keepAttributesOf gives the file.
    enum Keep : unsigned {
        KeepMode = 1,   // the permissions
        KeepTimes = 2,  // the access and modification times
        KeepOwner = 4,  // the owner and group (only where this user may give them) and the
                        // extended attributes
    };
    // Gives the file these attributes of source (a copy keeps its mode and times; a moved
    // page rewritten for its new place its mode and owner). False when any was not kept.
    bool keepAttributesOf(const std::string& source, unsigned what = KeepMode | KeepTimes);
    // The same from source's status as the caller read it (links followed).
    bool keepAttributesOf(const std::string& source, const struct stat& status, unsigned what);
    // Gives the file these permissions (0600 for a file only its owner may read) before it
    // appears at its path, so it is never readable by others even for a moment.
    bool setPermissions(unsigned mode);
    // The system's error number of the first step that failed (making, writing, flushing or
    // renaming the file: ENOSPC for a full disk, EACCES, EROFS...); 0 when none failed or
    // the failure was not the system's (a refused target, a write run that failed).
    int error() const { return error_; }

private:
    bool open();
    bool replaceInPlace();
    // Gives fd what keepAttributesOf gives, from path's status st (and its extended attributes,
    // read from the file open at from when that is valid, else at path); answers what it could
    // not give (Keep bits, and kAttributes for the extended attributes), 0 when all.
    static constexpr unsigned kAttributes = 8;
    static unsigned keepFrom(int fd, const std::string& path, int from, const struct stat& st, unsigned what);

    ZynFileRun* run_ = nullptr;  // the write run current when the file was made
    std::string target_;
    std::string temp_;
    std::string refusedTarget_;
    ZynTempMark mark_;  // removes the temporary file on a signal
    std::string why_;   // the failure in words, when the plain error number does not say it
    int fd_ = -1;
    bool failed_ = false;
    bool inPlace_ = false;
    int error_ = 0;
};
