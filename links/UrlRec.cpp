/*
 * Keeps a record's URL, target and three converted forms in as few strings as their values allow.
 * setUrl and setTargetUrl compare a new value with the first-found URL and with each other's,
 * store it only where it differs, and set the flags that tell the getters which string to read.
 * The two edit counters are shared by the records of a thread, so an index over many records can
 * tell that one of them changed.
 */
#include "links/UrlRec.h"

#include "platform/common/Url.h"

#include <utility>

CUrlRec::CUrlRec(const CString& url, const CString& writtenText, const CString& ownerPath,
                 bool copy)
    : writtenText_(writtenText), copyFlag(copy ? 1 : 0) {
    const Url parsed(url);
    orgUrl_ = parsed.get_url_woparams();
    fragment_ = parsed.get_element(zyn::URL_FRAGMENT);
    const CString params = parsed.get_element(zyn::URL_PARAMS);
    if (!ownerPath.IsEmpty() || !params.IsEmpty()) rare_ = std::make_unique<Rare>(Rare{ownerPath, params});
}

const CString& CUrlRec::none() {
    static const CString empty;
    return empty;
}

namespace {
thread_local std::uint64_t ownerEditCount = 0;
}

void CUrlRec::setOwnerPath(const CString& path) {
    // Counted even when the path is empty or unchanged, unlike targetEditCount, which skips a
    // target that stays the same.
    ++ownerEditCount;
    if (!rare_) {
        if (path.IsEmpty()) return;
        rare_ = std::make_unique<Rare>();
    }
    rare_->ownerPath = path;
}

namespace {
thread_local std::uint64_t targetEditCount = 0;
}

void CUrlRec::setUrl(const CString& url) {
    if (url == getTargetUrl()) {
        urlIsTarget_ = true;
        dropUrl();
        return;
    }
    urlIsTarget_ = false;
    if (url == orgUrl_) {
        dropUrl();
    } else {
        url_ = url;
        hasUrl_ = true;
    }
}

void CUrlRec::setTargetUrl(const CString& url) {
    if (url == getTargetUrl()) return;
    ++targetEditCount;
    if (hasUrl_ && url_ == url) {
        // The URL was just set to it (the rewriters set both in turn): the one copy serves.
        targetUrl_ = std::move(url_);
        hasTarget_ = true;
        dropUrl();
        urlIsTarget_ = true;
        return;
    }
    if (urlIsTarget_) {
        // The URL keeps what the target was.
        if (hasTarget_) {
            url_ = targetUrl_;
            hasUrl_ = true;
        }
        // Without a stored target the old target was the first-found URL, and getUrl falls back to
        // that once this flag is off, so nothing needs copying then.
        urlIsTarget_ = false;
    }
    if (url == orgUrl_) {
        targetUrl_.Empty();
        hasTarget_ = false;
    } else {
        targetUrl_ = url;
        hasTarget_ = true;
    }
}

void CUrlRec::dropUrl() {
    CString gone;
    // The swap hands the string to a local that dies on return, so the record does not hold on to
    // its storage.
    std::swap(url_, gone);
    hasUrl_ = false;
}

std::uint64_t CUrlRec::targetEdits() { return targetEditCount; }

std::uint64_t CUrlRec::ownerEdits() { return ownerEditCount; }

void CUrlRec::setForms(const CString& form) {
    forms_[kRootRel] = form;
    forms_[kDocRel].Empty();
    forms_[kSite].Empty();
    oneForm_ = true;
}

void CUrlRec::setForm(Form which, const CString& form) {
    // The shared form is spread out before one of the three changes: after setForms("a"),
    // setForm(kDocRel, "b") leaves "a", "b", "a".
    if (oneForm_) {
        forms_[kDocRel] = forms_[kRootRel];
        forms_[kSite] = forms_[kRootRel];
        oneForm_ = false;
    }
    forms_[which] = form;
}

CUrlRec::~CUrlRec() {
    for (int i = 0; i < nodeRecs.GetSize(); ++i) delete nodeRecs[i];
    nodeRecs.RemoveAll();
}
