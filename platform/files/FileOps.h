// Copying and comparing files, and making folders.
#pragma once

#include "platform/windows/ZynTypes.h"

class ZynRootedFolder;

#include <sys/stat.h>

#include <string>

// ZynCopyFile's flags: the copy keeps the source's owner and group (as far as this user may
// give them) and its extended attributes as well, as a moved file does.
constexpr int ZYN_COPY_KEEP_OWNER = 1;

// Copies the file from into to. failIfExists non-zero: a file already at to is left alone
// and the answer is FALSE. The copy is written whole or not at all and keeps the source's
// permissions and modification time. Copying a file onto itself changes nothing and
// succeeds unless failIfExists is set. flags: 0 or ZYN_COPY_KEEP_OWNER.
BOOL ZynCopyFile(const char16_t* from, const char16_t* to, int failIfExists, int flags);
// The same copy from the file open as fd for reading (st: its status, as fstat gives it),
// read from its start whatever its offset: the bytes copied are the file's the caller opened,
// wherever its name leads by now. `from` names it (its extended attributes are read by it
// with ZYN_COPY_KEEP_OWNER).
BOOL zynCopyOpenFile(int fd, const struct stat& st, const std::string& from, const char16_t* to, int failIfExists,
                     int flags);
// The same copy; kept as a separate name for callers that use it.
BOOL ZynCopyFileEx(const char16_t* from, const char16_t* to, int failIfExists, int flags);

// True when both name the same existing file or two regular files with the same bytes.
bool cmp_file(const char16_t* a, const char16_t* b);

// Makes the folder and every missing folder above it; TRUE when it exists afterwards. In a
// write run (platform/files/FileRun.h) the run is told of each folder made, which goes
// again when the run does not commit.
BOOL createFolderPath(const char16_t* folder);
// Makes the folder (and the missing ones above it, as createFolderPath) with the mode,
// owner and group of the folder like (owner and group as far as this user may give them):
// a moved folder keeps its set-group bit, its sticky bit and its private modes. TRUE when the
// folder exists afterwards; a folder already there is left as it is.
BOOL zynMakeFolderLike(const char16_t* folder, const char16_t* like);

// What zynGiveStatusOf could not give: the error numbers of the owner's and the mode's
// change (0: given, or not asked), and whether the group was kept when the owner was not.
struct ZynStatusGiven {
    int ownerError = 0;
    bool groupKept = true;
    int modeError = 0;
};
// Gives the file or folder at native (the file system's form of its path) the owner and
// group of `like` (when `owner`; the group alone where the owner cannot be given) and then
// its mode, set-user, set-group and sticky bits included, as far as this user may.
ZynStatusGiven zynGiveStatusOf(const std::string& native, const struct stat& like, bool owner);
// The same for a folder or file inside root (an absolute path without links), reached from it
// one folder at a time without following a link, the name itself not followed either: a
// folder of a site swapped for a link meanwhile gets nothing given where it leads (the
// error is then ELOOP, or ENOENT when a name on the way is gone).
ZynStatusGiven zynGiveStatusOf(const ZynRootedFolder& root, const std::string& native, const struct stat& like, bool owner);
// The same for the name in the folder open as folder (a write run's folder as it holds it),
// the name not followed.
ZynStatusGiven zynGiveStatusAt(int folder, const std::string& name, const struct stat& like, bool owner);
