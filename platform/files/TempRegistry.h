// The temporary files and folders of this process, removed when a signal stops it. Every
// writer of platform/files marks the temporary file it makes beside a target (and a write
// run the folders it made and the files it keeps for restoring) while it exists; once a
// program has called zynRemoveTempsOnSignals, an interrupt, a hang-up or a termination
// first removes every marked file and every marked folder left empty, then ends the
// program with the signal's own status. The targets are left as they were: the step that
// puts files in place runs with those signals held (ZynSignalHold), so it is never cut.
//
// The list is kept in blocks that are never freed, and the handler only reads it and calls
// unlink and rmdir, which are safe in a signal handler.
#pragma once

#include <signal.h>

#include <functional>
#include <string>

// Installs the handler for SIGINT, SIGTERM, SIGHUP, SIGQUIT and SIGUSR1 (a signal the program was started
// with ignored stays ignored). Once per process; later calls do nothing.
void zynRemoveTempsOnSignals();

// A temporary file or folder, removed on a signal while the mark lives. Forgetting it (the
// destructor, forget(), or a mark moved over it) leaves the path alone.
class ZynTempMark {
public:
    ZynTempMark() = default;
    // folder: the path is a folder made for the run, removed only when it is empty by then.
    explicit ZynTempMark(const std::string& path, bool folder = false);
    ~ZynTempMark();
    ZynTempMark(ZynTempMark&& other) noexcept;
    ZynTempMark& operator=(ZynTempMark&& other) noexcept;
    ZynTempMark(const ZynTempMark&) = delete;
    ZynTempMark& operator=(const ZynTempMark&) = delete;

    void forget();
    bool marked() const { return slot_ != nullptr; }

private:
    void* slot_ = nullptr;
};

// Holds SIGINT, SIGTERM, SIGHUP, SIGQUIT and SIGUSR1 for this thread while it lives: a signal that comes
// meanwhile is handled when the hold ends. For the steps that must be whole (making a
// temporary file and marking it; renaming files into place and forgetting their marks).
class ZynSignalHold {
public:
    ZynSignalHold();
    ~ZynSignalHold();
    ZynSignalHold(const ZynSignalHold&) = delete;
    ZynSignalHold& operator=(const ZynSignalHold&) = delete;

private:
    sigset_t previous_;  // the thread's signal mask before
};

// The signal of those a hold holds (SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1) that came while it was held
// and waits for the hold to end, or 0: a long step under a hold looks between its parts
// whether to stop.
int zynHeldSignalPending();
// The name of such a signal in the form a user types it ("SIGTERM"); "a signal" for another.
const char* zynHeldSignalName(int signal);

// Makes something new under a short free name in the folder of target: "." + tag + "-" and
// six random letters (".tmp-a8Fk2q"), so that it fits wherever target's own name fits.
// make(path) creates it and answers 0, or an errno value; a name taken (EEXIST) tries
// another. Answers the path made, marked in mark, or empty with errno set.
std::string zynMakeBeside(const std::string& target, const char* tag,
                          const std::function<int(const std::string&)>& make, ZynTempMark& mark);
