/*
 * Shows a page's frameset as a scaled miniature in a dialog's static control and links it with a
 * combo box in both directions. Painting reads the combo box's text to decide which frame to fill,
 * and a click goes the other way, from point to frame number to name to combo box. Both scale
 * between the picture and the frameset rectangle, which is asked for anew each time. The dialog,
 * controls and frame manager are borrowed pointers and must outlive the object.
 */
#include "controls/FrameBorder.h"

#include "platform/common/ZynComboBoxEx.h"
#include "platform/host/CZynCoreAdapterIF.h"
#include "platform/host/FrmManagerIF.h"
#include "platform/windows/PaintDC.h"
#include "platform/windows/Services.h"
#include "platform/windows/StaticCtrl.h"

#include <cstdint>

namespace {
// The frameset's extent cannot scale a picture when it has no area; the mapping uses its
// right and bottom edges, the clicks its width and height, so all must be positive.
bool usableFrameset(const CRect& f) {
    // A rectangle from -50 to 0 has a width of 50 but a right edge of 0, so the width test alone
    // would let it through.
    return f.right > 0 && f.bottom > 0 && f.Width() > 0 && f.Height() > 0;
}
}  // namespace

FrameBorder::FrameBorder(CWnd& dialog, CStatic& picture, CZynComboBoxEx& combo, CZynCoreAdapterIF* adapter)
    : dialog_(&dialog), picture_(&picture), combo_(&combo), frameManager_(adapter ? adapter->getFrmManager() : nullptr) {}

FrameBorder::FrameBorder(CWnd& dialog, CStatic& picture, CZynComboBoxEx& combo, CFrmManagerIF* frameManager)
    : dialog_(&dialog), picture_(&picture), combo_(&combo), frameManager_(frameManager) {}

void FrameBorder::draw() {
    if (!frameManager_ || !picture_->IsWindowVisible()) return;
    CRect r;
    picture_->GetWindowRect(&r);
    if (r.Width() <= 0 || r.Height() <= 0) return;
    picture_->ScreenToClient(&r);
    r.DeflateRect(GetSystemMetrics(SM_CXBORDER), GetSystemMetrics(SM_CYBORDER));
    if (r.right <= 0 || r.bottom <= 0) return;
    CClientDC dc(picture_);
    if (!dc.GetSafeHdc()) return;
    // Filled while the context still works in pixels; after the mapping below, the same rectangle
    // would be scaled.
    dc.FillSolidRect(&r, RGB(255, 255, 255));

    CRect frameset;
    frameManager_->getFramesetRect(&frameset);
    if (!usableFrameset(frameset)) return;
    // The extents take effect only in a scalable mapping mode, so this comes first. With a
    // frameset of 800 by 600 and a picture of 200 by 150, frameset point (400, 300) lands on pixel
    // (100, 75).
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetViewportExt(r.right, r.bottom);
    dc.SetWindowExt(frameset.right, frameset.bottom);
    frameManager_->draw(&dc);

    CFrmFrameIF* frame = frameManager_->findFrame(combo_->GetEditText());
    if (frame && frame->isDrawable()) {
        CRect area, inner;
        frame->getRect(&area, &inner);
        // The frame's rectangle is in frameset units and goes through the same mapping; it is
        // filled last so that it covers the miniature.
        dc.FillSolidRect(&area, kHighlight);
    }
}

void FrameBorder::invalidate() {
    if (!picture_->IsWindowVisible()) return;
    CRect r;
    picture_->GetWindowRect(&r);
    dialog_->ScreenToClient(&r);
    dialog_->InvalidateRect(&r, TRUE);
}

void FrameBorder::doLButtonDown(CPoint point) {
    if (!frameManager_ || !picture_->IsWindowVisible()) return;
    CRect p;
    picture_->GetWindowRect(&p);
    dialog_->ScreenToClient(&p);
    if (p.Width() <= 0 || p.Height() <= 0) return;
    // Strict comparisons leave out clicks on the outermost edge.
    if (!(p.left < point.x && point.x < p.right && p.top < point.y && point.y < p.bottom)) return;
    dialog_->ClientToScreen(&point);
    picture_->ScreenToClient(&point);

    CRect f;
    frameManager_->getFramesetRect(&f);
    if (!usableFrameset(f)) return;
    // Wide products: a large frameset times a large picture must not overflow.
    const int x = static_cast<int>(std::int64_t{point.x} * f.Width() / p.Width());
    // A click at 75 in a picture 150 high, with a frameset 600 high, gives 300.
    const int y = static_cast<int>(std::int64_t{point.y} * f.Height() / p.Height());

    const int number = frameManager_->hitTest(x, y, 0);
    if (number < 1) return;
    CFrmFrameIF* frame = frameManager_->getFrame(number);
    if (!frame) return;
    const CString name = frame->getName();
    if (name.IsEmpty()) return;
    // The search starts at the top of the list (-1); CB_ERR means no entry matched.
    if (combo_->SelectString(-1, name, 1, 1) == CB_ERR) combo_->SetEditText(name);
}
