/*
 * Answers platform queries from one process-wide State whose values can be overridden. Each clock
 * runs from the system until it is set, then stands still; metrics and colours are looked up among
 * the overrides first, then in constant default tables. Counters for beeps, wait cursors and
 * repeated stamps live in the same State, so reset() clears them all by assigning a new one.
 * Nothing here locks, so calls from several threads need their own ordering.
 */
#include "platform/windows/Services.h"
#include "platform/windows/ClockListener.h"

#include <chrono>
#include <climits>
#include <map>
#include <optional>

#include <unistd.h>

namespace {

struct State {
    std::optional<DWORD> tick;
    std::optional<std::int64_t> now;
    std::optional<std::int64_t> lastStamp;
    int stampCounter = 0;
    bool insertToggled = false;
    int beeps = 0;
    std::map<int, int> metrics;
    std::map<int, COLORREF> colors;
    int waitDepth = 0;
};

// Held outside State, so reset() neither removes the listener nor calls it.
void (*g_clockListener)() = nullptr;

// Built on first use, so static initialisers elsewhere can call these services in whatever order
// they run.
State& state() {
    static State s;
    return s;
}

const std::map<int, int>& defaultMetrics() {
    // Entries are independent: the full-screen height of 1061 is 1080 less the 19 of a caption,
    // but overriding either of those leaves it as it is.
    static const std::map<int, int> m = {
        {SM_CXSCREEN, 1920},   {SM_CYSCREEN, 1080},   {SM_CXVSCROLL, 17},    {SM_CYHSCROLL, 17},
        {SM_CYCAPTION, 19},    {SM_CXBORDER, 1},      {SM_CYBORDER, 1},      {SM_CXDLGFRAME, 3},
        {SM_CYDLGFRAME, 3},    {SM_CYVTHUMB, 17},     {SM_CXHTHUMB, 17},     {SM_CXICON, 32},
        {SM_CYICON, 32},       {SM_CXCURSOR, 32},     {SM_CYCURSOR, 32},     {SM_CYMENU, 19},
        {SM_CXFULLSCREEN, 1920}, {SM_CYFULLSCREEN, 1061}, {SM_CYVSCROLL, 17}, {SM_CXHSCROLL, 17},
        {SM_MOUSEPRESENT, 1},  {SM_SWAPBUTTON, 0},    {SM_CXMIN, 112},       {SM_CYMIN, 27},
        {SM_CXSIZE, 18},       {SM_CYSIZE, 18},       {SM_CXFRAME, 4},       {SM_CYFRAME, 4},
        {SM_CXMINTRACK, 112},  {SM_CYMINTRACK, 27},   {SM_CXDOUBLECLK, 4},   {SM_CYDOUBLECLK, 4},
        {SM_DBCSENABLED, 1},   {SM_CMOUSEBUTTONS, 3}, {SM_CXEDGE, 2},        {SM_CYEDGE, 2},
        {SM_CXSMICON, 16},     {SM_CYSMICON, 16},     {SM_CXDRAG, 4},        {SM_CYDRAG, 4},
    };
    return m;
}

// The classic scheme, by COLOR_* index (0x00BBGGRR).
const std::map<int, COLORREF>& defaultColors() {
    // Index 25 has no entry and so answers 0, like an unknown index.
    static const std::map<int, COLORREF> m = {
        {0, RGB(192, 192, 192)},  {1, RGB(0, 128, 128)},    {2, RGB(0, 0, 128)},      {3, RGB(128, 128, 128)},
        {4, RGB(192, 192, 192)},  {5, RGB(255, 255, 255)},  {6, RGB(0, 0, 0)},        {7, RGB(0, 0, 0)},
        {8, RGB(0, 0, 0)},        {9, RGB(255, 255, 255)},  {10, RGB(192, 192, 192)}, {11, RGB(192, 192, 192)},
        {12, RGB(128, 128, 128)}, {13, RGB(0, 0, 128)},     {14, RGB(255, 255, 255)}, {15, RGB(192, 192, 192)},
        {16, RGB(128, 128, 128)}, {17, RGB(128, 128, 128)}, {18, RGB(0, 0, 0)},       {19, RGB(192, 192, 192)},
        {20, RGB(255, 255, 255)}, {21, RGB(0, 0, 0)},       {22, RGB(223, 223, 223)}, {23, RGB(0, 0, 0)},
        {24, RGB(255, 255, 225)}, {26, RGB(0, 0, 255)},     {27, RGB(16, 132, 208)},  {28, RGB(181, 181, 181)},
        {29, RGB(0, 0, 128)},     {30, RGB(192, 192, 192)},
    };
    return m;
}

}  // namespace

namespace ZynPlatform {

DWORD tickCount() {
    if (state().tick) return *state().tick;
    using namespace std::chrono;
    // The cast keeps the low 32 bits, so the count wraps after about 49.7 days; compare ticks by
    // unsigned difference.
    return static_cast<DWORD>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void setTickCount(DWORD ms) {
    state().tick = ms;
    // Called after the new value is stored, so the listener already reads it from tickCount().
    if (g_clockListener) g_clockListener();
}

void advanceTickCount(DWORD ms) {
    // On a running clock this also fixes it, at the present count plus ms. A clock fixed at 1000
    // and advanced by 250 reads 1250.
    state().tick = tickCount() + ms;
    if (g_clockListener) g_clockListener();
}

void setClockListener(void (*listener)()) { g_clockListener = listener; }

std::int64_t now() {
    if (state().now) return *state().now;
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

// Independent of the tick count: moving one clock leaves the other alone, and the listener is not
// told.
void setNow(std::int64_t seconds) { state().now = seconds; }

int sameStampCounter(std::int64_t stamp) {
    State& s = state();
    // Only the latest stamp is remembered: 100, 100, 101, 100 give 0, 1, 0, 0.
    if (s.lastStamp && *s.lastStamp == stamp) return ++s.stampCounter;
    s.lastStamp = stamp;
    s.stampCounter = 0;
    return 0;
}

bool insertKeyToggled() { return state().insertToggled; }

void setInsertKeyToggled(bool on) { state().insertToggled = on; }

void beep(UINT) { ++state().beeps; }

int beepCount() { return state().beeps; }

int systemMetric(int index) {
    auto it = state().metrics.find(index);
    // Tested by presence, not by value, so an override of 0 hides the default.
    if (it != state().metrics.end()) return it->second;
    auto d = defaultMetrics().find(index);
    return d == defaultMetrics().end() ? 0 : d->second;
}

void setSystemMetric(int index, int value) { state().metrics[index] = value; }

COLORREF sysColor(int index) {
    auto it = state().colors.find(index);
    if (it != state().colors.end()) return it->second;
    auto d = defaultColors().find(index);
    return d == defaultColors().end() ? 0 : d->second;
}

// The mask clears the top byte, keeping stored colours in the form 0x00BBGGRR.
void setSysColor(int index, COLORREF color) { state().colors[index] = color & 0xFFFFFF; }

void beginWaitCursor() { ++state().waitDepth; }

void endWaitCursor() {
    // An end without a begin stays at 0, as when reset() runs while a CWaitCursor is alive.
    if (state().waitDepth > 0) --state().waitDepth;
}

int waitCursorDepth() { return state().waitDepth; }

void reset() { state() = State(); }

std::string programFolder() {
    char buffer[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof(buffer));
    // readlink writes no terminating null, hence the explicit length below. A completely filled
    // buffer may hold a cut path, so it counts as failure.
    if (n <= 0 || static_cast<std::size_t>(n) >= sizeof(buffer)) return {};
    std::string path(buffer, static_cast<std::size_t>(n));
    const std::size_t slash = path.rfind('/');
    // The folder comes without its trailing slash: /opt/app/prog gives /opt/app.
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

}  // namespace ZynPlatform
