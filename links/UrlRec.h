// The URL record: one distinct URL of a document, as a link rewriter keeps it. It holds
// the URL as found, whether its file travels with the document, the three converted forms
// written back, and one node record per place the URL occurs (links/NodeRec.h). The
// linked-file records of feeds, channel, script and JSON files derive from it.
#pragma once

#include "links/NodeRec.h"
#include "platform/windows/Arrays.h"
#include "platform/windows/CString.h"

#include <cstdint>
#include <memory>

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

    const CString& getUrl() const { return urlIsTarget_ ? getTargetUrl() : hasUrl_ ? url_ : orgUrl_; }
    const CString& getWrittenText() const { return writtenText_; }
    const CString& getTargetUrl() const { return hasTarget_ ? targetUrl_ : orgUrl_; }
    const CString& getOrgUrl() const { return orgUrl_; }
    const CString& getOwnerPath() const { return rare_ ? rare_->ownerPath : none(); }
    const CString& getFragment() const { return fragment_; }
    const CString& getParams() const { return rare_ ? rare_->params : none(); }
    const CString& getRootRelForm() const { return form(kRootRel); }
    const CString& getDocRelForm() const { return form(kDocRel); }
    const CString& getSiteForm() const { return form(kSite); }
    // How many target URLs of any record have been changed so far (this thread).
    static std::uint64_t targetEdits();
    // How many owner paths of any record have been changed so far (this thread).
    static std::uint64_t ownerEdits();

    // What the rewriters change as a record is accepted, converted and written.
    void setUrl(const CString& url);
    // A record made for a URL of a linked file belongs to that file.
    void setOwnerPath(const CString& path);
    // Rewriters index records by target URL; every change of a target is counted so that
    // such an index knows when to rebuild (targetEdits).
    void setTargetUrl(const CString& url);
    void setWrittenText(const CString& text) { writtenText_ = text; }
    void setRootRelForm(const CString& form) { setForm(kRootRel, form); }
    void setDocRelForm(const CString& form) { setForm(kDocRel, form); }
    void setSiteForm(const CString& form) { setForm(kSite, form); }
    // All three converted forms at once.
    void setForms(const CString& form);

    // The places the URL occurs, in the order found; owned.
    NodeRecArray nodeRecs;

private:
    // A page's records run to tens of thousands, and most keep one URL and one converted
    // form throughout: the URL and the target are kept apart only once they differ from the
    // first-found URL and from each other, and the three forms only once they differ.
    enum Form { kRootRel, kDocRel, kSite };
    const CString& form(Form which) const { return forms_[oneForm_ ? kRootRel : which]; }
    void setForm(Form which, const CString& form);
    void dropUrl();

    // What few records have: an owner (the file the URL was found in; none for the page
    // itself) and a query ("?x=1").
    struct Rare {
        CString ownerPath;
        CString params;
    };
    static const CString& none();

    CString url_;          // absolute, without query and fragment; later the target (hasUrl_)
    CString targetUrl_;    // (hasTarget_)
    CString orgUrl_;       // the first-found URL, never changed
    CString writtenText_;  // as written at the first occurrence
    CString fragment_;     // "#top"
    std::unique_ptr<Rare> rare_;
    bool hasUrl_ = false;       // else the URL is the first-found one
    bool hasTarget_ = false;    // else the target is the first-found URL
    bool urlIsTarget_ = false;  // the URL is the target, whatever that is
    bool oneForm_ = false;      // forms_[kRootRel] stands for all three

public:
    int docRootMark = 0;   // the latest occurrence was written root-relative ("/...")
    int copyFlag = 0;      // 1: the file travels with the document and the URL is rewritten
    int flags = 0;         // UrlRecFlag marks
    Element* element = nullptr;  // remembered by the applet marking; not owned

private:
    // Written where the old value began with "/", where it had no scheme, where it had one.
    CString forms_[3];

public:
    int linkValue = 0;     // from a CSS URL object of the second set
    bool written = false;  // a writer has written this record into a node
};
