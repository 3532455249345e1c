// The text of a page's BODY drawn as running lines, for previews: each text in the font its
// inline elements give it (FONT's FACE, SIZE and COLOR; B, I, U, S, TT and their kin; SUP and
// SUB smaller, raised and lowered), the BODY's TEXT colour otherwise, lines broken at blanks
// (or between characters where a word is wider than the area) and at block elements and BR. No boxes, tables or pictures are
// laid out: this is the page as words, which is what a preview of inline formatting shows.
#pragma once

#include "platform/windows/Geometry.h"

class CDC;
class Document;

// Draws into rect of dc (clipped to it) over what is there; nothing without a BODY. scale:
// the size of a page pixel in the picture (below 1 for a thumbnail of a wider view).
void zynDrawPageText(CDC& dc, const CRect& rect, Document* document, double scale = 1.0);
