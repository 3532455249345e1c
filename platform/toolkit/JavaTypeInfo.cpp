/*
 * Keeps the installed manager as one process-wide pointer that it does not own; installing one
 * also registers the reset that clears it, so none outlives a process-state reset.
 */
#include "platform/toolkit/JavaTypeInfo.h"

#include "platform/windows/ProcessState.h"

namespace {

CZynJavaTypeInfoManager*& installed() {
    static CZynJavaTypeInfoManager* manager = nullptr;
    return manager;
}

void forget() { installed() = nullptr; }

}  // namespace

CZynJavaTypeInfoManager* CZynJavaTypeInfoManager::getInstance() { return installed(); }

void CZynJavaTypeInfoManager::setInstance(CZynJavaTypeInfoManager* manager) {
    installed() = manager;
    ZynProcessState::registerReset(&forget);
}

void CZynJavaTypeInfoManager::getTypeInfo(const std::u16string&, TypeInfo&) const {}
