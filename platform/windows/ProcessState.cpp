/*
 * Keeps a list of undo functions without duplicates and runs it backwards before clearing the
 * platform's own state.
 */
#include "platform/windows/ProcessState.h"

#include "platform/windows/Resources.h"
#include "platform/windows/Services.h"
#include "platform/windows/UiHandler.h"

#include <algorithm>
#include <vector>

namespace {
std::vector<void (*)()>& resets() {
    static std::vector<void (*)()> r;
    return r;
}
}  // namespace

void ZynProcessState::registerReset(void (*reset)()) {
    auto& r = resets();
    if (reset && std::find(r.begin(), r.end(), reset) == r.end()) r.push_back(reset);
}

void ZynProcessState::resetAll() {
    // Later registrations may depend on earlier ones: undo them first.
    auto r = resets();
    // r is a copy, so a reset that registers another cannot disturb this loop; the list itself
    // stays filled for the next call.
    for (auto it = r.rbegin(); it != r.rend(); ++it) (*it)();
    ZynPlatform::reset();
    ZynResources::clear();
    ZynUi::setHandler(nullptr);
}
