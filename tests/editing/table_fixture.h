// Helpers of the table tests: a page from markup, cells found by their text, a toolbox that
// opens its protected table members, and a compact picture of a table's rows.
//
// A table's picture lists its TRs in order, separated by " | " (a TR without cells is
// empty between two bars); a cell is its text ("_" when it has none), "*" in front for a TH,
// and then "^n" for ROWSPAN, ">n" for COLSPAN, "h=" and "w=" for HEIGHT and WIDTH as written.
// "A^2 B | C" is two rows: A spans both, B beside it, C under B.
#pragma once

#include "delete_fixture.h"
#include "platform/domutil/DomUtTblMatrix.h"
#include "platform/toolkit/Engineers.h"

#include <string>
#include <string_view>

namespace tbltest {

using deltest::page;
using zyntest::DocPtr;
using zyntest::nth;
using zyntest::u16;
using zyntest::u8;

// The toolbox with its protected table members opened for the tests.
struct TableTool : DomUtil {
    using DomUtil::DomUtil;
    using DomUtil::copyCell;
    using DomUtil::copyTable;
    using DomUtil::copyTr;
    using DomUtil::createMatrix;
    using DomUtil::getBorderSize;
    using DomUtil::getCellPaddingSize;
    using DomUtil::getCellSpacingSize;
    using DomUtil::getNextCursorPos;
    using DomUtil::getSpacingSize;
    DomUtTblMatrix& matrix() { return *cellMatrix; }
};

// The cell that holds the text `needle`.
inline Element* cell(Document* doc, std::string_view needle) {
    Text* t = zyntest::textWith(doc, needle);
    if (!t) return nullptr;
    return DomUtil(doc).getNearestTDTag(t);
}

inline Element* table(Document* doc, int n = 0) { return nth(doc, EID_TABLE, n); }

inline std::string cellPicture(const Element* c) {
    std::string out;
    if (c->getElementID() == EID_TH) out += "*";
    std::string text = u8(DomUtBase::getOnlyTextUnderElement(const_cast<Element*>(c), false).str());
    out += text.empty() ? "_" : text;
    auto attr = [&](const char16_t* name, const char* mark) {
        if (c->hasAttribute(name)) out += mark + u8(c->getAttribute(name));
    };
    attr(u"ROWSPAN", "^");
    attr(u"COLSPAN", ">");
    attr(u"HEIGHT", " h=");
    attr(u"WIDTH", " w=");
    return out;
}

// The rows of the table (not those of tables inside its cells).
inline std::string grid(const Element* t) {
    if (!t) return "<no table>";
    std::string out;
    bool firstRow = true;
    for (Node* n = t->getFirstChild(); n; n = n->nextInTree(t)) {
        if (!n->isElement() || static_cast<Element*>(n)->getElementID() != EID_TR) continue;
        if (DomUtBase::isTagExist(EID_TABLE, n, false) != t) continue;
        if (!firstRow) out += " |";
        firstRow = false;
        for (Node* k = n->getFirstChild(); k; k = k->getNextSibling()) {
            if (!k->isElement()) continue;
            int id = static_cast<Element*>(k)->getElementID();
            if (id != EID_TD && id != EID_TH) continue;
            out += " " + cellPicture(static_cast<Element*>(k));
        }
    }
    return firstRow ? "" : out.substr(1);
}

inline std::string grid(Document* doc, int n = 0) { return grid(table(doc, n)); }

// A table page: `rows` is the markup inside TABLE.
inline DocPtr tablePage(std::string_view rows, std::string_view tableAttrs = "") {
    return page("<table" + std::string(tableAttrs.empty() ? "" : " ") + std::string(tableAttrs) +
                ">" + std::string(rows) + "</table>");
}

// Sets the two table options of the toolkit (the test main puts them back after each test).
inline void setTableOptions(bool copyCell, bool fill) {
    COptionEngineer* o = COptionEngineer::getInstance();
    if (!o) o = &COptionEngineer::install();
    o->copyCellOnInsert = copyCell;
    o->fillNewTableCells = fill;
}

}  // namespace tbltest
