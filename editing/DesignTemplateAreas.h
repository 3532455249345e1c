// The areas of a design template, found by their IDs in a template file or in the page:
// the frame (the template element), the header and the area after the frame, the named
// areas inside it and the horizontal and vertical strips. Any of them may be missing.
#pragma once

#include "platform/domutil/DomUtBaseCore.h"

class Element;

struct DesignTemplateAreas {
    Element* frame = nullptr;
    Element* header = nullptr;       // "ZYN_LAYOUT_H"
    Element* footer = nullptr;       // "ZYN_LAYOUT_FB"
    Element* contents = nullptr;     // "ZYN_LAYOUT_CONTENTS"
    Element* column = nullptr;       // "ZYN_LAYOUT_COLUMN"
    Element* title = nullptr;        // "ZYN_LAYOUT_TITLE"
    Element* subtitle = nullptr;     // "ZYN_LAYOUT_SUBTITLE"
    Element* decoration = nullptr;   // "ZYN_LAYOUT_DECO1"
    Element* areaF = nullptr;        // "ZYN_LAYOUT_F"
    Element* areaF2 = nullptr;       // "ZYN_LAYOUT_F2"
    Element* end = nullptr;          // "ZYN_LAYOUT_END"
    Element* contentsEnd = nullptr;  // "ZYN_LAYOUT_CONTENTS_END"
    ZynElementArray horizontal;      // every ID containing "ZYN_LAYOUT_LMH", in search order
    ZynElementArray vertical;        // every ID containing "ZYN_LAYOUT_LMV"

    // Free-layout numbers, in CSS pixels: how much taller the new header was made; where
    // the page's contents began and how tall its frame and contents area were.
    int headerDelta = 0;
    int originTop = 0;
    int originLeft = 0;
    int originHeight = 0;
    int contentsHeight = 0;
};
