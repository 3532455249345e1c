// CZynSiteUrlIDMonitor: follows the site's published address and access-analysis site ID for
// the site manager. It remembers the last values, asks the site manager's adapter for consent
// to a change, and brings every page's tracking code in line with the new values.
#pragma once

#include "platform/site/SiteMonitor.h"

class CZynSiteUrlIDMonitor : public CZynSiteUrlIDMonitorIF {
public:
    CZynSiteUrlIDMonitor() = default;
    bool isEnabled() const override { return enabled != 0; }
    bool onSiteUrlIDChanged(const CString& address, const CString& siteId, bool initial, bool update) override;
    bool onSiteUrlChanged(const CString& address, bool initial, bool update) override;

    const CString& getAddress() const { return address_; }
    const CString& getSiteId() const { return siteId_; }

    unsigned char enabled = 1;

private:
    // Asks the adapter about a change to address; false when it refused. `cleared` tells
    // that the address was cleared with consent (the values are then forgotten).
    bool confirm(const CString& address, bool& cleared);

    CString address_;
    CString siteId_;
};
