#include "platform/domutil/DomUtTblMatrix.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace {

// Cells made one after another lie near each other in memory, and the matrix meets them in
// that order: the memory page of a cell is hashed, its place within the page kept, so the
// cells of one page fill neighbouring slots and a build walks the table mostly in order.
std::size_t slotOf(const Element* cell, std::size_t mask) {
    const std::uint64_t p = std::uint64_t(reinterpret_cast<std::uintptr_t>(cell));
    const std::uint64_t page = ((p >> 12) * 0x9E3779B97F4A7C15ull) >> 32;
    return std::size_t((page << 6) | ((p >> 6) & 63)) & mask;
}

}  // namespace

const DomUtTblMatrix::Origin* DomUtTblMatrix::findOrigin(const Element* cell) const {
    if (origins_.empty()) return nullptr;
    std::size_t mask = origins_.size() - 1;
    for (std::size_t i = slotOf(cell, mask);; i = (i + 1) & mask) {
        const Origin& o = origins_[i];
        if (o.cell == cell) return &o;
        if (!o.cell) return nullptr;
    }
}

void DomUtTblMatrix::addOrigin(const Element* cell, int row, int col, int lastRow, int lastCol) {
    if ((originCount_ + 1) * 4 > origins_.size() * 3) {
        std::vector<Origin> old;
        old.swap(origins_);
        origins_.assign(std::max<std::size_t>(64, old.size() * 2), Origin());
        originCount_ = 0;
        for (const Origin& o : old)
            if (o.cell) addOrigin(o.cell, o.row, o.col, o.lastRow, o.lastCol);
    }
    // One probe finds the cell or the free slot it goes to: the first placement stays.
    std::size_t mask = origins_.size() - 1;
    std::size_t i = slotOf(cell, mask);
    while (origins_[i].cell) {
        if (origins_[i].cell == cell) {
            // Placed again: its slots are no longer one rectangle for certain.
            origins_[i].lastRow = origins_[i].lastCol = -1;
            allWhole_ = false;
            return;
        }
        i = (i + 1) & mask;
    }
    origins_[i] = Origin{cell, row, col, lastRow, lastCol};
    ++originCount_;
}

void DomUtTblMatrix::free() {
    // A build after a free reuses the rows' storage: the toolbox rebuilds the matrix after
    // every step of an edit, and a tall table would allocate each row again every time. The
    // storage of a very large matrix is given back.
    if (slots_ > kKeptSlots) {
        rows_.clear();
        rows_.shrink_to_fit();
    } else {
        for (std::size_t r = 0; r < rowCount_; ++r) rows_[r].clear();
    }
    rowCount_ = 0;
    builtFrom_ = nullptr;
    std::fill(origins_.begin(), origins_.end(), Origin());
    originCount_ = 0;
    slots_ = 0;
    allWhole_ = true;
}

void DomUtTblMatrix::findSpace(int& col, int row) const {
    if (col < 0) col = 0;
    if (row < 0 || row >= int(rowCount_)) return;
    const std::vector<Element*>& slots = rows_[size_t(row)];
    while (col < int(slots.size()) && slots[size_t(col)] != nullptr) ++col;
}

void DomUtTblMatrix::makeRegion(int col, int row, int colspan, int rowspan, Element* cell) {
    if (!cell || col < 0 || row < 0) return;
    colspan = std::clamp(colspan, 1, kMaxColSpan);
    rowspan = std::clamp(rowspan, 1, kMaxRowSpan);
    // Keep coordinates far from int overflow.
    if (col > INT_MAX - colspan || row > INT_MAX - rowspan) return;

    bool whole = true;
    for (int r = row; r < row + rowspan; ++r) {
        // Rows and slots the rectangle adds; stop at the budget (the rest of an absurd span
        // is left out rather than exhausting memory).
        long long addRows = r >= int(rowCount_) ? (long long)r - (long long)rowCount_ + 1 : 0;
        long long have = r < int(rowCount_) ? (long long)rows_[size_t(r)].size() : 0;
        long long addSlots = std::max(0LL, (long long)col + colspan - have);
        if (slots_ + addSlots + addRows > kMaxSlots) {
            whole = false;
            break;
        }
        if (addRows) {
            // Rows past the count are empty: kept storage from an earlier build.
            if (rows_.size() < size_t(r) + 1) rows_.resize(size_t(r) + 1);
            rowCount_ = size_t(r) + 1;
        }
        std::vector<Element*>& slots = rows_[size_t(r)];
        if (addSlots) {
            slots.resize(size_t(col + colspan), nullptr);
            slots_ += addSlots;
        }
        for (int c = col; c < col + colspan; ++c) {
            if (!slots[size_t(c)]) slots[size_t(c)] = cell;
            else whole = false;
        }
    }
    if (whole) {
        addOrigin(cell, row, col, row + rowspan - 1, col + colspan - 1);
    } else {
        allWhole_ = false;
        addOrigin(cell, row, col, -1, -1);
    }
}

Element* DomUtTblMatrix::getIndex(int col, int row) const {
    if (row < 0 || col < 0 || row >= int(rowCount_)) return nullptr;
    const std::vector<Element*>& slots = rows_[size_t(row)];
    return col < int(slots.size()) ? slots[size_t(col)] : nullptr;
}

bool DomUtTblMatrix::getPosition(const Element* cell, int& row, int& col, bool top, bool left) const {
    if (!cell) return false;
    const Origin* origin = findOrigin(cell);
    if (!origin) return false;
    if (origin->lastRow >= 0) {
        // The cell holds its whole rectangle.
        row = top ? origin->row : origin->lastRow;
        col = left ? origin->col : origin->lastCol;
        return true;
    }
    if (top && left) {
        int r = origin->row, c = origin->col;
        if (getIndex(c, r) == cell) {
            row = r;
            col = c;
            return true;
        }
    }
    // Overlapping regions or the far corner: look at every slot the cell holds.
    int minRow = INT_MAX, maxRow = -1, minCol = INT_MAX, maxCol = -1;
    for (int r = 0; r < int(rowCount_); ++r) {
        const std::vector<Element*>& slots = rows_[size_t(r)];
        for (int c = 0; c < int(slots.size()); ++c) {
            if (slots[size_t(c)] != cell) continue;
            minRow = std::min(minRow, r);
            maxRow = std::max(maxRow, r);
            minCol = std::min(minCol, c);
            maxCol = std::max(maxCol, c);
        }
    }
    if (maxRow < 0) return false;
    row = top ? minRow : maxRow;
    col = left ? minCol : maxCol;
    return true;
}

bool DomUtTblMatrix::isCorner(int col, int row, bool top, bool left) const {
    const Element* cell = getIndex(col, row);
    if (!cell) return false;
    if (allWhole_) {
        // Every region is a rectangle of its own cell: the slot is on the edge the corner
        // names when the slot beyond that edge is another cell's.
        return getIndex(col, top ? row - 1 : row + 1) != cell && getIndex(left ? col - 1 : col + 1, row) != cell;
    }
    int r = -1, c = -1;
    return getPosition(cell, r, c, top, left) && r == row && c == col;
}

int DomUtTblMatrix::getColCount(int row) const {
    if (row < 0 || row >= int(rowCount_)) return 0;
    return int(rows_[size_t(row)].size());
}

int DomUtTblMatrix::getMaxColCount() const {
    if (rowCount_ == 0) return -1;
    size_t longest = 0;
    for (std::size_t r = 0; r < rowCount_; ++r) longest = std::max(longest, rows_[r].size());
    return int(longest);
}
