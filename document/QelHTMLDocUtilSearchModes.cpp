// CQelHTMLDocUtil: the mobile device a page is written for, by the host's stored mode, the
// page's device-type META or a tag-check definition file, and the device questions of a
// document type (the toolkit's tag-check type when none is given).
#include "document/QelHTMLDocUtil.h"

#include "document/DeviceDtdPath.h"
#include "document/QelDocUtilCore.h"
#include "platform/domutil/DomUtBase.h"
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

int CQelHTMLDocUtil::getMobileMode(const CString& dtdPath) const {
    int mode = coreAdapter ? coreAdapter->getMobileMode() : -1;
    CMobileEngineer* mobile = CMobileEngineer::getInstance();
    if (!mobile || !getDomUtil()) return mode;
    const CZynMobileOption& options = mobile->mobileOptions;
    for (int i = 0; i < options.getCount(); ++i) {
        const MWOPTION* device = options.GetOption(i);
        if (!device) continue;
        CString path = zynDeviceDtdPath(device->dtdFileName);
        if (!path.IsEmpty() && path.Compare(dtdPath) == 0) return i;
    }
    return mode;
}

namespace {

// The document type a device question is asked of: the one given, else the toolkit's
// tag-check type; null when there is neither.
const DocumentType* deviceDtd(const DocumentType* dtd) {
    if (dtd) return dtd;
    CDOMEngineer* dom = CDOMEngineer::getInstance();
    return dom ? dom->getTagChkDtd() : nullptr;
}

}  // namespace

bool CQelHTMLDocUtil::is_i_Mode(const DocumentType* dtd) const {
    const DocumentType* type = deviceDtd(dtd);
    return type && DomUtBase::is_i_mode(type);
}

bool CQelHTMLDocUtil::is_jsky_Mode(const DocumentType* dtd) const {
    const DocumentType* type = deviceDtd(dtd);
    return type && DomUtBase::is_jsky_mode(type);
}

bool CQelHTMLDocUtil::is_ezweb_Mode(const DocumentType* dtd) const {
    const DocumentType* type = deviceDtd(dtd);
    return type && DomUtBase::is_ezweb_mode(type);
}

bool CQelHTMLDocUtil::is_ktai_Mode(const DocumentType* dtd) const {
    return is_i_Mode(dtd) || is_jsky_Mode(dtd) || is_ezweb_Mode(dtd);
}

bool CQelHTMLDocUtil::is_iPhone_Mode(const DocumentType* dtd) const {
    const DocumentType* type = deviceDtd(dtd);
    return type && DomUtBase::is_iPhone_mode(type);
}

bool CQelHTMLDocUtil::is_iPad_Mode(const DocumentType* dtd) const {
    const DocumentType* type = deviceDtd(dtd);
    return type && DomUtBase::is_iPad_mode(type);
}

bool CQelHTMLDocUtil::is_mw_Mode(const DocumentType* dtd) const {
    const DocumentType* type = deviceDtd(dtd);
    return type && DomUtBase::is_mw_mode(type);
}
