#include "platform/files/FileRunCarry.h"

#include "platform/files/FileRun.h"
#include "platform/files/FileStatus.h"
#include "platform/files/FileStatusCache.h"
#include "platform/files/TempRegistry.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>

int zynCarryIntoRun(ZynFileRun& run, const CString& from, const CString& to) {
    const std::string source = zynNativePath(from.GetString());
    if (source.empty()) return ENOENT;
    if (run.failed()) return ECANCELED;
    const std::string target = run.admit(zynNativePath(to.GetString()));
    if (target.empty()) return EACCES;
    // A short name beside the target, marked for removal should a signal end the program
    // before the run puts it in place.
    ZynTempMark mark;
    // No flag: a symbolic link at source is given the second name itself.
    const std::string temp = zynMakeBeside(
        target, "carry",
        [&](const std::string& path) {
            return ::linkat(AT_FDCWD, source.c_str(), AT_FDCWD, path.c_str(), 0) == 0 ? 0 : errno;
        },
        mark);
    if (temp.empty()) return errno;
    zynFileStatusChanged();
    // The second name moved the file's change time: the run must not take that for an edit.
    run.linkedByRun(temp);
    // The run marks the name itself from here on.
    if (run.adopt(target, temp, false) == ZynFileRun::Adoption::Taken) return 0;
    ::unlink(temp.c_str());
    return EEXIST;
}
