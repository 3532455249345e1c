// The record list of a link rewriter: finding and making records, the save list, the
// converted forms and the plain attribute writer. Conversion by policy is in
// links/UrlManipulatorPolicy.cpp.
#include "links/UrlManipulator.h"

#include "links/LinkedFileUrlRec.h"

#include "platform/common/LinkForm.h"
#include "platform/common/PathFunctions.h"
#include "platform/common/Url.h"
#include "platform/dom/Attr.h"
#include "platform/dom/Element.h"
#include "platform/site/ZOZUtil.h"
#include "platform/toolkit/Engineers.h"
#include "platform/toolkit/TktUtil.h"

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string_view>

namespace {

bool isAsciiLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

char16_t lower(char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; }

// The text with the letter case of its scheme and host made uniform; the rest as it is.
// Two links that differ only there name the same file, while any other difference in case
// names another file on this system.
std::u16string foldSchemeAndHost(const CString& text) {
    std::u16string s(text.GetString());
    const auto colon = s.find(u"://");
    if (colon == std::u16string::npos || colon == 0) return s;
    for (size_t i = 0; i < colon; ++i)
        if (!isAsciiLetter(s[i]) && !(i > 0 && (s[i] == u'+' || s[i] == u'-' || s[i] == u'.' ||
                                                 (s[i] >= u'0' && s[i] <= u'9'))))
            return s;
    size_t end = s.find_first_of(u"/?#", colon + 3);
    if (end == std::u16string::npos) end = s.size();
    const size_t at = s.find(u'@', colon + 3);
    const size_t hostStart = at != std::u16string::npos && at < end ? at + 1 : colon + 3;
    for (size_t i = 0; i < colon; ++i) s[i] = lower(s[i]);
    for (size_t i = hostStart; i < end; ++i) s[i] = lower(s[i]);
    return s;
}

bool beginsWithSlash(const CString& s) { return !s.IsEmpty() && s[0] == u'/'; }

}  // namespace

CUrlManipulator::CUrlManipulator(const CString& srcPath, const CString& baseUrl,
                                 CCSSDataManager* css, Document* document, int docRootMode)
    : srcPath_(srcPath), baseUrl_(baseUrl), document_(document), css_(css),
      docRootMode_(docRootMode) {}

CUrlManipulator::~CUrlManipulator() {
    // The base's own cleanup: a subclass's has run in its own destructor.
    CUrlManipulator::cleanup();
}

void CUrlManipulator::cleanup() {
    // Last first: the records a pass over the list met last are the ones still in the
    // processor's caches, and a page of many links does not fit in them.
    for (int i = urlRecs_.GetSize() - 1; i >= 0; --i) delete urlRecs_[i];
    // The index holds positions in this list and lastFind_ a pointer to one of its records, so
    // both must be emptied along with it.
    urlRecs_.RemoveAll();
    index_.clear();
    indexedCount_ = 0;
    lastFind_ = LastFind();
}

// From here on the record belongs to the list, and cleanup deletes it. The index is not touched;
// refreshIndex takes in the new tail at the next search.
int CUrlManipulator::appendUrlRec(CUrlRec* record) { return urlRecs_.Add(record); }

namespace {

// The index's key: the comparable target with the fragment and parameters, which a record
// keeps from its making. A page linking one file at thousands of anchors then finds each
// anchor's record at once instead of passing every record of the file. Only the hash is
// kept: the index holds no copy of the URLs.
std::size_t indexKey(const CString& comparable, const CString& fragment, const CString& params) {
    // Different texts can share a hash, so a hit in the index is only a candidate; findRecordAnew
    // compares the texts themselves. The shifts make the order of the parts count, so a fragment
    // and parameters that change places give another key.
    const std::hash<std::u16string_view> hash;
    std::size_t key = hash(comparable.str());
    for (const CString* part : {&fragment, &params})
        key ^= hash(part->str()) + 0x9e3779b97f4a7c15ULL + (key << 6) + (key >> 2);
    return key;
}

}  // namespace

CString CUrlManipulator::comparableKey(const CString& url) {
    // A URL with a scheme compares without its query and fragment, so the key of the file
    // serves every anchor in it. Without a scheme a "?" or "#" is part of a local path.
    std::u16string_view file = url.str();
    // With neither "?" nor "#" the search gives npos, the largest size, and the min then keeps the
    // whole text.
    if (zynSchemeLength(url) > 0) file = file.substr(0, std::min(file.size(), file.find_first_of(u"?#")));
    // The table is made at the first use and has a fixed number of slots. A file's hash chooses
    // its slot, and a newer file simply takes the place of an older one there. The key is
    // therefore handed out as a copy: findRecordAnew holds one while its further calls may refill
    // the same slot.
    if (comparableKeys_.empty()) comparableKeys_.resize(kKeptKeys);
    KeptKey& kept = comparableKeys_[std::hash<std::u16string_view>()(file) % kKeptKeys];
    // An empty key marks a slot not yet filled. The file text is compared as well, since two files
    // can fall on one slot.
    if (kept.key.IsEmpty() || kept.file != file) {
        kept.file = file;
        kept.key = ZOZUtil::compareKey(CString(file));
    }
    return kept.key;
}

// Brings the index up to date before a search. A changed target moves the hash of a record already
// indexed, so a new edit count, or a list that has become shorter, empties the index and starts
// over. Otherwise only the tail is added: with 100 records indexed and 103 in the list, just
// positions 100 to 102 are hashed.
void CUrlManipulator::refreshIndex() {
    const std::uint64_t edits = CUrlRec::targetEdits();
    if (edits != indexedEdits_ || indexedCount_ > urlRecs_.GetSize()) {
        index_.clear();
        indexedCount_ = 0;
        indexedEdits_ = edits;
    }
    for (; indexedCount_ < urlRecs_.GetSize(); ++indexedCount_) {
        const CUrlRec* r = urlRecs_[indexedCount_];
        // A null entry gets no key but is still counted, so that the indexed numbers stay true
        // list positions.
        if (r)
            index_.emplace(indexKey(comparableKey(r->getTargetUrl()), r->getFragment(), r->getParams()),
                           indexedCount_);
    }
}

CUrlRec* CUrlManipulator::findUrlRec(const CString& url, bool ownerOnly) {
    return findRecord(url, ownerOnly ? OwnerMatch::SourceOnly : OwnerMatch::DocumentOrSource);
}

CUrlRec* CUrlManipulator::findUrlRecOfAnyOwner(const CString& url) {
    return findRecord(url, OwnerMatch::Any);
}

CUrlRec* CUrlManipulator::findRecord(const CString& url, OwnerMatch match) {
    const std::uint64_t edits = CUrlRec::targetEdits() + CUrlRec::ownerEdits();
    LastFind& last = lastFind_;
    // The last answer is given again only while everything it rested on is the same: list length,
    // edits, kind of owner match, URL and source path. A found record must also still stand at its
    // position. A search that found nothing is remembered too, which spares a second search for
    // the same missing URL.
    if (last.count == urlRecs_.GetSize() && last.edits == edits && last.match == match && sameText(last.url, url) &&
        sameText(last.srcPath, srcPath_) && (!last.found || urlRecs_[last.foundAt] == last.found))
        return last.found;
    // No list has a size of -1, so the remembered answer is void during the search. This matters
    // because the search writes to last.foundAt directly: should it throw, the half-changed entry
    // cannot be taken for a valid one.
    last.count = -1;
    CUrlRec* found = findRecordAnew(url, match, last.foundAt);
    last = {url, srcPath_, match, edits, urlRecs_.GetSize(), found, last.foundAt};
    return found;
}

CUrlRec* CUrlManipulator::findRecordAnew(const CString& url, OwnerMatch match, int& foundAt) {
    const Url parsed(url);
    const CString fragment = parsed.get_element(zyn::URL_FRAGMENT);
    const CString params = parsed.get_element(zyn::URL_PARAMS);
    refreshIndex();
    // The first matching record in list order, as a walk of the list would find it.
    CUrlRec* found = nullptr;
    foundAt = -1;
    const CString key = comparableKey(url);
    auto range = index_.equal_range(indexKey(key, fragment, params));
    for (auto it = range.first; it != range.second; ++it) {
        const int i = it->second;
        // The order in which the index gives its hits does not matter, as the lowest position is
        // kept. With hits at 7, 3 and 9 that all match, found goes from 7 to 3, and 9 is passed
        // over.
        if (found && i >= foundAt) continue;
        CUrlRec* r = i < urlRecs_.GetSize() ? urlRecs_[i] : nullptr;
        if (!r || r->getFragment() != fragment || r->getParams() != params) continue;
        if (comparableKey(r->getTargetUrl()) != key) continue;
        const CString owner = r->getOwnerPath();
        // Any leaves this true for whatever owner. SourceOnly wants the source path itself, while
        // DocumentOrSource also takes an empty owner, which is what addNodeUrl gives the records
        // it makes.
        bool ownerMatches = true;
        if (match == OwnerMatch::SourceOnly) ownerMatches = owner == srcPath_;
        else if (match == OwnerMatch::DocumentOrSource) ownerMatches = owner.IsEmpty() || owner == srcPath_;
        if (!ownerMatches) continue;
        found = r;
        foundAt = i;
    }
    return found;
}

CUrlRec* CUrlManipulator::createUrlRec(const CString& url, const CString& writtenText,
                                       const CString& ownerPath, bool copy) {
    return new CUrlRec(url, writtenText, ownerPath, copy);
}

// Adds one place in the page to the record of the URL it points at, making the record if there is
// none. When text is given it is used instead of the attribute's whole value. Returns what
// appendUrlRec gives for a new record, and 0 when the place joined an existing one or there was
// nothing to record.
int CUrlManipulator::addNodeUrl(SiteIF* /*site*/, Element* element, Attr* attr,
                                const CString& docRoot, bool copy, const char16_t* text) {
    if (!element || !attr) return 0;
    const CString written = text ? CString(text) : CString(attr->getValue());
    if (written.IsEmpty()) return 0;
    // The search goes by the absolute URL, so links written differently that resolve to the same
    // URL share one record. That record keeps the written text and copy flag it was made with;
    // those of later places are not passed on.
    const CString url = ZOZUtil::getAbsUrl(written, srcPath_, baseUrl_, docRoot);
    CUrlRec* record = findUrlRec(url, false);
    bool made = false;
    if (!record) {
        record = createUrlRec(url, written, CString(), copy);
        if (!record) return 0;
        made = true;
    }
    record->nodeRecs.Add(new CNodeRec(element, attr));
    record->docRootMark = is_docroot_path(written.GetString()) ? 1 : 0;
    return made ? appendUrlRec(record) : 0;
}

// HTML pages are refused whatever the options say. Script and server pages are refused only if
// their option is set, so without an options object everything but HTML may be copied.
bool CUrlManipulator::isCopyableFile(const CString& path) {
    const int kind = CZynTktUtil::whatKindOfFile(path, false);
    if (kind == TKT_HTML) return false;
    if (const CProgOptionEngineer* options = CProgOptionEngineer::getInstance()) {
        if (options->excludeScriptPagesFromCopy && (kind == TKT_PHP || kind == TKT_CGI)) return false;
        if (options->excludeServerPagesFromCopy && (kind == TKT_ASP || kind == TKT_ASPX)) return false;
    }
    return true;
}

// Lists the records marked for copying whose target is not empty and for which InSite answers 0.
// This also changes the records: one that fails the test loses its copy flag, and ConvertAllUrl
// will then put it back to its original URL. Each item carries its record's position, by which
// SetSaveListMember finds the record again. The size returned includes items the list held before.
int CUrlManipulator::GetSaveListMember(SiteIF* site, SiteIFNS::URL_ITEM_LIST& list,
                                       const CString& destPath, bool siteOption) {
    for (int i = 0; i < urlRecs_.GetSize(); ++i) {
        CUrlRec* r = urlRecs_[i];
        if (!r || !r->copyFlag) continue;
        const CString target = r->getTargetUrl();
        if (!target.IsEmpty() && ZOZUtil::InSite(site, target, destPath, nullptr, siteOption) == 0) {
            auto* item = new SiteIFNS::URL_ITEM;
            item->url = target;
            item->action = 1;
            item->recordIndex = i;
            list.Add(item);
        } else {
            r->copyFlag = 0;
        }
    }
    return list.GetSize();
}

int CUrlManipulator::SetSaveListMember(SiteIFNS::URL_ITEM_LIST& list) {
    for (int k = 0; k < list.GetSize(); ++k) {
        SiteIFNS::URL_ITEM* item = list[k];
        if (!item) continue;
        // Positions tie the items to the records, so no record may be removed or moved between
        // filling the list and handing it back; records added at the end do no harm. Items before
        // the bad one have already been applied when this throws.
        if (item->recordIndex < 0 || item->recordIndex >= urlRecs_.GetSize())
            throw std::invalid_argument("save-list item names no URL record");
        CUrlRec* r = urlRecs_[item->recordIndex];
        if (!r) continue;
        // Only action 1 moves the record to the item's path. Another action leaves the target
        // alone, but is still stored as the copy flag below.
        if (item->action == 1) {
            r->setUrl(item->path);
            r->setTargetUrl(item->path);
        }
        r->copyFlag = item->action;
    }
    return list.GetSize();
}

int CUrlManipulator::getAllMember(SiteIFNS::URL_ITEM_LIST& list, SiteIF* site) {
    const CString docRoot = ZOZUtil::getSiteDocRoot(site, srcPath_, docRootMode_, nullptr);
    for (int i = 0; i < urlRecs_.GetSize(); ++i) {
        CUrlRec* r = urlRecs_[i];
        if (!r) continue;
        auto* item = new SiteIFNS::URL_ITEM;
        item->url = r->getTargetUrl();
        if (site) getRelatedMember(site, r, item, srcPath_, docRoot);
        // Set after getRelatedMember, so the item ends up with the record's own flag and position.
        // Unlike GetSaveListMember, this lists records whether or not they are to be copied, and
        // clears no flag.
        item->action = r->copyFlag;
        item->recordIndex = i;
        list.Add(item);
    }
    return list.GetSize();
}

// Gives the form for a link that starts with a slash. The "/dummy" shows getRelUrl which kind of
// link is wanted, and its answer is used only if it does start with a slash. Otherwise, or when no
// document root is known and the link was written from the root, the written text serves. Its
// parameters are left off because withTail adds the record's own.
CString CUrlManipulator::rootFormFor(const CUrlRec* record, const CString& target, const CString& destPath,
                                     const CString& baseUrl, const CString& docRoot) {
    const CString rootRel = ZOZUtil::getRelUrl(u"/dummy", target, destPath, baseUrl, docRoot);
    if (docRoot.IsEmpty() && is_docroot_path(record->getWrittenText().GetString()))
        return Url(record->getWrittenText()).get_url_woparams();
    return beginsWithSlash(rootRel) ? rootRel : Url(record->getWrittenText()).get_url_woparams();
}

// Makes all three forms for the page's new place, because places sharing the record may be written
// in different ways; writeAttributeNode picks one for each place.
void CUrlManipulator::convertRecordForms(SiteIF* site, CUrlRec* r, const CString& destPath, const CString& docRoot) {
    const CString t = r->getTargetUrl();
    r->setRootRelForm(rootFormFor(r, t, destPath, baseUrl_, docRoot));
    r->setDocRelForm(ZOZUtil::getRelUrl(u"./dummy", t, destPath, baseUrl_, docRoot));
    r->setSiteForm(ZOZUtil::convUrl(site, t, t, destPath, baseUrl_, docRoot, nullptr));
}

int CUrlManipulator::ConvertAllUrl(SiteIF* site, const CString& destPath, bool /*flag*/) {
    const CString docRoot = ZOZUtil::getSiteDocRoot(site, destPath, docRootMode_, nullptr);
    // The targets first: a place in a linked file is converted for the linked file's new
    // place, which is the target of a record that may come later in the list.
    int count = 0;
    for (int i = 0; i < urlRecs_.GetSize(); ++i) {
        CUrlRec* r = urlRecs_[i];
        if (!r || skipsConversion(r)) continue;
        ++count;
        // A file that is not copied goes back to its original URL, so a second conversion starts
        // from there and not from the result of the first. A copied one keeps the target it got
        // from SetSaveListMember.
        if (!r->copyFlag) {
            r->setUrl(r->getOrgUrl());
            r->setTargetUrl(r->getOrgUrl());
        }
        CString t = r->getTargetUrl();
        if (!t.IsEmpty()) t = ZOZUtil::normalizeURL(site, t, nullptr);
        r->setUrl(t);
        r->setTargetUrl(t);
    }
    // Keeps the destination and document root of each linked file, since finding them walks the
    // whole record list. A style sheet with 200 links is looked up once.
    std::unordered_map<std::u16string, std::pair<CString, CString>> linkedPlaces;  // dest, root
    for (int i = 0; i < urlRecs_.GetSize(); ++i) {
        CUrlRec* r = urlRecs_[i];
        if (!r || skipsConversion(r)) continue;
        const CString t = r->getTargetUrl();
        convertRecordForms(site, r, destPath, docRoot);
        for (int n = 0; n < r->nodeRecs.GetSize(); ++n) {
            CNodeRec* node = r->nodeRecs[n];
            if (!node) continue;
            if (node->ownerPath.IsEmpty() || node->ownerPath == srcPath_) {
                // A place in the page itself uses the record's forms. Forms of its own left from
                // an earlier conversion would win over them when writing, so they are dropped.
                node->ownForms.reset();
                continue;
            }
            auto place = linkedPlaces.find(node->ownerPath.str());
            if (place == linkedPlaces.end()) {
                const CString dest = linkedFileDestination(site, node->ownerPath);
                place = linkedPlaces
                            .emplace(node->ownerPath.str(),
                                     std::make_pair(dest, ZOZUtil::getSiteDocRoot(
                                                              site, dest, docRootMode_, nullptr)))
                            .first;
            }
            const CString& dest = place->second.first;
            const CString& root = place->second.second;
            // A linked file has no BASE of its own: its links resolve against the file.
            node->ownForms = std::make_unique<CNodeRec::Forms>();
            node->ownForms->rootRel = rootFormFor(r, t, dest, CString(), root);
            node->ownForms->docRel = ZOZUtil::getRelUrl(u"./dummy", t, dest, CString(), root);
            node->ownForms->site = ZOZUtil::convUrl(site, t, t, dest, CString(), root, nullptr);
        }
    }
    return count;
}

// Looks for the record that loaded this file and gives its target, which ConvertAllUrl's first
// pass must have set by then. Null entries and records of other types fail the cast and are passed
// over. A file without such a record, or whose record has no target, stays at its own normalized
// path.
CString CUrlManipulator::linkedFileDestination(SiteIF* site, const CString& ownerPath) const {
    for (int i = 0; i < urlRecs_.GetSize(); ++i) {
        const auto* linked = dynamic_cast<const CLinkedFileUrlRec*>(urlRecs_[i]);
        if (linked && linked->getLoadedUrl() == ownerPath && !linked->getTargetUrl().IsEmpty())
            return linked->getTargetUrl();
    }
    return ZOZUtil::normalizeURL(site, ownerPath, nullptr);
}

// Writes the forms into the places, so ConvertAllUrl must have run before. The count is of
// records, whether or not any text changed; a null place is passed over by writeAttributeNode.
int CUrlManipulator::UpdateUrls(SiteIF* site, const CString& destPath, bool /*flag*/) {
    int count = 0;
    for (int i = 0; i < urlRecs_.GetSize(); ++i) {
        CUrlRec* r = urlRecs_[i];
        if (!r) continue;
        ++count;
        for (int n = 0; n < r->nodeRecs.GetSize(); ++n) updateNodeRec(site, r->nodeRecs[n], r, destPath);
    }
    return count;
}

// The same walk for a caller without a site; it goes through updateConvertedNodeRec, so the two
// ways of writing can differ in a subclass.
int CUrlManipulator::UpdateUrls(const CString& /*destPath*/) {
    int count = 0;
    for (int i = 0; i < urlRecs_.GetSize(); ++i) {
        CUrlRec* r = urlRecs_[i];
        if (!r) continue;
        ++count;
        for (int n = 0; n < r->nodeRecs.GetSize(); ++n) updateConvertedNodeRec(r->nodeRecs[n], r);
    }
    return count;
}

CString CUrlManipulator::withTail(const CString& form, const CUrlRec* record) {
    // The query goes before the fragment: "b.html?x=1#top".
    return form + record->getParams() + record->getFragment();
}

// A place's own forms come before the record's. An empty form gives an empty answer and not just
// the tail: "#top" alone would look like a usable link, and writeAttributeNode could not tell that
// there is no root form.
CString CUrlManipulator::rootFormOf(const CNodeRec* node, const CUrlRec* record) {
    const CString& form = node && node->ownForms ? node->ownForms->rootRel : record->getRootRelForm();
    return form.IsEmpty() ? CString() : withTail(form, record);
}

CString CUrlManipulator::docFormOf(const CNodeRec* node, const CUrlRec* record) {
    return withTail(node && node->ownForms ? node->ownForms->docRel : record->getDocRelForm(), record);
}

CString CUrlManipulator::siteFormOf(const CNodeRec* node, const CUrlRec* record) {
    return withTail(node && node->ownForms ? node->ownForms->site : record->getSiteForm(), record);
}

CString CUrlManipulator::linkedFileFormOf(const CNodeRec* node, const CUrlRec* record) {
    const CString site = siteFormOf(node, record);
    if (!site.IsEmpty() && !Url(site).isfilescheme()) return site;
    const CString doc = docFormOf(node, record);
    return doc.IsEmpty() ? site : doc;
}

bool CUrlManipulator::differs(const CString& text, const CString& old) {
    return foldSchemeAndHost(text) != foldSchemeAndHost(old) && !zynlink::sameButEscaping(text, old);
}

CString CUrlManipulator::inPageForm(const CString& text, const CString& old) const {
    return zynlink::inFormOf(text, old, linkCharset_);
}

int CUrlManipulator::writeAttributeNode(CNodeRec* node, CUrlRec* record) {
    if (!node || !record) return 0;
    if (node->kind != NODE_ATTRIBUTE || !node->element || !node->attribute) return 0;
    const CString old(node->attribute->getValue());
    CString text;
    if (beginsWithSlash(old)) {
        text = rootFormOf(node, record);
        // Without a root form the old text stands in, so that the link is not replaced by an empty
        // one.
        if (text.IsEmpty()) text = old;
    } else if (!Url(old).get_element(zyn::URL_SCHEME).IsEmpty()) {
        text = siteFormOf(node, record);
    } else {
        text = docFormOf(node, record);
    }
    // Done before the comparison, so that differs sees the text exactly as it would be written.
    text = inPageForm(text, old);
    const std::u16string name = node->attribute->getName();
    if (name.empty() || text.IsEmpty()) return 0;
    // A link that still means the same is not set again, which keeps the spelling its page had.
    if (!differs(text, old)) return 0;
    node->element->setAttribute(name, text.GetString());
    return 0;
}

int CUrlManipulator::updateNodeRec(SiteIF* /*site*/, CNodeRec* node, CUrlRec* record,
                                   const CString& /*destPath*/) {
    return writeAttributeNode(node, record);
}

int CUrlManipulator::updateConvertedNodeRec(CNodeRec* node, CUrlRec* record) {
    return writeAttributeNode(node, record);
}

// The answer here is no for every element, and no attribute names are added.
bool CUrlManipulator::isFixUpElement(Element* /*element*/, CStringArray& /*attributeNames*/) {
    return false;
}

bool CUrlManipulator::isUnderFolderUrl(const CString& folderUrl, const CString& url) {
    int n = folderUrl.GetLength();
    if (n > 0 && folderUrl[n - 1] == u'/') --n;
    if (n >= url.GetLength()) return false;
    return ZOZUtil::CompareURLs(folderUrl.Left(n), url.Left(n)) == 0 && url[n] == u'/';
}
