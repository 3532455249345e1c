// DomUtil: alignment of paragraphs, cells and tables. chgAlign and chgAlignLocal align the
// block that holds a node (its ALIGN, or the cell's HALIGN / VALIGN, with the inline CSS
// property that the page's style sheets would let override it), or wrap the node in a DIV or
// CENTER; changeAlign and getAlign serve the alignment buttons of tables and blocks.
#include "editing/AncestorChain.h"
#include "editing/DomUtil.h"
#include "editing/FontSupport.h"

#include "platform/css/CCSSDataManager.h"
#include "platform/css/CCSSStyleAttribute.h"
#include "platform/dom/DocumentType.h"
#include "platform/dom/ElementType.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

using namespace zyn_fmt;

namespace {

const std::u16string kAlign = u"ALIGN";
const std::u16string kVAlign = u"VALIGN";
const std::u16string kHAlign = u"HALIGN";

// The value an alignment request writes (V) and the cell attribute it goes to (K).
struct AlignRequest {
    std::u16string value;
    std::u16string cellAttr;
};

AlignRequest requestOf(DomUtil::dom_align align) {
    switch (align) {
    case DomUtil::ALIGN_CLEAR_VERTICAL: return {u"", kVAlign};
    case DomUtil::ALIGN_CLEAR_HORIZONTAL: return {u"", kHAlign};
    case DomUtil::ALIGN_LEFT: return {u"left", kHAlign};
    case DomUtil::ALIGN_CENTER: return {u"center", kHAlign};
    case DomUtil::ALIGN_RIGHT: return {u"right", kHAlign};
    case DomUtil::ALIGN_TOP: return {u"top", kVAlign};
    case DomUtil::ALIGN_MIDDLE: return {u"middle", kVAlign};
    case DomUtil::ALIGN_BOTTOM: return {u"bottom", kVAlign};
    }
    return {};
}

bool isVertical(DomUtil::dom_align align) {
    return align == DomUtil::ALIGN_TOP || align == DomUtil::ALIGN_MIDDLE || align == DomUtil::ALIGN_BOTTOM;
}

// The element's declaration: in its page's document type, else in the DOM's own HTML type.
const ElementType* declarationOf(const Element* element) {
    if (const ElementType* type = element->getElementType()) return type;
    if (DocumentType* html = zynFindDocumentType(u"HTML")) return html->getElementType(element->getTagName());
    return nullptr;
}

// The tag-check questions for a CENTER or a TABLE: left and right go through a DIV ALIGN,
// centring through a CENTER.
bool wrapperAllowed(const DocumentType* dtd, DomUtil::dom_align align, const std::u16string& value) {
    if (!dtd) return true;
    if (align == DomUtil::ALIGN_LEFT || align == DomUtil::ALIGN_RIGHT)
        return DomUtBase::isAttrValueDefined(dtd, u"DIV", kAlign, value);
    if (align == DomUtil::ALIGN_CENTER) return DomUtBase::isTagDefined(dtd, u"CENTER");
    return true;
}

}  // namespace

namespace {

// What the walks up from a node answer while chgAlign collects the blocks of a selection.
// Nothing on the page changes then, and the walks from the nodes of the selection pass the
// same ancestors again and again (all of them, on a page where nothing carries the
// alignment). The selection is walked down the tree, so each walk starts below a node on the
// chain of the one before: a node's answer is its own step's, or else its parent's on that
// chain, and each node is asked once.
struct AskedWalks {
    struct Answer {
        int result;   // as the walk returns it
        Node* found;  // what it found, on success
    };
    using Chain = AncestorChain<Answer>;

    const DomUtil* toolbox;
    unsigned long changes;  // the page's change count when the answers began
    Chain existing;
    Chain wrapped;
};

thread_local AskedWalks* askedWalks = nullptr;

// Keeps the walks' answers for the toolbox while it lives.
class AskedWalksScope {
public:
    explicit AskedWalksScope(const DomUtil* toolbox) : previous_(askedWalks) {
        walks_.toolbox = toolbox;
        const Document* doc = toolbox->getDocument();
        walks_.changes = doc ? doc->getChangeCount() : 0;
        askedWalks = &walks_;
    }
    ~AskedWalksScope() { askedWalks = previous_; }
    AskedWalksScope(const AskedWalksScope&) = delete;
    AskedWalksScope& operator=(const AskedWalksScope&) = delete;

private:
    AskedWalks walks_;
    AskedWalks* previous_;
};

// A walk from `node` up its ancestors: `step` answers 0 to go on to the parent, or the walk's
// result (setting *found on success). With a chain of earlier answers, a node whose parent is
// on it takes the parent's answer when its own step goes on.
template <class Step>
int walkUp(Node* node, Node** found, AskedWalks::Chain* chain, Step&& step) {
    if (!chain) {
        for (Node* n = node; n; n = n->getParentNode())
            if (const int result = step(n)) return result;
        return 0;
    }
    using Answer = AskedWalks::Answer;
    const Answer answer = chain->of(
        node,
        [&](const Answer& parent, Node* n) -> Answer {
            const int result = step(n);
            return result ? Answer{result, result > 0 ? *found : nullptr} : parent;
        },
        [&](Node* start, AskedWalks::Chain::Entries& entries) {
            // No answered parent: the whole walk, every node passed taking its answer.
            std::vector<const Node*> passed;
            Answer whole{0, nullptr};
            for (Node* n = start; n; n = n->getParentNode()) {
                passed.push_back(n);
                if (const int result = step(n)) {
                    whole = {result, result > 0 ? *found : nullptr};
                    break;
                }
            }
            for (size_t i = passed.size(); i-- > 0;) entries.push_back({passed[i], whole});
        });
    if (answer.result > 0) *found = answer.found;
    return answer.result;
}

// What chgAlignLocal does on its way: the toolbox, the request and where the result goes.
struct AlignRun {
    DomUtil& tb;
    DomUtil::dom_align align;
    AlignRequest request;
    bool useCenter;
    bool apply;
    bool noToggle;
    Node** found;

    // A DIV gets ALIGN=V (an empty V removes it) and goes when no attribute is left;
    // answers the DIV, or its former parent when it went.
    Node* alignDiv(Element* div) const {
        if (request.value.empty())
            div->removeAttribute(kAlign);
        else
            div->setAttribute(kAlign, request.value);
        if (div->hasAttributes()) return div;
        Node* parent = div->getParentNode();
        tb.deleteOnlySpecifiedNode(div, false);
        return parent;
    }

    // A CENTER met by the walk (align 1, 2, 4 or 8). Answers the node that now stands for it.
    Node* alignCenter(Element* center) const {
        Node* parent = center->getParentNode();
        switch (align) {
        case DomUtil::ALIGN_CLEAR_HORIZONTAL:
            tb.deleteOnlySpecifiedNode(center, false);
            return parent;
        case DomUtil::ALIGN_LEFT:
        case DomUtil::ALIGN_RIGHT:
            if (Element* div = tb.replaceTag(EID_CENTER, EID_DIV, center, true, false)) return alignDiv(div);
            return center;
        case DomUtil::ALIGN_CENTER:
            if (noToggle) return center;
            // Un-centre. Under BODY the content must stay in a block unless it is all blocks.
            if (isKind(parent, EID_BODY) && !tb.isRemovableDiv(center)) {
                if (Element* div = tb.replaceTag(EID_CENTER, EID_DIV, center, true, false)) return div;
                return center;
            }
            tb.deleteOnlySpecifiedNode(center, false);
            return parent;
        default:
            return center;
        }
    }

    // Whether a TABLE is aligned as a whole: left and right through a DIV, centring through a
    // CENTER or a DIV (changeAlign); a second press of the same button removes it.
    bool takesTable(Element* table) const {
        DomUtil::DomUtTblAlign wanted;
        switch (align) {
        case DomUtil::ALIGN_LEFT: wanted = DomUtil::TBLALIGN_DIV_LEFT; break;
        case DomUtil::ALIGN_CENTER: wanted = DomUtil::TBLALIGN_CENTER; break;
        case DomUtil::ALIGN_RIGHT: wanted = DomUtil::TBLALIGN_DIV_RIGHT; break;
        default: return false;
        }
        if (!wrapperAllowed(tagCheckDtd(), align, request.value)) return false;
        *found = table;
        if (!apply) return true;
        if (!noToggle && tb.getAlign(table) == wanted) wanted = DomUtil::TBLALIGN_NONE;
        tb.changeAlign(table, wanted, useCenter);
        return true;
    }

    // The attribute an element takes for the request; empty when it takes none.
    std::u16string attributeFor(Element* element) const {
        const ElementType* type = declarationOf(element);
        if (!type) return {};
        const std::u16string& value = request.value;
        const std::u16string& cellAttr = request.cellAttr;
        if (value.empty()) {
            // Clearing: vertical alignment lives only in VALIGN; horizontal in HALIGN, else
            // ALIGN. Only an element that carries the attribute is taken.
            std::u16string attr;
            if (cellAttr == kVAlign) {
                if (type->getAttrType(kVAlign)) attr = kVAlign;
            } else if (type->getAttrType(kHAlign)) {
                attr = kHAlign;
            } else if (type->getAttrType(kAlign)) {
                attr = kAlign;
            }
            return !attr.empty() && element->hasAttribute(attr) ? attr : std::u16string();
        }
        if (const DocumentType* dtd = tagCheckDtd()) {
            const std::u16string tag = element->getTagName();
            if (!DomUtBase::isAttrValueDefined(dtd, tag, kAlign, value) &&
                !(cellAttr.size() && DomUtBase::isAttrValueDefined(dtd, tag, cellAttr, value)))
                return {};
        }
        std::u16string attr;
        if (type->getAttrType(kAlign)) attr = kAlign;
        if (!cellAttr.empty() && type->getAttrType(cellAttr)) attr = cellAttr;
        if (attr.empty() || !tb.canApplyAttributeValue(element, attr, value)) return {};
        return attr;
    }

    // Aligns an element through its own attribute (and the inline style that would override
    // it). Answers the element, or its former parent when an emptied DIV went.
    Node* alignElement(Element* element, const std::u16string& attr) const {
        const std::u16string& value = request.value;
        CCSSDataManager* css = tb.getCssMgr();
        if (cssMirroringOn(css)) {
            const CString property = css->GetOverwritePropertyNameIfStyleDefined(element, attr);
            if (!property.IsEmpty()) {
                CCSSStyleAttribute style;
                if (style.Set(css, element)) {
                    CString current;
                    const bool same = style.GetStyle(property, current) && equalsNoCase(current.str(), value);
                    if (value.empty() || (same && !noToggle))
                        style.ClearStyle(property);
                    else
                        style.SetStyle(property, value);
                    style.UpdateElement(true);
                }
            }
        }
        if (value.empty() || (!noToggle && equalsNoCase(element->getAttribute(attr), value)))
            element->removeAttribute(attr);
        else
            element->setAttribute(attr, value);
        if (isKind(element, EID_DIV) && !element->hasAttributes() && tb.isRemovableDiv(element)) {
            Node* parent = element->getParentNode();
            tb.deleteOnlySpecifiedNode(element, false);
            return parent;
        }
        return element;
    }

    // Step one: the first element at or above the node that takes the alignment.
    // 1 done, 0 nothing found, -1 refused.
    int alignExisting(Node* node) const {
        const DocumentType* dtd = tagCheckDtd();
        return walkUp(node, found, walks() ? &walks()->existing : nullptr, [&](Node* n) {
            Element* element = asElement(n);
            if (!element || !element->getParentNode()) return 0;
            switch (element->getElementID()) {
            case EID_INPUT:
                return 0;
            case EID_IMG:
            case EID_OBJECT:
            case EID_EMBED:
            case EID_APPLET:
                if (!isVertical(align)) return 0;
                break;
            case EID_LEGEND:
            case EID_CAPTION:
                if (align == DomUtil::ALIGN_CENTER || align == DomUtil::ALIGN_MIDDLE) return -1;
                break;
            case EID_TABLE:
                return takesTable(element) ? 1 : 0;
            case EID_CENTER:
                if (align != DomUtil::ALIGN_CLEAR_HORIZONTAL && align != DomUtil::ALIGN_LEFT &&
                    align != DomUtil::ALIGN_CENTER && align != DomUtil::ALIGN_RIGHT)
                    return 0;
                if (!wrapperAllowed(dtd, align, request.value)) return 0;
                *found = element;
                if (apply) *found = alignCenter(element);
                return 1;
            default:
                break;
            }
            const std::u16string attr = attributeFor(element);
            if (attr.empty() || (!element->hasStartTag() && !element->hasEndTag())) return 0;
            *found = element;
            if (apply) *found = alignElement(element, attr);
            return 1;
        });
    }

    // The answers kept while the blocks of a selection are collected; none when the walks
    // change the page, or once it has changed.
    AskedWalks* walks() const {
        if (apply || !askedWalks || askedWalks->toolbox != &tb) return nullptr;
        const Document* doc = tb.getDocument();
        return doc && askedWalks->changes == doc->getChangeCount() ? askedWalks : nullptr;
    }

    // Step two: nothing takes the alignment; the node (or the nearest ancestor that may be
    // wrapped) goes into a new DIV ALIGN=V, or a CENTER.
    bool wrap(Node* node) const {
        // The step on one node: 1 done, 0 on to the parent, -1 failed.
        return walkUp(node, found, walks() ? &walks()->wrapped : nullptr, [&](Node* n) {
            if (!isContent(n)) return 0;
            if (isKind(n, EID_DIV)) {
                *found = apply ? alignDiv(static_cast<Element*>(n)) : n;
                return 1;
            }
            if (isKind(n, EID_CENTER)) {
                *found = n;
                if (align != DomUtil::ALIGN_CENTER && apply) *found = centerToDiv(static_cast<Element*>(n));
                return 1;
            }
            Element* parent = asElement(n->getParentNode());
            if (!parent) return 0;
            if (isKind(parent, EID_DIV)) {
                if (apply) alignDiv(parent);
                *found = n;
                return 1;
            }
            if (isKind(parent, EID_CENTER)) {
                *found = parent;
                if (align != DomUtil::ALIGN_CENTER && apply) *found = centerToDiv(parent);
                return 1;
            }
            const bool center = align == DomUtil::ALIGN_CENTER && useCenter;
            Element* wrapper = tb.createElementbyId(center ? EID_CENTER : EID_DIV);
            if (!wrapper) return -1;
            if (apply && !center) wrapper->setAttribute(kAlign, request.value);
            if (parent->canContain(wrapper) && wrapper->canContain(n)) {
                if (apply) {
                    if (!tb.insertParent(n, wrapper)) {
                        tb.deleteNodes(wrapper);
                        return -1;
                    }
                } else {
                    tb.deleteNodes(wrapper);
                }
                // Asked only, the node is what the wrapper would go around: its parent holds
                // more (neighbouring CENTERs, the whole BODY) and would be aligned instead.
                *found = n->isText() && apply ? static_cast<Node*>(parent) : n;
                return 1;
            }
            tb.deleteNodes(wrapper);
            return 0;
        }) > 0;
    }

    // A CENTER becomes a DIV with the alignment.
    Node* centerToDiv(Element* center) const {
        Element* div = tb.replaceTag(EID_CENTER, EID_DIV, center, true, false);
        return div ? alignDiv(div) : center;
    }
};

}  // namespace

bool DomUtil::chgAlignLocal(Node* node, dom_align align, bool useCenter, Node** found, bool apply,
                            bool noToggle) {
    Node* scratch = nullptr;
    if (!found) found = &scratch;
    *found = nullptr;
    if (!node || isEmptyText(node) || node->getNodeType() == Node::COMMENT_NODE || isKind(node, EID_SCRIPT))
        return false;
    const AlignRun run{*this, align, requestOf(align), useCenter, apply, noToggle, found};

    const int existing = run.alignExisting(node);
    if (existing != 0) return existing > 0;

    // Nothing carries the alignment: a wrapper is made, if the page may have one. Clearing
    // needs none.
    const std::u16string& value = run.request.value;
    if (value.empty() || !canApplyAttributeValue(EID_DIV, kAlign, value)) return false;
    if (!wrapperAllowed(tagCheckDtd(), align, value)) return false;
    return run.wrap(node);
}

bool DomUtil::chgAlign(dom_align align, bool useCenter, Node** found, bool apply, Node* node,
                       int offset) {
    Node* scratch = nullptr;
    if (!found) found = &scratch;
    *found = nullptr;
    bool selected = false;
    if (!node) selected = isSelection(&node, offset);
    if (!selected) {
        if (!node || offset < 0) return false;
        return chgAlignLocal(node, align, useCenter, found, apply, false);
    }

    ZynNodeArray collected;
    Node* common = nullptr;
    bool result = false;
    {
        const AskedWalksScope walks(this);
        result = selectFunc(FUNC_CAN_ALIGN, collected, &common, false, 0, false, align, true, nullptr, nullptr);
    }
    // The blocks are held while they are aligned: aligning one may replace or remove another.
    // A block the walk gives twice is aligned once. A set tells the repeats: a look at every
    // block kept so far would make a page of many thousands of paragraphs cost their square.
    std::vector<NodeRef> blocks;
    std::unordered_set<const Node*> kept;
    for (int i = 0; i < collected.GetSize(); ++i) {
        Node* block = collected.GetAt(i);
        if (block && kept.insert(block).second) blocks.emplace_back(block);
    }
    if (!apply) {
        if (!blocks.empty()) *found = blocks.front().get();
        return result;
    }
    const NodeRef commonRef(common);
    if (common && std::any_of(blocks.begin(), blocks.end(),
                              [&](const NodeRef& b) { return b->getParentNode() == common; })) {
        if (chgAlignLocal(common, align, useCenter, found, true, true)) return true;
    }
    bool last = false;
    for (const NodeRef& block : blocks) {
        if (!block->getAncestorDocument()) continue;  // went with an earlier block
        last = chgAlignLocal(block.get(), align, useCenter, found, true, true);
    }
    return last;
}

bool DomUtil::changeAlign(Element* element, DomUtTblAlign align, bool useCenter) {
    if (!element) return false;
    static const int kHolders[] = {EID_CENTER, EID_DIV, EID_TD, EID_TH};
    Element* holder = isTagExistEx(kHolders, 4, element, true, false);
    const bool inCenter = isKind(holder, EID_CENTER);
    const bool inDiv = isKind(holder, EID_DIV);
    // Only the nearest CENTER or DIV is taken out: those further up align other content too.
    auto dropCenter = [&]() {
        if (inCenter) deleteOnlySpecifiedNode(holder, false);
    };
    auto clearDiv = [&]() {
        if (!inDiv) return;
        holder->removeAttribute(kAlign);
        if (!holder->hasAttributes()) deleteOnlySpecifiedNode(holder, false);
    };

    switch (align) {
    case TBLALIGN_NONE:
        dropCenter();
        clearDiv();
        element->removeAttribute(kAlign);
        return true;
    case TBLALIGN_DIV_LEFT:
    case TBLALIGN_DIV_RIGHT: {
        dropCenter();
        element->removeAttribute(kAlign);
        Element* div = inDiv ? holder : insertParent(element, EID_DIV, false);
        if (!div) return false;  // nowhere to put a wrapper
        div->setAttribute(kAlign, align == TBLALIGN_DIV_LEFT ? u"left" : u"right");
        return true;
    }
    case TBLALIGN_CENTER:
        // The element's own ALIGN would float it to one side inside the centred block.
        element->removeAttribute(kAlign);
        if (inDiv) {
            holder->setAttribute(kAlign, u"center");
        } else if (useCenter) {
            if (!inCenter && !insertParent(element, EID_CENTER, false)) return false;
        } else {
            Element* div = insertParent(element, EID_DIV, false);
            if (!div) return false;
            div->setAttribute(kAlign, u"center");
        }
        return true;
    case TBLALIGN_LEFT:
    case TBLALIGN_RIGHT:
        dropCenter();
        clearDiv();
        element->setAttribute(kAlign, align == TBLALIGN_LEFT ? u"left" : u"right");
        return true;
    }
    return false;
}

DomUtil::DomUtTblAlign DomUtil::getAlign(Element* element) const {
    if (!element) return TBLALIGN_NONE;
    static const int kHolders[] = {EID_CENTER, EID_DIV, EID_TD, EID_TH};
    Element* holder = isTagExistEx(kHolders, 4, element, true, false);
    if (isKind(holder, EID_CENTER)) return TBLALIGN_CENTER;
    if (isKind(holder, EID_DIV)) {
        const std::u16string value = holder->getAttribute(kAlign);
        if (equalsNoCase(value, u"left")) return TBLALIGN_DIV_LEFT;
        if (equalsNoCase(value, u"right")) return TBLALIGN_DIV_RIGHT;
        if (equalsNoCase(value, u"center")) return TBLALIGN_CENTER;
        return TBLALIGN_NONE;
    }
    const std::u16string own = element->getAttribute(kAlign);
    if (equalsNoCase(own, u"left")) return TBLALIGN_LEFT;
    if (equalsNoCase(own, u"right")) return TBLALIGN_RIGHT;
    return TBLALIGN_NONE;
}
