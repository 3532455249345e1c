// The shell service: start a program, or have the desktop open anything else.
#include "platform/common/ShellSv.h"

#include "platform/files/FileStatus.h"
#include "platform/common/Launcher.h"

#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace {

bool isProgramFile(const CString& file) {
    const std::string path = zynNativePath(file.GetString());
    if (path.empty() || path.front() != '/') return false;
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

}  // namespace

int CVykShellSv::exec(const CString& file, const std::vector<CString>& parameters) {
    if (file.IsEmpty()) return 0;
    if (isProgramFile(file)) return ZynLauncher::current().start(file, parameters) ? 1 : 0;
    if (!parameters.empty()) return 0;
    return ZynLauncher::current().open(file) ? 1 : 0;
}
