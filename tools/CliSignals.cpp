#include "tools/CliSignals.h"

#include "platform/files/TempRegistry.h"

#include <signal.h>

#include <optional>

namespace zynedit {

namespace {

// The hold of the signals for the whole run; the writers' own holds nest inside it.
std::optional<ZynSignalHold> runHold;

// A signal whose action is "ignore" (nohup, a script's background job): the kernel still
// queues it while it is held, and it must not be taken for one that asks the run to stop.
bool ignored(int signal) {
    struct sigaction action {};
    return ::sigaction(signal, nullptr, &action) == 0 && action.sa_handler == SIG_IGN;
}

// Takes a held signal that waits off the queue, so that the next look sees the others.
void drop(int signal) {
    sigset_t one;
    sigemptyset(&one);
    sigaddset(&one, signal);
    const timespec now{0, 0};
    ::sigtimedwait(&one, nullptr, &now);
}

}  // namespace

void holdEndingSignals() {
    if (!runHold) runHold.emplace();
}

int heldEndingSignal() {
    if (!runHold) return 0;
    for (int signal; (signal = zynHeldSignalPending()) != 0;) {
        if (!ignored(signal)) return signal;
        drop(signal);
    }
    return 0;
}

void releaseEndingSignals() { runHold.reset(); }

}  // namespace zynedit
