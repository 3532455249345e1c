/*
 * Shows one page in a child window: OnPaint has the thumbnail in shown_ draw itself over the
 * client area. owned_ holds the same pointer when the pane has to delete it, so the two are
 * changed together.
 */
#include "platform/thumbnail/CZynPreviewWnd2.h"

#include "platform/windows/PaintDC.h"

BEGIN_MESSAGE_MAP(CZynPreviewWnd2, CWnd)
    ON_WM_PAINT()
END_MESSAGE_MAP()

// The page goes before the window it is shown in.
CZynPreviewWnd2::~CZynPreviewWnd2() {
    if (GetSafeHwnd()) DestroyWindow();
}

BOOL CZynPreviewWnd2::Create(const RECT& rect, CWnd* parent, UINT id) {
    return CreateEx(0, u"ZynWnd", u"", WS_CHILD | WS_VISIBLE, rect, parent, id);
}

bool CZynPreviewWnd2::SetFile(const CString& source, bool isFile) {
    // Read before SetThumbNail deletes the old page, so the new one keeps its render size.
    const CSize renderSize = shown_ ? shown_->getRenderSize() : CSize(0, 0);
    auto thumbnail = std::make_unique<CZynThumbNailBase>(source, isFile, false, false, nullptr, nullptr, false,
                                                         false, false);
    thumbnail->setRenderSize(renderSize.cx, renderSize.cy);
    SetThumbNail(thumbnail.release(), true, true);
    ++loads_;
    return shown_->getDomDocument() != nullptr;
}

void CZynPreviewWnd2::SetThumbNail(CZynThumbNailBase* thumbnail, bool owns, bool show) {
    // Resetting owned_ to the pointer it already holds would delete the page about to be shown;
    // such a page stays owned, even with owns false.
    if (thumbnail != owned_.get()) owned_.reset(owns ? thumbnail : nullptr);
    shown_ = thumbnail;
    if (show) redraw();
}

void CZynPreviewWnd2::ResetThumbNail() {
    shown_ = nullptr;
    owned_.reset();
}

void CZynPreviewWnd2::redraw() {
    if (GetSafeHwnd()) Invalidate();
}

void CZynPreviewWnd2::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    if (shown_) shown_->draw(&dc, client, 0);
}
