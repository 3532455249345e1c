#include "layouts/ZynHTMLLayoutEngineer.h"

#include "platform/windows/ProcessState.h"

namespace {
CZynHTMLLayoutEngineer*& instanceSlot() {
    static CZynHTMLLayoutEngineer* instance = nullptr;
    return instance;
}
}  // namespace

CZynHTMLLayoutEngineer* CZynHTMLLayoutEngineer::getInstance() {
    CZynHTMLLayoutEngineer*& slot = instanceSlot();
    if (!slot) {
        slot = new CZynHTMLLayoutEngineer();
        ZynProcessState::registerReset(&CZynHTMLLayoutEngineer::clean);
        slot->loadProductData();
        slot->loadAppData();
    }
    return slot;
}

void CZynHTMLLayoutEngineer::clean() {
    CZynHTMLLayoutEngineer*& slot = instanceSlot();
    delete slot;
    slot = nullptr;
}
