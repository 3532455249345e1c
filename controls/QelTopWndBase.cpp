/*
 * Routes a top-level window's commands, printing and title through one pointer, activeView_, which
 * setActiveView changes and viewDestroyed clears. Saving and previewing go instead through
 * getCurrentView, which the deriving window answers. The window does not own its active view, so a
 * view that goes away has to be reported through viewDestroyed before the pointer is used again.
 * The window tracker is told of title changes and of the window's end when there is one.
 */
#include "controls/QelTopWndBase.h"

#include "platform/common/PathFunctions.h"
#include "platform/host/HostDocuments.h"
#include "platform/host/HostViews.h"
#include "platform/site/SiteIF.h"
#include "platform/site/ZynSiteMgr.h"
#include "platform/toolkit/Engineers.h"
#include "platform/toolkit/QelAdapter.h"
#include "platform/toolkit/TopWindowTracker.h"

IMPLEMENT_DYNAMIC(CQelTopWndBase, CWnd)

namespace {
// The number is obtained at run time, so it is held in a variable that the message map can refer
// to.
const UINT kTopWndMessage = CQelAdapter::topWndMessage();
}  // namespace

BEGIN_MESSAGE_MAP(CQelTopWndBase, CWnd)
    ON_REGISTERED_MESSAGE(kTopWndMessage, &CQelTopWndBase::OnTopWndQuery)
END_MESSAGE_MAP()

LRESULT CQelTopWndBase::OnTopWndQuery(WPARAM, LPARAM) { return reinterpret_cast<LRESULT>(this); }

CQelTopWndBase::CQelTopWndBase() = default;

CQelTopWndBase::~CQelTopWndBase() {
    // The deriving part of the window is already destroyed here, so the tracker must not count on
    // its overrides being reached.
    if (CTWTrend* tracker = CTWTrend::getInstance()) tracker->runOut(this);
}

bool CQelTopWndBase::onCreate(CQelDoc*) { return true; }

void CQelTopWndBase::setActiveView(CQelView* view, bool notify) {
    // This also ends the round trip when a view answers activateView(true) by calling
    // viewActivated: it is already the active one by then.
    if (view == activeView_) return;
    CQelView* previous = activeView_;
    // Cleared before the old view is told, so that a view set during that call can be recognised
    // afterwards. If A is replaced by B and A makes C active while stopping, activeView_ is C and
    // B is dropped.
    activeView_ = nullptr;
    if (previous) previous->activateView(false);
    // The view told to stop may have made another one active meanwhile: that one stays.
    if (activeView_) return;
    activeView_ = view;
    if (view && notify) view->activateView(true);
}

void CQelTopWndBase::viewDestroyed(CQelView& view) {
    if (activeView_ == &view) activeView_ = nullptr;
}

void CQelTopWndBase::titleUpdated() {
    if (CTWTrend* tracker = CTWTrend::getInstance()) tracker->titleChange(this);
}

BOOL CQelTopWndBase::OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) {
    // A command the view handles ends here; otherwise the window's own handlers get it.
    if (activeView_ && activeView_->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    return CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

bool CQelTopWndBase::canCloseView(CQelView*, bool, bool) { return true; }

CString CQelTopWndBase::getTitleText(int) {
    CQelDoc* document = activeView_ ? activeView_->GetDocument() : nullptr;
    if (!document) return CString();
    CString title = getBaseName(document->GetPathName().GetString());
    if (document->IsModified()) title += u" *";
    return title;
}

void CQelTopWndBase::doUpdateTitle(int hint) {
    if (!activeView_) return;
    if (CQelDoc* document = activeView_->GetDocument()) document->setTitle(getTitleText(hint));
    titleUpdated();
}

CString CQelTopWndBase::createPreviewFiles(CStringArray& files, bool) {
    // The list stays empty for an unmodified document, because the caller deletes what is listed
    // and the result is then the user's own file.
    files.RemoveAll();
    CQelView* view = getCurrentView();
    CQelDoc* document = view ? view->GetDocument() : nullptr;
    if (!document) return CString();
    CString result = document->GetPathName();
    if (!document->IsModified()) return result;

    // Without the parameter object there is no temporary folder, and the empty result is still
    // listed below.
    if (const CParamEngineer* params = CParamEngineer::getInstance())
        result = params->getTempDirectory() + getBaseName(result.GetString());
    else
        result.Empty();
    if (!result.IsEmpty()) {
        SiteIF* site = OutSMgr::findOutSite();
        if (!document->writeCurrentContent(result, site, true)) result.Empty();
        if (site) site->release();
    }
    // The caller removes what files lists once the preview is over; an empty entry tells
    // it that no copy was made.
    files.Add(result);
    return result;
}

int CQelTopWndBase::FileSave() {
    CQelView* view = getCurrentView();
    CQelDoc* document = view ? view->GetDocument() : nullptr;
    return document ? document->saveDocument() : 0;
}

void CQelTopWndBase::OnBeginPrinting(CDC* dc, CPrintInfo* info) {
    if (activeView_) activeView_->OnBeginPrinting(dc, info);
}

void CQelTopWndBase::OnEndPrinting(CDC* dc, CPrintInfo* info) {
    if (activeView_) activeView_->OnEndPrinting(dc, info);
}

void CQelTopWndBase::OnPrint(CDC* dc, CPrintInfo* info) {
    if (activeView_) activeView_->OnPrint(dc, info);
}

bool CQelTopWndBase::OnPrepareDC(CDC* dc, CPrintInfo* info) {
    return activeView_ ? activeView_->OnPrepareDC(dc, info) : false;
}
