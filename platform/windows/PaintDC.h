// Device contexts over windows: every top-level window has one RGB raster the size of its
// window rectangle, and each window draws into its part of it (its client area for
// CPaintDC and CClientDC, its whole rectangle for CWindowDC), clipped to what its parents
// show. zynRenderWindowPicture (WindowPicture.cpp) draws a window with its controls as a
// person would see it, for a person to look at what a test drove (the PNG writer is
// platform/image/WindowPng.h).
#pragma once

#include "platform/windows/CDC.h"
#include "platform/windows/Wnd.h"

class CPaintDC : public CDC {
public:
    explicit CPaintDC(CWnd* pWnd);
    ~CPaintDC() override;
    HWND m_hWnd = nullptr;
    PAINTSTRUCT m_ps;
};

class CClientDC : public CDC {
public:
    explicit CClientDC(CWnd* pWnd);
    HWND m_hWnd = nullptr;
};

class CWindowDC : public CDC {
public:
    explicit CWindowDC(CWnd* pWnd);
    HWND m_hWnd = nullptr;
};

// The raster a window draws into (its top-level window's), made or resized to the top-level
// window's size on demand; null for no window.
ZynRaster* zynWindowRaster(CWnd* pWnd);
// Where a window's client area (or, whole, its window rectangle) lies on that raster, and
// the part of the raster it may draw.
bool zynWindowSurface(CWnd* pWnd, bool whole, CPoint& origin, CRect& visible);
// A fresh picture of a window and its visible descendants: each draws its standard look,
// then paints itself (WM_PAINT, owner and custom drawing by its parent); an open combo list
// lies over it whole, the picture grown where the list reaches past the top-level window
// (above it, the picture starts at the list's top). The window's own pixels and pending
// update areas are left as they were.
ZynRaster zynRenderWindowPicture(CWnd* pWnd);

// Selects the font a window draws its text with into dc: its own (WM_SETFONT), else the
// dialogs' font. The context an owner-drawn control hands its parent starts with it.
void zynSelectWindowFont(CDC& dc, HWND hwnd);
void zynSelectWindowFont(CDC& dc, CWnd* wnd);

HDC GetDC(HWND hwnd);
HDC GetWindowDC(HWND hwnd);
int ReleaseDC(HWND hwnd, HDC dc);
