/*
 * Gives the service interfaces that lower folders call their implementations from this folder. The
 * adapters hold no state: image-title calls go to DomUtIPTitle and the SCORM call to CZynElbSvc,
 * and install() registers one object of each adapter.
 */
#include "page_features/PageFeatureServices.h"

#include "editing/EditingServices.h"
#include "page_features/DomUtIPTitle.h"
#include "page_features/ZynElbSvc.h"

namespace {

class ImageTitles final : public CZynImageTitlesIF {
public:
    int getTitleDivs(Document* document, ZynElementArray& out, Element* under) override {
        return DomUtIPTitle::getIPTitleDivElement(document, out, under);
    }
    void resetTitle(Document* document, const CString& pagePath, Element* div, CCSSDataManager* cssManager) override {
        DomUtIPTitle(document, pagePath).resetIPTitle(div, cssManager);
    }
    void deleteTitleScript(Document* document, const CString& pagePath) override {
        DomUtIPTitle(document, pagePath).deleteScript(nullptr);
    }
};

class Elearning final : public CZynElearningIF {
public:
    void disableScorm(Document* document) override { CZynElbSvc(document).enableSCORM(false, false); }
};

}  // namespace

void ZynPageFeatureServices::install() {
    // Static, so the registered objects outlive this call; a second install() registers the same
    // two again.
    static ImageTitles titles;
    static Elearning elearning;
    zynInstallService<CZynImageTitlesIF>(titles);
    zynInstallService<CZynElearningIF>(elearning);
}
