// The signals that end the program from outside (SIGINT from Ctrl-C, SIGQUIT from Ctrl-\,
// SIGTERM, SIGHUP, SIGUSR1), held back while a site run writes: the run looks between its
// steps whether one came, and then takes away everything it made before the signal is let
// through and ends the program with its own status (a shell shows 128 + its number). A signal
// whose action was "ignore" when the program started (nohup, a script's background job) stays
// ignored for the whole run. The hold is platform/files' ZynSignalHold, whose clean-up
// (TempRegistry.h) runs when the signal is let through.
#pragma once

namespace zynedit {

// Holds the ending signals back from now on (for this thread, where the runs are made).
void holdEndingSignals();
// The ending signal that came while they were held, or 0.
int heldEndingSignal();
// Lets them through again: one that came meanwhile ends the program now, as it would have.
void releaseEndingSignals();

}  // namespace zynedit
