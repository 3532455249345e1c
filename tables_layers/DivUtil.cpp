/*
 * Answers questions about positioned elements (layers) in a DOM tree: what a layer holds, which
 * layer encloses a node, how layers stack, what rectangle they cover and where a caret can stand.
 * _divStat is the central classifier; it judges a layer by its direct children, and the caret,
 * group rectangle and description functions branch on its answer. The collectors walk a subtree in
 * document order into a list or a nested tree, optionally ordered through a CSS manager. The
 * z-index functions work through a CSS manager or a document utility and share kNoZindex as the
 * value for "not declared". Nothing is kept between calls.
 */
#include "platform/windows/ResourceIds.h"
#include "tables_layers/DivUtil.h"

#include "document/QelHTMLDocUtil.h"
#include "platform/css/CCSSDataManager.h"
#include "platform/css/CCSSStyleAttribute.h"
#include "platform/dom/CharacterData.h"
#include "platform/dom/Document.h"
#include "platform/dom/Element.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/layout/LayLayouter.h"
#include "platform/toolkit/QelAdapter.h"

#include <vector>

namespace DivUtil {

namespace {

// Null for a null node as well as for a text or other non-element node, so callers can pass
// whatever they hold and test one result.
Element* elementOf(Node* node) {
    return node && node->getNodeType() == Node::ELEMENT_NODE ? static_cast<Element*>(node) : nullptr;
}

bool isElement(const Node* node, int elementId) {
    return node && node->getNodeType() == Node::ELEMENT_NODE &&
           static_cast<const Element*>(node)->getElementID() == elementId;
}

// The element type does not matter: a positioned TABLE or IMG counts as a layer just as a DIV
// does.
bool isPositionedElement(const Node* node) {
    return node && node->getNodeType() == Node::ELEMENT_NODE && node->isAbsolute();
}

bool isBlankText(const Node* node) {
    return node->getNodeType() == Node::TEXT_NODE && static_cast<const Text*>(node)->isSpaceText();
}

// The leading integer as _wtoi reads it: white space, a sign, digits; 0 without digits.
int leadingInt(const CString& value) {
    const std::u16string& s = value.str();
    size_t i = 0;
    while (i < s.size() && (s[i] == u' ' || s[i] == u'\t' || s[i] == u'\r' || s[i] == u'\n')) ++i;
    bool negative = false;
    // At most one sign is taken: "+-5" stops at the minus and reads as 0.
    if (i < s.size() && (s[i] == u'-' || s[i] == u'+')) negative = s[i++] == u'-';
    long long v = 0;
    for (; i < s.size() && s[i] >= u'0' && s[i] <= u'9'; ++i) {
        v = v * 10 + (s[i] - u'0');
        // Capping inside the loop keeps a long run of digits from overflowing. The cap is
        // 2147483648, one above INT32_MAX, so that "-2147483648" survives the negation below; a
        // positive "99999999999" is held at the cap and the last clamp brings it to 2147483647.
        if (v > 0x80000000LL) v = 0x80000000LL;
    }
    if (negative) v = -v;
    return int(std::clamp<long long>(v, INT32_MIN, INT32_MAX));
}

// Only an empty value and "auto" mean no z-index. Other text without leading digits reads as 0,
// which is a real z-index here.
int zIndexOfText(const CString& value) {
    if (value.IsEmpty() || value == u"auto") return kNoZindex;
    return leadingInt(value);
}

// The reverse of zIndexOfText: kNoZindex becomes empty text, which the utility-based _setDivZindex
// relies on to remove the property.
CString zIndexText(int zIndex) {
    CString text;
    if (zIndex != kNoZindex) text.Format(u"%d", zIndex);
    return text;
}

// Pre-order over the subtree of `node` (the node first, then its children in order).
template <class Visit>
bool walkPositioned(Node* node, bool skipSelf, Visit visit) {
    if (!node) return false;
    // A true answer from `visit` ends the whole walk, and that true travels up through every level
    // of the recursion.
    if (!skipSelf && isPositionedElement(node))
        if (visit(static_cast<Element*>(node))) return true;
    // skipSelf concerns the starting node alone, so the children are passed false. The walk also
    // goes on below a layer it has reported, so nested layers are visited too.
    for (Node* child = node->getFirstChild(); child; child = child->getNextSibling())
        if (walkPositioned(child, false, visit)) return true;
    return false;
}

}  // namespace

// ---- Structure -------------------------------------------------------------------------------

Element* _getSingleChildElement(Node* node) {
    // Blank text between tags is ignored, but a second element, real text or any other node such
    // as a comment makes the answer null. Callers can therefore take a non-null result as the
    // whole content of the node.
    if (!elementOf(node)) return nullptr;
    Element* single = nullptr;
    for (Node* child = node->getFirstChild(); child; child = child->getNextSibling()) {
        if (child->getNodeType() == Node::ELEMENT_NODE) {
            if (single) return nullptr;
            single = static_cast<Element*>(child);
        } else if (!isBlankText(child)) {
            return nullptr;
        }
    }
    return single;
}

// A single child that is itself positioned is refused: a layer holding another layer is a group,
// not one object with a layer around it.
Element* _getDivSingleChildEle(Node* node) {
    if (!isPositionedElement(node)) return nullptr;
    Element* child = _getSingleChildElement(node);
    return child && !child->isAbsolute() ? child : nullptr;
}

// Accepts a table, or a DIV whose whole content is a table. _divStat uses this narrower test to
// tell DIVSTAT_TABLE from DIVSTAT_UNITED, and a null node gives false.
bool _isDivUnitedChildCandidateWithCursor(Node* node) {
    if (isElement(node, EID_TABLE)) return true;
    return isElement(node, EID_DIV) && isElement(_getSingleChildElement(node), EID_TABLE);
}

bool _isDivUnitedChildCandidate(Node* node) {
    Element* element = elementOf(node);
    if (!element) return false;
    if (_isDivUnitedChildCandidateWithCursor(node)) return true;
    switch (element->getElementID()) {
    case EID_A:
        // A link qualifies when a single image is its only child; any other link has to be a
        // rollover.
        if (element->getChildLength() == 1 && isElement(element->getFirstChild(), EID_IMG)) return true;
        return element->isRollOver();
    case EID_APPLET:
    case EID_EMBED:
    case EID_HR:
    case EID_IMG:
    case EID_OBJECT:
    case EID_ZYN_ARTOBJ:
        return true;
    case EID_DIV: {
        CString id = element->getAttribute(u"id");
        // A DIV is accepted by its id prefix in any letter case, so "revazo1" passes, while an id
        // shorter than six characters fails before the comparison.
        return id.GetLength() >= 6 && id.Left(6).CompareNoCase(u"REVAZO") == 0;
    }
    default:
        return false;
    }
}

Element* _getDivUnitedChild(Node* node) {
    Element* child = _getDivSingleChildEle(node);
    return child && _isDivUnitedChildCandidate(child) ? child : nullptr;
}

// Goes from the united child to the object inside its wrapper: a layer holding a DIV around a
// TABLE gives the TABLE, and one holding a link around an IMG gives the IMG. Without such a
// wrapper the united child itself is the answer.
Element* _getDivUnitedChildTarget(Node* node) {
    Element* target = _getDivUnitedChild(node);
    if (!target) return nullptr;
    // For a rollover the first element child takes the place of the target before the wrapper test
    // below, so that test looks inside the child. A rollover without element children stays the
    // target.
    if (target->isRollOver())
        for (Node* child = target->getFirstChild(); child; child = child->getNextSibling())
            if (child->getNodeType() == Node::ELEMENT_NODE) {
                target = static_cast<Element*>(child);
                break;
            }
    Element* inner = _getSingleChildElement(target);
    if (target->getElementID() == EID_DIV && isElement(inner, EID_TABLE)) return inner;
    if (target->getElementID() == EID_A && isElement(inner, EID_IMG)) return inner;
    return target;
}

int _divStat(Node* node) {
    if (!isPositionedElement(node)) return DIVSTAT_NOT_LAYER;
    bool text = false;
    int elements = 0;
    Node* only = nullptr;
    for (Node* child = node->getFirstChild(); child; child = child->getNextSibling()) {
        if (child->getNodeType() == Node::ELEMENT_NODE) {
            // One positioned direct child settles the matter at once, whatever text or elements
            // stand beside it. A layer deeper inside an ordinary child does not make a group.
            if (child->isAbsolute()) return DIVSTAT_GROUP;
            ++elements;
            only = child;
        } else if (child->getNodeType() == Node::TEXT_NODE && !isBlankText(child)) {
            text = true;
        }
    }
    // An empty layer has no elements and so is free, as is one with real text or with several
    // elements. Node types other than elements and text are not counted.
    if (text || elements != 1) return DIVSTAT_FREE;
    // The table test has to come first: _isDivUnitedChildCandidate accepts tables as well, so in
    // the other order DIVSTAT_TABLE would never be returned.
    if (_isDivUnitedChildCandidateWithCursor(only)) return DIVSTAT_TABLE;
    if (_isDivUnitedChildCandidate(only)) return DIVSTAT_UNITED;
    return DIVSTAT_FREE;
}

// The search starts at the node itself, so a layer is its own answer.
Element* _queryDirectParentDiv(Node* node) {
    for (Node* n = node; n; n = n->getParentNode())
        if (isPositionedElement(n)) return static_cast<Element*>(n);
    return nullptr;
}

// Finds the outermost layer below BODY, where _queryDirectParentDiv finds the innermost: for text
// in a layer nested in another, this gives the outer one.
Element* _queryRootDiv(Node* node) {
    std::vector<Node*> path;
    for (Node* n = node; n; n = n->getParentNode()) path.push_back(n);
    bool belowBody = false;
    for (auto it = path.rbegin(); it != path.rend(); ++it) {
        // The path is read from the root down. Testing before belowBody is set keeps BODY itself
        // out even when it is positioned, and a node without a BODY above it gives null.
        if (belowBody && isPositionedElement(*it)) return static_cast<Element*>(*it);
        if (isElement(*it, EID_BODY)) belowBody = true;
    }
    return nullptr;
}

bool _canHaveDivCursor(Node* node) {
    if (!node) return false;
    int state = _divStat(node);
    if (state == DIVSTAT_FREE) return true;
    // A node that is itself a layer is decided by its own state: only a free one takes the caret.
    // Only nodes that are not layers go on to be judged by the layer around them.
    if (state != DIVSTAT_NOT_LAYER) return false;
    Element* layer = _queryDirectParentDiv(node);
    if (!layer) return false;
    switch (_divStat(layer)) {
    case DIVSTAT_FREE:
        return true;
    case DIVSTAT_TABLE:
        // Inside the table, not beside it.
        return layer != node->getParentNode();
    default:
        return false;
    }
}

bool _canHaveDivCursor(CQelHTMLDoc& document, Node* node) {
    // A null node stands for the current caret position. If there is no utility to supply it, the
    // node stays null and the answer is false.
    if (!node) {
        CQelHTMLDocUtil* util = CQelAdapter::getDocUtil(document);
        int offset = 0;
        node = util ? util->getCursorPos(offset) : nullptr;
    }
    return _canHaveDivCursor(node);
}

bool _isEmptyDiv(Node* node, CQelHTMLDoc* document) {
    if (!isPositionedElement(node) || !isElement(node, EID_DIV)) return false;
    // Any child other than blank text, even an element with nothing in it, makes the layer
    // non-empty.
    for (Node* child = node->getFirstChild(); child; child = child->getNextSibling())
        if (!isBlankText(child)) return false;
    CQelHTMLDocUtil* util = document ? CQelAdapter::getDocUtil(document) : nullptr;
    // Without a document utility the size cannot be read, so blank content alone decides. With
    // one, a blank layer that has a width or a height does not count as empty.
    if (!util) return true;
    Element* element = static_cast<Element*>(node);
    return util->getCssValueEx(element, u"width").IsEmpty() &&
           util->getCssValueEx(element, u"height").IsEmpty();
}

bool _hasSize(Node* node, CQelHTMLDoc& document) {
    Element* element = elementOf(node);
    CQelHTMLDocUtil* util = CQelAdapter::getDocUtil(document);
    if (!element || !util) return false;
    return !util->getCssValueEx(element, u"width").IsEmpty() ||
           !util->getCssValueEx(element, u"height").IsEmpty();
}

// ---- Ids and z-index -------------------------------------------------------------------------

CString _getDivID(Node* node) {
    Element* element = elementOf(node);
    return element ? CString(element->getAttribute(u"ID")) : CString();
}

void _setDivID(Node* node, const char16_t* id) {
    // A null id is written as an empty attribute value; the attribute is not removed.
    if (Element* element = elementOf(node)) element->setAttribute(u"ID", id ? id : u"");
}

int _getDivZindex(const CCSSDataManager* manager, Node* node) {
    Element* element = elementOf(node);
    if (!element) return kNoZindex;
    CString value;
    CCSSStyleAttribute style;
    // The cast only satisfies the signature of Set; this function just reads. When Set fails,
    // `value` stays empty and the result is kNoZindex.
    if (style.Set(const_cast<CCSSDataManager*>(manager), element)) style.GetStyle(u"z-index", value);
    return zIndexOfText(value);
}

int _getDivZindex(CQelHTMLDocUtil* util, Node* node) {
    Element* element = elementOf(node);
    if (!element || !util) return kNoZindex;
    return zIndexOfText(util->getCssValueEx(element, u"z-index"));
}

int _getDivZindex(CQelHTMLDoc& document, Node* node) {
    return _getDivZindex(CQelAdapter::getDocUtil(document), node);
}

bool _setDivZindex(CCSSDataManager* manager, Node* node, int zIndex) {
    Element* element = elementOf(node);
    CCSSStyleAttribute style;
    if (!element || !style.Set(manager, element)) return false;
    // kNoZindex has to clear the property rather than be written as a number, so that a later read
    // gives kNoZindex again.
    if (zIndex == kNoZindex) style.ClearStyle(u"z-index");
    else style.SetStyle(u"z-index", zIndexText(zIndex));
    style.UpdateElement(true);
    return true;
}

bool _setDivZindex(CQelHTMLDocUtil* util, Node* node, int zIndex) {
    Element* element = elementOf(node);
    if (!element || !util) return false;
    // An empty value removes the property.
    return util->setCssValue(element, u"z-index", zIndexText(zIndex));
}

bool _setDivZindex(CQelHTMLDoc& document, Node* node, int zIndex) {
    return _setDivZindex(CQelAdapter::getDocUtil(document), node, zIndex);
}

// ---- Collections -----------------------------------------------------------------------------

bool _getElementAbs(ZynElementArray& list, Node* node, bool firstOnly, bool skipSelf) {
    // Matches are added to whatever the list already holds; the result tells whether this call
    // found one.
    bool found = false;
    walkPositioned(node, skipSelf, [&](Element* element) {
        list.Add(element);
        found = true;
        // With firstOnly the first match ends the walk, so at most one element is added.
        return firstOnly;
    });
    return found;
}

namespace {

// Builds a tree that mirrors only the nesting of layers. `place` inserts an element into a level
// and returns the level for what lies beneath it; ordinary elements add no level, so their layers
// attach to the nearest layer above. For BODY, a plain DIV, an outer layer and an inner layer,
// each inside the one before, the tree is root, outer, inner.
template <class Tree, class Place>
bool buildTree(Tree& tree, Node* node, bool firstOnly, bool skipSelf, Place place) {
    if (!node) return false;
    Tree* level = &tree;
    bool found = false;
    if (!skipSelf && isPositionedElement(node)) {
        level = place(tree, static_cast<Element*>(node));
        // Returns before the children are visited, so firstOnly yields a single entry with nothing
        // below it.
        if (firstOnly) return true;
        found = true;
    }
    for (Node* child = node->getFirstChild(); child; child = child->getNextSibling()) {
        if (buildTree(*level, child, firstOnly, false, place)) {
            found = true;
            if (firstOnly) break;
        }
    }
    return found;
}

}  // namespace

bool _getElementAbs(ElementTree& tree, Node* node, CCSSDataManager* manager, bool firstOnly,
                    bool skipSelf) {
    // With a manager, the layers of one level are placed in LayerGreater order as they are
    // inserted; without one they are added as the walk meets them.
    if (manager) {
        LayerGreater greater(manager);
        return buildTree(tree, node, firstOnly, skipSelf, [&](ElementTree& level, Element* element) {
            return level.addChildSorted(element, greater);
        });
    }
    return buildTree(tree, node, firstOnly, skipSelf,
                     [](ElementTree& level, Element* element) { return level.addChild(element); });
}

bool _getElementAbs(ElementTree& tree, Node* node, CQelHTMLDoc* document, bool firstOnly,
                    bool skipSelf) {
    // Without a document or its utility the manager is null, and the tree is then built unsorted.
    CQelHTMLDocUtil* util = document ? CQelAdapter::getDocUtil(document) : nullptr;
    return _getElementAbs(tree, node, util ? util->getCssDataManager() : nullptr, firstOnly, skipSelf);
}

bool _getElementAbs(zynVecTree<Element*>& tree, Node* node, bool firstOnly, bool skipSelf) {
    return buildTree(tree, node, firstOnly, skipSelf, [](zynVecTree<Element*>& level, Element* element) {
        return level.addChild(element);
    });
}

// Collects only the topmost layers of the subtree. Unlike the other collectors, it recognises a
// layer by the `position` value read through the CSS manager, not by isAbsolute.
bool _getDirectElementAbs(zynList<Element*>& list, Node* node, CCSSDataManager* manager,
                          bool skipSelf) {
    Element* element = elementOf(node);
    if (!element) return false;
    if (!skipSelf) {
        CString position;
        CCSSStyleAttribute style;
        if (style.Set(manager, element)) style.GetStyle(u"position", position);
        if (position.CompareNoCase(u"absolute") == 0) {
            list.push_back(element);
            // Returning here without visiting the children is what keeps nested layers out of the
            // list.
            return true;
        }
    }
    bool found = false;
    // The recursive call stands to the left of `|| found` so that it runs for every child; the
    // other way round, the search would stop after the first child with a layer.
    for (Node* child = node->getFirstChild(); child; child = child->getNextSibling())
        found = _getDirectElementAbs(list, child, manager, false) || found;
    return found;
}

// Layers that LayerGreater ranks as equal keep their order in the list, which is document order
// when _getDirectElementAbs filled it.
void _sortByZindex(zynList<Element*>& list, CCSSDataManager* manager) {
    // std::list::sort is a stable merge sort.
    list.sort(LayerGreater(manager));
}

// ---- Geometry and caret ----------------------------------------------------------------------

CRect _getGroupContainerRect(const Node* node, LayLayouter* layouter) {
    CRect rect;
    if (!layouter || !isPositionedElement(node)) return rect;
    layouter->getNodeRect(node, &rect);
    // Only a group extends beyond its own rectangle here; for the other kinds the layouter's
    // answer is final. The cast is needed because _divStat takes a non-const node, though it only
    // reads it.
    if (_divStat(const_cast<Node*>(node)) != DIVSTAT_GROUP) return rect;
    for (Node* child = node->getFirstChild(); child; child = child->getNextSibling())
        if (isPositionedElement(child)) {
            // The recursion lets groups within groups contribute their full extent. A rectangle of
            // (0,0,100,100) joined with an inner (80,80,150,120) becomes (0,0,150,120).
            CRect inner = _getGroupContainerRect(child, layouter);
            CRect both;
            both.UnionRect(rect, inner);
            rect = both;
        }
    return rect;
}

namespace {

// The caret walk of the first (forward) or last (backward) caret position in a layer. A
// scratch text asks the DOM where text may stand; it is deleted before the answer.
bool divCursorPos(Node* layer, bool last, Node*& outNode, int& outOffset) {
    // Both outputs are set before the first early return, so a false answer leaves a null node and
    // offset 0.
    outNode = nullptr;
    outOffset = 0;
    if (!layer) return false;
    Document* doc = layer->getOwnerDocument();
    if (!doc) return false;
    Text* scratch = doc->createTextNode(u"aaa");
    Node* node = layer;
    int offset = 0;
    for (;;) {
        // The first node that may hold text ends the walk. If its edge child is text, the caret
        // goes into that text: for the last position in "abc" that is offset 3. Otherwise the
        // offset counts children, so the last position in a node with two children ending in an
        // image is 2, after the image.
        if (scratch && node->canContain(scratch)) {
            Node* edge = last ? node->getLastChild() : node->getFirstChild();
            if (!edge) offset = 0;
            else if (edge->getNodeType() == Node::TEXT_NODE) {
                node = edge;
                offset = last ? static_cast<Text*>(edge)->getLength() : 0;
            } else {
                offset = last ? node->getChildLength() : 0;
            }
            break;
        }
        if (node->hasChildNodes()) {
            node = last ? node->getLastChild() : node->getFirstChild();
            continue;
        }
        // Reached only when the layer can neither hold text nor has children; the layer itself
        // with offset 0 is then the answer.
        if (node == layer) {
            offset = 0;
            break;
        }
        Node* step = nullptr;
        // From a dead end, climbs until some ancestor has a sibling in the walking direction.
        // Stopping at the layer keeps the caret from ending up outside it.
        for (Node* n = node; n && n != layer; n = n->getParentNode()) {
            step = last ? n->getPreviousSibling() : n->getNextSibling();
            if (step) break;
        }
        // Every branch has been tried, so the layer itself serves as the fallback. The caller
        // still gets true; false is kept for a null layer or one without an owner document.
        if (!step) {
            node = layer;
            offset = 0;
            break;
        }
        node = step;
    }
    // The walk leaves its loop only by `break`, so each way out passes here and the scratch text
    // does not stay behind in the document.
    if (scratch) doc->deleteNodes(scratch);
    outNode = node;
    outOffset = offset;
    return true;
}

}  // namespace

bool _getDivFirstCursorPos(Node* layer, Node*& node, int& offset) {
    return divCursorPos(layer, false, node, offset);
}

bool _getDivLastCursorPos(Node* layer, Node*& node, int& offset) {
    return divCursorPos(layer, true, node, offset);
}

bool _getDivCursorPos(Node* layer, bool last, Node*& node, int& offset) {
    return divCursorPos(layer, last, node, offset);
}

void _getLayerDesc(CString& out, Node* layer) {
    UINT id = IDS_LAYER_DESC;
    Element* target = _getDivUnitedChildTarget(layer);
    // No target means the layer does not hold one recognised object: it is described as a group
    // when it has layers directly inside, else by the general text.
    if (!target) {
        id = _divStat(layer) == DIVSTAT_GROUP ? IDS_LAYER_DESC_GROUP : IDS_LAYER_DESC;
    } else if ((target->getElementID() == EID_A || target->getElementID() == EID_IMG) &&
               target->isRollOver()) {
        // Rollovers are decided before the switch, where a rollover image would otherwise be
        // described as a plain image.
        id = IDS_LAYER_DESC_ROLLOVER;
    } else {
        switch (target->getElementID()) {
        case EID_APPLET: id = IDS_LAYER_DESC_APPLET; break;
        case EID_EMBED: id = IDS_LAYER_DESC_PLUGIN; break;
        case EID_HR: id = IDS_LAYER_DESC_HR; break;
        case EID_IMG: id = IDS_LAYER_DESC_IMAGE; break;
        case EID_OBJECT: id = IDS_LAYER_DESC_OBJECT; break;
        case EID_TABLE: id = IDS_LAYER_DESC_TABLE; break;
        case EID_ZYN_ARTOBJ: id = IDS_LAYER_DESC_ART_OBJECT; break;
        // Takes the remaining targets, such as a link that is no rollover and has more than an
        // image in it, or a DIV accepted by its id.
        default: id = IDS_LAYER_DESC; break;
        }
    }
    out.LoadString(id);
}

}  // namespace DivUtil
