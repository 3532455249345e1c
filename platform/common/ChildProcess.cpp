// Starting, waiting for and ending outside programs.
#include "platform/common/ChildProcess.h"
#include "platform/files/FileStatus.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <string>
#include <string_view>
#include <thread>

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// How often a wait looks at the child and the cancel request.
constexpr auto kPollStep = std::chrono::milliseconds(5);
// How long an ended child gets to go after TERM before it is killed.
constexpr auto kTermGrace = std::chrono::milliseconds(500);

bool isExecutableFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

}  // namespace

ZynChildProcess::~ZynChildProcess() {
    if (isRunning()) terminate();
}

bool ZynChildProcess::start(const CString& program, const std::vector<CString>& arguments) {
    if (isRunning()) return false;
    exitCode_ = -1;
    const std::string path = zynNativePath(program.GetString());
    // A relative path would depend on the current folder, and a bare name on PATH.
    if (path.empty() || path.front() != '/' || path.find('\0') != std::string::npos || !isExecutableFile(path))
        return false;

    std::vector<std::string> args;
    args.reserve(arguments.size() + 1);
    args.push_back(path);
    for (const CString& a : arguments) {
        // An argument cannot hold a null byte: it would silently cut the argument short.
        if (std::u16string_view(a.GetString(), std::size_t(a.GetLength())).find(u'\0') != std::u16string_view::npos)
            return false;
        // A file name given as an argument is handed over as its own bytes, as the program's is.
        std::string bytes = zynNativePath(a.GetString());
        args.push_back(std::move(bytes));
    }
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawnattr_t attr;
    if (posix_spawnattr_init(&attr) != 0) return false;
    // A process group of its own (ended as a whole); default signal handling in the child.
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGTERM);
    sigaddset(&defaults, SIGINT);
    sigaddset(&defaults, SIGPIPE);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    posix_spawnattr_setpgroup(&attr, 0);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setsigmask(&attr, &none);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, path.c_str(), nullptr, &attr, argv.data(), environ);
    posix_spawnattr_destroy(&attr);
    if (rc != 0) return false;
    pid_ = pid;
    return true;
}

bool ZynChildProcess::reap(bool block) {
    if (!isRunning()) return true;
    int status = 0;
    pid_t r;
    do {
        r = ::waitpid(pid_, &status, block ? 0 : WNOHANG);
    } while (r < 0 && errno == EINTR);
    if (r == 0) return false;
    if (r == pid_) exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
    pid_ = -1;  // ended, or no longer ours to wait for (r < 0)
    return true;
}

ZynChildProcess::Outcome ZynChildProcess::wait(int timeoutMs, const std::function<bool()>& cancel) {
    if (!isRunning()) return NOT_STARTED;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        if (reap(false)) return EXITED;
        if (cancel && cancel()) {
            terminate();
            return CANCELLED;
        }
        if (timeoutMs >= 0 && std::chrono::steady_clock::now() >= deadline) {
            terminate();
            return TIMED_OUT;
        }
        std::this_thread::sleep_for(kPollStep);
    }
}

void ZynChildProcess::detach() {
    if (!isRunning()) return;
    const pid_t pid = pid_;
    pid_ = -1;
    // Somebody has to wait for it, or it stays behind as a zombie until the program ends.
    std::thread([pid] {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
}

void ZynChildProcess::terminate() {
    if (!isRunning()) return;
    // The whole group: a checker that started helpers of its own leaves none behind.
    ::kill(-pid_, SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + kTermGrace;
    while (!reap(false)) {
        if (std::chrono::steady_clock::now() >= deadline) {
            ::kill(-pid_, SIGKILL);
            reap(true);
            break;
        }
        std::this_thread::sleep_for(kPollStep);
    }
}
