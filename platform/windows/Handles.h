// Opaque handles of the window layer and of drawing. Each kind is its own pointer type so
// that a font cannot be passed where a window is asked. The window layer's values are keys
// into its own tables and are never dereferenced; a device context or drawing object's
// handle points at its data (CDC.h, GdiObjects.h, Region.h), and a drawing object's handle
// converts to HGDIOBJ where those headers are included.
#pragma once

#include "platform/windows/ZynTypes.h"

#define ZYN_DECLARE_HANDLE(name) \
    struct name##__ {            \
        int unused;              \
    };                           \
    using name = name##__*

ZYN_DECLARE_HANDLE(HWND);
ZYN_DECLARE_HANDLE(HMENU);
ZYN_DECLARE_HANDLE(HICON);
ZYN_DECLARE_HANDLE(HINSTANCE);
ZYN_DECLARE_HANDLE(HKL);
ZYN_DECLARE_HANDLE(HIMAGELIST);
using HCURSOR = HICON;
using HMODULE = HINSTANCE;

#undef ZYN_DECLARE_HANDLE

struct ZynDeviceContext;
struct ZynGdiObject;
struct ZynPenObject;
struct ZynBrushObject;
struct ZynFontObject;
struct ZynBitmapObject;
struct ZynPaletteObject;
struct ZynRegionObject;
using HDC = ZynDeviceContext*;
using HGDIOBJ = ZynGdiObject*;
using HPEN = ZynPenObject*;
using HBRUSH = ZynBrushObject*;
using HFONT = ZynFontObject*;
using HBITMAP = ZynBitmapObject*;
using HPALETTE = ZynPaletteObject*;
using HRGN = ZynRegionObject*;

// A handle from a table index and back; 0 is the null handle.
template <typename H>
inline H zynHandleFromIndex(std::uintptr_t index) {
    return reinterpret_cast<H>(index);
}
template <typename H>
inline std::uintptr_t zynIndexFromHandle(H handle) {
    return reinterpret_cast<std::uintptr_t>(handle);
}
