#include "platform/files/FileOps.h"

#include "platform/files/AtomicFile.h"
#include "platform/files/FileStatus.h"
#include "platform/files/FileStatusCache.h"
#include "platform/files/MappedFile.h"

#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <system_error>

namespace {

bool sameFile(const std::string& a, const std::string& b) {
    struct stat sa {}, sb {};
    if (::stat(a.c_str(), &sa) != 0 || ::stat(b.c_str(), &sb) != 0) return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

}  // namespace

BOOL ZynCopyFile(const char16_t* from, const char16_t* to, int failIfExists, int /*flags*/) {
    std::string src = zynNativePath(from);
    std::string dst = zynNativePath(to);
    if (src.empty() || dst.empty()) return FALSE;
    if (sameFile(src, dst)) return failIfExists ? FALSE : TRUE;
    ZynFileStatus status;
    if (!zyn_stat(from, &status) || !status.isRegular) return FALSE;
    MappedFile source;
    if (source.open(from, 0) != 0) return FALSE;
    CZynAtomicFile target{CString(to)};
    if (!target.write(source.getData(), source.getSize())) return FALSE;
    // Set on the temporary file, so that the copy appears with them (also in a write run,
    // where the target appears only at the run's commit).
    target.keepAttributesOf(src);
    return target.commit(!failIfExists) ? TRUE : FALSE;
}

BOOL ZynCopyFileEx(const char16_t* from, const char16_t* to, int failIfExists, int flags) {
    return ZynCopyFile(from, to, failIfExists, flags);
}

bool cmp_file(const char16_t* a, const char16_t* b) {
    std::string na = zynNativePath(a);
    std::string nb = zynNativePath(b);
    if (na.empty() || nb.empty()) return false;
    if (sameFile(na, nb)) return true;
    ZynFileStatus sa, sb;
    if (!zyn_stat(a, &sa) || !zyn_stat(b, &sb) || !sa.isRegular || !sb.isRegular) return false;
    if (sa.size != sb.size) return false;
    MappedFile fa, fb;
    if (fa.open(a, 0) != 0 || fb.open(b, 0) != 0) return false;
    return fa.getSize() == fb.getSize() &&
           std::memcmp(fa.getData(), fb.getData(), fa.getSize()) == 0;
}

BOOL createFolderPath(const char16_t* folder) {
    std::string native = zynNativePath(folder);
    if (native.empty()) return FALSE;
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(native), ec);
    zynFileStatusChanged();
    return zynIsFolder(folder) ? TRUE : FALSE;
}
