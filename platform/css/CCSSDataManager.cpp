/*
 * Gathers the style sheets that apply to a page and answers and edits their rules. The page's
 * manager parses the STYLE elements itself and keeps one child manager, holding a single sheet,
 * for each linked or imported file; the children stand in one flat list, however deep the imports
 * go. Update builds all this from the page, and cascade() puts the sheets in order of effect.
 * Edits stay in the parsed sheets until commitEmbedded writes them into the elements or Save into
 * the files. Pointers to the page's sheets and rules end with the next Update.
 */
#include "platform/css/CCSSDataManager.h"

#include "platform/css/CCSSBaseEngineer.h"
#include "platform/css/CCSSFileManager.h"
#include "platform/css/CZynDocumentAdapter.h"
#include "platform/css/CssDomAccess.h"
#include "platform/css/CssLocation.h"
#include "platform/css/CssMedia.h"
#include "platform/dom/Document.h"
#include "platform/dom/Element.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/dom/ElementIndex.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace {

// Depth 16 is still handled and 17 refused, both in loading imports and in ordering the cascade.
const int kMaxImportDepth = 16;

// Splits at runs of blanks and lowers the case, so " Alternate  StyleSheet" gives "alternate" and
// "stylesheet" and no empty words.
std::vector<std::u16string> words(const std::u16string& text) {
    std::vector<std::u16string> out;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && zyncss::isCssWhitespace(text[i])) ++i;
        std::size_t j = i;
        while (j < text.size() && !zyncss::isCssWhitespace(text[j])) ++j;
        if (j > i) out.push_back(zyncss::toLowerAscii(text.substr(i, j - i)));
        i = j;
    }
    return out;
}

// An absent or blank type counts as CSS.
bool isCssType(const std::u16string& type) {
    const auto w = words(type);
    return w.empty() || (w.size() == 1 && w[0] == u"text/css");
}

}  // namespace

CCSSDataManager::CCSSDataManager(CZynDocumentAdapter* adapter) : adapter_(adapter) { init(); }

CCSSDataManager::CCSSDataManager(Document* document, const CString& location, const CString& baseHref,
                                 const CString& docRoot, LinkedFiles linkedFiles)
    : ownAdapter_(std::make_unique<CZynPlainDocumentAdapter>(document, location, baseHref, docRoot)) {
    adapter_ = ownAdapter_.get();
    // Must be set before init(), whose Update already loads the linked sheets; each child copies
    // the value when it is made.
    readsFiles_ = linkedFiles == LinkedFiles::Read;
    init();
}

// Only names the sheet: linkManager calls loadFile afterwards. A child has no adapter, so it asks
// its parent for the document root.
CCSSDataManager::CCSSDataManager(CCSSDataManager* parent, const CString& address) : parent_(parent) {
    readsFiles_ = parent->readsFiles_;
    address_.SetAddressName(address);
}

CCSSDataManager::~CCSSDataManager() {
    if (CCSSFileManager* files = CCSSFileManager::Instance()) files->forget(this);
}

void CCSSDataManager::init() {
    if (adapter_) address_.SetAddressName(adapter_->getUrl());
    Update(1);
}

Document* CCSSDataManager::GetDocument() const { return adapter_ ? adapter_->getDocument() : nullptr; }

CString CCSSDataManager::docRoot() const {
    if (parent_) return parent_->docRoot();
    return adapter_ ? adapter_->getDocRoot() : CString();
}

// A child's base is its own address. For the page it is the base HREF, itself resolved against the
// page's address, and the page's address when there is none or it does not resolve.
CString CCSSDataManager::baseAddress() const {
    if (parent_) return address_.GetAddressName();
    const CString page = adapter_ ? adapter_->getUrl() : CString();
    const CString base = adapter_ ? adapter_->getBaseHref() : CString();
    if (base.IsEmpty()) return page;
    const CString resolved = zyncss::resolveAddress(base, page, docRoot());
    return resolved.IsEmpty() ? page : resolved;
}

// A linked sheet's references are relative to the sheet's own address, so the manager holding it
// has to be found: first this one, then the root's linked ones.
CString CCSSDataManager::baseOfSheet(const CCSSStyleSheet* sheet) const {
    for (const auto& own : sheets_)
        if (own.sheet.get() == sheet) return parent_ ? address_.GetAddressName() : baseAddress();
    const CCSSDataManager* root = parent_ ? parent_ : this;
    for (const auto& m : root->linked_)
        for (const auto& own : m->sheets_)
            if (own.sheet.get() == sheet) return m->address_.GetAddressName();
    return baseAddress();
}

CCSSDataManager* CCSSDataManager::GetLinkedManager(int index) const {
    if (index < 0 || index >= GetLinkedManagerCount()) return nullptr;
    return linked_[static_cast<std::size_t>(index)].get();
}

// Asked of a child, this also searches the page's manager and the other children. The answer can
// be the page's manager, so a caller that wants a sheet file must check for a parent.
CCSSDataManager* CCSSDataManager::GetManagerByAddress(const CString& address) {
    if (address.IsEmpty()) return nullptr;
    if (address == address_.GetAddressName() || zyncss::sameAddress(address, address_.GetAddressName())) return this;
    CCSSDataManager* root = parent_ ? parent_ : this;
    if (root != this && zyncss::sameAddress(address, root->address_.GetAddressName())) return root;
    for (const auto& m : root->linked_)
        if (m->address_.GetAddressName() == address || zyncss::sameAddress(address, m->address_.GetAddressName()))
            return m.get();
    return nullptr;
}

// Searches this manager, the root and then the linked ones; null means that none of them holds the
// rule.
CCSSDataManager* CCSSDataManager::managerOfRule(const CRule* rule) {
    if (!rule) return nullptr;
    if (OwnsRule(rule)) return this;
    CCSSDataManager* root = parent_ ? parent_ : this;
    if (root->OwnsRule(rule)) return root;
    for (const auto& m : root->linked_)
        if (m->OwnsRule(rule)) return m.get();
    return nullptr;
}

// Answers the manager already linked under the address, so two LINKs to one sheet share it.
// Otherwise it takes over the one from before the running Update, or makes one and loads the file.
// A manager taken over keeps its unsaved edits and does not look at charset.
CCSSDataManager* CCSSDataManager::linkManager(const CString& address, const std::u16string& charset, bool reload) {
    if (address.IsEmpty()) return nullptr;
    for (const auto& m : linked_)
        if (zyncss::sameAddress(m->address_.GetAddressName(), address) || m->address_.GetAddressName() == address)
            return m.get();
    std::unique_ptr<CCSSDataManager> manager;
    // previous_ is set only while Update runs. With reload the old managers are passed over and
    // the file is read again.
    if (previous_ && !reload) {
        for (auto& old : *previous_) {
            if (old && (old->address_.GetAddressName() == address ||
                        zyncss::sameAddress(old->address_.GetAddressName(), address))) {
                // The move leaves a null entry in the old list, which is why the loop tests old
                // first.
                manager = std::move(old);
                break;
            }
        }
    }
    if (!manager) {
        manager.reset(new CCSSDataManager(this, address));
        manager->loadFile(address, charset);
    }
    CCSSDataManager* raw = manager.get();
    linked_.push_back(std::move(manager));
    return raw;
}

void CCSSDataManager::loadImports(CCSSStyleSheet* sheet, const CString& base, int depth, bool reload) {
    if (!sheet || depth > kMaxImportDepth) return;
    for (int i = 0; i < sheet->GetRuleCount(); ++i) {
        CRule* rule = sheet->GetRule(i);
        if (rule->GetType() != CRule::IMPORT_RULE) continue;
        const CString address = zyncss::resolveAddress(rule->GetHref(), base, docRoot());
        if (address.IsEmpty()) continue;
        bool known = false;
        // Must be worked out before linkManager, which adds the address to the list. A sheet
        // already there is not walked again, which also ends the loading when two sheets import
        // each other.
        for (const auto& m : linked_) known = known || zyncss::sameAddress(m->address_.GetAddressName(), address);
        CCSSDataManager* m = linkManager(address, u"", reload);
        if (m && !known) loadImports(m->GetStyleSheet(0), m->address_.GetAddressName(), depth + 1, reload);
    }
}

namespace {

// The page's STYLE and LINK elements in document order, from its kept lists of elements of a
// kind (which the loader makes with one walk of the page).
std::vector<Element*> styleElements(const Document* doc) {
    if (!doc) return {};
    ZynElementIndex::expectKinds(doc, {EID_STYLE, EID_LINK});
    const std::vector<Element*> styles = ZynElementIndex::elementsOfKind(doc, EID_STYLE);
    const std::vector<Element*>& links = ZynElementIndex::elementsOfKind(doc, EID_LINK);
    std::vector<Element*> both;
    both.reserve(styles.size() + links.size());
    // The merge relies on both lists being in document order already; the cascade order of the
    // page rests on the result.
    std::merge(styles.begin(), styles.end(), links.begin(), links.end(), std::back_inserter(both),
               [doc](const Element* a, const Element* b) { return doc->compareNode(a, b) < 0; });
    return both;
}

}  // namespace

// A nonzero flag reads the linked files again; 0 keeps the managers of sheets still in use, with
// their edits. On a child, only its own file is concerned, and flag 0 reads it only if it has not
// been loaded.
void CCSSDataManager::Update(int flag) {
    defined_ = Resolved{};
    queried_ = Resolved{};
    inheritedInline_.clear();
    if (parent_) {
        if (flag || !loaded_) loadFile(address_.GetAddressName(), linkCharset_);
        return;
    }
    // Held locally so that linkManager can pick out what is still in use. Managers not picked are
    // destroyed on return, along with any unsaved edits.
    std::vector<std::unique_ptr<CCSSDataManager>> previous = std::move(linked_);
    linked_.clear();
    // Edits to STYLE sheets that were not committed are lost here, as the sheets are parsed anew
    // from the elements.
    sheets_.clear();
    sources_.clear();
    previous_ = &previous;
    Document* doc = GetDocument();
    if (adapter_) address_.SetAddressName(adapter_->getUrl());
    const CString base = baseAddress();
    const CCSSBaseEngineer* engineer = CCSSBaseEngineer::getInstance(false);
    const bool alternates = engineer && engineer->getAlternateStyleSheet();
    const bool reload = flag != 0;
    for (Element* e : styleElements(doc)) {
        const int id = e->getElementID();
        if (id == EID_STYLE) {
            if (!isCssType(e->getAttribute(u"type"))) continue;
            OwnSheet own;
            own.source = zyncss::styleElementText(e);
            own.sheet = CCSSStyleSheet::Parse(own.source, &address_);
            own.element.reset(e);
            own.media = zyncss::toLowerAscii(e->getAttribute(u"media"));
            Source src;
            src.element.reset(e);
            // Taken before the push, when the count equals the index the sheet will have.
            src.sheetIndex = static_cast<int>(sheets_.size());
            src.media = own.media;
            // The pointer is fetched before own is moved away; the sheet itself stays where it is
            // when its owner moves.
            CCSSStyleSheet* sheet = own.sheet.get();
            sheets_.push_back(std::move(own));
            sources_.push_back(std::move(src));
            loadImports(sheet, base, 0, reload);
        } else if (id == EID_LINK) {
            const auto rel = words(e->getAttribute(u"rel"));
            bool stylesheet = false, alternate = false;
            for (const auto& w : rel) {
                stylesheet = stylesheet || w == u"stylesheet";
                alternate = alternate || w == u"alternate";
            }
            // REL="alternate stylesheet" passes only with the engineer's switch on; without an
            // engineer the switch counts as off.
            if (!stylesheet || (alternate && !alternates)) continue;
            if (!isCssType(e->getAttribute(u"type"))) continue;
            const CString address = zyncss::resolveAddress(CString(e->getAttribute(u"href")), base, docRoot());
            if (address.IsEmpty()) continue;
            // A second LINK to the same sheet still adds a source with its own media, but its
            // imports are not loaded again.
            bool known = false;
            for (const auto& m : linked_) known = known || zyncss::sameAddress(m->address_.GetAddressName(), address);
            CCSSDataManager* m = linkManager(address, e->getAttribute(u"charset"), reload);
            if (!m) continue;
            if (!known) loadImports(m->GetStyleSheet(0), m->address_.GetAddressName(), 1, reload);
            Source src;
            src.linked = true;
            src.element.reset(e);
            src.manager = m;
            src.media = zyncss::toLowerAscii(e->getAttribute(u"media"));
            sources_.push_back(std::move(src));
        }
    }
    // previous is about to end, and addLinkedSheet calls linkManager outside Update, so the
    // pointer must not stay set.
    previous_ = nullptr;
}

// Only looks up what Update has loaded and never loads a file; null when the imported sheet is not
// among the linked ones.
CCSSDataManager* CCSSDataManager::importedManager(const CRule* import, const CString& base) const {
    const CString address = zyncss::resolveAddress(import->GetHref(), base, docRoot());
    if (address.IsEmpty()) return nullptr;
    const CCSSDataManager* root = parent_ ? parent_ : this;
    for (const auto& m : root->linked_)
        if (zyncss::sameAddress(m->address_.GetAddressName(), address) || m->address_.GetAddressName() == address)
            return m.get();
    return nullptr;
}

// Puts the imported sheets in before the sheet itself, because a sheet's own rules come after
// those it imports and win over them when otherwise equal. A sheet whose media does not apply is
// left out together with its imports.
void CCSSDataManager::appendCascade(std::vector<CascadeEntry>& out, CCSSStyleSheet* sheet, const CString& base,
                                    const std::u16string& media, int depth) const {
    if (!sheet || depth > kMaxImportDepth || !zyncss::mediaApplies(media)) return;
    for (const auto& e : out)
        if (e.sheet == sheet) return;  // a sheet counts once (and an import loop ends here)
    for (int i = 0; i < sheet->GetRuleCount(); ++i) {
        CRule* rule = sheet->GetRule(i);
        if (rule->GetType() != CRule::IMPORT_RULE) continue;
        if (!zyncss::mediaApplies(rule->GetMediaText().str())) continue;
        CCSSDataManager* m = importedManager(rule, base);
        // The import's own media was tested just above, so the sheet is entered without one.
        if (m) appendCascade(out, m->GetStyleSheet(0), m->address_.GetAddressName(), u"", depth + 1);
    }
    // A sheet is entered only after its imports. If A imports B and B imports A, the descent stops
    // at the depth limit and an inner visit has entered A before the outer one arrives here;
    // without this second look it would count twice.
    for (const auto& e : out)
        if (e.sheet == sheet) return;
    out.push_back({sheet, media});
}

// The page's sources are taken in document order, so later elements come later in the cascade. A
// child starts from its own sheet.
std::vector<CCSSDMgrCore::CascadeEntry> CCSSDataManager::cascade() const {
    std::vector<CascadeEntry> out;
    if (parent_) {
        appendCascade(out, GetStyleSheet(0), address_.GetAddressName(), u"", 0);
        return out;
    }
    const CString base = baseAddress();
    for (const auto& src : sources_) {
        if (!src.linked) {
            appendCascade(out, sheets_[static_cast<std::size_t>(src.sheetIndex)].sheet.get(), base, src.media, 0);
        } else if (src.manager) {
            appendCascade(out, src.manager->GetStyleSheet(0), src.manager->address_.GetAddressName(), src.media, 0);
        }
    }
    return out;
}

// Rules come in cascade order, from first to last.
std::vector<CRule*> CCSSDataManager::FindRules(const CString& selector) const {
    std::vector<CRule*> out;
    for (const auto& entry : cascade())
        for (CRule* rule : entry.sheet->FindRules(selector)) out.push_back(rule);
    return out;
}

// For the page this is the last STYLE sheet, for a child its only one. With create, a STYLE
// element is added to HEAD if the page has no CSS one yet.
CCSSStyleSheet* CCSSDataManager::embeddedSheet(bool create) {
    if (parent_) return GetStyleSheet(0);
    if (!sheets_.empty()) return sheets_.back().sheet.get();
    if (!create) return nullptr;
    Document* doc = GetDocument();
    if (!doc) return nullptr;
    Element* head = doc->getHEADElement(nullptr, true);
    if (!head) return nullptr;
    Element* style = doc->createElement(u"style");
    if (!style) return nullptr;
    style->setAttribute(u"type", u"text/css");
    if (!zyncss::setStyleElementText(style, u"\n") || !head->appendChild(style)) {
        // The element is not in the page at this point, so it is deleted here or nobody would own
        // it.
        doc->deleteNodes(style);
        return nullptr;
    }
    commitEmbedded();
    // Reads the new element in like the others, which gives it a parsed sheet; flag 0 keeps the
    // linked managers and their edits. The loop then finds the sheet by its element.
    Update(0);
    for (const auto& own : sheets_)
        if (own.element.get() == style) return own.sheet.get();
    return nullptr;
}

CRule* CCSSDataManager::AddRule(const CString& selector, const CString& declarations) {
    // Checked before embeddedSheet(true), so that a bad selector does not leave a new STYLE
    // element in the page.
    if (!zyncss::parseSelectorText(selector.str())) return nullptr;
    CCSSStyleSheet* sheet = embeddedSheet(true);
    if (!sheet) return nullptr;
    CRule* rule = sheet->AddRule(selector, declarations);
    if (!rule) return nullptr;
    if (!parent_ && !commitEmbedded()) {
        // A page rule that did not reach its element is taken out again, so a null answer leaves
        // no rule behind. In a child the rule stays in memory until Save.
        sheet->RemoveRule(rule);
        return nullptr;
    }
    return rule;
}

// The rule may belong to another manager of the same page. Only a rule of the page's own sheets,
// removed through the page's manager, is committed at once; otherwise the change waits in the
// sheet.
bool CCSSDataManager::RemoveRule(CRule* rule) {
    CCSSDataManager* m = managerOfRule(rule);
    if (!m || !rule->GetStyleSheet()->RemoveRule(rule)) return false;
    if (m == this && !parent_) return commitEmbedded();
    return true;
}

// A sheet that cannot be written is passed over and stays modified, while the others are still
// written; the answer is then false.
bool CCSSDataManager::commitEmbedded() {
    if (parent_) return true;
    bool ok = true;
    for (auto& own : sheets_) {
        if (!own.sheet->IsModified()) continue;
        Element* style = static_cast<Element*>(own.element.get());
        if (!style || !style->getParentNode() || zyncss::styleElementText(style) != own.source) {
            ok = false;  // the element changed or left the page since it was read: keep the edit
            continue;
        }
        const std::u16string text = own.sheet->text();
        if (!zyncss::setStyleElementText(style, text)) {
            ok = false;
            continue;
        }
        // source must follow what was written, or the next commit would take our own text for a
        // change made by others and refuse it.
        own.source = text;
        own.sheet->SetModified(false);
    }
    return ok;
}

void CCSSDataManager::notifyChange(bool quiet) {
    CCSSDataManager* root = parent_ ? parent_ : this;
    if (!root->adapter_) return;
    // An edit in a child concerns a file and not the page, so the page is not marked modified,
    // though the style change is still announced unless quiet.
    if (!parent_) root->adapter_->setModifiedFlag(1);
    if (!quiet) root->adapter_->notifyStyleChange(true, true, true, false);
}

// A child writes its file, to path if given. The page's manager takes no path; it commits the
// STYLE elements and then writes each modified linked sheet, going on after a failure and
// answering false at the end.
bool CCSSDataManager::Save(const char16_t* path) {
    if (parent_) return saveFile(path);
    if (path) return false;
    bool ok = commitEmbedded();
    for (const auto& m : linked_)
        if (m->IsModified() && !m->saveFile(nullptr)) ok = false;
    return ok;
}

std::vector<std::u16string> CCSSDataManager::GetClasses() const {
    return selectorNames(zyncss::SimpleSelector::Kind::Class);
}

std::vector<std::u16string> CCSSDataManager::GetIds() const {
    return selectorNames(zyncss::SimpleSelector::Kind::Id);
}

// The array belongs to the manager, and the next call refills it.
CClassArray* CCSSDataManager::GetClassArrayPointer() {
    classArray_.items_.clear();
    for (const auto& name : GetClasses()) classArray_.items_.push_back({CString(name)});
    return &classArray_;
}

// Null for an element that the last Update did not take in, such as one whose type is not CSS.
CCSSStyleSheet* CCSSDataManager::sheetOfElement(const Element* style) const {
    if (!style) return nullptr;
    for (const auto& own : sheets_)
        if (own.element.get() == style) return own.sheet.get();
    return nullptr;
}

// The page is marked modified even when the commit fails, since some of its sheets may have been
// written into their elements.
bool CCSSDataManager::commitPage() {
    const bool ok = commitEmbedded();
    if (!parent_ && adapter_) adapter_->setModifiedFlag(1);
    return ok;
}

// Meant for a manager with a single sheet; with any other number nothing happens. The sheet object
// is replaced, so earlier pointers to it and its rules are void.
void CCSSDataManager::restoreSheet(const std::u16string& text, bool modified) {
    if (sheets_.size() != 1) return;
    sheets_[0].sheet = CCSSStyleSheet::Parse(text, &address_);
    sheets_[0].sheet->SetModified(modified);
}

// The sheet and its imports join the linked managers but get no entry in sources_, so GetUrls
// lists their references while cascade() does not take them up. The next Update drops them unless
// the page itself names them. A child ignores the call.
void CCSSDataManager::addLinkedSheet(const CString& address) {
    if (address.IsEmpty() || parent_) return;
    for (const auto& m : linked_)
        if (zyncss::sameAddress(m->address_.GetAddressName(), address)) return;
    CCSSDataManager* m = linkManager(address, u"", false);
    if (m) loadImports(m->GetStyleSheet(0), m->address_.GetAddressName(), 1, false);
}
