#include "platform/files/FileRunCarry.h"

#include "platform/files/FileRun.h"
#include "platform/files/FileStatus.h"
#include "platform/files/FileStatusCache.h"
#include "platform/files/FolderHandle.h"
#include "platform/files/TempRegistry.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

int zynCarryIntoRun(ZynFileRun& run, const CString& fromPath, const CString& to) {
    const std::string source = zynNativePath(fromPath.GetString());
    if (source.empty()) return ENOENT;
    if (run.failed()) return ECANCELED;
    const std::string target = run.admit(zynNativePath(to.GetString()));
    if (target.empty()) return EACCES;
    // A short name beside the target, marked for removal should a signal end the program
    // before the run puts it in place.
    ZynTempMark mark;
    // Both folders as the run holds them, opened from its roots without following a link
    // (a source outside them from the top folder, the same way): a folder swapped for a link
    // has nothing of where it leads given a name.
    std::string targetName, sourceName;
    const int into = run.heldFolderOf(target, targetName);
    if (into < 0) return errno;
    const int from = run.heldFolderOf(source, sourceName);
    if (from < 0) return errno;
    // No flag: a symbolic link at source is given the second name itself.
    const std::string temp = zynMakeBeside(
        target, "carry",
        [&](const std::string& path) {
            return ::linkat(from, sourceName.c_str(), into, zynNameOfPath(path).c_str(), 0) == 0 ? 0 : errno;
        },
        mark);
    if (temp.empty()) return errno;
    zynFileStatusChanged();
    // The second name moved the file's change time: the run must not take that for an edit.
    struct stat st {};
    if (::fstatat(into, zynNameOfPath(temp).c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
        // The file given the name must be the one the run noted at the source, not one put
        // there since (and perhaps taken away again before the last look).
        if (!run.tookAsMet(fromPath, st)) {
            ::unlinkat(into, zynNameOfPath(temp).c_str(), 0);
            return ESTALE;
        }
        run.linkedByRun(st);
    }
    // The run marks the name itself from here on.
    if (run.adopt(target, temp, false, false) == ZynFileRun::Adoption::Taken) return 0;
    ::unlinkat(into, zynNameOfPath(temp).c_str(), 0);
    return EEXIST;
}
