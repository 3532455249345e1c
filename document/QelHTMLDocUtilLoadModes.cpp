// CQelHTMLDocUtil: what a page load decides besides the tree: the document it makes, the
// input mode the page is opened in and the tag-check document type of its device.
#include "document/QelHTMLDocUtil.h"

#include "document/DeviceDtdPath.h"
#include "document/QelDocUtilCore.h"
#include "platform/dom/DOMImpl.h"
#include "platform/dom/Document.h"
#include "platform/host/CZynCoreAdapterIF.h"
#include "platform/site/SiteIFNS.h"
#include "platform/site/ZOZUtil.h"
#include "platform/toolkit/Engineers.h"

// Builds a document from the page's type string and the site's JSP version, and settles two
// choices the loader makes once the tree exists. The input mode falls through a chain: the program
// option, the frame check, the current mode, the page's own meta, then the mode for new files. The
// tag-check DTD follows the page's device, or the default device in the options.
Document* CQelHTMLDocUtil::_createDocument(SiteIF* site) const {
    std::u16string type = getDocTypeString();
    // Without a type no document is made; the loaders take the null as a failed load.
    if (type.empty()) return nullptr;
    int jsp = site ? ZOZUtil::getJSPVersion(site) : SiteIFNS::JSP_NONE;
    Document* document = nullptr;
    if (jsp == SiteIFNS::JSP_1) document = DOMImpl::createDocument(type, DOMImpl::JSP_091);
    else if (jsp == SiteIFNS::JSP_2) document = DOMImpl::createDocument(type, DOMImpl::JSP_100);
    else document = DOMImpl::createDocument(type);
    if (document) setTagLib(*document);
    return document;
}

InputMode::DocInputMode CQelHTMLDocUtil::getInputModeMeta() const {
    Document* document = getDocument();
    if (!document) return InputMode::DOCINPUTMODE_STANDARD;
    return CQelDocUtilCore(document, nullptr).getInputModeMeta();
}

InputMode::DocInputMode CQelHTMLDocUtil::queryOpenFileMode(bool ask) const {
    CProgOptionEngineer* program = CProgOptionEngineer::getInstance();
    if (!program || program->inputModeEnabled == 0) return InputMode::DOCINPUTMODE_STANDARD;
    CInputModeEngineer* engineer = CInputModeEngineer::getInstance();
    auto mode = static_cast<InputMode::DocInputMode>(engineer ? engineer->currentMode : 0);
    if (!ask) return mode;
    // Tested before the current mode, so a frame page opens in standard mode whatever mode is set.
    if (isFrameDocument()) return InputMode::DOCINPUTMODE_STANDARD;
    if (mode != InputMode::DOCINPUTMODE_UNDEFINED) return mode;
    mode = getInputModeMeta();
    if (mode != InputMode::DOCINPUTMODE_UNDEFINED) return mode;
    if (forThumbNail) {
        // Lives until the return value has been computed, so it covers the whole query.
        InputMode::DelaySetNewFileModeController delayed;
        return InputMode::queryNewFileMode();
    }
    return InputMode::queryNewFileMode();
}

void CQelHTMLDocUtil::initPvcDtd() {
    CDOMEngineer* dom = CDOMEngineer::getInstance();
    if (!dom) return;
    int mode = getMobileMode(true);
    if (mode < 0) {
        // The option counts from one: 3 gives index 2, and 0 gives -1, no device.
        if (COptionEngineer* options = COptionEngineer::getInstance()) mode = options->defaultDeviceMode - 1;
    }
    if (coreAdapter) setActiveDeviceMode(mode);
    if (mode < 0) {
        dom->loadTagChkDtd(CString(), false);
        return;
    }
    CMobileEngineer* mobile = CMobileEngineer::getInstance();
    const MWOPTION* device = mobile ? mobile->mobileOptions.GetOption(mode) : nullptr;
    // A mode without an entry leaves the tag-check DTD as it was.
    if (!device) return;
    dom->loadTagChkDtd(zynDeviceDtdPath(device->dtdFileName), false);
}
