// CQelDocUtil: a stand-alone page, made, dressed and saved.
#include "document/QelDocUtil.h"

#include "document/CharsetDeclaration.h"
#include "editing/DomUtil.h"
#include "platform/common/CodeConv.h"
#include "platform/dom/DOMImpl.h"
#include "platform/dom/Document.h"
#include "platform/dom/Serializer.h"
#include "platform/site/SiteIF.h"
#include "platform/site/ZOZUtil.h"
#include "platform/site/ZynSiteMgr.h"
#include "platform/toolkit/Engineers.h"
#include "platform/windows/Services.h"

#include <new>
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
    std::vector<std::u16string> declared;
    const std::u16string contentType = toolbox->getMeta(u"HTTP-EQUIV", u"Content-Type", nullptr);
    std::u16string name = zyndoc::declaredValue(contentType, u"charset");
    if (!name.empty()) declared.push_back(name);
    if (Element* meta = zyndoc::findCharsetMeta(document)) {
        name = meta->getAttribute(u"charset");
        if (!name.empty()) declared.push_back(name);
    }
    if (ProcessingInstruction* declaration = CQelDocUtilCoreUtil::findXmlDeclaration(document)) {
        name = zyndoc::declaredValue(declaration->getSource(), u"encoding");
        if (!name.empty()) declared.push_back(name);
    }
    int charset = 0;
    for (const std::u16string& one : declared) {
        const int code = CodeConv::CharsetName(one.c_str());
        if (code == 0 || (charset != 0 && code != charset)) return 0;
        charset = code;
    }
    if (charset != 0) return charset;
    COptionEngineer* options = COptionEngineer::getInstance();
    if (options && options->charsetCode >= CodeConv::CHARSET_SHIFT_JIS && options->charsetCode <= CodeConv::CHARSET_GB18030)
        return options->charsetCode;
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
        const int newline = (options && options->newlineCode >= CodeConv::NEWLINE_CRLF &&
                             options->newlineCode <= CodeConv::NEWLINE_CR)
                                ? options->newlineCode
                                : CodeConv::NEWLINE_CRLF;
        // The markup is encoded as it is written: the page's text is never held whole beside
        // its bytes.
        CodeConv converter(charset, newline);
        std::string bytes;
        bool whole = converter.BeginExport(
            [&](const char* piece, std::size_t length) {
                bytes.append(piece, length);
                return true;
            },
            CodeConv::CHARSET_NONE, CodeConv::NEWLINE_AS_SET);
        try {
            whole = whole && ZynSerializer::writeInPieces(document, true, std::size_t(1) << 16,
                                                          [&](std::u16string_view piece) {
                return converter.ExportPiece(piece.data(), piece.size());
            });
        } catch (const std::bad_alloc&) {
            whole = false;  // never a cut page in place of the page
        }
        whole = converter.EndExport() && whole;
        if (whole) {
            SiteIF* outSite = OutSMgr::findOutSite();
            CString storedUrl;
            // The whole export (UTF-16 holds zero bytes), written whole or not at all.
            stored = ZOZUtil::storeData(site ? site : outstanding, outSite, url, bytes.data(),
                                        static_cast<unsigned long>(bytes.size()), 24, flag1, 0, flag2, 1,
                                        storedUrl) != 0;
            if (outSite) outSite->release();
        }
    }
    outstanding->release();
    return stored;
}
