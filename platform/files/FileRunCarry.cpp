#include "platform/files/FileRunCarry.h"

#include "platform/files/FileRun.h"
#include "platform/files/FileStatus.h"
#include "platform/files/FileStatusCache.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <random>
#include <string>

int zynCarryIntoRun(ZynFileRun& run, const CString& from, const CString& to) {
    const std::string source = zynNativePath(from.GetString());
    if (source.empty()) return ENOENT;
    if (run.failed()) return ECANCELED;
    const std::string target = run.admit(zynNativePath(to.GetString()));
    if (target.empty()) return EACCES;
    // A short name, so that it fits in the folder wherever the target's own name fits.
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::random_device device;
    std::mt19937 gen(device());
    std::uniform_int_distribution<int> pick(0, sizeof(letters) - 2);
    const std::string folder = target.substr(0, target.rfind('/'));
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string temp = (folder.empty() ? std::string() : folder) + "/.zyn-carry-";
        for (int i = 0; i < 6; ++i) temp += letters[pick(gen)];
        // No flag: a symbolic link at source is given the second name itself.
        if (::linkat(AT_FDCWD, source.c_str(), AT_FDCWD, temp.c_str(), 0) != 0) {
            if (errno == EEXIST) continue;
            return errno;
        }
        zynFileStatusChanged();
        if (run.adopt(target, temp, false) == ZynFileRun::Adoption::Taken) return 0;
        ::unlink(temp.c_str());
        return EEXIST;
    }
    return EEXIST;
}
