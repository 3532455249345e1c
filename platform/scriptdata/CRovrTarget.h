// CRovrTarget: one image that a roll-over changes, as CZynRollOverSvc lists it for the
// element whose events trigger the roll-over (its source). The image is named by the
// roll-over's name (its NAME attribute); three image texts say what it shows: normally
// (image1, its SRC), while the pointer is over the source (image2) and after it left
// (image3). The new texts are what a caller wants written back in their place (link
// rewriting fills them).
#pragma once

#include "platform/windows/CString.h"

class Element;

class CRovrTarget {
public:
    enum Flags {
        FLAG_DEFAULT = 0x1,
        // The image is the source itself or lies inside it: the roll-over is rewritten in
        // place (CZynRollOverSvc::SetRollOverAttributes) rather than added to a trigger.
        FLAG_IN_PLACE = 0x4,
    };

    CRovrTarget() = default;
    CRovrTarget(const CRovrTarget&) = default;
    CRovrTarget& operator=(const CRovrTarget&) = default;
    virtual ~CRovrTarget() = default;

    Element* element = nullptr;  // the image; null when no element of the page has the name
    int flags = FLAG_DEFAULT;
    CString name;
    CString image1;  // normal
    CString image2;  // pointer over the source
    CString image3;  // pointer gone again
    CString new1;
    CString new2;
    CString new3;
};
