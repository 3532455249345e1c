#include "platform/files/FolderWalk.h"

#include "platform/files/FileError.h"
#include "platform/files/FileStatus.h"
#include "platform/files/FolderListing.h"

#include <algorithm>
#include <cerrno>
#include <utility>

namespace {

std::string joined(const std::string& folder, const std::string& name) {
    if (!folder.empty() && folder.back() == '/') return folder + name;
    return folder + "/" + name;
}

// The entries of one folder, in the order they are to be visited, and the next to visit.
struct Frame {
    std::vector<ZynWalkEntry> entries;
    std::size_t next = 0;
};

class Walk {
public:
    Walk(const ZynWalkVisitor& visit, const ZynWalkOptions& options) : visit_(visit), options_(options) {}

    ZynWalkResult run(const std::string& folder) {
        // (A top folder that is not there is reported by its listing, with the same error.)
        entered_.enterNative(folder);
        std::vector<Frame> frames;
        frames.push_back(read(folder, 0));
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
            if (answer == ZynWalkAnswer::SkipFolder || !entry.isFolder() || !enterOnce(entry)) continue;
            // (Copied first: the new frame may move the one entry lies in.)
            const std::string path = entry.path;
            const int depth = entry.depth + 1;
            frames.push_back(read(path, depth));
        }
        return std::move(result_);
    }

private:
    // Marks the folder entered; false when it was before (a link or a mount back up the
    // tree, a second link to one folder). One that cannot be looked at any more (gone since
    // it was met) is still read, so that its listing's failure is reported.
    bool enterOnce(const ZynWalkEntry& entry) {
        if (entered_.enterNative(entry.path)) return true;
        struct stat now {};
        return ::stat(entry.path.c_str(), &now) != 0;
    }

    Frame read(const std::string& folder, int depth) {
        Frame frame;
        std::vector<std::string> names;
        if (const int error = zynFolderNames(folder, names)) result_.failures.push_back({folder, error, false});
        frame.entries.reserve(names.size());
        for (const std::string& name : names) {
            ZynWalkEntry entry;
            entry.path = joined(folder, name);
            entry.depth = depth;
            if (::lstat(entry.path.c_str(), &entry.status) != 0) {
                result_.failures.push_back({entry.path, errno, true});
                continue;
            }
            if (options_.followLinks && entry.isLink()) {
                struct stat target {};
                entry.linkedFolder = ::stat(entry.path.c_str(), &target) == 0 && S_ISDIR(target.st_mode);
            }
            frame.entries.push_back(std::move(entry));
        }
        if (options_.order == ZynWalkOrder::FilesFirst)
            std::stable_partition(frame.entries.begin(), frame.entries.end(),
                                  [](const ZynWalkEntry& e) { return !e.isFolder(); });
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

CString zynWalkFailureText(const ZynWalkFailure& failure) {
    CString text(failure.entry ? u"The entry '" : u"The folder '");
    text += zynFromNativePath(failure.path);
    text += failure.entry ? u"' could not be looked at: " : u"' could not be read: ";
    text += CString::fromUtf8(zynFileErrorText(failure.error) + ".");
    return text;
}
