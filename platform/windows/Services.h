// Process-wide platform services with settable values: the clock, the keyboard's Insert
// toggle, the beep, system metrics and the wait cursor. The host sets them; tests set
// them and reset them after each test.
#pragma once

#include "platform/windows/ZynTypes.h"

#include <cstdint>

namespace ZynPlatform {

// Milliseconds since an arbitrary start (GetTickCount); a fixed value once set.
DWORD tickCount();
void setTickCount(DWORD ms);       // fixes the clock
void advanceTickCount(DWORD ms);   // moves a fixed clock on
// Seconds since 1970 for file times and autosave comparisons; fixed once set.
std::int64_t now();
void setNow(std::int64_t seconds);

// The keyboard's Insert toggle: true while overwriting.
bool insertKeyToggled();
void setInsertKeyToggled(bool on);

// MessageBeep: counted, never sounded.
void beep(UINT type = 0);
int beepCount();

// GetSystemMetrics by index; unknown metrics answer 0.
int systemMetric(int index);
void setSystemMetric(int index, int value);

// The wait cursor shown during long operations; nested begins count.
void beginWaitCursor();
void endWaitCursor();
int waitCursorDepth();

// Back to the values of a fresh process.
void reset();

}  // namespace ZynPlatform

constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;
constexpr int SM_CXVSCROLL = 2;
constexpr int SM_CYHSCROLL = 3;
constexpr int SM_CXDRAG = 68;
constexpr int SM_CYDRAG = 69;

inline void MessageBeep(UINT type) { ZynPlatform::beep(type); }
inline DWORD GetTickCount() { return ZynPlatform::tickCount(); }
inline int GetSystemMetrics(int index) { return ZynPlatform::systemMetric(index); }

// Shows the wait cursor for its lifetime.
class CWaitCursor {
public:
    CWaitCursor() { ZynPlatform::beginWaitCursor(); }
    ~CWaitCursor() { ZynPlatform::endWaitCursor(); }
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;
    void Restore() {}
};
