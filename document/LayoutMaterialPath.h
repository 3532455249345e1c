// Folder tests of the product's material: whether a path lies under one of the folders that
// materials or layout templates come from. The save list keeps material files with a page
// copied without a site; the document facade neutralises links of standard layouts.
#pragma once

#include "platform/windows/CString.h"

// True when the path lies under product folder 90, 88 or 86, the standard-layout, HTML-layout
// or CSS-layout top of a registered external material package, or user folder 89, 87 or 85
// (tested in that order; an empty folder never matches).
bool isLayoutMaterialPath(const CString& path);

// True when the path lies under product folder 16, any top (standard layout, HTML layout,
// CSS layout, material, template, template image) of a package registered for the machine,
// any material theme top, or any top of a package of the user's list (tested in that order;
// an empty folder never matches).
bool isMaterialFolderPath(const CString& path);
