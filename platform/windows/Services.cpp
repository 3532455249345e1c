#include "platform/windows/Services.h"

#include <chrono>
#include <map>
#include <optional>

namespace {

struct State {
    std::optional<DWORD> tick;
    std::optional<std::int64_t> now;
    bool insertToggled = false;
    int beeps = 0;
    std::map<int, int> metrics;
    int waitDepth = 0;
};

State& state() {
    static State s;
    return s;
}

const std::map<int, int>& defaultMetrics() {
    static const std::map<int, int> m = {
        {SM_CXSCREEN, 1920}, {SM_CYSCREEN, 1080}, {SM_CXVSCROLL, 17},
        {SM_CYHSCROLL, 17},  {SM_CXDRAG, 4},      {SM_CYDRAG, 4},
    };
    return m;
}

}  // namespace

namespace ZynPlatform {

DWORD tickCount() {
    if (state().tick) return *state().tick;
    using namespace std::chrono;
    return static_cast<DWORD>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void setTickCount(DWORD ms) { state().tick = ms; }

void advanceTickCount(DWORD ms) { state().tick = tickCount() + ms; }

std::int64_t now() {
    if (state().now) return *state().now;
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

void setNow(std::int64_t seconds) { state().now = seconds; }

bool insertKeyToggled() { return state().insertToggled; }

void setInsertKeyToggled(bool on) { state().insertToggled = on; }

void beep(UINT) { ++state().beeps; }

int beepCount() { return state().beeps; }

int systemMetric(int index) {
    auto it = state().metrics.find(index);
    if (it != state().metrics.end()) return it->second;
    auto d = defaultMetrics().find(index);
    return d == defaultMetrics().end() ? 0 : d->second;
}

void setSystemMetric(int index, int value) { state().metrics[index] = value; }

void beginWaitCursor() { ++state().waitDepth; }

void endWaitCursor() {
    if (state().waitDepth > 0) --state().waitDepth;
}

int waitCursorDepth() { return state().waitDepth; }

void reset() { state() = State(); }

}  // namespace ZynPlatform
