// The links of a page written under another path: rewritten for the page's new place, and,
// when asked, the files the page needs copied to it, all inside one write run.
#pragma once

#include "platform/windows/CString.h"

#include <functional>
#include <string>
#include <vector>

class CZynPageHost;

struct ZynLinkReport {
    int links = 0;                     // links the page holds
    int copies = 0;                    // files the site layer placed for it
    std::vector<std::string> created;  // files the run made (after it landed)
    std::vector<std::string> refused;  // files that were not copied or written
    std::vector<std::string> notes;    // files replaced without what only they had
};

// Rewrites every link of the host's page for a page at destPath (a local path), each in the
// form it was written in. With copyFiles the files the page needs that the destination's
// site lacks are copied first (the save list of the page rewriter, ZOZUtil::addResources)
// and the links point at the copies. Runs inside the caller's write run.
// `charset`: the one the page is written in (a CodeConv code; 0 its own), which a link
// written raw must hold, else it is written escaped.
void zynRewriteLinksFor(CZynPageHost& host, const CString& destPath, bool copyFiles, ZynLinkReport& report,
                        int charset = 0);

// Whether the page links to its own file by name ("ch01.html#s1", not only "#s1"): a page
// written under another name then has those links rewritten to the new name. Cheap for a
// page that never names its own file; changes nothing.
bool zynLinksToItself(CZynPageHost& host);

// Whether a link's target (an absolute URL) names a file or folder on disk: a link to
// anything else is left as written wherever its page or file goes.
bool zynNamesLocalFile(const CString& targetUrl);

// The new place of a linked file, given the absolute URL the rewriter resolved its link to:
// the file URL of where it goes, or empty when it stays where it is.
using ZynPlaceOf = std::function<CString(const CString& targetUrl)>;

// Rewrites every link of the host's page for a page at destUrl (a file URL; the page's own
// URL when it stays): links to files that change place (placeOf) lead to their new places,
// links to the page's own file lead to destUrl, the others keep leading where they led, each in the form it was written in (relative,
// root-relative, with a scheme). The new places reach the rewriter as the site layer's
// outcome of a save list, so roll-over images and the page's own style data (STYLE
// elements and attributes) follow; style-sheet files are not written. Answers the number
// of links pointed at new places; `links`, when given, gets the number of the page's links.
// A link keeps its escaping: one written escaped is written escaped, one written raw stays
// raw where `charset` (as for zynRewriteLinksFor) holds it; a link that leads where it led is
// left as written. newRoot, when given, is the folder root-relative links start from at the
// new place (the copy's folder in a copy of a site): a plain link that, as written, already
// leads from destUrl to its file's new place is left as written.
// linkedXml, when given: the linked XML files are left to the caller, which writes each once
// for its own place (links/LinkedXmlRewrite.h). The feeds and channel files the page links,
// which the caller finds by their kind, are plain links of the page, neither read nor
// written; the Flash-contents configuration files it names, which only a page tells, are not
// written and their local paths are appended to linkedXml.
int zynRewriteLinksForPlace(CZynPageHost& host, const CString& destUrl, const ZynPlaceOf& placeOf, int* links = nullptr,
                            int charset = 0, const CString& newRoot = CString(),
                            std::vector<CString>* linkedXml = nullptr);
