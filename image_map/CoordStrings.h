// Coordinate strings of image-map areas ("left,top,right,bottom" for rectangles and
// circle boxes, "x1,y1,...,xn,yn" for polygons: decimal integers joined by "," without
// spaces) read into rectangles and vertex arrays and written back, and the clamping of
// computed coordinates into the range an area may hold. Reading never fails: a missing
// value reads 0 and text after a value's leading digits is ignored. The normalising of
// page input and the placing of copies are in ImgMapCoords.h.
#pragma once

#include "platform/windows/CString.h"
#include "platform/windows/Geometry.h"

// The four values of a rectangle string; a missing value is 0 and a fifth is ignored.
CRect StringToRect(const CString& text);
// "left,top,right,bottom".
CString RectToString(int left, int top, int right, int bottom);
// The vertices of a polygon string in a malloc'd block the caller frees: *count vertices
// (one per two values; an odd trailing value is ignored) and after them a copy of the
// first, so the block closes the outline. An empty string gives a count of 0 (the block
// holds one zero point).
POINT* StringToPoints(const CString& text, int* count);
// The first count vertices, "x,y" each, joined by ",".
CString PointsToString(const POINT* points, int count);
// Whether one of the first count vertices lies inside rect (right and bottom excluded).
bool AnyPointInRect(const POINT* points, int count, RECT rect);
// Moves the first count points of *points by (dx, dy); a sum beyond the int range stops
// at its end.
void OffsetPoints(POINT** points, int count, int dx, int dy);

// Force values into IMGMAP_COORD_MIN..IMGMAP_COORD_MAX in place.
void ClampCoord(int* value);
void ClampPoint(POINT* point);
// Normalises (left <= right, top <= bottom), then clamps the four values.
void NormalizeClampRect(RECT* rect);
