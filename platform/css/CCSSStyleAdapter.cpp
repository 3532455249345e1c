/*
 * Lists style references by walking them once with a recording visitor, and rewrites them by
 * walking them again with a replacing one. The two walks are tied together by owner kind, owner
 * index and reference index, which the constructor's walk stores in each entry. Replacements wait
 * in the entries until Update. A non-null document_ selects the document walk; otherwise result_
 * is parsed and rewritten.
 */
#include "platform/css/CCSSStyleAdapter.h"

#include "platform/css/CCSSControl.h"
#include "platform/css/CCSSStyleSheet.h"
#include "platform/css/CssLocation.h"
#include "platform/css/CssUrlWalk.h"

#include <map>
#include <tuple>

namespace {
int kindOf(int walkType) {
    switch (walkType) {
    case zyncss::URL_IMPORT: return CCSSControl::Type_Import;
    case zyncss::URL_LINK: return CCSSControl::Type_Link;
    case zyncss::URL_IN_ATTRIBUTE: return CCSSControl::Type_StyleAttr;
    default: return CCSSControl::Type_Url;
    }
}
}  // namespace

// Answers false for each spot, so the listing walk changes nothing. The visitor captures this and
// must not outlive the adapter.
zyncss::UrlVisitor CCSSStyleAdapter::recorder() {
    return [this](const zyncss::UrlSpot& spot, const std::u16string& url, std::u16string&) {
        Entry e;
        e.url = CString(url);
        e.kind = kindOf(spot.type);
        e.ownerKind = spot.ownerKind;
        e.ownerIndex = spot.ownerIndex;
        e.refIndex = spot.refIndex;
        entries_.push_back(std::move(e));
        return false;
    };
}

CCSSStyleAdapter::CCSSStyleAdapter(const CString& text, SiteIF* /*site*/, const CString& base,
                                   const CString& /*reserved*/)
    : base_(base), result_(text) {
    auto sheet = CCSSStyleSheet::Parse(text.str());
    zyncss::walkSheetUrls(*sheet, zyncss::OWNER_SHEET_FILE, 0, recorder());
}

CCSSStyleAdapter::CCSSStyleAdapter(Document* document, SiteIF* /*site*/, const CString& src)
    : document_(document), base_(src) {
    zyncss::walkDocumentUrls(document, nullptr, recorder());
}

CString CCSSStyleAdapter::GetUrl(int index) const {
    return index >= 0 && index < GetCount() ? entries_[static_cast<std::size_t>(index)].url : CString();
}

int CCSSStyleAdapter::GetKind(int index) const {
    return index >= 0 && index < GetCount() ? entries_[static_cast<std::size_t>(index)].kind : -1;
}

CString CCSSStyleAdapter::GetAbsUrl(int index) const {
    if (index < 0 || index >= GetCount()) return CString();
    return zyncss::resolveAddress(entries_[static_cast<std::size_t>(index)].url, base_);
}

bool CCSSStyleAdapter::SetNewUrl(int index, const CString& url) {
    if (index < 0 || index >= GetCount()) return false;
    Entry& e = entries_[static_cast<std::size_t>(index)];
    e.newUrl = url;
    e.replace = true;
    return true;
}

int CCSSStyleAdapter::Update() {
    std::map<std::tuple<int, int, int>, const Entry*> bySpot;
    // The map points into entries_, which must not grow or shrink until the walk is over.
    for (const auto& e : entries_)
        if (e.replace) bySpot[{e.ownerKind, e.ownerIndex, e.refIndex}] = &e;
    if (bySpot.empty()) return 0;
    auto visitor = [&](const zyncss::UrlSpot& spot, const std::u16string& url, std::u16string& out) {
        auto it = bySpot.find({spot.ownerKind, spot.ownerIndex, spot.refIndex});
        // The address must still be the one listed; a spot whose reference has changed since then
        // is left alone.
        if (it == bySpot.end() || it->second->url.str() != url) return false;
        out = it->second->newUrl.str();
        return true;
    };
    int n = 0;
    if (document_) {
        n = zyncss::walkDocumentUrls(document_, nullptr, visitor);
    } else {
        auto sheet = CCSSStyleSheet::Parse(result_.str());
        n = zyncss::walkSheetUrls(*sheet, zyncss::OWNER_SHEET_FILE, 0, visitor);
        // The text is regenerated only after a replacement; otherwise it stays exactly as given.
        if (n > 0) result_ = sheet->GetText();
    }
    for (auto& e : entries_) {
        if (!e.replace) continue;
        // The new address becomes the listed one, so a later SetNewUrl and Update can match it
        // against the rewritten data. With the marks cleared, a repeated Update returns 0.
        e.url = e.newUrl;
        e.replace = false;
    }
    return n;
}
