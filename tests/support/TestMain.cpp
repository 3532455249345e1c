// The test programs' main: after every test, all process-wide state (singletons, platform
// services, the host's strings, the UI handler, library settings) is put back as a fresh
// process has it, so no test sees what another left behind.
#include "platform/windows/ProcessState.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {
class ResetProcessState : public testing::EmptyTestEventListener {
    void OnTestEnd(const testing::TestInfo&) override { ZynProcessState::resetAll(); }
};
}  // namespace

int main(int argc, char** argv) {
    // The registry stays in memory: no test reads or writes the user's own settings file
    // (a test that wants a file chooses one itself).
    setenv("ZYNEDIT_REGISTRY_FILE", ":memory:", 1);
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new ResetProcessState);
    return RUN_ALL_TESTS();
}
