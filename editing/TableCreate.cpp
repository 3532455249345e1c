// DomUtil: deleting or unwrapping a whole table (and its caption), and making and inserting
// new tables, also around the selection. Rows and columns are deleted in
// editing/TableDelete.cpp.
#include "editing/DomUtil.h"

#include "platform/dom/ElementIDDef.h"
#include "platform/dom/NodeCast.h"
#include "platform/domutil/DomUtTblMatrix.h"
#include "platform/toolkit/Engineers.h"

#include <algorithm>
#include <vector>

using zyndom::asElement;
using zyndom::idOf;

namespace {

bool isCell(const Node* node) {
    int id = idOf(node);
    return id == EID_TD || id == EID_TH;
}

}  // namespace

// Puts the children of `holder` where the table stands (at `index` of its parent), in a new
// P when the parent is BODY and they may stand in one.
void DomUtil::moveContentOutOfTable(Node* holder, Node* parent, int index, bool setCursor) {
    // With nothing to move, or a parent that is not an element, the call returns before it has
    // changed the page.
    if (!holder || !holder->hasChildNodes() || !parent || !parent->isElement()) return;
    Node* first = holder->getFirstChild();
    Node* place = parent;
    int offset = index;
    // Only the first child is tested, and its answer decides for all of them. If the P cannot be
    // made, `place` and `offset` still name the table's own position and the content goes straight
    // into the parent.
    if (idOf(parent) == EID_BODY && canContainUt(first, EID_P, true)) {
        if (Element* p = insertTag(EID_P, setCursor, false, parent, index)) {
            place = p;
            offset = 0;
        }
    }
    Node* fragment = removeChildSpecified(first, nullptr, false);
    if (fragment) insertNode(place, offset, 0, fragment, setCursor, false);
}

// ---- Captions --------------------------------------------------------------------------------

Element* DomUtil::getCaption(Node* node, bool& top, CString& text) const {
    // Both results are set before the first return, so a table without a caption reports an empty
    // text and `top` as true.
    text.Empty();
    top = true;
    Element* table = getTableElement(node);
    if (!table) return nullptr;
    ZynElementArray captions;
    if (getChildElement(captions, table, EID_CAPTION) == 0) return nullptr;
    Element* caption = captions[0];
    CString align(caption->getAttribute(u"ALIGN"));
    // Only "bottom", in upper or lower case, makes `top` false. A missing ALIGN or another value
    // such as "left" counts as a caption above the table.
    if (!align.IsEmpty()) top = align.CompareNoCase(u"bottom") != 0;
    text = CString(caption->getTextSource());
    return caption;
}

Element* DomUtil::getCaption(Node* node, bool& top) const {
    CString text;
    return getCaption(node, top, text);
}

// `node` may be the table or a node inside it, since both caption and table are looked up from it.
// The content leaves the caption first, because deleting the caption takes along whatever it still
// holds.
void DomUtil::deleteCaption(Node* node, bool withContent, bool setCursor) {
    bool top = true;
    Element* caption = getCaption(node, top);
    Element* table = getTableElement(node);
    if (!caption || !table) return;
    Node* parent = table->getParentNode();
    int index = table->getChildIndex();
    if (withContent) {
        if (setCursor && parent) setLayoutCursor(parent, index);
    } else if (caption->hasChildNodes()) {
        // With the table at index 2, a top caption's content goes in at 2 and pushes the table
        // down, while a bottom caption's content goes in at 3, right behind it.
        moveContentOutOfTable(caption, parent, top ? index : index + 1, setCursor);
    }
    deleteKeepingCaret(caption);
}

// ---- Whole tables ----------------------------------------------------------------------------

void DomUtil::deleteTable(Node* node, bool withContent, bool setCursor) {
    if (!node) return;
    Document* doc = getDocument();
    // `table` is the table concerned, `group` the THEAD, TBODY or TFOOT the node leads to, and
    // `target` the part whose cells are merged when the content is kept. What is finally removed
    // is `doomed`, which can be larger than `target`: for a TBODY it is the whole table.
    Element* table = nullptr;
    Element* group = nullptr;
    Element* target = nullptr;
    int id = idOf(node);
    if (asElement(node) && isLogicalElement(id)) {
        // A formatting element standing for the rows it holds.
        if (idOf(node->getParentNode()) != EID_TBODY || getNextTagEx(node, nullptr, 0, true) ||
            !getNextTag(node, EID_TR))
            return;
        table = getTableElement(node);
        group = getTBodyElement(node);
        target = group;
    } else if (id == EID_TABLE) {
        table = static_cast<Element*>(node);
        target = table;
    } else if (id == EID_THEAD || id == EID_TBODY || id == EID_TFOOT) {
        group = static_cast<Element*>(node);
        table = getTableElement(node);
        target = group;
    } else {
        // Any other node, such as a cell, works through the group around it, or through the table
        // itself when there is no group.
        table = getTableElement(node);
        group = getTBodyElement(node);
        target = group ? group : table;
    }
    if (!table || !target) return;
    const int groupKind = idOf(group);
    // A THEAD or TFOOT goes alone; anything else takes the whole table.
    Element* doomed = groupKind == EID_THEAD || groupKind == EID_TFOOT ? group : table;
    // A footer's content belongs behind the table and all other content in front of it, hence the
    // added 1 wherever a position is computed below.
    const bool foot = groupKind == EID_TFOOT && doomed == group;
    // The references keep the table and its parent alive through the merging, moving and nested
    // deletions below, so that both can still be asked where they stand.
    NodeRef holdTable(table);
    NodeRef parent(table->getParentNode());

    if (doc) {
        const Document::Selection* s = doc->getFirstSelection();
        // A selection that starts or ends on a cell is dropped first, since that cell may be
        // merged away or deleted.
        if (s && (isCell(s->getStartNode()) || isCell(s->getEndNode()))) doc->eraseSelections();
    }

    if (withContent) {
        if (doc) doc->eraseSelections();
        if (setCursor && parent) setLayoutCursor(parent.get(), table->getChildIndex() + (foot ? 1 : 0));
        deleteKeepingCaret(doomed);
        return;
    }

    const int kinds[] = {EID_TABLE, EID_THEAD, EID_TBODY, EID_TFOOT, EID_TR};
    deleteLogicalElements(target, true, kinds, 5);
    // Every cell's content gathers in the first cell: the cells are merged into it.
    createMatrix(target, false);
    // getIndex takes the column first and then the row. In a matrix of 3 columns and 2 rows the
    // first cell is merged over 3 by 2, and all content ends up in it.
    Element* first = cellMatrix->getIndex(0, 0);
    if (first && (cellMatrix->getRowCount() > 1 || cellMatrix->getMaxColCount() > 1)) {
        mergeColRow(first, cellMatrix->getMaxColCount(), cellMatrix->getRowCount(), setCursor);
        // The merge makes the old matrix stale, so it is rebuilt before the first cell is fetched
        // again.
        createMatrix(target, false);
        first = cellMatrix->getIndex(0, 0);
    }
    // The caption goes first, then the THEAD and TFOOT, each through a nested call that removes
    // just that group and so goes no deeper. Each piece lands right next to the table, so content
    // in front reads caption, header, body, and a footer comes before a bottom caption. The nested
    // calls rebuild the shared matrix, which is why `first` was fetched beforehand.
    if (doomed == table) {
        deleteCaption(table, false, setCursor);
        ZynElementArray groups;
        const int edgeKinds[] = {EID_THEAD, EID_TFOOT};
        getChildElementEx(groups, table, edgeKinds, 2, false);
        for (Element* edge : groups) deleteTable(edge, false, setCursor);
    }
    // The table's index is read afresh: caption or header content put in front of it has moved it
    // on, for instance from 2 to 3.
    if (first && first->hasChildNodes() && parent && table->getParentNode() == parent.get())
        moveContentOutOfTable(first, parent.get(), table->getChildIndex() + (foot ? 1 : 0), setCursor);
    if (doomed->getAncestorDocument()) deleteKeepingCaret(doomed);
}

// ---- New tables ------------------------------------------------------------------------------

Element* DomUtil::createTableCols(int count, Node** firstCell) {
    Element* row = createElementbyId(EID_TR);
    if (!row) return nullptr;
    for (int i = 0; i < count; ++i) {
        Element* td = createElementbyId(EID_TD);
        if (!td) continue;
        row->appendChild(td);
        // The pointer is filled only while it is null, so it must be null on entry for the first
        // cell to be reported. A count of 0 gives an empty TR and leaves it untouched.
        if (firstCell && !*firstCell) *firstCell = td;
    }
    return row;
}

// The rows hang directly under TABLE here, with neither the TBODY nor the BORDER that createTable
// adds.
Element* DomUtil::createAUTable(int rows, int cols, Node** firstCell) {
    Element* table = createElementbyId(EID_TABLE);
    if (!table) return nullptr;
    Node* first = nullptr;
    for (int i = 0; i < rows; ++i)
        if (Element* row = createTableCols(cols, first ? nullptr : &first)) table->appendChild(row);
    if (firstCell) *firstCell = first;
    return table;
}

Element* DomUtil::createTable(int rows, int cols, Node** firstCell) {
    // The product is computed in 64 bits, because 70000 by 70000 is 4,900,000,000 and would
    // overflow an int before the comparison. Zero rows or columns pass, and the first cell is then
    // reported as null.
    if (rows < 0 || cols < 0 || (long long)rows * cols > DomUtTblMatrix::kMaxSlots) return nullptr;
    const CDOMEngineer* dom = CDOMEngineer::getInstance();
    if (dom && dom->getTagChkDtd() && is_ezweb_mode(dom->getTagChkDtd()))
        return createAUTable(rows, cols, firstCell);
    Element* table = createElementbyId(EID_TABLE);
    if (!table) return nullptr;
    table->setAttribute(u"BORDER", u"1");
    Element* body = createElementbyId(EID_TBODY);
    if (!body) {
        deleteNodes(table);
        return nullptr;
    }
    table->appendChild(body);
    Node* first = nullptr;
    for (int i = 0; i < rows; ++i)
        if (Element* row = createTableCols(cols, first ? nullptr : &first)) body->appendChild(row);
    if (firstCell) *firstCell = first;
    return table;
}

Element* DomUtil::createTable(int rows, int cols) { return createTable(rows, cols, nullptr); }

Element* DomUtil::insertTableLoc(Node* at, int offset, int value, int rows, int cols,
                                 Node** firstCell, bool setCursor) {
    Element* table = createTable(rows, cols, firstCell);
    if (!table) return nullptr;
    insertNode(at, offset, value, table, setCursor, true);
    // Whether the insertion worked is read from the table's parent. A table that found no place is
    // deleted, and the caller's cell pointer is cleared because it would point into it.
    if (!table->getParentNode()) {
        deleteNodes(table);
        if (firstCell) *firstCell = nullptr;
        return nullptr;
    }
    createMatrix(table, false);
    return table;
}

Element* DomUtil::insertTableSelection(int rows, int cols, bool setCursor) {
    // This TD never enters the page; it only carries a copy of the selected content. The copy is
    // made before the selection is deleted, so if it fails or is empty the page stays as it was.
    Element* holder = createElementbyId(EID_TD);
    if (!holder) return nullptr;
    if (!copyNodesInSelection(true, holder, true, false) || !holder->hasChildNodes()) {
        deleteNodes(holder);
        return nullptr;
    }
    int offset = 0;
    Node* at = deleteSelection(offset, setCursor, false, false);
    Node* first = nullptr;
    Element* table = at ? insertTableLoc(at, offset, 0, rows, cols, &first, setCursor) : nullptr;
    if (table && first) {
        // Both ends are noted before the loop empties the holder. Afterwards they mark the moved
        // content inside the first cell, where the cursor position is then looked for.
        Node* firstChild = holder->getFirstChild();
        Node* lastChild = holder->getLastChild();
        while (Node* child = holder->getFirstChild()) first->appendChild(child);
        if (setCursor) {
            int cursorOffset = 0;
            if (Node* place = getSubTreeCursorPos(cursorOffset, firstChild, lastChild))
                setLayoutCursor(place, cursorOffset);
        }
    }
    deleteVfxRO(holder);
    return table;
}

Element* DomUtil::insertTable(int rows, int cols, bool setCursor, Node* at, int offset) {
    if (!at) {
        // isSelection also fills in `at` and `offset`, so when it returns false the table goes to
        // the position it reported.
        if (isSelection(&at, offset)) return insertTableSelection(rows, cols, setCursor);
    } else if (isNoWrapType(at, true) || idOf(at) == EID_HR) {
        Node* parent = at->getParentNode();
        if (parent) {
            // The table cannot go inside such a node, so it goes right behind it: a node at index
            // 4 gives offset 5 in its parent.
            offset = at->getChildIndex() + 1;
            at = parent;
        }
    }
    if (!at) return nullptr;
    Node* first = nullptr;
    return insertTableLoc(at, offset, 0, rows, cols, &first, setCursor);
}
