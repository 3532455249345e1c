// The window layer's own record of each window, shared by the files of the core
// (WindowTree.cpp, MessageQueue.cpp, Input.cpp) and read by dialogs and the script.
// Callers outside the core use CWnd.
#pragma once

#include "platform/windows/Raster.h"
#include "platform/windows/Wnd.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

struct ZynWindowClass {
    CString name;
    UINT style = 0;
    HCURSOR cursor = nullptr;
    HBRUSH background = nullptr;
    HICON icon = nullptr;
};

// A handler another window puts on a window, asked before the window's own (the platform's
// subclassing: a spin takes the arrow keys of its buddy): it answers a message it takes whole.
using ZynMessageFilter = std::function<std::optional<LRESULT>(UINT message, WPARAM wParam, LPARAM lParam)>;

struct ZynWindow {
    HWND hwnd = nullptr;
    CWnd* wnd = nullptr;                 // the object that receives the messages
    std::unique_ptr<CWnd> ownedObject;   // the layer's own object for a window made without one
    ZynWindow* parent = nullptr;         // the desktop for a top-level window
    ZynWindow* owner = nullptr;
    std::vector<ZynWindow*> children;    // in z-order, topmost first
    CString className;
    UINT classStyle = 0;
    HCURSOR classCursor = nullptr;
    HBRUSH classBackground = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    UINT id = 0;
    CString text;
    HFONT font = nullptr;
    CFont* fontObject = nullptr;
    HICON bigIcon = nullptr;
    HICON smallIcon = nullptr;
    HMENU menu = nullptr;
    LONG_PTR userData = 0;
    CRect rect;                          // in the parent's client coordinates
    CRect restoreRect;                   // before a maximise or minimise
    CRect update;                        // the area waiting for WM_PAINT, client coordinates
    bool eraseBackground = false;
    bool redraw = true;
    SCROLLINFO scroll[2];
    bool scrollShown[2] = {false, false};
    std::map<const std::type_info*, std::shared_ptr<void>> models;
    std::unique_ptr<ZynRaster> raster;   // a top-level window's pixels, its children's too
    std::vector<std::pair<HWND, ZynMessageFilter>> filters;  // by the window that put each, in order

    bool destroying = false;             // DestroyWindow has begun: IsWindow answers false
    bool finalPending = false;           // WM_NCDESTROY waits for the outermost call to return
    int depth = 0;                       // messages to this window on the stack

    bool isChild() const { return (style & WS_CHILD) != 0; }
    bool visible() const { return (style & WS_VISIBLE) != 0; }
    bool enabled() const { return (style & WS_DISABLED) == 0; }
};

namespace ZynWindows {
// The live record of a handle, or null (destroyed windows answer null unless asked with
// evenDestroying while their final message is still pending).
ZynWindow* find(HWND hwnd, bool evenDestroying = false);
ZynWindow* desktop();
// The frame widths around a window's client area, from its styles.
CRect clientInset(const ZynWindow& w);
// The screen position of a window's client origin.
CPoint clientOrigin(const ZynWindow& w);
CRect screenRect(const ZynWindow& w);
// The deepest visible, enabled window under a screen point.
ZynWindow* windowFromPoint(const CPoint& screen);
const ZynWindowClass* findClass(const CString& name);
// Called by the core when a window goes away: drops its timers, focus, capture and
// queued messages.
void forgetInput(HWND hwnd);
void forgetQueued(HWND hwnd);
// Sends WM_PAINT to every window with an update area; answers how many were painted.
int paintPending();
// Messages on the stack: a destroyed window's last message and the freeing of its object
// wait until the outermost dispatch returns.
void enterDispatch();
void leaveDispatch();
ZynWindow* create(CWnd* object, const CREATESTRUCT& cs, ZynWindow* parent, ZynWindow* owner);
void destroy(ZynWindow* w);
void moveInZOrder(ZynWindow* w, HWND after);
bool isAncestorOf(const ZynWindow* ancestor, const ZynWindow* w);
void registerClass(const ZynWindowClass& c);
// Puts setter's filter on target (replacing one setter put before), or takes it off.
void setFilter(HWND target, HWND setter, ZynMessageFilter filter);
void removeFilter(HWND target, HWND setter);
CRect& workArea();
void resetTree();
void resetInput();
void resetQueue();
// Back to a fresh process: every window destroyed, queues and tables emptied.
void reset();
// Windows alive, for tests that check nothing leaks.
int liveCount();
}  // namespace ZynWindows

// Holds the outermost-call rule for a member call that sends notifications: a window
// destroyed meanwhile (its model with it) is freed only when the scope ends.
struct ZynDispatchScope {
    ZynDispatchScope() { ZynWindows::enterDispatch(); }
    ~ZynDispatchScope() { ZynWindows::leaveDispatch(); }
    ZynDispatchScope(const ZynDispatchScope&) = delete;
    ZynDispatchScope& operator=(const ZynDispatchScope&) = delete;
};
