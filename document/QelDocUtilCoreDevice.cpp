// CQelDocUtilCore: the device-type META.
#include "document/QelDocUtilCore.h"

#include "editing/DomUtil.h"
#include "platform/dom/Document.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/host/CZynCoreAdapterIF.h"
#include "platform/toolkit/Engineers.h"
#include "platform/toolkit/MobileOptions.h"

// Keeps the META that names a page's target device, which may stand under a newer or an older
// name; lookups prefer the newer. getMobileMode answers whatever name is written, while
// getMobileModeNode accepts only a META whose CONTENT equals the name of a device in the mobile
// options. The index form of setMobileMode rewrites or removes the element that getMobileModeNode
// finds, and adds a META only when there is none. isMobilePhonePage looks for a phone family
// inside the name, asking the host for its device when the page names none.
CString CQelDocUtilCore::getMobileMode() const {
    if (!getDomUtil()) return CString();
    CString name = getNameMeta(kDeviceTypeMeta);
    if (name.IsEmpty()) name = getNameMeta(kOldDeviceTypeMeta);
    return name;
}

void CQelDocUtilCore::setMobileMode(const CString& deviceName) {
    if (!getDomUtil() || deviceName.IsEmpty()) return;
    setNameMeta(kDeviceTypeMeta, deviceName);
}

Element* CQelDocUtilCore::getMobileModeNode() const {
    CMobileEngineer* engineer = CMobileEngineer::getInstance();
    DomUtil* toolbox = getDomUtil();
    if (!engineer || !toolbox) return nullptr;
    const CZynMobileOption& options = engineer->mobileOptions;
    auto knownDevice = [&](const std::u16string& content) {
        if (content.empty()) return false;
        for (int i = 0; i < options.getCount(); ++i) {
            const MWOPTION* option = options.GetOption(i);
            if (option && !option->deviceName.IsEmpty() && option->deviceName.str() == content) return true;
        }
        return false;
    };
    ZynElementArray metas;
    toolbox->getElementByTagId(metas, EID_META, false, nullptr);
    // The name is the outer loop, so a newer META late in the page still wins over an older one
    // before it.
    for (const char16_t* name : {kDeviceTypeMeta, kOldDeviceTypeMeta}) {
        for (int i = 0; i < metas.GetSize(); ++i) {
            Element* meta = metas[i];
            if (meta->getAttribute(u"NAME") == name && knownDevice(meta->getAttribute(u"CONTENT"))) return meta;
        }
    }
    return nullptr;
}

int CQelDocUtilCore::setMobileMode(int index) {
    Document* document = getDocument();
    if (!getDomUtil() || !document) return 0;
    COptionEngineer* options = COptionEngineer::getInstance();
    if (!options || options->deviceTypeMetaEnabled == 0) {
        if (Element* meta = getMobileModeNode()) document->deleteNodes(meta);
        return 0;
    }
    CMobileEngineer* engineer = CMobileEngineer::getInstance();
    if (!engineer) return 0;
    const MWOPTION* option = engineer->mobileOptions.GetOption(index);
    if (Element* meta = getMobileModeNode()) {
        if (!option) {
            meta->removeAttribute(u"NAME");
            meta->removeAttribute(u"CONTENT");
            // An element with further attributes stays in the page, without its name and content.
            if (!meta->hasAttributes()) document->deleteNodes(meta);
        } else {
            // Writing NAME again turns a META found under the older name into the newer one, in
            // place.
            meta->setAttribute(attrName(u"NAME"), kDeviceTypeMeta);
            meta->setAttribute(attrName(u"CONTENT"), option->deviceName.str());
        }
        return 0;
    }
    // No META names a known device at this point, and a fragment is not given one.
    if (option && !document->isHTMLFragment()) setNameMeta(kDeviceTypeMeta, option->deviceName);
    return 0;
}

bool CQelDocUtilCore::isMobilePhonePage() const {
    CString name = getMobileMode();
    if (name.IsEmpty() && host_) {
        if (const MWOPTION* option = CZynThumbUtil::findMWOPTION(host_->getMobileMode())) name = option->deviceName;
    }
    if (name.IsEmpty()) return false;
    for (const char16_t* family : {u"i-mode", u"j-sky", u"EZweb", u"携帯サイト変換サービス用"})
        if (name.Find(family) >= 0) return true;
    return false;
}
