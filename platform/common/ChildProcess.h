// ZynChildProcess: the library's one way to start an outside program. The program and its
// arguments are passed apart, as an argument vector (posix_spawn, never a shell), so no
// text given as an argument can add arguments or commands. The child gets a process group
// of its own, so that ending it also ends what it started.
//
//   ZynChildProcess child;
//   if (child.start(u"/opt/tool/bin/tool", {u"page.html"}))
//       child.wait(timeoutMs, [&] { return userCancelled(); });  // ends the child on either
#pragma once

#include "platform/windows/CString.h"

#include <functional>
#include <sys/types.h>
#include <vector>

class ZynChildProcess {
public:
    enum Outcome {
        NOT_STARTED = 0,  // nothing to wait for
        EXITED = 1,       // the program ended by itself (exitCode() holds its status)
        TIMED_OUT = 2,    // it ran past the time-out and was ended
        CANCELLED = 3,    // the caller cancelled and it was ended
    };

    ZynChildProcess() = default;
    // A child still running is ended.
    ~ZynChildProcess();
    ZynChildProcess(const ZynChildProcess&) = delete;
    ZynChildProcess& operator=(const ZynChildProcess&) = delete;

    // Starts `program` (a full path to an executable file; never looked up in PATH) with the
    // arguments as given, in the caller's environment and current folder. False, with
    // nothing started, when the path is not absolute, not an executable regular file, or
    // the system refuses.
    bool start(const CString& program, const std::vector<CString>& arguments);
    bool isRunning() const { return pid_ > 0; }

    // Waits until the child ends, at most `timeoutMs` milliseconds (negative: without
    // limit), asking `cancel` (when given) every few milliseconds. On time-out or cancel the
    // child and its process group are ended (TERM, then KILL when it does not end soon).
    Outcome wait(int timeoutMs, const std::function<bool()>& cancel = {});
    // Ends the child now (as on time-out).
    void terminate();
    // Lets the child run on by itself: this object forgets it (and will not end it), and the
    // child is reaped in the background when it ends.
    void detach();
    // The exit status of a child that EXITED (128 + signal when a signal ended it).
    int exitCode() const { return exitCode_; }

private:
    // Reaps the child without blocking; true when it has ended.
    bool reap(bool block);

    pid_t pid_ = -1;
    int exitCode_ = -1;
};
