// The paste and drop service: its folders, the site-mode refusal and the redraw that skips
// selection-only changes.
#include "insertion/ZynCopyPaste.h"

#include "platform/common/VykCommon.h"
#include "platform/dom/Document.h"
#include "platform/host/CZynCoreAdapterIF.h"
#include "platform/windows/ResourceIds.h"
#include "platform/windows/UiHandler.h"

CZynCopyPaste::CZynCopyPaste(bool siteMode_)
    : siteMode(siteMode_),
      partFolderA(CVykCommon::getProductFolder(18, 0) + CVykCommon::getProductSubFolder(112)),
      partFolderB(CVykCommon::getProductFolder(18, 0) + CVykCommon::getProductSubFolder(120)),
      partFolderC(CVykCommon::getProductFolder(70, 0)),
      partFolderD(CVykCommon::getProductFolder(69, 0)) {}

CZynCopyPaste::~CZynCopyPaste() = default;

bool CZynCopyPaste::allowInSiteMode(bool showMessage) const {
    if (!siteMode) return true;
    // The host's string IDS_NOT_IN_SITE_MODE says the file cannot be used in a site page.
    if (showMessage) AfxMessageBox(IDS_NOT_IN_SITE_MODE, MB_ICONINFORMATION, 0);
    return false;
}

void CZynCopyPaste::updateViewsIfChanged(CZynCoreAdapterIF* adapter, CView* sender, LPARAM hint, CObject* object) {
    if (!adapter) return;
    Document* document = adapter->getDocument();
    if (!document) return;
    if ((document->getUpdateFlags() & ~static_cast<unsigned>(Node::UPDATE_SELECTION_CHANGED)) == 0) return;
    adapter->updateAllViews(sender, hint, object);
}
