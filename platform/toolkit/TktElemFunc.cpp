// Putting HTML on the clipboard as wide text in the formats the caller names.
#include "platform/toolkit/TktElemFunc.h"

#include "platform/windows/Clipboard.h"

#include <cstring>

// The inner call's result is kept in put so that every path after a successful open reaches
// CloseClipboard.
bool CZynTktElemFunc::copyHtmlToClipBoard(const CString& html, UINT* formats, int count, bool flag) {
    if (!OpenClipboard(nullptr)) return false;
    const bool put = _copyHtmlToClipBoard(html, formats, count, flag);
    CloseClipboard();
    return put;
}

bool CZynTktElemFunc::_copyHtmlToClipBoard(const CString& html, UINT* formats, int count, bool empty) {
    if (!formats || count <= 0) return false;
    if (empty && !EmptyClipboard()) return false;
    // One extra unit makes room for the terminator: "abc" gives (3 + 1) * 2 = 8 bytes, of which 6
    // are copied and the zero-initialised last 2 end the text.
    const SIZE_T bytes = (static_cast<SIZE_T>(html.GetLength()) + 1) * sizeof(char16_t);
    bool all = true;
    for (int i = 0; i < count; ++i) {
        if (formats[i] == 0) continue;
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_DDESHARE, bytes);
        if (!block) {
            all = false;
            continue;
        }
        void* data = GlobalLock(block);
        if (!data) {
            GlobalFree(block);
            all = false;
            continue;
        }
        std::memcpy(data, html.GetString(), bytes - sizeof(char16_t));
        GlobalUnlock(block);
        // Once SetClipboardData succeeds the system owns the block, so it is freed here only on
        // failure.
        if (!SetClipboardData(formats[i], block)) {
            GlobalFree(block);
            all = false;
        }
    }
    return all;
}
