#include "platform/dom/SourceFormat.h"

#include "platform/dom/CharacterData.h"
#include "platform/dom/DOMImpl.h"
#include "platform/dom/Document.h"
#include "platform/dom/Element.h"
#include "platform/dom/ElementTable.h"
#include "platform/dom/MarkupChars.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {
using zynmarkup::upperAscii;
using zynmarkup::lowerAscii;


bool isTagBreak(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\f' || c == u'>' || c == u'/';
}

bool isElement(const Node* n) { return n && n->getNodeType() == Node::ELEMENT_NODE; }

bool isBlankText(const Node* n) {
    return n && n->getNodeType() == Node::TEXT_NODE && static_cast<const Text*>(n)->isSpaceText();
}

// Content whose white space matters or that is not markup: left alone.
bool keepsContent(const Element* e) {
    int id = e->getElementID();
    if (id <= 0) return true;
    unsigned group = zynElementGroup(id);
    if (group & (ELEMGROUP_PREFORMATTED | ELEMGROUP_OPAQUE)) return true;
    return zynElementHasFlag(id, EFLAG_RAWTEXT | EFLAG_RCDATA | EFLAG_PLAINTEXT | EFLAG_PERCENT_FORM |
                                     EFLAG_SERVER_SCRIPT | EFLAG_JSP);
}

bool isBlockLevel(const Element* e) {
    int id = e->getElementID();
    if (id <= 0) return false;
    if (zynElementGroup(id) & ELEMGROUP_BLOCK) return true;
    unsigned type = zynElementTypeClass(id);
    if (type & (ELEMTYPE_BLOCK | ELEMTYPE_BLOCK_LIST | ELEMTYPE_TABLE | ELEMTYPE_STRUCTURE)) return true;
    if ((type & ELEMTYPE_FRAME) && id != EID_IFRAME) return true;
    // Nothing of HEAD is shown, so white space between its children never shows either.
    const Element* parent = e->getParentElement();
    return parent && parent->getElementID() == EID_HEAD;
}

// Written without any tag (an implied HTML, HEAD, BODY or TBODY).
bool isTransparent(const Element* e) { return !e->hasStartTag() && !e->hasEndTag(); }

Node* firstNonBlank(Node* parent, bool fromStart) {
    const int count = parent->getChildLength();
    for (int i = 0; i < count; ++i)
        if (Node* c = parent->getChildNode(fromStart ? i : count - 1 - i); !isBlankText(c)) return c;
    return nullptr;
}

// The markup that a sibling shows at a gap on the side `fromStart` (its start when it
// follows the gap) is a block-level tag. A DOCTYPE stands on a line of its own as a block does.
bool edgeIsBlock(Node* node, bool fromStart) {
    if (node && node->getNodeType() == Node::DOCUMENT_TYPE_NODE) return true;
    while (isElement(node)) {
        auto* e = static_cast<Element*>(node);
        if (!isTransparent(e)) return isBlockLevel(e);
        node = firstNonBlank(e, fromStart);
    }
    return false;
}

// Written without a tag on that side: its content reaches the gap.
bool openAt(const Element* e, bool fromStart) { return fromStart ? !e->hasStartTag() : !e->hasEndTag(); }

bool isLineBreak(char16_t c) { return c == u'\n' || c == u'\r'; }

// A loop of its own: find_first_of looks each character up in the set, a call a character.
bool holdsLineBreak(const std::u16string& text) { return std::any_of(text.begin(), text.end(), isLineBreak); }

// Whether the white space a text begins (ends) with holds a line break.
bool textEdgeHasBreak(const std::u16string& text, bool fromStart) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[fromStart ? i : text.size() - 1 - i];
        if (isLineBreak(c)) return true;
        if (c != u' ' && c != u'\t' && c != u'\f') return false;
    }
    return false;
}

// White space holding a line break already stands at that edge of the sibling, inside the
// elements it begins (ends) with that have no tag there: a P or LI without its end tag ends
// with the line break written after its content, in a text of its own or at the end of its
// last text ("one\n"), in any line ends of the page.
bool edgeHasBreak(Node* node, bool fromStart) {
    while (isElement(node) && openAt(static_cast<Element*>(node), fromStart)) {
        Node* c = fromStart ? node->getFirstChild() : node->getLastChild();
        for (; c && isBlankText(c); c = fromStart ? c->getNextSibling() : c->getPreviousSibling())
            if (holdsLineBreak(static_cast<Text*>(c)->data())) return true;
        if (c && c->getNodeType() == Node::TEXT_NODE) return textEdgeHasBreak(static_cast<Text*>(c)->data(), fromStart);
        node = c;
    }
    return false;
}

enum class Boundary { Skip, Block, Inline };

// The container's own tag at the start or end of its content.
Boundary boundaryOf(Node* container, bool atStart) {
    if (!isElement(container)) return Boundary::Skip;
    auto* e = static_cast<Element*>(container);
    if (!(atStart ? e->hasStartTag() : e->hasEndTag())) return Boundary::Skip;
    return isBlockLevel(e) ? Boundary::Block : Boundary::Inline;
}

// The lists one container's layout works with, kept from one container to the next: a page
// of thousands of containers is laid out without a list made for each.
struct Scratch {
    std::vector<Node*> children;
    std::vector<Text*> blanks;
};

// Lays out the white space between the children of one container; true when it changed.
bool layoutChildren(Node* container, const std::u16string& newline, Scratch& scratch) {
    Document* doc = container->getNodeType() == Node::DOCUMENT_NODE ? static_cast<Document*>(container)
                                                                    : container->getOwnerDocument();
    if (!doc || !firstNonBlank(container, true)) return false;  // empty: it stays empty
    bool changed = false;
    // A gap: the blank texts between two items (or a boundary and an item).
    auto fillGap = [&](bool leftBlock, bool rightBlock, const std::vector<Text*>& blanks, Node* after,
                       Node* before) {
        if (!leftBlock || !rightBlock) return;
        for (Text* t : blanks)
            if (holdsLineBreak(t->data())) return;
        if ((after && edgeHasBreak(after, false)) || (before && edgeHasBreak(before, true))) return;
        if (!blanks.empty()) {
            blanks.front()->setData(newline);
        } else {
            Text* t = doc->createTextNode(newline);
            if (!container->insertBefore(t, before)) {
                doc->deleteNodes(t);
                return;
            }
        }
        changed = true;
    };

    Boundary start = boundaryOf(container, true);
    Boundary end = boundaryOf(container, false);
    bool leftBlock = start == Boundary::Block;
    bool leftSkip = start == Boundary::Skip;
    Node* left = nullptr;  // the item before the gap (null: the container's start)
    std::vector<Text*>& blanks = scratch.blanks;
    blanks.clear();
    // The children are read before the gap is filled, so insertions do not disturb the walk.
    std::vector<Node*>& children = scratch.children;
    children.clear();
    const int count = container->getChildLength();
    for (int i = 0; i < count; ++i) children.push_back(container->getChildNode(i));
    for (Node* c : children) {
        if (isBlankText(c)) {
            blanks.push_back(static_cast<Text*>(c));
            continue;
        }
        if (!leftSkip) fillGap(leftBlock, edgeIsBlock(c, true), blanks, left, c);
        blanks.clear();
        leftBlock = edgeIsBlock(c, false);
        leftSkip = false;
        left = c;
    }
    if (!leftSkip && end != Boundary::Skip) fillGap(leftBlock, end == Boundary::Block, blanks, left, nullptr);
    return changed;
}

}  // namespace

uint16_t ZynSourceFormatter::caseFlagsFor(int caseType) {
    return caseType == FormatOption::TAGCASE_LOWER ? uint16_t(Element::EF_NAME_LOWER | Element::EF_END_LOWER)
                                                   : uint16_t(0);
}

bool ZynSourceFormatter::inCase(const Element* e, uint16_t caseFlags) {
    const uint16_t all = Element::EF_NAME_MIXED | Element::EF_END_MIXED | Element::EF_NAME_LOWER | Element::EF_END_LOWER;
    return !e->extras_ && (e->eflags_ & all) == caseFlags;
}

bool ZynSourceFormatter::bakeCase(Element* e, int caseType) {
    const bool lower = caseType == FormatOption::TAGCASE_LOWER;
    const uint16_t wanted = caseFlagsFor(caseType);
    if (inCase(e, wanted)) return false;
    int id = e->getElementID();
    if (id <= 0 || id == EID_JSP_CUSTOM || (e->eflags_ & Element::EF_XML_NAME) ||
        zynElementHasFlag(id, EFLAG_PERCENT_FORM))
        return false;
    const uint16_t before = e->eflags_;
    bool changed = false;
    if ((e->eflags_ & Element::EF_RAW_START) && e->extras_) {
        std::u16string& raw = e->extras_->rawStart;
        for (size_t i = 1; i < raw.size() && !isTagBreak(raw[i]); ++i) {
            char16_t c = lower ? lowerAscii(raw[i]) : upperAscii(raw[i]);
            if (c != raw[i]) {
                raw[i] = c;
                changed = true;
            }
        }
    }
    e->eflags_ = uint16_t((e->eflags_ & ~(Element::EF_NAME_MIXED | Element::EF_END_MIXED | Element::EF_NAME_LOWER |
                                          Element::EF_END_LOWER)) |
                          wanted);
    if (e->extras_ && (!e->extras_->name.empty() || !e->extras_->rawEnd.empty())) {
        e->extras_->name.clear();
        e->extras_->rawEnd.clear();
        changed = true;
    }
    return changed || e->eflags_ != before;
}

std::u16string ZynSourceFormatter::pageNewline(Node* root) {
    if (!root) return u"\r\n";
    for (Node* n = root->getFirstChild(); n; n = n->nextInTree(root)) {
        if (n->getNodeType() != Node::TEXT_NODE) continue;
        const std::u16string& data = static_cast<Text*>(n)->data();
        const size_t end = data.find_first_of(u"\r\n");
        if (end == std::u16string::npos) continue;
        if (data[end] == u'\n') return u"\n";
        return end + 1 < data.size() && data[end + 1] == u'\n' ? u"\r\n" : u"\r";
    }
    return u"\r\n";
}

bool ZynSourceFormatter::format(Node* root) {
    if (!root) return false;
    Document* doc = root->getNodeType() == Node::DOCUMENT_NODE ? static_cast<Document*>(root)
                                                               : root->getOwnerDocument();
    if (!doc || !doc->isHTMLDocument()) return false;
    const int caseType = DOMImpl::getFormatOption()->getTagNameCaseType();
    bool changed = false;

    // One walk below the root does both passes' gathering: every element's tag name takes
    // the case (inside preformatted, raw-text and server-side elements too), and the
    // containers whose white space is laid out are listed, leaving out the content of
    // elements whose white space matters. The layout comes after the walk (it inserts nodes;
    // the case changes none).
    const bool baking = caseType != FormatOption::TAGCASE_AS_WRITTEN;
    const uint16_t caseFlags = caseFlagsFor(caseType);
    const bool rootKept = isElement(root) && keepsContent(static_cast<Element*>(root));
    if (baking && isElement(root) && bakeCase(static_cast<Element*>(root), caseType)) changed = true;
    std::vector<Node*> containers;
    if (!rootKept) containers.push_back(root);
    // Walked by child index, each level keeping the child it is at and whether it lies in
    // content that is kept as it stands.
    struct Level {
        Node* parent;
        int at;
        bool kept;
    };
    std::vector<Level> levels;
    Level level{root, 0, rootKept};
    for (;;) {
        if (level.at < level.parent->getChildLength()) {
            Node* n = level.parent->getChildNode(level.at++);
            if (!isElement(n)) continue;
            auto* e = static_cast<Element*>(n);
            // Most elements of a page are in the case already: only the others are baked.
            if (baking && !inCase(e, caseFlags) && bakeCase(e, caseType)) changed = true;
            if (!n->hasChildNodes()) continue;
            const bool kept = level.kept || keepsContent(e);
            if (!kept) containers.push_back(n);
            if (kept && !baking) continue;
            levels.push_back(level);
            level = {n, 0, kept};
            continue;
        }
        if (levels.empty()) break;
        level = levels.back();
        levels.pop_back();
    }
    if (containers.empty()) return changed;
    const std::u16string newline = pageNewline(doc);
    Scratch scratch;
    for (Node* c : containers)
        if (layoutChildren(c, newline, scratch)) changed = true;
    return changed;
}
