// DomUtil: whether a copied table fits as rows or columns (the check itself is a table
// member).
#include "editing/DomUtil.h"

bool DomUtil::canPasteRow(Node* table, Node* clipTable, const CRect& cells) {
    return canPasteRowCol(table, clipTable, true, cells);
}

bool DomUtil::canPasteCol(Node* table, Node* clipTable, const CRect& cells) {
    return canPasteRowCol(table, clipTable, false, cells);
}
