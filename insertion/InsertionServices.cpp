/*
 * Puts the insertion code's text and picture conversions behind the CZynInsertionIF interface and
 * registers one object of that kind as the service.
 */
#include "insertion/InsertionServices.h"

#include "editing/EditingServices.h"
#include "insertion/ZynElemFunc.h"
#include "insertion/ZynFileInsert.h"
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
    // Built on the first call and kept until the program ends, so the registered reference
    // outlives install().
    static Insertion insertion;
    zynInstallService<CZynInsertionIF>(insertion);
}
