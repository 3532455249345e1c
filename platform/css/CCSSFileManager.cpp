/*
 * Keeps the single instance behind a function-local static pointer; making it also registers
 * destroyInstance for a process-state reset, and a later Instance(true) makes a new one.
 */
#include "platform/css/CCSSFileManager.h"

#include "platform/windows/ProcessState.h"

namespace {
CCSSFileManager*& slot() {
    static CCSSFileManager* instance = nullptr;
    return instance;
}
}  // namespace

CCSSFileManager* CCSSFileManager::Instance(bool create) {
    if (!slot() && create) {
        slot() = new CCSSFileManager();
        ZynProcessState::registerReset(&CCSSFileManager::destroyInstance);
    }
    return slot();
}

void CCSSFileManager::destroyInstance() {
    delete slot();
    slot() = nullptr;
}
