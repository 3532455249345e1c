#include "platform/files/WholeFileRead.h"

#include "platform/files/FileStatus.h"
#include "platform/files/ReadOpen.h"

#include <sys/stat.h>

namespace {

thread_local const ZynLentBytes* lentBytes = nullptr;

}  // namespace

ZynLentBytes::ZynLentBytes(const std::string& path, const std::string& bytes)
    : previous_(lentBytes), path_(path), bytes_(bytes) {
    lentBytes = this;
}

ZynLentBytes::~ZynLentBytes() { lentBytes = previous_; }

ZynReadResult zynReadWholeFile(const CString& path, std::size_t limit, std::string& bytes) {
    bytes.clear();
    const std::string native = zynNativePath(path.GetString());
    if (native.empty()) return ZynReadResult::Missing;
    for (const ZynLentBytes* lent = lentBytes; lent; lent = lent->previous_) {
        if (lent->path_ != native) continue;
        if (lent->bytes_.size() > limit) return ZynReadResult::TooLarge;
        bytes = lent->bytes_;
        return ZynReadResult::Ok;
    }
    // Opened as every reader opens a file (ReadOpen.h): without waiting, a regular file only,
    // and in a write run in the folder the run holds.
    struct stat st {};
    const ZynFd fd = zynOpenToRead(path, st);
    if (fd.get() < 0) return ZynReadResult::Missing;
    if (st.st_size < 0 || static_cast<unsigned long long>(st.st_size) > limit) return ZynReadResult::TooLarge;
    // The file may grow while it is read: read at most one byte past the limit to know.
    std::string data;
    if (zynReadOpenFile(fd.get(), static_cast<std::size_t>(st.st_size), limit, data) != 0) return ZynReadResult::Failed;
    if (data.size() > limit) return ZynReadResult::TooLarge;
    bytes.swap(data);
    return ZynReadResult::Ok;
}
