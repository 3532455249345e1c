// The window tree: records by handle, creation, destruction (children first, the final
// message held back until the outermost dispatch returns), parents and owners, styles,
// text, rectangles, z-order, painting areas and scroll bars. Dispatch.cpp sends the
// messages; Input.cpp keeps focus, capture and timers.
#include "platform/windows/WindowRecord.h"

#include "platform/windows/ControlFactory.h"
#include "platform/windows/ProcessState.h"
#include "platform/windows/Services.h"

#include <algorithm>

namespace {

struct Tree {
    std::map<std::uintptr_t, std::unique_ptr<ZynWindow>> windows;
    std::uintptr_t nextHandle = 16;  // 0 and 1 stand for HWND_TOP and HWND_BOTTOM
    ZynWindow* desktop = nullptr;
    CRect workArea;
    bool workAreaSet = false;
    std::map<CString, ZynWindowClass> classes;
    std::vector<ZynWindow*> pendingFinal;
};

// Never destroyed: windows still alive at exit must not be torn down after the objects
// they point to.
Tree& tree() {
    static Tree* t = new Tree;
    return *t;
}

void eraseRecord(ZynWindow* w);

// Messages to windows on the stack; finals wait until it is back to zero.
int g_dispatchDepth = 0;

ZynWindow* makeDesktop() {
    auto rec = std::make_unique<ZynWindow>();
    rec->hwnd = zynHandleFromIndex<HWND>(tree().nextHandle++);
    rec->className = u"#32769";
    rec->style = WS_VISIBLE | WS_POPUP;
    rec->rect = CRect(0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    rec->ownedObject = std::make_unique<CWnd>();
    rec->wnd = rec->ownedObject.get();
    rec->wnd->m_hWnd = rec->hwnd;
    ZynWindow* raw = rec.get();
    tree().windows[zynIndexFromHandle(rec->hwnd)] = std::move(rec);
    return raw;
}

void unlink(ZynWindow* w) {
    if (!w->parent) return;
    auto& c = w->parent->children;
    c.erase(std::remove(c.begin(), c.end(), w), c.end());
}

bool isDescendant(const ZynWindow* w, const ZynWindow* ancestor) {
    for (const ZynWindow* p = w; p; p = p->parent)
        if (p == ancestor) return true;
    return false;
}

void finish(ZynWindow* w) {
    if (w->wnd) {
        ++g_dispatchDepth;
        w->wnd->WindowProc(WM_NCDESTROY, 0, 0);
        --g_dispatchDepth;
    }
    CWnd* object = w->wnd;
    bool owned = object && object == w->ownedObject.get();
    if (object) object->m_hWnd = nullptr;
    eraseRecord(w);
    if (object && !owned) object->PostNcDestroy();
}

void eraseRecord(ZynWindow* w) {
    // Other records may still name this one as owner.
    for (auto& [h, other] : tree().windows)
        if (other->owner == w) other->owner = nullptr;
    tree().windows.erase(zynIndexFromHandle(w->hwnd));
}

}  // namespace

namespace ZynWindows {

void enterDispatch() { ++g_dispatchDepth; }

void leaveDispatch() {
    if (--g_dispatchDepth > 0) return;
    // The outermost call has returned: windows destroyed meanwhile get their last message.
    while (!tree().pendingFinal.empty()) {
        ZynWindow* w = tree().pendingFinal.front();
        tree().pendingFinal.erase(tree().pendingFinal.begin());
        finish(w);
    }
}

ZynWindow* find(HWND hwnd, bool evenDestroying) {
    if (!hwnd) return nullptr;
    auto it = tree().windows.find(zynIndexFromHandle(hwnd));
    if (it == tree().windows.end()) return nullptr;
    if (it->second->finalPending && !evenDestroying) return nullptr;
    return it->second.get();
}

ZynWindow* desktop() {
    if (!tree().desktop) tree().desktop = makeDesktop();
    return tree().desktop;
}

CRect clientInset(const ZynWindow& w) {
    int b = 0;
    int caption = 0;
    if ((w.style & WS_CAPTION) == WS_CAPTION) {
        b = (w.style & WS_THICKFRAME) ? 4 : 3;
        caption = 19;
    } else if (w.style & WS_THICKFRAME) {
        b = 4;
    } else if (w.style & WS_DLGFRAME) {
        b = 3;
    } else if (w.style & WS_BORDER) {
        b = 1;
    }
    if (w.exStyle & WS_EX_CLIENTEDGE) b += 2;
    if (w.exStyle & WS_EX_STATICEDGE) b += 1;
    int right = b + ((w.style & WS_VSCROLL) ? GetSystemMetrics(SM_CXVSCROLL) : 0);
    int bottom = b + ((w.style & WS_HSCROLL) ? GetSystemMetrics(SM_CYHSCROLL) : 0);
    return CRect(b, b + caption, right, bottom);
}

CPoint clientOrigin(const ZynWindow& w) {
    if (&w == tree().desktop || !w.parent) return CPoint(w.rect.left, w.rect.top);
    CPoint p = w.parent == tree().desktop ? CPoint() : clientOrigin(*w.parent);
    CRect inset = clientInset(w);
    return CPoint(p.x + w.rect.left + inset.left, p.y + w.rect.top + inset.top);
}

CRect screenRect(const ZynWindow& w) {
    if (!w.parent || w.parent == tree().desktop) return w.rect;
    CPoint p = clientOrigin(*w.parent);
    CRect r = w.rect;
    r.OffsetRect(p.x, p.y);
    return r;
}

// Whether a window lets the mouse through to what lies beneath it (a label, a group box).
static bool transparentAt(ZynWindow* w, const CPoint& screen) {
    HWND h = w->hwnd;
    LRESULT hit = ::SendMessage(h, WM_NCHITTEST, 0, zynPointToLParam(screen));
    return hit == HTTRANSPARENT && find(h);
}

// The topmost window under the point among w's children, in z-order: a child that answers
// HTTRANSPARENT is passed over and the next one beneath is tried, as is a child whose own
// children under the point all let it through and that lets it through itself.
static ZynWindow* childAt(ZynWindow* w, const CPoint& screen) {
    // Copied: a hit test may create or destroy windows.
    std::vector<HWND> order;
    for (ZynWindow* c : w->children) order.push_back(c->hwnd);
    for (HWND h : order) {
        ZynWindow* c = find(h);
        if (!c || !c->visible() || !screenRect(*c).PtInRect(screen)) continue;
        if (!c->enabled() && c->isChild()) continue;
        if (ZynWindow* deeper = childAt(c, screen)) return deeper;
        if (!find(h)) continue;
        if (c->isChild() && transparentAt(c, screen)) continue;
        return find(h);
    }
    return nullptr;
}

ZynWindow* windowFromPoint(const CPoint& screen) { return childAt(desktop(), screen); }

const ZynWindowClass* findClass(const CString& name) {
    auto it = tree().classes.find(name);
    return it == tree().classes.end() ? nullptr : &it->second;
}

void registerClass(const ZynWindowClass& c) { tree().classes[c.name] = c; }

CRect& workArea() {
    if (!tree().workAreaSet) {
        tree().workArea = CRect(0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
        tree().workAreaSet = true;
    }
    return tree().workArea;
}

// Makes the record of a new window and links it into the tree.
ZynWindow* create(CWnd* object, const CREATESTRUCT& cs, ZynWindow* parent, ZynWindow* owner) {
    auto rec = std::make_unique<ZynWindow>();
    rec->hwnd = zynHandleFromIndex<HWND>(tree().nextHandle++);
    rec->wnd = object;
    rec->className = cs.lpszClass ? CString(cs.lpszClass) : CString();
    if (const ZynWindowClass* c = findClass(rec->className)) {
        rec->classStyle = c->style;
        rec->classCursor = c->cursor;
        rec->classBackground = c->background;
        rec->smallIcon = rec->bigIcon = c->icon;
    } else {
        rec->classStyle = zynControlClassStyle(rec->className);
    }
    rec->style = static_cast<DWORD>(cs.style) & ~WS_VISIBLE;
    rec->exStyle = cs.dwExStyle;
    rec->id = static_cast<UINT>(zynIndexFromHandle(cs.hMenu));
    if (!(rec->style & WS_CHILD)) {
        rec->menu = cs.hMenu;
        rec->id = 0;
    }
    rec->text = cs.lpszName ? CString(cs.lpszName) : CString();
    rec->rect = CRect(cs.x, cs.y, cs.x + std::max(cs.cx, 0), cs.y + std::max(cs.cy, 0));
    rec->parent = parent ? parent : desktop();
    rec->owner = owner;
    ZynWindow* raw = rec.get();
    tree().windows[zynIndexFromHandle(rec->hwnd)] = std::move(rec);
    if (raw->isChild() || raw->parent != desktop()) {
        raw->parent->children.push_back(raw);
    } else {
        // Top-level windows come in front of the others, behind topmost ones.
        auto& c = raw->parent->children;
        auto at = c.begin();
        if (!(raw->exStyle & WS_EX_TOPMOST))
            while (at != c.end() && ((*at)->exStyle & WS_EX_TOPMOST)) ++at;
        c.insert(at, raw);
    }
    return raw;
}

void destroy(ZynWindow* w) {
    if (w->destroying) return;
    w->destroying = true;
    // Windows it owns go first, then the window itself hears of it, then its children.
    std::vector<ZynWindow*> owned;
    for (auto& [h, other] : tree().windows)
        if (other->owner == w && !other->destroying) owned.push_back(other.get());
    for (ZynWindow* o : owned)
        if (find(o->hwnd)) destroy(o);
    if (w->visible()) w->style &= ~WS_VISIBLE;
    HWND hwnd = w->hwnd;
    ::SendMessage(hwnd, WM_DESTROY, 0, 0);
    std::vector<ZynWindow*> children = w->children;
    for (ZynWindow* c : children)
        if (find(c->hwnd)) destroy(c);
    forgetInput(hwnd);
    forgetQueued(hwnd);
    unlink(w);
    w->children.clear();
    w->finalPending = true;
    if (g_dispatchDepth > 0) tree().pendingFinal.push_back(w);
    else finish(w);
}

void moveInZOrder(ZynWindow* w, HWND after) {
    if (!w->parent) return;
    auto& c = w->parent->children;
    c.erase(std::remove(c.begin(), c.end(), w), c.end());
    if (after == HWND_BOTTOM) {
        c.push_back(w);
        return;
    }
    if (after == HWND_TOPMOST) w->exStyle |= WS_EX_TOPMOST;
    if (after == HWND_NOTOPMOST) w->exStyle &= ~WS_EX_TOPMOST;
    if (after == HWND_TOP || after == HWND_TOPMOST || after == HWND_NOTOPMOST) {
        auto at = c.begin();
        if (!(w->exStyle & WS_EX_TOPMOST))
            while (at != c.end() && ((*at)->exStyle & WS_EX_TOPMOST)) ++at;
        c.insert(at, w);
        return;
    }
    ZynWindow* a = find(after);
    auto it = std::find(c.begin(), c.end(), a);
    c.insert(it == c.end() ? c.end() : it + 1, w);
}

bool isAncestorOf(const ZynWindow* ancestor, const ZynWindow* w) { return isDescendant(w, ancestor); }

int paintPending() {
    int painted = 0;
    std::vector<HWND> order;
    std::vector<ZynWindow*> stack{desktop()};
    while (!stack.empty()) {
        ZynWindow* w = stack.back();
        stack.pop_back();
        if (!w->visible()) continue;
        if (!w->update.IsRectEmpty()) order.push_back(w->hwnd);
        for (auto it = w->children.rbegin(); it != w->children.rend(); ++it) stack.push_back(*it);
    }
    for (HWND h : order) {
        ZynWindow* w = find(h);
        if (!w || w->update.IsRectEmpty()) continue;
        ::SendMessage(h, WM_PAINT, 0, 0);
        ++painted;
        // A handler that painted nothing must not be asked again for ever.
        if ((w = find(h))) {
            w->update.SetRectEmpty();
            w->eraseBackground = false;
        }
    }
    return painted;
}

int liveCount() {
    int n = 0;
    for (auto& [h, w] : tree().windows)
        if (w.get() != tree().desktop && !w->finalPending) ++n;
    return n;
}

void resetTree() {
    std::vector<HWND> tops;
    if (tree().desktop)
        for (ZynWindow* c : tree().desktop->children) tops.push_back(c->hwnd);
    for (HWND h : tops)
        if (ZynWindow* w = find(h)) destroy(w);
    // Unparented windows that never got a top (failed creations) go too.
    std::vector<HWND> rest;
    for (auto& [h, w] : tree().windows)
        if (w.get() != tree().desktop && !w->finalPending) rest.push_back(w->hwnd);
    for (HWND h : rest)
        if (ZynWindow* w = find(h)) destroy(w);
    g_dispatchDepth = 1;
    leaveDispatch();
    tree().classes.clear();
    tree().workAreaSet = false;
    if (tree().desktop) tree().desktop->rect = CRect(0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
}

}  // namespace ZynWindows

BOOL IsWindow(HWND hwnd) {
    ZynWindow* w = ZynWindows::find(hwnd);
    return w && !w->destroying;
}

ATOM RegisterClass(const WNDCLASS* c) {
    if (!c || !c->lpszClassName || !*c->lpszClassName) return 0;
    ZynWindowClass k;
    k.name = c->lpszClassName;
    k.style = c->style;
    k.cursor = c->hCursor;
    k.background = c->hbrBackground;
    k.icon = c->hIcon;
    ZynWindows::registerClass(k);
    return 1;
}

BOOL GetClassInfo(HINSTANCE, LPCTSTR name, WNDCLASS* out) {
    const ZynWindowClass* k = name ? ZynWindows::findClass(name) : nullptr;
    if (!k || !out) return FALSE;
    out->style = k->style;
    out->hCursor = k->cursor;
    out->hbrBackground = k->background;
    out->hIcon = k->icon;
    out->lpszClassName = k->name;
    return TRUE;
}

CString AfxRegisterWndClass(UINT style, HCURSOR cursor, HBRUSH background, HICON icon) {
    CString name;
    name.Format(u"Zyn:%x:%x:%x:%x", style, static_cast<unsigned long long>(zynIndexFromHandle(cursor)),
                static_cast<unsigned long long>(zynIndexFromHandle(background)),
                static_cast<unsigned long long>(zynIndexFromHandle(icon)));
    ZynWindowClass k;
    k.name = name;
    k.style = style;
    k.cursor = cursor;
    k.background = background;
    k.icon = icon;
    ZynWindows::registerClass(k);
    return name;
}

BOOL SystemParametersInfo(UINT action, UINT, void* param, UINT) {
    if (!param) return FALSE;
    if (action == SPI_GETWORKAREA) {
        *static_cast<CRect*>(param) = ZynWindows::workArea();
        return TRUE;
    }
    if (action == SPI_SETWORKAREA) {
        ZynWindows::workArea() = *static_cast<CRect*>(param);
        return TRUE;
    }
    return FALSE;
}
