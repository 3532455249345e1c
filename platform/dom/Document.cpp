/*
 * Keeps a page's nodes, change flags and recording state together, and builds and searches its
 * tree. A new node goes through adopt into roots_, the set of detached nodes; attaching takes it
 * out of the set and detaching puts it back, so the destructor can reach what the document owns
 * from its children and that set. Edits report to markChanged, which feeds the change count and
 * the flags that endUpdate clears. References decide when a deleted node goes: deleteNodes frees
 * an unreferenced one at once and flags the others for freeNode.
 */
#include "platform/dom/Document.h"

#include "platform/dom/DOMImpl.h"
#include "platform/dom/ElementIndex.h"
#include "platform/dom/DocumentType.h"
#include "platform/dom/ElementTable.h"
#include "platform/dom/HtmlParser.h"
#include "platform/dom/MarkupChars.h"
#include "platform/dom/NodeArena.h"
#include "platform/dom/TagLibIF.h"
#include "platform/dom/TreeOps.h"
#include "platform/dom/UndoLog.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {
using zynmarkup::upperAscii;
using zynmarkup::equalsNoCase;


// Refuses an empty name and the characters that would end or split a tag when written out.
// Anything else passes: "my:tag" is valid, "my tag" is not.
bool validTagName(const std::u16string& name) {
    if (name.empty()) return false;
    for (char16_t c : name) {
        switch (c) {
        case u' ': case u'\t': case u'\r': case u'\n': case u'\f': case u'<': case u'>':
        case u'/': case u'=': case u'"': case u'\'': case 0:
            return false;
        default:
            break;
        }
    }
    return true;
}

}  // namespace

// ---- life ---------------------------------------------------------------------------------

Document::Document(const std::u16string& typeName, int jspVersion)
    : DocumentFragment(this, DOCUMENT_NODE), typeName_(typeName), jspVersion_(jspVersion) {
    // A new page may stand where a destroyed one stood: lists of elements kept for that
    // address are not its.
    ZynElementIndex::structureChanged();
    // XHTML counts as an HTML page too; any other type name leaves html_ false, which turns off
    // element ids and the containment rules below.
    html_ = equalsNoCase(typeName, u"HTML") || equalsNoCase(typeName, u"XHTML");
    if (equalsNoCase(typeName, u"XHTML")) {
        wellFormed_ = true;
        formatType_ = FORMAT_XHTML;
    }
    undo_ = std::make_unique<ZynUndoLog>(this);
}

Document::~Document() {
    ZynElementIndex::structureChanged();
    // From here recorder() answers null, so nothing done during the teardown is logged. The log,
    // selections, cursors and errors then drop their references before the nodes are looked at, so
    // that a count above zero means a holder outside the document.
    tearingDown_ = true;
    undo_->clear();
    selections_.clear();
    cursor_ = Selection();
    sourceCursor_ = Selection();
    errors_.clear();
    // Every node the document owns: its tree and the detached ones. A node that someone
    // still holds is cut loose and lives on until its last releaseRef.
    for (uint32_t i = 0; i < count_; ++i) {
        // Children join the detached nodes in roots_, so that one loop settles both.
        Node* child = kid(i);
        child->parent_ = nullptr;
        child->index_ = 0;
        roots_.insert(child);
    }
    count_ = 0;
    gap_ = 0;
    // The first entry is fetched anew each round and erased before its node is handled, so the
    // loop holds no iterator that a change to the set could spoil.
    while (!roots_.empty()) {
        Node* n = *roots_.begin();
        roots_.erase(roots_.begin());
        if (n->refs_ > 0) ZynTreeOps::orphan(n);
        else ZynTreeOps::freeSubtree(n, this);
    }
}

Node* Document::shallowCopy(Document*) const { return nullptr; }

bool Document::canContain(const Node* child) const {
    if (!Node::canContain(child)) return false;
    if (!html_) return true;
    switch (child->getNodeType()) {
    case ELEMENT_NODE: {
        int id = static_cast<const Element*>(child)->getElementID();
        const ZynElementInfo* info = zynElementInfo(id);
        // A kind without a table entry is let in, so an unknown element can stand beside HTML.
        return id == EID_HTML || !info || (info->category & ECAT_ANYWHERE);
    }
    case TEXT_NODE:
        return static_cast<const Text*>(child)->isSpaceText();
    default:
        return true;
    }
}

Node* DocumentFragment::shallowCopy(Document* doc) const {
    return new (doc) DocumentFragment(doc, DOCUMENT_FRAGMENT_NODE);
}

// ---- bookkeeping --------------------------------------------------------------------------

void Document::adopt(Node* node) {
    // NF_FLOATING and membership of roots_ go together: adopt and nodeDetached set both,
    // nodeAttached clears both. A detached node missing from the set would be passed over by the
    // destructor and refused by deleteNodes.
    node->doc_ = this;
    node->flags_ |= NF_FLOATING;
    node->update_ |= UPDATE_CREATED;
    roots_.insert(node);
}

void Document::nodeAttached(Node* node) {
    if (node->flags_ & (NF_FLOATING | NF_PENDING_DELETE)) {
        // A node deleted while still referenced may be put back into a tree. Clearing
        // NF_PENDING_DELETE as well cancels that deletion, so the last release does not free a
        // node in use.
        node->flags_ &= uint16_t(~(NF_FLOATING | NF_PENDING_DELETE));
        roots_.erase(node);
    }
}

void Document::nodeDetached(Node* node) {
    node->flags_ |= NF_FLOATING;
    roots_.insert(node);
}

void Document::freeNode(Node* node) {
    // Leaves the set first, or the destructor would later meet a pointer to a freed node.
    roots_.erase(node);
    ZynTreeOps::freeSubtree(node, this);
}

void Document::markChanged(Node* node, unsigned flags) {
    if (!node) return;
    ++changeCount_;
    node->update_ |= flags;
    update_ |= flags;
    for (Node* p = node->parent_; p; p = p->parent_) {
        // An ancestor already marked had those above it marked at the same time, so the climb can
        // stop. After one text in a P changes, P and its ancestors up to the document are marked;
        // a change to a second text in that P stops at P.
        if (p->update_ & UPDATE_CHILD_MODIFIED) break;
        p->update_ |= UPDATE_CHILD_MODIFIED;
    }
}

void Document::markSelectionChanged() { update_ |= UPDATE_SELECTION_CHANGED; }

ZynUndoLog* Document::recorder() {
    // Nothing is recorded while enableRecord(false) is in force, during teardown, or before the
    // log exists. The replay test keeps the edits that undo and redo make from being logged as new
    // changes.
    if (recordOff_ > 0 || tearingDown_ || !undo_ || undo_->isReplaying()) return nullptr;
    return undo_.get();
}

void Document::endUpdate() {
    update_ = 0;
    if (looseFlags_) {
        // With loose flags an unflagged node may have flagged ones below it, so the short walk
        // further down would miss them.
        ZynTreeOps::forEachBelow(static_cast<Node*>(this), [](Node* n) { n->update_ = 0; });
        looseFlags_ = false;
        return;
    }
    // markChanged marks every ancestor of a node it flags: a node without flags has none
    // below it, and the walk goes only where there are some (a load flags a few nodes of a
    // page of a hundred thousand).
    std::vector<Node*> flagged;
    for (uint32_t i = 0; i < count_; ++i) flagged.push_back(kid(i));
    while (!flagged.empty()) {
        Node* n = flagged.back();
        flagged.pop_back();
        if (!n->update_) continue;
        n->update_ = 0;
        for (uint32_t i = 0; i < n->count_; ++i) flagged.push_back(n->kid(i));
    }
}

// ---- kinds and format -------------------------------------------------------------------

void Document::setFormatType(int type) {
    if (type < FORMAT_HTML || type > FORMAT_XHTML_STRICT) return;
    formatType_ = type;
    // Both XHTML types switch XML syntax on. Going back to FORMAT_HTML does not switch it off:
    // that takes wellFormed(false).
    if (type != FORMAT_HTML) wellFormed_ = true;
}

DocumentTypeNode* Document::getDoctypeNode() const {
    for (int i = 0; i < getChildLength(); ++i) {
        Node* k = getChildNode(i);
        if (k->getNodeType() == DOCUMENT_TYPE_NODE) return static_cast<DocumentTypeNode*>(k);
        // A declaration counts only before the first element, so the search ends there.
        if (k->isElement()) break;
    }
    return nullptr;
}

DocumentType* Document::getDocumentType() const {
    if (!html_) return nullptr;
    // The public identifier decides when the type table knows it. A missing or unknown one falls
    // back to the general type, chosen by wellFormed_ and not by the declaration's text.
    if (DocumentTypeNode* dt = getDoctypeNode()) {
        std::u16string publicId = dt->getPublicId();
        if (!publicId.empty()) {
            if (DocumentType* t = zynFindDocumentTypeByPublicId(publicId)) return t;
        }
    }
    return zynFindDocumentType(wellFormed_ ? u"XHTML" : u"HTML");
}

unsigned Document::checkDocType(const std::u16string& text) {
    std::u16string_view s(text);
    while (!s.empty() && (s.front() == u' ' || s.front() == u'\t' || s.front() == u'\r' || s.front() == u'\n'))
        s.remove_prefix(1);
    if (s.size() < 9 || !equalsNoCase(s.substr(0, 9), u"<!DOCTYPE")) return 0;
    // Reuse the node's readers on a scratch declaration.
    std::u16string upper(s);
    // Folding changes no lengths, so a position found in `upper` holds in `s` too, from which the
    // identifiers are cut with their case kept.
    for (auto& c : upper) c = upperAscii(c);
    // Reads the next quoted literal from a position. It fails if '>' or the end comes first, or if
    // the closing quote is missing. The closing quote must be the same character as the opening
    // one, so an apostrophe inside double quotes stays part of the literal.
    auto quoted = [&](size_t from) -> std::pair<bool, std::u16string> {
        while (from < s.size() && s[from] != u'"' && s[from] != u'\'' && s[from] != u'>') ++from;
        if (from >= s.size() || s[from] == u'>') return {false, {}};
        size_t end = s.find(s[from], from + 1);
        if (end == std::u16string_view::npos) return {false, {}};
        return {true, std::u16string(s.substr(from + 1, end - from - 1))};
    };
    std::u16string publicId, systemId;
    bool hasPublic = false, hasSystem = false;
    size_t pub = upper.find(u"PUBLIC");
    if (pub != std::u16string::npos) {
        auto [ok, id] = quoted(pub + 6);
        hasPublic = ok;
        publicId = id;
        if (ok) {
            // Steps past the closing quote of the public identifier, which would otherwise be
            // taken for the opening quote of the next literal. In <!DOCTYPE HTML PUBLIC "abc" "x">
            // PUBLIC is at 15 and abc at 23, so q is 23 + 3 + 1 = 27 and the system identifier's
            // quote is found at 28.
            size_t q = s.find(publicId, pub) + publicId.size() + 1;
            auto [ok2, sys] = quoted(q);
            hasSystem = ok2;
            systemId = sys;
        }
    } else {
        size_t sys = upper.find(u"SYSTEM");
        if (sys != std::u16string::npos) {
            auto [ok, id] = quoted(sys + 6);
            hasSystem = ok;
            systemId = id;
        }
    }
    std::u16string pu = publicId;
    for (auto& c : pu) c = upperAscii(c);
    static constexpr std::u16string_view kQuirkPrefixes[] = {
        u"-//W3C//DTD HTML 2", u"-//W3C//DTD HTML 3", u"-//W3O//", u"-//IETF//", u"-//NETSCAPE",
        u"-//MICROSOFT", u"-//SOFTQUAD", u"-//SPYGLASS", u"-//O'REILLY", u"-//SUN MICROSYSTEMS",
        u"-//WEBTECHS", u"-//METRIUS", u"-//ADVASOFT", u"-//AS//", u"-//SILMARIL", u"-//SQ//",
        u"+//SILMARIL", u"-//W3C//DTD W3 HTML", u"-//W3C//DTD HTML EXPERIMENTAL",
        u"-//W3C//DTD HTML 4.0 TRANSITIONAL", u"-//W3C//DTD HTML 4.0 FRAMESET"};
    // A prefix test, so versions and languages after it do not matter: "-//W3C//DTD HTML 3.2
    // Final//EN" matches the HTML 3 entry and gives 2. For an identifier shorter than the entry,
    // substr stops at its end and the two compare unequal.
    for (auto p : kQuirkPrefixes)
        if (std::u16string_view(pu).substr(0, p.size()) == p) return 2;
    if (pu == u"HTML") return 2;
    // For these two the system identifier decides: without it the answer is 2, with one it is
    // normally 1. rfind from position 0 looks at the start only.
    if (!hasSystem && (pu.rfind(u"-//W3C//DTD HTML 4.01 TRANSITIONAL", 0) == 0 ||
                       pu.rfind(u"-//W3C//DTD HTML 4.01 FRAMESET", 0) == 0))
        return 2;
    std::u16string su = systemId;
    for (auto& c : su) c = upperAscii(c);
    if (su == u"HTTP://WWW.IBM.COM/DATA/DTD/V11/IBMXHTML1-TRANSITIONAL.DTD") return 2;
    (void)hasPublic;
    // What no rule above caught ends here, such as a bare <!DOCTYPE html> with no identifiers.
    return 1;
}

// ---- reading markup -----------------------------------------------------------------------

bool Document::parse(const char16_t* text, int length) {
    if (!text) return false;
    size_t len = length < 0 ? std::char_traits<char16_t>::length(text) : size_t(length);
    // Order matters: deleteNodes merely flags a node that is still referenced, so the selections,
    // cursors, error list and undo log let go of the old page before its nodes are deleted. With
    // recording off, these deletions do not fill the log again.
    enableRecord(false);
    eraseSelections();
    clearLayoutCursor();
    sourceCursor_ = Selection();
    hasSourceCursor_ = false;
    errors_.clear();
    clearUndo();
    while (Node* child = getLastChild()) deleteNodes(child);
    ++changeCount_;  // a page read anew is a change even when it holds nothing
    parsedLength_ = len;
    bool ok = true;
    try {
        ZynHtmlParser parser(this, html_);
        parser.parse(text, len, this);
    } catch (...) {
        // Control falls through instead of returning, because recording has to be switched on
        // again after a failure too.
        ok = false;
    }
    enableRecord(true);
    clearUndo();
    return ok;
}

Node* Document::createNodes(const char16_t* text, int length, Node* parent, bool html,
                            const std::function<void(std::size_t)>& consumed) {
    if (!text && length != 0) return nullptr;
    Node* target = parent ? parent : this;
    // A parent from another document is refused, since the parser makes its nodes in this one.
    if (ZynTreeOps::docOf(target) != this) return nullptr;
    if (target->getNodeType() != ELEMENT_NODE && target->getNodeType() != DOCUMENT_NODE &&
        target->getNodeType() != DOCUMENT_FRAGMENT_NODE)
        return nullptr;
    if (!text) return nullptr;
    size_t len = length < 0 ? std::char_traits<char16_t>::length(text) : size_t(length);
    // Tested before the parser runs, because afterwards the document has children and a whole page
    // could no longer be told from an addition.
    if (target == this && !getFirstChild()) parsedLength_ = len;  // a page read whole, as by parse
    try {
        // A plain markup document is read as plain markup even when the caller asks for HTML.
        // Unlike parse, this function does not remove old content, switch recording off or clear
        // the undo log.
        ZynHtmlParser parser(this, html && html_);
        return parser.parse(text, len, target, consumed);
    } catch (...) {
        return nullptr;
    }
}

// ---- making nodes -------------------------------------------------------------------------

Element* Document::createElement(const std::u16string& tagName) {
    if (!validTagName(tagName)) return nullptr;
    // Plain markup gets id 0 for every name, so a "table" there has none of the HTML element's
    // rules.
    int id = html_ ? zynElementIdFromName(tagName) : 0;
    auto* e = new (this) Element(this, id);
    adopt(e);
    bool empty = id > 0 && zynElementHasFlag(id, EFLAG_EMPTY);
    e->eflags_ = Element::EF_START_TAG;
    // An empty kind such as BR gets no end tag; in a well-formed document it closes itself, as <br
    // />.
    if (!empty) e->eflags_ |= Element::EF_END_TAG;
    else if (wellFormed_) e->eflags_ |= Element::EF_SELF_CLOSING | Element::EF_SELF_CLOSING_SPACE;
    if (id > 0) {
        std::u16string_view table = zynElementNameFromId(id);
        // How the name is kept depends on its case. With "TABLE" in the table, "TABLE" needs no
        // flag, "table" gets the lower-case flags, and "Table" is stored letter for letter in the
        // extras together with its end tag.
        if (tagName == table) {
        } else {
            bool lower = true;
            for (size_t i = 0; i < tagName.size(); ++i) {
                char16_t c = table[i];
                char16_t l = (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c;
                if (tagName[i] != l) lower = false;
            }
            if (lower) {
                e->eflags_ |= Element::EF_NAME_LOWER | Element::EF_END_LOWER;
            } else {
                e->eflags_ |= Element::EF_NAME_MIXED | Element::EF_END_MIXED;
                e->extras().name = tagName;
                e->extras().rawEnd = u"</" + tagName + u">";
            }
        }
    } else {
        // There is no table entry to take the name from later, so the element carries its own.
        e->extras().name = tagName;
        if (!html_) e->eflags_ |= Element::EF_XML_NAME;
    }
    return e;
}

Document::TagCases Document::tagCasesOf(const Element* e) {
    TagCases cases;
    // Elements whose tags were omitted, unknown elements and XML names count for neither case, so
    // implied elements do not sway the result.
    if (e && e->id_ > 0 && (e->eflags_ & Element::EF_START_TAG) && !(e->eflags_ & Element::EF_XML_NAME)) {
        if (e->eflags_ & Element::EF_NAME_LOWER) ++cases.lower;
        else if (!(e->eflags_ & Element::EF_NAME_MIXED)) ++cases.upper;
    }
    return cases;
}

Document::TagCases Document::countTagCases() const {
    TagCases cases;
    ZynTreeOps::forEachBelow(static_cast<const Node*>(this), [&](const Node* node) {
        if (node->getNodeType() == Node::ELEMENT_NODE) cases += tagCasesOf(static_cast<const Element*>(node));
    });
    return cases;
}

bool Document::hasMostlyLowerCaseTags() const {
    // The given counts serve only while the change count is the one they were stamped with. Any
    // change through markChanged makes this fall back to walking the tree.
    if (tagCasesKnown_ && tagCasesAt_ == changeCount_) return knownTagCases_.mostlyLower();
    return countTagCases().mostlyLower();
}

// Keeps a reference to the document, so it must end before the document does.
Document::TagCasesKnown::TagCasesKnown(Document& document, const TagCases& cases) : document_(document) {
    document_.tagCasesKnown_ = true;
    document_.knownTagCases_ = cases;
    document_.tagCasesAt_ = document_.changeCount_;
}

// The flag is no counter: when two overlap, the end of either one switches the known counts off.
Document::TagCasesKnown::~TagCasesKnown() { document_.tagCasesKnown_ = false; }

Element* Document::createDefElement(int elementId) {
    std::u16string_view name = zynElementNameFromId(elementId);
    if (name.empty() || elementId == EID_UNKNOWN) return nullptr;
    std::u16string written(name);
    // Percent forms keep the spelling of the table even in lower-case markup.
    if (isLowerCaseMarkup() && !zynElementHasFlag(elementId, EFLAG_PERCENT_FORM))
        for (auto& c : written)
            if (c >= u'A' && c <= u'Z') c = char16_t(c + 32);
    // In plain markup createElement would give id 0, not the kind asked for, so the request is
    // refused.
    if (!html_) return nullptr;
    Element* e = createElement(written);
    if (e && zynElementHasFlag(elementId, EFLAG_PERCENT_FORM)) e->eflags_ |= Element::EF_END_TAG;
    return e;
}

Text* Document::createTextNode(const std::u16string& data) {
    auto* t = new (this) Text(this, data);
    adopt(t);
    return t;
}

Comment* Document::createComment(const std::u16string& data) {
    auto* c = new (this) Comment(this, data, Comment::COMMENT_PLAIN);
    adopt(c);
    return c;
}

CDATASection* Document::createCDATASection(const std::u16string& data) {
    auto* c = new (this) CDATASection(this, data, !html_);
    adopt(c);
    return c;
}

ProcessingInstruction* Document::createProcessingInstruction(const std::u16string& target,
                                                             const std::u16string& data) {
    // Target and data are joined by one blank, and an empty data adds none: "a" and "b=1" become
    // "a b=1".
    std::u16string inner = target;
    if (!data.empty()) inner += u' ' + data;
    auto* pi = new (this) ProcessingInstruction(this, inner, 0);
    adopt(pi);
    return pi;
}

DocumentFragment* Document::createDocumentFragment() {
    auto* f = new (this) DocumentFragment(this, DOCUMENT_FRAGMENT_NODE);
    adopt(f);
    return f;
}

void Document::deleteNodes(Node* node) {
    if (!node || node == this || ZynTreeOps::docOf(node) != this) return;
    if (Node* parent = node->parent_) {
        // If the parent will not let the node go, it stays in the tree and must not be freed.
        if (!parent->removeChild(node)) return;
    } else if (!roots_.count(node)) {
        return;  // owned by an element (an attached view), not the document's to free
    }
    // The undo log may hold a reference after a recorded removal. The node then stays alive in
    // roots_, so undo can put it back, and it is freed at its last release if nothing attaches it
    // first.
    if (node->refs_ > 0) {
        node->flags_ |= NF_PENDING_DELETE;
        return;
    }
    roots_.erase(node);
    ZynTreeOps::freeSubtree(node, this);
}

// ---- structure ----------------------------------------------------------------------------

Element* Document::getDocumentElement() const {
    for (int i = 0; i < getChildLength(); ++i)
        if (getChildNode(i)->isElement()) return static_cast<Element*>(getChildNode(i));
    return nullptr;
}

Element* Document::getHTMLElement(bool create) {
    // Goes on past other elements, since canContain lets some kinds stand beside HTML at the top.
    for (int i = 0; i < getChildLength(); ++i) {
        Node* k = getChildNode(i);
        if (k->isElement() && static_cast<Element*>(k)->getElementID() == EID_HTML) return static_cast<Element*>(k);
    }
    if (!create || !html_) return nullptr;
    Element* html = createDefElement(EID_HTML);
    if (!html) return nullptr;
    if (!appendChild(html)) {
        // A refused node would otherwise stay among the detached ones until the document ends.
        deleteNodes(html);
        return nullptr;
    }
    return html;
}

namespace {

// The first child element of `html` of the kind, looked for in a second HTML element nested
// in it too (a page with two HTML start tags keeps the second as written, and what follows
// it is inside it).
Element* childOfHtml(Element* html, int id) {
    // A whole level is searched before going deeper. For an HTML holding HEAD and a second HTML
    // with its own HEAD and BODY, a search for HEAD gives the outer one and a search for BODY the
    // inner one.
    for (Element* scope = html; scope;) {
        Element* nested = nullptr;
        for (int i = 0; i < scope->getChildLength(); ++i) {
            Node* k = scope->getChildNode(i);
            if (!k->isElement()) continue;
            const int kind = static_cast<Element*>(k)->getElementID();
            if (kind == id) return static_cast<Element*>(k);
            if (kind == EID_HTML && !nested) nested = static_cast<Element*>(k);
        }
        scope = nested;
    }
    return nullptr;
}

// Whether the markup of `root` ends inside a PLAINTEXT element: everything after its start
// tag is its text, so markup written after it would be read back as text.
bool endsInPlaintext(const Node* root) {
    for (const Node* n = root; n && n->isElement();) {
        const auto* e = static_cast<const Element*>(n);
        // Walks down the last children, where the markup ends. An end tag written on the way means
        // that the text after it is not inside an open PLAINTEXT, so a page closed with </BODY>
        // answers false.
        if (e->hasEndTag()) return false;
        if (e->hasStartTag() && zynElementHasFlag(e->getElementID(), EFLAG_PLAINTEXT)) return true;
        n = e->getLastChild();
    }
    return false;
}

}  // namespace

Element* Document::getHEADElement(Element* html, bool create) {
    if (!html) html = getHTMLElement(create);
    if (!html) return nullptr;
    if (Element* head = childOfHtml(html, EID_HEAD)) return head;
    if (!create) return nullptr;
    Element* head = createDefElement(EID_HEAD);
    if (!head) return nullptr;
    // Goes in front of the existing children, so HEAD precedes a BODY that is already there.
    if (!html->insertBefore(head, html->getFirstChild())) {
        deleteNodes(head);
        return nullptr;
    }
    return head;
}

Element* Document::getBODYElement(Element* html, bool create) {
    if (!html) html = getHTMLElement(create);
    if (!html) return nullptr;
    if (Element* body = childOfHtml(html, EID_BODY)) return body;
    // Looked at before a BODY is made, or a frameset page would get a second one. Without a
    // frameset both scopes below are null and the loop does nothing.
    Element* frameset = childOfHtml(html, EID_FRAMESET);
    // A frameset page keeps its BODY inside NOFRAMES, within the FRAMESET or after it.
    for (Element* scope : {frameset, frameset ? childOfHtml(html, EID_NOFRAMES) : nullptr}) {
        if (!scope) continue;
        for (Node* n = scope->getFirstChild(); n; n = n->nextInTree(scope)) {
            if (n->isElement() && static_cast<Element*>(n)->getElementID() == EID_BODY) return static_cast<Element*>(n);
        }
    }
    // A page that ends in PLAINTEXT can take no BODY after it.
    if (!create || endsInPlaintext(html)) return nullptr;
    Element* body = createDefElement(EID_BODY);
    if (!body) return nullptr;
    if (!html->appendChild(body)) {
        deleteNodes(body);
        return nullptr;
    }
    return body;
}

bool Document::isHTMLFragment() const {
    // The const_casts are needed because these getters can also create; with false they leave the
    // tree alone.
    Element* html = const_cast<Document*>(this)->getHTMLElement(false);
    if (!html) return true;
    if (html->hasStartTag()) return false;
    Element* head = const_cast<Document*>(this)->getHEADElement(html, false);
    Element* body = const_cast<Document*>(this)->getBODYElement(html, false);
    // One written start tag among the three makes it a whole page. Reading "<P>x" gives implied
    // elements without tags, so the answer is true; "<BODY>x" gives false.
    return !(head && head->hasStartTag()) && !(body && body->hasStartTag());
}

// ---- undo -----------------------------------------------------------------------------------

void Document::enableRecord(bool on) {
    if (on) {
        // The value is a depth: after two calls with false, one with true leaves it at 1 and
        // recording still off. A surplus true is ignored, so it cannot go below zero.
        if (recordOff_ > 0) --recordOff_;
    } else {
        ++recordOff_;
    }
}

// The constructor makes the log, so this and the calls below use it without a null test.
void Document::suspendRecord(bool on) { undo_->setSuspended(on); }
bool Document::isRecordSuspended() const { return undo_->isSuspended(); }
void Document::closeUndoStep() { undo_->closeStep(); }
void Document::getOpenStepNodes(std::vector<Node*>& nodes) const { undo_->openStepNodes(nodes); }
void Document::lookBeforeOpenStep(const std::function<void()>& look) { undo_->lookBeforeOpenStep(look); }
bool Document::canUndo() const { return undo_->canUndo(); }
bool Document::canRedo() const { return undo_->canRedo(); }
bool Document::undo() { return undo_->undo(); }
bool Document::redo() { return undo_->redo(); }
void Document::clearUndo() { undo_->clear(); }
int Document::getUndoStepCount() const { return undo_->stepCount(); }
void Document::setUndoLimit(int steps) { undo_->setLimit(steps); }

// ---- JSP beans ------------------------------------------------------------------------------

void Document::getBeanListBegin() {
    // Takes a snapshot that getBeanListNext hands out one by one, so edits to the page meanwhile
    // do not show. List and position belong to the document: a second Begin restarts a listing
    // still under way.
    beanIteration_.clear();
    beanCursor_ = 0;
    for (Node* n = getFirstChild(); n; n = n->nextInTree(this)) {
        if (!n->isElement()) continue;
        auto* e = static_cast<Element*>(n);
        if (e->getElementID() == EID_JSP_USEBEAN) {
            // The first non-empty of class, type and beanName wins: id "cart" with only type
            // "Cart" gives the pair ("cart", "Cart").
            std::u16string cls = e->getAttribute(u"class");
            if (cls.empty()) cls = e->getAttribute(u"type");
            if (cls.empty()) cls = e->getAttribute(u"beanName");
            beanIteration_.emplace_back(e->getAttribute(u"id"), cls);
        } else if (e->getElementID() == EID_JSP091_USEBEAN) {
            beanIteration_.emplace_back(e->getAttribute(u"name"), e->getAttribute(u"type"));
        }
    }
    for (const auto& b : outBoundBeans_) beanIteration_.push_back(b);
}

bool Document::getBeanListNext(std::u16string& id, std::u16string& className) {
    // At the end both strings keep the values they had before the call.
    if (beanCursor_ >= beanIteration_.size()) return false;
    id = beanIteration_[beanCursor_].first;
    className = beanIteration_[beanCursor_].second;
    ++beanCursor_;
    return true;
}

void Document::getBeanListEnd() {
    beanIteration_.clear();
    beanCursor_ = 0;
}

void Document::addOutBoundBean(const std::u16string& id, const std::u16string& className) {
    if (id.empty()) return;
    // Ids are unique in the list: adding one again replaces its class and keeps its place. Adding
    // a:X, b:Y and a:Z leaves a:Z, b:Y.
    for (auto& b : outBoundBeans_) {
        if (b.first == id) {
            b.second = className;
            return;
        }
    }
    outBoundBeans_.emplace_back(id, className);
}

void Document::delOutBoundBean(const std::u16string& id) {
    // An id that is not in the list changes nothing. A listing already begun keeps its own copy of
    // the bean.
    outBoundBeans_.erase(std::remove_if(outBoundBeans_.begin(), outBoundBeans_.end(),
                                        [&](const auto& b) { return b.first == id; }),
                         outBoundBeans_.end());
}
