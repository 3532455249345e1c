/*
 * Frees, lists and copies the page records that an HTML layout owns.
 */
#include "layouts/HTMLLayoutRecords.h"

CHTMLLayoutLayout::~CHTMLLayoutLayout() {
    // The array holds bare pointers, so the records are deleted one by one; lists filled by
    // getHTMLArray share these pointers and must not be used after the layout is gone.
    for (int i = 0; i < htmlFiles.GetSize(); ++i) delete htmlFiles.GetAt(i);
    htmlFiles.RemoveAll();
}

void CHTMLLayoutLayout::getHTMLArray(CHTMLLayoutHTMLArray* list) const {
    if (!list) return;
    for (int i = 0; i < htmlFiles.GetSize(); ++i) list->Add(htmlFiles.GetAt(i));
}

CHTMLLayoutLayout* CHTMLLayoutLayout::clone(bool withHtml) const {
    auto* copy = new CHTMLLayoutLayout(layoutType);
    copyTextsInto(*copy);
    if (withHtml) {
        // Copies, so that each layout owns the records of its own list.
        for (int i = 0; i < htmlFiles.GetSize(); ++i)
            if (const CHTMLLayoutHTML* page = htmlFiles.GetAt(i)) copy->htmlFiles.Add(new CHTMLLayoutHTML(*page));
    }
    return copy;
}
