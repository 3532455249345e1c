// The URL record: one distinct URL of a document, as a link rewriter keeps it. It holds
// the URL as found, whether its file travels with the document, the three converted forms
// written back, and one node record per place the URL occurs (links/NodeRec.h). The
// linked-file records of feeds, channel, script and JSON files derive from it.
#pragma once

#include "links/NodeRec.h"
#include "platform/windows/Arrays.h"
#include "platform/windows/CString.h"

#include <cstdint>

class Element;

using NodeRecArray = CTypedPtrArray<CPtrArray, CNodeRec*>;

// Applet marks of CUrlRec::flags. Both ACCEPT_LATER and KEEP_AS_IS set means the record is
// neither converted nor written back.
enum UrlRecFlag {
    URLREC_APPLET_CODE = 0x1,
    URLREC_APPLET_ARCHIVE = 0x2,
    URLREC_APPLET_CODEBASE = 0x4,
    URLREC_APPLET_FILE = 0x100,
    URLREC_ACCEPT_LATER = 0x200,
    URLREC_KEEP_AS_IS = 0x400,
};

class CUrlRec {
public:
    // url: the URL as resolved (absolute); its query and fragment are kept apart, the rest
    // is the record's URL, target URL and first-found URL. copy: whether the record's file
    // travels with the document.
    CUrlRec(const CString& url, const CString& writtenText, const CString& ownerPath, bool copy);
    // Deletes the node records; the elements, attributes and files they point at stay.
    virtual ~CUrlRec();
    CUrlRec(const CUrlRec&) = delete;
    CUrlRec& operator=(const CUrlRec&) = delete;

    CString getUrl() const { return url_; }
    CString getWrittenText() const { return writtenText_; }
    CString getTargetUrl() const { return targetUrl_; }
    CString getOrgUrl() const { return orgUrl_; }
    CString getOwnerPath() const { return ownerPath_; }
    CString getFragment() const { return fragment_; }
    CString getParams() const { return params_; }
    CString getRootRelForm() const { return rootRelForm_; }
    CString getDocRelForm() const { return docRelForm_; }
    CString getSiteForm() const { return siteForm_; }
    // How many target URLs of any record have been changed so far (this thread).
    static std::uint64_t targetEdits();

    // What the rewriters change as a record is accepted, converted and written.
    void setUrl(const CString& url) { url_ = url; }
    // A record made for a URL of a linked file belongs to that file.
    void setOwnerPath(const CString& path) { ownerPath_ = path; }
    // Rewriters index records by target URL; every change of a target is counted so that
    // such an index knows when to rebuild (targetEdits).
    void setTargetUrl(const CString& url);
    void setWrittenText(const CString& text) { writtenText_ = text; }
    void setRootRelForm(const CString& form) { rootRelForm_ = form; }
    void setDocRelForm(const CString& form) { docRelForm_ = form; }
    void setSiteForm(const CString& form) { siteForm_ = form; }
    // All three converted forms at once.
    void setForms(const CString& form) { rootRelForm_ = docRelForm_ = siteForm_ = form; }

    // The places the URL occurs, in the order found; owned.
    NodeRecArray nodeRecs;

private:
    CString url_;          // absolute, without query and fragment; later the target
    CString writtenText_;  // as written at the first occurrence
    CString targetUrl_;
    CString orgUrl_;       // the first-found URL, never changed
    CString ownerPath_;    // empty for the page itself; else the file the URL was found in
    CString fragment_;     // "#top"
    CString params_;       // "?x=1"

public:
    int docRootMark = 0;   // the latest occurrence was written root-relative ("/...")
    int copyFlag = 0;      // 1: the file travels with the document and the URL is rewritten
    int flags = 0;         // UrlRecFlag marks
    Element* element = nullptr;  // remembered by the applet marking; not owned

private:
    CString rootRelForm_;  // written where the old value began with "/"
    CString docRelForm_;   // written where the old value had no scheme
    CString siteForm_;     // written where the old value had a scheme

public:
    int linkValue = 0;     // from a CSS URL object of the second set
    bool written = false;  // a writer has written this record into a node
};
