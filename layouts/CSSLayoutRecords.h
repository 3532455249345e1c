// The records of the CSS-layout catalogue: a theme owns its designs, a design its layouts,
// a layout its style sheets. Each level also carries the source bits it was read from.
#pragma once

#include "layouts/LayoutCatalogueRecords.h"

// One style sheet of a layout (the LINK attributes to write).
class CCSSLayoutCSS {
public:
    CString cssId;  // id of the style sheet's LINK in pages
    CString path;   // absolute path of the CSS file
    CString media;
    CString charset;
};

using CCSSLayoutCSSArray = CTypedPtrArray<CPtrArray, CCSSLayoutCSS*>;

class CCSSLayoutLayout : public CStdLayoutLayout {
public:
    explicit CCSSLayoutLayout(ZynStdLayoutType type) : layoutType(type) {}
    ~CCSSLayoutLayout() override;

    CCSSLayoutCSSArray* getCSSArray() { return &cssFiles; }
    // Copies the entries (the pointers; the records stay the layout's) into the list.
    void getCSSArray(CCSSLayoutCSSArray* list) const;
    // The first record whose cssId equals the id ignoring case; null for an empty id.
    CCSSLayoutCSS* getCSSLayoutCSSByCssId(const CString& cssId) const;
    CString getCSSPathByCssId(const CString& cssId) const;
    // A new layout with the same texts and no shared parts (the caller owns it); with
    // withCss it gets copies of the style-sheet records.
    CCSSLayoutLayout* clone(bool withCss) const;
    ZynStdLayoutType getLayoutType() const { return layoutType; }

    CCSSLayoutCSSArray cssFiles;  // owned
    ZynStdLayoutType layoutType;
};

using CCSSLayoutLayoutArray = CTypedPtrArray<CPtrArray, CCSSLayoutLayout*>;

class CCSSLayoutDesign : public CZynLayoutDesignOf<CCSSLayoutLayout> {
public:
    using CZynLayoutDesignOf::CZynLayoutDesignOf;
};

using CCSSLayoutDesignArray = CTypedPtrArray<CPtrArray, CCSSLayoutDesign*>;

class CCSSLayoutTheme : public CZynLayoutThemeOf<CCSSLayoutDesign> {};

using CCSSLayoutThemeArray = CTypedPtrArray<CPtrArray, CCSSLayoutTheme*>;
