// DomUtil: making the selection one paragraph-level block (createPara2Selection).
#include "editing/WrapSupport.h"

#include "platform/dom/ElementIDDef.h"

#include <algorithm>

using namespace zyn_wrap;

// Turns the selection into one block of the given kind; a bare caret gets a new block inserted
// there. The edge texts are split first and the ends resolved after, because breaking and wrapping
// work on whole nodes. An enclosing paragraph is broken at the selection and retagged; failing
// that, the block goes around a single node, or a walk wraps what lies between two ends. The
// result is null for a kind that is not a block or when no selection can be read.
Element* DomUtil::createPara2Selection(int blockId, bool setCursor) {
    if (!kindOf(blockId).block) return nullptr;
    Document* doc = getDocument();
    if (!doc) return nullptr;
    Edges edges;
    bool collapsed = false;
    if (!readSelection(*this, edges, collapsed)) return nullptr;
    if (collapsed) {
        if (setCursor) setLayoutCursor(edges.start.get(), edges.start.offset);
        return insertElement(edges.start.get(), edges.start.offset, 0, blockId, setCursor, true);
    }

    // Split the edge texts, keeping the caret on its side, and select the split positions.
    int caretOffset = 0;
    NodeRef caret(getLayoutCursor(&caretOffset));
    const int startOffset = edges.start.offset;
    const int endOffset = edges.end.offset;
    const bool oneNode = edges.start.get() == edges.end.get();
    splitEdges(*this, edges);
    // With "abcdef" selected from 2 to 5, the split moves the offsets to 0 and 3, so the
    // document's selection has to be set again.
    if (edges.start.offset != startOffset || edges.end.offset != endOffset) {
        selectClamped(*this, edges.start.get(), edges.start.offset, edges.end.get(),
                      edges.end.offset);
        // In one text both edges are the same node, so the caret's old offset decides: at 2 it
        // goes to the start, at 5 to the end.
        if (caret.get() == edges.start.get() && (!oneNode || caretOffset <= startOffset))
            setLayoutCursor(edges.start.get(), edges.start.offset);
        else if (caret.get() == edges.end.get())
            setLayoutCursor(edges.end.get(), edges.end.offset);
    }
    RealEnds ends;
    resolveEnds(*this, edges, ends);

    if (Node* common = ends.common.get()) {
        Node* s = ends.start.get();
        Node* e = ends.end.get();
        Element* paragraph = paragraphAround(common);
        if (!paragraph && s == e) {
            // Outside any paragraph: the nearest node a block may go around is broken at the
            // selection and wrapped.
            if (Node* holder = getCanContainNode(e, blockId, false, true)) {
                NodeRef hold(holder);
                if (holder->isElement()) {
                    breakTree(holder, s, nullptr, false);
                    breakTree(holder, nullptr, e, false);
                }
                Element* block = createElementbyId(blockId);
                if (block && insertParent(holder, block)) return block;
                // The block found no place, so it is deleted before the general path below makes
                // its own.
                if (block) deleteNodes(block);
            }
        }
        // A quote inside a quote is not retagged; it goes on to the steps that place a new block.
        if (paragraph && !(paragraph->getElementID() == EID_BLOCKQUOTE && blockId == EID_BLOCKQUOTE)) {
            // Inside a paragraph: its selected part becomes the block.
            NodeRef hold(paragraph);
            // Both breaks come before the retag, so that content outside the selection keeps the
            // old kind.
            breakTree(paragraph, s, nullptr, false);
            breakTree(paragraph, nullptr, e, false);
            return replaceTag(paragraph->getElementID(), blockId, paragraph, true, true);
        }
    }

    Element* result = nullptr;
    if (ends.start && ends.start.get() == ends.end.get()) {
        Placement placement = placeAtNode(*this, blockId, nullptr, edges, ends, setCursor, false);
        result = placement.result;
        if (result && !placement.walked && !placement.elsewhere) {
            selectContent(*this, result, true, setCursor);
            return result;
        }
    } else if (ends.start && ends.end) {
        if (Element* wrapper = createElementbyId(blockId))
            walkWrap(*this, ends.startChild.get(), ends.endChild.get(), wrapper, nullptr, edges,
                     ends, true);
    }

    Node* s = edges.start.get();
    Node* e = edges.end.get();
    int so = edges.start.offset;
    int eo = edges.end.offset;
    // Wrapping can leave the end element with fewer children: if three paragraphs move into one
    // block, offset 3 becomes 1.
    if (e && e->isElement()) eo = std::min(eo, e->getChildLength());
    if (!s || !e || (s == e && so == eo)) {
        doc->eraseSelections();
    } else {
        selectClamped(*this, s, so, e, eo);
    }
    if (setCursor && s && e) placeCursorAtSide(*this, s, so, e, eo);
    return result;
}
