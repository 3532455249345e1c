#include "platform/css/CCSSControl.h"

#include "platform/common/PathFunctions.h"
#include "platform/css/CCSSDataManager.h"
#include "platform/css/CssFileIO.h"
#include "platform/css/CssLocation.h"
#include "platform/css/CssUrlWalk.h"
#include "platform/dom/DOMImpl.h"
#include "platform/dom/Document.h"

#include <map>
#include <tuple>

namespace {

// References that name no file: nothing to list or rewrite.
bool namesAFile(const std::u16string& url) {
    CString u(url);
    u.Trim();
    if (u.IsEmpty() || u[0] == u'#') return false;
    const CString lower = CString(u).MakeLower();
    return lower.Left(5) != u"data:" && lower.Left(11) != u"javascript:" && lower.Left(6) != u"about:";
}

int typeOf(int walkType) {
    switch (walkType) {
    case zyncss::URL_IMPORT: return CCSSControl::Type_Import;
    case zyncss::URL_LINK: return CCSSControl::Type_Link;
    case zyncss::URL_IN_ATTRIBUTE: return CCSSControl::Type_StyleAttr;
    default: return CCSSControl::Type_Url;
    }
}

bool isLinkType(int type) { return type == CCSSControl::Type_Import || type == CCSSControl::Type_Link; }

// The query and fragment of a written reference ("?v=2#top").
CString suffixOf(const CString& written) {
    const int cut = written.FindOneOf(u"?#");
    return cut < 0 ? CString() : written.Mid(cut);
}

// The data one call works on: the caller's manager, or one made for the call over a file.
class Scope {
public:
    Scope(CCSSDataManager* manager, const CString& path, const CString& cssPath) : manager_(manager) {
        if (!manager_) open(path);
        if (manager_ && !cssPath.IsEmpty()) {
            const CString address = zyncss::resolveAddress(cssPath, path.IsEmpty() ? manager_->GetAddressName()->GetAddressName() : path);
            extraCss_ = address;
        }
    }
    ~Scope() {
        temp_.reset();
        if (document_) DOMImpl::deleteDocument(document_);
    }
    CCSSDataManager* manager() const { return manager_; }
    bool pageIsTemporary() const { return temp_ != nullptr; }
    const CString& extraCss() const { return extraCss_; }

private:
    void open(const CString& path) {
        if (path.IsEmpty()) return;
        const CString local = zyncss::localPathOf(path);
        if (local.IsEmpty()) return;
        if (CString(getBaseExt(local.GetString())).MakeLower() == u"css") {
            temp_ = std::make_unique<CCSSDataManager>(static_cast<Document*>(nullptr), path);
        } else {
            std::string bytes;
            if (!zyncss::readFileBytes(local, bytes)) return;
            zyncss::FileEncoding encoding;
            const std::u16string text = zyncss::decodeStyleSheet(bytes, u"", encoding);
            document_ = DOMImpl::createDocument(u"HTML");
            if (!document_ || !document_->parse(text.c_str(), static_cast<int>(text.size()))) return;
            temp_ = std::make_unique<CCSSDataManager>(document_, path);
        }
        manager_ = temp_.get();
        cssFile_ = document_ == nullptr;
        if (cssFile_) extraCss_ = path;
    }

    CCSSDataManager* manager_ = nullptr;
    std::unique_ptr<CCSSDataManager> temp_;
    Document* document_ = nullptr;
    CString extraCss_;
    bool cssFile_ = false;
};

}  // namespace

std::vector<CCSSUrlObject> CCSSControl::GetUrls(CCSSDataManager* manager, const CString& path, int links, int urls,
                                                const CString& cssPath) {
    std::vector<CCSSUrlObject> out;
    Scope scope(manager, path, cssPath);
    CCSSDataManager* m = scope.manager();
    if (!m) return out;
    m->addLinkedSheet(scope.extraCss());
    const CString pageOwner = path.IsEmpty() ? m->GetAddressName()->GetAddressName() : path;
    auto record = [&](const zyncss::UrlSpot& spot, const std::u16string& url, const CString& base,
                      const CString& owner) {
        const int type = typeOf(spot.type);
        if (!namesAFile(url)) return;
        if (isLinkType(type) ? !links : !urls) return;
        CCSSUrlObject o;
        o.writtenUrl = CString(url);
        o.absUrl = zyncss::resolveAddress(o.writtenUrl, base);
        o.ownerPath = owner;
        o.linkValue = isLinkType(type) ? 1 : 0;
        o.type = type;
        o.ownerKind = spot.ownerKind;
        o.ownerIndex = spot.ownerIndex;
        o.refIndex = spot.refIndex;
        out.push_back(std::move(o));
    };
    if (Document* doc = m->GetDocument()) {
        const CString base = m->pageBase();
        zyncss::walkDocumentUrls(
            doc,
            [&](Element* style) { return m->sheetOfElement(style); },
            [&](const zyncss::UrlSpot& spot, const std::u16string& url, std::u16string&) {
                record(spot, url, base, pageOwner);
                return false;
            });
    }
    for (int j = 0; j < m->GetLinkedManagerCount(); ++j) {
        CCSSDataManager* lm = m->GetLinkedManager(j);
        CCSSStyleSheet* sheet = lm->GetStyleSheet(0);
        if (!sheet) continue;
        const CString address = lm->GetAddressName()->GetAddressName();
        zyncss::walkSheetUrls(*sheet, zyncss::OWNER_SHEET_FILE, j,
                              [&](const zyncss::UrlSpot& spot, const std::u16string& url, std::u16string&) {
                                  record(spot, url, address, address);
                                  return false;
                              });
    }
    return out;
}

std::vector<CCSSUrlObject> CCSSControl::miniGetUrls(CCSSDataManager* manager, int links, int urls) {
    std::vector<CCSSUrlObject> out;
    if (!manager) return out;
    for (auto& o : GetUrls(manager, CString(), links, urls, CString()))
        if (o.ownerKind != zyncss::OWNER_SHEET_FILE) out.push_back(std::move(o));
    return out;
}

CString CCSSControl::newReference(const CCSSUrlObject& o) {
    const CString owner = o.newOwnerPath.IsEmpty() ? o.ownerPath : o.newOwnerPath;
    switch (o.action) {
    case action_change: return o.newRelUrl.IsEmpty() ? o.newUrl : o.newRelUrl;
    case action_auto_updatenow:
    case action_auto_updatelater: {
        if (!o.newRelUrl.IsEmpty()) return o.newRelUrl;
        const CString target = o.newUrl.IsEmpty() ? o.absUrl : o.newUrl;
        const CString ref = zyncss::referenceFrom(owner, target);
        return ref.IsEmpty() || !suffixOf(target).IsEmpty() ? ref : ref + suffixOf(o.writtenUrl);
    }
    case action_changepath: {
        const CString ref = zyncss::referenceFrom(owner, o.absUrl);
        return ref.IsEmpty() ? ref : ref + suffixOf(o.writtenUrl);
    }
    default: return CString();
    }
}

int CCSSControl::SetUrls(SiteIF* /*site*/, CCSSDataManager* manager, const CString& path,
                         const std::vector<CCSSUrlObject>& objects, int /*set*/, int excludeExternal, int /*cssOption*/,
                         int /*reserved*/) {
    Scope scope(manager, path, CString());
    CCSSDataManager* m = scope.manager();
    if (!m || objects.empty()) return 0;
    m->addLinkedSheet(scope.extraCss());
    // The objects to apply, by where their reference stands.
    std::map<std::tuple<int, int, int>, const CCSSUrlObject*> byspot;
    for (const auto& o : objects) {
        if (o.action == action_nop || o.ownerKind == 0) continue;
        if (excludeExternal && zyncss::isExternalAddress(o.absUrl)) continue;
        byspot[{o.ownerKind, o.ownerIndex, o.refIndex}] = &o;
    }
    if (byspot.empty()) return 0;
    auto visitor = [&](const zyncss::UrlSpot& spot, const std::u16string& url, std::u16string& replacement) {
        auto it = byspot.find({spot.ownerKind, spot.ownerIndex, spot.refIndex});
        if (it == byspot.end() || it->second->writtenUrl.str() != url) return false;
        const CString ref = newReference(*it->second);
        if (ref.IsEmpty() || ref.str() == url) return false;
        replacement = ref.str();
        return true;
    };
    int count = 0;
    if (Document* doc = m->GetDocument()) {
        const int n = zyncss::walkDocumentUrls(doc, [&](Element* style) { return m->sheetOfElement(style); }, visitor);
        if (n > 0) {
            const bool written = m->commitPage();
            if (!scope.pageIsTemporary() && written) count += n;
        }
    }
    for (int j = 0; j < m->GetLinkedManagerCount(); ++j) {
        CCSSDataManager* lm = m->GetLinkedManager(j);
        CCSSStyleSheet* sheet = lm->GetStyleSheet(0);
        if (!sheet) continue;
        // Where the file goes: the one new owner path its objects agree on, else its place.
        CString target;
        bool agreed = true;
        for (const auto& entry : byspot) {
            if (std::get<0>(entry.first) != zyncss::OWNER_SHEET_FILE || std::get<1>(entry.first) != j) continue;
            const CString& owner = entry.second->newOwnerPath;
            if (target.IsEmpty() && agreed) target = owner;
            else if (!zyncss::sameAddress(target, owner) && target != owner) agreed = false;
        }
        if (!agreed) target.Empty();
        const CString address = lm->GetAddressName()->GetAddressName();
        const std::u16string before = sheet->text();
        const bool wasModified = sheet->IsModified();
        const int n = zyncss::walkSheetUrls(*sheet, zyncss::OWNER_SHEET_FILE, j, visitor);
        if (n == 0) continue;
        if (target.IsEmpty() || zyncss::sameAddress(target, address)) {
            if (lm->Save(nullptr)) {
                count += n;
            } else {
                lm->restoreSheet(before, wasModified);
            }
        } else {
            const CString local = zyncss::localPathOf(target);
            if (!local.IsEmpty() && zyncss::writeStyleSheetFile(local, sheet->text(), lm->GetFileEncoding())) count += n;
            // The file at the old place keeps its text.
            lm->restoreSheet(before, wasModified);
        }
    }
    return count;
}

int CCSSControl::miniSetUrls(SiteIF* site, CCSSDataManager* manager, const std::vector<CCSSUrlObject>& objects,
                             int set) {
    if (!manager) return 0;
    std::vector<CCSSUrlObject> own;
    for (const auto& o : objects)
        if (o.ownerKind != zyncss::OWNER_SHEET_FILE) own.push_back(o);
    return SetUrls(site, manager, CString(), own, set, 0, 0, 0);
}
