#include "platform/domutil/DomUtTblMatrix.h"

#include "platform/dom/DomTestUtil.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/windows/WideNumbers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <vector>

using namespace zyntest;

namespace {

// Cells made by a real document: the matrix only stores their addresses.
class TblMatrixTest : public ::testing::Test {
protected:
    Element* cell() {
        Element* e = doc->createDefElement(EID_TD);
        cells.push_back(e);
        return e;
    }

    // The toolbox's way of filling the matrix from a row group: for each TR, each cell at
    // the first free column, covering its spans.
    void build(Element* group) {
        m.free();
        int r = 0;
        for (Node* tr = group->getFirstChild(); tr; tr = tr->getNextSibling()) {
            if (!tr->isElement() || static_cast<Element*>(tr)->getElementID() != EID_TR) continue;
            int c = 0;
            for (Node* k = tr->getFirstChild(); k; k = k->getNextSibling()) {
                if (!k->isElement()) continue;
                auto* td = static_cast<Element*>(k);
                int cs = std::max(1, _wtoi(td->getAttribute(u"COLSPAN").c_str()));
                int rs = std::max(1, _wtoi(td->getAttribute(u"ROWSPAN").c_str()));
                m.findSpace(c, r);
                m.makeRegion(c, r, cs, rs, td);
                c += cs;
            }
            ++r;
        }
    }

    DocPtr doc = newDoc();
    std::vector<Element*> cells;
    DomUtTblMatrix m;
};

TEST_F(TblMatrixTest, EmptyMatrixAnswersEmptyEverywhere) {
    EXPECT_EQ(m.getRowCount(), 0);
    EXPECT_EQ(m.getMaxColCount(), -1);
    EXPECT_EQ(m.getColCount(0), 0);
    for (auto [c, r] : std::vector<std::pair<int, int>>{{0, 0}, {-1, 0}, {0, -1}, {-5, -5}, {3, 7}})
        EXPECT_EQ(m.getIndex(c, r), nullptr) << c << "," << r;
    int col = 4;
    m.findSpace(col, 9);
    EXPECT_EQ(col, 4);
    col = -3;
    m.findSpace(col, 0);
    EXPECT_EQ(col, 0);
}

TEST_F(TblMatrixTest, RegionsFillSlotsAndGrowRows) {
    Element* a = cell();
    Element* b = cell();
    m.makeRegion(0, 0, 2, 1, a);   // a spans two columns of row 0
    m.makeRegion(1, 1, 1, 3, b);   // b starts at (1,1) and reaches rows 1..3
    EXPECT_EQ(m.getRowCount(), 4);
    EXPECT_EQ(m.getColCount(0), 2);
    EXPECT_EQ(m.getColCount(3), 2);
    EXPECT_EQ(m.getMaxColCount(), 2);
    EXPECT_EQ(m.getIndex(0, 0), a);
    EXPECT_EQ(m.getIndex(1, 0), a);
    EXPECT_EQ(m.getIndex(0, 1), nullptr);  // a gap before b stays empty
    EXPECT_EQ(m.getIndex(1, 3), b);
    EXPECT_EQ(m.getIndex(2, 3), nullptr);
    EXPECT_EQ(m.getIndex(1, 4), nullptr);
    EXPECT_EQ(m.getIndex(-1, 1), nullptr);
}

TEST_F(TblMatrixTest, FindSpaceSkipsTakenSlotsOnly) {
    Element* a = cell();
    Element* b = cell();
    m.makeRegion(0, 0, 1, 2, a);  // column 0 of rows 0 and 1
    m.makeRegion(2, 1, 1, 1, b);  // column 2 of row 1
    int col = 0;
    m.findSpace(col, 1);
    EXPECT_EQ(col, 1);  // past a's slot, stops at the hole before b
    col = 2;
    m.findSpace(col, 1);
    EXPECT_EQ(col, 3);  // past b: the end of the row counts as empty
    col = 0;
    m.findSpace(col, 5);
    EXPECT_EQ(col, 0);  // a row past the last one is empty
}

TEST_F(TblMatrixTest, PositionOfCellsAndUnknownCells) {
    Element* a = cell();
    Element* b = cell();
    m.makeRegion(1, 2, 3, 2, a);
    int row = -1, col = -1;
    EXPECT_TRUE(m.getPosition(a, row, col, true, true));
    EXPECT_EQ(row, 2);
    EXPECT_EQ(col, 1);
    EXPECT_TRUE(m.getPosition(a, row, col, false, false));
    EXPECT_EQ(row, 3);
    EXPECT_EQ(col, 3);

    // Unknown and null cells leave the outputs as they were.
    row = -1;
    col = -1;
    EXPECT_FALSE(m.getPosition(b, row, col, true, true));
    EXPECT_FALSE(m.getPosition(nullptr, row, col, true, true));
    EXPECT_EQ(row, -1);
    EXPECT_EQ(col, -1);

    // After free every cell is unknown again.
    m.free();
    EXPECT_EQ(m.getRowCount(), 0);
    EXPECT_FALSE(m.getPosition(a, row, col, true, true));
    EXPECT_EQ(row, -1);
}

TEST_F(TblMatrixTest, OverlappingRegionKeepsTheFirstCell) {
    Element* a = cell();
    Element* b = cell();
    m.makeRegion(1, 0, 1, 2, a);  // a rowspan reaching into row 1
    m.makeRegion(0, 1, 3, 1, b);  // a colspan in row 1 running into it
    EXPECT_EQ(m.getIndex(1, 1), a);
    EXPECT_EQ(m.getIndex(0, 1), b);
    EXPECT_EQ(m.getIndex(2, 1), b);
    int row = -1, col = -1;
    EXPECT_TRUE(m.getPosition(b, row, col, true, true));
    EXPECT_EQ(row, 1);
    EXPECT_EQ(col, 0);
    // b's far corner is that of the slots it holds; a's is that of its whole rectangle.
    EXPECT_TRUE(m.getPosition(b, row, col, false, false));
    EXPECT_EQ(row, 1);
    EXPECT_EQ(col, 2);
    EXPECT_TRUE(m.getPosition(a, row, col, false, true));
    EXPECT_EQ(row, 1);
    EXPECT_EQ(col, 1);
    // b lost the slot it was placed at: its position comes from the slots it holds.
    Element* c = cell();
    m.makeRegion(1, 1, 2, 1, c);  // (1,1) belongs to a, (2,1) to b: c holds nothing
    row = col = -1;
    EXPECT_FALSE(m.getPosition(c, row, col, true, true));
    EXPECT_EQ(row, -1);
}

TEST_F(TblMatrixTest, CornersOfWholeAndOverlappedRegions) {
    Element* a = cell();
    Element* b = cell();
    m.makeRegion(0, 0, 2, 2, a);  // columns 0-1 of rows 0-1
    m.makeRegion(2, 0, 1, 2, b);  // column 2 of rows 0-1
    EXPECT_TRUE(m.allRegionsWhole());
    EXPECT_TRUE(m.isCorner(0, 0, true, true));
    EXPECT_FALSE(m.isCorner(1, 0, true, true));
    EXPECT_TRUE(m.isCorner(1, 0, true, false));
    EXPECT_TRUE(m.isCorner(1, 1, false, false));
    EXPECT_FALSE(m.isCorner(0, 1, false, false));
    EXPECT_TRUE(m.isCorner(2, 0, true, false));
    EXPECT_TRUE(m.isCorner(2, 1, false, true));
    EXPECT_FALSE(m.isCorner(3, 0));  // past the row
    EXPECT_FALSE(m.isCorner(0, -1));

    // c runs over d's slot in row 2: c holds columns 0 and 2, not a rectangle, and its
    // corners are those of the slots it holds.
    Element* c = cell();
    Element* d = cell();
    m.makeRegion(1, 2, 1, 1, d);
    m.makeRegion(0, 2, 3, 1, c);
    EXPECT_FALSE(m.allRegionsWhole());
    EXPECT_TRUE(m.isCorner(0, 2, true, true));
    EXPECT_FALSE(m.isCorner(0, 2, false, false));
    EXPECT_TRUE(m.isCorner(2, 2, false, false));
    EXPECT_TRUE(m.isCorner(1, 2, false, false));  // d's only slot
    EXPECT_TRUE(m.isCorner(0, 0, true, true));
    EXPECT_FALSE(m.isCorner(1, 1, true, true));

    m.free();
    EXPECT_TRUE(m.allRegionsWhole());
}

TEST_F(TblMatrixTest, RefusedRegionsChangeNothing) {
    Element* a = cell();
    m.makeRegion(-1, 0, 1, 1, a);
    m.makeRegion(0, -1, 1, 1, a);
    m.makeRegion(0, 0, 1, 1, nullptr);
    EXPECT_EQ(m.getRowCount(), 0);
    m.makeRegion(0, 0, 0, -4, a);  // spans below 1 count as 1
    EXPECT_EQ(m.getRowCount(), 1);
    EXPECT_EQ(m.getColCount(0), 1);
}

TEST_F(TblMatrixTest, AbsurdSpansStayWithinTheSlotBudget) {
    Element* a = cell();
    Element* b = cell();
    m.makeRegion(0, 0, 1 << 30, 1 << 30, a);
    EXPECT_LE(m.getSlotCount(), DomUtTblMatrix::kMaxSlots);
    EXPECT_LE(m.getMaxColCount(), DomUtTblMatrix::kMaxColSpan);
    EXPECT_EQ(m.getIndex(0, 0), a);
    // The matrix still answers, and further cells are placed or refused without harm.
    int col = 0;
    m.findSpace(col, 0);
    m.makeRegion(col, 0, 1, 1, b);
    int row = -1;
    col = -1;
    EXPECT_TRUE(m.getPosition(a, row, col, true, true));
    EXPECT_EQ(row, 0);
    EXPECT_EQ(col, 0);
    m.makeRegion(INT_MAX - 1, INT_MAX - 1, 5, 5, b);  // no overflow
    EXPECT_LE(m.getSlotCount(), DomUtTblMatrix::kMaxSlots);
}

TEST_F(TblMatrixTest, RowspanBelowTheLastRowAddsRowsWithoutTr) {
    DocPtr page = parseDoc(
        "<table><tr><td rowspan=3>a</td><td>b</td></tr>"
        "<tr><td>c</td><td colspan=2>d</td></tr></table>");
    Element* tbody = first(page.get(), EID_TBODY);
    ASSERT_NE(tbody, nullptr);
    build(tbody);
    EXPECT_EQ(m.getRowCount(), 3);
    EXPECT_EQ(m.getMaxColCount(), 4);
    Element* a = first(page.get(), EID_TD);
    // Row 1: a covers column 0, so c is pushed to column 1 and d to columns 2-3.
    EXPECT_EQ(m.getIndex(0, 1), a);
    EXPECT_EQ(m.getIndex(0, 2), a);
    int row = -1, col = -1;
    Element* d = m.getIndex(3, 1);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->getText(), u"d");
    EXPECT_TRUE(m.getPosition(d, row, col, true, true));
    EXPECT_EQ(row, 1);
    EXPECT_EQ(col, 2);
    ASSERT_NE(m.getIndex(1, 1), nullptr);
    EXPECT_EQ(m.getIndex(1, 1)->getText(), u"c");
    EXPECT_EQ(m.getIndex(1, 2), nullptr);
}

TEST_F(TblMatrixTest, CopiesAreIndependent) {
    Element* a = cell();
    m.makeRegion(0, 0, 2, 2, a);
    DomUtTblMatrix copy(m);
    m.free();
    EXPECT_EQ(copy.getIndex(1, 1), a);
    int row = -1, col = -1;
    EXPECT_TRUE(copy.getPosition(a, row, col, true, true));
    EXPECT_EQ(m.getIndex(1, 1), nullptr);
}

}  // namespace

namespace {

// A rebuild keeps the storage of a larger matrix before it: what the smaller one answers is
// its own, with nothing left over from the rows and slots of the larger.
TEST_F(TblMatrixTest, SmallerRebuildShowsNothingOfTheLargerBefore) {
    Element* big = cell();
    m.makeRegion(0, 0, 5, 4, big);
    m.free();
    EXPECT_EQ(m.getRowCount(), 0);
    EXPECT_EQ(m.getMaxColCount(), -1);
    EXPECT_EQ(m.getIndex(0, 0), nullptr);
    int r = -1, c = -1;
    EXPECT_FALSE(m.getPosition(big, r, c));

    Element* a = cell();
    Element* b = cell();
    m.makeRegion(0, 0, 1, 1, a);
    m.makeRegion(0, 2, 2, 1, b);  // row 1 stays an empty row between them
    EXPECT_EQ(m.getRowCount(), 3);
    EXPECT_EQ(m.getColCount(0), 1);
    EXPECT_EQ(m.getColCount(1), 0);
    EXPECT_EQ(m.getColCount(3), 0);
    EXPECT_EQ(m.getMaxColCount(), 2);
    EXPECT_EQ(m.getIndex(1, 0), nullptr);
    EXPECT_EQ(m.getIndex(0, 1), nullptr);
    EXPECT_EQ(m.getIndex(0, 3), nullptr);
    int col = 0;
    m.findSpace(col, 1);
    EXPECT_EQ(col, 0);
    EXPECT_TRUE(m.getPosition(b, r, c, false, false));
    EXPECT_EQ(r, 2);
    EXPECT_EQ(c, 1);
}

}  // namespace
