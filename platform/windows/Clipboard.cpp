/*
 * Keeps a clipboard inside the process: one shared Board maps each format to a global memory
 * block. Reading and changing its data need it open, so calls run open, optionally empty, then set
 * or get, then close. A block that SetClipboardData accepts belongs to the board, which frees it
 * when it is replaced, emptied or reset. The two text helpers at the end run that whole sequence
 * for CF_UNICODETEXT.
 */
#include "platform/windows/Clipboard.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "platform/windows/ProcessState.h"
#include "platform/windows/Wnd.h"

namespace {

// The opener holds the board until it closes; the owner is whoever last emptied it, and stays so
// after closing.
struct Board {
    bool open = false;
    HWND opener = nullptr;
    HWND owner = nullptr;
    std::map<UINT, HGLOBAL> formats;  // a null block: offered, rendered on request
};

Board& board() {
    static Board b;
    return b;
}

void clearFormats(Board& b) {
    for (auto& [format, block] : b.formats)
        if (block) GlobalFree(block);
    b.formats.clear();
}

// Frees the blocks before the fresh Board overwrites the map, which would otherwise lose their
// handles.
void resetBoard() {
    Board& b = board();
    clearFormats(b);
    b = Board();
}

}  // namespace

BOOL OpenClipboard(HWND owner) {
    Board& b = board();
    ZynProcessState::registerReset(&resetBoard);
    // The same window may open again, but opens are not counted: one close ends them all.
    if (b.open && b.opener != owner) return FALSE;
    b.open = true;
    b.opener = owner;
    return TRUE;
}

BOOL EmptyClipboard() {
    Board& b = board();
    if (!b.open) return FALSE;
    clearFormats(b);
    b.owner = b.opener;
    return TRUE;
}

HANDLE SetClipboardData(UINT format, HANDLE data) {
    Board& b = board();
    if (!b.open || format == 0) return nullptr;
    // A block that is not a live global block would be freed by nobody or twice.
    if (data && !ZynGlobalMemory::isLive(data)) return nullptr;
    auto it = b.formats.find(format);
    if (it != b.formats.end()) {
        // Setting the same block again must not free it, as it stays in the map.
        if (it->second && it->second != data) GlobalFree(it->second);
        it->second = data;
    } else {
        b.formats[format] = data;
    }
    return data;
}

// The block still belongs to the board, so the caller must not free it. Null means a closed board,
// an absent format or one offered without data.
HANDLE GetClipboardData(UINT format) {
    Board& b = board();
    if (!b.open) return nullptr;
    auto it = b.formats.find(format);
    return it == b.formats.end() ? nullptr : it->second;
}

BOOL IsClipboardFormatAvailable(UINT format) { return board().formats.count(format) ? TRUE : FALSE; }

BOOL CloseClipboard() {
    Board& b = board();
    if (!b.open) return FALSE;
    b.open = false;
    b.opener = nullptr;
    return TRUE;
}

HWND GetClipboardOwner() { return board().owner; }

HWND GetOpenClipboardWindow() { return board().open ? board().opener : nullptr; }

UINT RegisterClipboardFormat(LPCTSTR name) { return RegisterWindowMessage(name); }

bool zynPutClipboardText(HWND owner, const CString& text) {
    if (!OpenClipboard(owner)) return false;
    bool put = false;
    // Emptying drops the other formats, so no older content stays beside the new text.
    if (EmptyClipboard()) {
        const SIZE_T bytes = (static_cast<SIZE_T>(text.GetLength()) + 1) * sizeof(char16_t);
        if (HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes)) {
            if (void* data = GlobalLock(block)) {
                std::memcpy(data, text.GetString(), bytes - sizeof(char16_t));
                GlobalUnlock(block);
                put = SetClipboardData(CF_UNICODETEXT, block) != nullptr;
            }
            // The block changes hands only when SetClipboardData succeeds; until then it is freed
            // here.
            if (!put) GlobalFree(block);
        }
    }
    CloseClipboard();
    return put;
}

// No value means the board was busy or had no readable text, while an empty CString means the text
// was there and empty.
std::optional<CString> zynClipboardText(HWND reader) {
    if (!OpenClipboard(reader)) return std::nullopt;
    std::optional<CString> text;
    HGLOBAL block = GetClipboardData(CF_UNICODETEXT);
    if (const auto* units = block ? static_cast<const char16_t*>(GlobalLock(block)) : nullptr) {
        // Another program's block need not end in a NUL: it is read no further than its size.
        const SIZE_T count = GlobalSize(block) / sizeof(char16_t);
        const char16_t* end = std::find(units, units + count, u'\0');
        // Copies the units while the block is locked. If no NUL is found, end is the block's end,
        // so four letters filling eight bytes give a length of 4.
        text = CString(units, static_cast<int>(end - units));
        GlobalUnlock(block);
    }
    CloseClipboard();
    return text;
}
