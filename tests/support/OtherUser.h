// Runs a piece of a test as a user who is not root, in a child process: what a user may not
// do (write another user's file, make files in a read-only folder) is only refused to such
// a user. The tests run as root in CI; elsewhere a test that needs this skips.
#pragma once

#include <grp.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace zyntest {

// The user and groups the pieces run as (numbers no account of the machine is likely to
// use; the kernel needs none).
constexpr uid_t kOtherUser = 43210;
constexpr gid_t kOtherGroup = 43210;
constexpr uid_t kThirdUser = 43211;
constexpr gid_t kSharedGroup = 43212;

// Runs fn as kOtherUser (group kOtherGroup, and extra groups) in a child and answers fn's
// answer (0 to 125); 126 when the child could not become that user.
int asOtherUser(const std::function<int()>& fn, const std::vector<gid_t>& groups = {});

// Whether this process may become another user: root, in a place that lets root change its
// user (a container may not).
inline bool canBecomeOtherUser() {
    static const bool can = ::geteuid() == 0 && asOtherUser([] { return 0; }) == 0;
    return can;
}

inline int asOtherUser(const std::function<int()>& fn, const std::vector<gid_t>& groups) {
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setgroups(groups.size(), groups.data()) != 0 || ::setresgid(kOtherGroup, kOtherGroup, kOtherGroup) != 0 ||
            ::setresuid(kOtherUser, kOtherUser, kOtherUser) != 0)
            ::_exit(126);
        ::_exit(fn());
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return 126;
    return WEXITSTATUS(status);
}

// Runs fn as kOtherUser in a child and answers the text fn returns; nothing when the child
// could not become that user or did not end well. For a test that looks at what a walk or a
// listing gave to a user who is refused part of a tree.
inline std::optional<std::string> textAsOtherUser(const std::function<std::string()>& fn) {
    std::FILE* out = std::tmpfile();
    if (!out) return std::nullopt;
    const int answer = asOtherUser([&] {
        const std::string text = fn();
        // (The file was opened before the change of user: it stays writable.)
        const bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size() && std::fflush(out) == 0;
        return written ? 0 : 1;
    });
    std::string text;
    if (answer == 0) {
        std::rewind(out);
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, out)) > 0;) text.append(buffer, n);
    }
    std::fclose(out);
    if (answer != 0) return std::nullopt;
    return text;
}

// Gives the tree at path (the folder and everything in it, links themselves) to kOtherUser,
// so that a child running as that user meets only the permissions a test sets.
inline bool giveTreeToOtherUser(const std::filesystem::path& path) {
    if (::lchown(path.c_str(), kOtherUser, kOtherGroup) != 0) return false;
    std::error_code ec;
    for (std::filesystem::recursive_directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec))
        if (::lchown(it->path().c_str(), kOtherUser, kOtherGroup) != 0) return false;
    return !ec;
}

// Runs fn with the folder refused (mode 000) inside the tree: as kOtherUser, the tree given
// to that user, when this process is root (root reads any folder); else as this process, the
// folder's mode put back afterwards so that the tree can be removed. Nothing when root
// cannot become another user.
inline std::optional<std::string> textWithFolderRefused(const std::filesystem::path& tree,
                                                        const std::filesystem::path& refused,
                                                        const std::function<std::string()>& fn) {
    const bool root = ::geteuid() == 0;
    if (root && (!canBecomeOtherUser() || !giveTreeToOtherUser(tree))) return std::nullopt;
    if (::chmod(refused.c_str(), 0) != 0) return std::nullopt;
    std::optional<std::string> text = root ? textAsOtherUser(fn) : std::optional<std::string>(fn());
    ::chmod(refused.c_str(), 0755);
    return text;
}

}  // namespace zyntest
