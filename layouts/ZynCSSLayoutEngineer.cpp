#include "layouts/ZynCSSLayoutEngineer.h"

#include "platform/windows/ProcessState.h"

namespace {
CZynCSSLayoutEngineer*& instanceSlot() {
    static CZynCSSLayoutEngineer* instance = nullptr;
    return instance;
}
}  // namespace

CZynCSSLayoutEngineer* CZynCSSLayoutEngineer::getInstance() {
    CZynCSSLayoutEngineer*& slot = instanceSlot();
    if (!slot) {
        slot = new CZynCSSLayoutEngineer();
        ZynProcessState::registerReset(&CZynCSSLayoutEngineer::clean);
        slot->loadProductData();
        slot->loadAppData();
    }
    return slot;
}

void CZynCSSLayoutEngineer::clean() {
    CZynCSSLayoutEngineer*& slot = instanceSlot();
    delete slot;
    slot = nullptr;
}
