// ZynLauncher: starts outside programs and leaves them running, and opens files and
// addresses with the desktop's own choice of program. Every launch of the library goes
// through the one launcher installed here, so a test (or a host that must not start
// anything) puts its own in place with install().
//
// The program and its arguments always travel apart, as an argument vector, and are never
// composed into a command line or handed to a shell: a path or address holding blanks,
// quotes or separators arrives as the one argument it is.
//
//   ZynLauncher::current().start(u"/opt/paint/bin/paint", {u"/home/me/a b.png"});
//   ZynLauncher::current().open(u"https://example.org/help?a=1&b=2");
#pragma once

#include "platform/windows/CString.h"

#include <vector>

class ZynLauncher {
public:
    virtual ~ZynLauncher() = default;

    // Starts `program` (a full path to an executable file) with the arguments and does not
    // wait for it. False when nothing could be started.
    virtual bool start(const CString& program, const std::vector<CString>& arguments) = 0;
    // Opens a file or an address with the program the desktop chooses for it. False when
    // the target is empty or no opener could be started (what the opener then makes of the
    // target is its own affair).
    virtual bool open(const CString& target) = 0;

    // The launcher in use: the installed one, else the system's.
    static ZynLauncher& current();
    // Puts `launcher` in place of the current one (null goes back to the system's) and
    // returns the one it replaces. The caller keeps the launcher alive while installed.
    static ZynLauncher* install(ZynLauncher* launcher);
};

// The system's launcher: posix_spawn with an argument vector; open() hands the target to
// "xdg-open", found on PATH, as its single argument.
class ZynSystemLauncher : public ZynLauncher {
public:
    bool start(const CString& program, const std::vector<CString>& arguments) override;
    bool open(const CString& target) override;

    // The full path of the desktop's opener, empty when it is not installed.
    static CString desktopOpener();
};

// Keeps a launcher installed for the lifetime of a scope and puts the previous one back.
class ZynLauncherScope {
public:
    explicit ZynLauncherScope(ZynLauncher& launcher) : previous_(ZynLauncher::install(&launcher)) {}
    ~ZynLauncherScope() { ZynLauncher::install(previous_); }
    ZynLauncherScope(const ZynLauncherScope&) = delete;
    ZynLauncherScope& operator=(const ZynLauncherScope&) = delete;

private:
    ZynLauncher* previous_;
};
