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
    const CSize renderSize = thumbnail_ ? thumbnail_->getRenderSize() : CSize(0, 0);
    thumbnail_ = std::make_unique<CZynThumbNailBase>(source, isFile, false, false, nullptr, nullptr, false, false,
                                                     false);
    thumbnail_->setRenderSize(renderSize.cx, renderSize.cy);
    ++loads_;
    if (GetSafeHwnd()) Invalidate();
    return thumbnail_->getDomDocument() != nullptr;
}

void CZynPreviewWnd2::SetThumbNail(CZynThumbNailBase* thumbnail) {
    thumbnail_.reset(thumbnail);
    if (GetSafeHwnd()) Invalidate();
}

void CZynPreviewWnd2::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    if (thumbnail_) thumbnail_->draw(&dc, client, 0);
}
