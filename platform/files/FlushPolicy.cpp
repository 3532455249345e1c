#include "platform/files/FlushPolicy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <vector>

namespace {

// The words of a line split at its spaces (mountinfo escapes a space inside a word as \040).
std::vector<std::string_view> wordsOf(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (at < line.size()) {
        const std::size_t end = std::min(line.find(' ', at), line.size());
        if (end > at) words.push_back(line.substr(at, end - at));
        at = end + 1;
    }
    return words;
}

// Whether the comma-separated list holds the option (whole, "data=ordered").
bool hasOption(std::string_view options, std::string_view option) {
    for (std::size_t at = 0; at <= options.size();) {
        const std::size_t end = std::min(options.find(',', at), options.size());
        if (options.substr(at, end - at) == option) return true;
        at = end + 1;
    }
    return false;
}

// Whether the text (one option a line, as /proc/fs/ext4/<device>/options lists them) holds the
// line.
bool hasLine(std::string_view text, std::string_view option) {
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        if (text.substr(at, end - at) == option) return true;
        at = end + 1;
    }
    return false;
}

// The whole of a small file the kernel makes; empty when it cannot be read.
std::string kernelText(const std::string& path) {
    std::string text;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return text;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        text.append(buffer, std::size_t(n));
    }
    ::close(fd);
    return text;
}

}  // namespace

bool zynMountLogsInOrder(std::string_view mountinfo, dev_t device, std::string_view ext4Options) {
    char wanted[32];
    std::snprintf(wanted, sizeof wanted, "%u:%u", major(device), minor(device));
    for (std::size_t at = 0; at < mountinfo.size();) {
        const std::size_t end = std::min(mountinfo.find('\n', at), mountinfo.size());
        const std::vector<std::string_view> words = wordsOf(mountinfo.substr(at, end - at));
        at = end + 1;
        // ID, parent ID, major:minor, root, mount point, mount options, optional fields, "-",
        // then the file system's type, its source and the options of its super block.
        if (words.size() < 7 || words[2] != wanted) continue;
        std::size_t dash = 6;
        while (dash < words.size() && words[dash] != "-") ++dash;
        if (dash + 1 >= words.size()) return false;
        const std::string_view type = words[dash + 1];
        const std::string_view options = dash + 3 < words.size() ? words[dash + 3] : std::string_view();
        if (type == "xfs") return !hasOption(options, "norecovery");
        if (type != "ext4" && type != "ext3") return false;
        // A journal not used: written as if there were none.
        if (hasOption(options, "noload") || hasOption(options, "norecovery")) return false;
        // A mode other than the file system's default is named; ordered, the usual default, is not.
        if (hasOption(options, "data=writeback")) return false;
        if (hasOption(options, "data=ordered") || hasOption(options, "data=journal")) return true;
        // The kernel's full list names the mode of a mount with a journal, and none without.
        return hasLine(ext4Options, "data=ordered") || hasLine(ext4Options, "data=journal");
    }
    return false;
}

bool zynLogsInOrder(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return false;
    const std::string mountinfo = kernelText("/proc/self/mountinfo");
    // ext4's list of options is kept under the name of its block device, the last name of the
    // device's link in /sys.
    std::string ext4Options;
    char link[64];
    std::snprintf(link, sizeof link, "/sys/dev/block/%u:%u", major(st.st_dev), minor(st.st_dev));
    char target[PATH_MAX];
    const ssize_t length = ::readlink(link, target, sizeof target - 1);
    if (length > 0) {
        const std::string_view path(target, std::size_t(length));
        const std::size_t slash = path.rfind('/');
        const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
        if (!name.empty() && name != "." && name != "..")
            ext4Options = kernelText("/proc/fs/ext4/" + std::string(name) + "/options");
    }
    return zynMountLogsInOrder(mountinfo, st.st_dev, ext4Options);
}
