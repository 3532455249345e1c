/*
 * Puts the work on visual effects and layer ids behind CZynLayerEffectsIF, so that callers need
 * not know the classes doing it. Each call builds its own data object from the document and style
 * data passed in, and the service keeps nothing between calls.
 */
#include "tables_layers/TablesLayersServices.h"

#include "editing/EditingServices.h"
#include "tables_layers/CZynVfxDivData.h"
#include "tables_layers/CZynVfxEditData.h"

namespace {

class LayerEffects final : public CZynLayerEffectsIF {
public:
    void getEffect(Document* document, Element* div, CCSSDataManager* css, CString& parameter, bool& loop) override {
        CZynVfxEditData(document, div, css).zynVedGetEffect(parameter, loop);
    }
    void setEffect(Document* document, Element* div, CCSSDataManager* css, const CString& parameter,
                   bool loop) override {
        CZynVfxEditData(document, div, css).zynVedSetEffect(parameter, loop);
    }
    void clearEffect(Document* document, Element* div, CCSSDataManager* css) override {
        CZynVfxEditData(document, div, css).zynVedClearEffect();
    }
    CString uniqueLayerId(Document* document, CCSSDataManager* css) override {
        CZynVfxDivDataEx data(document, css);
        CString id;
        data.zynVddAssignUniqueLayerID(id);
        return id;
    }
};

}  // namespace

void ZynTablesLayersServices::install() {
    // Static, so that the object lives on after install() returns.
    static LayerEffects effects;
    zynInstallService<CZynLayerEffectsIF>(effects);
}
