#include "platform/windows/PaintDC.h"

#include "platform/windows/WindowRecord.h"

#include <map>
#include <memory>

namespace {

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
    CDC dc;
    if (!dc.CreateOverRaster(raster, origin, &visible)) return nullptr;
    return dc.Detach();
}

}  // namespace

ZynRaster* zynWindowRaster(CWnd* wnd) {
    ZynWindow* w = wnd ? ZynWindows::find(wnd->m_hWnd, true) : nullptr;
    ZynWindow* top = topOf(w);
    if (!top) return nullptr;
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
        if (!clipped.IntersectRect(visible, parentClient)) clipped.SetRectEmpty();
        visible = clipped;
    }
    visible.OffsetRect(-base.x, -base.y);
    return true;
}

HDC CWnd::BeginPaint(PAINTSTRUCT* ps) {
    ZynWindow* w = ZynWindows::find(m_hWnd);
    if (!w || !ps) return nullptr;
    HWND self = m_hWnd;
    ps->rcPaint = w->update;
    bool erase = w->eraseBackground;
    w->update.SetRectEmpty();
    w->eraseBackground = false;
    auto& contexts = paintContexts();
    if (auto old = contexts.find(self); old != contexts.end()) {
        ::DeleteDC(old->second);
        contexts.erase(old);
    }
    ps->hdc = makeContext(this, false);
    if (ps->hdc) contexts[self] = ps->hdc;
    ps->fErase = FALSE;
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
    Detach();
    if (CWnd* w = CWnd::FromHandle(m_hWnd)) w->EndPaint(&m_ps);
}

CClientDC::CClientDC(CWnd* wnd) : m_hWnd(wnd ? wnd->m_hWnd : nullptr) {
    if (HDC dc = wnd ? makeContext(wnd, false) : nullptr) Attach(dc);
}

CWindowDC::CWindowDC(CWnd* wnd) : m_hWnd(wnd ? wnd->m_hWnd : nullptr) {
    if (HDC dc = wnd ? makeContext(wnd, true) : nullptr) Attach(dc);
}

HDC GetDC(HWND hwnd) {
    CWnd* w = CWnd::FromHandle(hwnd);
    return w ? makeContext(w, false) : CreateDCW(u"DISPLAY", nullptr, nullptr, nullptr);
}

HDC GetWindowDC(HWND hwnd) {
    CWnd* w = CWnd::FromHandle(hwnd);
    return w ? makeContext(w, true) : nullptr;
}

int ReleaseDC(HWND, HDC dc) { return dc && ::DeleteDC(dc) ? 1 : 0; }

namespace {

void drawWindow(CDC& dc, ZynWindow* w, const CPoint& base) {
    if (!w->visible()) return;
    CWnd* wnd = CWnd::FromHandle(w->hwnd);
    CRect r = ZynWindows::screenRect(*w);
    r.OffsetRect(-base.x, -base.y);
    CString text = w->text;
    DWORD kind = w->style & 0xF;
    bool button = w->className.CompareNoCase(u"Button") == 0;
    bool label = w->className.CompareNoCase(u"Static") == 0;
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(w->enabled() ? GetSysColor(COLOR_BTNTEXT) : GetSysColor(COLOR_GRAYTEXT));
    if (!w->isChild()) {
        dc.FillSolidRect(&r, GetSysColor(COLOR_3DFACE));
        dc.Draw3dRect(&r, RGB(255, 255, 255), RGB(64, 64, 64));
        CRect inset = ZynWindows::clientInset(*w);
        if (inset.top > inset.left) {
            CRect caption(r.left + inset.left, r.top + inset.left, r.right - inset.right, r.top + inset.top);
            dc.FillSolidRect(&caption, RGB(0, 0, 128));
            dc.SetTextColor(RGB(255, 255, 255));
            CRect t = caption;
            t.left += 4;
            dc.DrawText(text, &t, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
        }
    } else if (button && (kind == 0x2 || kind == 0x3 || kind == 0x4 || kind == 0x5 || kind == 0x6 || kind == 0x9)) {
        // Check boxes and radio buttons: a box and the text beside it.
        CRect box(r.left, r.top + (r.Height() - 13) / 2, r.left + 13, r.top + (r.Height() - 13) / 2 + 13);
        dc.FillSolidRect(&box, GetSysColor(COLOR_WINDOW));
        dc.Draw3dRect(&box, RGB(128, 128, 128), RGB(255, 255, 255));
        if (wnd && wnd->SendMessage(BM_GETCHECK) == BST_CHECKED) {
            CRect mark = box;
            mark.DeflateRect(3, 3);
            dc.FillSolidRect(&mark, GetSysColor(COLOR_WINDOWTEXT));
        }
        CRect t(box.right + 4, r.top, r.right, r.bottom);
        dc.DrawText(text, &t, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
    } else if (button && kind == 0x7) {
        CRect frame(r.left, r.top + 6, r.right, r.bottom);
        dc.Draw3dRect(&frame, RGB(128, 128, 128), RGB(255, 255, 255));
        CRect t(r.left + 8, r.top, r.right, r.top + 13);
        dc.DrawText(text, &t, DT_SINGLELINE | DT_LEFT);
    } else if (button) {
        dc.Draw3dRect(&r, RGB(255, 255, 255), RGB(64, 64, 64));
        if (kind == 0x1) dc.Draw3dRect(r.left - 1, r.top - 1, r.Width() + 2, r.Height() + 2, RGB(0, 0, 0), RGB(0, 0, 0));
        CRect t = r;
        dc.DrawText(text, &t, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
    } else if (label) {
        CRect t = r;
        dc.DrawText(text, &t, DT_LEFT | DT_WORDBREAK);
    } else {
        // Every other control: a sunken white box with its text.
        dc.FillSolidRect(&r, GetSysColor(COLOR_WINDOW));
        dc.Draw3dRect(&r, RGB(128, 128, 128), RGB(255, 255, 255));
        CRect t = r;
        t.DeflateRect(3, 2);
        dc.DrawText(text, &t, DT_SINGLELINE | DT_LEFT | DT_VCENTER);
    }
    // Children from the bottom of the z-order up, so the topmost is drawn last.
    std::vector<ZynWindow*> children = w->children;
    for (auto it = children.rbegin(); it != children.rend(); ++it) drawWindow(dc, *it, base);
}

}  // namespace

ZynRaster zynRenderWindowPicture(CWnd* wnd) {
    ZynWindow* w = wnd ? ZynWindows::find(wnd->m_hWnd) : nullptr;
    if (!w) return ZynRaster();
    CRect r = ZynWindows::screenRect(*w);
    ZynRaster picture(r.Width(), r.Height(), GetSysColor(COLOR_3DFACE));
    CDC dc;
    if (!dc.CreateOverRaster(&picture)) return picture;
    drawWindow(dc, w, r.TopLeft());
    dc.DeleteDC();
    return picture;
}
