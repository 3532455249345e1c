// The site manager's monitors and its access-analysis adapter. The site manager tells the
// monitor it holds (CZynSiteMonitorEngineer) when the site's published address or its
// access-analysis site ID changes; before a change reaches the pages, the monitor asks the
// site manager's adapter (CZynSiteMgrEngineer) for the user's consent.
#pragma once

#include "platform/windows/CString.h"
#include "platform/windows/ProcessState.h"

class CZynSiteMonitorIF {
public:
    virtual ~CZynSiteMonitorIF() = default;
    virtual bool isEnabled() const = 0;
};

class CZynSiteUrlIDMonitorIF : public CZynSiteMonitorIF {
public:
    // Both values at once; initial seeds the monitor (nothing is checked), update asks for
    // the site manager's rebuild step after pages changed. False when the change was
    // refused or is no change.
    virtual bool onSiteUrlIDChanged(const CString& address, const CString& siteId, bool initial, bool update) = 0;
    // The address alone.
    virtual bool onSiteUrlChanged(const CString& address, bool initial, bool update) = 0;
};

// The site manager's registry of monitors; it owns the address and ID monitor it holds.
class CZynSiteMonitorEngineer : public ZynSingleton<CZynSiteMonitorEngineer> {
public:
    CZynSiteMonitorEngineer() = default;
    virtual ~CZynSiteMonitorEngineer() { delete urlMonitor_; }
    CZynSiteMonitorEngineer(const CZynSiteMonitorEngineer&) = delete;
    CZynSiteMonitorEngineer& operator=(const CZynSiteMonitorEngineer&) = delete;

    CZynSiteUrlIDMonitorIF* getSiteUrlMonitorIF() const { return urlMonitor_; }
    // Takes the monitor; the one held before is no longer the registry's (the caller that
    // replaces it deletes it first).
    void setSiteUrlMonitorIF(CZynSiteUrlIDMonitorIF* monitor) { urlMonitor_ = monitor; }

private:
    CZynSiteUrlIDMonitorIF* urlMonitor_ = nullptr;
};

// The site manager's access-analysis side: the user's consent to a change of the site's
// address or ID. An answer below 0 refuses.
class CZynAccessAnalysisSiteAdapterIF {
public:
    virtual ~CZynAccessAnalysisSiteAdapterIF() = default;
    // The address is being cleared: the site's analysis records go.
    virtual int confirmUrlIdClear() = 0;
    // The address or ID changes: the pages' tracking code is brought in line.
    virtual int confirmUrlIdChange() = 0;
};

// The site manager's services as an engineer; the adapter is the site manager's (not owned).
class CZynSiteMgrEngineer : public ZynSingleton<CZynSiteMgrEngineer> {
public:
    virtual ~CZynSiteMgrEngineer() = default;
    virtual CZynAccessAnalysisSiteAdapterIF* getAccessAnalysisSiteAdapterIF() const { return accessAnalysisAdapter; }
    CZynAccessAnalysisSiteAdapterIF* accessAnalysisAdapter = nullptr;
};
