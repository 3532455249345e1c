#include "layouts/LayoutsServices.h"

#include "document/DocumentServices.h"
#include "layouts/CssLayoutUtil.h"

namespace {

class CssLayoutQuery final : public CZynCssLayoutQueryIF {
public:
    CString layoutId(Document* page) override { return CCssLayoutUtil(page).getLayoutId(); }
    CString themeId(Document* page) override { return CCssLayoutUtil(page).getThemeId(); }
};

}  // namespace

void ZynLayoutsServices::install() {
    static CssLayoutQuery query;
    zynService<CZynCssLayoutQueryIF>() = &query;
}
