// Runs a piece of a test as a user who is not root, in a child process: what a user may not
// do (write another user's file, make files in a read-only folder) is only refused to such
// a user. The tests run as root in CI; elsewhere a test that needs this skips.
#pragma once

#include <grp.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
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

}  // namespace zyntest
