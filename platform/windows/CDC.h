// The device context: every drawing call is recorded on the raster it draws into (a
// window's, a bitmap's or the screen's) and rendered there. Windows make their paint,
// client and window contexts over their own raster with CreateOverRaster; memory contexts
// draw into the bitmap selected into them; CreateDC("DISPLAY") draws on the screen.
// Coordinates go through the map mode and origins to device pixels; right and bottom edges
// are excluded, LineTo leaves out its end point, ellipses stay inside their rectangle, and
// the inverting operations restore every pixel when drawn twice. The drawing objects are in
// GdiObjects.h, regions in Region.h, the fixed text metrics in FontMetrics.h.
#pragma once

#include "platform/windows/CObject.h"
#include "platform/windows/CString.h"
#include "platform/windows/GdiObjects.h"
#include "platform/windows/Raster.h"

#include <memory>
#include <vector>

class CDC;
class CRgn;
struct ZynRegionObject;

// What SaveDC keeps and RestoreDC brings back.
struct ZynDcState {
    ZynGdiRef<ZynGdiObject> pen, brush, font, palette, bitmap;
    ZynGdiRef<ZynGdiObject> clipRegion;  // device coordinates; none = no clipping region
    int rop2 = R2_COPYPEN;
    COLORREF textColor = RGB(0, 0, 0);
    COLORREF bkColor = RGB(255, 255, 255);
    int bkMode = OPAQUE;
    int polyFillMode = ALTERNATE;
    int stretchMode = BLACKONWHITE;
    UINT textAlign = TA_LEFT | TA_TOP;
    int charExtra = 0;
    int mapMode = MM_TEXT;
    CPoint windowOrg, viewportOrg;
    CSize windowExt{1, 1}, viewportExt{1, 1};
    CPoint brushOrg;
    CPoint position;  // the current position, logical
    bool hasClipRect = false;
    CRect clipRect;   // device coordinates
};

// The data behind an HDC.
struct ZynDeviceContext {
    enum class Kind { raster, memory, display };
    Kind kind = Kind::raster;
    ZynRaster* surface = nullptr;  // raster kind (the window's) and display
    CPoint origin;                 // where device (0, 0) lies on the surface
    bool limited = false;
    CRect visible;                 // surface pixels the context may touch when limited
    ZynDcState state;
    std::vector<ZynDcState> saved;
    // The objects last replaced by SelectObject, by kind: kept alive so that the pointer
    // SelectObject handed back can be selected again even if its owner deleted it meanwhile.
    ZynGdiRef<ZynGdiObject> replaced[6];
    CDC* owner = nullptr;
    std::unique_ptr<CDC> temporary;  // FromHandle's wrapper when no CDC is attached
    ~ZynDeviceContext();
};

class CDC : public CObject {
public:
    CDC() = default;
    // A context over raster (see CreateOverRaster), deleted with the CDC.
    explicit CDC(ZynRaster& raster);
    ~CDC() override;  // deletes the context it holds
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    HDC m_hDC = nullptr;
    HDC m_hAttribDC = nullptr;

    // A context drawing into raster, with device (0, 0) at origin on it and, when visible is
    // given, never touching pixels outside visible (raster coordinates). The raster must
    // outlive the context. False when the CDC already holds a context.
    BOOL CreateOverRaster(ZynRaster* raster, CPoint origin = CPoint(), const CRect* visible = nullptr);
    // The surface the context draws into: the raster, the selected bitmap's, the screen's.
    ZynRaster* GetRaster() const;
    // Where device (0, 0) lies on the raster.
    CPoint GetRasterOrigin() const;

    BOOL Attach(HDC dc);
    HDC Detach();
    HDC GetSafeHdc() const { return m_hDC; }
    operator HDC() const { return m_hDC; }
    static CDC* FromHandle(HDC dc);
    // driver "DISPLAY" only: the screen, SM_CXSCREEN x SM_CYSCREEN.
    BOOL CreateDC(LPCTSTR driver, LPCTSTR device, LPCTSTR output, const void* initData);
    // A memory context holding a one-pixel monochrome bitmap until one is selected.
    BOOL CreateCompatibleDC(CDC* dc);
    BOOL DeleteDC();
    int SaveDC();
    // saved: a level SaveDC answered, or negative to count back from the latest.
    BOOL RestoreDC(int saved);
    int GetDeviceCaps(int index) const;
    // Nothing here prints: print previews draw into rasters like any window.
    BOOL IsPrinting() const { return FALSE; }

    // Drawing objects. Each answers the object selected before (null on failure).
    CPen* SelectObject(CPen* pen);
    CBrush* SelectObject(CBrush* brush);
    CFont* SelectObject(CFont* font);
    CBitmap* SelectObject(CBitmap* bitmap);  // memory contexts only
    int SelectObject(CRgn* region);          // as SelectClipRgn
    CGdiObject* SelectObject(CGdiObject* object);
    HGDIOBJ SelectObject(HGDIOBJ object);
    CGdiObject* SelectStockObject(int index);
    CPen* GetCurrentPen() const;
    CBrush* GetCurrentBrush() const;
    CFont* GetCurrentFont() const;
    CBitmap* GetCurrentBitmap() const;
    CPalette* GetCurrentPalette() const;
    CPalette* SelectPalette(CPalette* palette, BOOL forceBackground);
    UINT RealizePalette();
    COLORREF GetNearestColor(COLORREF color) const;

    // Attributes.
    int SetROP2(int mode);
    int GetROP2() const;
    COLORREF SetTextColor(COLORREF color);
    COLORREF GetTextColor() const;
    COLORREF SetBkColor(COLORREF color);
    COLORREF GetBkColor() const;
    int SetBkMode(int mode);
    int GetBkMode() const;
    int SetPolyFillMode(int mode);
    int GetPolyFillMode() const;
    int SetStretchBltMode(int mode);
    int GetStretchBltMode() const;
    UINT SetTextAlign(UINT flags);
    UINT GetTextAlign() const;
    int SetTextCharacterExtra(int extra);
    int GetTextCharacterExtra() const;
    CPoint SetBrushOrg(int x, int y);
    CPoint SetBrushOrg(POINT point) { return SetBrushOrg(point.x, point.y); }
    CPoint GetBrushOrg() const;

    // Mapping.
    int SetMapMode(int mode);
    int GetMapMode() const;
    CPoint SetWindowOrg(int x, int y);
    CPoint SetWindowOrg(POINT p) { return SetWindowOrg(p.x, p.y); }
    CPoint GetWindowOrg() const;
    CPoint OffsetWindowOrg(int dx, int dy);
    CPoint SetViewportOrg(int x, int y);
    CPoint SetViewportOrg(POINT p) { return SetViewportOrg(p.x, p.y); }
    CPoint GetViewportOrg() const;
    CPoint OffsetViewportOrg(int dx, int dy);
    // Extents matter only in MM_ISOTROPIC and MM_ANISOTROPIC; zero extents are refused.
    CSize SetWindowExt(int cx, int cy);
    CSize SetWindowExt(SIZE s) { return SetWindowExt(s.cx, s.cy); }
    CSize GetWindowExt() const;
    CSize SetViewportExt(int cx, int cy);
    CSize SetViewportExt(SIZE s) { return SetViewportExt(s.cx, s.cy); }
    CSize GetViewportExt() const;
    void LPtoDP(LPPOINT points, int count = 1) const;
    void LPtoDP(LPRECT rect) const;
    void LPtoDP(CSize* size) const;
    void DPtoLP(LPPOINT points, int count = 1) const;
    void DPtoLP(LPRECT rect) const;
    void DPtoLP(CSize* size) const;

    // Clipping, in logical coordinates.
    int IntersectClipRect(int left, int top, int right, int bottom);
    int IntersectClipRect(LPCRECT rect);
    int ExcludeClipRect(int left, int top, int right, int bottom);
    int SelectClipRgn(CRgn* region);  // device coordinates; null removes it
    int GetClipBox(LPRECT rect) const;
    BOOL PtVisible(int x, int y) const;

    // Lines and shapes, with the pen and brush and the ROP2 mode.
    CPoint MoveTo(int x, int y);
    CPoint MoveTo(POINT p) { return MoveTo(p.x, p.y); }
    BOOL LineTo(int x, int y);
    BOOL LineTo(POINT p) { return LineTo(p.x, p.y); }
    CPoint GetCurrentPosition() const;
    BOOL Polyline(const POINT* points, int count);
    BOOL Polygon(const POINT* points, int count);
    BOOL Rectangle(int left, int top, int right, int bottom);
    BOOL Rectangle(LPCRECT rect);
    BOOL Ellipse(int left, int top, int right, int bottom);
    BOOL Ellipse(LPCRECT rect);
    COLORREF SetPixel(int x, int y, COLORREF color);
    COLORREF SetPixel(POINT p, COLORREF color) { return SetPixel(p.x, p.y, color); }
    COLORREF GetPixel(int x, int y) const;
    COLORREF GetPixel(POINT p) const { return GetPixel(p.x, p.y); }

    // Fills, which ignore the ROP2 mode unless said otherwise.
    void FillRect(LPCRECT rect, CBrush* brush);
    void FrameRect(LPCRECT rect, CBrush* brush);
    void InvertRect(LPCRECT rect);
    // Sets the background colour to color, as the class library does, and fills the rectangle.
    void FillSolidRect(LPCRECT rect, COLORREF color);
    void FillSolidRect(int x, int y, int cx, int cy, COLORREF color);
    void Draw3dRect(LPCRECT rect, COLORREF topLeft, COLORREF bottomRight);
    void Draw3dRect(int x, int y, int cx, int cy, COLORREF topLeft, COLORREF bottomRight);
    BOOL FillRgn(CRgn* region, CBrush* brush);
    BOOL PaintRgn(CRgn* region);  // with the selected brush
    BOOL InvertRgn(CRgn* region);
    BOOL FrameRgn(CRgn* region, CBrush* brush, int width, int height);

    // Block transfers with ternary raster operations.
    BOOL PatBlt(int x, int y, int width, int height, DWORD rop);
    BOOL BitBlt(int x, int y, int width, int height, CDC* source, int xSrc, int ySrc, DWORD rop);
    BOOL StretchBlt(int x, int y, int width, int height, CDC* source, int xSrc, int ySrc, int srcWidth,
                    int srcHeight, DWORD rop);
    // Inverts the frame of rect (thickness size) with the halftone brush after removing the
    // frame of last (thickness sizeLast); a thickness of (0, 0) only removes.
    void DrawDragRect(LPCRECT rect, SIZE size, LPCRECT last, SIZE sizeLast, CBrush* brush = nullptr,
                      CBrush* brushLast = nullptr);
    // A dotted frame drawn by inversion: a second call removes it.
    void DrawFocusRect(LPCRECT rect);
    BOOL DrawIcon(int x, int y, HICON icon);
    BOOL DrawIcon(POINT p, HICON icon) { return DrawIcon(p.x, p.y, icon); }
    // Composites an 8-bit RGBA picture (imageWidth x imageHeight, rows from the top) over what
    // the context holds: the part source of it stretched into the logical rectangle dest.
    // Recorded as "DrawRgba" with dest and the source's width and height.
    BOOL DrawRgba(const CRect& dest, const BYTE* rgba, int imageWidth, int imageHeight, const CRect& source);

    // Text, in the selected font's fixed metrics.
    BOOL TextOut(int x, int y, LPCTSTR text, int count);
    BOOL TextOut(int x, int y, const CString& text) { return TextOut(x, y, text.GetString(), text.GetLength()); }
    BOOL ExtTextOut(int x, int y, UINT options, LPCRECT rect, LPCTSTR text, UINT count, const int* dx);
    BOOL ExtTextOut(int x, int y, UINT options, LPCRECT rect, const CString& text, const int* dx) {
        return ExtTextOut(x, y, options, rect, text.GetString(), static_cast<UINT>(text.GetLength()), dx);
    }
    // DT_SINGLELINE, DT_LEFT/CENTER/RIGHT, DT_TOP/VCENTER/BOTTOM, DT_WORDBREAK, DT_CALCRECT,
    // DT_NOPREFIX ("&x" underlines x, "&&" is "&"), DT_END_ELLIPSIS, DT_NOCLIP. count -1:
    // up to the terminating zero. Answers the height of the text.
    int DrawText(LPCTSTR text, int count, LPRECT rect, UINT format);
    int DrawText(const CString& text, LPRECT rect, UINT format) {
        return DrawText(text.GetString(), text.GetLength(), rect, format);
    }
    CSize GetTextExtent(LPCTSTR text, int count) const;
    CSize GetTextExtent(const CString& text) const { return GetTextExtent(text.GetString(), text.GetLength()); }
    CSize GetOutputTextExtent(LPCTSTR text, int count) const { return GetTextExtent(text, count); }
    CSize GetOutputTextExtent(const CString& text) const { return GetTextExtent(text); }
    BOOL GetTextMetrics(TEXTMETRIC* metrics) const;
    int GetTextFace(int count, LPTSTR face) const;

private:
    friend struct ZynDcAccess;
};

// The platform's functions on device-context handles.
HDC CreateDCW(LPCTSTR driver, LPCTSTR device, LPCTSTR output, const void* initData);
HDC CreateCompatibleDC(HDC dc);
BOOL DeleteDC(HDC dc);
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
int SetROP2(HDC dc, int mode);
int GetDeviceCaps(HDC dc, int index);
BOOL GetTextExtentPoint32W(HDC dc, LPCTSTR text, int count, SIZE* size);
BOOL GetTextMetricsW(HDC dc, TEXTMETRIC* metrics);
