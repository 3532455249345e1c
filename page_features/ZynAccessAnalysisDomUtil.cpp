// CZynAccessAnalysisDomUtil: reading a page file into a scratch document and writing it
// back in its own charset, through the file library's page steps.
#include "page_features/ZynAccessAnalysisDomUtil.h"

#include "platform/common/AutoCodeConv.h"
#include "platform/dom/DOMImpl.h"
#include "platform/dom/Document.h"
#include "platform/dom/ZynHtmlData.h"
#include "platform/toolkit/Engineers.h"

Document* CZynAccessAnalysisDomUtil::createDocumentFromFile(const char16_t* path,
                                                            CAutoCodeConv* conv,
                                                            bool* fileRead) {
    if (fileRead) *fileRead = false;
    if (!CDOMEngineer::getInstance()) return nullptr;
    Document* document = DOMImpl::createDocument(u"HTML");
    if (!document || !conv) return document;
    const bool read = zynReadPageFile(*document, path, *conv);
    if (fileRead) *fileRead = read;
    return document;
}

bool CZynAccessAnalysisDomUtil::writeDocumentToFile(Document* document, const char16_t* path,
                                                    CAutoCodeConv* conv) {
    if (!document || !conv) return false;
    return zynUpdatePageFile(*document, path, *conv, 0, 0);
}
