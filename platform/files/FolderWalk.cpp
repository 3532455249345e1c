#include "platform/files/FolderWalk.h"

#include "platform/files/FileError.h"
#include "platform/files/FileStatus.h"
#include "platform/files/FolderHandle.h"
#include "platform/files/FolderListing.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

namespace {

std::string joined(const std::string& folder, const std::string& name) {
    if (!folder.empty() && folder.back() == '/') return folder + name;
    return folder + "/" + name;
}

// The entries of one folder, in the order they are to be visited, and the next to visit; the
// folder held open, so that each folder below it is opened from it by name, not by a path a
// folder swapped for a link meanwhile would lead elsewhere.
struct Frame {
    std::vector<ZynWalkEntry> entries;
    std::size_t next = 0;
    ZynFd folder;
};

class Walk {
public:
    Walk(const ZynWalkVisitor& visit, const ZynWalkOptions& options) : visit_(visit), options_(options) {}

    // top: the folder opened already, or -1 to open it from its path.
    ZynWalkResult run(const std::string& folder, int opened = -1) {
        std::vector<Frame> frames;
        // (A link given as the top folder is followed.)
        ZynFd top(opened >= 0 ? ::openat(opened, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)
                              : ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (top.get() < 0) {
            result_.failures.push_back({folder, errno, false});
            return std::move(result_);
        }
        enterOnce(top.get());
        frames.push_back(read(folder, 0, std::move(top)));
        while (!frames.empty()) {
            Frame& frame = frames.back();
            if (frame.next == frame.entries.size()) {
                frames.pop_back();
                continue;
            }
            const ZynWalkEntry& entry = frame.entries[frame.next++];
            const ZynWalkAnswer answer = visit_(entry);
            if (answer == ZynWalkAnswer::Stop) {
                result_.stopped = true;
                break;
            }
            if (answer == ZynWalkAnswer::SkipFolder || !entry.isFolder()) continue;
            // A folder met as a folder is opened only as one: swapped for a link since, it
            // cannot be read (ELOOP), and the walk says so.
            ZynFd sub(::openat(frame.folder.get(), std::string(entry.name()).c_str(),
                               O_RDONLY | O_DIRECTORY | O_CLOEXEC | (entry.linkedFolder ? 0 : O_NOFOLLOW)));
            if (sub.get() < 0) {
                result_.failures.push_back({entry.path, errno, false});
                continue;
            }
            if (!enterOnce(sub.get())) continue;
            // (Copied first: the new frame may move the one entry lies in.)
            const std::string path = entry.path;
            const int depth = entry.depth + 1;
            frames.push_back(read(path, depth, std::move(sub)));
        }
        return std::move(result_);
    }

private:
    // Marks the folder entered; false when it was before (a link or a mount back up the
    // tree, a second link to one folder).
    bool enterOnce(int folder) {
        struct stat st {};
        return ::fstat(folder, &st) != 0 || entered_.enterStatus(st);
    }

    Frame read(const std::string& path, int depth, ZynFd folder) {
        Frame frame;
        std::vector<std::string> names;
        if (const int error = zynFolderNamesAt(folder.get(), names)) result_.failures.push_back({path, error, false});
        frame.entries.reserve(names.size());
        for (const std::string& name : names) {
            ZynWalkEntry entry;
            entry.path = joined(path, name);
            entry.depth = depth;
            if (::fstatat(folder.get(), name.c_str(), &entry.status, AT_SYMLINK_NOFOLLOW) != 0) {
                result_.failures.push_back({entry.path, errno, true});
                continue;
            }
            if (options_.readLinks && entry.isLink()) {
                std::string text(4096, '\0');
                const ssize_t length = ::readlinkat(folder.get(), name.c_str(), text.data(), text.size());
                if (length > 0) {
                    text.resize(std::size_t(length));
                    entry.linkText = std::move(text);
                } else {
                    entry.linkError = length < 0 ? errno : EINVAL;
                }
            }
            if (options_.followLinks && entry.isLink()) {
                struct stat target {};
                entry.linkedFolder = ::fstatat(folder.get(), name.c_str(), &target, 0) == 0 && S_ISDIR(target.st_mode);
            }
            frame.entries.push_back(std::move(entry));
        }
        if (options_.order == ZynWalkOrder::FilesFirst)
            std::stable_partition(frame.entries.begin(), frame.entries.end(),
                                  [](const ZynWalkEntry& e) { return !e.isFolder(); });
        frame.folder = std::move(folder);
        return frame;
    }

    const ZynWalkVisitor& visit_;
    const ZynWalkOptions& options_;
    ZynWalkResult result_;
    CZynFolderWalk entered_;
};

}  // namespace

std::string_view ZynWalkEntry::name() const {
    const std::string_view all = path;
    const auto slash = all.rfind('/');
    return slash == std::string_view::npos ? all : all.substr(slash + 1);
}

bool ZynWalkEntry::leadsToFile() const {
    if (isFile()) return true;
    struct stat target {};
    return isLink() && ::stat(path.c_str(), &target) == 0 && S_ISREG(target.st_mode);
}

ZynWalkResult zynWalkFolder(const std::string& folder, const ZynWalkVisitor& visit, const ZynWalkOptions& options) {
    return Walk(visit, options).run(folder);
}

ZynWalkResult zynWalkFolderAt(int fd, const std::string& folder, const ZynWalkVisitor& visit, const ZynWalkOptions& options) {
    if (fd < 0) {
        ZynWalkResult result;
        result.failures.push_back({folder, EBADF, false});
        return result;
    }
    return Walk(visit, options).run(folder, fd);
}

CString zynWalkFailureText(const ZynWalkFailure& failure) {
    CString text(failure.entry ? u"The entry '" : u"The folder '");
    text += zynFromNativePath(failure.path);
    text += failure.entry ? u"' could not be looked at: " : u"' could not be read: ";
    text += CString::fromUtf8(zynFileErrorText(failure.error) + ".");
    return text;
}
