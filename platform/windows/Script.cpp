// The script queue and its application: steps on controls go to the control's own
// zynApplyStep, input steps become the messages the platform would post, and loops take
// steps until they are done or the script runs out.
#include "platform/windows/Script.h"

#include "platform/windows/Input.h"
#include "platform/windows/ProcessState.h"
#include "platform/windows/Services.h"
#include "platform/windows/WindowRecord.h"

#include <deque>
#include <map>
#include <memory>

namespace {

// The state shared by ZynScript's functions. A queue stays in the map after its last step has been
// taken, and queueFor relies on that.
struct ScriptState {
    std::map<CString, std::deque<ZynStep>> queues;  // "" for unkeyed steps
    CArray<CString> unapplied;
    // Keys of the loops now running, the innermost last. LoopScope pushes and pops them.
    std::vector<ZynLoopKey> loops;
    // Made by ui() when no scripted handler is installed; ZynUi may hold a plain pointer to it.
    std::unique_ptr<ZynScriptedUiHandler> ownUi;
};

ScriptState& state() {
    static ScriptState s;
    return s;
}

void resetScript() {
    // The handler must be taken out before ownUi is freed below, or ZynUi would keep a pointer to
    // a deleted object. A handler installed by someone else is left alone.
    if (ZynUi::handler() == state().ownUi.get()) ZynUi::setHandler(nullptr);
    state().queues.clear();
    state().unapplied.RemoveAll();
    state().loops.clear();
    state().ownUi.reset();
}

// The prefix keeps class names apart from template keys, which begin with "#".
CString classKey(const CString& name) { return u"class:" + name; }

// The queue a loop takes from: its own keyed one when it has one, else the unkeyed.
std::deque<ZynStep>* queueFor(const ZynLoopKey& key) {
    auto& q = state().queues;
    // The template ID wins over the class name. A keyed queue is chosen even when it has run
    // empty, so a loop that once had its own steps ends there and does not go on to take the
    // unkeyed ones.
    if (key.templateId) {
        auto it = q.find(zynScriptKey(key.templateId));
        if (it != q.end()) return &it->second;
    }
    if (!key.className.IsEmpty()) {
        auto it = q.find(classKey(key.className));
        if (it != q.end()) return &it->second;
    }
    // The index operator makes the unkeyed queue when it is missing, so the caller always gets a
    // valid pointer.
    return &q[CString()];
}

// Looks among the direct children first and only then down through each child in turn, so a direct
// child wins over a nested one with the same ID.
CWnd* findControl(CWnd* context, UINT id) {
    if (!context) return nullptr;
    if (CWnd* c = context->GetDlgItem(static_cast<int>(id))) return c;
    for (CWnd* c = context->GetWindow(GW_CHILD); c; c = c->GetWindow(GW_HWNDNEXT))
        if (CWnd* deeper = findControl(c, id)) return deeper;
    return nullptr;
}

// A step without a control already holds a screen point. Otherwise its point is relative to the
// control's client area, or the centre when none was given: an 80 by 20 control whose client area
// starts at (100, 200) on the screen gives (140, 210). When the control is missing, found is false
// and the returned point means nothing.
CPoint stepScreenPoint(const ZynStep& s, CWnd* context, bool* found) {
    *found = true;
    if (!s.control) return s.point;
    CWnd* c = findControl(context, s.control);
    if (!c) {
        *found = false;
        return CPoint();
    }
    CPoint p = s.point;
    if (!s.hasPoint) {
        CRect r;
        c->GetClientRect(&r);
        p = r.CenterPoint();
    }
    c->ClientToScreen(&p);
    return p;
}

// Keys go to the focus window, then the active window, then the loop's own window; null when there
// is none of these.
HWND keyTarget(CWnd* context) {
    if (HWND f = ::GetFocus()) return f;
    if (CWnd* a = CWnd::GetActiveWindow()) return a->m_hWnd;
    return context ? context->m_hWnd : nullptr;
}

void postKey(HWND target, UINT vk, bool down, bool alt) {
    // Keys pressed with Alt, and F10 and Alt by themselves, travel as system key messages in
    // Windows.
    UINT message = alt || vk == VK_F10 || vk == VK_MENU ? (down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (down ? WM_KEYDOWN : WM_KEYUP);
    // The low bits hold a repeat count of 1, bit 29 says Alt is down, and bits 30 and 31 mark a
    // release. Releasing a key with Alt held gives 0xE0000001. The scan code bits stay zero.
    LPARAM l = 1 | (alt ? (1 << 29) : 0) | (down ? 0 : static_cast<LPARAM>(0xC0000000u));
    ZynWindows::postRaw(target, message, vk, l);
}

const char16_t* stepName(ZynStepKind k) {
    switch (k) {
    case ZynStepKind::MouseMove: return u"mouse move";
    case ZynStepKind::Press: return u"press";
    case ZynStepKind::Release: return u"release";
    case ZynStepKind::Click: return u"click at";
    case ZynStepKind::DoubleClick: return u"double-click";
    case ZynStepKind::RightClick: return u"right click";
    case ZynStepKind::Key: return u"key";
    case ZynStepKind::Chars: return u"type";
    case ZynStepKind::Close: return u"close";
    case ZynStepKind::Wait: return u"wait";
    case ZynStepKind::Wheel: return u"wheel";
    case ZynStepKind::SetText: return u"set";
    case ZynStepKind::Pick: return u"pick";
    case ZynStepKind::PickText: return u"pick text";
    case ZynStepKind::Tick: return u"tick";
    case ZynStepKind::ClickControl: return u"click";
    case ZynStepKind::PickTab: return u"pick tab";
    case ZynStepKind::Notify: return u"notify";
    case ZynStepKind::Command: return u"command";
    case ZynStepKind::Expand: return u"expand";
    case ZynStepKind::Collapse: return u"collapse";
    case ZynStepKind::MenuPick: return u"menu pick";
    case ZynStepKind::MenuCancel: return u"menu cancel";
    }
    return u"step";
}

}  // namespace

// Template 130 gives "#130". The builder and the loops must both form the key here, or the steps
// would not be found.
CString zynScriptKey(UINT templateId) {
    CString k;
    k.Format(u"#%u", templateId);
    return k;
}

// Builds the text that reports of unapplied steps begin with. A pick of index 2 in control 1001
// reads "pick 1001 2", and setting its text to abc reads "set 1001" followed by the quoted text.
CString ZynStep::describe() const {
    CString d = stepName(kind);
    if (control) d.AppendFormat(u" %u", control);
    if (kind == ZynStepKind::Key || kind == ZynStepKind::Command || kind == ZynStepKind::MenuPick || kind == ZynStepKind::Notify)
        d.AppendFormat(u" %u", code);
    // A negative index is left out of the text.
    if (index >= 0 && (kind == ZynStepKind::Pick || kind == ZynStepKind::PickTab || kind == ZynStepKind::Tick)) d.AppendFormat(u" %d", index);
    if (!text.IsEmpty()) d += u" \"" + text + u"\"";
    return d;
}

// The builder.
ZynScriptBuilder& ZynScriptBuilder::add(const ZynStep& step) {
    ZynScript::push(key_, step);
    return *this;
}

namespace {
ZynStep controlStep(ZynStepKind kind, UINT id) {
    ZynStep s;
    s.kind = kind;
    s.control = id;
    return s;
}
// Marks the point as given even when it is (0, 0), so that stepScreenPoint does not replace it
// with the control's centre. An id of 0 makes it a screen point.
ZynStep mouseStep(ZynStepKind kind, UINT id, const CPoint& p, UINT keys, UINT button = MK_LBUTTON) {
    ZynStep s;
    s.kind = kind;
    s.control = id;
    s.point = p;
    s.hasPoint = true;
    s.keys = keys;
    s.button = button;
    return s;
}
}  // namespace

ZynScriptBuilder& ZynScriptBuilder::setText(UINT id, const CString& text) {
    ZynStep s = controlStep(ZynStepKind::SetText, id);
    s.text = text;
    return add(s);
}
ZynScriptBuilder& ZynScriptBuilder::pick(UINT id, int index) {
    ZynStep s = controlStep(ZynStepKind::Pick, id);
    s.index = index;
    return add(s);
}
ZynScriptBuilder& ZynScriptBuilder::pickText(UINT id, const CString& text) {
    ZynStep s = controlStep(ZynStepKind::PickText, id);
    s.text = text;
    return add(s);
}
// The wanted state travels in the step's index.
ZynScriptBuilder& ZynScriptBuilder::tick(UINT id, int state) {
    ZynStep s = controlStep(ZynStepKind::Tick, id);
    s.index = state;
    return add(s);
}
ZynScriptBuilder& ZynScriptBuilder::click(UINT id) { return add(controlStep(ZynStepKind::ClickControl, id)); }
ZynScriptBuilder& ZynScriptBuilder::pickTab(UINT id, int index) {
    ZynStep s = controlStep(ZynStepKind::PickTab, id);
    s.index = index;
    return add(s);
}
ZynScriptBuilder& ZynScriptBuilder::notify(UINT id, UINT code) {
    ZynStep s = controlStep(ZynStepKind::Notify, id);
    s.code = code;
    return add(s);
}
// The ID goes into code and not control, since a command, such as one from a menu, need not have a
// control behind it.
ZynScriptBuilder& ZynScriptBuilder::command(UINT id) {
    ZynStep s;
    s.kind = ZynStepKind::Command;
    s.code = id;
    return add(s);
}
ZynScriptBuilder& ZynScriptBuilder::expand(UINT id, const CString& itemText) {
    ZynStep s = controlStep(ZynStepKind::Expand, id);
    s.text = itemText;
    return add(s);
}
ZynScriptBuilder& ZynScriptBuilder::collapse(UINT id, const CString& itemText) {
    ZynStep s = controlStep(ZynStepKind::Collapse, id);
    s.text = itemText;
    return add(s);
}
ZynScriptBuilder& ZynScriptBuilder::mouseMove(const CPoint& p, UINT keys) { return add(mouseStep(ZynStepKind::MouseMove, 0, p, keys)); }
ZynScriptBuilder& ZynScriptBuilder::mouseMoveIn(UINT id, const CPoint& p, UINT keys) { return add(mouseStep(ZynStepKind::MouseMove, id, p, keys)); }
ZynScriptBuilder& ZynScriptBuilder::press(const CPoint& p, UINT button, UINT keys) { return add(mouseStep(ZynStepKind::Press, 0, p, keys, button)); }
ZynScriptBuilder& ZynScriptBuilder::release(const CPoint& p, UINT button, UINT keys) { return add(mouseStep(ZynStepKind::Release, 0, p, keys, button)); }
ZynScriptBuilder& ZynScriptBuilder::pressIn(UINT id, const CPoint& p, UINT button, UINT keys) {
    return add(mouseStep(ZynStepKind::Press, id, p, keys, button));
}
ZynScriptBuilder& ZynScriptBuilder::releaseIn(UINT id, const CPoint& p, UINT button, UINT keys) {
    return add(mouseStep(ZynStepKind::Release, id, p, keys, button));
}
ZynScriptBuilder& ZynScriptBuilder::clickAt(const CPoint& p, UINT keys) { return add(mouseStep(ZynStepKind::Click, 0, p, keys)); }
ZynScriptBuilder& ZynScriptBuilder::clickIn(UINT id, const CPoint& p, UINT keys) { return add(mouseStep(ZynStepKind::Click, id, p, keys)); }
ZynScriptBuilder& ZynScriptBuilder::doubleClickAt(const CPoint& p, UINT keys) { return add(mouseStep(ZynStepKind::DoubleClick, 0, p, keys)); }
ZynScriptBuilder& ZynScriptBuilder::doubleClickIn(UINT id, const CPoint& p, UINT keys) { return add(mouseStep(ZynStepKind::DoubleClick, id, p, keys)); }
ZynScriptBuilder& ZynScriptBuilder::rightClickAt(const CPoint& p, UINT keys) { return add(mouseStep(ZynStepKind::RightClick, 0, p, keys, MK_RBUTTON)); }
ZynScriptBuilder& ZynScriptBuilder::rightClickIn(UINT id, const CPoint& p, UINT keys) { return add(mouseStep(ZynStepKind::RightClick, id, p, keys, MK_RBUTTON)); }
// The wheel distance travels in index; Windows counts 120 for one notch, negative towards the
// user.
ZynScriptBuilder& ZynScriptBuilder::wheelAt(const CPoint& p, int delta, UINT keys) {
    ZynStep s = mouseStep(ZynStepKind::Wheel, 0, p, keys);
    s.index = delta;
    return add(s);
}
ZynScriptBuilder& ZynScriptBuilder::wheelIn(UINT id, const CPoint& p, int delta, UINT keys) {
    ZynStep s = mouseStep(ZynStepKind::Wheel, id, p, keys);
    s.index = delta;
    return add(s);
}
ZynScriptBuilder& ZynScriptBuilder::key(UINT vk, UINT modifiers) {
    ZynStep s;
    s.kind = ZynStepKind::Key;
    s.code = vk;
    s.keys = modifiers;
    return add(s);
}
ZynScriptBuilder& ZynScriptBuilder::chars(const CString& text) {
    ZynStep s;
    s.kind = ZynStepKind::Chars;
    s.text = text;
    return add(s);
}
ZynScriptBuilder& ZynScriptBuilder::close() {
    ZynStep s;
    s.kind = ZynStepKind::Close;
    return add(s);
}
// The milliseconds travel in code. When the step is applied they are passed to the tick count, and
// the thread does not sleep.
ZynScriptBuilder& ZynScriptBuilder::wait(DWORD ms) {
    ZynStep s;
    s.kind = ZynStepKind::Wait;
    s.code = ms;
    return add(s);
}
ZynScriptBuilder& ZynScriptBuilder::menuPick(UINT command) {
    ZynStep s;
    s.kind = ZynStepKind::MenuPick;
    s.code = command;
    return add(s);
}
ZynScriptBuilder& ZynScriptBuilder::menuCancel() {
    ZynStep s;
    s.kind = ZynStepKind::MenuCancel;
    return add(s);
}
// Not a step: the answer goes to the UI handler at once, so its place among the chained steps does
// not matter.
ZynScriptBuilder& ZynScriptBuilder::answerBox(int answer) {
    ZynScript::ui().queueAnswer(answer);
    return *this;
}

// The script.
void ZynScript::push(const CString& key, const ZynStep& step) {
    // Functions here that change the script's state register the reset first, so the state is
    // covered from its first use.
    ZynProcessState::registerReset(&resetScript);
    state().queues[key].push_back(step);
}

ZynScriptBuilder ZynScript::when(UINT templateId) { return ZynScriptBuilder(zynScriptKey(templateId)); }
ZynScriptBuilder ZynScript::when(const CString& className) { return ZynScriptBuilder(classKey(className)); }

ZynScriptedUiHandler& ZynScript::ui() {
    ZynProcessState::registerReset(&resetScript);
    // A scripted handler already installed is used as it is, so answers queue up where the boxes
    // will look for them.
    if (auto* scripted = dynamic_cast<ZynScriptedUiHandler*>(ZynUi::handler())) return *scripted;
    if (!state().ownUi) state().ownUi = std::make_unique<ZynScriptedUiHandler>();
    // A handler of another kind stays installed; the own one is then returned without being put in
    // its place.
    if (!ZynUi::handler()) ZynUi::setHandler(state().ownUi.get());
    return *state().ownUi;
}

const CArray<CString>& ZynScript::unapplied() { return state().unapplied; }

// Each queue has to be looked at, because used-up queues remain in the map.
bool ZynScript::empty() {
    for (auto& [k, q] : state().queues)
        if (!q.empty()) return false;
    return true;
}

// The loop keys are left in place, because running LoopScopes will still pop them. The UI handler
// is kept too.
void ZynScript::clear() {
    state().queues.clear();
    state().unapplied.RemoveAll();
}

// Takes the front step of the loop's queue, or returns false and leaves out untouched when the
// queue is empty.
bool ZynScript::next(const ZynLoopKey& key, ZynStep& out) {
    std::deque<ZynStep>* q = queueFor(key);
    if (q->empty()) return false;
    out = q->front();
    q->pop_front();
    return true;
}

bool ZynScript::nextMenuStep(ZynStep& out) {
    // A menu opens inside some loop, so its steps come from the innermost loop's queue, or the
    // unkeyed one when no loop runs.
    ZynLoopKey key = state().loops.empty() ? ZynLoopKey() : state().loops.back();
    std::deque<ZynStep>* q = queueFor(key);
    if (q->empty()) return false;
    ZynStepKind k = q->front().kind;
    // Only looks at the front step: one of another kind stays queued for the loop to take after
    // the menu.
    if (k != ZynStepKind::MenuPick && k != ZynStepKind::MenuCancel) return false;
    out = q->front();
    q->pop_front();
    return true;
}

void ZynScript::noteUnapplied(const ZynStep& step, const char16_t* reason) {
    ZynProcessState::registerReset(&resetScript);
    state().unapplied.Add(step.describe() + u": " + reason);
}

// Carries out one step and returns whether it went through; each failure is noted with its reason.
// Mouse, key, wheel and close steps only post messages, so their effect comes when the loop next
// pumps. Commands, notifications and steps on controls are done before it returns.
bool ZynScript::apply(const ZynStep& s, CWnd* context) {
    switch (s.kind) {
    case ZynStepKind::Wait:
        ZynPlatform::advanceTickCount(s.code);
        return true;
    case ZynStepKind::Close: {
        CWnd* target = context ? context : CWnd::GetActiveWindow();
        if (!target) {
            noteUnapplied(s, u"no window");
            return false;
        }
        // Posts the same system command as the window's close box, so the window can still refuse
        // to close.
        ZynWindows::postRaw(target->m_hWnd, WM_SYSCOMMAND, SC_CLOSE, 0);
        return true;
    }
    case ZynStepKind::Key: {
        HWND target = keyTarget(context);
        if (!target) {
            noteUnapplied(s, u"no window has the focus");
            return false;
        }
        bool alt = (s.keys & ZYN_ALT) != 0;
        // Modifiers go down before the key and come up after it in reverse order, so the target
        // sees them held around the key.
        if (s.keys & ZYN_SHIFT) postKey(target, VK_SHIFT, true, alt);
        if (s.keys & ZYN_CONTROL) postKey(target, VK_CONTROL, true, alt);
        if (alt) postKey(target, VK_MENU, true, true);
        postKey(target, s.code, true, alt);
        postKey(target, s.code, false, alt);
        if (alt) postKey(target, VK_MENU, false, true);
        if (s.keys & ZYN_CONTROL) postKey(target, VK_CONTROL, false, alt);
        if (s.keys & ZYN_SHIFT) postKey(target, VK_SHIFT, false, alt);
        return true;
    }
    case ZynStepKind::Wheel: {
        bool found = true;
        const CPoint p = stepScreenPoint(s, context, &found);
        // The wheel goes to the window that would get keys and not to the one under the cursor;
        // the point only tells where the cursor is.
        HWND target = keyTarget(context);
        if (!found || !target) {
            noteUnapplied(s, found ? u"no window has the focus" : u"missing");
            return false;
        }
        SetCursorPos(p.x, p.y);
        // The distance sits in the high word as a signed 16-bit value, so -120 is sent as 0xFF88.
        ZynWindows::postRaw(target, WM_MOUSEWHEEL, MAKEWPARAM(static_cast<WORD>(s.keys), static_cast<WORD>(static_cast<SHORT>(s.index))),
                            zynPointToLParam(p));
        return true;
    }
    case ZynStepKind::Chars: {
        HWND target = keyTarget(context);
        if (!target) {
            noteUnapplied(s, u"no window has the focus");
            return false;
        }
        // Posts one WM_CHAR for each UTF-16 unit and no key messages, so a handler of WM_KEYDOWN
        // sees nothing of this text.
        for (int i = 0; i < s.text.GetLength(); ++i) ZynWindows::postRaw(target, WM_CHAR, s.text[i], 1);
        return true;
    }
    case ZynStepKind::MouseMove:
    case ZynStepKind::Press:
    case ZynStepKind::Release:
    case ZynStepKind::Click:
    case ZynStepKind::DoubleClick:
    case ZynStepKind::RightClick: {
        bool found = true;
        CPoint p = stepScreenPoint(s, context, &found);
        if (!found) {
            noteUnapplied(s, u"missing");
            return false;
        }
        UINT down = s.button == MK_RBUTTON ? WM_RBUTTONDOWN : s.button == MK_MBUTTON ? WM_MBUTTONDOWN : WM_LBUTTONDOWN;
        // In Windows each button's up message is numbered one above its down message, for example
        // 0x201 and 0x202 for the left button.
        UINT up = down + 1;
        // A down message lists its own button among the held keys, while the matching up message
        // does not, because the button is no longer held.
        UINT held = s.keys | s.button;
        bool ok = true;
        switch (s.kind) {
        case ZynStepKind::MouseMove: ok = zynPostMouse(WM_MOUSEMOVE, p, s.keys); break;
        case ZynStepKind::Press: ok = zynPostMouse(down, p, held); break;
        case ZynStepKind::Release: ok = zynPostMouse(up, p, s.keys); break;
        case ZynStepKind::DoubleClick:
            // Posts two down and up pairs at one point, not a double-click message. The chain
            // stops at the first post that fails.
            ok = zynPostMouse(down, p, held) && zynPostMouse(up, p, s.keys) && zynPostMouse(down, p, held) && zynPostMouse(up, p, s.keys);
            break;
        // Click and right click share this branch, as the button was already chosen above.
        default: ok = zynPostMouse(down, p, held) && zynPostMouse(up, p, s.keys); break;
        }
        if (!ok) noteUnapplied(s, u"no window there");
        return ok;
    }
    // An open menu takes its steps through nextMenuStep, so one that arrives here met an ordinary
    // loop.
    case ZynStepKind::MenuPick:
    case ZynStepKind::MenuCancel:
        noteUnapplied(s, u"no menu open");
        return false;
    case ZynStepKind::Command: {
        if (!context) {
            noteUnapplied(s, u"no window");
            return false;
        }
        // A control with the command's ID is optional. When there is one it must be enabled, and
        // its handle goes along; otherwise the handle is null, as for a menu command.
        CWnd* c = findControl(context, s.code);
        if (c && !c->IsWindowEnabled()) {
            noteUnapplied(s, u"disabled");
            return false;
        }
        context->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(s.code), 0), reinterpret_cast<LPARAM>(c ? c->m_hWnd : nullptr));
        return true;
    }
    default:
        break;
    }
    // The remaining kinds act on a control, which must exist and be enabled.
    CWnd* c = findControl(context, s.control);
    if (!c) {
        // Clicking OK, Cancel or Help where the dialog has no such button sends the command.
        if (s.kind == ZynStepKind::ClickControl && context && (s.control == IDOK || s.control == IDCANCEL || s.control == IDHELP || s.control == ID_HELP)) {
            context->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(s.control), BN_CLICKED), 0);
            return true;
        }
        noteUnapplied(s, u"missing");
        return false;
    }
    if (!c->IsWindowEnabled()) {
        noteUnapplied(s, u"disabled");
        return false;
    }
    if (s.kind == ZynStepKind::Notify) {
        CWnd* parent = c->GetParent();
        if (!parent) {
            noteUnapplied(s, u"no parent");
            return false;
        }
        // Common control codes are negative numbers, so as unsigned they have the top bit set:
        // NM_CLICK, -2, is 0xFFFFFFFE and goes as WM_NOTIFY. Smaller codes such as EN_CHANGE go as
        // WM_COMMAND, with the code in the high word.
        if (s.code >= 0x80000000u) {
            NMHDR h;
            h.hwndFrom = c->m_hWnd;
            h.idFrom = s.control;
            h.code = s.code;
            parent->SendMessage(WM_NOTIFY, s.control, reinterpret_cast<LPARAM>(&h));
        } else {
            parent->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(s.control), static_cast<WORD>(s.code)), reinterpret_cast<LPARAM>(c->m_hWnd));
        }
        return true;
    }
    if (!c->zynApplyStep(s)) {
        noteUnapplied(s, u"not taken by the control");
        return false;
    }
    return true;
}

// The plain window's answer: it can take a new text and nothing else. Returning false makes apply
// note the step as not taken by the control.
bool CWnd::zynApplyStep(const ZynStep& s) {
    if (s.kind == ZynStepKind::SetText) {
        SetWindowText(s.text);
        return true;
    }
    return false;
}

namespace {
// Keeps a loop's key on the stack for as long as the loop runs. The destructor pops it on each way
// out, so an outer loop's key is on top again once a nested loop ends.
struct LoopScope {
    explicit LoopScope(const ZynLoopKey& k) { state().loops.push_back(k); }
    ~LoopScope() { state().loops.pop_back(); }
};
}  // namespace

// Pumps messages and takes a script step only when none are waiting, so the effects of one step
// are handled before the next. Returns true once done says so, and false on WM_QUIT or when the
// queue has no more steps.
bool ZynScript::runLoop(CWnd* context, const ZynLoopKey& key, const std::function<bool()>& done) {
    ZynProcessState::registerReset(&resetScript);
    LoopScope scope(key);
    // A handler may destroy the window and its object during the loop, so the handle is kept to
    // tell whether it still exists.
    HWND contextHandle = context ? context->m_hWnd : nullptr;
    for (;;) {
        MSG m;
        // The test of done comes before each message is taken, so messages left when the loop ends
        // stay queued for the loop outside.
        while (!done() && PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
            if (m.message == WM_QUIT) {
                // The quit message has been removed by now; posting it again lets the outer loops
                // end too.
                PostQuitMessage(static_cast<int>(m.wParam));
                return false;
            }
            // Only a message that pre-translation did not consume is translated and dispatched.
            if (!AfxPreTranslateMessage(&m)) {
                TranslateMessage(&m);
                DispatchMessage(&m);
            }
        }
        if (done()) return true;
        // While this count is above zero the loop goes round again instead of taking a step.
        if (ZynWindows::paintPending() > 0) continue;
        ZynStep s;
        if (!next(key, s)) return false;
        // The window object is looked up afresh from its handle. If the window is gone, apply gets
        // null and never touches the old pointer; a context that had no handle at the start is
        // passed on as it was.
        CWnd* live = contextHandle && IsWindow(contextHandle) ? CWnd::FromHandle(contextHandle) : context;
        apply(s, contextHandle && !IsWindow(contextHandle) ? nullptr : live);
    }
}

// Hands the next message to a caller with its own modal loop, without dispatching it. Script steps
// are applied when no message waits, until one of them leads to a message. False means WM_QUIT or
// no more steps.
bool ZynScript::nextMessage(CWnd* context, MSG& out) {
    ZynProcessState::registerReset(&resetScript);
    // The caller pushes no key of its own, so it shares the queue of the loop it runs in.
    ZynLoopKey key = state().loops.empty() ? ZynLoopKey() : state().loops.back();
    HWND contextHandle = context ? context->m_hWnd : nullptr;
    for (;;) {
        if (PeekMessage(&out, nullptr, 0, 0, PM_REMOVE)) {
            if (out.message != WM_QUIT) return true;
            // Quit is posted again for the loops outside, as in runLoop.
            PostQuitMessage(static_cast<int>(out.wParam));
            return false;
        }
        if (ZynWindows::paintPending() > 0) continue;
        ZynStep s;
        if (!next(key, s)) return false;
        apply(s, contextHandle && IsWindow(contextHandle) ? CWnd::FromHandle(contextHandle) : nullptr);
    }
}

// Follows a mouse drag until it ends. The window must already hold the mouse capture when this is
// called, or the first message ends it as CaptureLost; running out of messages and steps ends it
// the same way.
ZynScript::DragEnd ZynScript::runDrag(CWnd* wnd, const std::function<void(const MSG&)>& onMouse) {
    const HWND self = wnd ? wnd->m_hWnd : nullptr;
    for (;;) {
        MSG msg;
        if (!self || !nextMessage(wnd, msg)) return DragEnd::CaptureLost;
        // Checked after each message, since a handler or a script step may have moved or released
        // the capture.
        if (::GetCapture() != self) return DragEnd::CaptureLost;
        if (msg.message == WM_MOUSEMOVE || msg.message == WM_LBUTTONUP) {
            // The left button's release is passed on too, so the caller gets the final point
            // before Released is returned.
            onMouse(msg);
            if (msg.message == WM_LBUTTONUP) return DragEnd::Released;
        } else if ((msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) || msg.message == WM_RBUTTONDOWN) {
            // Escape or the right button gives the drag up, and onMouse is not called for that
            // message.
            return DragEnd::Cancelled;
        } else if (msg.message != WM_KEYDOWN) {
            // Other messages, such as paints and timers, are dispatched so the windows keep
            // working during the drag. Key presses other than Escape are swallowed.
            DispatchMessage(&msg);
        }
    }
}
