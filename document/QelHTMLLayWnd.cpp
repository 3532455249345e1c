// CQelHTMLLayWnd: the library's members of the host's layout window.
#include "document/QelHTMLLayWnd.h"

#include "document/QelHTMLDocUtil.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/host/HostDocuments.h"
#include "platform/layout/LayLayouter.h"
#include "platform/windows/Services.h"

CQelHTMLDocUtil* CQelHTMLLayWnd::GetQelHTMLDocUtil() const {
    return document_ ? document_->getQelHTMLDocUtil() : nullptr;
}

bool CQelHTMLLayWnd::_canLayout() const {
    CQelHTMLDocUtil* util = GetQelHTMLDocUtil();
    return util && util->canLayout();
}

bool CQelHTMLLayWnd::_canLayoutForSingleSelection() const {
    CQelHTMLDocUtil* util = GetQelHTMLDocUtil();
    // The multiple-selection test is reached only when the page can be laid out at all.
    return util && _canLayout() && !util->isMultiSelection();
}

bool CQelHTMLLayWnd::_canInsertLink() const {
    CQelHTMLDocUtil* util = GetQelHTMLDocUtil();
    if (!util) return false;
    if (!_canLayoutForSingleSelection() || !util->isTagDefined(EID_A)) return false;
    Element* link = util->isTagExist(EID_A, nullptr);
    // An ordinary link around the caret does not stand in the way; only a roll-over link does.
    return !link || !util->isRollOverLink(link);
}

CSize CQelHTMLLayWnd::getLastLayoutedSize() const {
    // With a last width of 1000, a 17 pixel scroll bar and 3 pixel frames, the result is 1000 - 17
    // - 2 * 3 = 977. The metrics are read at each call, not stored with the layout.
    int width = lastLayoutWidth_ - GetSystemMetrics(SM_CXVSCROLL) -
                2 * GetSystemMetrics(SM_CXDLGFRAME);
    int height = layouter_ ? layouter_->getHeight() : 0;
    return CSize(width, height);
}
