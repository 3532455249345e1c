// CQelHTMLDocUtil: the mobile device a page is written for, by the host's stored mode and
// the page's device-type META.
#include "document/QelHTMLDocUtil.h"

#include "document/QelDocUtilCore.h"
#include "platform/host/CZynCoreAdapterIF.h"
#include "platform/toolkit/Engineers.h"

int CQelHTMLDocUtil::getMobileModeByMetaName(const CString& name) const {
    CMobileEngineer* mobile = CMobileEngineer::getInstance();
    if (!mobile || name.IsEmpty()) return -1;
    const CZynMobileOption& options = mobile->mobileOptions;
    for (int i = 0; i < options.getCount(); ++i) {
        const MWOPTION* device = options.GetOption(i);
        if (device && !device->deviceName.IsEmpty() && device->deviceName.Compare(name) == 0) return i;
    }
    return -1;
}

int CQelHTMLDocUtil::getMobileMode(bool fromMeta) const {
    int mode = coreAdapter ? coreAdapter->getMobileMode() : -1;
    Document* document = getDocument();
    if (fromMeta && document && getDomUtil()) {
        int found = getMobileModeByMetaName(CQelDocUtilCore(document, nullptr).getMobileMode());
        if (found >= 0) mode = found;
    }
    return mode;
}
