// The launcher in use and the system's launcher.
#include "platform/common/Launcher.h"

#include "platform/common/ChildProcess.h"

#include <atomic>
#include <cstdlib>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Null stands for the system's launcher. The pointer is not owned here.
std::atomic<ZynLauncher*> installed{nullptr};

ZynSystemLauncher& systemLauncher() {
    // Built on first use, so it is ready even for a launch made during static initialization.
    static ZynSystemLauncher launcher;
    return launcher;
}

}  // namespace

ZynLauncher& ZynLauncher::current() {
    ZynLauncher* l = installed.load();
    return l ? *l : systemLauncher();
}

ZynLauncher* ZynLauncher::install(ZynLauncher* launcher) {
    // One exchange swaps and reads the old value together, so two threads installing at once
    // cannot both take over the same previous one. A null result handed back later restores the
    // system's launcher.
    return installed.exchange(launcher);
}

bool ZynSystemLauncher::start(const CString& program, const std::vector<CString>& arguments) {
    ZynChildProcess child;
    if (!child.start(program, arguments)) return false;
    child.detach();
    return true;
}

bool ZynSystemLauncher::open(const CString& target) {
    if (target.IsEmpty()) return false;
    const CString opener = desktopOpener();
    if (opener.IsEmpty()) return false;
    return start(opener, {target});
}

CString ZynSystemLauncher::desktopOpener() {
    const char* path = std::getenv("PATH");
    const std::string dirs = path && *path ? path : "/usr/local/bin:/usr/bin:/bin";
    size_t from = 0;
    // With "/usr/bin::bin" the entries are "/usr/bin", "" and "bin"; only the first is tried.
    while (from <= dirs.size()) {
        size_t to = dirs.find(':', from);
        if (to == std::string::npos) to = dirs.size();
        const std::string dir = dirs.substr(from, to - from);
        // Only absolute folders: an empty or relative entry would mean the current folder.
        if (!dir.empty() && dir.front() == '/') {
            const std::string candidate = dir + "/xdg-open";
            struct stat st {};
            // A folder can carry execute permission too, so the regular-file test is needed beside
            // access().
            if (::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(candidate.c_str(), X_OK) == 0)
                return CString::fromUtf8(candidate);
        }
        from = to + 1;
    }
    return CString();
}
