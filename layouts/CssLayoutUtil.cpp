/*
 * Answers layout and theme queries by making the page's layout the present one in the shared
 * catalogue and then reading the present ids back.
 */
#include "layouts/CssLayoutUtil.h"

#include "layouts/ZynCSSLayoutEngineer.h"
#include "platform/dom/Document.h"

namespace {

// The catalogue with the page's layout present, or null.
const CZynCSSLayoutEngineer* presentCatalogue(Document* page) {
    if (!page) return nullptr;
    Element* body = page->getBODYElement(nullptr, false);
    if (!body) return nullptr;
    CString id(body->getAttribute(u"id"));
    if (id.IsEmpty()) return nullptr;
    CZynCSSLayoutEngineer* catalogue = CZynCSSLayoutEngineer::getInstance();
    // Unforced, so asking again for the layout already present costs no search. An id the
    // catalogue does not know leaves it with no present layout.
    if (!catalogue || !catalogue->setPresentLayoutId(id, false)) return nullptr;
    return catalogue;
}

}  // namespace

CString CCssLayoutUtil::getLayoutId() const {
    const CZynCSSLayoutEngineer* catalogue = presentCatalogue(page);
    return catalogue ? catalogue->getPresentLayoutId() : CString();
}

CString CCssLayoutUtil::getThemeId() const {
    const CZynCSSLayoutEngineer* catalogue = presentCatalogue(page);
    return catalogue ? catalogue->getPresentThemeId() : CString();
}
