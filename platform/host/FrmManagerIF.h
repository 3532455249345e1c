// The host's frame manager: the frameset a page belongs to, as the host keeps it. The
// library asks it for the frameset's extent and frame names, lets it paint the frameset into
// a prepared device context and finds frames by name or by point. Frames are numbered from
// 1; the manager and its frame items belong to the host, and a frame item stays valid while
// the manager does.
//
// Each operation has a neutral answer (nothing painted, no frame, no names) so that a host
// implements what it supports.
#pragma once

#include "platform/windows/Arrays.h"
#include "platform/windows/CString.h"
#include "platform/windows/Geometry.h"

class CDC;

// One frame of the frameset.
class CFrmFrameIF {
public:
    virtual ~CFrmFrameIF() = default;
    // The frame's NAME; empty when it has none.
    virtual CString getName() { return CString(); }
    // Whether the frame has a place of its own in the frameset's picture (a frame hidden by
    // a zero-size row or column has not).
    virtual bool isDrawable() { return false; }
    // The frame's rectangle in frameset units; inner receives the part inside its border.
    virtual void getRect(RECT* rect, RECT* inner) {
        if (rect) *rect = RECT{};
        if (inner) *inner = RECT{};
    }
};

// The frameset of the page. The slots are in this order; the host may have more after them.
class CFrmManagerIF {
public:
    virtual ~CFrmManagerIF() = default;
    // The frameset's extent in its own units.
    virtual void getFramesetRect(RECT* rect) {
        if (rect) *rect = RECT{};
    }
    // Paints the frameset into dc, whose mapping the caller has set from frameset units.
    virtual void draw(CDC* /*dc*/) {}
    // The frame of that name, or null.
    virtual CFrmFrameIF* findFrame(const CString& /*name*/) { return nullptr; }
    // The number of the frame at the point (frameset units); less than 1 when none. The
    // third argument is 0 for the innermost frame.
    virtual int hitTest(int /*x*/, int /*y*/, int /*level*/) { return 0; }
    // The frame of that number, or null.
    virtual CFrmFrameIF* getFrame(int /*number*/) { return nullptr; }
    // Appends the frames' names.
    virtual void getFrameNames(CStringArray& /*names*/) {}
};
