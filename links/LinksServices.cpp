#include "links/LinksServices.h"

#include "document/DocumentServices.h"
#include "links/LinkFinders.h"
#include "page_features/PageFeatureServices.h"
#include "platform/site/UrlManSiteAdapter.h"

namespace {

class FileUrlLinks final : public CZynFileUrlLinksIF {
public:
    bool hasFileUrlLink(Document* document, CCSSDataManager* cssManager, SiteIF* site, const CString& path,
                        Node* scope) override {
        CZynUrlManSiteAdapter siteAdapter(site);
        CFileUrlUrlManipulator manipulator(siteAdapter, path, CString(), cssManager, document, false);
        manipulator.enumUrls(site, path, scope);
        if (manipulator.getUrlRecs().GetSize() == 0) manipulator.enumRolloverUrlsEx(site, scope);
        return manipulator.getUrlRecs().GetSize() > 0;
    }
};

}  // namespace

void ZynLinksServices::install() {
    // The services of the subsystems this one is built on come first.
    ZynPageFeatureServices::install();
    static FileUrlLinks links;
    zynService<CZynFileUrlLinksIF>() = &links;
}
