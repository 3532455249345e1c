// DomUtil: making a table rectangular, turning cells into header cells and back, making,
// updating and removing the caption, and the loop attributes of a data-bound table. Reading
// and deleting the caption is in editing/TableCreate.cpp.
#include "editing/DomUtil.h"

#include "platform/dom/CharacterData.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/dom/NodeCast.h"
#include "platform/dom/NodeList.h"
#include "platform/domutil/DomUtTblMatrix.h"
#include "platform/toolkit/Engineers.h"
#include "platform/windows/WideNumbers.h"

#include <vector>

using zyndom::asElement;
using zyndom::asText;
using zyndom::idOf;

namespace {

// Fills out ragged tables with new rows and cells, retags cells between TD and TH, places and
// rewrites captions, and reads and writes the inner loop attributes of a table. formatTable and
// changeTopRow take their row counts from the shared cellMatrix, which shows the table as the last
// createMatrix call saw it, so it has to be built before it is read. changeCellType rebuilds it
// after a successful retag. The loop index accessors share two helpers in which -1 stands for an
// index that is not set.
constexpr int kRowKinds[] = {EID_TR};

// A row that may take new cells: it holds nothing but cells and blank texts.
bool holdsOnlyCells(const Element* row) {
    // A row without children passes too, so an empty TR can be filled. One element of another kind
    // is enough to refuse the row.
    for (Node* n = row->getFirstChild(); n; n = n->getNextSibling()) {
        int id = idOf(n);
        if (id == EID_TD || id == EID_TH) continue;
        const Text* text = asText(n);
        if (!text || !text->isSpaceText()) return false;
    }
    return true;
}

}  // namespace

// ---- Repair -------------------------------------------------------------------------------

Element* DomUtil::formatTable(Node* node) {
    Element* table = getTableElement(node);
    if (!table) return nullptr;
    Element* group = getTBodyElement(node);
    // A table inside a cell of another table would otherwise find the outer table's group.
    if (!group || getTableElement(group) != table) group = table;
    // With the table itself as the group, its first TBODY is repaired if it has one; otherwise the
    // rows are taken from the table.
    if (idOf(group) == EID_TABLE) {
        ZynElementArray bodies;
        if (getChildElement(bodies, group, EID_TBODY) > 0) group = bodies[0];
    }
    createMatrix(group, true);
    const int rowCount = cellMatrix->getRowCount();
    const int colCount = cellMatrix->getMaxColCount();

    // The kinds of the slots as the matrix saw them before any cell was added.
    std::vector<std::vector<int>> kinds(size_t(rowCount > 0 ? rowCount : 0));
    for (int i = 0; i < rowCount; ++i) {
        // 0 marks a slot that no cell covers. A cell with spans shows up in each slot it covers,
        // so those slots get no new cell.
        kinds[size_t(i)].resize(size_t(colCount > 0 ? colCount : 0));
        for (int j = 0; j < colCount; ++j) kinds[size_t(i)][size_t(j)] = idOf(cellMatrix->getIndex(j, i));
    }

    const COptionEngineer* options = COptionEngineer::getInstance();
    const bool copyOnInsert = options && options->copyCellOnInsert;
    ZynElementArray rows;
    const int trCount = getChildElementEx(rows, group, kRowKinds, 1, true);
    Element* previous = nullptr;
    for (int i = 0; i < rowCount; ++i) {
        Element* row = i < trCount ? rows[i] : nullptr;
        // With two TRs and a ROWSPAN of 3 in the second, the matrix has four rows, so two TRs are
        // made here. A group without a TR leaves previous null and ends the loop.
        if (!row) {
            // The matrix goes below the last TR because of a ROWSPAN.
            if (!previous || !previous->getParentNode()) break;
            row = copyOnInsert ? copyCell(previous, false, true, true) : createElementbyId(EID_TR);
            if (!row) break;
            previous->getParentNode()->insertAfter(row, previous);
        }
        // Set before the row can be skipped, so that a TR made later still lands after this one.
        previous = row;
        if (!holdsOnlyCells(row)) continue;
        const std::vector<int>& kind = kinds[size_t(i)];
        for (int j = 0; j < colCount; ++j) {
            if (kind[size_t(j)] != 0) continue;
            // The new cell copies the kind of the slot to its left, or of column 1 when it fills
            // column 0. The kinds are those from before the repair: a row of TH and two empty
            // slots gets a TH and then a TD, because the middle slot still reads 0.
            int left = j > 0 ? kind[size_t(j - 1)] : colCount > 1 ? kind[1] : 0;
            Element* added = createElementbyId(left == EID_TH ? EID_TH : EID_TD);
            if (added) row->appendChild(added);
        }
    }
    return table;
}

// ---- Cell kinds ---------------------------------------------------------------------------

Element* DomUtil::changeCellType(int fromKind, int toKind, Element* cell) {
    // The matrix is rebuilt from the element that replaceTag returns, so later lookups find the
    // retagged cell. A null cell or a failed replacement gives null and leaves the matrix alone.
    if (!cell) return nullptr;
    Element* changed = replaceTag(fromKind, toKind, cell, true, true);
    if (changed) createMatrix(changed, false);
    return changed;
}

// Turning cells into headers touches the first row alone; allRows counts only on the way back to
// TD. The result is true once at least one cell was retagged.
bool DomUtil::changeTopRow(bool toHeader, Node* table, bool allRows) {
    Element* first = getNthTr(table, 0);
    if (!first) return false;
    const int from = toHeader ? EID_TD : EID_TH;
    const int to = toHeader ? EID_TH : EID_TD;
    int rowCount = 1;
    if (!toHeader && allRows) {
        // The row count is read once, before the loop, since changeCellType builds the matrix anew
        // while the loop runs.
        createMatrix(getTableElement(table), false);
        rowCount = cellMatrix->getRowCount();
    }
    bool changed = false;
    for (int i = 0; i < rowCount; ++i) {
        Element* row = i == 0 ? first : getNthTr(table, i);
        // The matrix can count more rows than there are TRs when a ROWSPAN reaches below the last
        // one.
        if (!row) continue;
        NodeList cells = row->getChildElementsByID(from);
        for (int k = 0; k < cells.getLength(); ++k)
            if (changeCellType(from, to, asElement(cells.item(k)))) changed = true;
    }
    return changed;
}

// ---- Captions -----------------------------------------------------------------------------

void DomUtil::insertCaption(Node* node, std::u16string text, DomUtTblDir dir, bool keepText) {
    Element* table = getTableElement(node);
    if (!table) return;
    bool top = true;
    Element* caption = getCaption(table, top);
    bool made = false;
    if (!caption) {
        // The first row group marks the place, or the first row when there is no group. A table
        // with neither gets the caption appended.
        const int groupKinds[] = {EID_THEAD, EID_TFOOT, EID_TBODY};
        ZynElementArray groups;
        Node* place = nullptr;
        if (getChildElementEx(groups, table, groupKinds, 3, false) > 0)
            place = groups[0];
        else
            place = getNthTr(table, 0);
        caption = createElementbyId(EID_CAPTION);
        if (!caption) return;
        // The caption goes in the table itself, before the child that holds the place.
        Node* before = place ? getBorderChild(table, place) : nullptr;
        if (before)
            table->insertBefore(caption, before);
        else
            table->appendChild(caption);
        made = true;
        // With keepText a new caption stays without a text node, and the given text is not used.
        if (!keepText) {
            if (Text* holder = createTextNodeUt(u"", false)) {
                caption->appendChild(holder);
                holder->insert(0, text, false, Text::SPACE_VISIBLE);
            }
        }
    }
    // This runs before the keepText exit, so an existing caption can change sides and keep its
    // text. Any direction other than below drops ALIGN, which leaves the caption at the top by
    // default.
    if (dir == TBLDIR_BELOW)
        caption->setAttribute(u"ALIGN", u"bottom");
    else
        caption->removeAttribute(u"ALIGN");
    // A caption just made already holds the text.
    if (keepText || made) return;

    if (!caption->hasChildNodes()) {
        if (Text* holder = createTextNodeUt(u"", false)) {
            caption->appendChild(holder);
            holder->insert(0, text, false, Text::SPACE_VISIBLE);
        }
        return;
    }
    // Only the first non-empty text directly under the caption is replaced; elements and later
    // texts stay. With the text "Total", a caption of "Sales", a B element and " x" becomes
    // "Total", the same B element and " x".
    for (Node* n = caption->getFirstChild(); n; n = n->getNextSibling()) {
        Text* old = asText(n);
        if (!old || old->getLength() == 0) continue;
        old->setData(u"");
        old->insert(0, text, false, Text::SPACE_VISIBLE);
        return;
    }
    // Reached when the children are elements or empty texts; the new text goes after them.
    if (Text* holder = createTextNodeUt(u"", false)) {
        caption->appendChild(holder);
        holder->insert(0, text, false, Text::SPACE_VISIBLE);
    }
}

void DomUtil::removeCaption(Node* node) {
    if (!node) return;
    // A caption around the caret is taken first; the one found from the node is the fallback.
    if (Element* atCursor = isTagExist(EID_CAPTION, getLayoutCursor(), true)) {
        deleteCaption(atCursor, false, true);
        return;
    }
    bool top = true;
    if (Element* caption = getCaption(node, top)) deleteCaption(caption, false, false);
}

// ---- Loop attributes ----------------------------------------------------------------------

namespace {

// Gives -1 for no table, a missing attribute or an empty value. Other values go through _wtoi,
// which reads leading digits: "12px" gives 12, and "abc" gives 0, not -1.
int readIndex(const Element* table, const char16_t* name) {
    if (!table || !table->hasAttribute(name)) return -1;
    std::u16string value = table->getAttribute(name);
    return value.empty() ? -1 : _wtoi(value.c_str());
}

// A negative index removes the attribute, so that readIndex gives -1 afterwards; 0 is a real index
// and is stored. The result is false only when there is no table.
bool writeIndex(Element* table, const char16_t* name, int index) {
    if (!table) return false;
    if (index < 0) {
        table->removeAttribute(name);
        return true;
    }
    CString value;
    value.Format(u"%d", index);
    table->setAttribute(name, value.str());
    return true;
}

}  // namespace

DomUtil::DomUtTblLoopDir DomUtil::getInnerLoopDirection(Node* node) const {
    Element* table = getTableElement(node);
    if (!table) return LOOPDIR_NONE;
    // The value is compared without regard to case; a missing or unknown one ends in LOOPDIR_NONE.
    CString value(table->getAttribute(u"INNERLOOPDIRECTION"));
    if (value.CompareNoCase(u"VERTICAL") == 0) return LOOPDIR_VERTICAL;
    if (value.CompareNoCase(u"HORIZONTAL") == 0) return LOOPDIR_HORIZONTAL;
    return LOOPDIR_NONE;
}

int DomUtil::getInnerLoopStartIndex(Node* node) const {
    return readIndex(getTableElement(node), u"INNERLOOPSTARTINDEX");
}

int DomUtil::getInnerLoopEndIndex(Node* node) const {
    return readIndex(getTableElement(node), u"INNERLOOPENDINDEX");
}

// Passing -1 clears the index again.
bool DomUtil::setInnerLoopStartIndex(Node* node, int index) {
    return writeIndex(getTableElement(node), u"INNERLOOPSTARTINDEX", index);
}

bool DomUtil::setInnerLoopEndIndex(Node* node, int index) {
    return writeIndex(getTableElement(node), u"INNERLOOPENDINDEX", index);
}
