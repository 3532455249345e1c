// What the image-map dialog does to coordinate strings, as functions the dialog's members
// forward to: normalising a COORDS value read from a page or a map file (with the error
// bits the dialog reports once it is shown), splitting a value at its spaces, and the
// placing of a copied area beside its original within the canvas.
#pragma once

#include "image_map/ImgMapTypes.h"
#include "platform/windows/Arrays.h"
#include "platform/windows/CString.h"
#include "platform/windows/Geometry.h"

// Error bits of normalising coordinates, or-ed into the dialog's coordinate-error word.
constexpr int IMGMAP_COORD_ERR_CHARACTER = 1;  // a value held a character that is not a digit
constexpr int IMGMAP_COORD_ERR_TOO_SMALL = 2;  // a value below -32768 became -32768
constexpr int IMGMAP_COORD_ERR_TOO_LARGE = 4;  // a value above 32767 became 32767

// The row labels of the three shape kinds, as the dialog loads them.
struct ImgMapKindLabels {
    CString rect;
    CString circle;
    CString poly;
    // The kind whose label equals label exactly; IMGMAP_KIND_NONE for any other text.
    ImgMapShapeKind kindOf(const CString& label) const;
};

namespace ImgMapCoords {

// Splits text into alternating runs of spaces and of other characters (only " "
// separates), in order, replacing what blocks held; answers the number of blocks.
int getStringBlock(const CString& text, CStringArray& blocks);

// Normalises a COORDS value in place: the values of every space-separated block joined by
// "," (a leading empty value dropped, an empty value between two kept), each value cut
// before its first character that is not a digit (a sign may lead) and forced into
// -32768..32767; values already fine keep their text ("+5", "007"). The error bits found
// are or-ed into errors.
void initCoordsString(CString& coords, int& errors);

// The coordinates of a copy of an area of kind: moved d right and d down, each direction
// taken back (to the other side, then to where it was) while the area would lie wholly
// outside the canvas (0, 0, display.cx, display.cy); then normalised and clamped. Kinds
// other than rectangle, circle and polygon give coords unchanged.
CString MoveFig(ImgMapShapeKind kind, const CString& coords, int d, const CSize& display);
// The same, with the kind named by its row label.
CString MoveFig(const ImgMapKindLabels& labels, const CString& kindLabel, const CString& coords, int d,
                const CSize& display);

}  // namespace ImgMapCoords
