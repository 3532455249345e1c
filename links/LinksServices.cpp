/*
 * Tells whether a document holds file: links by running a short-lived finder over it, and
 * registers that search along with the feed-kind function. The finder makes records only for URLs
 * it accepts, so a non-empty record list is the answer.
 */
#include "links/LinksServices.h"

#include "document/DocumentServices.h"
#include "links/LinkFinders.h"
#include "links/XmlUrlRecs.h"
#include "platform/toolkit/Engineers.h"
#include "platform/site/UrlManSiteAdapter.h"

namespace {

class FileUrlLinks final : public CZynFileUrlLinksIF {
public:
    bool hasFileUrlLink(Document* document, CCSSDataManager* cssManager, SiteIF* site, const CString& path,
                        Node* scope) override {
        CZynUrlManSiteAdapter siteAdapter(site);
        CFileUrlUrlManipulator manipulator(siteAdapter, path, CString(), cssManager, document, false);
        manipulator.enumUrls(site, path, scope);
        // One record settles the answer, so rollovers are searched only when the first pass found
        // none.
        if (manipulator.getUrlRecs().GetSize() == 0) manipulator.enumRolloverUrlsEx(site, scope);
        return manipulator.getUrlRecs().GetSize() > 0;
    }
};

}  // namespace

void ZynLinksServices::install() {
    static FileUrlLinks links;
    zynInstallService<CZynFileUrlLinksIF>(links);
    CZynDllFunctionEngineer& functions = CZynDllFunctionEngineer::install();
    // An address already registered under this name is kept.
    if (!functions.GetFunctionAddr(kFeedKindFunction))
        functions.registerFunction(kFeedKindFunction, reinterpret_cast<void*>(&zynFeedKindOf));
}
