/*
 * Finds a page's document by asking the editor's open documents first and parsing the file only
 * when that yields none. The scratch flag records which way was taken, and the destructor relies
 * on it to decide about deletion.
 */
#include "layouts/LayoutPageDocument.h"

#include "page_features/ZynAccessAnalysisDomUtil.h"
#include "platform/common/AutoCodeConv.h"
#include "platform/common/PathFunctions.h"
#include "platform/dom/DOMImpl.h"
#include "platform/toolkit/Engineers.h"
#include "platform/toolkit/OpenDocuments.h"
#include "platform/toolkit/QelAdapter.h"

CZynLayoutPageDocument::CZynLayoutPageDocument(const CString& pagePath) {
    if (CZynAppEngineer* app = CZynAppEngineer::getInstance()) {
        if (CZynOpenDocuments* open = app->getOpenDocuments()) {
            if (CQelHTMLDoc* doc = open->findOpenDocument(pagePath, false)) {
                document_ = CQelAdapter::getDocument(doc);
                // Returning here leaves scratch_ false, so the destructor does not delete a
                // document that the editor is still using.
                if (document_) return;
            }
        }
    }
    if (pagePath.IsEmpty() || !is_file(pagePath.GetString())) return;
    CZynAccessAnalysisDomUtil reader;
    CAutoCodeConv conv;
    bool read = false;
    Document* doc = reader.createDocumentFromFile(pagePath.GetString(), &conv, &read);
    if (doc && !read) {
        // An empty stand-in for a page that could not be read tells nothing about the page.
        DOMImpl::deleteDocument(doc);
        doc = nullptr;
    }
    document_ = doc;
    // Set only for a document parsed here, which this object must delete.
    scratch_ = doc != nullptr;
}

CZynLayoutPageDocument::~CZynLayoutPageDocument() {
    if (scratch_ && document_) DOMImpl::deleteDocument(document_);
}
