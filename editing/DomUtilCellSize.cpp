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

// ---- Sizes written in the attributes ------------------------------------------------------

int DomUtil::getSize(const std::u16string& value, CString& unit) const {
    unit.Empty();
    long long number = 0;
    int runs = 0;
    bool inRun = false;
    std::u16string rest;
    for (char16_t ch : value) {
        if (ch >= u'0' && ch <= u'9') {
            if (!inRun) ++runs;
            inRun = true;
            // Past any size a page could mean; stop growing rather than overflow.
            if (number < 100000000) number = number * 10 + (ch - u'0');
        } else {
            inRun = false;
            rest += ch;
        }
    }
    // A value whose digits are broken apart ("12.5em", "1,200", "1e3") is no whole number:
    // reading it as one would write a mangled size back into the page.
    if (runs != 1) {
        if (runs == 0) unit = CString(rest);
        return 0;
    }
    unit = CString(rest);
    return int(number);
}

int DomUtil::getCellWidth(Element* element, CString& unit) const {
    if (!element) {
        unit.Empty();
        return 0;
    }
    return getSize(element->getAttribute(u"WIDTH"), unit);
}

int DomUtil::getCellHeight(Element* element, CString& unit) const {
    if (!element) {
        unit.Empty();
        return 0;
    }
    return getSize(element->getAttribute(u"HEIGHT"), unit);
}

CSize DomUtil::getCellSize(Element* element, CString& widthUnit, CString& heightUnit) const {
    CSize size;
    size.cx = getCellWidth(element, widthUnit);
    size.cy = getCellHeight(element, heightUnit);
    return size;
}

int DomUtil::getBorderSize(Element* table) const {
    if (!table) return 0;
    CString unit;
    return getSize(table->getAttribute(u"BORDER"), unit);
}

int DomUtil::getCellSpacingSize(Element* table, CString& unit) const {
    if (!table) {
        unit.Empty();
        return 0;
    }
    return getSize(table->getAttribute(u"CELLSPACING"), unit);
}

int DomUtil::getCellPaddingSize(Element* table, CString& unit) const {
    if (!table) {
        unit.Empty();
        return 0;
    }
    return getSize(table->getAttribute(u"CELLPADDING"), unit);
}

int DomUtil::getSpacingSize(Element* table, bool withSpacing) const {
    if (!table) return 0;
    CString unit;
    if (withSpacing) {
        int spacing = getCellSpacingSize(table, unit);
        if (spacing > 0 && unit.IsEmpty()) return spacing;
    }
    int sum = 0;
    int padding = getCellPaddingSize(table, unit);
    if (padding > 0 && unit.IsEmpty()) sum += padding;
    int border = getBorderSize(table);
    if (border > 0) sum += border;
    return 2 * sum;
}

namespace {

std::u16string sizeText(int n, const CString& unit) {
    CString text;
    text.Format(u"%d%s", n, unit.GetString());
    return text.str();
}

}  // namespace

void DomUtil::setCellWidth(Element* element, int n, const CString& unit) {
    if (element) element->setAttribute(u"WIDTH", sizeText(n, unit));
}

void DomUtil::setCellHeight(Element* element, int n, const CString& unit) {
    if (element) element->setAttribute(u"HEIGHT", sizeText(n, unit));
}

void DomUtil::setCellSize(Element* element, const CSize& size, const CString& widthUnit,
                          const CString& heightUnit) {
    setCellWidth(element, size.cx, widthUnit);
    setCellHeight(element, size.cy, heightUnit);
}
