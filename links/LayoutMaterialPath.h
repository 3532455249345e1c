// Folder tests of the layout-template material: whether a path lies under one of the
// folders that layout templates come from. The document facade uses it to neutralise links
// of standard layouts.
#pragma once

#include "platform/windows/CString.h"

// True when the path lies under product folder 90, 88 or 86, the standard-layout, HTML-layout
// or CSS-layout top of a registered external material package, or user folder 89, 87 or 85
// (tested in that order; an empty folder never matches).
bool isLayoutMaterialPath(const CString& path);
