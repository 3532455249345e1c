// Running zynedit as a process in a scratch folder of its own, and making page bytes in a
// charset with the library's converter.
#pragma once

#include "platform/common/CodeConv.h"
#include "platform/windows/CString.h"
#include "support/TreeSnapshot.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace cli_test {

namespace fs = std::filesystem;

struct RunResult {
    int status = -1;  // the exit status; -1 when the program did not exit normally
    std::string out;
    std::string err;
};

// UTF-8 text as bytes of a charset (CodeConv codes); line ends are kept.
inline std::string encode(const std::string& utf8, int charset) {
    const CString text = CString::fromUtf8(utf8);
    CodeConv converter(charset, CodeConv::NEWLINE_OWN);
    const char* bytes = converter.Export(text.GetString(), text.GetLength(), charset, CodeConv::NEWLINE_OWN);
    EXPECT_NE(bytes, nullptr) << "the test text cannot be written in charset " << charset;
    return bytes ? std::string(bytes, converter.GetExportLength()) : std::string();
}

// The number of line ends in a text.
inline int lineCount(const std::string& text) {
    int lines = 0;
    for (char c : text) lines += c == '\n';
    return lines;
}

// In a child about to start the program: every signal's disposition back to its default and
// none blocked, whatever the test program inherited (nohup and a shell's background jobs
// start it with SIGHUP or SIGINT ignored, which an exec would pass on).
inline void defaultSignalsForChild() {
    for (int signal = 1; signal < NSIG; ++signal)
        if (signal != SIGKILL && signal != SIGSTOP) ::signal(signal, SIG_DFL);
    sigset_t none;
    ::sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
}

// The program under test: the build's own zynedit, or the one ZYNEDIT_UNDER_TEST names (CI
// runs these tests once more against the Release program as the install ships it).
inline std::string zyneditProgram() {
    const char* named = std::getenv("ZYNEDIT_UNDER_TEST");
    return named && *named ? std::string(named) : std::string(ZYN_ZYNEDIT_PATH);
}

// In a child: the program under test started in its place with args, its signals as
// defaultSignalsForChild() leaves them but for those ignored (as nohup starts a program);
// exit status 127 when it cannot be started.
[[noreturn]] inline void execZynedit(const std::vector<std::string>& args, const std::vector<int>& ignored = {}) {
    defaultSignalsForChild();
    for (const int signal : ignored) ::signal(signal, SIG_IGN);
    std::vector<std::string> all = {zyneditProgram()};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
}

// The program under test as a user other than the test's starts it: a copy, with its modules
// and resource file, in a folder every user reaches (made once, taken away at the end); the
// program itself where the copy could not be made.
std::string zyneditProgramForOtherUsers();

// A file the program preloads (a stand-in of the tests), for a program run as another user:
// a copy beside that program's, for the same reason. The file itself when the copy could not be
// made.
std::string preloadForOtherUsers(const std::string& library);

class CliTest : public testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("zynedit_cli_" + std::to_string(::getpid()) + "_" +
               testing::UnitTest::GetInstance()->current_test_info()->name());
        zyntest::removeTree(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        EXPECT_TRUE(zyntest::removeTree(dir)) << "the scratch folder " << dir << " could not be taken away";
        // Run against the shipped program, these tests are counted as tests of the program.
        const char* shipped = std::getenv("ZYNEDIT_UNDER_TEST");
        if (shipped && *shipped && !IsSkipped()) {
            EXPECT_TRUE(started_) << "a test of the program that never started it (write it as an in-process test)";
        }
    }

    void write(const std::string& name, const std::string& bytes) const {
        fs::create_directories((dir / name).parent_path());
        std::ofstream out(dir / name, std::ios::binary);
        out << bytes;
    }
    std::string read(const std::string& name) const {
        std::ifstream in(dir / name, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    bool exists(const std::string& name) const { return fs::exists(dir / name); }

    // Runs zynedit with the arguments in the scratch folder; `env`: NAME=VALUE settings of
    // its environment besides the test's own; `user`: not 0, run as that user (and its group
    // of the same number, and `groups`), which only a test running as root may ask.
    RunResult run(const std::vector<std::string>& args, const std::vector<std::string>& env = {}, uid_t user = 0,
                  const std::vector<gid_t>& groups = {}) const {
        RunResult result;
        started_ = true;
        const fs::path outFile = dir / ".stdout", errFile = dir / ".stderr";
        std::string program = user != 0 ? zyneditProgramForOtherUsers() : zyneditProgram();
        std::vector<std::string> settings(env);
        if (user != 0)
            for (std::string& setting : settings)
                if (setting.rfind("LD_PRELOAD=", 0) == 0)
                    setting = "LD_PRELOAD=" + preloadForOtherUsers(setting.substr(std::string("LD_PRELOAD=").size()));
        const pid_t child = ::fork();
        if (child == 0) {
            if (::chdir(dir.c_str()) != 0) ::_exit(126);
            const int out = ::open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (out < 0 || err < 0) ::_exit(126);
            for (const std::string& setting : settings) {
                const std::size_t equals = setting.find('=');
                ::setenv(setting.substr(0, equals).c_str(), setting.substr(equals + 1).c_str(), 1);
            }
            ::dup2(out, 1);
            ::dup2(err, 2);
            if (user != 0 && (::setgroups(groups.size(), groups.data()) != 0 ||
                              ::setresgid(gid_t(user), gid_t(user), gid_t(user)) != 0 ||
                              ::setresuid(user, user, user) != 0))
                ::_exit(126);
            defaultSignalsForChild();
            std::vector<char*> argv;
            argv.push_back(program.data());
            std::vector<std::string> copies(args);
            for (std::string& a : copies) argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execv(program.c_str(), argv.data());
            ::_exit(127);
        }
        int status = 0;
        if (child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status))
            result.status = WEXITSTATUS(status);
        result.out = read(".stdout");
        result.err = read(".stderr");
        fs::remove(outFile);
        fs::remove(errFile);
        return result;
    }

    // For a test that starts the program by its own hand (fork and exec) rather than by run().
    void startsTheProgram() const { started_ = true; }

    fs::path dir;

private:
    mutable bool started_ = false;
};

}  // namespace cli_test
