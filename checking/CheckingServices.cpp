/*
 * Hands every document it is asked to bind to the adapter's outside accessibility validator, if
 * there is one; install() registers this binding, a single static object, as the service.
 */
#include "checking/CheckingServices.h"

#include "checking/ExternAccValidator.h"
#include "document/DocumentServices.h"
#include "platform/host/CZynCoreAdapterIF.h"

namespace {

class AccValidatorBind final : public CZynAccValidatorBindIF {
public:
    void bindValidator(CZynCoreAdapterIF& adapter, Document* document) override {
        if (CExternAccValidator* validator = adapter.getExternAccValidator()) validator->initExternAccValidator(document);
    }
};

}  // namespace

void ZynCheckingServices::install() {
    static AccValidatorBind bind;
    zynInstallService<CZynAccValidatorBindIF>(bind);
}
