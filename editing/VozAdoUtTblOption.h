// CVozAdoUtTblOption: the table-editing flags every toolbox carries. They say how cell
// sizes are handled when a cell is split or cells are merged. The owner of a toolbox sets
// them before it calls a table operation; no operation changes them.
#pragma once

class CVozAdoUtTblOption {
public:
    CVozAdoUtTblOption() = default;
    CVozAdoUtTblOption(const CVozAdoUtTblOption&) = default;
    CVozAdoUtTblOption& operator=(const CVozAdoUtTblOption&) = default;
    virtual ~CVozAdoUtTblOption() = default;

    // splitRows divides the cell's WIDTH among the pieces.
    bool splitWidths = true;
    // splitRows and splitCols take the table's cell spacing between pieces off a size
    // written without unit.
    bool splitSpacing = true;
    // splitCols divides the cell's HEIGHT among the pieces.
    bool splitHeights = true;
    // mergeColsLocal adds the widths of merged cells.
    bool mergeWidths = true;
    // mergeColsLocal and mergeRowsLocal add the cell spacing once per merge to a size
    // written without unit.
    bool mergeSpacing = true;
    // mergeRowsLocal adds the heights of merged cells.
    bool mergeHeights = true;
    // Kept for callers that set them; they change nothing.
    bool extraFlag7 = true;
    bool extraFlag8 = true;
    bool extraFlag9 = true;
};
