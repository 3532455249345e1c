// A page whose BODY holds a table and nothing else drawn as that table, for previews of
// tables and their styles: the cells in a grid of boxes filling the table's width and
// height (percentages of the area; otherwise as wide and high as their text), each with
// its background, its borders and its text in the colour and weight its style gives it.
// Styles come from the page's style sheets (STYLE elements, linked sheets, inline styles)
// and from the presentational attributes (the table's BORDER, BGCOLOR of the table, its
// rows and cells); headers (TH) are bold and centred. Spans, nested tables and pictures are
// not laid out: the grid is what a table style's preview shows.
#pragma once

#include "platform/windows/CString.h"
#include "platform/windows/Geometry.h"

class CDC;
class Document;
class Element;

// The TABLE the page consists of: the BODY's only element (text of blanks aside); null
// for any other page.
Element* zynPageTable(Document* document);
// Draws that table into rect of dc (clipped to it) over what is there. location: the page's
// path or URL, against which its linked sheets are found. scale: the size of a page pixel
// in the picture. False, with nothing drawn, when the page is not a table.
bool zynDrawPageTable(CDC& dc, const CRect& rect, Document* document, const CString& location, double scale = 1.0);
