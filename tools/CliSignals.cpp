#include "tools/CliSignals.h"

#include "platform/files/TempRegistry.h"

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

}  // namespace zynedit
