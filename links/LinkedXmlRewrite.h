// A linked XML file (a feed in RDF, RSS 2.0 or iTunes form, a channel file or the
// configuration file of a Flash-contents part) rewritten on
// its own for another place, as a site run moves or copies it: the same reading, the same
// places and the same written forms as when a page's save takes the file along
// (links/XmlUrlRecs.h), driven without a page.
#pragma once

#include "links/PageLinks.h"
#include "platform/windows/CString.h"

#include <memory>

// Whether the file at `localPath` is one the site runs rewrite so: a feed or a channel file,
// as the toolkit tells by its name and first bytes (the test the page rewriter makes before
// it follows a link into the file).
bool zynIsLinkedXmlFile(const CString& localPath);

class ZynLinkedXmlFile {
public:
    // Reads the feed or channel file at `localPath` (with flashContents: the Flash-contents
    // configuration file, which only the page naming it tells); root-relative links in it
    // start from `siteFolder`.
    ZynLinkedXmlFile(const CString& localPath, const CString& siteFolder, bool flashContents = false);
    ~ZynLinkedXmlFile();
    ZynLinkedXmlFile(const ZynLinkedXmlFile&) = delete;
    ZynLinkedXmlFile& operator=(const ZynLinkedXmlFile&) = delete;

    // Whether the file was read as XML of its kind; nothing else does anything otherwise.
    bool isRead() const;
    // Writes every link for the file at `destPath` (a local path; the file's own when it
    // stays): a link whose file changes place (placeOf, given the absolute URL the link
    // leads to) leads to the new place, every other link keeps leading where it led (one to a
    // file that is not there is left as written), each in the form the page rewriter writes a
    // linked file's links in. `destRoot`: the folder root-relative links start from at
    // destPath (empty: the site's folder; the copy's folder in a copy of the site). Answers
    // the number of links whose text changed. Once only.
    int pointLinks(const CString& destPath, const CString& destRoot, const ZynPlaceOf& placeOf);
    // Saves the file at destPath, its other bytes as they were (inside the caller's write run).
    bool save(const CString& destPath);

private:
    struct Data;
    std::unique_ptr<Data> data_;
};
