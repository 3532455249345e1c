// Process-wide platform services with settable values: the clock, the keyboard's Insert
// toggle, the beep, system metrics and the wait cursor. The host sets them; tests set
// them and reset them after each test.
#pragma once

#include "platform/windows/ZynTypes.h"

#include <cstdint>
#include <string>

namespace ZynPlatform {

// The folder of the running program (empty when it cannot be known).
std::string programFolder();

// Milliseconds since an arbitrary start (GetTickCount); a fixed value once set.
DWORD tickCount();
void setTickCount(DWORD ms);       // fixes the clock
void advanceTickCount(DWORD ms);   // moves a fixed clock on
// Seconds since 1970 for file times and autosave comparisons; fixed once set.
std::int64_t now();
void setNow(std::int64_t seconds);
// The counter of time stamps that name things (layout parts numbered when they are
// dropped), so that two names made within one second differ: 0 the first time a stamp is
// given, then 1, 2, ... while the same stamp is given again; another stamp starts again at
// 0. One for the process; reset() clears it.
int sameStampCounter(std::int64_t stamp);

// The keyboard's Insert toggle: true while overwriting.
bool insertKeyToggled();
void setInsertKeyToggled(bool on);

// MessageBeep: counted, never sounded.
void beep(UINT type = 0);
int beepCount();

// GetSystemMetrics by index; unknown metrics answer 0. The defaults are those of a
// 1920 x 1080 screen in the classic window style: borders 1, dialog frames 3, sizing
// frames 4, edges 2, scroll bars 17, captions 19, menus 19, icons and cursors 32 (small
// icons 16), drag and double-click rectangles 4, three mouse buttons, double-byte text on.
int systemMetric(int index);
void setSystemMetric(int index, int value);

// GetSysColor by COLOR_* index: the classic grey scheme (button face RGB(192, 192, 192),
// window white, window text black, highlight RGB(0, 0, 128), ...); unknown indexes answer 0.
COLORREF sysColor(int index);
void setSysColor(int index, COLORREF color);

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
constexpr int SM_CYCAPTION = 4;
constexpr int SM_CXBORDER = 5;
constexpr int SM_CYBORDER = 6;
constexpr int SM_CXDLGFRAME = 7;
constexpr int SM_CYDLGFRAME = 8;
constexpr int SM_CXFIXEDFRAME = SM_CXDLGFRAME;
constexpr int SM_CYFIXEDFRAME = SM_CYDLGFRAME;
constexpr int SM_CYVTHUMB = 9;
constexpr int SM_CXHTHUMB = 10;
constexpr int SM_CXICON = 11;
constexpr int SM_CYICON = 12;
constexpr int SM_CXCURSOR = 13;
constexpr int SM_CYCURSOR = 14;
constexpr int SM_CYMENU = 15;
constexpr int SM_CXFULLSCREEN = 16;
constexpr int SM_CYFULLSCREEN = 17;
constexpr int SM_CYVSCROLL = 20;
constexpr int SM_CXHSCROLL = 21;
constexpr int SM_MOUSEPRESENT = 19;
constexpr int SM_SWAPBUTTON = 23;
constexpr int SM_CXMIN = 28;
constexpr int SM_CYMIN = 29;
constexpr int SM_CXSIZE = 30;
constexpr int SM_CYSIZE = 31;
constexpr int SM_CXFRAME = 32;
constexpr int SM_CYFRAME = 33;
constexpr int SM_CXSIZEFRAME = SM_CXFRAME;
constexpr int SM_CYSIZEFRAME = SM_CYFRAME;
constexpr int SM_CXMINTRACK = 34;
constexpr int SM_CYMINTRACK = 35;
constexpr int SM_CXDOUBLECLK = 36;
constexpr int SM_CYDOUBLECLK = 37;
constexpr int SM_DBCSENABLED = 42;
constexpr int SM_CMOUSEBUTTONS = 43;
constexpr int SM_CXEDGE = 45;
constexpr int SM_CYEDGE = 46;
constexpr int SM_CXSMICON = 49;
constexpr int SM_CYSMICON = 50;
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
