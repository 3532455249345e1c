// Helpers shared by the formatting, alignment, indent and direction members of DomUtil.
#include "editing/FontSupport.h"

#include "platform/dom/Attr.h"
#include "platform/domutil/DomUtBase.h"
#include "platform/toolkit/Engineers.h"

namespace zyn_fmt {

namespace {

// Only A to Z are folded; letters outside ASCII must match exactly.
char16_t foldAscii(char16_t c) { return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c; }

}  // namespace

bool equalsNoCase(const std::u16string& a, const std::u16string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (foldAscii(a[i]) != foldAscii(b[i])) return false;
    return true;
}

// Comments and empty texts between two elements do not keep them apart, so formatting can be
// joined across them.
Node* precedingContentNode(Node* node) {
    static const int kTypes[] = {Node::ELEMENT_NODE, Node::TEXT_NODE};
    Node* q = DomUtBaseCore::getPreviousNodeEx(node, kTypes, 2);
    while (q && isEmptyText(q)) q = DomUtBaseCore::getPreviousNodeEx(q, kTypes, 2);
    return q;
}

// The test goes one way: the element may have further attributes, and a model without attributes
// matches every element.
bool carriesAttributes(const Element* element, const Element* model) {
    if (!element || !model) return false;
    for (Attr* attr : model->getAttrNodes()) {
        if (!element->hasAttribute(attr->getName())) return false;
        if (!equalsNoCase(element->getAttribute(attr->getName()), attr->getValue())) return false;
    }
    return true;
}

bool cssMirroringOn(const CCSSDataManager* css) {
    const COptionEngineer* options = COptionEngineer::getInstance();
    return css && options && options->mirrorAttrToCss != 0;
}

const DocumentType* tagCheckDtd() {
    const CDOMEngineer* engineer = CDOMEngineer::getInstance();
    return engineer ? engineer->getTagChkDtd() : nullptr;
}

// Joining the preceding element is tried first, which keeps equal formatting in one element; a
// wrapper is made only when there is no match. False means that the node was not moved or wrapped.
bool wrapOrJoin(const DomUtBase& base, Node* node, const WrapRules& rules) {
    if (!node) return false;
    bool joinOnly = false;
    if (!base.canLayoutHandle(node, false)) {
        if (isKind(node, EID_BR)) {
            joinOnly = rules.brJoinOnly;
        } else if (node->isText()) {
            joinOnly = true;
        } else {
            return false;
        }
    }
    Node* parent = node->getParentNode();
    // Both directions are checked before anything changes: the parent must accept the wrapper, and
    // the wrapper must accept the node.
    if (!parent || !base.canContainUt(parent, rules.wantedId, false) ||
        !base.canContainUt(node, rules.wantedId, true))
        return false;

    Element* preceding = asElement(precedingContentNode(node));
    const bool ofComparedKind = preceding && isKind(preceding, rules.comparedId);
    if (ofComparedKind && rules.matches && rules.matches(preceding))
        return base.moveNodeParent(preceding, node, node, true);
    // A join-only node, such as text the layout does not show, gets a wrapper only if it follows
    // an element of the compared kind.
    if (joinOnly && !ofComparedKind) return false;

    Element* wrapper = rules.makeWrapper ? rules.makeWrapper() : nullptr;
    if (!wrapper) return false;
    if (!base.insertParent(node, wrapper)) {
        // A wrapper that found no place belongs to no tree and has to be deleted here.
        base.deleteNodes(wrapper);
        return false;
    }
    return true;
}

// Visits the elements below root with a stack of its own instead of recursion; root itself reaches
// neither callback. pre runs before an element's children and post after them. When pre returns
// false, both the children and post are skipped, but a change it reported still counts.
bool walkChildElements(Node* root, const std::function<bool(Element*, bool&)>& pre,
                       const std::function<bool(Element*, bool, bool)>& post) {
    if (!root) return false;
    struct Frame {
        NodeRef element;  // the element whose children are being visited
        NodeRef next;     // its next sibling, taken before it was visited
        Node* parent;     // the parent of the level it belongs to
        bool outerChanged;
        bool selfChanged;
    };
    std::vector<Frame> stack;
    Node* parent = root;
    NodeRef current(root->getFirstChild());
    bool changed = false;  // changes among the elements of the current level so far
    for (;;) {
        Node* n = current.get();
        while (n && !n->isElement()) n = n->getNextSibling();
        // A run that left this level (moved elsewhere by an edit) ends the level.
        if (n && n->getParentNode() != parent) n = nullptr;
        if (n) {
            auto* element = static_cast<Element*>(n);
            NodeRef keep(element);
            // Taken before pre runs, because pre may remove or move the element and with it the
            // link to its sibling.
            NodeRef next(element->getNextSibling());
            bool self = false;
            if (!pre(element, self)) {
                changed = changed || self;
                current = next;
                continue;
            }
            // Children are read after pre, so the walk sees what pre left there.
            if (element->getFirstChild() && element->getParentNode()) {
                stack.push_back(Frame{keep, next, parent, changed, self});
                parent = element;
                current.reset(element->getFirstChild());
                changed = false;
                continue;
            }
            // post stands on the left of the || so that it runs even when an earlier sibling has
            // already changed.
            changed = post(element, self, false) || changed;
            current = next;
            continue;
        }
        if (stack.empty()) return changed;
        Frame frame = std::move(stack.back());
        stack.pop_back();
        // The flag of the finished level becomes the parent's below, and the parent's own level
        // gets back the value saved on the way down. A change deep in the tree thus reaches root
        // only through what each post returns.
        const bool below = changed;
        changed = frame.outerChanged;
        parent = frame.parent;
        changed = post(static_cast<Element*>(frame.element.get()), frame.selfChanged, below) || changed;
        current = frame.next;
    }
}

}  // namespace zyn_fmt
