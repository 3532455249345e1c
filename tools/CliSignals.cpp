#include "tools/CliSignals.h"

#include <pthread.h>
#include <signal.h>

namespace zynedit {

namespace {

constexpr int kEnding[] = {SIGINT, SIGTERM, SIGHUP};

sigset_t endingSet() {
    sigset_t set;
    sigemptyset(&set);
    for (int s : kEnding) sigaddset(&set, s);
    return set;
}

bool held = false;

}  // namespace

void holdEndingSignals() {
    const sigset_t set = endingSet();
    held = pthread_sigmask(SIG_BLOCK, &set, nullptr) == 0;
}

int heldEndingSignal() {
    if (!held) return 0;
    sigset_t pending;
    sigemptyset(&pending);
    if (sigpending(&pending) != 0) return 0;
    for (int s : kEnding)
        if (sigismember(&pending, s) == 1) return s;
    return 0;
}

void releaseEndingSignals() {
    if (!held) return;
    held = false;
    const sigset_t set = endingSet();
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
}

const char* endingSignalName(int signal) {
    switch (signal) {
    case SIGINT: return "SIGINT";
    case SIGTERM: return "SIGTERM";
    case SIGHUP: return "SIGHUP";
    default: return "a signal";
    }
}

}  // namespace zynedit
