#include "links/UrlRec.h"

#include "platform/common/Url.h"

CUrlRec::CUrlRec(const CString& url, const CString& writtenText, const CString& ownerPath,
                 bool copy)
    : writtenText_(writtenText), ownerPath_(ownerPath), copyFlag(copy ? 1 : 0) {
    const Url parsed(url);
    orgUrl_ = parsed.get_url_woparams();
    fragment_ = parsed.get_element(zyn::URL_FRAGMENT);
    params_ = parsed.get_element(zyn::URL_PARAMS);
}

namespace {
thread_local std::uint64_t targetEditCount = 0;
}

void CUrlRec::setUrl(const CString& url) {
    if (url == getTargetUrl()) {
        urlIsTarget_ = true;
        url_.reset();
        return;
    }
    urlIsTarget_ = false;
    if (url == orgUrl_) url_.reset();
    else url_ = url;
}

void CUrlRec::setTargetUrl(const CString& url) {
    if (url == getTargetUrl()) return;
    ++targetEditCount;
    if (url_ && *url_ == url) {
        // The URL was just set to it (the rewriters set both in turn): the one copy serves.
        targetUrl_ = std::move(*url_);
        url_.reset();
        urlIsTarget_ = true;
        return;
    }
    if (urlIsTarget_) {
        // The URL keeps what the target was.
        const CString& was = getTargetUrl();
        if (was == orgUrl_) url_.reset();
        else url_ = was;
        urlIsTarget_ = false;
    }
    if (url == orgUrl_) targetUrl_.reset();
    else targetUrl_ = url;
}

std::uint64_t CUrlRec::targetEdits() { return targetEditCount; }

void CUrlRec::setForms(const CString& form) {
    forms_[kRootRel] = form;
    forms_[kDocRel].Empty();
    forms_[kSite].Empty();
    oneForm_ = true;
}

void CUrlRec::setForm(Form which, const CString& form) {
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
