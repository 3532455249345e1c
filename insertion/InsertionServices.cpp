#include "insertion/InsertionServices.h"

#include "controls/ControlsServices.h"
#include "editing/EditingServices.h"
#include "insertion/ZynElemFunc.h"
#include "insertion/ZynFileInsert.h"
#include "links/LinksServices.h"
#include "page_features/PageFeatureServices.h"
#include "platform/site/UrlManSiteAdapter.h"

namespace {

class Insertion final : public CZynInsertionIF {
public:
    void textToMarkup(const CString& text, CString& out) override {
        CZynUrlManSiteAdapter adapter;
        CZynFileInsert(adapter, nullptr).br_insert_mem(text.GetString(), out);
    }
    bool convertImageFormat(CString& path) override { return CZynElemFunc::convertImageFormat(path, false, CString()); }
    BasePropertyIF* convertImageFormat(SiteIF* site, BasePropertyIF* image) override {
        return CZynElemFunc::convertImageFormat(site, image, true, CString());
    }
};

}  // namespace

void ZynInsertionServices::install() {
    // The services of the subsystems this one is built on come first.
    ZynControlsServices::install();
    ZynPageFeatureServices::install();
    ZynLinksServices::install();
    static Insertion insertion;
    zynService<CZynInsertionIF>() = &insertion;
}
