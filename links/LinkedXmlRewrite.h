// A linked XML file (a feed in RDF, RSS 2.0 or iTunes form, or a channel file) rewritten on
// its own for another place, as a site run moves or copies it: the same reading, the same
// places and the same written forms as when a page's save takes the file along
// (links/XmlUrlRecs.h), driven without a page.
#pragma once

#include "links/PageLinks.h"
#include "platform/windows/CString.h"

#include <string>

// Whether the file at `localPath` is one the site runs rewrite so: a feed or a channel file,
// as the toolkit tells by its name and first bytes (the test the page rewriter makes before
// it follows a link into the file).
bool zynIsLinkedXmlFile(const CString& localPath);

struct ZynLinkedXmlRewrite {
    bool read = false;  // the file was read as XML of its kind
    int changed = 0;    // links whose text changed
    std::string error;  // why it could not be written, naming the file
};

// Reads the linked XML file at `localPath` and writes every link in it for the file at
// `destPath` (a local path; the file's own when it stays): a link whose file changes place
// (placeOf, given the absolute URL the link leads to) leads to the new place, every other
// link keeps leading where it led, in the form the page rewriter writes a linked file's
// links in. When a link changed, the file is saved at destPath, its other bytes as they
// were (inside the caller's write run); false then with `error` when the save failed.
// `siteFolder`: the folder root-relative links start from; `destRoot`: the one they start
// from at destPath (empty: siteFolder; the copy's folder in a copy of the site).
bool zynRewriteLinkedXmlForPlace(const CString& localPath, const CString& destPath, const CString& siteFolder,
                                 const CString& destRoot, const ZynPlaceOf& placeOf, ZynLinkedXmlRewrite& result);
