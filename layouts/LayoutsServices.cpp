/*
 * Implements two service interfaces on top of the CSS layout classes and registers one object for
 * each. Queries build a fresh helper for the page on every call, while applying a parts style goes
 * through the shared layout catalogue.
 */
#include "layouts/LayoutsServices.h"

#include "document/DocumentServices.h"
#include "insertion/LayoutPartsStyleIF.h"
#include "layouts/CSSLayoutDomUtil.h"
#include "layouts/CssLayoutUtil.h"
#include "layouts/ZynCSSLayoutEngineer.h"
#include "platform/common/PathFunctions.h"

namespace {

class CssLayoutQuery final : public CZynCssLayoutQueryIF {
public:
    CString layoutId(Document* page) override { return CCssLayoutUtil(page).getLayoutId(); }
    CString themeId(Document* page) override { return CCssLayoutUtil(page).getThemeId(); }
};

// The catalogue entries a layout-part opening clears away (the site's own layouts).
constexpr int kSiteLayoutMask = 8192;

class LayoutPartsStyle final : public CZynLayoutPartsStyleIF {
public:
    bool applyPartsStyle(Document* document) override {
        CString layoutId, cssPath;
        if (CZynCSSLayoutEngineer* layouts = CZynCSSLayoutEngineer::getInstance()) {
            layouts->loadSiteItem(layoutId, cssPath, true);
            // Layouts with this source bit leave the catalogue, and a present layout among them is
            // forgotten. The id and path are local strings, so they outlive the removed records.
            layouts->garbageClear(static_cast<ZynStdLayoutType>(kSiteLayoutMask));
        }
        if (!cssPath.IsEmpty() && !is_file(cssPath.GetString())) cssPath.Empty();
        return CZynCSSLayoutDomUtil(layoutId, cssPath).setPartsCSS(document);
    }
};

}  // namespace

void ZynLayoutsServices::install() {
    // Static objects outlive this call, so the services stay usable after install() returns.
    static CssLayoutQuery query;
    static LayoutPartsStyle partsStyle;
    zynInstallService<CZynCssLayoutQueryIF>(query);
    zynInstallService<CZynLayoutPartsStyleIF>(partsStyle);
}
