/*
 * Draws a window that still exists into a raster and saves it as a PNG; a null or destroyed window
 * is refused before anything is drawn.
 */
#include "platform/image/WindowPng.h"

#include "platform/image/RasterPng.h"
#include "platform/windows/PaintDC.h"

bool ZynImage::writeWindowPng(CWnd* window, const CString& path) {
    if (!window || !IsWindow(window->m_hWnd)) return false;
    ZynRaster picture = zynRenderWindowPicture(window);
    return writeRasterPng(picture, path);
}
