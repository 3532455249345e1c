/*
 * Keeps the style-sheet records of one layout: the layout's list owns them, and lookups hand out
 * pointers into that list. The path lookup goes through the record lookup, so both follow the same
 * matching rule.
 */
#include "layouts/CSSLayoutRecords.h"

CCSSLayoutLayout::~CCSSLayoutLayout() {
    // The array holds bare pointers and deletes nothing itself, so pointers copied out by
    // getCSSArray are valid only as long as the layout.
    for (int i = 0; i < cssFiles.GetSize(); ++i) delete cssFiles.GetAt(i);
    cssFiles.RemoveAll();
}

void CCSSLayoutLayout::getCSSArray(CCSSLayoutCSSArray* list) const {
    if (!list) return;
    for (int i = 0; i < cssFiles.GetSize(); ++i) list->Add(cssFiles.GetAt(i));
}

CCSSLayoutCSS* CCSSLayoutLayout::getCSSLayoutCSSByCssId(const CString& cssId) const {
    if (cssId.IsEmpty()) return nullptr;
    for (int i = 0; i < cssFiles.GetSize(); ++i) {
        CCSSLayoutCSS* css = cssFiles.GetAt(i);
        // Null entries are passed over; with duplicate ids the earlier record wins.
        if (css && css->cssId.CompareNoCase(cssId) == 0) return css;
    }
    return nullptr;
}

CString CCSSLayoutLayout::getCSSPathByCssId(const CString& cssId) const {
    const CCSSLayoutCSS* css = getCSSLayoutCSSByCssId(cssId);
    return css ? css->path : CString();
}

CCSSLayoutLayout* CCSSLayoutLayout::clone(bool withCss) const {
    auto* copy = new CCSSLayoutLayout(layoutType);
    copyTextsInto(*copy);
    if (withCss) {
        // Copies, so that each layout owns the records of its own list.
        for (int i = 0; i < cssFiles.GetSize(); ++i)
            if (const CCSSLayoutCSS* css = cssFiles.GetAt(i)) copy->cssFiles.Add(new CCSSLayoutCSS(*css));
    }
    return copy;
}
