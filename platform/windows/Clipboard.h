// The process-wide clipboard, held in memory: one owner at a time opens it, puts global
// memory blocks under format ids and closes it; any reader opens it to take copies out.
#pragma once

#include "platform/windows/CString.h"
#include "platform/windows/GlobalMemory.h"
#include "platform/windows/Handles.h"

#include <optional>

using CLIPFORMAT = WORD;

constexpr UINT CF_TEXT = 1;
constexpr UINT CF_BITMAP = 2;
constexpr UINT CF_METAFILEPICT = 3;
constexpr UINT CF_DIB = 8;
constexpr UINT CF_UNICODETEXT = 13;
constexpr UINT CF_HDROP = 15;

// Opens the clipboard for `owner` (null allowed); FALSE while another owner holds it open.
BOOL OpenClipboard(HWND owner);
// Frees every format and makes the opener the clipboard's owner; FALSE when not open.
BOOL EmptyClipboard();
// Puts `data` under `format`, freeing what was there; the clipboard owns the block from now
// on. A null block offers the format for later rendering. Null on failure (not open, format
// 0), in which case the caller still owns the block.
HANDLE SetClipboardData(UINT format, HANDLE data);
// The block under `format`, still owned by the clipboard; null when not open or absent.
HANDLE GetClipboardData(UINT format);
BOOL IsClipboardFormatAvailable(UINT format);
BOOL CloseClipboard();
// The window that emptied the clipboard last; null when none.
HWND GetClipboardOwner();
// The window that has the clipboard open; null when it is closed or opened with no window.
HWND GetOpenClipboardWindow();
// The id of a named format, at or above 0xC000, the same for the same name (case ignored);
// 0 for an empty name. Formats and window messages share one table of names.
UINT RegisterClipboardFormat(LPCTSTR name);

// Text as CF_UNICODETEXT, the form every text field copies and pastes.
// Puts text on the clipboard in place of everything on it, `owner` (null allowed) becoming
// its owner; false when another window holds the clipboard open or memory runs out.
bool zynPutClipboardText(HWND owner, const CString& text);
// The clipboard's CF_UNICODETEXT up to its first NUL (or the block's end, for a block that
// lacks one); nothing when the clipboard holds no text or another window holds it open.
std::optional<CString> zynClipboardText(HWND reader);
