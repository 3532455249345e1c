/*
 * Lists the references held in a page's style data and in the sheets linked to it, and writes
 * changed ones back. Listing walks the page first and then the linked sheets, and stamps each
 * object with the numbers of its place; writing walks the same data again and finds the objects by
 * those numbers, so the data must stay the same in between. The page's references go through its
 * manager into the document, those of a sheet file through the manager that holds the file or else
 * through the file itself. The text last written at each path is remembered, so that a later call
 * for the same sheet builds on it.
 */
#include "platform/css/CCSSControl.h"

#include "platform/common/AutoCodeConv.h"
#include "platform/common/LinkForm.h"
#include "platform/common/PathFunctions.h"
#include "platform/css/CCSSDataManager.h"
#include "platform/css/CssFileIO.h"
#include "platform/css/CssLocation.h"
#include "platform/css/CssUrlWalk.h"
#include "platform/dom/DOMImpl.h"
#include "platform/dom/Document.h"
#include "platform/files/FileRun.h"

#include <map>
#include <tuple>

namespace {

// References that name no file: nothing to list or rewrite.
bool namesAFile(const std::u16string& url) {
    CString u(url);
    // Trimmed first, so that a reference made of blanks counts as empty and u[0] is read only when
    // there is a character.
    u.Trim();
    if (u.IsEmpty() || u[0] == u'#') return false;
    // Schemes are compared in lower case, so "JavaScript:void(0)" is turned away like
    // "javascript:void(0)".
    const CString lower = CString(u).MakeLower();
    return lower.Left(5) != u"data:" && lower.Left(11) != u"javascript:" && lower.Left(6) != u"about:";
}

// A walk type outside the three named ones becomes Type_Url and so falls into the set that GetUrls
// lists for urls.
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
    // The cut is at whichever mark comes first: "a.css?v=2#top" gives "?v=2#top", "a.css#top"
    // gives "#top", and "a.css" gives an empty string.
    const int cut = written.FindOneOf(u"?#");
    return cut < 0 ? CString() : written.Mid(cut);
}

// The data one call works on: the caller's manager, or one made for the call over a file.
class Scope {
public:
    // manager() is still null afterwards when no manager was passed and the path could not be
    // opened, so callers must test it.
    Scope(CCSSDataManager* manager, const CString& path, const CString& cssPath) : manager_(manager) {
        if (!manager_) open(path);
        if (manager_ && !cssPath.IsEmpty()) {
            const CString base = path.IsEmpty() ? manager_->GetAddressName()->GetAddressName() : path;
            extraCss_ = zyncss::resolveAddress(cssPath, base, manager_->docRoot());
        }
        // A manager made for the call may take the extra sheet as linked; the caller's is
        // left as it is.
        if (temp_ && !extraCss_.IsEmpty()) {
            // Emptying extraCss_ keeps GetUrls from reading and listing the same sheet a second
            // time.
            temp_->addLinkedSheet(extraCss_);
            extraCss_.Empty();
        }
    }
    // The manager goes before the document, because it keeps hold of the document's elements.
    ~Scope() {
        temp_.reset();
        if (document_) DOMImpl::deleteDocument(document_);
    }
    CCSSDataManager* manager() const { return manager_; }
    const CString& extraCss() const { return extraCss_; }

private:
    // Leaves manager_ null when the path is empty, has no local form, cannot be read or does not
    // parse.
    void open(const CString& path) {
        if (path.IsEmpty()) return;
        const CString local = zyncss::localPathOf(path);
        if (local.IsEmpty()) return;
        // A style sheet gets a manager without a document. The sheet itself is added as a linked
        // one at the end, which is how the loop over linked managers in GetUrls comes to list it.
        if (CString(getBaseExt(local.GetString())).MakeLower() == u"css") {
            temp_ = std::make_unique<CCSSDataManager>(static_cast<Document*>(nullptr), path);
        } else {
            std::string bytes;
            if (!zyncss::readFileBytes(local, bytes)) return;
            // A page: its charset as its bytes and its own declaration tell.
            CAutoCodeConv conv;
            const char16_t* text =
                conv.Import(bytes.data(), static_cast<unsigned long>(bytes.size()), CodeConv::CHARSET_NONE, false);
            if (!text) return;
            document_ = DOMImpl::createDocument(u"HTML");
            // document_ is already set when parsing fails, so the destructor still deletes it.
            if (!document_ || !document_->parse(text, static_cast<int>(conv.GetLength()))) return;
            temp_ = std::make_unique<CCSSDataManager>(document_, path);
        }
        manager_ = temp_.get();
        if (!document_) temp_->addLinkedSheet(path);
    }

    CCSSDataManager* manager_ = nullptr;
    std::unique_ptr<CCSSDataManager> temp_;
    Document* document_ = nullptr;
    CString extraCss_;
};

}  // namespace

// The list holds the page's references, then those of each linked sheet, then those of the extra
// sheet. The objects carry only strings and numbers, so they remain usable after a manager made
// for the call is gone. Without a manager and without a readable path the list is empty.
std::vector<CCSSUrlObject> CCSSControl::GetUrls(CCSSDataManager* manager, const CString& path, int links, int urls,
                                                const CString& cssPath) {
    std::vector<CCSSUrlObject> out;
    Scope scope(manager, path, cssPath);
    CCSSDataManager* m = scope.manager();
    if (!m) return out;
    const CString pageOwner = path.IsEmpty() ? m->GetAddressName()->GetAddressName() : path;
    auto record = [&](const zyncss::UrlSpot& spot, const std::u16string& url, const CString& base,
                      const CString& owner) {
        const int type = typeOf(spot.type);
        // What is filtered out here is not reported to the walk, so refIndex counts skipped
        // references too. SetUrls depends on this, as its own walk meets them again.
        if (!namesAFile(url)) return;
        // With links and urls both nonzero, both sets are listed together.
        if (isLinkType(type) ? !links : !urls) return;
        CCSSUrlObject o;
        o.writtenUrl = CString(url);
        o.absUrl = zyncss::resolveAddress(o.writtenUrl, base, m->docRoot());
        o.ownerPath = owner;
        o.linkValue = isLinkType(type) ? 1 : 0;
        o.type = type;
        o.ownerKind = spot.ownerKind;
        o.ownerIndex = spot.ownerIndex;
        o.refIndex = spot.refIndex;
        out.push_back(std::move(o));
    };
    if (Document* doc = m->GetDocument()) {
        // Two addresses are in play: base resolves the page's references, while pageOwner is only
        // recorded as their owner.
        const CString base = m->pageBase();
        zyncss::walkDocumentUrls(
            doc,
            [&](Element* style) { return m->sheetOfElement(style); },
            [&](const zyncss::UrlSpot& spot, const std::u16string& url, std::u16string&) {
                record(spot, url, base, pageOwner);
                // False tells the walk that nothing is replaced; listing must leave the sheets as
                // they are.
                return false;
            });
    }
    for (int j = 0; j < m->GetLinkedManagerCount(); ++j) {
        // The position j becomes the owner index, and the sheet's own address serves both as base
        // and as owner, since its references are relative to the sheet and not to the page.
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
    // One more sheet the caller counts as linked, read for the call.
    const CString extra = scope.extraCss();
    // A sheet the manager already knows was covered by the loop above and would be listed twice.
    if (!extra.IsEmpty() && !m->GetManagerByAddress(extra)) {
        std::u16string text;
        zyncss::FileEncoding encoding;
        const CString local = zyncss::localPathOf(extra);
        if (!local.IsEmpty() && zyncss::readStyleSheetFile(local, u"", text, encoding)) {
            auto sheet = CCSSStyleSheet::Parse(text);
            // The owner index is one past the last linked sheet, so it collides with none: with
            // three linked sheets, numbered 0 to 2, it is 3.
            zyncss::walkSheetUrls(*sheet, zyncss::OWNER_SHEET_FILE, m->GetLinkedManagerCount(),
                                  [&](const zyncss::UrlSpot& spot, const std::u16string& url, std::u16string&) {
                                      record(spot, url, extra, extra);
                                      return false;
                                  });
        }
    }
    return out;
}

// Builds the full list and drops what sheet files hold, so the place numbers agree with those of
// GetUrls.
std::vector<CCSSUrlObject> CCSSControl::miniGetUrls(CCSSDataManager* manager, int links, int urls) {
    std::vector<CCSSUrlObject> out;
    if (!manager) return out;
    for (auto& o : GetUrls(manager, CString(), links, urls, CString()))
        if (o.ownerKind != zyncss::OWNER_SHEET_FILE) out.push_back(std::move(o));
    return out;
}

// A relative reference depends on where its owner will stand, so the new owner path is used when
// there is one. An empty result makes the visitor leave the reference alone.
CString CCSSControl::newReference(const CCSSUrlObject& o) {
    const CString owner = o.newOwnerPath.IsEmpty() ? o.ownerPath : o.newOwnerPath;
    switch (o.action) {
    case action_change: return o.newRelUrl.IsEmpty() ? o.newUrl : o.newRelUrl;
    case action_auto_updatenow:
    case action_auto_updatelater: {
        if (!o.newRelUrl.IsEmpty()) return o.newRelUrl;
        const CString target = o.newUrl.IsEmpty() ? o.absUrl : o.newUrl;
        const CString ref = zyncss::referenceFrom(owner, target);
        // A target without a query or fragment takes over the written one: if "a.png?v=2" is sent
        // to "b.png", "?v=2" is put after the new reference. A target that has its own gets
        // nothing added.
        return ref.IsEmpty() || !suffixOf(target).IsEmpty() ? ref : ref + suffixOf(o.writtenUrl);
    }
    // Only the owner moves here, so newUrl and newRelUrl are not looked at.
    case action_changepath: {
        const CString ref = zyncss::referenceFrom(owner, o.absUrl);
        return ref.IsEmpty() ? ref : ref + suffixOf(o.writtenUrl);
    }
    default: return CString();
    }
}

namespace {

// The objects of one style-sheet file, by the index of their reference in it.
struct FileGroup {
    CString owner;
    // The pointers lead into the caller's vector, so a group must not outlive the SetUrls call.
    std::map<int, const CCSSUrlObject*> refs;
    CString target;  // the new owner path every object names, else empty
    // Needed because an empty target is a proper value and cannot stand for "not set yet".
    bool first = true;
    // Cleared when two objects name different places; the file is then rewritten where it is.
    bool agreed = true;
};

// With escapedKept (the page's own style data) a reference written escaped stays escaped, and
// one that leads where it led is left as written; a sheet file's references take the form
// its charset gives them as the sheet is written.
zyncss::UrlVisitor visitorFor(const std::function<const CCSSUrlObject*(const zyncss::UrlSpot&)>& find,
                              bool escapedKept = false) {
    // The visitor copies find, but the functions SetUrls passes look into its local maps by
    // reference, so a visitor must not outlive those maps.
    return [find, escapedKept](const zyncss::UrlSpot& spot, const std::u16string& url, std::u16string& replacement) {
        const CCSSUrlObject* o = find(spot);
        // Other text at this place means the data has changed since it was listed; the reference
        // is then left alone.
        if (!o || o->writtenUrl.str() != url) return false;
        CString ref = CCSSControl::newReference(*o);
        if (escapedKept) {
            if (zynlink::sameButEscaping(ref, CString(url))) return false;
            ref = zynlink::inFormOf(ref, CString(url), 0);
        }
        // A reference that would not change is not reported as replaced, so a file is not written
        // again for its sake.
        if (ref.IsEmpty() || ref.str() == url) return false;
        replacement = ref.str();
        return true;
    };
}

}  // namespace

// Sorts the objects into page references and one group per sheet file, then writes the page and
// each file on its own. A failure in one does not stop the others, and only references that
// reached their element or file are counted.
int CCSSControl::SetUrls(SiteIF* /*site*/, CCSSDataManager* manager, const CString& /*path*/,
                         const std::vector<CCSSUrlObject>& objects, int /*set*/, int excludeExternal, int /*cssOption*/,
                         int /*reserved*/) {
    std::map<std::tuple<int, int, int>, const CCSSUrlObject*> page;
    std::vector<FileGroup> files;
    for (const auto& o : objects) {
        // An ownerKind of 0 is the default of an object that no listing has filled in.
        if (o.action == action_nop || o.ownerKind == 0) continue;
        if (excludeExternal && zyncss::isExternalAddress(o.absUrl)) continue;
        if (o.ownerKind != zyncss::OWNER_SHEET_FILE) {
            // If two objects name the same place, the later one replaces the earlier.
            page[{o.ownerKind, o.ownerIndex, o.refIndex}] = &o;
            continue;
        }
        FileGroup* group = nullptr;
        // Different spellings of one address share a group, so the file is rewritten once with all
        // its changes.
        for (auto& g : files)
            if (g.owner == o.ownerPath || zyncss::sameAddress(g.owner, o.ownerPath)) group = &g;
        if (!group) {
            files.emplace_back();
            group = &files.back();
            group->owner = o.ownerPath;
        }
        // ownerIndex is not needed in the key: the group already stands for one file, and the walk
        // below runs over that one sheet.
        group->refs[o.refIndex] = &o;
        if (group->first) {
            group->target = o.newOwnerPath;
            group->first = false;
        } else if (group->target != o.newOwnerPath && !zyncss::sameAddress(group->target, o.newOwnerPath)) {
            // One object with an empty newOwnerPath beside one that names a path is a disagreement
            // too.
            group->agreed = false;
        }
    }
    int count = 0;

    // The page's own references go into its elements (a page read from a file is not written).
    if (!page.empty() && manager && manager->GetDocument()) {
        const int n = zyncss::walkDocumentUrls(
            manager->GetDocument(), [&](Element* style) { return manager->sheetOfElement(style); },
            visitorFor([&](const zyncss::UrlSpot& spot) -> const CCSSUrlObject* {
                auto it = page.find({spot.ownerKind, spot.ownerIndex, spot.refIndex});
                return it == page.end() ? nullptr : it->second;
            }, true));
        // The walk has changed the parsed sheets; commitPage carries them into the elements. If
        // that fails, none of the page's references are counted.
        if (n > 0 && manager->commitPage()) count += n;
    }

    // Style-sheet files, each found by its owner path.
    for (const auto& group : files) {
        const auto visitor = visitorFor([&](const zyncss::UrlSpot& spot) -> const CCSSUrlObject* {
            auto it = group.refs.find(spot.refIndex);
            return it == group.refs.end() ? nullptr : it->second;
        });
        const CString target = group.agreed ? group.target : CString();
        CCSSDataManager* lm = manager ? manager->GetManagerByAddress(group.owner) : nullptr;
        // GetManagerByAddress can answer the page's own manager, whose sheet 0 is a STYLE element.
        // Only a manager with a parent stands for a sheet file.
        const bool held = lm && lm->GetParentManager() && lm->GetStyleSheet(0);
        const bool inPlace = target.IsEmpty() || (held && zyncss::sameAddress(target, lm->GetAddressName()->GetAddressName()));
        if (held && inPlace) {
            CCSSStyleSheet* sheet = lm->GetStyleSheet(0);
            // Taken before the walk, which edits the sheet in place, so that a failed save can put
            // back both the text and the modified mark.
            const std::u16string before = sheet->text();
            const bool wasModified = sheet->IsModified();
            const int n = zyncss::walkSheetFileUrls(*sheet, lm->GetFileEncoding(), 0, visitor);
            if (n == 0) continue;
            if (lm->Save(nullptr)) {
                count += n;
            } else {
                // This parses the old text into a new sheet, so the pointer in sheet must not be
                // used after it.
                lm->restoreSheet(before, wasModified);
            }
            continue;
        }
        // A sheet written to a new place (the manager's copy keeps the old place's text), or
        // a file no manager holds: its text is rewritten and written whole. It starts from
        // what an earlier call wrote at the same place for the same sheet (the other set's
        // references), while the file there still holds it, so that neither is lost.
        const CString source = zyncss::localPathOf(group.owner);
        const CString out = inPlace ? source : zyncss::localPathOf(target);
        // An address without a local path cannot be written, so its references stay uncounted.
        if (out.IsEmpty()) continue;
        std::u16string text;
        zyncss::FileEncoding encoding;
        // Three sources are tried in order: the text written earlier at this place, the text a
        // manager holds, and the file itself. If one call rewrote the @import addresses, the next
        // call for url() references starts from that result.
        if (!writtenBefore(group.owner, out, text, encoding)) {
            if (held) {
                text = lm->GetStyleSheet(0)->text();
                // The encoding travels with the text, because the sheet is encoded with it again
                // when written.
                encoding = lm->GetFileEncoding();
            } else if (source.IsEmpty() || !zyncss::readStyleSheetFile(source, u"", text, encoding)) {
                continue;
            }
        }
        auto sheet = CCSSStyleSheet::Parse(text);
        const int n = zyncss::walkSheetFileUrls(*sheet, encoding, 0, visitor);
        if (n == 0) continue;
        if (zyncss::writeStyleSheetFile(out, sheet->text(), encoding)) {
            count += n;
            // Remembered only after a successful write; a later write to the same path replaces
            // the entry.
            written_[out.str()] = Written{group.owner, sheet->text(), encoding};
        }
    }
    return count;
}

// text and encoding are touched only when the answer is true, so the caller can fall back to
// another source.
bool CCSSControl::writtenBefore(const CString& owner, const CString& out, std::u16string& text,
                                zyncss::FileEncoding& encoding) const {
    auto found = written_.find(out.str());
    // Another sheet may have been written to this same path; its text is no start for this one.
    if (found == written_.end() || !zyncss::sameAddress(found->second.owner, owner)) return false;
    // The file there (or what the current write run holds for it) must still be that text.
    const CString pending = ZynFileRun::pendingFileOf(out);
    std::string now, expected;
    if (!zyncss::readFileBytes(pending.IsEmpty() ? out : pending, now)) return false;
    // The remembered text is encoded again and compared byte for byte, so a file changed by
    // anything else in the meantime is not taken for our own.
    if (!zyncss::encodeStyleSheet(found->second.text, found->second.encoding, expected) || now != expected) return false;
    text = found->second.text;
    encoding = found->second.encoding;
    return true;
}

// Objects held by sheet files are dropped first, so SetUrls forms no file group and writes no
// file. References to other machines are not excluded here, as excludeExternal is passed as 0.
int CCSSControl::miniSetUrls(SiteIF* site, CCSSDataManager* manager, const std::vector<CCSSUrlObject>& objects,
                             int set) {
    if (!manager) return 0;
    std::vector<CCSSUrlObject> own;
    for (const auto& o : objects)
        if (o.ownerKind != zyncss::OWNER_SHEET_FILE) own.push_back(o);
    return SetUrls(site, manager, CString(), own, set, 0, 0, 0);
}
