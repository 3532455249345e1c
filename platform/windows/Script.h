// The script API: one queue of input (mouse, keys, closing a window, time passing) and of
// steps on controls by id (set text, pick a row or item, tick, click, pick a tab, send a
// notification) that modal loops consume instead of waiting for a person: DoModal,
// TrackPopupMenu, drag loops and bounded pumps. Steps may be keyed by a dialog's template
// id or class name ("when dialog 1573 opens: click 20909, then OK"); a loop whose dialog
// has keyed steps takes only those, any other loop takes the unkeyed ones. Message boxes
// raised meanwhile are answered from the scripted UI handler's queue. Steps that could not
// apply (missing or disabled control, a step the control does not take) are listed.
#pragma once

#include "platform/windows/Arrays.h"
#include "platform/windows/UiHandler.h"
#include "platform/windows/Wnd.h"

#include <functional>

enum class ZynStepKind {
    // Input.
    MouseMove, Press, Release, Click, DoubleClick, RightClick, Key, Chars, Close, Wait,
    Wheel,
    // Steps on controls by id.
    SetText, Pick, PickText, Tick, ClickControl, PickTab, Notify, Command, Expand, Collapse,
    // Menus being tracked.
    MenuPick, MenuCancel,
};

// Modifier flags of key steps.
constexpr UINT ZYN_SHIFT = 0x1;
constexpr UINT ZYN_CONTROL = 0x2;
constexpr UINT ZYN_ALT = 0x4;

struct ZynStep {
    ZynStepKind kind = ZynStepKind::Wait;
    UINT control = 0;       // control id; for mouse steps the point is in its client area
    CString text;
    int index = -1;         // row, item or tab; check state for Tick; the wheel's turn
    UINT code = 0;          // notification code, command id, virtual key, menu command
    UINT keys = 0;          // MK_* flags of mouse steps, ZYN_* modifiers of key steps
    UINT button = MK_LBUTTON;
    CPoint point;           // screen point, or client point of the control
    bool hasPoint = false;
    CString describe() const;
};

// Who is running a loop: a dialog's template id and class name (either may be empty).
struct ZynLoopKey {
    UINT templateId = 0;
    CString className;
};

class ZynScriptBuilder {
public:
    explicit ZynScriptBuilder(const CString& key) : key_(key) {}
    // Steps on controls.
    ZynScriptBuilder& setText(UINT id, const CString& text);
    ZynScriptBuilder& pick(UINT id, int index);
    ZynScriptBuilder& pickText(UINT id, const CString& text);
    ZynScriptBuilder& tick(UINT id, int state = BST_CHECKED);
    ZynScriptBuilder& click(UINT id);
    ZynScriptBuilder& ok() { return click(IDOK); }
    ZynScriptBuilder& cancel() { return click(IDCANCEL); }
    ZynScriptBuilder& pickTab(UINT id, int index);
    ZynScriptBuilder& notify(UINT id, UINT code);
    ZynScriptBuilder& command(UINT id);
    ZynScriptBuilder& expand(UINT id, const CString& itemText);
    ZynScriptBuilder& collapse(UINT id, const CString& itemText);
    // Input.
    ZynScriptBuilder& mouseMove(const CPoint& screen, UINT keys = 0);
    ZynScriptBuilder& mouseMoveIn(UINT id, const CPoint& client, UINT keys = 0);
    ZynScriptBuilder& press(const CPoint& screen, UINT button = MK_LBUTTON, UINT keys = 0);
    ZynScriptBuilder& release(const CPoint& screen, UINT button = MK_LBUTTON, UINT keys = 0);
    ZynScriptBuilder& pressIn(UINT id, const CPoint& client, UINT button = MK_LBUTTON, UINT keys = 0);
    ZynScriptBuilder& releaseIn(UINT id, const CPoint& client, UINT button = MK_LBUTTON, UINT keys = 0);
    ZynScriptBuilder& clickAt(const CPoint& screen, UINT keys = 0);
    ZynScriptBuilder& clickIn(UINT id, const CPoint& client, UINT keys = 0);
    ZynScriptBuilder& doubleClickAt(const CPoint& screen, UINT keys = 0);
    ZynScriptBuilder& doubleClickIn(UINT id, const CPoint& client, UINT keys = 0);
    ZynScriptBuilder& rightClickAt(const CPoint& screen, UINT keys = 0);
    ZynScriptBuilder& rightClickIn(UINT id, const CPoint& client, UINT keys = 0);
    ZynScriptBuilder& key(UINT vk, UINT modifiers = 0);
    // The wheel turned with the mouse at a point (delta: WHEEL_DELTA a notch, away from the
    // user positive); the focus window hears it, as on the platform.
    ZynScriptBuilder& wheelAt(const CPoint& screen, int delta, UINT keys = 0);
    ZynScriptBuilder& wheelIn(UINT id, const CPoint& client, int delta, UINT keys = 0);
    ZynScriptBuilder& shiftF10() { return key(VK_F10, ZYN_SHIFT); }
    ZynScriptBuilder& chars(const CString& text);
    ZynScriptBuilder& close();
    ZynScriptBuilder& wait(DWORD ms);
    // Menus.
    ZynScriptBuilder& menuPick(UINT command);
    ZynScriptBuilder& menuCancel();
    // Answers for the next message boxes (the scripted UI handler's queue).
    ZynScriptBuilder& answerBox(int answer);
    ZynScriptBuilder& add(const ZynStep& step);

private:
    CString key_;
};

class ZynScript {
public:
    // Steps for whichever loop runs without keyed steps of its own.
    static ZynScriptBuilder steps() { return ZynScriptBuilder(CString()); }
    // Steps for the dialog with this template id, or this class name.
    static ZynScriptBuilder when(UINT templateId);
    static ZynScriptBuilder when(const CString& className);
    // The scripted UI handler that answers message boxes and run-and-read-back dialogs;
    // installed when none is (an installed one of another kind is left in place).
    static ZynScriptedUiHandler& ui();
    // Steps that could not apply, described ("click 20909: disabled").
    static const CArray<CString>& unapplied();
    static bool empty();
    static void clear();

    // For loops: the next step for a loop run by key; false when its script ran out.
    static bool next(const ZynLoopKey& key, ZynStep& out);
    // For menus: the next step of the innermost loop if it is a menu step.
    static bool nextMenuStep(ZynStep& out);
    // Applies a step with the dialog (or window) the loop runs for; false when it could
    // not apply (it is then listed).
    static bool apply(const ZynStep& step, CWnd* context);
    static void noteUnapplied(const ZynStep& step, const char16_t* reason);

    // Runs a loop for a window: dispatches queued messages and applies the script's steps
    // until done() answers true (true) or the script runs out (false). WM_QUIT ends it too
    // (false, the quit left queued).
    static bool runLoop(CWnd* context, const ZynLoopKey& key, const std::function<bool()>& done);
    // For loops that read the thread's messages themselves (a tracker's drag): the next
    // queued message, taken out of the queue and not dispatched. While none is queued,
    // pending paints are dispatched and the next step of the innermost running loop's
    // script is applied with context. False when nothing is queued and the script ran out,
    // or at WM_QUIT (left queued).
    static bool nextMessage(CWnd* context, MSG& out);
    static void push(const CString& key, const ZynStep& step);

    // The modal drag loop every tracker runs while wnd holds the mouse capture. Each mouse
    // move and the release of the left button go to onMouse; the release then ends the drag
    // (Released). Escape or a press of the right button cancels it (Cancelled). The capture
    // going to another window ends it (CaptureLost), and so does a script that runs out (or
    // WM_QUIT): no further input can end the drag, so it ends as on a loss of capture, the
    // shape kept where the last input left it. Other messages are dispatched; other keys go
    // nowhere.
    enum class DragEnd { Released, Cancelled, CaptureLost };
    static DragEnd runDrag(CWnd* wnd, const std::function<void(const MSG&)>& onMouse);
};

// A loop key as the script stores it.
CString zynScriptKey(UINT templateId);
