// DomUtil: the selection dispatcher. selectFunc splits the text nodes at the two ends of the
// selection, runs one step (indent, align, font size, modify font, text direction, or the
// collecting forms of indent and align) over every node between them, and selects the same
// content again. selectionFunction is the step on one node and, below it, its children.
#include "editing/DomUtil.h"

#include "editing/NodePlacement.h"
#include "editing/SelectionHelpers.h"
#include "platform/windows/Services.h"

#include <algorithm>
#include <vector>

using namespace zyn_sel;

namespace {

const int kElementOrText[] = {Node::ELEMENT_NODE, Node::TEXT_NODE};

bool isFontStep(DomUtil::funcId id) {
    return id == DomUtil::FUNC_LARGER_FONT || id == DomUtil::FUNC_SMALLER_FONT ||
           id == DomUtil::FUNC_MODIFY_FONT;
}

// The nodes the step handles: elements and texts with characters.
bool isStepNode(const Node* n) {
    if (!n) return false;
    if (n->isElement()) return true;
    return n->isText() && static_cast<const Text*>(n)->getLength() > 0;
}

// Adds a collected node, leaving out a repeat of the node collected just before (the texts
// of one block all find that block).
void collect(ZynNodeArray& changed, Node* node) {
    if (!node) return;
    if (changed.GetSize() > 0 && changed.GetAt(changed.GetSize() - 1) == node) return;
    changed.Add(node);
}

}  // namespace

bool DomUtil::selectFunc(funcId id, bool descendAll, int elementId, bool splitEdges,
                         dom_align align, bool useCenter, Element* model, Element* removeModel) {
    ZynNodeArray changed;
    Node* common = nullptr;
    return selectFunc(id, changed, &common, descendAll, elementId, splitEdges, align, useCenter,
                      model, removeModel);
}

bool DomUtil::selectFunc(funcId id, ZynNodeArray& changed, Node** common, bool descendAll,
                         int elementId, bool splitEdges, dom_align align, bool useCenter,
                         Element* model, Element* removeModel) {
    if (common) *common = nullptr;
    Document* doc = getDocument();
    const Document::Selection* sel = getFirstSelection();
    if (!doc || !sel || !sel->getStartNode() || !sel->getEndNode()) return false;
    // The selection's nodes are held: the document's selection list changes below.
    NodeRef startHold(sel->getStartNode());
    NodeRef endHold(sel->getEndNode());
    Node* S = startHold.get();
    Node* E = endHold.get();
    int so = std::max(0, sel->getStartOffset());
    int eo = std::max(0, sel->getEndOffset());
    if (sel->isCollapsed()) {
        setLayoutCursor(S, so);
        return false;
    }

    // Modify font inside an element that already carries the model's attributes: done.
    if (id == FUNC_MODIFY_FONT) {
        Node* ca = doc->getCommonAncestor(S, E);
        Element* enclosing = isTagExist(elementId, ca, true);
        if (enclosing && (!removeModel || !removeModel->hasAttributes()) &&
            isSameAttribute(enclosing, model))
            return false;
    }

    // Edge splitting: the start text keeps the selected part from its first character, the
    // end text ends where the selection ends. A split at a text's own edge would only add an
    // empty text, so it is left out.
    if (splitEdges) {
        if (Text* st = asText(S)) {
            so = std::min(so, st->getLength());
            if (so > 0) {
                if (Text* head = splitText(st, so, true)) {
                    int cut = head->getLength();
                    if (S == E) eo = std::max(0, eo - cut);
                    else if (st->getParentNode() == E) eo += 1;
                    so = 0;
                }
            }
        }
        if (Text* et = asText(E)) {
            eo = std::min(eo, et->getLength());
            if (eo < et->getLength()) {
                if (Text* tail = splitText(et, eo, false)) {
                    eo = et->getLength();
                    setLayoutCursor(tail, 0);
                }
            }
        }
    }

    int realOffset = 0;
    Node* Sp = getRealNode(S, so, &realOffset, false);
    Node* Ep = getRealNode(E, eo, &realOffset, true);
    Node* startChild = nullptr;
    Node* endChild = nullptr;
    Node* ca = doc->getCommonAncestor(Sp, Ep, &startChild, &endChild);
    if (common) *common = ca;

    bool any = false;
    // The per-node step over a run of siblings first..last, in order. The next node is taken
    // before the step, which may wrap, break or merge the current one.
    auto walk = [&](Node* first, Node* last) {
        NodeRef current(first);
        while (current) {
            Node* n = current.get();
            bool isLast = n == last || !last;
            NodeRef next(isLast ? nullptr : getNextNodeEx(n, kElementOrText, 2));
            if (selectionFunction(changed, n, Sp, Ep, id, descendAll, elementId, align, useCenter,
                                  true, model, removeModel))
                any = true;
            if (isLast || !next || !next->getParentNode()) break;
            // Past the last node (a run that ends at a node the walk does not stop at).
            if (last->getParentNode() == next->getParentNode() &&
                next->getChildIndex() > last->getChildIndex())
                break;
            current = next;
        }
    };

    if (ca && Sp && Ep) {
        // With BIG and SMALL, larger looks for SMALL and makes BIG, smaller the reverse.
        int lookFor = elementId;
        int makeKind = elementId;
        if (fontSizeByBigSmall && id == FUNC_LARGER_FONT) lookFor = EID_SMALL, makeKind = EID_BIG;
        if (fontSizeByBigSmall && id == FUNC_SMALLER_FONT) lookFor = EID_BIG, makeKind = EID_SMALL;
        int step = id == FUNC_SMALLER_FONT ? -1 : 1;

        if (isFontStep(id) && (Sp == Ep || isTagExistIgnoreBreak(lookFor, ca, true, false))) {
            Node* from = Sp == Ep ? Sp : ca;
            const int kinds[] = {lookFor, EID_A, EID_COMMENT};
            Element* F = isTagExistExIgnoreBreak(kinds, 3, from, true, false, false);
            if (F && F->getElementID() == lookFor) {
                // The selected part gets an element of its own, which is changed.
                NodeRef holdF(F);
                breakTree(F, Sp, nullptr, false);
                breakTree(F, nullptr, Ep, false);
                if (id == FUNC_MODIFY_FONT) {
                    if (modifyFontLocal(F, elementId, model, true, removeModel)) any = true;
                    if (F->getParentNode() && modifyChildFont(F, elementId, model, removeModel, true))
                        any = true;
                    if (F->getParentNode() && !hasAttributes(F)) deleteOnlySpecifiedNode(F, true);
                } else {
                    if (changeChildFontSize(F, step, lookFor)) any = true;
                    if (changeFontSize(F, step, lookFor)) any = true;
                    // Back at the base size a FONT says nothing more: its content takes its place.
                    if (any && lookFor == EID_FONT && F->getParentNode() && !hasAttributes(F)) deleteOnlySpecifiedNode(F, true);
                }
            } else if (Element* W = createElementbyId(makeKind)) {
                // A new element around the selected node(s).
                if (id == FUNC_MODIFY_FONT) {
                    modifyFontLocal(W, elementId, model, true, removeModel);
                } else if (!fontSizeByBigSmall) {
                    Element* outer = isTagExist(elementId, Sp, false);
                    if (outer) setOrRemoveAttr(W, u"SIZE", outer->getAttribute(u"SIZE"));
                    setFontSize(W, step, outer == nullptr);
                }
                bool placed = false;
                bool walkInstead = false;
                Node* parent = Sp->getParentNode();
                if (canContainUt(Sp, makeKind, true)) {
                    Element* parentElement = asElement(parent);
                    if (parentElement && parentElement->isRollOver()) {
                        MessageBeep(MB_OK);  // nothing goes directly under a roll-over
                    } else if (!parent || !canContainUt(parent, makeKind, false)) {
                        // no place for the wrapper
                    } else if (isSibling(Sp, Ep)) {
                        if (insertBeforeUt(W, Sp, nullptr, false) && moveNodeParent(W, Sp, Ep, false))
                            placed = true;
                        else
                            walkInstead = true;  // a node of the run cannot go into W
                    } else {
                        // Ends at different levels: no one wrapper covers them.
                        walkInstead = true;
                    }
                } else if (Sp->hasChildNodes()) {
                    walk(Sp->getFirstChild(), Sp->getLastChild());
                } else if (canContainUt(Sp, makeKind, false)) {
                    placed = Sp->appendChild(W) != nullptr;
                }
                if (placed) {
                    any = true;
                } else {
                    deleteNodes(W);
                }
                if (walkInstead) walk(startChild, endChild);
            }
        } else {
            walk(startChild, endChild);
        }
    }

    // Select the same content again.
    if (S->getAncestorDocument() && E->getAncestorDocument())
        doc->select(S, so, E, eo, false);
    else
        doc->eraseSelections();
    return any;
}

bool DomUtil::selectionFunction(Node* node, Node* start, Node* end, funcId id, bool descendAll,
                                int elementId, dom_align align, bool useCenter, bool create,
                                Element* model, Element* removeModel) {
    ZynNodeArray changed;
    return selectionFunction(changed, node, start, end, id, descendAll, elementId, align,
                             useCenter, create, model, removeModel);
}

bool DomUtil::selectionFunction(ZynNodeArray& changed, Node* node, Node* start, Node* end,
                                funcId id, bool descendAll, int elementId, dom_align align,
                                bool useCenter, bool create, Element* model,
                                Element* removeModel) {
    Document* doc = getDocument();
    if (!doc || !node || !start || !end) return false;
    const bool font = isFontStep(id);
    const bool dirSet = id == FUNC_DIR_ATTR && model && !model->getAttribute(u"DIR").empty();

    // Removes the text direction from the element (with `includeTop`) and the elements
    // below it, except a BDO's, which needs it, and a direction equal to `keep`. A SPAN left
    // without attributes goes, keeping its content.
    auto clearDir = [&](Element* top, bool includeTop, const std::u16string& keep) {
        std::vector<NodeRef> targets;
        auto consider = [&](Node* n) {
            Element* e = asElement(n);
            if (!e || e->getElementID() == EID_BDO || !e->hasAttribute(u"DIR")) return;
            if (!keep.empty() && equalsNoCase(e->getAttribute(u"DIR"), keep)) return;
            targets.emplace_back(e);
        };
        if (includeTop) consider(top);
        for (Node* n = top->getFirstChild(); n; n = n->nextInTree(top)) consider(n);
        for (const NodeRef& ref : targets) {
            auto* e = static_cast<Element*>(ref.get());
            e->removeAttribute(u"DIR");
            if (e->getElementID() == EID_SPAN && !e->hasAttributes() && e->getParentNode())
                deleteOnlySpecifiedNode(e, true);
        }
        return !targets.empty();
    };

    // Breaks an element that holds an end of the selection there, unless an element around it
    // already was: after a break nothing but empty text is left before the start (or after the
    // end) inside the broken element, so a break of any element below it on the way to that
    // end would change nothing, and would only cost a path of the remaining depth. `clear`
    // tells whether an element around `n` was broken at each end, and is set for n's
    // children.
    struct Cleared {
        bool start;
        bool end;
    };
    auto breakAtEnds = [&](Node* n, int cs, int ce, Cleared& clear) {
        if (cs == 0 && !clear.start) breakTree(n, start, nullptr, false);
        if (ce == 0 && !clear.end && !isParentNode(n, end)) breakTree(n, nullptr, end, false);
        if (cs == 0) clear.start = true;
        if (ce == 0) clear.end = true;
    };

    // The step of the function on one node. It may clear `descend` (the children are not to
    // be visited) and `canCreate` (the children are not to get elements of their own).
    auto runStep = [&](Node* n, int cs, int ce, bool& descend, bool& canCreate, Cleared& clear) -> bool {
        Node* found = nullptr;
        // The blanks that only lay out the markup between blocks are no step's: a format
        // around them would stand between the blocks, and a block made of them is empty.
        if (isBlankBetweenBlocks(n)) return false;
        switch (id) {
        case FUNC_ADD_INDENT:
            return addIndentLocal(n, true, nullptr);
        case FUNC_REMOVE_INDENT:
            return removeIndentLocal(n, true, nullptr);
        case FUNC_CAN_ADD_INDENT:
            if (!addIndentLocal(n, false, nullptr)) return false;
            collect(changed, n);
            return true;
        case FUNC_CAN_REMOVE_INDENT:
            if (!removeIndentLocal(n, false, nullptr)) return false;
            collect(changed, n);
            return true;
        case FUNC_ALIGN:
            return chgAlignLocal(n, align, useCenter, &found, true, false);
        case FUNC_CAN_ALIGN:
            if (!chgAlignLocal(n, align, useCenter, &found, false, false)) return false;
            collect(changed, found ? found : n);
            return true;
        case FUNC_LARGER_FONT:
        case FUNC_SMALLER_FONT:
        case FUNC_MODIFY_FONT: {
            Node* target = nullptr;
            if (canContainUt(n, elementId, true) && isAllChildCanContain(n, elementId)) {
                breakAtEnds(n, cs, ce, clear);
                target = n;
            } else if (isKind(n, elementId)) {
                target = n;
            }
            if (!target) return false;
            int size = -1;
            bool ok = false;
            if (id == FUNC_MODIFY_FONT) {
                ok = modifyFontLocal(target, elementId, model, canCreate, removeModel);
                if (ok) canCreate = false;
            } else if (fontSizeByBigSmall) {
                ok = changeBigSmall(target, id == FUNC_LARGER_FONT ? 1 : -1);
                if (ok) descend = false;
            } else {
                ok = id == FUNC_LARGER_FONT ? largerFontLocal(target, elementId, size, canCreate)
                                            : smallerFontLocal(target, elementId, size, canCreate);
                if (ok) canCreate = false;
            }
            return ok;
        }
        case FUNC_DIR_ATTR: {
            if (n->isText()) {
                if (!dirSet) return false;
                // A text joins the direction element just before it, or gets one.
                if (_changeDirAttr(n, elementId, model, canCreate, removeModel)) return true;
                if (!canCreate) return false;
                Node* parent = n->getParentNode();
                if (!parent || !canContainUt(parent, elementId, false) ||
                    !canContainUt(n, elementId, true))
                    return false;
                Element* wrapper = static_cast<Element*>(copyNode(model, false, nullptr, nullptr));
                if (!wrapper) return false;
                if (!insertParent(n, wrapper)) {
                    deleteNodes(wrapper);
                    return false;
                }
                return true;
            }
            Element* e = asElement(n);
            if (!e) return false;
            if (!isAllSelected(e, start, end)) {
                // An inline element is broken at the ends so that only the selected part
                // takes the direction; a block keeps its extent, and the selected content
                // below it is handled instead.
                if (!canContainUt(e, elementId, true)) return false;
                breakAtEnds(e, cs, ce, clear);
            }
            if (!dirSet) {
                if (!clearDir(e, true, std::u16string())) return false;
                descend = false;
                return true;
            }
            NodeRef hold(e);
            if (!_changeDirAttr(e, elementId, model, canCreate, removeModel)) return false;
            // What lies below follows the new direction: inner directions that differ go.
            if (e->getParentNode()) clearDir(e, false, model->getAttribute(u"DIR"));
            descend = false;
            return true;
        }
        default:
            return false;
        }
    };

    // After the step on a FONT: one without attributes goes (its content stays); one that
    // still has attributes joins an equal FONT before it, and one after it that the walk
    // will not reach. (Joining the next FONT inside the selection before its own step would
    // leave that one's content unchanged.)
    auto finish = [&](Node* n, bool acted) {
        if (!font || elementId != EID_FONT || !acted || !isKind(n, EID_FONT) || !n->getParentNode())
            return;
        Element* e = static_cast<Element*>(n);
        if (!hasAttributes(e)) {
            deleteOnlySpecifiedNode(e, true);
            return;
        }
        Node* target = e;
        if (Node* prev = e->getPreviousSibling(); isKind(prev, EID_FONT)) {
            NodeRef holdPrev(prev);
            _adjustNextSibling(prev, false);
            if (!e->getParentNode()) target = prev;
        }
        Node* next = target->getNextSibling();
        if (isKind(next, EID_FONT) && doc->compareNode(next, end) > 0) _adjustNextSibling(target, false);
    };

    // The walk, kept on an explicit stack so that any nesting depth is safe. A frame is a
    // node whose children are being visited; `next` is the child to visit next, taken
    // before the step on the one before it.
    struct Frame {
        NodeRef node;
        NodeRef next;
        bool acted;
        bool descend;
        bool create;
        Cleared clear;
    };
    std::vector<Frame> stack;
    bool any = false;
    NodePlacement toStart(doc, start);
    NodePlacement toEnd(doc, end);
    enum Visit { VISITED, SKIPPED, AFTER_END };
    auto visit = [&](Node* n, bool descend, bool canCreate, Cleared clear) -> Visit {
        if (!isStepNode(n)) return SKIPPED;
        int cs = toStart.compare(n);
        int ce = toEnd.compare(n);
        if (ce > 0) return AFTER_END;
        if (cs < 0) return SKIPPED;
        NodeRef hold(n);
        bool acted = runStep(n, cs, ce, descend, canCreate, clear);
        if (acted) any = true;
        if ((descend || !acted) && n->getFirstChild()) {
            stack.push_back(Frame{hold, NodeRef(n->getFirstChild()), acted, descend, canCreate, clear});
        } else {
            finish(n, acted);
        }
        return VISITED;
    };

    visit(node, descendAll, create, Cleared{false, false});
    while (!stack.empty()) {
        if (!stack.back().next) {
            NodeRef n = stack.back().node;
            bool acted = stack.back().acted;
            stack.pop_back();
            finish(n.get(), acted);
            continue;
        }
        NodeRef child = stack.back().next;
        bool descend = stack.back().descend;
        bool canCreate = stack.back().create;
        Cleared clear = stack.back().clear;
        stack.back().next = NodeRef(child->getNextSibling());
        if (visit(child.get(), descend, canCreate, clear) == AFTER_END) {
            // Every later sibling lies after the end too. (`visit` pushes no frame then.)
            stack.back().next = NodeRef();
        }
    }
    return any;
}
