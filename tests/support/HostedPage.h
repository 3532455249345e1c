// A test's page as a host holds it: the parsed document, the editing toolbox over it, and
// the page's doc util and recording host naming both.
#pragma once

#include "document/QelHTMLDocUtil.h"
#include "editing/DomUtil.h"
#include "platform/dom/DOMImpl.h"
#include "platform/dom/Document.h"
#include "support/RecordingHost.h"

#include <memory>
#include <string>

namespace zyntest {

// Lets the page go: the doc util stops naming the host, then the toolbox goes, then the
// document.
inline void releasePage(Document*& doc, std::unique_ptr<DomUtil>& domUtil, CQelHTMLDocUtil& util) {
    util.coreAdapter = nullptr;
    domUtil.reset();
    if (doc) DOMImpl::deleteDocument(doc);
    doc = nullptr;
}

// Parses html as the page (a page held before goes first) and makes the host and the doc
// util name it.
inline void hostPage(Document*& doc, std::unique_ptr<DomUtil>& domUtil, CQelHTMLDocUtil& util, RecordingHost& host,
                     const std::u16string& html, int jsp = DOMImpl::JSP_NONE) {
    releasePage(doc, domUtil, util);
    doc = DOMImpl::createDocument(u"HTML", jsp);
    doc->parse(html.c_str(), static_cast<int>(html.size()));
    domUtil = std::make_unique<DomUtil>(doc);
    host.document = doc;
    host.domUtil = domUtil.get();
    host.docUtil = &util;
    util.coreAdapter = &host;
}

}  // namespace zyntest
