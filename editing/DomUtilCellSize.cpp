// Sizes of a table cell as its attributes give them. A toolbox over a laid-out view
// overrides the width and height with the sizes the layout engine measured.
#include "editing/DomUtil.h"

#include "platform/dom/Element.h"
#include "platform/windows/WideNumbers.h"

namespace {

// The pixel number of a WIDTH or HEIGHT value: "80" and "80px" give 80, "50%" and
// anything else that is not pixels give 0.
int pixelAttribute(const Element* cell, const char16_t* name) {
    if (!cell) return 0;
    CString value(cell->getAttribute(name));
    value.Trim();
    int i = 0;
    if (i < value.GetLength() && (value[i] == u'+' || value[i] == u'-')) ++i;
    while (i < value.GetLength() && value[i] >= u'0' && value[i] <= u'9') ++i;
    CString unit = value.Mid(i);
    unit.Trim();
    if (!unit.IsEmpty() && unit.CompareNoCase(u"px") != 0) return 0;
    return _wtoi(value);
}

}  // namespace

int DomUtil::getRealCellWidth(Element* cell) const { return pixelAttribute(cell, u"WIDTH"); }

int DomUtil::getRealCellHeight(Element* cell) const { return pixelAttribute(cell, u"HEIGHT"); }

bool DomUtil::getRealCellSize(Element* cell, CSize& size) const {
    size.cx = getRealCellWidth(cell);
    size.cy = getRealCellHeight(cell);
    return true;
}
