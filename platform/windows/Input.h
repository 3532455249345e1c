// Read-back of the window layer's input state for tests and hosts: the caret, the
// keyboard layouts activated, the key table. The calls themselves are declared in Wnd.h.
#pragma once

#include "platform/windows/Arrays.h"
#include "platform/windows/Wnd.h"

struct ZynCaretState {
    HWND owner = nullptr;
    CBitmap* bitmap = nullptr;  // a caret made from a monochrome bitmap
    CSize size;
    bool gray = false;
    CPoint pos;
    int hideCount = 0;          // shown while 0
    bool visible() const { return owner && hideCount == 0; }
};

const ZynCaretState& zynCaret();
BOOL DestroyCaret();
// Every layout activated, in order.
const CArray<HKL>& zynKeyboardActivations();
// Presses or releases a key in the key table directly (a host's own input).
void zynSetKeyDown(UINT vk, bool down);

namespace ZynWindows {
void postDueTimers();
void timerTaken(HWND hwnd, UINT_PTR id);
void noteInputTaken(const MSG& m);
// Queues a message without waking timers.
void postRaw(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Removes queued messages for a window (all of one message and wParam).
void dropQueued(HWND hwnd, UINT message, WPARAM wParam);
}  // namespace ZynWindows

// Posts a mouse message at a screen point to the capture window or the window under it
// (a second press becomes a double-click on classes with CS_DBLCLKS); false when no
// window is there.
bool zynPostMouse(UINT message, const CPoint& screen, UINT keys);
namespace ZynWindows {
int queuedCount();
}
