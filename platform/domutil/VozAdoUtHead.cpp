/*
 * Edits and reads what a page keeps in its HEAD: title, document type declaration, METAs, BASE,
 * ISINDEX, feed links and icons. The element setters share one course: look for an element that
 * already fits, and only when there is none make one and place it in the HEAD. Without a scope,
 * lookups try the HEAD first and the whole page only when the HEAD has nothing, so getters and
 * setters meet the same element. A new element that could not be placed is deleted on the spot,
 * because no parent holds it.
 */
#include "platform/domutil/VozAdoUtHead.h"

#include "platform/dom/Document.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/dom/ElementIndex.h"
#include "platform/domutil/DomUtStatic.h"

namespace {

using S = DomUtStatic;

bool isBlankUnit(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\f' || c == 0x3000 || c == 0xA0;
}

// Runs of blanks become one space; the ends are trimmed; reference marks are dropped.
std::u16string compactText(std::u16string_view text) {
    std::u16string out;
    bool pendingSpace = false;
    for (char16_t c : text) {
        // Skipped before the blank test, so a mark between two blanks does not break their run.
        if (c == 0x1B) continue;
        if (isBlankUnit(c)) {
            // A blank is only remembered here and written before the next visible unit. Leading
            // blanks find out empty and trailing ones are never written: "  a \n b " becomes "a
            // b".
            pendingSpace = !out.empty();
            continue;
        }
        if (pendingSpace) out += u' ';
        pendingSpace = false;
        out += c;
    }
    return out;
}

// Cuts to `limit` units without splitting a surrogate pair.
std::u16string cutText(std::u16string text, int limit) {
    // Text within the limit comes back untouched; only text that was cut also loses the spaces
    // left at its end.
    if (int(text.size()) <= limit) return text;
    size_t n = size_t(limit);
    // With limit 5 and a high surrogate at index 4, its partner at index 5 would be lost, so the
    // cut moves to 4.
    if (n > 0 && text[n - 1] >= 0xD800 && text[n - 1] <= 0xDBFF) --n;
    text.resize(n);
    while (!text.empty() && text.back() == u' ') text.pop_back();
    return text;
}

// Words end at a separator, not at a blank, so they may contain spaces: "a, b c,,d" gives "a", "b
// c" and "d".
std::vector<std::u16string> splitWords(std::u16string_view text) {
    std::vector<std::u16string> out;
    size_t start = 0;
    // Runs one step past the end so that the last word, which no separator follows, is closed too.
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == u',' || text[i] == 0x3001 || text[i] == 0xFF0C) {
            std::u16string w = S::trimBlanks(text.substr(start, i - start));
            if (!w.empty()) out.push_back(std::move(w));
            start = i + 1;
        }
    }
    return out;
}

// A list with no word that has text gives an empty string, which the META setters take as a
// request to remove the META.
std::u16string joinWords(const std::vector<std::u16string>& words) {
    std::u16string out;
    for (const auto& w : words) {
        std::u16string t = S::trimBlanks(w);
        if (t.empty()) continue;
        if (!out.empty()) out += u',';
        out += t;
    }
    return out;
}

// Walks back from the last child and sees direct children only, so an element nested deeper is not
// found as a place to insert after.
Element* lastChildElement(const Node* parent, int elementId) {
    if (!parent) return nullptr;
    for (Node* k = parent->getLastChild(); k; k = k->getPreviousSibling())
        if (Element* e = S::asElement(k, elementId)) return e;
    return nullptr;
}

Node* firstElementChild(const Node* parent) {
    for (Node* k = parent ? parent->getFirstChild() : nullptr; k; k = k->getNextSibling())
        if (k->isElement()) return k;
    return nullptr;
}

// Puts `child` into `head` right after its last element of kind `afterId`; without one,
// before its first element (when `elseFirst`) or at its end.
bool placeAfterLast(Element* head, Element* child, int afterId, bool elseFirst) {
    // A false answer means the child has no place in the tree; the callers then delete it.
    if (Element* last = lastChildElement(head, afterId)) return head->insertAfter(child, last) != nullptr;
    if (elseFirst) return head->insertBefore(child, firstElementChild(head)) != nullptr;
    return head->appendChild(child) != nullptr;
}

// An empty wanted type stands for the RSS type, not for any type.
bool isFeedType(const std::u16string& type, const CString& wanted) {
    const char16_t* w = wanted.IsEmpty() ? CVozAdoUtHead::kRssType : wanted.GetString();
    return S::equalsNoCase(type, w);
}

// Expects exactly one flag; a combination of flags gives null, so callers go through the kinds bit
// by bit.
const char16_t* iconRel(int bit) {
    switch (bit) {
    case CVozAdoUtHead::ICON_SHORTCUT: return u"shortcut icon";
    case CVozAdoUtHead::ICON_PLAIN: return u"icon";
    case CVozAdoUtHead::ICON_TOUCH: return u"apple-touch-icon";
    default: return nullptr;
    }
}

}  // namespace

// ---- scope ----------------------------------------------------------------------------------

bool CVozAdoUtHead::writable(const Node* scope) const {
    // The document itself is compared directly, beside the test for nodes it owns. A null scope
    // means the whole page and is writable whenever there is a document.
    return doc_ && (!scope || scope == doc_ || scope->getOwnerDocument() == doc_);
}

// The create flag counts only without a scope. Inside a given scope a missing HEAD gives null, so
// a setter adds nothing there.
Element* CVozAdoUtHead::headFor(Node* scope, bool create) const {
    if (!writable(scope)) return nullptr;
    if (!scope) return doc_->getHEADElement(nullptr, create);
    if (Element* e = S::asElement(scope, EID_HEAD)) return e;
    return S::findFirst(scope, [](const Element* e) { return e->getElementID() == EID_HEAD; });
}

// Answers a list of its own, complete before the caller sees it, so callers may delete the found
// elements while they go through it.
std::vector<Element*> CVozAdoUtHead::inScope(const Node* scope,
                                             const std::function<bool(const Element*)>& test) const {
    std::vector<Element*> out;
    // A given scope is walked once, with no fallback to the rest of the page.
    if (scope) {
        S::collect(scope, test, out);
        return out;
    }
    if (!doc_) return out;
    // The HEAD first; what a page keeps elsewhere (a page part without HEAD, a BASE the
    // markup put in the body) is found in the whole page.
    if (Element* head = doc_->getHEADElement(nullptr, false)) S::collect(head, test, out);
    // One match in the HEAD is enough to keep the rest of the page out: a META in the body is not
    // listed beside one in the HEAD.
    if (out.empty()) S::collect(doc_, test, out);
    return out;
}

// Gives the same HEAD-then-page order as the other overload, but test is called only for elements
// of the kind, so it may rely on that.
std::vector<Element*> CVozAdoUtHead::inScope(const Node* scope, int elementId,
                                             const std::function<bool(const Element*)>& test) const {
    auto ofKind = [&](const Element* e) { return e->getElementID() == elementId && test(e); };
    if (scope || !doc_) return inScope(scope, ofKind);
    std::vector<Element*> out;
    if (Element* head = doc_->getHEADElement(nullptr, false)) S::collect(head, ofKind, out);
    if (!out.empty()) return out;
    // The whole page from the kept list of that kind: the loader and the dressing ask for
    // many a META that the page does not hold, one whole walk each otherwise.
    for (Element* e : ZynElementIndex::elementsOfKind(doc_, elementId))
        if (test(e)) out.push_back(e);
    return out;
}

// Gathers every match before taking the first, so the element chosen is the one a setter working
// on the full list would take.
Element* CVozAdoUtHead::firstInScope(const Node* scope, const std::function<bool(const Element*)>& test) const {
    std::vector<Element*> all = inScope(scope, test);
    return all.empty() ? nullptr : all.front();
}

// A well-formed document gets its attribute names in lower case, so "HREF" is written as "href";
// elsewhere the name stays as given. Only the letters A to Z are changed.
std::u16string CVozAdoUtHead::attrNameFor(const std::u16string& name) const {
    if (!doc_ || !doc_->isWellFormed()) return name;
    std::u16string lower = name;
    for (auto& c : lower)
        if (c >= u'A' && c <= u'Z') c = char16_t(c + 32);
    return lower;
}

Element* CVozAdoUtHead::newElement(int elementId) const { return doc_ ? doc_->createDefElement(elementId) : nullptr; }

// ---- TITLE ----------------------------------------------------------------------------------

Element* CVozAdoUtHead::findTitle(const Node* scope) const {
    std::vector<Element*> all = inScope(scope, EID_TITLE, [](const Element*) { return true; });
    return all.empty() ? nullptr : all.front();
}

bool CVozAdoUtHead::createTitleString(CString& out, Node* scope) const {
    out.Empty();
    const Node* root = scope;
    // The BODY is asked for without being created, so proposing a title does not alter the page.
    if (!root && doc_) root = doc_->getBODYElement(nullptr, false);
    if (!root) return false;
    // The first heading with text.
    std::u16string text;
    // The test has a side effect: it leaves the heading's text in `text`. Returning false for a
    // heading without text lets the search go on, and `text` is then still empty if no heading has
    // any.
    S::findFirst(root, [&](const Element* e) {
        int id = e->getElementID();
        // The range test relies on the six heading ids being consecutive, from EID_H1 to EID_H6.
        if (id < EID_H1 || id > EID_H6) return false;
        text = compactText(e->getText());
        return !text.empty();
    });
    // Else the first visible text.
    if (text.empty()) {
        for (const Node* n = root; n; n = n->nextInTree(root)) {
            if (!n->isText() || !n->isViewable() || S::isParentNoWrap(n)) continue;
            const Node* p = n->getParentNode();
            // When the scope takes in the HEAD, text in there, such as the present title, must not
            // be proposed.
            if (p && S::findAncestorById(p, EID_HEAD)) continue;
            text = compactText(static_cast<const Text*>(n)->data());
            if (!text.empty()) break;
        }
    }
    // Blanks were already compacted, so the limit counts only the text that will be shown.
    text = cutText(std::move(text), kMaxProposedTitle);
    out = CString(text);
    return !out.IsEmpty();
}

Element* CVozAdoUtHead::setDocumentTitle(const CString& title, bool overwrite, Node* scope) {
    if (!writable(scope)) return nullptr;
    Element* element = findTitle(scope);
    // Without overwrite an existing TITLE is kept even when it is empty.
    if (element && !overwrite) return element;
    if (!element) {
        Element* head = headFor(scope, true);
        if (!head) return nullptr;
        element = newElement(EID_TITLE);
        if (!element) return nullptr;
        // The TITLE goes after the last META, or to the end of the HEAD when it has none.
        if (!placeAfterLast(head, element, EID_META, false)) {
            doc_->deleteNodes(element);
            return nullptr;
        }
    } else {
        // Unchanged text: nothing to record.
        CString now;
        // Read uncompacted, so that a title differing only in its blanks still counts as changed.
        getDocumentTitle(now, false, scope);
        // The child count matters as well: the same text spread over several nodes is rewritten as
        // a single node.
        if (now == title && element->getChildLength() <= 1) return element;
        while (Node* k = element->getFirstChild()) doc_->deleteNodes(k);
    }
    // An empty title leaves a TITLE element without text; the element is not removed.
    if (!title.IsEmpty()) {
        if (Text* t = doc_->createTextNode(title.str())) {
            if (!element->appendChild(t)) doc_->deleteNodes(t);
        }
    }
    return element;
}

Element* CVozAdoUtHead::getDocumentTitle(CString& out, bool compact, Node* scope) const {
    out.Empty();
    Element* element = findTitle(scope);
    if (!element) return nullptr;
    std::u16string text = element->getText();
    out = CString(compact ? compactText(text) : text);
    return element;
}

// ---- document type declaration --------------------------------------------------------------

std::u16string CVozAdoUtHead::getPI() const {
    if (!doc_) return std::u16string();
    // The source text is handed out as the node keeps it, and setPI compares against that same
    // text to spot an unchanged declaration.
    DocumentTypeNode* dt = doc_->getDoctypeNode();
    return dt ? dt->getSource() : std::u16string();
}

// The declaration goes with the line end that ended its line, where it had a line of its
// own: the page then starts (or goes on after its XML declaration) without an empty line.
void CVozAdoUtHead::removeDoctype(DocumentTypeNode* doctype) {
    // The start of the document counts as a line start, and so does text that closes with a line
    // end. An element or other node just before means the declaration shared its line.
    auto endsLine = [](const Node* node) {
        if (!node) return true;
        if (!node->isText()) return false;
        const std::u16string& data = static_cast<const Text*>(node)->data();
        return !data.empty() && (data.back() == u'\n' || data.back() == u'\r');
    };
    // Both neighbours must be read before the delete, since they cannot be reached from the node
    // afterwards.
    Node* after = doctype->getNextSibling();
    const bool ownLine = endsLine(doctype->getPreviousSibling());
    doc_->deleteNodes(doctype);
    // Only text made up of blanks is shortened, so the page's visible text is never touched.
    if (!ownLine || !after || !after->isText() || !static_cast<Text*>(after)->isSpaceText()) return;
    Text* text = static_cast<Text*>(after);
    const std::u16string& data = text->data();
    // A pair "\r\n" counts as one line end of two units, so "\r\n  " loses 2 and keeps the two
    // spaces. Text that starts with a space gives 0 and stays whole.
    const int lineEnd = data.rfind(u"\r\n", 0) == 0 ? 2 : (data[0] == u'\n' || data[0] == u'\r') ? 1 : 0;
    if (lineEnd == 0) return;
    // Text that was nothing but the line end is removed as a node, so that no empty text node
    // stays behind.
    if (lineEnd == text->getLength()) doc_->deleteNodes(text);
    else text->Delete(0, lineEnd);
}

bool CVozAdoUtHead::setPI(const std::u16string& text, const std::u16string& root) {
    if (!doc_) return false;
    DocumentTypeNode* old = doc_->getDoctypeNode();
    std::u16string wanted = S::trimBlanks(text);
    if (wanted.empty()) {
        if (old) removeDoctype(old);
        return true;
    }
    if (!S::startsWithNoCase(wanted, u"<!DOCTYPE")) {
        // Text without the opening keyword is taken as the part after the root name: PUBLIC "x"
        // with an empty root becomes <!DOCTYPE HTML PUBLIC "x">.
        std::u16string name = S::trimBlanks(root);
        if (name.empty()) name = u"HTML";
        wanted = u"<!DOCTYPE " + name + u" " + wanted + u">";
    }
    // One declaration and nothing else: a single '>' at the very end.
    if (wanted.back() != u'>' || wanted.find(u'>') != wanted.size() - 1) return false;
    if (old && old->getSource() == wanted) return true;

    // Read the declaration in a scratch fragment so that the parser makes the node.
    DocumentFragment* scratch = doc_->createDocumentFragment();
    if (!scratch) return false;
    doc_->createNodes(wanted.c_str(), int(wanted.size()), scratch, true);
    Node* made = scratch->getFirstChild();
    // Exactly one node of the right type must come out. Otherwise the result stays in the scratch
    // fragment and the page keeps its old declaration.
    bool ok = made && made->getNodeType() == Node::DOCUMENT_TYPE_NODE && scratch->getChildLength() == 1;
    if (ok) {
        // Taken out first, so that deleting the scratch fragment at the end does not take the new
        // node along.
        scratch->removeChild(made);
        if (old) {
            ok = doc_->replaceChild(made, old) != nullptr;
            if (ok) doc_->deleteNodes(old);
        } else {
            // After an XML declaration, else first.
            Node* ref = doc_->getFirstChild();
            // The loop below also passes over blank text, so the declaration lands directly before
            // the first node that is neither.
            while (ref && ref->getNodeType() == Node::PROCESSING_INSTRUCTION_NODE &&
                   static_cast<ProcessingInstruction*>(ref)->isXmlDeclaration())
                ref = ref->getNextSibling();
            while (ref && ref->isText() && static_cast<Text*>(ref)->isSpaceText()) ref = ref->getNextSibling();
            ok = doc_->insertBefore(made, ref) != nullptr;
        }
        if (!ok) doc_->deleteNodes(made);
    }
    doc_->deleteNodes(scratch);
    return ok;
}

// ---- META -----------------------------------------------------------------------------------

std::vector<Element*> CVozAdoUtHead::findMetas(const std::u16string& attrName, const std::u16string& key,
                                               const Node* scope) const {
    // An empty key finds nothing instead of matching METAs whose attribute is empty.
    if (attrName.empty() || key.empty()) return {};
    return inScope(scope, EID_META, [&](const Element* e) {
        return e->getElementID() == EID_META && e->hasAttribute(attrName) &&
               S::equalsNoCase(S::trimBlanks(e->getAttribute(attrName)), key);
    });
}

Element* CVozAdoUtHead::findMeta(const std::u16string& attrName, const std::u16string& key, Node* scope) const {
    std::vector<Element*> metas = findMetas(attrName, key, scope);
    return metas.empty() ? nullptr : metas.front();
}

Element* CVozAdoUtHead::setMeta(const std::u16string& attrName, const std::u16string& key,
                                const std::u16string& content, Element* head) {
    // Passes false for `first`, so an existing META keeps its place, and true for creating the
    // HEAD.
    return setMetaEx(attrName, key, content, false, head, true);
}

Element* CVozAdoUtHead::setMetaEx(const std::u16string& attrName, const std::u16string& key,
                                  const std::u16string& content, bool first, Element* head, bool createHead) {
    if (!writable(head) || attrName.empty() || key.empty()) return nullptr;
    std::vector<Element*> metas = findMetas(attrName, key, head);
    // Empty content means removal, of duplicates too. The null answered here is the same as for a
    // failure, so callers cannot tell the two apart.
    if (content.empty()) {
        for (Element* m : metas) doc_->deleteNodes(m);
        return nullptr;
    }
    // Only the first match is updated; further METAs with the same key keep their old content.
    Element* meta = metas.empty() ? nullptr : metas.front();
    if (!meta) {
        Element* target = headFor(head, createHead);
        if (!target) return nullptr;
        meta = newElement(EID_META);
        if (!meta) return nullptr;
        meta->setAttribute(attrNameFor(attrName), key);
        // A new META follows the last one, or goes before the first element of a HEAD that has
        // none.
        if (!placeAfterLast(target, meta, EID_META, true)) {
            doc_->deleteNodes(meta);
            return nullptr;
        }
    }
    // Equal content is not written again, so repeating a call leaves the META as it is.
    if (meta->getAttribute(u"CONTENT") != content || !meta->hasAttribute(u"CONTENT"))
        meta->setAttribute(attrNameFor(u"CONTENT"), content);
    // Applies to an existing META too, which is then moved. The test against front keeps it from
    // being inserted before itself.
    if (first) {
        Node* parent = meta->getParentNode();
        Node* front = firstElementChild(parent);
        if (parent && front != meta) parent->insertBefore(meta, front);
    }
    return meta;
}

// The answer is empty both for a missing META and for one without content; findMeta tells them
// apart.
std::u16string CVozAdoUtHead::getMeta(const std::u16string& attrName, const std::u16string& key,
                                      Element* head) const {
    Element* meta = findMeta(attrName, key, head);
    return meta ? meta->getAttribute(u"CONTENT") : std::u16string();
}

// The words are trimmed and joined by commas without spaces. A list without any text removes the
// META.
Element* CVozAdoUtHead::setMetaKeyWords(const std::vector<std::u16string>& words) {
    return setMeta(u"NAME", u"keywords", joinWords(words), nullptr);
}

std::vector<std::u16string> CVozAdoUtHead::splitListWords(std::u16string_view text) { return splitWords(text); }

std::vector<std::u16string> CVozAdoUtHead::getMetaKeyWords() const {
    return splitWords(getMeta(u"NAME", u"keywords", nullptr));
}

Element* CVozAdoUtHead::setMetaDescription(const std::u16string& text) {
    return setMeta(u"NAME", u"description", text, nullptr);
}

std::u16string CVozAdoUtHead::getMetaDescription() const { return getMeta(u"NAME", u"description", nullptr); }

Element* CVozAdoUtHead::setMetaRobotLists(const std::vector<std::u16string>& words) {
    return setMeta(u"NAME", u"robots", joinWords(words), nullptr);
}

// Trimming makes a text of blanks count as empty and so removes the META; setMetaDescription
// passes its text on untrimmed.
Element* CVozAdoUtHead::setMetaRobots(const std::u16string& text) {
    return setMeta(u"NAME", u"robots", S::trimBlanks(text), nullptr);
}

std::vector<std::u16string> CVozAdoUtHead::getMetaRobotLists() const {
    return splitWords(getMeta(u"NAME", u"robots", nullptr));
}

// ---- BASE -----------------------------------------------------------------------------------

Element* CVozAdoUtHead::findBase(const Node* scope) const {
    std::vector<Element*> all = inScope(scope, EID_BASE, [](const Element*) { return true; });
    return all.empty() ? nullptr : all.front();
}

Element* CVozAdoUtHead::setBase(const CString& value, const CString& attrName, Node* scope) {
    if (!writable(scope) || attrName.IsEmpty()) return nullptr;
    Element* base = findBase(scope);
    // Only the named attribute is dropped. The BASE itself goes once it has no attribute left, so
    // clearing HREF keeps a BASE that still has a TARGET.
    if (value.IsEmpty()) {
        if (!base) return nullptr;
        base->removeAttribute(attrName.str());
        if (!base->hasAttributes()) {
            doc_->deleteNodes(base);
            return nullptr;
        }
        return base;
    }
    if (!base) {
        Element* head = headFor(scope, true);
        if (!head) return nullptr;
        base = newElement(EID_BASE);
        if (!base) return nullptr;
        Node* ref = nullptr;
        // A BASE must precede the elements whose URLs it governs, so a new one goes before the
        // first LINK, SCRIPT or STYLE. The test of ref in the loop condition stops at that first
        // hit.
        for (Node* k = head->getFirstChild(); k && !ref; k = k->getNextSibling()) {
            int id = k->isElement() ? static_cast<Element*>(k)->getElementID() : 0;
            if (id == EID_LINK || id == EID_SCRIPT || id == EID_STYLE) ref = k;
        }
        if (!head->insertBefore(base, ref)) {
            doc_->deleteNodes(base);
            return nullptr;
        }
    }
    // An existing BASE is changed where it stands; it is not moved forward.
    base->setAttribute(attrNameFor(attrName.str()), value.str());
    return base;
}

// False covers a missing BASE as well as one whose attribute is absent or empty.
bool CVozAdoUtHead::getBase(CString& out, const CString& attrName, Node* scope) const {
    out.Empty();
    if (attrName.IsEmpty()) return false;
    Element* base = findBase(scope);
    if (!base) return false;
    out = CString(base->getAttribute(attrName.str()));
    return !out.IsEmpty();
}

// ---- ISINDEX --------------------------------------------------------------------------------

Element* CVozAdoUtHead::setIsIndex(const std::u16string& prompt, Element* head) {
    if (!writable(head)) return nullptr;
    Element* index = firstInScope(head, [](const Element* e) { return e->getElementID() == EID_ISINDEX; });
    if (!index) {
        Element* target = headFor(head, true);
        if (!target) return nullptr;
        index = newElement(EID_ISINDEX);
        if (!index) return nullptr;
        if (!target->appendChild(index)) {
            doc_->deleteNodes(index);
            return nullptr;
        }
    }
    // An empty prompt drops only the attribute; the ISINDEX stays or is still created.
    if (prompt.empty()) index->removeAttribute(u"PROMPT");
    else index->setAttribute(attrNameFor(u"PROMPT"), prompt);
    return index;
}

// ---- feed links -----------------------------------------------------------------------------

std::vector<Element*> CVozAdoUtHead::findFeedLinks(const CString& href, const CString& title,
                                                   const CString& type, const Node* scope) const {
    // An empty href or title leaves that condition out, while an empty type still asks for RSS.
    // HREF and TITLE are compared exactly, REL and TYPE without regard to case.
    return inScope(scope, EID_LINK, [&](const Element* e) {
        if (e->getElementID() != EID_LINK) return false;
        if (!S::equalsNoCase(S::trimBlanks(e->getAttribute(u"REL")), u"alternate")) return false;
        if (!isFeedType(S::trimBlanks(e->getAttribute(u"TYPE")), type)) return false;
        if (!href.IsEmpty() && e->getAttribute(u"HREF") != href.str()) return false;
        if (!title.IsEmpty() && e->getAttribute(u"TITLE") != title.str()) return false;
        return true;
    });
}

bool CVozAdoUtHead::hasRssLink(const CString& href, const CString& title, const CString& type, Node* scope) const {
    if (!doc_) return false;
    return !findFeedLinks(href, title, type, scope).empty();
}

Element* CVozAdoUtHead::setRssLink(const CString& href, const CString& title, const CString& type, bool replace,
                                   Node* scope) {
    if (!writable(scope) || href.IsEmpty()) return nullptr;
    // The title is left out of the search, so a call with a new title updates the link of that
    // address instead of adding a second one.
    std::vector<Element*> links = findFeedLinks(href, CString(), type, scope);
    Element* link = links.empty() ? nullptr : links.front();
    // With replace, a link of the same type but another address is taken over: the first one gets
    // the new HREF, and others stay as they are.
    if (!link && replace) {
        links = findFeedLinks(CString(), CString(), type, scope);
        if (!links.empty()) link = links.front();
    }
    if (!link) {
        Element* head = headFor(scope, true);
        if (!head) return nullptr;
        link = newElement(EID_LINK);
        if (!link) return nullptr;
        // REL and TYPE are what findFeedLinks goes by, so the next call finds this link again.
        link->setAttribute(attrNameFor(u"REL"), u"alternate");
        link->setAttribute(attrNameFor(u"TYPE"), type.IsEmpty() ? std::u16string(kRssType) : type.str());
        if (!placeAfterLast(head, link, EID_LINK, false)) {
            doc_->deleteNodes(link);
            return nullptr;
        }
    }
    // An empty title leaves the TITLE of an existing link in place.
    if (!title.IsEmpty()) link->setAttribute(attrNameFor(u"TITLE"), title.str());
    link->setAttribute(attrNameFor(u"HREF"), href.str());
    return link;
}

// Removes every match, so with href and title both empty all feed links of the type go.
bool CVozAdoUtHead::removeRssLink(const CString& href, const CString& title, const CString& type, Node* scope) {
    if (!writable(scope)) return false;
    std::vector<Element*> links = findFeedLinks(href, title, type, scope);
    for (Element* link : links) doc_->deleteNodes(link);
    return !links.empty();
}

// ---- icons ----------------------------------------------------------------------------------

bool CVozAdoUtHead::setIcon(int kinds, const CString& url) {
    if (!doc_) return false;
    bool changed = false;
    // Shifting from one flag to the other relies on the icon flags being single, neighbouring
    // bits, with ICON_SHORTCUT lowest and ICON_TOUCH highest.
    for (int bit = ICON_SHORTCUT; bit <= ICON_TOUCH; bit <<= 1) {
        if (!(kinds & bit)) continue;
        const char16_t* rel = iconRel(bit);
        std::vector<Element*> links = inScope(nullptr, EID_LINK, [&](const Element* e) {
            return e->getElementID() == EID_LINK && S::equalsNoCase(S::trimBlanks(e->getAttribute(u"REL")), rel);
        });
        // An empty URL removes all links of this kind, and only a link that was really there
        // counts as a change.
        if (url.IsEmpty()) {
            for (Element* link : links) doc_->deleteNodes(link);
            changed = changed || !links.empty();
            continue;
        }
        Element* link = links.empty() ? nullptr : links.front();
        if (!link) {
            Element* head = headFor(nullptr, true);
            // A failure for one kind does not stop the others, so the answer is true as soon as
            // any kind was changed.
            if (!head || !(link = newElement(EID_LINK))) continue;
            link->setAttribute(attrNameFor(u"REL"), rel);
            if (!placeAfterLast(head, link, EID_LINK, false)) {
                doc_->deleteNodes(link);
                continue;
            }
        }
        link->setAttribute(attrNameFor(u"HREF"), url.str());
        // Set even when the link already had this URL; the old value is not compared.
        changed = true;
    }
    return changed;
}

CString CVozAdoUtHead::getIcon(int kinds) const {
    if (!doc_) return CString();
    // With several kinds asked for, the first matching link in the page's order wins, not the
    // lowest flag.
    Element* link = firstInScope(nullptr, [&](const Element* e) {
        if (e->getElementID() != EID_LINK) return false;
        std::u16string rel = S::trimBlanks(e->getAttribute(u"REL"));
        for (int bit = ICON_SHORTCUT; bit <= ICON_TOUCH; bit <<= 1)
            if ((kinds & bit) && S::equalsNoCase(rel, iconRel(bit))) return true;
        return false;
    });
    return link ? CString(link->getAttribute(u"HREF")) : CString();
}
