// The layout catalogue's part of a paste: a layout part opened into a page takes the parts
// style sheet of the site's CSS layout. The catalogue lives in a folder built on this one, so
// it implements this interface, installed with the others at start (ZynServices::install(),
// editing/ServiceSlot.h).
#pragma once

#include "editing/ServiceSlot.h"

class Document;

class CZynLayoutPartsStyleIF {
public:
    static constexpr const char* kServiceName = "layout parts style sheet (layouts)";
    virtual ~CZynLayoutPartsStyleIF() = default;
    // Links the site layout's parts style sheet into the page; true when the page changed.
    virtual bool applyPartsStyle(Document* document) = 0;
};
