// Where a combo box's list lies while it shows, and its scroll bar: the geometry the box's
// mouse handling and the picture of its window share.
#include "platform/windows/ComboBoxCtrl.h"

#include "platform/windows/Services.h"
#include "platform/windows/WindowRecord.h"

#include <algorithm>

namespace {

int itemHeight(CWnd* combo) { return std::max(1, static_cast<int>(combo->SendMessage(CB_GETITEMHEIGHT, 0))); }

int itemCount(CWnd* combo) { return std::max(0, static_cast<int>(combo->SendMessage(CB_GETCOUNT))); }

}  // namespace

CRect zynComboListRect(CWnd* combo) {
    ZynWindow* w = combo ? ZynWindows::find(combo->m_hWnd) : nullptr;
    if (!w) return CRect();
    const CRect window = ZynWindows::screenRect(*w);
    const int closed = zynComboClosedHeight(combo);
    // A simple combo box's list is the rest of its window, always shown.
    if ((w->style & 0x3) == CBS_SIMPLE) return CRect(0, closed, window.Width(), window.Height());
    // The box's height as made is the field and the list under it: the list shows whole
    // rows within it inside a one-pixel border, as many as it has items, one row at least.
    const int item = itemHeight(combo);
    const int fit = std::max(1, (static_cast<int>(window.Height()) - closed - 2) / item);
    const int rows = std::clamp(itemCount(combo), 1, fit);
    const int height = rows * item + 2;
    const int width = std::max<int>(window.Width(), static_cast<int>(combo->SendMessage(CB_GETDROPPEDWIDTH)));
    // Below the field where the screen has room for it, above it where it has not and has
    // room there.
    const CRect& screen = ZynWindows::workArea();
    // A list wider than the room to the screen's right edge moves left to end there, though
    // never past the screen's left edge.
    const int left = -std::max(0, std::min<int>(window.left + width - screen.right, window.left - screen.left));
    if (window.top + closed + height > screen.bottom && window.top - height >= screen.top) return CRect(left, -height, left + width, 0);
    return CRect(left, closed, left + width, closed + height);
}

int zynComboListRows(CWnd* combo) {
    const CRect list = zynComboListRect(combo);
    if (list.IsRectEmpty()) return 0;
    return std::max(1, (static_cast<int>(list.Height()) - 2) / itemHeight(combo));
}

ZynScrollBarParts zynComboListBar(CWnd* combo) {
    ZynScrollBarParts none;
    const CRect list = zynComboListRect(combo);
    const int rows = zynComboListRows(combo), count = itemCount(combo);
    if (list.IsRectEmpty() || count <= rows) return none;
    // Inside the list's border, at its right.
    const int cx = GetSystemMetrics(SM_CXVSCROLL);
    SCROLLINFO si;
    si.nMin = 0;
    si.nMax = count - 1;
    si.nPage = static_cast<UINT>(rows);
    si.nPos = static_cast<int>(combo->SendMessage(CB_GETTOPINDEX));
    return zynScrollBarLayout(CRect(list.right - 1 - cx, list.top + 1, list.right - 1, list.bottom - 1), si, true);
}
