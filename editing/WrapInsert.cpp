// DomUtil: wrapping the selection in a new element (insertTag2Selection).
#include "editing/WrapSupport.h"

#include "platform/dom/ElementTable.h"
#include "platform/scriptdata/CZynRollOverStatus.h"
#include "platform/windows/Services.h"

#include <algorithm>

using namespace zyn_wrap;

namespace {

Element* insertAt(DomUtil& du, Node* node, int offset, int kind, Element* given, bool setCursor) {
    return given ? du.insertElement(node, offset, 0, given, setCursor, true)
                 : du.insertElement(node, offset, 0, kind, setCursor, true);
}

// A roll-over image that must not be wrapped: by its own mark for a kind, as a roll-over
// source of the page for a given element.
bool isRefusedRollOverImage(DomUtil& du, Node* node, bool givenElement) {
    if (!isKind(node, EID_IMG)) return false;
    Element* img = static_cast<Element*>(node);
    if (!givenElement) return img->isRollOver();
    CZynRollOverStatus status(du.getDocument());
    return status.isRollOverSource(img);
}

// The body of both forms of insertTag2Selection; `given` is the element of the element
// form (null for the kind form).
Element* wrapSelection(DomUtil& du, int kind, Element* given, bool setCursor) {
    Document* doc = du.getDocument();
    if (!doc) return nullptr;
    Edges edges;
    bool collapsed = false;
    if (!readSelection(du, edges, collapsed)) return nullptr;
    const WrapKind wrapKind = kindOf(kind);

    // A caret: a block retags the paragraph around it, or goes in at the caret.
    if (collapsed) {
        Node* at = edges.start.get();
        const int offset = edges.start.offset;
        if (setCursor) du.setLayoutCursor(at, offset);
        if (!wrapKind.block) return nullptr;
        Element* paragraph = paragraphAround(at);
        if (!paragraph) return insertAt(du, at, offset, kind, given, setCursor);
        if (paragraph->getElementID() == kind) return paragraph;
        NodeRef old(paragraph);
        Element* fresh = du.replaceTag(paragraph->getElementID(), kind, paragraph, true, false);
        if (!fresh) return nullptr;
        Node* end = at == paragraph ? fresh : at;
        selectClamped(du, end, offset, end, offset);
        return fresh;
    }

    // An empty element takes the place of the selected content.
    if (wrapKind.empty) {
        int offset = -1;
        NodeRef caret(du.deleteSelection(offset, false, true, true));
        if (!caret || offset < 0) return nullptr;
        Element* body = doc->getBODYElement(nullptr, false);
        if (body && caret.get() == body && du.canContainUt(body, EID_P, false) &&
            zynElementCanContain(EID_P, kind)) {
            if (Element* paragraph = du.insertTag(EID_P, true, true, nullptr, 0)) {
                caret.reset(paragraph);
                offset = 0;
            }
        } else if (Text* text = asText(caret.get());
                   text && body && text->getLength() == 0 && text->getParentNode() == body) {
            du.insertParent(text, EID_P, false);
        }
        return insertAt(du, caret.get(), offset, kind, given, true);
    }

    // A link replaces the links of the selection.
    if (kind == EID_A) {
        du.deleteTagFromSelection(EID_A, true);
        if (!readSelection(du, edges, collapsed)) return nullptr;
        if (collapsed) {
            if (setCursor) du.setLayoutCursor(edges.start.get(), edges.start.offset);
            return nullptr;
        }
    }

    // Refusals: the kind already around the selection; no place for it in one text.
    if (wrapKind.inlineFmt) {
        Node* common = doc->getCommonAncestor(edges.start.get(), edges.end.get());
        const bool exempt =
            kind == EID_A || (!given && (kind == EID_BIG || kind == EID_SMALL));
        if (!exempt && common && du.isTagExist(kind, common, true)) return nullptr;
        if (edges.start.get() == edges.end.get() && edges.start.get()->isText()) {
            Node* place = given ? du.getCanContainNode(edges.start.get(), given, false, true)
                                : du.getCanContainNode(edges.start.get(), kind, false, true);
            if (!place) return nullptr;
        }
    }

    // The edge texts are split so that the selected part stands alone; the caret stays on
    // its side.
    int caretOffset = 0;
    NodeRef caret(du.getLayoutCursor(&caretOffset));
    if (!wrapKind.block) {
        const int startOffset = edges.start.offset;
        const bool oneNode = edges.start.get() == edges.end.get();
        splitEdges(du, edges);
        Node* s = edges.start.get();
        Node* e = edges.end.get();
        if (caret.get() == s && (!oneNode || caretOffset <= startOffset)) du.setLayoutCursor(s, 0);
        else if (caret.get() == e) du.setLayoutCursor(e, edges.end.offset);
    }
    RealEnds ends;
    resolveEnds(du, edges, ends);
    if (!ends.start || !ends.end) {
        selectClamped(du, edges.start.get(), edges.start.offset, edges.end.get(), edges.end.offset);
        return nullptr;
    }
    if (ends.start.get() == ends.end.get() && ends.start->isText())
        ends.endOffset = endOffsetOf(ends.start.get());

    Element* result = nullptr;
    bool selectionDone = false;
    bool keepCaret = false;
    if (ends.start.get() == ends.end.get()) {
        Node* node = ends.start.get();
        Placement placement;
        if (wrapKind.block) {
            if (Element* paragraph = paragraphAround(node)) {
                if (paragraph->getElementID() == kind) {
                    placement.result = paragraph;
                } else {
                    NodeRef old(paragraph);
                    placement.result =
                        du.replaceTag(paragraph->getElementID(), kind, paragraph, true, false);
                    for (NodeRef* ref : {&edges.start.node, &edges.end.node})
                        if (ref->get() == paragraph && placement.result) ref->reset(placement.result);
                }
            } else {
                placement = placeAtNode(du, kind, given, edges, ends, setCursor, false);
            }
        } else {
            if (isRefusedRollOverImage(du, node, given != nullptr)) {
                MessageBeep(MB_OK);
                return nullptr;
            }
            if (!given && isKind(node, kind)) placement.result = static_cast<Element*>(node);
            else placement = placeAtNode(du, kind, given, edges, ends, setCursor, !given);
        }
        result = placement.result;
        // A wrapper that went around an ancestor of the node holds more than the selection:
        // the selection stays on the selected (split) content and the caret where it is.
        if (placement.elsewhere) keepCaret = true;
        if (result && !placement.walked && !placement.elsewhere) {
            selectContent(du, result, wrapKind.block || given, setCursor);
            selectionDone = true;
        }
    } else {
        Element* wrapper = given ? given : du.createElementbyId(kind);
        if (wrapper) {
            Node* from = ends.startChild.get();
            if (from == ends.common.get() && DomUtBaseCore::isLogicalElement(kind))
                from = ends.start.get();
            result = walkWrap(du, from, ends.endChild.get(), wrapper, given, edges, ends, false);
        }
    }

    if (!selectionDone) {
        Node* s = edges.start.get();
        Node* e = edges.end.get();
        int eo = edges.end.offset;
        if (e && e->isElement()) eo = std::min(eo, e->getChildLength());
        selectClamped(du, s, edges.start.offset, e, eo);
        if (setCursor && !keepCaret) placeCursorAtSide(du, s, edges.start.offset, e, eo);
    }
    return result;
}

}  // namespace

Element* DomUtil::insertTag2Selection(int elementId, bool setCursor) {
    return wrapSelection(*this, elementId, nullptr, setCursor);
}

Element* DomUtil::insertTag2Selection(Element* element, bool setCursor) {
    if (!element || element->getElementID() <= 0) return nullptr;
    return wrapSelection(*this, element->getElementID(), element, setCursor);
}
