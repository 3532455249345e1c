// Pasted HTML with its roll-overs made to work at the destination.
#include "links/ZynPasteHtml.h"

#include "editing/DomUtil.h"
#include "links/HtmlUrlManipulator.h"
#include "platform/dom/DOMImpl.h"
#include "platform/dom/Document.h"
#include "platform/scriptdata/CZynRollOverSvc.h"

CZynPasteHtml::CZynPasteHtml(CZynUrlManSiteAdapterIF& adapter, const char16_t* html, unsigned int length,
                             const CString& srcUrl, SiteIF* site_)
    : site(site_), sourceUrl(srcUrl), siteAdapter(&adapter) {
    document = DOMImpl::createDocument(u"HTML");
    // Without a document the helpers stay null: the destructor copes with that, and
    // getSourceForPasteData answers an empty string.
    if (!document) return;
    if (html && length > 0) document->createNodes(html, static_cast<int>(length), nullptr, true);
    rollOverSvc = new CZynRollOverSvc(document);
    toolbox = new DomUtil(document, nullptr);
    // The BASE is looked up only now, when the pasted nodes are in the document that the toolbox
    // reads.
    toolbox->getBaseURL(baseUrl, nullptr);
}

CZynPasteHtml::~CZynPasteHtml() {
    // Both helpers were built over the document, so they go before its reference is released.
    delete toolbox;
    delete rollOverSvc;
    if (document) document->releaseRef();
}

std::u16string CZynPasteHtml::getSourceForPasteData(CStringArray& names) {
    if (!document || !rollOverSvc) return std::u16string();
    bool renamed = false;
    {
        // The rewriter lives in a block of its own, so it is gone before the source is read.
        CHtmlUrlManipulator rewriter(*siteAdapter, sourceUrl, baseUrl, cssDataManager, document, 0);
        rewriter.convRolloverUrlsToAbsUrl(site);
        renamed = rewriter.assignRolloverNames(names);
    }
    if (!renamed) return std::u16string();
    return document->getSource();
}
