/*
 * Sets up the insertion object from the host interface and holds its short forwarders. The toolbox
 * and document helper are fetched once, in the constructor, while the charset for links is asked
 * of the host at each call. The static functions use no object state and so need no host.
 */
#include "insertion/QelHTMLInsFile.h"

#include "document/SwfSettings.h"
#include "platform/common/LinkForm.h"
#include "platform/domutil/VozAdoUtFlv.h"
#include "platform/host/CZynCoreAdapterIF.h"

CQelHTMLInsFile::CQelHTMLInsFile(CZynCoreAdapterIF* a) : adapter(a) {
    // Without a host both helpers stay null.
    if (adapter) {
        domUtil = adapter->getDomUtil();
        docUtil = adapter->getDocUtil();
    }
}

CString CQelHTMLInsFile::pageLink(const CString& url, const CString& written) const {
    // Charset 0 is passed when there is no host.
    return zynlink::inFormOf(url, written, adapter ? adapter->getCharset() : 0);
}

CString CQelHTMLInsFile::getSwfSetting(const CString& name) { return ZynSwfSettings::get(name); }

bool CQelHTMLInsFile::isFlashObjectElement(Element* element) { return ZynSwfSettings::isFlashObject(element); }

Element* CQelHTMLInsFile::findFlvMovieElement(Element* object, UINT which) {
    return VozAdoUtFlv::getShockwaveFlvMovieElement(object, which);
}

CString CQelHTMLInsFile::readFLVItemPath(const CString& value, int itemType) {
    return VozAdoUtFlv::getFLVItemPath(value, itemType);
}

CString CQelHTMLInsFile::writeFLVItemPath(const CString& value, int itemType,
                                          const CString& newPath, const CString& targetUrl) {
    return VozAdoUtFlv::setFLVItemPath(value, itemType, newPath, targetUrl);
}
