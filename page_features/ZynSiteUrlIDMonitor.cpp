// CZynSiteUrlIDMonitor: the site's address and analysis site ID followed into its pages.
#include "page_features/ZynSiteUrlIDMonitor.h"

#include "page_features/ZynAccessAnalysisDomUtil.h"

namespace {

// Past an initial call, which only stores what it is given, incoming values are compared with the
// remembered ones without regard to case. A changed address may first need consent through
// confirm; a refusal returns false and keeps both old values. Pages are updated before the new
// values are stored.
bool sameNoCase(const CString& a, const CString& b) { return a.CompareNoCase(b) == 0; }

void updateSitePages(bool update) { CZynAccessAnalysisDomUtil().updateSiteAccessAnalysisUrlset(update, false, false); }

}  // namespace

bool CZynSiteUrlIDMonitor::confirm(const CString& address, bool& cleared) {
    cleared = false;
    const CZynSiteMgrEngineer* manager = CZynSiteMgrEngineer::getInstance();
    CZynAccessAnalysisSiteAdapterIF* adapter = manager ? manager->getAccessAnalysisSiteAdapterIF() : nullptr;
    // With nobody to ask, the change counts as agreed, and cleared stays false even for an empty
    // address.
    if (!adapter) return true;
    if (address.IsEmpty()) {
        if (adapter->confirmUrlIdClear() < 0) return false;
        address_.Empty();
        siteId_.Empty();
        cleared = true;
        return true;
    }
    return adapter->confirmUrlIdChange() >= 0;
}

bool CZynSiteUrlIDMonitor::onSiteUrlIDChanged(const CString& address, const CString& siteId, bool initial,
                                              bool update) {
    if (initial) {
        address_ = address;
        siteId_ = siteId;
        return true;
    }
    if (sameNoCase(address, address_) && sameNoCase(siteId, siteId_)) return false;
    if (!sameNoCase(address, address_) && !siteId.IsEmpty()) {
        bool cleared = false;
        if (!confirm(address, cleared)) return false;
        // confirm has already emptied both values; going on would store siteId beside an empty
        // address.
        if (cleared) return true;
    }
    // Skipped only when there was no ID before and there is none now.
    if (!(siteId_.IsEmpty() && siteId.IsEmpty())) updateSitePages(update);
    address_ = address;
    siteId_ = siteId;
    return true;
}

bool CZynSiteUrlIDMonitor::onSiteUrlChanged(const CString& address, bool initial, bool update) {
    // A change of case alone is stored here without asking.
    if (initial || sameNoCase(address, address_) || siteId_.IsEmpty()) {
        address_ = address;
        return true;
    }
    bool cleared = false;
    if (!confirm(address, cleared)) return false;
    if (cleared) return true;
    updateSitePages(update);
    address_ = address;
    return true;
}
