/*
 * Draws a page whose BODY is a single table as a grid of equal boxes. zynPageTable decides whether
 * the page qualifies, rowsOf gathers its cells, and Styles asks the style sheets for each
 * element's colours, weight and borders, with the HTML attributes as the fallback.
 * zynDrawPageTable first works out the look of every cell, then the size of the grid, and last
 * paints from back to front: table background, cell backgrounds, cell borders, text, and the
 * table's frame. Page pixels are multiplied by the scale on the way to the picture, while
 * percentages are taken from the rect, which is in picture pixels already.
 */
#include "platform/thumbnail/PageTable.h"

#include "platform/common/ZynColorUtil.h"
#include "platform/css/CCSSDataManager.h"
#include "platform/css/CPropertyTable.h"
#include "platform/dom/Document.h"
#include "platform/dom/Element.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/windows/CDC.h"
#include "platform/windows/GdiObjects.h"
#include "platform/windows/WideNumbers.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

Element* asElement(Node* node) { return dynamic_cast<Element*>(node); }

// Empty text counts as blank too, and so does the no-break space 0xA0.
bool blank(const std::u16string& text) {
    return std::all_of(text.begin(), text.end(), [](char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == 0xA0; });
}

// The text of a cell: its text nodes in order, blanks run together.
void collectText(Node* node, std::u16string& out) {
    for (Node* child = node->getFirstChild(); child; child = child->getNextSibling()) {
        if (child->isText()) {
            for (char16_t c : child->getNodeValue()) {
                const bool space = c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == 0xA0;
                // The test looks at what out already holds, so blanks also run together across
                // element borders. Blanks at the start are dropped, but one at the end may stay: "
                // a \n b " gives "a b ".
                if (space && (out.empty() || out.back() == u' ')) continue;
                out += space ? u' ' : c;
            }
        } else {
            collectText(child, out);
        }
    }
}

// Hands kNoColor back unmasked, so that callers can still compare with it and go on to their next
// source of colour.
COLORREF colourOf(const CString& text) {
    const COLORREF c = ZynColorUtil::ColorNameToColorref(text);
    return c == ZynColorUtil::kNoColor ? c : c & 0x00FFFFFF;
}

// One side of a border: its width in page pixels (0: none) and colour.
struct Side {
    int width = 0;
    COLORREF color = RGB(128, 128, 128);
};

// A border value ("2px solid #1f4e8c", "none", "thin dotted red") over what a side had.
Side parseBorder(const CString& value, Side side) {
    // Reads the words in any order, and whatever the value does not mention stays as side had it.
    // "2px solid #1f4e8c" gives width 2 and that colour; a word that is neither a width nor a
    // colour is passed over.
    std::u16string v = value.str();
    std::size_t at = 0;
    bool widthGiven = false;
    while (at < v.size()) {
        while (at < v.size() && v[at] == u' ') ++at;
        std::size_t end = at;
        int depth = 0;
        // Blanks inside parentheses do not end a token, so a colour written as "rgb(1, 2, 3)"
        // stays in one piece.
        while (end < v.size() && (v[end] != u' ' || depth > 0)) {
            if (v[end] == u'(') ++depth;
            if (v[end] == u')') --depth;
            ++end;
        }
        const CString token(v.substr(at, end - at).c_str());
        at = end;
        if (token.IsEmpty()) continue;
        // Ends the reading at once with no line. The colour is kept, so a later value that gives
        // only a width still has one.
        if (token.CompareNoCase(u"none") == 0 || token.CompareNoCase(u"hidden") == 0) return Side{0, side.color};
        // A number is read up to its first non-digit and the unit is not looked at, so "2px" is 2.
        // widthGiven records that a width was written, even a width of 0.
        if (token.CompareNoCase(u"thin") == 0) side.width = 1, widthGiven = true;
        else if (token.CompareNoCase(u"medium") == 0) side.width = 3, widthGiven = true;
        else if (token.CompareNoCase(u"thick") == 0) side.width = 5, widthGiven = true;
        else if (token[0] >= u'0' && token[0] <= u'9') side.width = std::max(0, _wtoi(token.GetString())), widthGiven = true;
        else if (COLORREF c = colourOf(token); c != ZynColorUtil::kNoColor) side.color = c;
    }
    // A style alone draws a medium line.
    if (!widthGiven && side.width == 0) side.width = 3;
    // "solid red" over a side without a line gives 3, over a side of width 1 it keeps 1, and "0
    // solid" stays 0 because its width was given.
    return side;
}

struct Cell {
    Element* element = nullptr;
    std::u16string text;
    // kNoColor here means that the cell paints no background and the table's shows through.
    COLORREF back = ZynColorUtil::kNoColor;
    COLORREF color = RGB(0, 0, 0);
    bool bold = false;
    bool centred = false;
    Side sides[4];  // left, top, right, bottom
};

// What the page's style sheets give an element.
class Styles {
public:
    Styles(Document* document, const CString& location) : manager_(document, location) {}
    // The property's value, or empty.
    CString value(Element* element, const char16_t* property) {
        CPropertyTable* table = nullptr;
        // An element without defined style gives an empty string, which the callers treat like a
        // property that was not set.
        if (!manager_.getDefinedStyle(element, &table) || !table) return CString();
        const CPropertyTable::Entry* e = table->Find(property);
        return e ? e->value : CString();
    }
    // The borders: the "border" shorthand, then each side's own where it ranks higher.
    void borders(Element* element, Side sides[4]) {
        // sides is both input and output: it arrives with the widths from the BORDER attribute,
        // and stays as it is for an element without a border style.
        CPropertyTable* table = nullptr;
        if (!manager_.getDefinedStyle(element, &table) || !table) return;
        const CPropertyTable::Entry* all = table->Find(u"border");
        static const char16_t* const kSides[4] = {u"border-left", u"border-top", u"border-right", u"border-bottom"};
        for (int s = 0; s < 4; ++s) {
            const CPropertyTable::Entry* own = table->Find(kSides[s]);
            const CPropertyTable::Entry* first = all, *second = own;
            // The value that ranks lower must be parsed first, because the second one is laid over
            // it. A border-left of specificity 1 against a border of specificity 10 is swapped to
            // go first, so the shorthand wins. At equal specificity the one with the smaller order
            // goes first.
            if (own && all && (own->specificity < all->specificity || (own->specificity == all->specificity && own->order < all->order)))
                std::swap(first, second);
            if (first) sides[s] = parseBorder(first->value, sides[s]);
            // Starts from the result of the first value, so what this one leaves out is inherited:
            // "2px solid red" followed by a side's "blue" gives a blue line of width 2.
            if (second) sides[s] = parseBorder(second->value, sides[s]);
        }
    }

private:
    CCSSDataManager manager_;
};

// Rows come in document order, from the table itself and from its THEAD, TBODY and TFOOT. Only
// direct children are followed, so the rows of a table inside a cell do not get mixed in.
std::vector<std::vector<Element*>> rowsOf(Element* table) {
    std::vector<std::vector<Element*>> rows;
    auto addRow = [&](Element* tr) {
        std::vector<Element*> cells;
        for (Node* c = tr->getFirstChild(); c; c = c->getNextSibling())
            if (Element* cell = asElement(c); cell && (cell->getElementID() == EID_TD || cell->getElementID() == EID_TH))
                cells.push_back(cell);
        // A TR without cells is kept as an empty row and takes its share of the height.
        rows.push_back(cells);
    };
    for (Node* child = table->getFirstChild(); child; child = child->getNextSibling()) {
        Element* e = asElement(child);
        if (!e) continue;
        if (e->getElementID() == EID_TR) {
            addRow(e);
        } else if (e->getElementID() == EID_THEAD || e->getElementID() == EID_TBODY || e->getElementID() == EID_TFOOT) {
            for (Node* r = e->getFirstChild(); r; r = r->getNextSibling())
                if (Element* tr = asElement(r); tr && tr->getElementID() == EID_TR) addRow(tr);
        }
    }
    return rows;
}

// A length attribute of the table against the room there is: a percentage of it, pixels
// scaled, or -1 when it gives none.
int lengthOf(const CString& value, int room, double scale) {
    if (value.IsEmpty()) return -1;
    const int n = _wtoi(value.GetString());
    if (n <= 0) return -1;
    // The room is in picture pixels already, so a percentage is not scaled again. "50%" of 300 is
    // 150, and anything over 100% is held to the whole room.
    if (value.Find(u'%') >= 0) return room * std::min(n, 100) / 100;
    // "10" at a scale of 0.25 is 2.5 and rounds to 3.
    return static_cast<int>(n * scale + 0.5);
}

}  // namespace

Element* zynPageTable(Document* document) {
    Element* body = document ? document->getBODYElement(nullptr, false) : nullptr;
    if (!body) return nullptr;
    Element* table = nullptr;
    for (Node* child = body->getFirstChild(); child; child = child->getNextSibling()) {
        if (child->isText()) {
            // Line breaks and indents around the table are allowed, but a single visible character
            // makes the page an ordinary one.
            if (!blank(child->getNodeValue())) return nullptr;
            continue;
        }
        Element* e = asElement(child);
        // Nodes that are neither text nor elements, such as comments, do not count against the
        // table.
        if (!e) continue;
        // Refuses any other element and also a second TABLE, so the loop can end with at most one
        // table found.
        if (e->getElementID() != EID_TABLE || table) return nullptr;
        table = e;
    }
    return table;
}

bool zynDrawPageTable(CDC& dc, const CRect& rect, Document* document, const CString& location, double scale) {
    Element* table = zynPageTable(document);
    // False is returned only here, before anything is painted, which lets the caller fall back to
    // drawing the page as text over the same background.
    if (!table || rect.IsRectEmpty()) return false;
    const std::vector<std::vector<Element*>> rows = rowsOf(table);
    std::size_t columns = 0;
    for (const auto& r : rows) columns = std::max(columns, r.size());
    // A table without cells still counts as drawn. Leaving here also keeps the divisions by the
    // number of columns and rows below away from zero.
    if (rows.empty() || columns == 0) return true;

    Styles styles(document, location);
    const int border = table->hasAttribute(u"BORDER") ? std::max(0, _wtoi(table->getAttribute(u"BORDER").c_str())) : 0;
    // Without the attribute the padding is 1 page pixel, as HTML has it.
    const int padding = table->hasAttribute(u"CELLPADDING") ? std::max(0, _wtoi(table->getAttribute(u"CELLPADDING").c_str())) : 1;
    COLORREF tableBack = colourOf(styles.value(table, u"background-color"));
    if (tableBack == ZynColorUtil::kNoColor) tableBack = colourOf(CString(table->getAttribute(u"BGCOLOR").c_str()));
    Side tableSides[4];
    // The attribute sets the starting width of all four sides, and the style sheets then change
    // the sides they name.
    for (Side& s : tableSides) s.width = border;
    styles.borders(table, tableSides);

    // Every cell's look: attributes first, the style sheets over them.
    std::vector<std::vector<Cell>> cells(rows.size());
    for (std::size_t r = 0; r < rows.size(); ++r) {
        // The row's element is reached through its first cell, so an empty row has none and its
        // colours are not asked for.
        Element* tr = asElement(rows[r].empty() ? nullptr : rows[r][0]->getParentNode());
        COLORREF rowBack = tr ? colourOf(styles.value(tr, u"background-color")) : ZynColorUtil::kNoColor;
        if (tr && rowBack == ZynColorUtil::kNoColor) rowBack = colourOf(CString(tr->getAttribute(u"BGCOLOR").c_str()));
        for (Element* e : rows[r]) {
            Cell c;
            c.element = e;
            collectText(e, c.text);
            const bool header = e->getElementID() == EID_TH;
            // A TH is bold whatever its style says. For other cells the word "bold" or a number
            // from 600 up counts; 500 does not.
            c.bold = header || styles.value(e, u"font-weight").CompareNoCase(u"bold") == 0 || _wtoi(styles.value(e, u"font-weight").GetString()) >= 600;
            c.centred = header;
            // A text-align overrides the centring of a header, so a TH set to "left" is drawn from
            // the left.
            if (CString align = styles.value(e, u"text-align"); !align.IsEmpty()) c.centred = align.CompareNoCase(u"center") == 0;
            c.back = colourOf(styles.value(e, u"background-color"));
            if (c.back == ZynColorUtil::kNoColor) c.back = colourOf(CString(e->getAttribute(u"BGCOLOR").c_str()));
            // The order is the cell's style, the cell's BGCOLOR, then the row's colour, which was
            // itself found style first.
            if (c.back == ZynColorUtil::kNoColor) c.back = rowBack;
            if (COLORREF color = colourOf(styles.value(e, u"color")); color != ZynColorUtil::kNoColor) c.color = color;
            // Any BORDER above 0 gives the cells lines of 1 page pixel; its full width applies to
            // the frame only. BORDER 5 means a frame of 5 around cells with lines of 1.
            for (Side& s : c.sides) s.width = border > 0 ? 1 : 0;
            styles.borders(e, c.sides);
            cells[r].push_back(c);
        }
    }

    // The grid: the table's width and height, else the text's.
    LOGFONT plain;
    // A negative height asks GDI for the size of the characters without their internal leading.
    // The floor of 1 matters at small scales, because a height of 0 would select a default size.
    plain.lfHeight = -std::max(1, static_cast<int>(12 * scale + 0.5));
    plain.lfCharSet = SHIFTJIS_CHARSET;
    CFont font;
    font.CreateFontIndirect(&plain);
    CFont* old = dc.SelectObject(&font);
    TEXTMETRIC tm;
    dc.GetTextMetrics(&tm);
    const int pad = static_cast<int>(padding * scale + 0.5);
    // The widest text in the table sets the width for all columns. It is measured in the font
    // already scaled, so it is not multiplied by the scale again.
    int natural = 0;
    for (const auto& row : cells)
        for (const Cell& c : row) natural = std::max<int>(natural, dc.GetTextExtent(c.text.c_str(), static_cast<int>(c.text.size())).cx);
    const int frame = static_cast<int>(border * scale + 0.5);
    int width = lengthOf(CString(table->getAttribute(u"WIDTH").c_str()), rect.Width(), scale);
    int height = lengthOf(CString(table->getAttribute(u"HEIGHT").c_str()), rect.Height(), scale);
    // Three columns with a widest text of 40, pad 1 and frame 1 give 3 * (40 + 2 + 2) + 2 = 134.
    // The extra 2 leaves room for a line on each side of the cell.
    if (width < 0) width = static_cast<int>(columns) * (natural + 2 * pad + 2) + 2 * frame;
    if (height < 0) height = static_cast<int>(rows.size()) * (tm.tmHeight + 2 * pad + 2) + 2 * frame;
    // The box is cut to rect, so a table wider or higher than the picture has its grid squeezed
    // into what is there.
    const CRect box(rect.left, rect.top, rect.left + std::min<int>(width, rect.Width()), rect.top + std::min<int>(height, rect.Height()));
    if (tableBack != ZynColorUtil::kNoColor) dc.FillSolidRect(&box, tableBack);
    const CRect inner(box.left + frame, box.top + frame, box.right - frame, box.bottom - frame);
    // The division drops the remainder, and the last column and row take it by ending at the inner
    // edge. An inner width of 100 in three columns gives 33, 33 and 34.
    const int colWidth = std::max(1, inner.Width() / static_cast<int>(columns));
    const int rowHeight = std::max(1, inner.Height() / static_cast<int>(rows.size()));
    dc.SetBkMode(TRANSPARENT);
    for (std::size_t r = 0; r < cells.size(); ++r) {
        // A row with fewer cells than the widest one is not stretched; the table's background
        // shows in the places left over.
        for (std::size_t k = 0; k < cells[r].size(); ++k) {
            const Cell& c = cells[r][k];
            CRect cell(inner.left + static_cast<int>(k) * colWidth, inner.top + static_cast<int>(r) * rowHeight,
                       k + 1 == columns ? inner.right : inner.left + static_cast<int>(k + 1) * colWidth,
                       r + 1 == rows.size() ? inner.bottom : inner.top + static_cast<int>(r + 1) * rowHeight);
            if (c.back != ZynColorUtil::kNoColor) dc.FillSolidRect(&cell, c.back);
            // Each side's line inside the cell's box.
            const Side& left = c.sides[0], &top = c.sides[1], &right = c.sides[2], &bottom = c.sides[3];
            // A line that exists keeps at least one pixel however small the scale: width 1 at 0.25
            // would otherwise round to 0 and vanish.
            auto px = [&](int w) { return w > 0 ? std::max(1, static_cast<int>(w * scale + 0.5)) : 0; };
            dc.FillSolidRect(cell.left, cell.top, px(left.width), cell.Height(), left.color);
            dc.FillSolidRect(cell.left, cell.top, cell.Width(), px(top.width), top.color);
            dc.FillSolidRect(cell.right - px(right.width), cell.top, px(right.width), cell.Height(), right.color);
            // Where two sides meet in a corner the later fill wins, so the bottom line covers the
            // ends of the left and right ones.
            dc.FillSolidRect(cell.left, cell.bottom - px(bottom.width), cell.Width(), px(bottom.width), bottom.color);
            if (!c.text.empty()) {
                LOGFONT lf = plain;
                lf.lfWeight = c.bold ? FW_BOLD : FW_NORMAL;
                CFont textFont;
                textFont.CreateFontIndirect(&lf);
                CFont* before = dc.SelectObject(&textFont);
                dc.SetTextColor(c.color);
                CRect t = cell;
                // The text keeps clear of the cell's own lines as well as the padding. What does
                // not fit in the remaining width ends in an ellipsis.
                t.left += pad + px(left.width);
                t.right -= pad + px(right.width);
                dc.DrawText(c.text.c_str(), static_cast<int>(c.text.size()), &t,
                            DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS | (c.centred ? DT_CENTER : DT_LEFT));
                // The previous font goes back in before textFont is destroyed at the end of this
                // block, since a font must not be deleted while a context has it selected.
                dc.SelectObject(before);
            }
        }
    }
    // The table's own frame over the cells' edges.
    const Side& tl = tableSides[0], &tt = tableSides[1], &tr = tableSides[2], &tb = tableSides[3];
    auto px = [&](int w) { return w > 0 ? std::max(1, static_cast<int>(w * scale + 0.5)) : 0; };
    // Painted last, because the outer cells may have filled the area where a frame set by style is
    // wider than the room BORDER reserved.
    dc.FillSolidRect(box.left, box.top, px(tl.width), box.Height(), tl.color);
    dc.FillSolidRect(box.left, box.top, box.Width(), px(tt.width), tt.color);
    dc.FillSolidRect(box.right - px(tr.width), box.top, px(tr.width), box.Height(), tr.color);
    dc.FillSolidRect(box.left, box.bottom - px(tb.width), box.Width(), px(tb.width), tb.color);
    dc.SelectObject(old);
    return true;
}
