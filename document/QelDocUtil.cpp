// CQelDocUtil: a stand-alone page, made, dressed and saved.
#include "document/QelDocUtil.h"

#include "document/CharsetDeclaration.h"
#include "document/PageSave.h"
#include "editing/DomUtil.h"
#include "platform/common/CodeConv.h"
#include "platform/dom/DOMImpl.h"
#include "platform/dom/Document.h"
#include "platform/site/SiteIF.h"
#include "platform/site/ZOZUtil.h"
#include "platform/site/ZynSiteMgr.h"
#include "platform/toolkit/Engineers.h"
#include "platform/windows/Services.h"

#include <string>
#include <vector>

namespace {

// Undo recording off while it lives: the dressing done for saving is no edit of the user.
class RecordingOff {
public:
    explicit RecordingOff(Document* document) : document_(document) { document_->enableRecord(false); }
    ~RecordingOff() { document_->enableRecord(true); }
    RecordingOff(const RecordingOff&) = delete;
    RecordingOff& operator=(const RecordingOff&) = delete;

private:
    Document* document_;
};

}  // namespace

CQelDocUtil::CQelDocUtil(unsigned long occasions) : CQelDocUtilCore(nullptr, nullptr), occasions_(occasions) {
    Document* document = DOMImpl::createDocument(u"HTML");
    if (document) {
        // Reading the (empty) source decides the page's kind afresh, so the option is applied
        // after it.
        document->createNodes(u"", 0, nullptr, true);
        if (COptionEngineer* options = COptionEngineer::getInstance())
            document->wellFormed(options->wellFormedDocuments != 0);
        document->getBODYElement(nullptr, true);
        document->getHEADElement(nullptr, true);
    }
    bind(document);
    dressUp(occasions);
}

CQelDocUtil::~CQelDocUtil() {
    // The toolbox goes before the page it works on.
    Document* document = CQelDocUtilCore::getDocument();
    dropToolbox();
    if (document) document->releaseRef();
}

int CQelDocUtil::getSaveCharset() const {
    Document* document = getDocument();
    DomUtil* toolbox = getDomUtil();
    if (!document || !toolbox) return 0;
    const int declared = zyndoc::pageDeclarations(document, *toolbox).agreed();
    if (declared != 0) return declared > 0 ? declared : 0;
    COptionEngineer* options = COptionEngineer::getInstance();
    if (options && CodeConv::IsCharsetCode(options->charsetCode)) return options->charsetCode;
    return CodeConv::CHARSET_EMPTY;  // the converter's default charset
}

bool CQelDocUtil::saveHtmlDocumentByPath(const char16_t* path, SiteIF* site, bool flag1, bool flag2) {
    if (!path || !*path) return false;
    CString url;
    if (!ZOZUtil::PCPathtoURL(url, path) || url.IsEmpty()) return false;
    Document* document = getDocument();
    DomUtil* toolbox = getDomUtil();
    if (!document || !toolbox) return false;
    CZynAppEngineer* app = CZynAppEngineer::getInstance();
    SiteIF* outstanding = app ? app->getOutStandingSiteIF(nullptr) : nullptr;
    if (!outstanding) return false;
    CWaitCursor wait;

    {
        RecordingOff recordingOff(document);
        setPaperSize(nullptr);
        setXmlNameSpace();
        setXmlDeclaration(-1, -1);
        setEncode(occasions_, -1, -1, false);
    }

    bool stored = false;
    // Bytes are only ever written in the charset the page declares; text that charset
    // cannot hold fails the save rather than being written in another encoding.
    if (const int charset = getSaveCharset()) {
        COptionEngineer* options = COptionEngineer::getInstance();
        zyndoc::PageSaveRequest request;
        request.document = document;
        request.toolbox = toolbox;
        request.path = path;
        request.charset = charset;
        request.pageCharset = charset;
        request.readCharset = charset;
        request.newline = (options && options->newlineCode >= CodeConv::NEWLINE_CRLF &&
                           options->newlineCode <= CodeConv::NEWLINE_CR)
                              ? options->newlineCode
                              : CodeConv::NEWLINE_CRLF;
        request.bom = 0;
        // The whole export (UTF-16 holds zero bytes) goes into the site, whole or not at all.
        request.store = [&](const std::string& bytes) {
            SiteIF* outSite = OutSMgr::findOutSite();
            CString storedUrl;
            const bool done = ZOZUtil::storeData(site ? site : outstanding, outSite, url, bytes.data(),
                                                 static_cast<unsigned long>(bytes.size()), 24, flag1, 0, flag2, 1,
                                                 storedUrl) != 0;
            if (outSite) outSite->release();
            return done;
        };
        zyndoc::PageSaveResult result;
        stored = zyndoc::savePage(request, result);
    }
    outstanding->release();
    return stored;
}
