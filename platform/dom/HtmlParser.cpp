/*
 * Reads markup from front to back in one pass and builds the tree under a target node, keeping
 * enough of the source to write it back as it was. The main loop tries markup at each '<' and
 * otherwise reads text; new nodes go under the top of stack_, whose entries up to base_ are the
 * target and its ancestors. Before an element or a text is added in HTML, the prepare methods open
 * implied parents and close elements whose end tags were left out. push and pop keep counts of the
 * open elements in step with the stack, and lastText_ names the text that following text may still
 * join. End tags that come late are fitted in by moving nodes already built, which is why errors,
 * counts and remembered HTML, HEAD and BODY elements have to be corrected along with the tree.
 * What cannot be placed is kept and recorded as an error.
 */
#include "platform/dom/HtmlParser.h"

#include "platform/dom/CharacterData.h"
#include "platform/dom/DOMError.h"
#include "platform/dom/Document.h"
#include "platform/dom/Element.h"
#include "platform/dom/ElementTable.h"
#include "platform/dom/Entities.h"
#include "platform/dom/MarkupChars.h"
#include "platform/dom/NodeArena.h"
#include "platform/dom/ProcessingInstruction.h"
#include "platform/dom/TagLibIF.h"
#include "platform/dom/TreeOps.h"
#include "platform/dom/UndoLog.h"

#include <algorithm>

namespace {
using zynmarkup::isBlank;
using zynmarkup::upperAscii;
using zynmarkup::lowerAscii;
using zynmarkup::equalsNoCase;

inline bool isAsciiLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
// A '/' ends a name as well, so "<br/>" has the name "br".
inline bool isTagBreak(char16_t c) { return isBlank(c) || c == u'/' || c == u'>'; }

// Up to this many attributes a tag's names are compared with each other directly.
constexpr size_t kFewAttrs = 8;

// Folds case before mixing, so names that differ only in the case of A-Z have equal hashes. The
// reverse does not hold, and dropRepeatedNames still compares the names. The multiplication is
// meant to wrap.
size_t foldedHash(std::u16string_view name) {
    size_t h = 1469598103934665603ull;
    for (char16_t c : name) h = (h ^ lowerAscii(c)) * 1099511628211ull;
    return h;
}

// Drops from a tag's attributes each one whose name (A-Z folded) an earlier one has, keeping
// the order of the others; answers whether any was dropped. The names are grouped by their
// hashes with a radix sort, whose passes read and write in order: a hash table of a long
// tag's names costs a cache miss per name, and a tag of 200,000 attributes read 20 times
// slower per name than one of 10,000.
template <class Attrs>
bool dropRepeatedNames(const char16_t* text, Attrs& attrs) {
    // The index leads back to the attribute, as the keys are moved about and the attributes stay
    // where they are until the end.
    struct Key {
        uint64_t hash;
        uint32_t index;
    };
    const size_t n = attrs.size();
    if (n < 2) return false;
    auto nameOf = [&](uint32_t i) { return std::u16string_view(text + attrs[i].nameStart, attrs[i].nameLen); };
    std::vector<Key> keys(n), sorted(n);
    for (size_t i = 0; i < n; ++i) keys[i] = Key{foldedHash(nameOf(uint32_t(i))), uint32_t(i)};
    // Stable passes over the low 33 bits: equal names stand together, in their order.
    constexpr unsigned kBits = 11, kPasses = 3;
    // Groups must be told apart by just the bits that were sorted. Two keys equal in these 33 bits
    // may differ above them and stand in mixed order, so comparing whole hashes would split a
    // group and miss repeats.
    constexpr uint64_t kGroupMask = (uint64_t(1) << (kBits * kPasses)) - 1;
    std::vector<uint32_t> starts(size_t(1) << kBits);
    for (unsigned pass = 0; pass < kPasses; ++pass) {
        const unsigned shift = pass * kBits;
        std::fill(starts.begin(), starts.end(), 0u);
        // Counts how many keys fall into each of the 2048 buckets of this digit.
        for (const Key& k : keys) ++starts[(k.hash >> shift) & ((1u << kBits) - 1)];
        uint32_t sum = 0;
        // Turns the counts into the first position of each bucket: counts 2, 0, 3 become 0, 2, 2.
        for (uint32_t& c : starts) {
            const uint32_t count = c;
            c = sum;
            sum += count;
        }
        // Keys are taken in their present order and put at the next free place of their bucket.
        // That keeps the sort stable, and without it the later passes would undo the earlier ones.
        for (const Key& k : keys) sorted[starts[(k.hash >> shift) & ((1u << kBits) - 1)]++] = k;
        keys.swap(sorted);
    }
    // Flags go by the attribute's original index, so the survivors can be closed up in the order
    // of the tag.
    std::vector<bool> dropped(n, false);
    bool any = false;
    std::vector<uint32_t> kept;  // of the current group: one attribute of each name
    for (size_t r = 0; r < n;) {
        size_t e = r + 1;
        while (e < n && ((keys[e].hash ^ keys[r].hash) & kGroupMask) == 0) ++e;
        // A key alone in its group cannot repeat another.
        if (e - r > 1) {
            kept.clear();
            // Within a group the keys are in the order of the tag, so the first of a name is the
            // one kept.
            for (size_t j = r; j < e; ++j) {
                bool repeated = false;
                for (uint32_t k : kept) {
                    // Names in one group may share no more than hash bits, so length and letters
                    // decide.
                    if (attrs[k].nameLen == attrs[keys[j].index].nameLen &&
                        equalsNoCase(nameOf(k), nameOf(keys[j].index))) {
                        repeated = true;
                        break;
                    }
                }
                if (repeated) dropped[keys[j].index] = any = true;
                else kept.push_back(keys[j].index);
            }
        }
        r = e;
    }
    if (!any) return false;
    size_t out = 0;
    // Closes the gaps in place; `out` is at most i, so an attribute still to be moved is not
    // overwritten.
    for (size_t i = 0; i < n; ++i)
        if (!dropped[i]) attrs[out++] = attrs[i];
    attrs.resize(out);
    return true;
}

// True for an empty run as well.
bool allBlank(const char16_t* p, size_t n) {
    for (size_t i = 0; i < n; ++i)
        if (!isBlank(p[i])) return false;
    return true;
}

// Elements that go into HEAD while the page has no BODY yet.
bool isHeadContent(int id) {
    switch (id) {
    case EID_TITLE: case EID_BASE: case EID_META: case EID_LINK: case EID_STYLE: case EID_SCRIPT:
    case EID_BGSOUND:
        return true;
    default:
        return false;
    }
}

// Elements that hold table parts and no content of their own. TD and TH are missing because
// ordinary content belongs in them.
bool isTableStructure(int id) {
    return id == EID_TABLE || id == EID_TBODY || id == EID_THEAD || id == EID_TFOOT || id == EID_TR;
}

bool isCellOrRow(int id) { return id == EID_TD || id == EID_TH || id == EID_TR; }
bool isRowGroup(int id) { return id == EID_TBODY || id == EID_THEAD || id == EID_TFOOT; }

// How serious a misplaced part is: table and frame parts change the layout.
unsigned partLevel(int id) {
    switch (id) {
    case EID_TD: case EID_TH: case EID_TR: case EID_TBODY: case EID_THEAD: case EID_TFOOT:
    case EID_CAPTION: case EID_COL: case EID_COLGROUP: case EID_FRAME:
        return Node::LAYOUT_ERROR_LEVEL;
    default:
        return Node::FORMAT_ERROR_LEVEL;
    }
}

// Above 0 for an element the table knows, 0 for one it does not, and -1 for null and nodes that
// are not elements. Callers rely on the difference: an unknown element may hold anything, while -1
// marks a document or fragment.
int elementId(const Node* n) {
    return n && n->isElement() ? static_cast<const Element*>(n)->getElementID() : -1;
}

}  // namespace

// idCount_ is indexed by element id, hence one more than the last id. Elements without a known id
// are counted by name instead.
ZynHtmlParser::ZynHtmlParser(Document* doc, bool html)
    : doc_(doc), html_(html), codeMarks_(doc && doc->getCodeChoices().marked), idCount_(EID_LAST + 1, 0) {}

// ---- entry --------------------------------------------------------------------------------

Node* ZynHtmlParser::parse(const char16_t* text, size_t length, Node* target,
                           const std::function<void(size_t)>& consumed) {
    // A null text is read as an empty one.
    s_ = text;
    n_ = text ? length : 0;
    pos_ = 0;
    target_ = target;
    // The number of children the target already had. adoptLate does not reach back beyond them.
    targetInitialCount_ = uint32_t(target->getChildLength());
    // The context: the target's ancestors, outermost first. They are never closed.
    for (Node* n = target; n; n = n->getParentNode()) stack_.push_back(n);
    std::reverse(stack_.begin(), stack_.end());
    // The target's place in the stack. Entries up to here belong to the caller's tree, and pop
    // refuses to take them off.
    base_ = stack_.size() - 1;
    // HTML, HEAD or BODY among the ancestors count as present, so reading a fragment inside a BODY
    // does not imply a second one.
    for (Node* n : stack_) {
        switch (elementId(n)) {
        case EID_HTML: htmlElement_ = static_cast<Element*>(n); break;
        case EID_HEAD: headElement_ = static_cast<Element*>(n); break;
        case EID_BODY: bodyElement_ = static_cast<Element*>(n); break;
        default: break;
        }
    }
    // A page's nodes, attributes and child lists take a few bytes of the arena for each
    // character of its text (more than three on the large pages measured, whose tags come
    // every 17 to 34 characters): a large page dense with markup tells the arena at once. A
    // long text with little markup makes few nodes, and is left to the arena's own growth.
    constexpr size_t kArenaBytesPerUnit = 3;
    constexpr size_t kLooked = size_t(1) << 16;
    constexpr size_t kMostUnitsPerTag = 128;
    const size_t looked = std::min(n_, kLooked);
    const size_t tags = size_t(std::count(s_, s_ + looked, u'<'));
    // The first 65,536 units are taken as a sample. If they hold at least 512 '<', one for every
    // 128 units, three bytes are announced for each unit of the entire text.
    if (tags * kMostUnitsPerTag >= looked) ZynNodeArena::of(doc_)->expect(n_ * kArenaBytesPerUnit);
    // Finds the last '>' once. scanStartTag refuses a tag that begins behind it at once, so a long
    // tail full of '<' is not read to its end for each of them.
    for (size_t i = n_; i-- > 0;)
        if (s_[i] == u'>') {
            lastGt_ = i;
            anyGt_ = true;
            break;
        }

    // Each round reads on from pos_ and never looks back before it.
    constexpr size_t kConsumedStep = size_t(1) << 16;
    // Without a callback the limit can't be reached, so the empty function is not called.
    size_t nextConsumed = consumed ? kConsumedStep : SIZE_MAX;
    while (pos_ < n_) {
        if (pos_ >= nextConsumed) {
            consumed(pos_);
            nextConsumed = pos_ + kConsumedStep;
        }
        // When tryMarkup refuses, it has left pos_ alone, and readText then takes at least the '<'
        // itself. Either way the loop moves forward.
        if (s_[pos_] == u'<' && tryMarkup()) continue;
        readText();
    }
    finish();
    return firstAdded_;
}

void ZynHtmlParser::finish() {
    while (stack_.size() - 1 > base_) closeImplicitly();
    // Only a whole HTML document has its format decided here; a fragment leaves the document's
    // format as it was.
    if (target_->getNodeType() != Node::DOCUMENT_NODE || !html_) return;
    // The format of the page: XHTML from its DOCTYPE, an XML declaration or the namespace.
    int format = Document::FORMAT_HTML;
    if (DocumentTypeNode* dt = doc_->getDoctypeNode()) {
        std::u16string id = dt->getPublicId();
        // The id is a copy, so folding it does not touch the DOCTYPE. "XHTML 1.0 Strict" gives the
        // strict format and "XHTML 1.0 Transitional" the plain XHTML one.
        for (auto& c : id) c = upperAscii(c);
        if (id.find(u"XHTML") != std::u16string::npos)
            format = (id.find(u"STRICT") != std::u16string::npos || id.find(u"XHTML 1.1") != std::u16string::npos)
                         ? Document::FORMAT_XHTML_STRICT
                         : Document::FORMAT_XHTML;
    }
    if (format == Document::FORMAT_HTML) {
        // Looks through the top level up to the first element: an XML declaration ahead of it, or
        // an xmlns attribute on it, makes the page XHTML.
        for (Node* k = doc_->getFirstChild(); k; k = k->getNextSibling()) {
            if (k->getNodeType() == Node::PROCESSING_INSTRUCTION_NODE &&
                static_cast<ProcessingInstruction*>(k)->isXmlDeclaration()) {
                format = Document::FORMAT_XHTML;
                break;
            }
            if (k->isElement()) {
                if (static_cast<Element*>(k)->hasAttribute(u"xmlns")) format = Document::FORMAT_XHTML;
                break;
            }
        }
    }
    doc_->formatType_ = format;
    doc_->wellFormed_ = format != Document::FORMAT_HTML;
}

// ---- building blocks ----------------------------------------------------------------------

int ZynHtmlParser::currentId() const { return elementId(current()); }

// The key under which an unknown element is counted. XML names differ by case and are kept as they
// are.
std::u16string ZynHtmlParser::upperName(std::u16string_view name) const {
    std::u16string out(name);
    if (html_)
        for (auto& c : out) c = upperAscii(c);
    return out;
}

// How many such elements are open above the target. It spares a walk through the stack when the
// answer is none.
int ZynHtmlParser::countOf(int id, std::u16string_view name) const {
    if (id > 0) return int(idCount_[size_t(id)]);
    auto it = nameCount_.find(upperName(name));
    return it == nameCount_.end() ? 0 : int(it->second);
}

// An error without a node is recorded against the document.
void ZynHtmlParser::error(Node* node, int code, unsigned level, std::u16string detail) {
    doc_->errors_.add(node ? node : doc_, code, level, detail);
}

// Adds a node under the current element without opening it; push does that. The node must not be
// in the tree yet.
void ZynHtmlParser::append(Node* node) {
    Node* parent = current();
    // Children of the target enter a tree that exists already, so they are logged for undo and
    // marked as changed. Nodes deeper down hang below one of those and need neither.
    if (parent == target_) {
        ZynTreeOps::attach(parent, node, uint32_t(parent->getChildLength()));
        if (ZynUndoLog* log = doc_->recorder()) log->recordInsert(parent, node);
        doc_->markChanged(node, Node::UPDATE_ADDED);
        // The first node added under the target is the result of parse.
        if (!firstAdded_) firstAdded_ = node;
    } else {
        ZynTreeOps::appendFresh(parent, node);
    }
    // A node between two texts keeps them apart, so later text must begin a new one.
    if (node->getNodeType() != Node::TEXT_NODE) lastText_ = nullptr;
}

// Opens an element that is in the tree already. The count raised here is lowered in pop under the
// same id or name, so neither may change while the element is open.
void ZynHtmlParser::push(Element* e) {
    stack_.push_back(e);
    int id = e->getElementID();
    if (id > 0) ++idCount_[size_t(id)];
    else ++nameCount_[upperName(e->writtenName())];
}

void ZynHtmlParser::pop() {
    // The target and its ancestors stay open whatever the markup says.
    if (stack_.size() - 1 <= base_) return;
    Node* n = stack_.back();
    stack_.pop_back();
    // Text after a closed element belongs to the parent and must not run on in the text inside.
    lastText_ = nullptr;
    if (!n->isElement()) return;
    auto* e = static_cast<Element*>(n);
    int id = e->getElementID();
    if (id > 0) --idCount_[size_t(id)];
    else {
        auto it = nameCount_.find(upperName(e->writtenName()));
        // A name whose count falls to 0 leaves the map, so it holds only names that are open.
        if (it != nameCount_.end() && --it->second == 0) nameCount_.erase(it);
    }
}

// Closes the top element for want of an end tag and records an error where one was due. Implied,
// empty and self-closed elements and those whose end tag is optional go without a report; plain
// pop reports nothing at all.
void ZynHtmlParser::closeImplicitly() {
    Node* n = current();
    if (n->isElement()) {
        auto* e = static_cast<Element*>(n);
        int id = e->getElementID();
        bool needsEnd = e->hasStartTag() && !e->isEmptyElement() && !e->isSelfClosing() &&
                        !zynElementHasFlag(id, EFLAG_END_OPTIONAL);
        // Elements allowed anywhere are excused as well, unless they hold raw text.
        if (needsEnd && html_ && id > 0 && (zynElementInfo(id)->category & ECAT_ANYWHERE) &&
            !zynElementHasFlag(id, EFLAG_RAWTEXT))
            needsEnd = false;  // server-side actions are often written open
        if (needsEnd) error(e, DOMError::MISSING_END_TAG, Node::FORMAT_ERROR_LEVEL, e->getTagName());
    }
    pop();
}

// Stores a name only where it can't be derived. With a table name of "BODY", "BODY" needs nothing,
// "body" needs one flag, and "Body" is kept in full. XML names and unknown ones are kept in full
// too.
Element* ZynHtmlParser::newElement(int id, std::u16string_view name) {
    auto* e = new (doc_) Element(doc_, id);
    if (!html_) {
        e->extras().name = std::u16string(name);
        e->eflags_ |= Element::EF_XML_NAME;
        return e;
    }
    if (id > 0) {
        std::u16string_view table = zynElementNameFromId(id);
        if (name == table) return e;
        bool lower = true;
        for (size_t i = 0; i < name.size() && lower; ++i) lower = name[i] == lowerAscii(table[i]);
        if (lower) {
            e->eflags_ |= Element::EF_NAME_LOWER;
        } else {
            e->eflags_ |= Element::EF_NAME_MIXED;
            e->extras().name = std::u16string(name);
        }
        return e;
    }
    e->extras().name = std::u16string(name);
    return e;
}

// Opens an element that the markup leaves out. It does not get the start-tag flag, and that is how
// later code knows it as implied: it closes without an error, and readStartTag can give it the
// real tag when that comes.
Element* ZynHtmlParser::openImplied(int id) {
    Element* e = new (doc_) Element(doc_, id);
    append(e);
    push(e);
    switch (id) {
    case EID_HTML: if (!htmlElement_) htmlElement_ = e; break;
    case EID_HEAD: if (!headElement_) headElement_ = e; break;
    case EID_BODY: if (!bodyElement_) bodyElement_ = e; break;
    default: break;
    }
    return e;
}

// Closes everything above `index`, and the element at `index` too when `implicitTarget` is set. An
// end tag passes false, as it has still to note itself on that element before the pop.
void ZynHtmlParser::closeTo(size_t index, bool implicitTarget) {
    while (stack_.size() - 1 > index) closeImplicitly();
    if (implicitTarget) closeImplicitly();
}

// The stack index of the innermost open match. 0 means none, which is no valid match because the
// search stays above base_.
size_t ZynHtmlParser::findOpen(int id, std::u16string_view name, bool stopAtScope) const {
    if (countOf(id, name) == 0) return 0;
    // Rows, groups and tables may be looked for across an open cell; cells themselves may not.
    bool tablePart = id == EID_TABLE || isRowGroup(id) || id == EID_TR;
    for (size_t i = stack_.size() - 1; i > base_; --i) {
        const Node* n = stack_[i];
        int nid = elementId(n);
        // Unknown elements all have id 0, so the name has to decide among them.
        if (id > 0 ? nid == id : (nid == 0 && equalsNoCase(static_cast<const Element*>(n)->writtenName(), name)))
            return i;
        if (!stopAtScope || nid <= 0) continue;
        if (zynElementHasFlag(nid, EFLAG_SCOPE)) {
            // Lets "</table>" written inside an open TD or CAPTION find its table. For other
            // searches these elements are a border if they are flagged as a scope.
            if (tablePart && (nid == EID_TD || nid == EID_TH || nid == EID_CAPTION)) continue;
            return 0;
        }
        // A list inside an item hides that item: in "<ul><li>a<ul><li>b" the search for the second
        // LI meets the inner UL first, so the outer LI stays open. The next two lines do the same
        // for DL and SELECT.
        if (id == EID_LI && (nid == EID_UL || nid == EID_OL || nid == EID_DIR || nid == EID_MENU)) return 0;
        if ((id == EID_DT || id == EID_DD) && nid == EID_DL) return 0;
        if ((id == EID_OPTION || id == EID_OPTGROUP) && nid == EID_SELECT) return 0;
    }
    return 0;
}

// ---- structure rules ------------------------------------------------------------------------

void ZynHtmlParser::enterBodyLevel() {
    // The current node is HTML: content goes into BODY (implied, or the open one again).
    if (bodyClosed_) return;
    // An element is opened again only when nothing was written after it.
    if (!bodyElement_) {
        // openImplied records the new element in bodyElement_, so a second one is not implied
        // later.
        openImplied(EID_BODY);
    } else if (!bodyElement_->hasEndTag() && bodyElement_->getParentNode() == current() &&
               current()->getLastChild() == bodyElement_) {
        reenterBody();
    }
}

// Also true when nothing follows the node.
bool ZynHtmlParser::onlyBlanksAfter(const Node* node) {
    for (const Node* k = node->getNextSibling(); k; k = k->getNextSibling()) {
        const bool blank = k->getNodeType() == Node::TEXT_NODE && static_cast<const Text*>(k)->isSpaceText();
        if (!blank && k->getNodeType() != Node::COMMENT_NODE) return false;
    }
    return true;
}

// The BODY is in its place in the tree already, so it is pushed and not appended.
void ZynHtmlParser::reenterBody() {
    push(bodyElement_);
    // Text read now runs on from the text the BODY ends with, as it would when read again
    // from the page as written (where nothing stands between the two).
    Node* last = bodyElement_->getLastChild();
    if (last && last->getNodeType() == Node::TEXT_NODE) lastText_ = static_cast<Text*>(last);
}

// Makes the current node a fitting parent for an element about to be added. The loop first settles
// HTML, HEAD and BODY; the switch then closes what the new element ends and opens missing table
// parts. It must run before the caller asks for the parent, since the current node may change.
void ZynHtmlParser::prepareForElement(int id) {
    const ZynElementInfo* info = zynElementInfo(id);
    if (info && (info->category & ECAT_ANYWHERE)) return;
    // Each round opens or closes one level and looks again. A P at the start of a page implies
    // HTML in the first round and BODY in the second, and the third finds BODY and stops. The
    // limit keeps the loop finite.
    for (int guard = 0; guard < 8; ++guard) {
        Node* cur = current();
        int cid = elementId(cur);
        if (cur->getNodeType() == Node::DOCUMENT_NODE) {
            if (id == EID_HTML || htmlElement_) return;
            if (stack_.size() - 1 != base_ && cur != target_) return;
            openImplied(EID_HTML);
            continue;
        }
        // A fragment takes what it is given; nothing is implied in it.
        if (cur->getNodeType() == Node::DOCUMENT_FRAGMENT_NODE) return;
        if (cid == EID_HTML) {
            if (id == EID_HEAD || id == EID_BODY || id == EID_FRAMESET || id == EID_HTML) return;
            if (isHeadContent(id) && !bodyElement_) {
                // Before BODY: into HEAD (implied when missing); after a closed HEAD the
                // element stays where it is written, between HEAD and BODY.
                if (!headElement_) openImplied(EID_HEAD);
                else if (!headElement_->hasEndTag() && headElement_->getParentNode() == cur &&
                         cur->getLastChild() == headElement_)
                    push(headElement_);
                return;
            }
            // Once BODY is closed or something stands after it, content stays directly in HTML.
            // Putting it into BODY would move it ahead of what was written before it.
            if (bodyClosed_ || (bodyElement_ && (bodyElement_->hasEndTag() || bodyElement_->getParentNode() != cur ||
                                                 cur->getLastChild() != bodyElement_)))
                return;
            if (id == EID_NOFRAMES) return;
            enterBodyLevel();
            continue;
        }
        if (cid == EID_HEAD) {
            if (isHeadContent(id)) return;
            // The HEAD is the target or one of its ancestors and can't be closed from here.
            if (stack_.size() - 1 <= base_) return;
            // The element does not belong in HEAD, so HEAD ends. The next round then finds HTML
            // and goes on to BODY.
            closeImplicitly();
            continue;
        }
        break;
    }
    // The rules below speak of known elements inside an element; an unknown one is added wherever
    // the parser stands.
    if (id <= 0 || current()->getNodeType() != Node::ELEMENT_NODE) return;

    // Omitted end tags and the table parts that may be left out.
    auto topIs = [&](int tid) { return stack_.size() - 1 > base_ && currentId() == tid; };
    if (topIs(EID_COLGROUP) && id != EID_COL) pop();  // its end tag may be left out
    switch (id) {
    case EID_LI:
        // A new item ends the open one along with whatever is still open inside it.
        if (size_t i = findOpen(EID_LI, u"", true)) closeTo(i, true);
        break;
    case EID_DT:
    case EID_DD: {
        // The higher index is the inner one. DT and DD end each other, so whichever was opened
        // last is closed.
        size_t i = std::max(findOpen(EID_DT, u"", true), findOpen(EID_DD, u"", true));
        if (i) closeTo(i, true);
        break;
    }
    case EID_OPTION:
        // pop and not closeImplicitly: leaving out this end tag is regular and is not reported.
        if (topIs(EID_OPTION)) pop();
        break;
    case EID_OPTGROUP:
        if (topIs(EID_OPTION)) pop();
        if (topIs(EID_OPTGROUP)) pop();
        break;
    case EID_TR:
        while ((topIs(EID_TD) || topIs(EID_TH) || topIs(EID_TR)) ) pop();
        // In "<table><tr><td>a<tr>" the first TR brings a TBODY with it. The second ends TD and TR
        // and finds that TBODY, so none is added.
        if (currentId() == EID_TABLE) openImplied(EID_TBODY);
        break;
    case EID_TD:
    case EID_TH:
        while (topIs(EID_TD) || topIs(EID_TH)) pop();
        // "<table><td>" gets a TBODY here and a TR on the next line before the cell goes in.
        if (currentId() == EID_TABLE) openImplied(EID_TBODY);
        if (isRowGroup(currentId())) openImplied(EID_TR);
        break;
    case EID_TBODY:
    case EID_THEAD:
    case EID_TFOOT:
    case EID_CAPTION:
    case EID_COLGROUP:
        // A new section ends open cells, rows, groups and column groups, which brings the parser
        // back to the table when nothing else is open in between. The test inside stops it at the
        // target.
        while (isCellOrRow(currentId()) || isRowGroup(currentId()) || currentId() == EID_COLGROUP) {
            if (stack_.size() - 1 <= base_) break;
            pop();
        }
        break;
    // COLGROUP is not closed here, since COL belongs inside it.
    case EID_COL:
        while (isCellOrRow(currentId()) || isRowGroup(currentId())) {
            if (stack_.size() - 1 <= base_) break;
            pop();
        }
        break;
    default:
        // An element that may not stand in its own kind ends the open one. FORM is left out, so an
        // inner FORM does not close the outer one here.
        if (info && (info->flags & EFLAG_NO_SELF_NEST) && id != EID_FORM) {
            if (size_t i = findOpen(id, u"", true)) closeTo(i, true);
        }
        break;
    }
    closeOptionalFor(id);
}

// Answers whether anything was closed. In "<p>a<div>" P may lose its end tag and can't hold a DIV
// while BODY can, so P is closed and the DIV goes beside it.
bool ZynHtmlParser::closeOptionalFor(int id) {
    // Close elements whose end tag may be left out when that lets the new one stand in
    // their parent (a block ends an open P; a cell ends an open cell).
    size_t k = stack_.size() - 1;
    while (k > base_) {
        const Node* n = stack_[k];
        int nid = elementId(n);
        // The walk down stops at the first element that is unknown, needs its end tag, or can hold
        // the new one.
        if (nid <= 0 || !zynElementHasFlag(nid, EFLAG_END_OPTIONAL) || zynElementCanContain(nid, id)) break;
        if (nid == EID_BODY || nid == EID_HEAD || nid == EID_HTML) break;  // their own rules
        --k;
    }
    if (k == stack_.size() - 1) return false;
    // Nothing has been closed up to here. If the element reached can't hold the new one either,
    // all stay open, as closing them would gain nothing.
    int holder = elementId(stack_[k]);
    // Only a known holder decides: an unknown element holds anything, and closing for it
    // would leave the end tag written later without its element.
    if (holder == 0 || (holder > 0 && !zynElementCanContain(holder, id))) return false;
    while (stack_.size() - 1 > k) pop();
    return true;
}

// The counterpart of prepareForElement for text that is not blank: it opens HTML and BODY around
// it and ends HEAD and COLGROUP. Blanks do not come here and stay where they are written.
void ZynHtmlParser::prepareForText() {
    for (int guard = 0; guard < 8; ++guard) {
        Node* cur = current();
        int cid = elementId(cur);
        if (cur->getNodeType() == Node::DOCUMENT_NODE) {
            if (htmlElement_ || cur != target_) return;
            openImplied(EID_HTML);
            continue;
        }
        if (cid == EID_HTML) {
            // The same test as for elements: text after a closed BODY, or after something written
            // behind it, stays in HTML.
            if (bodyClosed_ || (bodyElement_ && (bodyElement_->hasEndTag() || bodyElement_->getParentNode() != cur ||
                                                 cur->getLastChild() != bodyElement_)))
                return;
            enterBodyLevel();
            return;
        }
        if (cid == EID_HEAD) {
            if (stack_.size() - 1 <= base_) return;
            closeImplicitly();
            continue;
        }
        // Text can't be part of a column group, whose end tag may be missing without an error.
        if (cid == EID_COLGROUP && stack_.size() - 1 > base_) {
            pop();
            continue;
        }
        return;
    }
}

// Only reports; the element stays where it was put. It is called once the element is in the tree,
// with the parent it got.
void ZynHtmlParser::noteMisplaced(Node* parent, Element* e) {
    int pid = elementId(parent);
    int id = e->getElementID();
    if (id <= 0) return;
    if (parent->getNodeType() == Node::DOCUMENT_NODE) {
        // Outside the HTML element (after </html>): kept where written.
        if (id == EID_HTML || (zynElementInfo(id)->category & ECAT_ANYWHERE)) return;
        // Parts of a table or a frameset are reported apart from other elements, since they mean
        // nothing without their container.
        bool part = (zynElementGroup(id) & ELEMGROUP_PART) || id == EID_FRAME || id == EID_FRAMESET;
        error(e, part ? DOMError::MISPLACED_PART : DOMError::MISPLACED_ELEMENT,
              part ? partLevel(id) : Node::FORMAT_ERROR_LEVEL, e->getTagName());
        return;
    }
    // Unknown elements and fragments accept anything.
    if (pid <= 0) return;
    if (zynElementCanContain(pid, id)) return;
    if (zynElementGroup(id) & ELEMGROUP_PART)
        error(e, DOMError::MISPLACED_PART, partLevel(id), e->getTagName());
    else if (id == EID_FRAME || id == EID_FRAMESET)
        error(e, DOMError::MISPLACED_PART, Node::LAYOUT_ERROR_LEVEL, e->getTagName());
    else
        error(e, DOMError::MISPLACED_ELEMENT,
              isTableStructure(pid) ? Node::LAYOUT_ERROR_LEVEL : Node::FORMAT_ERROR_LEVEL, e->getTagName());
}

// ---- text -----------------------------------------------------------------------------------

void ZynHtmlParser::readText() {
    // A run of text goes on to the next markup that parses; a '<' of a tag the page ends
    // inside is text, written back escaped.
    size_t start = pos_;
    // Coming here with something that looks like markup means that tryMarkup has refused it, so
    // this '<' is already known to be broken.
    bool broken = s_[pos_] == u'<' && looksLikeMarkup(pos_);
    // The first unit is text whatever it is. Without this step a refused '<' would be met again
    // and again.
    ++pos_;
    while (pos_ < n_) {
        const char16_t* lt = zynFindUnit(s_ + pos_, s_ + n_, u'<');
        if (lt == s_ + n_) {
            pos_ = n_;
            break;
        }
        pos_ = size_t(lt - s_);
        if (looksLikeMarkup(pos_)) {
            // The text ends in front of markup that can be read. A tag that can't be read becomes
            // part of the text, which goes on.
            if (markupParses(pos_)) break;
            broken = true;
        }
        ++pos_;
    }
    appendText(start, pos_, true);
    // With no source of its own the text is written from its data, so the '<' comes out as a
    // reference and can't be read as a tag next time.
    if (broken && lastText_) {
        lastText_->source_.reset();
        error(lastText_, DOMError::BROKEN_TAG, Node::FORMAT_ERROR_LEVEL, u"<");
    }
}

// Expects looksLikeMarkup to hold at p, so s_[p + 1] exists. Declarations, instructions and server
// blocks can be read even when unclosed, as they then run to the end; tags need their '>'.
bool ZynHtmlParser::markupParses(size_t p) {
    char16_t c = s_[p + 1];
    if (c == u'!' || c == u'?' || c == u'%') return true;
    if (c == u'/') {
        size_t q = p + 2;
        while (q < n_ && !isTagBreak(s_[q])) ++q;
        return std::char_traits<char16_t>::find(s_ + q, n_ - q, u'>') != nullptr;
    }
    // The scan is kept, so readStartTag does not read the same tag twice when the text ends here.
    scanValid_ = scanStartTag(p, scan_);
    return scanValid_;
}

// Adds a stretch of source as text, joined to the text before it where that is still open. A text
// holds its source separately only when encoding its data would not give that source back: "&amp;"
// needs none, while "&#169;" does, as it would be written "&copy;".
void ZynHtmlParser::appendText(size_t start, size_t end, bool decode) {
    if (end <= start) return;
    const char16_t* p = s_ + start;
    size_t len = end - start;
    // Blank text does not open a BODY, so line ends between HTML, HEAD and BODY remain there.
    bool blank = allBlank(p, len);
    if (html_ && !blank) prepareForText();
    std::u16string_view raw(p, len);
    bool special = false;
    if (decode) {
        // With nothing to decode, the data equals the source and can be taken over directly.
        special = zynFindEncoded(p, p + len) != p + len;
        if (!special && codeMarks_)
            special = std::any_of(raw.begin(), raw.end(), [](char16_t c) { return ZynCharsetCodec::isCodePlaceMark(c); });
    }
    // Asked after prepareForText, which may have changed the current node.
    Node* parent = current();
    Text* t;
    if (lastText_ && lastText_->getParentNode() == parent && parent->getLastChild() == lastText_) {
        // Text split by markup that makes no node joins the text before it.
        t = lastText_;
        std::u16string source = t->getSource();
        // The seam is checked before the parts are joined: "&am" and "p;" are plain text apart and
        // would decode to '&' together.
        bool fragile = !raw.empty() && zynSourceJoins(source, raw[0]);
        source.append(raw);
        // New text with references is decoded along with the old source; plain text is simply
        // added to the data.
        t->data_ = special ? zynDecodeText(source) : t->data_ + std::u16string(raw);
        if (fragile) {
            // The join could make markup of what was text on both sides: decode the two
            // parts apart and write the whole from its data.
            t->data_ = zynDecodeText(std::u16string_view(source).substr(0, source.size() - raw.size())) +
                       zynDecodeText(raw);
            t->source_.reset();
        } else if (special || t->source_) {
            if (zynEncodeText(t->data_) != source) t->source_ = std::make_unique<std::u16string>(source);
            else t->source_.reset();
        }
    } else {
        if (!special) {
            t = new (doc_) Text(doc_, std::u16string(raw));
        } else {
            t = new (doc_) Text(doc_, zynDecodeText(raw));
            // The source is kept only if writing the data would give something else.
            if (zynEncodeText(t->data_) != raw) t->source_ = std::make_unique<std::u16string>(raw);
        }
        append(t);
        lastText_ = t;
    }
    // A text that has grown by joining is reported once: after the first error its level is no
    // longer zero.
    if (html_ && !blank && t->getErrorLevel() == Node::NO_ERROR_LEVEL) {
        int pid = elementId(parent);
        if (pid > 0 && !zynElementCanContainText(pid)) {
            unsigned level = isTableStructure(pid) ? Node::LAYOUT_ERROR_LEVEL : Node::FORMAT_ERROR_LEVEL;
            error(t, DOMError::MISPLACED_TEXT, level, std::u16string());
        }
    }
}

// ---- markup ---------------------------------------------------------------------------------

bool ZynHtmlParser::looksLikeMarkup(size_t p) const {
    if (p + 1 >= n_) return false;
    char16_t c = s_[p + 1];
    if (c == u'!' || c == u'?' || c == u'%') return true;
    if (c == u'/') return p + 2 < n_ && (isAsciiLetter(s_[p + 2]) || (!html_ && (s_[p + 2] == u'_' || s_[p + 2] >= 0x80)));
    return isAsciiLetter(c) || (!html_ && (c == u'_' || c >= 0x80));
}

// Reads one piece of markup at pos_. On false, neither pos_ nor the tree has changed, and the
// caller treats the '<' as text. Only tags can fail; the other forms run to the end of the page
// when they are not closed.
bool ZynHtmlParser::tryMarkup() {
    if (!looksLikeMarkup(pos_)) return false;
    char16_t c = s_[pos_ + 1];
    std::u16string_view rest(s_ + pos_, n_ - pos_);
    if (c == u'!') {
        if (rest.substr(0, 4) == u"<!--") readComment();
        else if (rest.substr(0, 9) == u"<![CDATA[") readCData();
        else if (rest.size() >= 9 && equalsNoCase(rest.substr(0, 9), u"<!DOCTYPE")) readDoctype();
        else readBogusComment();
        return true;
    }
    if (c == u'?') {
        readInstruction();
        return true;
    }
    if (c == u'%') {
        readServerBlock();
        return true;
    }
    if (c == u'/') return readEndTag();
    return readStartTag();
}

// Reads markup that ends at a fixed closing text; `make` builds the node from what stands between.
// Without the close the node takes the rest of the page and is flagged. For "<!--a-->" the content
// runs from 4 to 5 and reading goes on at 8.
template <class Make>
void ZynHtmlParser::readDelimited(size_t openLength, std::u16string_view close,
                                  const char16_t* opener, Make make) {
    size_t start = pos_ + openLength;
    size_t end = std::u16string_view(s_, n_).find(close, start);
    bool closed = end != std::u16string_view::npos;
    if (!closed) end = n_;
    auto* node = make(std::u16string(s_ + start, end - start));
    node->setUnterminated(!closed);
    append(node);
    pos_ = closed ? end + close.size() : n_;
    if (!closed) error(node, DOMError::UNTERMINATED, Node::LAYOUT_ERROR_LEVEL, opener);
}

// An unclosed comment swallows the rest of the page, tags included, and is recorded as
// unterminated.
void ZynHtmlParser::readComment() {
    readDelimited(4, u"-->", u"<!--", [this](std::u16string text) {
        return new (doc_) Comment(doc_, std::move(text), Comment::COMMENT_PLAIN);
    });
}

void ZynHtmlParser::readBogusComment() {
    readDelimited(2, u">", u"<!", [this](std::u16string text) {
        // "<![if ...]>" and "<![endif]>" are the office's conditional markup, kept apart from
        // other declarations so that the clean-up can tell it.
        const bool conditional = text.size() >= 2 && text.front() == u'[' && text.back() == u']';
        return new (doc_) Comment(doc_, std::move(text), conditional ? Comment::COMMENT_CONDITIONAL : Comment::COMMENT_BOGUS);
    });
}

void ZynHtmlParser::readCData() {
    readDelimited(9, u"]]>", u"<![CDATA[", [this](std::u16string text) {
        return new (doc_) CDATASection(doc_, std::move(text), true);
    });
}

// The node is given the declaration as written, from '<' to '>', and not just what stands between
// them.
void ZynHtmlParser::readDoctype() {
    const char16_t* gt = std::char_traits<char16_t>::find(s_ + pos_, n_ - pos_, u'>');
    size_t end = gt ? size_t(gt - s_) + 1 : n_;
    auto* d = new (doc_) DocumentTypeNode(doc_, std::u16string(s_ + pos_, end - pos_));
    append(d);
    pos_ = end;
    if (!gt) error(d, DOMError::UNTERMINATED, Node::FORMAT_ERROR_LEVEL, u"<!DOCTYPE");
}

// `close` tells how the instruction ended: 0 with "?>", 1 with '>' alone, 2 at the end of the
// page.
void ZynHtmlParser::readInstruction() {
    size_t start = pos_ + 2;
    std::u16string_view all(s_, n_);
    // PHP blocks may hold '>' and end only at "?>"; other instructions end at the first '>'
    // (the XML declaration with "?>", older ones such as <?xml:namespace ... /> with '>').
    size_t t = start;
    while (t < n_ && !isBlank(s_[t]) && s_[t] != u'?' && s_[t] != u'>') ++t;
    std::u16string_view target = all.substr(start, t - start);
    // A blank right after "<?" leaves the target empty and counts as PHP.
    bool php = target.empty() || equalsNoCase(target, u"php") || target == u"=";
    size_t end;
    int close;
    if (php) {
        end = all.find(u"?>", start);
        close = end == std::u16string_view::npos ? 2 : 0;
    } else {
        end = all.find(u'>', start);
        if (end == std::u16string_view::npos) close = 2;
        else if (end > start && s_[end - 1] == u'?') {
            // The '?' belongs to the close and not to the text. For <?xml version="1.0"?> the
            // content stops in front of it, and two units are skipped afterwards.
            --end;
            close = 0;
        } else {
            close = 1;
        }
    }
    if (close == 2) end = n_;
    auto* pi = new (doc_) ProcessingInstruction(doc_, std::u16string(s_ + start, end - start), close);
    append(pi);
    pos_ = close == 2 ? n_ : end + (close == 0 ? 2 : 1);
    if (close == 2) error(pi, DOMError::UNTERMINATED, Node::LAYOUT_ERROR_LEVEL, u"<?");
}

void ZynHtmlParser::readServerBlock() {
    std::u16string_view all(s_, n_);
    // Must be asked first, since the other server blocks begin with the same "<%".
    if (all.substr(pos_, 4) == u"<%--") {
        size_t start = pos_ + 4;
        size_t end = all.find(u"--%>", start);
        bool closed = end != std::u16string_view::npos;
        if (!closed) end = n_;
        auto* c = new (doc_) Comment(doc_, std::u16string(s_ + start, end - start), Comment::COMMENT_JSP);
        c->unterminated_ = !closed;
        append(c);
        pos_ = closed ? end + 4 : n_;
        if (!closed) error(c, DOMError::UNTERMINATED, Node::LAYOUT_ERROR_LEVEL, u"<%--");
        return;
    }
    // A scriptlet unless the next character says otherwise; that character belongs to the opening
    // and not to the content.
    int id = EID_SRV_SCRIPTLET;
    size_t start = pos_ + 2;
    if (start < n_) {
        switch (s_[start]) {
        case u'=': id = EID_SRV_EXPRESSION; ++start; break;
        case u'!': id = EID_SRV_DECLARATION; ++start; break;
        case u'@': id = EID_SRV_DIRECTIVE; ++start; break;
        default: break;
        }
    }
    size_t end = all.find(u"%>", start);
    bool closed = end != std::u16string_view::npos;
    if (!closed) end = n_;
    Element* e = new (doc_) Element(doc_, id);
    // The closing "%>" counts as the end tag, so that flag is set only if it was found. The
    // element is complete here and is not pushed.
    e->eflags_ |= Element::EF_START_TAG;
    if (closed) e->eflags_ |= Element::EF_END_TAG;
    append(e);
    // The content is one unparsed child; an empty block has none. In "<%=x%>" it is the 'x' from 3
    // to 4, and reading goes on at 6.
    if (end > start) ZynTreeOps::appendFresh(e, new (doc_) CDATASection(doc_, std::u16string(s_ + start, end - start), false));
    pos_ = closed ? end + 2 : n_;
    if (!closed) error(e, DOMError::UNTERMINATED, Node::LAYOUT_ERROR_LEVEL, e->getTagName());
}

// The index just behind a server block that begins at p, p itself when none does, and n_ when the
// block is not closed. Callers compare the result with p. It keeps a '>' or a quote inside a block
// from ending the tag or value around it.
size_t ZynHtmlParser::skipServerBlock(size_t p) const {
    if (p + 1 >= n_ || s_[p] != u'<' || (s_[p + 1] != u'%' && s_[p + 1] != u'?')) return p;
    char16_t mark = s_[p + 1];
    for (size_t i = p + 2; i + 1 < n_; ++i)
        if (s_[i] == mark && s_[i + 1] == u'>') return i + 2;
    return n_;
}

// Reads a start tag into `out` without touching the tree or the position, so it can serve as a
// trial. False means that the tag has no end; `out` may then be half filled and must not be used.
// The first attribute of a name wins.
bool ZynHtmlParser::scanStartTag(size_t at, TagScan& out) const {
    if (!anyGt_ || at > lastGt_) return false;  // no '>' can end this tag
    size_t p = at + 1;
    size_t nameStart = p;
    while (p < n_ && !isTagBreak(s_[p])) ++p;
    if (p >= n_) return false;
    out.nameStart = nameStart;
    out.nameLen = p - nameStart;
    std::vector<PendingAttr>& attrs = out.attrs;
    // The list is reused from tag to tag and may still hold the last one's attributes.
    attrs.clear();
    // Canonical means that the tag can be written again from its parts: one space before each
    // attribute, none around '=' or before '>', and nothing dropped. If this ends up false,
    // readStartTag keeps the source.
    bool canonical = true;
    bool selfClosing = false, selfClosingSpace = false, duplicate = false, unterminated = false;
    bool manyNames = false;  // past a few attributes, repeats are dropped at the end
    for (;;) {
        size_t ws = p;
        while (p < n_ && isBlank(s_[p])) ++p;
        size_t blanks = p - ws;
        if (p >= n_) return false;
        char16_t c = s_[p];
        if (c == u'>') {
            if (blanks) canonical = false;
            ++p;
            break;
        }
        if (c == u'/' && p + 1 < n_ && s_[p + 1] == u'>') {
            selfClosing = true;
            // A single space before "/>" is common enough to have its own flag, so "<br />" needs
            // no copy of its source.
            if (blanks == 1 && s_[p - 1] == u' ') selfClosingSpace = true;
            else if (blanks) canonical = false;
            p += 2;
            break;
        }
        if (c == u'/') {
            // A stray slash is skipped and gives no attribute; the source keeps it.
            canonical = false;
            ++p;
            continue;
        }
        if (!(blanks == 1 && s_[p - 1] == u' ')) canonical = false;
        PendingAttr a{p, 0, 0, 0, 0, true, false};
        // A block among the attributes becomes an attribute whose name is the block's full source
        // and which has no value.
        size_t q = skipServerBlock(p);
        if (q != p) {
            p = q;  // a server block standing for attributes
        } else {
            // A '=' with no name before it is taken into the name, so "=b" is one attribute and
            // the scan moves on.
            if (s_[p] == u'=') ++p;
            while (p < n_ && !isBlank(s_[p]) && s_[p] != u'=' && s_[p] != u'>' &&
                   !(s_[p] == u'/' && p + 1 < n_ && s_[p + 1] == u'>'))
                ++p;
        }
        a.nameLen = p - a.nameStart;
        // Remembered because blanks may follow without a '='. They then separate attributes, and
        // the scan goes back here so that the next round counts them.
        size_t afterName = p;
        while (p < n_ && isBlank(s_[p])) ++p;
        // The last test keeps a server block from being given a value.
        if (p < n_ && s_[p] == u'=' && q == a.nameStart) {
            if (p != afterName) canonical = false;
            ++p;
            size_t beforeValue = p;
            while (p < n_ && isBlank(s_[p])) ++p;
            if (p != beforeValue) canonical = false;
            if (p >= n_) return false;
            a.noValue = false;
            char16_t qc = s_[p];
            if (qc == u'"' || qc == u'\'') {
                a.quote = qc;
                size_t v = p + 1;
                size_t e = v;
                // Blocks are stepped over whole, so in value="<%= "x" %>" the inner quotes do not
                // close the value.
                while (e < n_ && s_[e] != qc) {
                    size_t skip = skipServerBlock(e);
                    e = skip != e ? skip : e + 1;
                }
                if (e < n_) {
                    a.valueStart = v;
                    a.valueLen = e - v;
                    p = e + 1;
                } else {
                    // No closing quote: the value ends at the tag's '>'.
                    const char16_t* gt = std::char_traits<char16_t>::find(s_ + v, n_ - v, u'>');
                    if (!gt) return false;
                    a.valueStart = v;
                    a.valueLen = size_t(gt - s_) - v;
                    a.unterminated = true;
                    unterminated = true;
                    canonical = false;
                    // Stops on the '>' and not behind it, so the next round ends the tag there.
                    p = size_t(gt - s_);
                }
            } else {
                size_t v = p;
                // A slash belongs to a value without quotes: in <a href=/x/> the value is "/x/"
                // and the tag is not self-closing.
                while (p < n_ && !isBlank(s_[p]) && s_[p] != u'>') {
                    size_t skip = skipServerBlock(p);
                    p = skip != p ? skip : p + 1;
                }
                a.valueStart = v;
                a.valueLen = p - v;
            }
        } else {
            p = afterName;
        }
        if (a.nameLen == 0) {
            canonical = false;
            if (p < n_ && !isBlank(s_[p]) && s_[p] != u'>' && s_[p] != u'/') ++p;  // never stall
            continue;
        }
        std::u16string_view an(s_ + a.nameStart, a.nameLen);
        bool dup = false;
        // With up to eight kept names a direct comparison is quickest. Beyond that no name is
        // compared here, and the whole list is gone through after the loop.
        if (attrs.size() < kFewAttrs) {
            for (const auto& b : attrs)
                if (equalsNoCase(std::u16string_view(s_ + b.nameStart, b.nameLen), an)) dup = true;
        } else {
            // Past a few attributes the names are checked all at once when the tag ends, so
            // a tag of any length is read in time linear in its attributes.
            manyNames = true;
        }
        // The repeated attribute is not kept, though the source of the tag still has it.
        if (dup) {
            duplicate = true;
            canonical = false;
            continue;
        }
        attrs.push_back(a);
    }
    if (manyNames && dropRepeatedNames(s_, attrs)) {
        duplicate = true;
        canonical = false;
    }

    out.start = at;
    // The position behind the '>', where reading goes on.
    out.end = p;
    out.canonical = canonical;
    out.selfClosing = selfClosing;
    out.selfClosingSpace = selfClosingSpace;
    out.duplicate = duplicate;
    out.unterminated = unterminated;
    return true;
}

// Makes the element, then decides where it goes: it hands its attributes to an implied element, is
// placed as a late HEAD, or is added at the place prepareForElement finds. False is possible only
// before anything has changed.
bool ZynHtmlParser::readStartTag() {
    TagScan local;
    TagScan* scan = &scan_;
    // markupParses may have scanned this very tag to end a text. The scan is used once, and
    // nothing below may scan another tag into it, as the attribute list is only referred to.
    if (scanValid_ && scan_.start == pos_) {
        scanValid_ = false;
    } else {
        if (!scanStartTag(pos_, local)) return false;
        scan = &local;
    }
    const std::vector<PendingAttr>& attrs = scan->attrs;
    std::u16string_view name(s_ + scan->nameStart, scan->nameLen);
    size_t p = scan->end;
    bool canonical = scan->canonical, selfClosing = scan->selfClosing, selfClosingSpace = scan->selfClosingSpace;
    bool duplicate = scan->duplicate, unterminated = scan->unterminated;

    // The element.
    int id = tagId(name);
    // These ids are not made from an ordinary tag, so such a tag is treated as an unknown element
    // under its written name.
    if (zynElementHasFlag(id, EFLAG_PERCENT_FORM) || id == EID_DYN_ATV) id = 0;
    Element* e = newElement(id, name);
    // All custom tags share one id, so the table can't give the name back. The written name is
    // kept and the flags that refer to the table name are cleared.
    if (id == EID_JSP_CUSTOM) {
        e->extras().name = std::u16string(name);
        e->eflags_ &= uint16_t(~(Element::EF_NAME_LOWER | Element::EF_NAME_MIXED));
    }
    e->eflags_ |= Element::EF_START_TAG;
    if (selfClosing) e->eflags_ |= Element::EF_SELF_CLOSING;
    if (selfClosingSpace) e->eflags_ |= Element::EF_SELF_CLOSING_SPACE;
    e->attrs_.reserve(attrs.size());
    bool style = false;
    for (const auto& a : attrs) {
        // In the list at once (it is reserved), so that the element frees it whatever follows.
        Attr* attr = e->attrs_.emplace_back(new (e) Attr()).get();
        attr->owner_ = e;
        attr->name_.assign(s_ + a.nameStart, a.nameLen);
        attr->noValue_ = a.noValue;
        attr->quote_ = a.quote;
        attr->unterminated_ = a.unterminated;
        if (!a.noValue) {
            // The value is kept as written. The note beside it tells whether it holds something to
            // decode, so plain values can be told without another search.
            attr->raw_.assign(s_ + a.valueStart, a.valueLen);
            attr->hasRefs_ = attr->raw_.find(u'&') != std::u16string::npos ||
                             (codeMarks_ && std::any_of(attr->raw_.begin(), attr->raw_.end(), ZynCharsetCodec::isCodePlaceMark));
        }
        // Only remembered here: the style flags are worked out after the loop, when the attributes
        // are complete.
        if (!style && equalsNoCase(attr->name_, u"style")) style = true;
    }
    if (!canonical) {
        // Needs pos_ at the start of the tag, so it comes before pos_ is moved on.
        e->extras().rawStart.assign(s_ + pos_, p - pos_);
        e->eflags_ |= Element::EF_RAW_START;
    }
    pos_ = p;
    if (style) e->updateStyleFlags();
    if (duplicate) error(e, DOMError::DUPLICATE_ATTRIBUTE, Node::FORMAT_ERROR_LEVEL, std::u16string(name));
    if (unterminated) error(e, DOMError::UNTERMINATED, Node::FORMAT_ERROR_LEVEL, u"\"");

    // Empty elements are not pushed: what follows becomes a sibling and not a child.
    bool empty = selfClosing || (id > 0 && zynElementHasFlag(id, EFLAG_EMPTY));
    if (id == EID_JSP_CUSTOM && doc_->getTagLibIF()) {
        size_t colon = name.find(u':');
        // The library is asked with the two halves of the name: "c:out" gives "c" and "out".
        if (doc_->getTagLibIF()->isEmptyAction(std::u16string(name.substr(0, colon)),
                                               std::u16string(name.substr(colon + 1))))
            empty = true;
    }

    if (html_) {
        // An explicit tag for an element that was implied so far takes that element over.
        Element* implied = nullptr;
        // An element without a start tag was implied by earlier content. The real tag belongs to
        // it, and a second HTML, HEAD or BODY would be wrong.
        if (id == EID_HTML && htmlElement_ && !htmlElement_->hasStartTag()) implied = htmlElement_;
        if (id == EID_HEAD && headElement_ && !headElement_->hasStartTag()) implied = headElement_;
        if (id == EID_BODY && bodyElement_ && !bodyElement_->hasStartTag()) implied = bodyElement_;
        // A BODY implied by text before the page, left while the page's HEAD was read (see
        // placeHeadBeforeBody), is opened again for its own tag.
        if (implied && implied == bodyElement_ && !bodyClosed_ && !implied->hasEndTag() &&
            stack_.size() - 1 > base_ && current() == implied->getParentNode() && onlyBlanksAfter(implied) &&
            std::find(stack_.begin() + ptrdiff_t(base_) + 1, stack_.end(), implied) == stack_.end()) {
            // The blanks and comments written before the tag go into it with the BODY's content.
            while (Node* k = implied->getNextSibling()) {
                ZynTreeOps::detachFresh(k);
                Node* last = implied->getLastChild();
                if (k->getNodeType() == Node::TEXT_NODE && last && last->getNodeType() == Node::TEXT_NODE) {
                    // Blanks, written as they read: one text with the text before them.
                    auto* text = static_cast<Text*>(last);
                    text->data_ += static_cast<Text*>(k)->data_;
                    if (text->source_) *text->source_ += static_cast<Text*>(k)->data_;
                    // The text has been copied into the one before it, so the node is no longer
                    // needed.
                    ZynTreeOps::freeSubtree(k, nullptr);
                } else {
                    ZynTreeOps::appendFresh(implied, k);
                }
            }
            reenterBody();
        }
        // The takeover needs the element to be open and above the target. If it is not, the tag is
        // added as an ordinary element further down.
        if (implied && std::find(stack_.begin() + ptrdiff_t(base_) + 1, stack_.end(), implied) != stack_.end()) {
            // Blanks and comments do not count as content. Anything else means that the tag came
            // after what it should enclose, which is reported.
            bool content = false;
            for (Node* k = implied->getFirstChild(); k && !content; k = k->getNextSibling())
                content = !(k->getNodeType() == Node::TEXT_NODE && static_cast<Text*>(k)->isSpaceText()) &&
                          k->getNodeType() != Node::COMMENT_NODE;
            if (content) error(implied, DOMError::MOVED_START_TAG, Node::FORMAT_ERROR_LEVEL, std::u16string(name));
            implied->attrs_ = std::move(e->attrs_);
            // The attributes still name the discarded element as their owner.
            for (auto& a : implied->attrs_) a->owner_ = implied;
            // Takes over how the tag was written, while other flags of the implied element stay.
            implied->eflags_ = uint16_t((implied->eflags_ & ~(Element::EF_NAME_LOWER | Element::EF_NAME_MIXED)) |
                                        (e->eflags_ & (Element::EF_START_TAG | Element::EF_NAME_LOWER |
                                                       Element::EF_NAME_MIXED | Element::EF_RAW_START)));
            if (e->extras_) implied->extras_ = std::move(e->extras_);
            if (content && unterminated) {
                // A tag with an open quote only reads the same where it was written.
                implied->dropRawStart();
                for (auto& a : implied->attrs_) a->unterminated_ = false;
            }
            implied->updateStyleFlags();
            // Errors noted on the discarded element move over.
            for (auto& r : doc_->errors_.records())
                if (r->getNode() == e) *r = DOMError(implied, r->getCode(), r->getLevel(), r->getDetail());
            delete e;
            if (id == EID_HEAD) {
                // Head content already read stays in the element.
            }
            // The implied element is on the stack already, so nothing is pushed.
            return true;
        }
        if (id == EID_HEAD && placeHeadBeforeBody(e, name)) return true;
        prepareForElement(id);
    }
    // Asked only now, as prepareForElement may have opened or closed elements.
    Node* parent = current();
    append(e);
    if (html_) {
        noteMisplaced(parent, e);
        int pid = elementId(parent);
        // The first HTML, HEAD and BODY in a fitting place are remembered. Later ones are ordinary
        // elements and don't replace them.
        if (id == EID_HTML && !htmlElement_ && (parent->getNodeType() != Node::ELEMENT_NODE)) htmlElement_ = e;
        if (id == EID_HEAD && !headElement_ && pid == EID_HTML) headElement_ = e;
        if (id == EID_BODY && !bodyElement_ && (pid == EID_HTML || pid == EID_NOFRAMES)) bodyElement_ = e;
    }
    if (!empty) {
        push(e);
        // Must follow the push, since the content is added to the element on top.
        if (html_ && id > 0 && zynElementHasFlag(id, EFLAG_RAWTEXT | EFLAG_RCDATA | EFLAG_PLAINTEXT)) readRawContent(e);
    }
    return true;
}

// Reads content in which tags do not count, up to the element's own end tag, and leaves that tag
// for the main loop. The element must be on top of the stack.
void ZynHtmlParser::readRawContent(Element* e) {
    int id = e->getElementID();
    size_t start = pos_;
    size_t end = n_;
    bool found = false;
    std::u16string_view name = zynElementNameFromId(id);
    // Such an element has no end tag: the rest of the page is its content, and that is no error.
    if (!zynElementHasFlag(id, EFLAG_PLAINTEXT)) {
        for (size_t p = start; p + 1 < n_; ++p) {
            const char16_t* lt = std::char_traits<char16_t>::find(s_ + p, n_ - p, u'<');
            if (!lt) break;
            p = size_t(lt - s_);
            if (p + 2 + name.size() > n_ || s_[p + 1] != u'/') continue;
            if (!equalsNoCase(std::u16string_view(s_ + p + 2, name.size()), name)) continue;
            size_t after = p + 2 + name.size();
            // The name must end here, so "</scripts>" does not close a SCRIPT.
            if (after < n_ && !isTagBreak(s_[after])) continue;
            if (!std::char_traits<char16_t>::find(s_ + after, n_ - after, u'>')) break;  // no end tag can close
            end = p;
            found = true;
            break;
        }
    }
    if (end > start) {
        // References still count in this kind of element, so the content becomes text. In the
        // others it is kept unread in a CDATA section.
        if (zynElementHasFlag(id, EFLAG_RCDATA)) {
            appendText(start, end, true);
        } else {
            ZynTreeOps::appendFresh(e, new (doc_) CDATASection(doc_, std::u16string(s_ + start, end - start), false));
        }
    }
    pos_ = end;
    if (!found) {
        if (!zynElementHasFlag(id, EFLAG_PLAINTEXT))
            error(e, DOMError::UNTERMINATED, Node::LAYOUT_ERROR_LEVEL, e->getTagName());
        // No end tag is coming, so the element is closed here and not by an end tag read later.
        pop();
    }
    // When found, the end tag is read next as any other.
}

// 0 means that the element goes by its written name, which holds for everything in XML.
int ZynHtmlParser::tagId(std::u16string_view name) const {
    if (!html_) return 0;
    int id = zynElementIdFromName(name);
    if (id != 0) return id;
    // A prefix of a tag library the page declares makes a custom tag.
    size_t colon = name.find(u':');
    if (colon != std::u16string_view::npos && colon > 0 && doc_->getTagLibIF() &&
        doc_->getTagLibIF()->isTagLibPrefix(std::u16string(name.substr(0, colon))))
        return EID_JSP_CUSTOM;
    return 0;
}

// False only when no '>' follows, with nothing changed. Otherwise the tag closes an open element,
// is matched with one closed too early, or is kept as a stray.
bool ZynHtmlParser::readEndTag() {
    size_t p = pos_ + 2;
    size_t nameStart = p;
    while (p < n_ && !isTagBreak(s_[p])) ++p;
    const char16_t* gt = std::char_traits<char16_t>::find(s_ + p, n_ - p, u'>');
    if (!gt) return false;
    std::u16string_view name(s_ + nameStart, p - nameStart);
    size_t end = size_t(gt - s_) + 1;
    std::u16string_view source(s_ + pos_, end - pos_);
    pos_ = end;

    int id = tagId(name);
    size_t at;
    // Custom tags share an id, so the name has to match too; a search by id alone could close
    // another tag's element.
    if (id == EID_JSP_CUSTOM) {
        at = 0;
        for (size_t i = stack_.size() - 1; i > base_; --i) {
            const Node* n = stack_[i];
            if (elementId(n) == EID_JSP_CUSTOM && equalsNoCase(static_cast<const Element*>(n)->writtenName(), name)) {
                at = i;
                break;
            }
        }
    } else if (html_) {
        at = findOpen(id, name, true);
    } else {
        at = 0;
        // XML names must match in case. The count spares the walk when no such element is open.
        if (countOf(0, name))
            for (size_t i = stack_.size() - 1; i > base_; --i)
                if (stack_[i]->isElement() && static_cast<const Element*>(stack_[i])->writtenName() == name) {
                    at = i;
                    break;
                }
    }
    if (at) {
        // Elements still open inside are closed first and reported where their end tag was due.
        // The one meant stays on top to receive the tag.
        closeTo(at, false);
        auto* e = static_cast<Element*>(current());
        setEndTagFromSource(e, name, source);
        pop();
        // From here on content no longer enters BODY and is kept where it is written.
        if (id == EID_BODY && e == bodyElement_) bodyClosed_ = true;
        if (id == EID_HTML && e == htmlElement_) htmlClosed_ = true;
        return true;
    }
    // Tried before adoptLate, because the implied BODY has to be undone and not merely moved.
    if (html_ && id == EID_HEAD && reclaimHead(name, source)) return true;
    if (adoptLate(id, name, source)) return true;
    // A "</body>" that matched nothing still closes BODY for what comes after.
    if (html_ && id == EID_BODY && bodyElement_) bodyClosed_ = true;
    if (html_ && id == EID_HTML && htmlElement_) htmlClosed_ = true;
    // An end tag that closes nothing stays as written, so the page comes back unchanged.
    auto* stray = new (doc_) Comment(doc_, std::u16string(source), Comment::COMMENT_RAW);
    append(stray);
    error(stray, DOMError::STRAY_END_TAG, Node::FORMAT_ERROR_LEVEL, std::u16string(name));
    return true;
}

// Notes how the end tag was written with as little as possible: nothing for the table's spelling,
// a flag for small letters, the source for the rest. "</p>" has the length of its name plus 3;
// "</p >" does not and is kept in full.
void ZynHtmlParser::setEndTagFromSource(Element* e, std::u16string_view name, std::u16string_view source) {
    e->eflags_ |= Element::EF_END_TAG;
    bool plain = source.size() == name.size() + 3;  // "</" name ">"
    int id = e->getElementID();
    // There is no table name to go by, so the tag is compared with the name of the start tag.
    if (!html_ || id <= 0 || id == EID_JSP_CUSTOM) {
        if (!(plain && name == e->writtenName())) {
            e->eflags_ |= Element::EF_END_MIXED;
            e->extras().rawEnd = std::u16string(source);
        }
        return;
    }
    std::u16string_view table = zynElementNameFromId(id);
    if (plain && name == table) return;
    bool lower = plain;
    for (size_t i = 0; i < name.size() && lower; ++i) lower = name[i] == lowerAscii(table[i]);
    if (lower) {
        e->eflags_ |= Element::EF_END_LOWER;
        return;
    }
    e->eflags_ |= Element::EF_END_MIXED;
    e->extras().rawEnd = std::u16string(source);
}

// On false the tree is unchanged and the end tag is handled in another way. The HEAD is not pushed
// again; it just receives its missing content and its end tag.
bool ZynHtmlParser::reclaimHead(std::u16string_view name, std::u16string_view source) {
    // "<head><title>t</title>stray text</head>": the text opened an implied BODY; the late
    // end tag of HEAD takes the text back and the implied BODY goes again.
    Element* head = headElement_;
    Element* body = bodyElement_;
    // Needs a HEAD that was written and not closed, and a BODY that was not written. A BODY with a
    // tag of its own is left alone.
    if (!head || !body || head->hasEndTag() || !head->hasStartTag() || body->hasStartTag()) return false;
    if (current() != body || stack_.size() - 1 <= base_ || body->getParentNode() != head->getParentNode()) return false;
    if (head->getNextSibling() != body) return false;
    if (body == stray_.body) {
        // The BODY was implied by text before the page: that text stays in it (the page's
        // own BODY tag takes it over), and only what the HEAD's content put there comes back.
        if (!moveAfterStray(body, head)) return false;
        pop();
        // The note about the stray text has been used and must not apply to a later HEAD.
        stray_ = StrayContent{};
        lastText_ = nullptr;
        setEndTagFromSource(head, name, source);
        return true;
    }
    // Taken off the stack before it is freed, so the stack does not keep a dead node and the
    // counts stay right.
    pop();
    while (Node* k = body->getFirstChild()) {
        ZynTreeOps::detachFresh(k);
        ZynTreeOps::appendFresh(head, k);
    }
    ZynTreeOps::detachFresh(body);
    // The BODY may have been the first node added, and parse must not return it.
    if (body == firstAdded_) firstAdded_ = nullptr;
    auto& records = doc_->errors_.records();
    // Records that name the BODY have to go before it is freed.
    records.erase(std::remove_if(records.begin(), records.end(), [&](const auto& r) { return r->getNode() == body; }),
                  records.end());
    ZynTreeOps::freeSubtree(body, nullptr);
    // Forgotten as well, so that later content can imply a new one.
    bodyElement_ = nullptr;
    setEndTagFromSource(head, name, source);
    return true;
}

// Gives back to HEAD what was put into BODY after the first stray_.count children. The checks all
// come before the first change, so false leaves both elements as they were.
bool ZynHtmlParser::moveAfterStray(Element* body, Element* head) {
    if (body->getChildLength() < int(stray_.count)) return false;
    Text* rest = nullptr;
    if (stray_.endsInText) {
        // Text read after the HEAD's start tag may have run on from the stray text: the part
        // added goes back as a text of its own, and the stray text is as it was.
        Node* last = ZynTreeOps::childAt(body, stray_.count - 1);
        if (last->getNodeType() != Node::TEXT_NODE) return false;
        auto* t = static_cast<Text*>(last);
        const std::u16string source = t->getSource();
        // The text remembered must still be the beginning, in data and in source, or the place to
        // cut is not known. With "xx" remembered and "xxyy" found, "yy" goes to HEAD.
        if (t->data_.size() < stray_.data.size() || t->data_.compare(0, stray_.data.size(), stray_.data) != 0 ||
            source.compare(0, stray_.source.size(), stray_.source) != 0)
            return false;
        if (t->data_.size() > stray_.data.size()) {
            std::u16string restData = t->data_.substr(stray_.data.size());
            std::u16string restSource = source.substr(stray_.source.size());
            // The second part must mean the same when read alone; if the cut went through
            // something decoded as a whole, the text is not split.
            if (zynDecodeText(restSource) != restData) return false;
            rest = new (doc_) Text(doc_, std::move(restData));
            if (zynEncodeText(rest->data_) != restSource) rest->source_ = std::make_unique<std::u16string>(restSource);
            t->data_ = stray_.data;
            if (zynEncodeText(t->data_) != stray_.source) t->source_ = std::make_unique<std::u16string>(stray_.source);
            else t->source_.reset();
        }
    }
    // Goes first, since it was written before the nodes that follow.
    if (rest) ZynTreeOps::appendFresh(head, rest);
    while (body->getChildLength() > int(stray_.count)) {
        // Each move brings the next node to this index, so the order is kept.
        Node* k = ZynTreeOps::childAt(body, stray_.count);
        ZynTreeOps::detachFresh(k);
        ZynTreeOps::appendFresh(head, k);
    }
    return true;
}

// On true the HEAD has been placed and opened, and the caller has nothing more to do with it.
bool ZynHtmlParser::placeHeadBeforeBody(Element* head, std::u16string_view name) {
    // "xx<html><head><title>t</title></head><body>": the text before the page opened an
    // implied BODY; the page's first HEAD still goes before that BODY, not into it, and the
    // BODY is entered again after it.
    Element* body = bodyElement_;
    // Applies to the page's first HEAD while an implied BODY is the current element.
    if (headElement_ || !body || body->hasStartTag() || body->hasEndTag() || current() != body) return false;
    // BODY and the HTML under it must both lie above the target, as the target's own context is
    // not rearranged.
    if (stack_.size() < 3 || stack_.size() - 2 <= base_) return false;
    Node* html = stack_[stack_.size() - 2];
    if (html != htmlElement_ || body->getParentNode() != html) return false;
    bool content = false;
    for (Node* k = body->getFirstChild(); k && !content; k = k->getNextSibling())
        content = !(k->getNodeType() == Node::TEXT_NODE && static_cast<Text*>(k)->isSpaceText()) &&
                  k->getNodeType() != Node::COMMENT_NODE;
    // BODY is closed so that what follows goes into HEAD. It stays in bodyElement_ and can be
    // entered again.
    pop();
    // Blanks and comments alone stay before the HEAD, where they were written.
    if (!content)
        while (Node* k = body->getFirstChild()) {
            ZynTreeOps::detachFresh(k);
            // The index of BODY grows with each node put before it, so the nodes keep their order.
            ZynTreeOps::attach(html, k, ZynTreeOps::indexOf(body));
        }
    ZynTreeOps::attach(html, head, ZynTreeOps::indexOf(body));
    if (content) error(head, DOMError::MOVED_START_TAG, Node::FORMAT_ERROR_LEVEL, std::u16string(name));
    // Notes what BODY holds at this moment. reclaimHead compares with it to tell the stray text
    // from what the HEAD's content adds later.
    stray_ = StrayContent{};
    stray_.body = body;
    stray_.count = uint32_t(body->getChildLength());
    if (Node* last = body->getLastChild(); last && last->getNodeType() == Node::TEXT_NODE) {
        stray_.endsInText = true;
        stray_.data = static_cast<Text*>(last)->data_;
        stray_.source = static_cast<Text*>(last)->getSource();
    }
    lastText_ = nullptr;
    // Set by hand, since this HEAD does not pass through the code that usually remembers it.
    headElement_ = head;
    push(head);
    return true;
}

// Looks among the last children of the current node for an unclosed element of that name and puts
// its later siblings into it. The element is not opened again: it ends here, and further content
// goes to the parent.
bool ZynHtmlParser::adoptLate(int id, std::u16string_view name, std::u16string_view source) {
    // "<p>a<div>b</div></p>": the P ended before the DIV; its late end tag takes back what
    // came after it, so the tree follows the markup as written.
    Node* parent = current();
    int count = parent->getChildLength();
    int floor = parent == target_ ? int(targetInitialCount_) : 0;
    Element* found = nullptr;
    // At most 64 children are looked at, so many stray end tags in a long list do not each cost a
    // walk through it.
    for (int i = count - 1, seen = 0; i >= floor && seen < 64; --i, ++seen) {
        Node* k = parent->getChildNode(i);
        if (!k->isElement()) continue;
        auto* e = static_cast<Element*>(k);
        bool same = id > 0 ? e->getElementID() == id : (e->getElementID() == 0 && equalsNoCase(e->writtenName(), name));
        if (!same) continue;
        if (!e->hasEndTag() && e->hasStartTag() && !e->isEmptyElement() && !e->isSelfClosing()) found = e;
        // The nearest element of the name decides. If it is complete, the end tag does not reach
        // past it to an older one.
        break;
    }
    if (!found) return false;
    // The siblings are moved in order until none is left behind the element.
    while (Node* next = found->getNextSibling()) {
        ZynTreeOps::detachFresh(next);
        ZynTreeOps::appendFresh(found, next);
    }
    setEndTagFromSource(found, name, source);
    auto& records = doc_->errors_.records();
    // The end tag has turned up after all, so the error recorded when the element was closed no
    // longer holds.
    records.erase(std::remove_if(records.begin(), records.end(),
                                 [&](const auto& r) {
                                     return r->getNode() == found && r->getCode() == DOMError::MISSING_END_TAG;
                                 }),
                  records.end());
    // The level is worked out afresh as the highest of the records that remain; with the record
    // gone it could otherwise be too high.
    found->setErrorLevel(0);
    for (const auto& r : records)
        if (r->getNode() == found && found->getErrorLevel() < r->getLevel()) found->setErrorLevel(r->getLevel());
    // The last text may now lie inside the adopted element, so text to come must not join it.
    lastText_ = nullptr;
    return true;
}
