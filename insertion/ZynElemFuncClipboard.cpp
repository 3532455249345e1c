// CZynElemFunc's small host services: HTML and the selection rectangle on the clipboard,
// starting companion programs, the graphics tools' program paths and a file's time.
#include "insertion/ZynElemFunc.h"

#include "platform/common/PathFunctions.h"
#include "platform/common/VykCommon.h"
#include "platform/files/FileStatus.h"
#include "platform/toolkit/Engineers.h"
#include "platform/toolkit/TktElemFunc.h"
#include "platform/windows/Clipboard.h"

#include <cstring>

namespace {

// Product folder of the graphics tools' programs.
constexpr int kToolFolder = 17;

// Writes the lowest byte first whatever the host's byte order: 258 becomes 02 01 00 00, and -2
// becomes FE FF FF FF. The unsigned cast keeps the shifts free of sign extension.
void putLE32(unsigned char* out, LONG value) {
    const auto v = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i) out[i] = static_cast<unsigned char>(v >> (8 * i));
}

// An empty name gives an empty path too, so a caller never gets the bare folder as a program.
CString toolPath(const CString& name) {
    const CString folder = CVykCommon::getProductFolder(kToolFolder);
    if (folder.IsEmpty() || name.IsEmpty()) return CString();
    // Paths have one form here: the long path is the short one.
    return concat_path(folder.GetString(), name.GetString());
}

}  // namespace

bool CZynElemFunc::copyHtmlToClipBoard(const CString& html, UINT* formats, int count, bool flag) {
    return CZynTktElemFunc::copyHtmlToClipBoard(html, formats, count, flag);
}

bool CZynElemFunc::copyMultiSelectionHtmlToClipBoard(const CString& html, UINT* formats, int count, RECT selection,
                                                     UINT* rectFormats, int rectCount, bool flag) {
    // The clipboard stays open from here to CloseClipboard, so the HTML and the rectangles are put
    // in one session.
    if (!OpenClipboard(nullptr)) return false;
    const bool put = CZynTktElemFunc::_copyHtmlToClipBoard(html, formats, count, flag);
    if (put && rectFormats) {
        for (int i = 0; i < rectCount; ++i) {
            // SetClipboardData needs movable memory, and each format needs a block of its own
            // because the system takes over every block it accepts.
            HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_DDESHARE, kSelectionBlockBytes);
            if (!block) continue;
            auto* data = static_cast<unsigned char*>(GlobalLock(block));
            if (!data) {
                GlobalFree(block);
                continue;
            }
            putLE32(data, selection.left);
            putLE32(data + 4, selection.top);
            putLE32(data + 8, selection.right);
            putLE32(data + 12, selection.bottom);
            data[16] = 0;
            GlobalUnlock(block);
            // After a success the block belongs to the system and must not be freed or written
            // here; only a refused one is still ours.
            if (!SetClipboardData(rectFormats[i], block)) GlobalFree(block);
        }
    }
    CloseClipboard();
    // A rectangle that could not be put does not change the result.
    return put;
}

int CZynElemFunc::launchApp(const CString& path, bool flag, CWnd* parent) {
    CZynAppEngineer* app = CZynAppEngineer::getInstance();
    // The engineer's own result is passed on as it is, unlike launch, which reduces it to 1 or 0.
    return app ? app->launchApp(path, flag, parent) : 0;
}

int CZynElemFunc::launch(const CString& path, bool flag, CWnd* parent) {
    CZynAppEngineer* app = CZynAppEngineer::getInstance();
    return app && app->launch(path, flag, parent) ? 1 : 0;
}

CString CZynElemFunc::getGLDFileName() {
    return toolPath(CVykCommon::getFileNameGraphicsTool());
}

CString CZynElemFunc::getGLFileName() {
    return toolPath(CVykCommon::getFileNameAnimator());
}

// Despite the name, the value is the modification time. A result of 0 also stands for an empty
// path or a failed status call, so callers should treat it as unknown.
std::int64_t CZynElemFunc::getLastAccessTime(const CString& path) {
    ZynFileStatus status;
    if (path.IsEmpty() || !zyn_stat(path.GetString(), &status)) return 0;
    return status.modified;
}
