// Opaque handles of the window layer and of drawing. Each kind is its own pointer type so
// that a font cannot be passed where a window is asked; the values are keys into the
// layer's own tables and are never dereferenced.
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
ZYN_DECLARE_HANDLE(HDC);
ZYN_DECLARE_HANDLE(HGDIOBJ);
ZYN_DECLARE_HANDLE(HPEN);
ZYN_DECLARE_HANDLE(HBRUSH);
ZYN_DECLARE_HANDLE(HFONT);
ZYN_DECLARE_HANDLE(HBITMAP);
ZYN_DECLARE_HANDLE(HPALETTE);
ZYN_DECLARE_HANDLE(HRGN);
ZYN_DECLARE_HANDLE(HIMAGELIST);
using HCURSOR = HICON;
using HMODULE = HINSTANCE;

#undef ZYN_DECLARE_HANDLE

// A handle from a table index and back; 0 is the null handle.
template <typename H>
inline H zynHandleFromIndex(std::uintptr_t index) {
    return reinterpret_cast<H>(index);
}
template <typename H>
inline std::uintptr_t zynIndexFromHandle(H handle) {
    return reinterpret_cast<std::uintptr_t>(handle);
}
