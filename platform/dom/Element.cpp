/*
 * Holds an element's attributes, tag flags and content rules, and keeps them in step with the
 * document that owns it. An attribute set by callers goes through setAttribute or
 * setAttributeAsWritten to storeAttribute, which records the old state for undo, stores the new
 * one, drops the kept source of the start tag and then tells the document. Tag changes take a
 * similar path through changeTagFlags. The order matters, because the undo record is read from the
 * state about to be overwritten. Questions about content are answered from the element tables for
 * HTML documents and are mostly left open for others.
 */
#include "platform/dom/Element.h"

#include "platform/dom/CharacterData.h"
#include "platform/dom/DOMImpl.h"
#include "platform/dom/Document.h"
#include "platform/dom/DocumentType.h"
#include "platform/dom/ElementTable.h"
#include "platform/dom/Entities.h"
#include "platform/dom/InlineStyle.h"
#include "platform/dom/MarkupChars.h"
#include "platform/dom/NodeArena.h"
#include "platform/dom/TreeOps.h"
#include "platform/dom/UndoLog.h"

#include <algorithm>
#include <utility>

namespace {
using zynmarkup::upperAscii;
using zynmarkup::lowerAscii;
using zynmarkup::equalsNoCase;


std::u16string lowered(std::u16string_view s) {
    std::u16string out(s);
    for (auto& c : out) c = lowerAscii(c);
    return out;
}

// Attributes whose presence alone is the value; setAttribute writes them without a value, or as
// name="name" in well-formed pages.
bool isBooleanAttribute(std::u16string_view name) {
    static constexpr std::u16string_view kNames[] = {
        u"CHECKED", u"COMPACT", u"DECLARE", u"DEFER", u"DISABLED", u"ISMAP", u"MULTIPLE",
        u"NOHREF", u"NORESIZE", u"NOSHADE", u"NOWRAP", u"READONLY", u"SELECTED"};
    for (auto n : kNames)
        if (equalsNoCase(n, name)) return true;
    return false;
}

// Tells whether a value can stand without quotes. An empty one cannot, since nothing would follow
// the equals sign.
bool safeUnquoted(std::u16string_view value) {
    if (value.empty()) return false;
    for (char16_t c : value) {
        switch (c) {
        case u' ': case u'\t': case u'\r': case u'\n': case u'\f':
        case u'"': case u'\'': case u'=': case u'<': case u'>': case u'`':
            return false;
        default:
            break;
        }
    }
    return true;
}

// Takes a snapshot of an attribute for the undo log. An index without an attribute, such as the -1
// of findAttr, gives a state that is not present.
ZynUndoLog::AttrState stateOf(const Element* e, int index) {
    ZynUndoLog::AttrState s;
    Attr* a = e->getAttributeAt(index);
    if (!a) return s;
    s.present = true;
    s.name = a->getName();
    s.raw = a->getSource();
    s.quote = a->getQuote();
    s.noValue = !a->hasValue();
    // Worked out from the raw text: a value needs decoding when it holds an ampersand or a code
    // place mark.
    s.hasRefs = a->getSource().find(u'&') != std::u16string::npos ||
                std::any_of(a->getSource().begin(), a->getSource().end(), ZynCharsetCodec::isCodePlaceMark);
    s.position = index;
    return s;
}

}  // namespace

// ---- construction -----------------------------------------------------------------------

// A page of a few MB holds a hundred thousand elements: their size decides the allocator's
// size class they take.
static_assert(sizeof(void*) != 8 || sizeof(Element) <= 96, "an element outgrew its size class");

// The id is kept in 16 bits, so ids must fit that range.
Element::Element(Document* doc, int id) : Node(doc, ELEMENT_NODE), id_(int16_t(id)) {}

// The element owns its ATV and must hand it on or free it here. The link is cut first, so the
// dying element no longer points at it.
Element::~Element() {
    if (extras_ && extras_->atv) {
        Element* atv = extras_->atv;
        extras_->atv = nullptr;
        Document* doc = ZynTreeOps::docOf(this);
        if (atv->getRefCount() > 0) {
            // Still held: it lives on until its last releaseRef.
            atv->flags_ |= NF_PENDING_DELETE;
            if (doc) doc->roots_.insert(atv);
            else ZynTreeOps::orphan(atv);
        } else {
            ZynTreeOps::freeSubtree(atv, doc);
        }
    }
}

// Made on first use, so elements without these rarer fields stay small. Code that only reads must
// test extras_ instead of calling this.
Element::Extras& Element::extras() {
    if (!extras_) extras_ = std::make_unique<Extras>();
    return *extras_;
}

// Copies the element with its attributes, kept tag sources and a shallow copy of its ATV, but no
// children. The kept sources must go along with eflags_, whose bits say that they are there.
Node* Element::shallowCopy(Document* doc) const {
    auto* e = new (doc) Element(doc, id_);
    e->eflags_ = eflags_;
    e->attrs_.reserve(attrs_.size());
    for (const auto& a : attrs_) {
        // The list is reserved: the copy is in it before anything else can throw.
        Attr* copy = e->attrs_.emplace_back(new (e) Attr(*a)).get();
        // The copied attribute still names the old element as its owner until this line.
        copy->owner_ = e;
    }
    if (extras_) {
        e->extras_ = std::make_unique<Extras>();
        e->extras_->name = extras_->name;
        e->extras_->rawStart = extras_->rawStart;
        e->extras_->rawEnd = extras_->rawEnd;
        if (extras_->atv) {
            auto* atv = static_cast<Element*>(extras_->atv->shallowCopy(doc));
            e->extras_->atv = atv;
        }
    }
    // Only the two flags derived from the style are taken over; the rest describe the old node's
    // own situation in its tree or document.
    e->flags_ = uint16_t(flags_ & (NF_ABSOLUTE | NF_FLOATED));
    return e;
}

// ---- names and kinds ----------------------------------------------------------------------

const std::u16string& Element::writtenName() const {
    static const std::u16string empty;
    if (extras_ && !extras_->name.empty()) return extras_->name;
    return empty;
}

// In HTML a known id gives the table's spelling, whatever was typed. Custom JSP tags, id 0 and
// non-HTML documents use the written name, with the table as the last resort.
std::u16string Element::getTagName() const {
    Document* doc = ZynTreeOps::docOf(this);
    bool html = !doc || doc->isHTMLDocument();
    if (id_ > 0 && html && id_ != EID_JSP_CUSTOM) return std::u16string(zynElementNameFromId(id_));
    const std::u16string& w = writtenName();
    if (!w.empty()) return w;
    return std::u16string(zynElementNameFromId(id_));
}

unsigned Element::getElementGroup() const { return zynElementGroup(id_); }
unsigned Element::getElementTypeClass() const { return zynElementTypeClass(id_); }

// Asks by id first, then by name, so an element the type declares only under its tag name is still
// found. Null without a document or a document type.
const ElementType* Element::getElementType() const {
    Document* doc = ZynTreeOps::docOf(this);
    DocumentType* type = doc ? doc->getDocumentType() : nullptr;
    if (!type) return nullptr;
    if (id_ > 0) {
        if (const ElementType* t = type->getDefElementType(id_)) return t;
    }
    return type->getElementType(getTagName());
}

// ---- attributes -----------------------------------------------------------------------------

int Element::findAttr(const std::u16string& name) const {
    // Case is ignored in XML documents too, and the first match wins; -1 when there is none.
    for (size_t i = 0; i < attrs_.size(); ++i)
        if (equalsNoCase(attrs_[i]->name_, name)) return int(i);
    return -1;
}

Attr* Element::getAttributeAt(int index) const {
    return index >= 0 && index < int(attrs_.size()) ? attrs_[size_t(index)].get() : nullptr;
}

// An attribute without a value and one with an empty value both give an empty string; hasValue()
// tells them apart. Text without references is returned undecoded.
std::u16string Attr::getValue() const {
    if (noValue_) return std::u16string();
    return hasRefs_ ? zynDecodeAttribute(raw_) : raw_;
}

// A missing attribute also gives an empty string, so ask hasAttribute where the difference
// matters.
std::u16string Element::getAttribute(const std::u16string& name) const {
    int i = findAttr(name);
    return i < 0 ? std::u16string() : attrs_[size_t(i)]->getValue();
}

bool Element::hasAttribute(const std::u16string& name) const { return findAttr(name) >= 0; }

Attr* Element::getAttributeNode(const std::u16string& name) const {
    int i = findAttr(name);
    return i < 0 ? nullptr : attrs_[size_t(i)].get();
}

// The pointers stay owned by the element and die when their attribute is removed.
std::vector<Attr*> Element::getAttrNodes() const {
    std::vector<Attr*> out;
    out.reserve(attrs_.size());
    for (const auto& a : attrs_) out.push_back(a.get());
    return out;
}

// Goes by the name alone: "on" in either case and at least one more character. No list of known
// events is consulted.
std::vector<Attr*> Element::getEventAttrNodes() const {
    std::vector<Attr*> out;
    for (const auto& a : attrs_) {
        const auto& n = a->name_;
        if (n.size() > 2 && lowerAscii(n[0]) == u'o' && lowerAscii(n[1]) == u'n') out.push_back(a.get());
    }
    return out;
}

// Compares whole words, ignoring case: "big" is found in "btn BIG" but not in "bigger".
bool Element::isClassDefined(const std::u16string& className) const {
    if (className.empty()) return false;
    std::u16string value = getAttribute(u"class");
    size_t i = 0;
    while (i < value.size()) {
        while (i < value.size() && (value[i] == u' ' || value[i] == u'\t' || value[i] == u'\r' || value[i] == u'\n')) ++i;
        size_t start = i;
        while (i < value.size() && !(value[i] == u' ' || value[i] == u'\t' || value[i] == u'\r' || value[i] == u'\n')) ++i;
        if (i > start && equalsNoCase(std::u16string_view(value).substr(start, i - start), className)) return true;
    }
    return false;
}

// Changes the list and nothing else: recording for undo, dropping the kept start tag and telling
// the document are left to the caller. An existing attribute is overwritten in place, name
// included.
void Element::putAttribute(std::u16string name, std::u16string raw, char16_t quote, bool noValue, bool hasRefs,
                           int position) {
    int at = findAttr(name);
    Attr* a;
    if (at >= 0) {
        a = attrs_[size_t(at)].get();
        // The position counts in the list after the removal. Moving from 3 to 1 takes the
        // attribute out and puts it before the one now at 1.
        if (position >= 0 && position != at && position < int(attrs_.size())) {
            auto moved = std::move(attrs_[size_t(at)]);
            attrs_.erase(attrs_.begin() + at);
            attrs_.insert(attrs_.begin() + position, std::move(moved));
        }
    } else {
        attrs_.reserve(attrs_.size() + 1);  // no throw after the attribute is made
        std::unique_ptr<Attr> fresh(new (this) Attr());
        fresh->owner_ = this;
        a = fresh.get();
        // A position of -1 or beyond the end appends.
        if (position < 0 || position > int(attrs_.size())) attrs_.push_back(std::move(fresh));
        else attrs_.insert(attrs_.begin() + position, std::move(fresh));
    }
    a->name_ = std::move(name);
    a->raw_ = std::move(raw);
    a->quote_ = quote;
    a->noValue_ = noValue;
    a->hasRefs_ = hasRefs;
    a->unterminated_ = false;
}

// The kept source text of the start tag no longer matches once an attribute has changed, so the
// flag and the text go together. The undo log must have been given the text before this.
void Element::dropRawStart() {
    if (!(eflags_ & EF_RAW_START)) return;
    eflags_ &= uint16_t(~EF_RAW_START);
    if (extras_) extras_->rawStart.clear();
}

// Reads position and float from the style attribute alone; rules of style sheets play no part in
// these two flags.
void Element::updateStyleFlags() {
    std::u16string style = getAttribute(u"style");
    setAbsolute(zynStyleValueIs(style, u"position", u"absolute"));
    setFloatedFlag(zynStyleValueIs(style, u"float", u"left") || zynStyleValueIs(style, u"float", u"right"));
}

// A new class counts as a style change, but the absolute and floated flags depend only on the
// style attribute. They are refreshed before the document is told.
void Element::attributeChanged(const std::u16string& name) {
    unsigned flags = UPDATE_ATTRIBUTE_MODIFIED;
    if (equalsNoCase(name, u"style") || equalsNoCase(name, u"class")) flags |= UPDATE_STYLE_CHANGED;
    if (equalsNoCase(name, u"style")) updateStyleFlags();
    if (Document* d = ZynTreeOps::docOf(this)) d->markChanged(this, flags);
}

// Takes a decoded value and picks how it is written: with or without a value, and in which quotes.
// An empty name is ignored.
void Element::setAttribute(const std::u16string& name, const std::u16string& value) {
    if (name.empty()) return;
    Document* doc = ZynTreeOps::docOf(this);
    const int at = findAttr(name);
    const Attr* current = at >= 0 ? attrs_[size_t(at)].get() : nullptr;
    std::u16string raw;
    char16_t quote = u'"';
    bool noValue = false;
    bool hasRefs = false;
    const bool wellFormed = doc && doc->isWellFormed();
    // An empty value switches a boolean attribute on. CHECKED is stored without a value in
    // ordinary HTML and as checked="checked" in a well-formed page. Removing it takes
    // removeAttribute.
    if (value.empty() && isBooleanAttribute(name) && (!doc || doc->isHTMLDocument())) {
        if (wellFormed) raw = lowered(name);
        else noValue = true;
    } else {
        if (current) {
            // The quotes already in use are kept where they can be. An unquoted width=10 changed
            // to "10 px" gets double quotes, because of the blank.
            quote = current->quote_;
            if (quote == 0 && !safeUnquoted(value)) quote = u'"';
        }
        if (wellFormed && quote == 0) quote = u'"';
        // The quote must be settled by now, since the encoding depends on it.
        raw = zynEncodeAttribute(value, quote);
        hasRefs = raw.find(u'&') != std::u16string::npos;
    }
    storeAttribute(name, std::move(raw), quote, noValue, hasRefs);
}

// Copies the raw text, so that references keep the spelling they were typed with instead of being
// decoded and encoded anew.
void Element::setAttributeAsWritten(const Attr& from) {
    Document* doc = ZynTreeOps::docOf(this);
    const Element* owner = from.getOwnerElement();
    // Marks of code places and references mean the same only in the same page; a value
    // without quotes is no XHTML.
    if (!owner || owner == this || ZynTreeOps::docOf(owner) != doc || !from.hasValue() ||
        (from.quote_ == 0 && doc && doc->isWellFormed())) {
        setAttribute(from.getName(), from.getValue());
        return;
    }
    const bool hasRefs = from.raw_.find(u'&') != std::u16string::npos ||
                         std::any_of(from.raw_.begin(), from.raw_.end(), ZynCharsetCodec::isCodePlaceMark);
    storeAttribute(from.getName(), from.raw_, from.quote_, false, hasRefs);
}

// The common end of both setters. The name passed in counts only for a new attribute; an existing
// one keeps the case it was written in.
void Element::storeAttribute(const std::u16string& name, std::u16string raw, char16_t quote, bool noValue,
                             bool hasRefs) {
    Document* doc = ZynTreeOps::docOf(this);
    const int at = findAttr(name);
    const Attr* current = at >= 0 ? attrs_[size_t(at)].get() : nullptr;
    // Set as it stands: nothing to write, record or tell (a page of many links rewrites
    // most of them to what they hold already).
    if (current && current->raw_ == raw && current->noValue_ == noValue && current->quote_ == quote) return;
    // A new attribute of a page written in lower case is named in lower case too.
    std::u16string newName = current ? current->name_
                             : (doc && doc->isHTMLDocument() && doc->lowerCaseMarkup_) ? lowered(name)
                                                                                      : name;
    if (ZynUndoLog* log = doc ? doc->recorder() : nullptr) {
        ZynUndoLog::AttrState before = stateOf(this, at);
        // Even an absent attribute is recorded with its name, so that the record says which one
        // was added.
        if (!before.present) before.name = newName;
        ZynUndoLog::AttrState after;
        after.present = true;
        after.name = newName;
        after.raw = raw;
        after.quote = quote;
        after.noValue = noValue;
        after.hasRefs = hasRefs;
        // For a new attribute this is -1, which putAttribute takes as "append".
        after.position = at;
        const std::u16string* rawStart = (eflags_ & EF_RAW_START) && extras_ ? &extras_->rawStart : nullptr;
        // Must come before putAttribute and dropRawStart, which overwrite the old value and clear
        // the kept start tag.
        log->recordAttr(this, std::move(before), std::move(after), rawStart);
    }
    putAttribute(std::move(newName), std::move(raw), quote, noValue, hasRefs, at);
    dropRawStart();
    attributeChanged(name);
}

// Removing an attribute that is not there records nothing and tells nobody.
void Element::removeAttribute(const std::u16string& name) {
    int at = findAttr(name);
    if (at < 0) return;
    Document* doc = ZynTreeOps::docOf(this);
    if (doc) {
        if (ZynUndoLog* log = doc->recorder()) {
            ZynUndoLog::AttrState after;
            after.name = attrs_[size_t(at)]->name_;
            const std::u16string* raw = (eflags_ & EF_RAW_START) && extras_ ? &extras_->rawStart : nullptr;
            log->recordAttr(this, stateOf(this, at), after, raw);
        }
    }
    // Copied because the caller may pass a reference to the attribute's own name, as
    // removeAllAttributes does; after the erase that reference is dead.
    std::u16string removedName = attrs_[size_t(at)]->name_;
    attrs_.erase(attrs_.begin() + at);
    dropRawStart();
    attributeChanged(removedName);
}

// Each round takes one attribute off the list, so the loop ends. Each removal is recorded and
// announced on its own.
void Element::removeAllAttributes() {
    while (!attrs_.empty()) removeAttribute(attrs_.back()->name_);
}

// ---- tags -----------------------------------------------------------------------------------

bool Element::isEmptyElement() const {
    // The element table decides first. An element with id 0 is empty while it is self-closing and
    // childless, and stops being so as soon as it gets a child.
    if (zynElementHasFlag(id_, EFLAG_EMPTY)) return true;
    return id_ == 0 && (eflags_ & EF_SELF_CLOSING) && getChildLength() == 0;
}

// Must run before the callers compute their new flags from eflags_, or the case bits set here
// would be lost when changeTagFlags stores them.
void Element::matchEndCaseToStart() {
    // An end tag added later is written in the case of the start tag.
    if (eflags_ & (EF_END_LOWER | EF_END_MIXED)) return;
    if (eflags_ & EF_NAME_LOWER) {
        eflags_ |= EF_END_LOWER;
    } else if ((eflags_ & EF_NAME_MIXED) && extras_ && !extras_->name.empty() && id_ > 0) {
        // A mixed-case end tag needs its own text: a start tag named Table gets an end tag spelled
        // Table as well.
        eflags_ |= EF_END_MIXED;
        extras_->rawEnd = u"</" + extras_->name + u">";
    }
}

// The path for switching tags on and off. Equal flags end it at once, so repeating a call leaves
// no undo step and no change mark.
void Element::changeTagFlags(uint16_t after) {
    const uint16_t before = eflags_;
    if (before == after) return;
    Document* d = ZynTreeOps::docOf(this);
    if (d) {
        if (ZynUndoLog* log = d->recorder()) log->recordTags(this, before, after);
    }
    eflags_ = after;
    if (d) d->markChanged(this, UPDATE_ATTRIBUTE_MODIFIED);
}

// Only the two tags are switched off; the element, its attributes and its children stay in the
// tree.
void Element::omitTag() {
    uint16_t after = uint16_t(eflags_ & ~(EF_START_TAG | EF_END_TAG));
    changeTagFlags(after);
}

// Switches on the start tag, and the end tag where the element can have one: not for empty,
// self-closing or plaintext elements.
void Element::specifyTag() {
    matchEndCaseToStart();
    uint16_t after = uint16_t(eflags_ | EF_START_TAG);
    if (!isEmptyElement() && !(eflags_ & EF_SELF_CLOSING) && !zynElementHasFlag(id_, EFLAG_PLAINTEXT))
        after |= EF_END_TAG;
    changeTagFlags(after);
}

// Switching on is silently refused for empty elements, which cannot have an end tag; switching off
// is not restricted.
void Element::setEndTag(bool on) {
    if (on && zynElementHasFlag(id_, EFLAG_PLAINTEXT)) return;  // its text runs to the end
    if (on) matchEndCaseToStart();
    if (on && isEmptyElement()) return;
    uint16_t after = on ? uint16_t(eflags_ | EF_END_TAG) : uint16_t(eflags_ & ~EF_END_TAG);
    changeTagFlags(after);
}

bool Element::keepsSource() const { return (eflags_ & EF_RAW_START) != 0; }

// Gives up the kept source of the start tag without changing an attribute.
void Element::rewriteStartTag() {
    if (!(eflags_ & EF_RAW_START)) return;
    Document* doc = ZynTreeOps::docOf(this);
    if (doc) {
        if (ZynUndoLog* log = doc->recorder()) {
            ZynUndoLog::AttrState none;
            // Two absent states mean that no attribute changed; the record is there for the kept
            // start tag alone.
            log->recordAttr(this, none, none, extras_ ? &extras_->rawStart : nullptr);
        }
    }
    dropRawStart();
    if (doc) doc->markChanged(this, UPDATE_ATTRIBUTE_MODIFIED);
}

// ---- content --------------------------------------------------------------------------------

bool Element::canContain(const Node* child) const {
    // Outside HTML documents the general node rules decide. An element without a document is
    // judged as HTML.
    if (!child) return false;
    Document* doc = ZynTreeOps::docOf(this);
    bool html = !doc || doc->isHTMLDocument();
    if (!html) return Node::canContain(child);
    if (isEmptyElement()) return false;
    // Raw text elements hold characters, so markup such as child elements and comments is refused
    // below.
    bool raw = zynElementHasFlag(id_, EFLAG_RAWTEXT | EFLAG_RCDATA);
    switch (child->getNodeType()) {
    case ELEMENT_NODE:
        return !raw && zynElementCanContain(id_, static_cast<const Element*>(child)->getElementID());
    case TEXT_NODE:
        // Blank text is accepted even where text is not, as between the rows of a table.
        return canContainText() || static_cast<const Text*>(child)->isSpaceText();
    case CDATA_SECTION_NODE:
        return true;
    case COMMENT_NODE:
    case PROCESSING_INSTRUCTION_NODE:
        return !raw;
    case DOCUMENT_FRAGMENT_NODE: {
        // A fragment is judged by its children, since they are what an insertion moves in. One
        // misfit refuses the whole; an empty fragment passes.
        for (int i = 0; i < child->getChildLength(); ++i)
            if (!canContain(child->getChildNode(i))) return false;
        return true;
    }
    default:
        return false;
    }
}

bool Element::canContainId(int elementId) const {
    Document* doc = ZynTreeOps::docOf(this);
    if (doc && !doc->isHTMLDocument()) return true;
    if (isEmptyElement()) return false;
    return zynElementCanContain(id_, elementId);
}

// Outside HTML documents text is allowed everywhere.
bool Element::canContainText() const {
    Document* doc = ZynTreeOps::docOf(this);
    if (doc && !doc->isHTMLDocument()) return true;
    return !isEmptyElement() && zynElementCanContainText(id_);
}

// Comments and blank texts are passed over before canContain is asked, so a comment in a raw text
// element does not count as unexpected.
bool Element::hasUnexpectedChild() const {
    for (int i = 0; i < getChildLength(); ++i) {
        const Node* k = getChildNode(i);
        if (k->getNodeType() == COMMENT_NODE) continue;
        if (k->getNodeType() == TEXT_NODE && static_cast<const Text*>(k)->isSpaceText()) continue;
        if (!canContain(k)) return true;
    }
    return false;
}

// Solid are empty, replaced and opaque elements and the structural containers listed below; table
// cells are not in that list.
bool Element::isSolidElement() const {
    if (isEmptyElement()) return true;
    if (getElementGroup() & (ELEMGROUP_REPLACED | ELEMGROUP_OPAQUE)) return true;
    switch (id_) {
    case EID_TABLE: case EID_THEAD: case EID_TBODY: case EID_TFOOT: case EID_TR:
    case EID_COLGROUP: case EID_SELECT: case EID_OPTGROUP: case EID_FRAMESET:
    case EID_HTML: case EID_HEAD: case EID_MAP:
        return true;
    default:
        return false;
    }
}

// Collects the text of the whole subtree without the reference marks, so offsets in the result can
// differ from offsets in the nodes' data. CDATA sections are left out.
std::u16string Element::getText() const {
    std::u16string out;
    const Node* n = getFirstChild();
    while (n) {
        bool descend = true;
        if (n->getNodeType() == TEXT_NODE) {
            const std::u16string& d = static_cast<const Text*>(n)->data();
            for (char16_t c : d)
                if (c != kZynRefMark) out += c;
        } else if (n->getNodeType() == ELEMENT_NODE) {
            int id = static_cast<const Element*>(n)->getElementID();
            // The content of raw text elements, such as scripts, is code and not text: the walk
            // steps over their children.
            descend = !zynElementHasFlag(id, EFLAG_RAWTEXT);
        }
        n = n->nextInTree(this, !descend);
    }
    return out;
}

// Direct children only, and reference marks are kept, in contrast to getText.
std::u16string Element::getCDATA() const {
    std::u16string out;
    for (int i = 0; i < getChildLength(); ++i) {
        const Node* k = getChildNode(i);
        if (k->getNodeType() == CDATA_SECTION_NODE || k->getNodeType() == TEXT_NODE)
            out += static_cast<const CharacterData*>(k)->data();
    }
    return out;
}

NodeList Element::getTextNodes() const {
    NodeList out;
    for (int i = 0; i < getChildLength(); ++i)
        if (getChildNode(i)->getNodeType() == TEXT_NODE) out.append(getChildNode(i));
    return out;
}

// May change the tree: without a text at the end, an empty one is appended to write into. Null
// when text is not allowed here or there is no document.
Node* Element::getTextInsertNode() {
    if (!canContainText()) return nullptr;
    Node* last = getLastChild();
    if (last && last->getNodeType() == TEXT_NODE) return last;
    Document* doc = ZynTreeOps::docOf(this);
    if (!doc) return nullptr;
    Text* t = doc->createTextNode(std::u16string());
    // If the insertion is refused, the new text is deleted, so it does not stay behind as a loose
    // node of the document.
    if (!appendChild(t)) {
        doc->deleteNodes(t);
        return nullptr;
    }
    return t;
}

NodeList Element::getChildElementsByID(int elementId) const {
    NodeList out;
    for (int i = 0; i < getChildLength(); ++i) {
        Node* k = getChildNode(i);
        if (k->isElement() && static_cast<Element*>(k)->getElementID() == elementId) out.append(k);
    }
    return out;
}

NodeList Element::getChildElementsByName(const std::u16string& tagName) const {
    NodeList out;
    for (int i = 0; i < getChildLength(); ++i) {
        Node* k = getChildNode(i);
        if (k->isElement() && equalsNoCase(static_cast<Element*>(k)->getTagName(), tagName)) out.append(k);
    }
    return out;
}

// ---- kinds ----------------------------------------------------------------------------------

bool Element::isRollOver() const {
    // The flag settles it; otherwise both mouse handlers must be present, as one alone swaps
    // nothing back.
    if (eflags_ & EF_ROLLOVER) return true;
    auto swaps = [](const Element* e) {
        return e->hasAttribute(u"onmouseover") && e->hasAttribute(u"onmouseout");
    };
    if (id_ == EID_A) return swaps(this);
    if (id_ == EID_IMG) {
        if (swaps(this)) return true;
        Element* p = getParentElement();
        // The handlers often sit on the link around the image. The image then counts only if it
        // has a name, by which a script can reach it.
        return p && p->getElementID() == EID_A && (p->eflags_ & EF_ROLLOVER || swaps(p)) && hasAttribute(u"name");
    }
    return false;
}

// A bare flag, neither recorded for undo nor announced. Switching it off does not make isRollOver
// false for an element that has the handlers.
void Element::setRollOver(bool on) {
    if (on) eflags_ |= EF_ROLLOVER;
    else eflags_ &= uint16_t(~EF_ROLLOVER);
}

// Without the flag, an OBJECT counts when its classid begins with the six characters "clsid:" in
// either case.
bool Element::isActiveX() const {
    if (eflags_ & EF_ACTIVEX) return true;
    if (id_ != EID_OBJECT) return false;
    std::u16string classId = getAttribute(u"classid");
    return classId.size() >= 6 && equalsNoCase(std::u16string_view(classId).substr(0, 6), u"clsid:");
}

void Element::setActiveX(bool on) {
    if (on) eflags_ |= EF_ACTIVEX;
    else eflags_ &= uint16_t(~EF_ACTIVEX);
}

bool Element::isDTC() const { return id_ == EID_OBJECT && hasAttribute(u"dtc"); }

// Elements in the percent form are shared with other server languages, so they count as JSP only
// in a document that has a JSP version.
bool Element::isJSPElement() const {
    if (zynElementHasFlag(id_, EFLAG_JSP)) return true;
    if (!zynElementHasFlag(id_, EFLAG_PERCENT_FORM)) return false;
    Document* doc = ZynTreeOps::docOf(this);
    return doc && doc->getJSPVersion() != 0;
}

// An ordinary SCRIPT becomes a server script through runat="server", with the value compared
// without regard to case.
bool Element::isServerScriptElement() const {
    if (zynElementHasFlag(id_, EFLAG_SERVER_SCRIPT)) return true;
    return id_ == EID_SCRIPT && equalsNoCase(getAttribute(u"runat"), u"server");
}

bool Element::isDynamicElement() const {
    return zynElementHasFlag(id_, EFLAG_DYNAMIC) || hasAttribute(u"dynamicelement");
}

// The marker may stand anywhere in the id, and its case matters.
bool Element::isLayoutMaterial() const {
    return getAttribute(u"id").find(u"ZYN_LPT") != std::u16string::npos;
}

namespace {
// Judges one element by its kind, by type="hidden" on an INPUT and by display: none in its own
// style attribute. Style sheets are not consulted.
bool selfViewable(const Element* e) {
    switch (e->getElementID()) {
    case EID_HEAD: case EID_TITLE: case EID_META: case EID_LINK: case EID_BASE: case EID_STYLE:
    case EID_SCRIPT: case EID_MAP: case EID_AREA: case EID_PARAM: case EID_COMMENT:
    case EID_NOSCRIPT: case EID_NOFRAMES: case EID_BGSOUND:
        return false;
    case EID_INPUT:
        if (equalsNoCase(e->getAttribute(u"type"), u"hidden")) return false;
        break;
    default:
        break;
    }
    if (zynElementHasFlag(e->getElementID(), EFLAG_SERVER_SCRIPT)) return false;
    return !zynStyleValueIs(e->getAttribute(u"style"), u"display", u"none");
}
}  // namespace

bool Element::isSelfViewable() const { return selfViewable(this); }

// One hidden ancestor hides everything below it, so the climb starts at the element and goes up to
// the root.
bool Element::isViewable() const {
    for (const Node* n = this; n; n = n->getParentNode())
        if (n->isElement() && !selfViewable(static_cast<const Element*>(n))) return false;
    return true;
}

Element* Element::getATV() const { return extras_ ? extras_->atv : nullptr; }

// Takes ownership of atv and gives the former one back to the document. Null just takes the old
// one away.
void Element::setATV(Element* atv) {
    Element* old = getATV();
    if (atv == old || atv == this) return;
    Document* doc = ZynTreeOps::docOf(this);
    // Refused without a message: a node of another document, one that has a parent, one that holds
    // this element, or one with an ATV of its own. Ownership would otherwise be double or
    // circular.
    if (atv && (ZynTreeOps::docOf(atv) != doc || atv->getParentNode() || atv->isAncestorOf(this) ||
                atv->getATV()))
        return;
    if (old) {
        // The link is cut before the document takes the old one over, so it does not have two
        // owners.
        extras_->atv = nullptr;
        if (doc) doc->adopt(old);
    }
    if (atv) {
        // The element owns it now: it is no longer a loose node of the document.
        if (doc) doc->roots_.erase(atv);
        // A pending deletion is called off as well, since the element now decides how long it
        // lives.
        atv->flags_ &= uint16_t(~(NF_FLOATING | NF_PENDING_DELETE));
        extras().atv = atv;
    }
}
