// DomUtTblMatrix: the cell grid of one row group of a table. Each matrix row is a list of
// slots; a slot holds the cell element (TD or TH) that covers it, or null when it is empty.
// A cell that spans several columns or rows covers every slot of its rectangle. Rows and
// columns are numbered from 0; rows need not be equally long.
//
// The toolbox builds it row by row: for each cell, findSpace moves the column past slots
// that a cell from above already covers, then makeRegion fills the cell's rectangle (a
// ROWSPAN that reaches below the last TR adds matrix rows of its own).
//
// The matrix only names cells; it holds no reference to them. It is valid until the tree
// changes, and every reader answers "empty" for coordinates outside it.
#pragma once

#include <cstddef>
#include <vector>

class Element;

class DomUtTblMatrix {
public:
    // Spans are clipped to what a browser honours, and the matrix never grows past a fixed
    // number of slots, so a page with absurd spans cannot exhaust memory.
    static constexpr int kMaxColSpan = 1000;
    static constexpr int kMaxRowSpan = 65534;
    static constexpr long long kMaxSlots = 1LL << 21;
    // A matrix of at most this many slots keeps its storage for the next build.
    static constexpr long long kKeptSlots = 1LL << 18;

    DomUtTblMatrix() = default;
    DomUtTblMatrix(const DomUtTblMatrix&) = default;
    DomUtTblMatrix& operator=(const DomUtTblMatrix&) = default;
    virtual ~DomUtTblMatrix() = default;

    // Removes every row: the row count becomes 0, and what the matrix was built from is
    // forgotten.
    void free();

    // What the matrix was last built from: a row group (and the kind the build took it for)
    // at a change count of its document. A build asked for again before the tree changed
    // finds the matrix as it would make it, and is spared.
    bool isBuiltFrom(const void* group, int kind, unsigned long changeCount) const {
        return builtFrom_ && builtFrom_ == group && builtKind_ == kind && builtAt_ == changeCount;
    }
    void setBuiltFrom(const void* group, int kind, unsigned long changeCount) {
        builtFrom_ = group;
        builtKind_ = kind;
        builtAt_ = changeCount;
    }

    // Moves col forward to the first column, at or after it, whose slot in `row` is empty.
    // Slots past the end of a row and rows past the last one count as empty; a negative
    // col starts at 0.
    void findSpace(int& col, int row) const;

    // Makes every slot of the rectangle from (col, row) over colspan columns and rowspan
    // rows hold `cell`, growing rows and row lengths as needed. Spans below 1 count as 1.
    // A slot that another cell already covers keeps that cell (overlapping spans are a
    // fault of the page; the first cell keeps the slot). Nothing happens for a null cell or
    // a negative coordinate.
    void makeRegion(int col, int row, int colspan, int rowspan, Element* cell);

    // The cell covering (col, row); null for an empty slot and for any coordinate outside
    // the matrix, negative ones included.
    Element* getIndex(int col, int row) const;

    // The position of a cell's region: its top row (or, with `top` false, its bottom row)
    // and its left column (or, with `left` false, its right column). True when the cell is
    // in the matrix; otherwise false and both outputs are left as they were.
    bool getPosition(const Element* cell, int& row, int& col, bool top = true, bool left = true) const;

    // Whether the slot (col, row) is a corner of the region of the cell covering it: the
    // region's top (or, with `top` false, bottom) row and its left (or right) column, as
    // getPosition answers them. False for an empty slot or one outside the matrix. While
    // every cell holds its whole rectangle this looks at the neighbouring slots only.
    bool isCorner(int col, int row, bool top = true, bool left = true) const;

    // True while every cell holds the whole rectangle of its spans (no overlapping spans, no
    // region cut by the budget): then a cell covers the slot below (beside) one of its slots
    // exactly when its ROWSPAN (COLSPAN) reaches that far.
    bool allRegionsWhole() const { return allWhole_; }

    int getRowCount() const { return int(rowCount_); }
    // The number of slots of a row; 0 for a row outside the matrix.
    int getColCount(int row) const;
    // The length of the longest row; -1 when the matrix has no rows.
    int getMaxColCount() const;
    // The number of slots of all rows together.
    long long getSlotCount() const { return slots_; }

private:
    // Where each cell's region was first placed, to find cells without a scan. An open
    // table of cells (linear probing) that keeps its storage from one build to the next, so
    // a rebuild allocates nothing per cell. When the cell holds every slot of its rectangle
    // (no slot was another cell's, none was cut by the budget) the far corner is kept too,
    // so both corners are known without a scan; otherwise lastRow is -1.
    struct Origin {
        const Element* cell = nullptr;
        int row = 0;
        int col = 0;
        int lastRow = -1;
        int lastCol = -1;
    };
    const Origin* findOrigin(const Element* cell) const;
    void addOrigin(const Element* cell, int row, int col, int lastRow, int lastCol);

    // Rows from rowCount_ on are empty storage kept for the next build.
    std::vector<std::vector<Element*>> rows_;
    std::size_t rowCount_ = 0;
    const void* builtFrom_ = nullptr;
    int builtKind_ = 0;
    unsigned long builtAt_ = 0;
    std::vector<Origin> origins_;
    std::size_t originCount_ = 0;
    long long slots_ = 0;
    // No region lost a slot to another cell or to the budget, and no cell was placed twice.
    bool allWhole_ = true;
};
