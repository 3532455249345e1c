// DomUtil: the tag-delete command. deleteHandle removes the element at a position in the way
// that suits its kind (table parts through the table deletions of editing/TableDelete.cpp
// and editing/TableCreate.cpp, blocks become paragraphs, containers are unwrapped, atoms
// go, lists are taken apart item by item); canDelete asks the same without changing
// anything.
#include "editing/DeleteSupport.h"
#include "editing/DomUtil.h"

#include "platform/dom/ElementIDDef.h"
#include "platform/domutil/VozAdoUtRuby.h"
#include "platform/scriptdata/CZynRollOverStatus.h"

#include <vector>

using zyn_del::asElement;
using zyn_del::asText;
using zyn_del::idOf;
using zyn_del::isTransparent;

namespace {

// A sibling that counts as a neighbour: texts of blanks only are passed over.
Node* neighbour(Node* node, bool next) {
    Node* n = next ? node->getNextSibling() : node->getPreviousSibling();
    while (n) {
        const Text* text = asText(n);
        if (!text || !text->isSpaceText()) return n;
        n = next ? n->getNextSibling() : n->getPreviousSibling();
    }
    return nullptr;
}

// Takes a copy of the list, so callers can remove or move children while they walk it. The
// pointers do not keep the elements alive; callers that need that wrap them in NodeRef.
std::vector<Element*> childElements(Node* node) {
    std::vector<Element*> out;
    for (Node* k = node->getFirstChild(); k; k = k->getNextSibling())
        if (Element* e = asElement(k)) out.push_back(e);
    return out;
}

}  // namespace

// When the caret stands on the element being removed: to its child's place in the parent,
// else to the end of `last`, else to `fallback`. A caret elsewhere stays.
void DomUtil::keepCaretOff(Element* element, Node* last, Node* fallback) {
    Document* doc = getDocument();
    if (!doc || !element) return;
    int offset = 0;
    Node* caret = doc->getLayoutCursor(&offset);
    // A caret inside a descendant of the element does not count, only one set on the element
    // itself.
    if (caret != element) return;
    Node* child = getNthNode(caret, offset, false);
    if (child && child->getParentNode()) {
        // The same spot is now given as the parent and the child's index in it, which no longer
        // depends on the element.
        doc->setLayoutCursor(child->getParentNode(), getPosFromNode(child));
    } else if (last) {
        const Text* text = asText(last);
        // At the end of a text "abc" the offset is 3; a last node that is no text gets offset 0.
        doc->setLayoutCursor(last, text ? text->getLength() : 0);
    } else if (fallback) {
        doc->setLayoutCursor(fallback, 0);
    }
}

// Runs deleteHandle with apply off, so both take the same decisions. dropParent has no effect
// here, as it is read only after the apply check.
bool DomUtil::canDelete(Node* node, int offset, Node* target) {
    return deleteHandle(false, false, node, offset, target, false, true);
}

// Moves the whole child list of the source. A source without children passes a null run, and then
// only the source itself is removed.
bool DomUtil::_moveToNext(Node* next, Node* source, bool apply) {
    if (!source) return false;
    return _moveChildToNext(next, source, source->getFirstChild(), source->getLastChild(), apply);
}

bool DomUtil::_moveToPrev(Node* previous, Node* source, bool apply) {
    if (!source) return false;
    return _moveChildToPrev(previous, source, source->getFirstChild(), source->getLastChild(), apply);
}

// The run joins its new element after a BR when the two are items of one kind (or the
// source is a paragraph) and the run is more than a single empty text.
static bool needsBreak(DomUtil& du, Node* to, Node* source, Node* first, Node* last) {
    int s = idOf(source), t = idOf(to);
    // A paragraph source answers here, before the target's kind or the run is looked at.
    if (s == EID_P) return true;
    bool sameItems = (s == EID_LI && t == EID_LI) ||
                     ((s == EID_DT || s == EID_DD) && (t == EID_DT || t == EID_DD));
    if (!sameItems || !first) return false;
    // A lone empty text has nothing that would need separating.
    if (first == last) {
        const Text* text = asText(first);
        if (text && text->getLength() == 0) return false;
    }
    // A temporary P tests whether a paragraph could hold the run; a run with other content gets no
    // BR. The probe is deleted before the answer is given.
    Element* probe = du.createElementbyId(EID_P);
    bool fits = probe && du.canContainAll(probe, first, last);
    if (probe) du.deleteNodes(probe);
    return fits;
}

bool DomUtil::_moveChildToPrev(Node* to, Node* source, Node* first, Node* last, bool apply) {
    Element* target = asElement(to);
    // A neighbour that is a text gives a null target and is refused like a solid element, so
    // deleteHandle can go on to its next choice.
    if (!target || !source || target->isSolidElement() || !canContainAll(target, first, last)) return false;
    if (!apply) return true;
    Document* doc = getDocument();
    // Noted before anything moves, because the caret is to be judged by where it stood at the
    // start.
    bool caretOnSource = doc && doc->getLayoutCursor() == source;
    // The BR is appended before the run, so it ends up between the old content and the moved
    // nodes.
    if (needsBreak(*this, target, source, first, last))
        if (Element* br = createElementbyId(EID_BR)) target->appendChild(br);
    if (first) moveNodeParent(target, first, last, true);
    if (caretOnSource) keepCaretOff(asElement(source), getLastLayoutNode(target, false), target);
    // The source goes as a whole: children left out of the run are still in it, so a caller that
    // wants to keep them must pass the full list.
    deleteKeepingCaret(source);
    return true;
}

bool DomUtil::_moveChildToNext(Node* to, Node* source, Node* first, Node* last, bool apply) {
    Element* target = asElement(to);
    if (!target || !source || target->isSolidElement() || !canContainAll(target, first, last)) return false;
    if (!apply) return true;
    Document* doc = getDocument();
    bool caretOnSource = doc && doc->getLayoutCursor() == source;
    // The BR goes in first and the run is then put before it. Moving an LI with "a" into a next LI
    // with "b" gives BR, "b" and then "a", BR, "b".
    if (needsBreak(*this, target, source, first, last))
        if (Element* br = createElementbyId(EID_BR)) insertFirstUt(br, target, true);
    if (first) {
        if (Node* firstChild = target->getFirstChild())
            moveNodeBefore(firstChild, first, last, true);
        else
            moveNodeParent(target, first, last, true);
    }
    if (caretOnSource) keepCaretOff(asElement(source), getLastLayoutNode(target, false), target);
    deleteKeepingCaret(source);
    return true;
}

// The numbered steps are tried in order and the first that fits decides, so moving a step changes
// the outcome for kinds that fit several. With apply off, each step gives its answer before it
// edits. withContent matters only to the table deletions. deep lets the element be taken apart
// further: attributes are dropped, and unwrapping straight into BODY is allowed. Lists and other
// containers call the method again for their children.
bool DomUtil::deleteHandle(bool apply, bool withContent, Node* node, int offset, Node* target,
                           bool deep, bool dropParent) {
    Document* doc = getDocument();
    if (!doc) return false;
    // 1. The working node.
    Node* t = target;
    if (!t) {
        // A null node or an offset of -1 means the caret's position, and both values are
        // overwritten with it.
        if (!node || offset == -1) node = doc->getLayoutCursor(&offset);
        t = node;
    }
    if (!t) return false;
    NodeRef holdT(t);
    if (!target && !node) node = t;
    // The table deletions get this original position rather than the element found from it.
    Node* position = target ? target : node;

    // 2. Comments and instructions.
    if (t->getNodeType() == Node::COMMENT_NODE || t->getNodeType() == Node::PROCESSING_INSTRUCTION_NODE) {
        if (apply) deleteOnlySpecifiedNode(t, false);
        return true;
    }
    // 3. The element and the kinds that are never or specially deleted.
    Element* e = getNearestElement(t);
    // A position inside a text works on the element around that text.
    if (!e) return false;
    // Later steps still ask e for its parent or document after calls that can take it out of the
    // tree, so it is held until the end.
    NodeRef holdE(e);
    const int id = e->getElementID();
    // The answer is false even when apply has called omitTag, since these elements are not
    // removed.
    if (id == EID_HTML || id == EID_HEAD || id == EID_BODY) {
        if (apply) e->omitTag();
        return false;
    }
    if (id == EID_RP) {
        if (apply) deleteKeepingCaret(e);
        return true;
    }
    if (id == EID_RUBY || id == EID_RB || id == EID_RT) {
        // RB and RT are not deleted alone; the RUBY around them is handled as a unit. Without one
        // the answer is false.
        Element* ruby = isTagExist(EID_RUBY, e, true);
        if (!ruby) return false;
        if (apply) CVozAdoUtRuby(doc).deleteRuby(ruby);
        return true;
    }

    // 4. Neighbours, parent and class.
    Node* ps = neighbour(e, false);
    Node* ns = neighbour(e, true);
    Node* p = e->getParentNode();
    Element* pe = asElement(p);
    const int pid = idOf(p);
    Node* g = p ? p->getParentNode() : nullptr;
    const unsigned kind = getElementType(id);

    // 5. Table parts.
    if ((kind & ELEMTYPE_TABLE) &&
        !((id == EID_THEAD || id == EID_TFOOT || id == EID_TBODY) && !e->hasStartTag() && !e->hasEndTag())) {
        // A THEAD, TFOOT or TBODY with neither a start nor an end tag does not come here; it goes
        // on to the later steps.
        if (!apply) return true;
        switch (id) {
        case EID_CAPTION: deleteCaption(position, false, true); break;
        // A row group is treated like the table: deleting it deletes the table.
        case EID_TABLE:
        case EID_TBODY:
        case EID_TFOOT:
        case EID_THEAD: deleteTable(position, withContent, true); break;
        case EID_TD:
        case EID_TH:
        case EID_TR: {
            // Looked up and held before the deletion, because the position may no longer lead to
            // the table afterwards.
            NodeRef table(getTableElement(position));
            if (id == EID_TR)
                deleteRows(position, withContent, true, true, false);
            else
                deleteCols(position, withContent, true, true, false);
            // The deletion may have taken the table along, so empty rows are cleared only while it
            // is still in the document.
            if (table && table->getAncestorDocument() == doc) removeEmptyTr(table.get());
            break;
        }
        default: break;
        }
        return true;
    }

    // 6. Atoms and childless elements.
    if (e->isEmptyElement() || (e->getElementGroup() & (ELEMGROUP_OPAQUE | ELEMGROUP_REPLACED)) ||
        !e->hasChildNodes()) {
        // Only an element neighbour can offer a place for the caret here; a text before the atom
        // leaves last null.
        Node* last = asElement(ps) ? getLastLayoutNode(ps, true) : nullptr;
        if (last) {
            if (!apply) return true;
            // Must come before the deletion, as it acts only while the caret still stands on e.
            keepCaretOff(e, last, ps);
            deleteKeepingCaret(e);
            return true;
        }
        // With nothing before the atom, the parent has to be able to take the caret.
        if (!ps && p && canLayoutHandle(p, true)) {
            if (!apply) return true;
            // An image with a rollover needs its rollover reset while it is still in the tree.
            if (e->isRollOver() && id == EID_IMG && CZynRollOverStatus(doc).isRollOver(e)) resetRO(e, true);
            deleteKeepingCaret(e);
            return true;
        }
        // A nested call with deep removes the atom even when no place for the caret was found.
        // Otherwise the later steps decide.
        if ((ps || p) && deep) {
            if (apply) deleteKeepingCaret(e);
            return true;
        }
    }

    // 7. Blocks become paragraphs.
    if ((kind & ELEMTYPE_BLOCK) && id != EID_P) {
        if (!apply) return true;
        // Dropped before the replacement, so that the new P does not take them over.
        if (deep) e->removeAllAttributes();
        Element* np = replaceTag(id, EID_P, e, true, false);
        if (np) keepCaretOff(e, getLastLayoutNode(np, false), np);
        return true;
    }

    // 8. Unwrapping.
    if (p && e->hasChildNodes()) {
        Node* f1 = e->getFirstChild();
        Node* f2 = e->getLastChild();
        // The parent must be able to hold all the children. In BODY this also needs deep, which
        // keeps plain calls from leaving loose content there.
        bool may = canContainAll(p, f1, f2) && (t->isText() || t->isElement()) &&
                   (pid != EID_BODY || deep);
        if (may && t->isText() && asText(t)->getLength() == 0 && pe && !pe->canContainText()) may = false;
        if (may && t->isElement() && pe) {
            bool tText = static_cast<Element*>(t)->canContainText();
            // An element target is unwrapped only when it and the parent agree on holding text.
            // One that can hold text, in a parent that cannot, has its content offered to a
            // neighbour instead.
            may = tText == pe->canContainText();
        }
        if (may) {
            if (!apply) return true;
            if (isSlideShowDiv(e))
                deleteSlideShowDiv(e);
            else if (e->isRollOver())
                resetRO(e, false);
            // Removing the slide show may already have taken e out of the tree.
            if (e->getParentNode()) deleteOnlySpecifiedNode(e, false);
            return true;
        }
        // The previous neighbour is tried before the next one. Passing apply on makes the dry run
        // use the same tests.
        if (_moveToPrev(ps, e, apply)) return true;
        if (_moveToNext(ns, e, apply)) return true;
    }

    // 9. DIV, CENTER and FORM.
    if (id == EID_DIV || id == EID_CENTER || id == EID_FORM) {
        if (!apply) return true;
        if (isLayoutDiv(e)) deleteLayoutDiv(e);
        // When removing the layout DIV has already taken the element out, nothing is left to do.
        if (!e->getParentNode()) return true;
        if (isRemovableDiv(e)) {
            deleteOnlySpecifiedNode(e, false);
        } else if (idOf(e->getParentNode()) == EID_BODY) {
            if (id == EID_FORM) {
                // A FORM directly in BODY becomes a P, so its hidden inputs are removed first and
                // do not end up in the paragraph.
                ZynElementArray hidden;
                getHiddenInput(hidden, e);
                for (Element* input : hidden) deleteKeepingCaret(input);
            }
            if (deep) e->removeAllAttributes();
            Element* np = replaceTag(id, EID_P, e, false, false);
            if (np) keepCaretOff(e, getLastLayoutNode(np, false), np);
        } else {
            deleteOnlySpecifiedNode(e, false);
        }
        return true;
    }

    // 10. Empty kinds.
    if (kind & (ELEMTYPE_EMPTY_TYPE2 | ELEMTYPE_EMPTY)) {
        if (!apply) return true;
        if (ps) {
            if (Node* last = getLastLayoutNode(ps, true)) keepCaretOff(e, last, ps);
        } else if (p) {
            if (canLayoutHandle(p, true)) doc->setLayoutCursor(p, getPosFromNode(e));
            return true;
        }
        if (e->isRollOver() && id == EID_IMG && CZynRollOverStatus(doc).isRollOver(e)) resetRO(e, true);
        deleteKeepingCaret(e);
        return true;
    }

    // 11. Lists.
    if ((kind & ELEMTYPE_BLOCK_LIST) && id != EID_LI) {
        if (!apply) return true;
        // Transparent wrappers between the list and its items are removed first. Taking one away
        // can bring up another, so the children are read again until a pass finds none.
        for (bool found = true; found;) {
            found = false;
            std::vector<Element*> kids = childElements(e);
            for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
                if (!isTransparent(*it) || (*it)->getParentNode() != e) continue;
                found = true;
                deleteHandle(apply, withContent, *it, 0, nullptr, true, true);
            }
        }
        // Read again, since the loop above may have changed the children. The references keep each
        // one valid while its siblings are deleted.
        std::vector<Element*> kids = childElements(e);
        std::vector<NodeRef> held(kids.begin(), kids.end());
        // Going from last to first, an item still has its earlier siblings before it when it is
        // handled.
        for (auto it = held.rbegin(); it != held.rend(); ++it)
            if ((*it)->getAncestorDocument() == doc)
                deleteHandle(apply, withContent, it->get(), 0, nullptr, false, false);
        if (e->getAncestorDocument() == doc) deleteKeepingCaret(e);
        return true;
    }

    // 12. Other elements that are not transparent.
    if (!isTransparent(e)) {
        if (id == EID_DL) {
            bool result = true;
            std::vector<Element*> kids = childElements(e);
            std::vector<NodeRef> held(kids.begin(), kids.end());
            for (auto it = held.rbegin(); it != held.rend(); ++it) {
                if ((*it)->getAncestorDocument() != doc) continue;
                if (!deleteHandle(apply, withContent, it->get(), 0, nullptr, false, true)) {
                    result = false;
                    // One refusal settles the dry run, while a run that applies goes on with the
                    // other children.
                    if (!apply) break;
                }
            }
            if (apply && e->getAncestorDocument() == doc) deleteKeepingCaret(e);
            return result;
        }
        // Inside HEAD or an opaque parent the element goes with its content; nothing is unwrapped.
        if (pid == EID_HEAD || (pe && (pe->getElementGroup() & ELEMGROUP_OPAQUE))) {
            if (apply) deleteKeepingCaret(e);
            return true;
        }
        if (deep) {
            if (!apply) return true;
            std::vector<Element*> kids = childElements(e);
            std::vector<NodeRef> held(kids.begin(), kids.end());
            for (auto it = held.rbegin(); it != held.rend(); ++it)
                if ((*it)->getAncestorDocument() == doc)
                    deleteHandle(apply, withContent, it->get(), 0, nullptr, false, true);
            // Whatever the nested calls left behind is moved out after e if the parent can hold
            // it; otherwise it goes with e.
            if (e->hasChildNodes() && e->getParentNode() &&
                canContainAll(e->getParentNode(), e->getFirstChild(), e->getLastChild()))
                moveNodeAfter(e, e->getFirstChild(), e->getLastChild(), true);
            if (e->getAncestorDocument() == doc) deleteKeepingCaret(e);
            return true;
        }
        Node* f1 = e->getFirstChild();
        Node* f2 = e->getLastChild();
        // Applies when e is alone in its parent, blanks aside, and the grandparent can hold its
        // content. With a UL as p and a DIV as g, the content moves before the UL.
        if (p && pid != EID_BODY && g && !ps && !ns && (!f1 || canContainAll(g, f1, f2))) {
            if (!apply) return true;
            if (idOf(g) == EID_BODY) {
                // Content bound for BODY is wrapped in a new P placed before the old parent.
                Element* np = createElementbyId(EID_P);
                if (np && insertBeforeUt(np, p, nullptr, true) && f1) {
                    Node* fragment = removeChildSpecified(f1, f2, false);
                    if (fragment) insertNode(np, 0, 0, fragment, true, false);
                }
            } else if (f1) {
                moveNodeBefore(p, f1, nullptr, true);
                setLayoutCurorEx(f1, false);
            }
            // Comes last, because p marks the place for the moved content and still contains e.
            if (dropParent && p->getAncestorDocument() == doc) deleteKeepingCaret(p);
            return true;
        }
        // Last chance for an element that no step accepted: it is unwrapped if its content is
        // marked invalid, and refused otherwise.
        if (!e->isInvalidContent()) return false;
        if (apply) deleteOnlySpecifiedNode(e, false);
        return true;
    }

    // 13. Transparent elements.
    if (apply) {
        // Directly in BODY the element becomes a P, so its content does not stand there loose;
        // elsewhere just the element goes and its children stay.
        if (pid == EID_BODY)
            replaceTag(id, EID_P, e, false, false);
        else
            deleteOnlySpecifiedNode(e, false);
    }
    return true;
}
