#include "tools/CliSignals.h"

#include "platform/files/TempRegistry.h"

#include <signal.h>

#include <optional>

namespace zynedit {

namespace {

// The hold of the signals for the whole run; the writers' own holds nest inside it.
std::optional<ZynSignalHold> runHold;

}  // namespace

void holdEndingSignals() {
    if (!runHold) runHold.emplace();
}

int heldEndingSignal() { return runHold ? zynHeldSignalPending() : 0; }

void releaseEndingSignals() { runHold.reset(); }

const char* endingSignalName(int signal) {
    switch (signal) {
    case SIGINT: return "SIGINT";
    case SIGTERM: return "SIGTERM";
    case SIGHUP: return "SIGHUP";
    case SIGQUIT: return "SIGQUIT";
    case SIGUSR1: return "SIGUSR1";
    default: return "a signal";
    }
}

}  // namespace zynedit
