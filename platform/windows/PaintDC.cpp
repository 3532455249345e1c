/*
 * Gives painting code contexts over one raster, held by the top-level window and shared with its
 * child windows. BeginPaint, the client and window contexts and GetDC all go through makeContext,
 * which takes the raster from zynWindowRaster and the origin and clip from zynWindowSurface.
 * BeginPaint's contexts are remembered by window until EndPaint deletes them; the others belong to
 * whoever asked for them.
 */
#include "platform/windows/PaintDC.h"

#include "platform/windows/WindowRecord.h"

#include <map>
#include <memory>

namespace {

// The desktop does not count as a parent here, so a child placed directly on it is its own top
// window.
ZynWindow* topOf(ZynWindow* w) {
    while (w && w->isChild() && w->parent && w->parent != ZynWindows::desktop()) w = w->parent;
    return w;
}

// The contexts BeginPaint handed out, by window, until EndPaint.
std::map<HWND, HDC>& paintContexts() {
    static std::map<HWND, HDC> m;
    return m;
}

HDC makeContext(CWnd* wnd, bool whole) {
    ZynRaster* raster = zynWindowRaster(wnd);
    CPoint origin;
    CRect visible;
    if (!raster || !zynWindowSurface(wnd, whole, origin, visible)) return nullptr;
    // Detached at the end so that the handle outlives this local object; the caller must delete
    // it.
    CDC dc;
    if (!dc.CreateOverRaster(raster, origin, &visible)) return nullptr;
    return dc.Detach();
}

}  // namespace

ZynRaster* zynWindowRaster(CWnd* wnd) {
    ZynWindow* w = wnd ? ZynWindows::find(wnd->m_hWnd, true) : nullptr;
    ZynWindow* top = topOf(w);
    if (!top) return nullptr;
    // The raster is made on first use and brought to the window's present size whenever it is
    // asked for, so a resize takes effect here.
    int width = top->rect.Width(), height = top->rect.Height();
    if (!top->raster) top->raster = std::make_unique<ZynRaster>(width, height, GetSysColor(COLOR_3DFACE));
    else if (top->raster->width() != width || top->raster->height() != height)
        top->raster->resize(width, height, GetSysColor(COLOR_3DFACE));
    return top->raster.get();
}

bool zynWindowSurface(CWnd* wnd, bool whole, CPoint& origin, CRect& visible) {
    ZynWindow* w = wnd ? ZynWindows::find(wnd->m_hWnd, true) : nullptr;
    ZynWindow* top = topOf(w);
    if (!top) return false;
    CPoint base = ZynWindows::screenRect(*top).TopLeft();
    CRect window = ZynWindows::screenRect(*w);
    CRect client;
    wnd->GetClientRect(&client);
    CPoint clientOrigin = ZynWindows::clientOrigin(*w);
    if (whole) {
        // With the top window at (100, 50) and this one at (130, 90), the origin is (30, 40) in
        // the raster.
        origin = window.TopLeft() - base;
        visible = window;
    } else {
        origin = clientOrigin - base;
        visible = CRect(clientOrigin, client.Size());
    }
    // Parents clip what their children show.
    for (ZynWindow* p = w; p != top && p->parent; p = p->parent) {
        ZynWindow* parent = p->parent;
        CRect parentClient(ZynWindows::clientOrigin(*parent), CSize(0, 0));
        CWnd* pw = CWnd::FromHandle(parent->hwnd);
        CRect pc;
        pw->GetClientRect(&pc);
        parentClient = CRect(ZynWindows::clientOrigin(*parent), pc.Size());
        CRect clipped;
        // A child wholly outside its parent's client area gets an empty clip and shows nothing.
        if (!clipped.IntersectRect(visible, parentClient)) clipped.SetRectEmpty();
        visible = clipped;
    }
    // The clipping above worked in screen coordinates; the raster starts at the top window's
    // corner.
    visible.OffsetRect(-base.x, -base.y);
    return true;
}

HDC CWnd::BeginPaint(PAINTSTRUCT* ps) {
    ZynWindow* w = ZynWindows::find(m_hWnd);
    if (!w || !ps) return nullptr;
    HWND self = m_hWnd;
    ps->rcPaint = w->update;
    bool erase = w->eraseBackground;
    // Cleared before WM_ERASEBKGND is sent, so that anything its handler invalidates stays pending
    // for the next paint.
    w->update.SetRectEmpty();
    w->eraseBackground = false;
    auto& contexts = paintContexts();
    // A context is still here if BeginPaint was called again without EndPaint.
    if (auto old = contexts.find(self); old != contexts.end()) {
        ::DeleteDC(old->second);
        contexts.erase(old);
    }
    ps->hdc = makeContext(this, false);
    if (ps->hdc) contexts[self] = ps->hdc;
    ps->fErase = FALSE;
    // A nonzero answer means the handler erased the background; zero leaves fErase TRUE, telling
    // the painter to do it.
    if (erase) ps->fErase = ::SendMessage(self, WM_ERASEBKGND, reinterpret_cast<WPARAM>(ps->hdc), 0) ? FALSE : TRUE;
    return ps->hdc;
}

void CWnd::EndPaint(PAINTSTRUCT* ps) {
    auto& contexts = paintContexts();
    auto it = contexts.find(m_hWnd);
    if (it == contexts.end()) return;
    if (!ps || ps->hdc == it->second) {
        ::DeleteDC(it->second);
        contexts.erase(it);
    }
}

CPaintDC::CPaintDC(CWnd* wnd) : m_hWnd(wnd ? wnd->m_hWnd : nullptr) {
    if (wnd) Attach(wnd->BeginPaint(&m_ps));
}

CPaintDC::~CPaintDC() {
    // Lets go of the handle first, because EndPaint deletes it.
    Detach();
    if (CWnd* w = CWnd::FromHandle(m_hWnd)) w->EndPaint(&m_ps);
}

CClientDC::CClientDC(CWnd* wnd) : m_hWnd(wnd ? wnd->m_hWnd : nullptr) {
    if (HDC dc = wnd ? makeContext(wnd, false) : nullptr) Attach(dc);
}

CWindowDC::CWindowDC(CWnd* wnd) : m_hWnd(wnd ? wnd->m_hWnd : nullptr) {
    if (HDC dc = wnd ? makeContext(wnd, true) : nullptr) Attach(dc);
}

void zynSelectWindowFont(CDC& dc, HWND hwnd) {
    ZynWindow* w = ZynWindows::find(hwnd, true);
    // A window that is not found, or has no font set, gets the default GUI font.
    HFONT font = w && w->font ? w->font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    ::SelectObject(dc.GetSafeHdc(), font);
}

void zynSelectWindowFont(CDC& dc, CWnd* wnd) {
    if (wnd) zynSelectWindowFont(dc, wnd->m_hWnd);
}

HDC GetDC(HWND hwnd) {
    CWnd* w = CWnd::FromHandle(hwnd);
    return w ? makeContext(w, false) : CreateDCW(u"DISPLAY", nullptr, nullptr, nullptr);
}

HDC GetWindowDC(HWND hwnd) {
    CWnd* w = CWnd::FromHandle(hwnd);
    return w ? makeContext(w, true) : nullptr;
}

// GetDC and GetWindowDC make a new context on each call, so releasing one means deleting it.
int ReleaseDC(HWND, HDC dc) { return dc && ::DeleteDC(dc) ? 1 : 0; }
