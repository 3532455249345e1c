/*
 * Keeps one process-wide instance, which owns a CCSSControl, and passes property lookups by name
 * or id on to zyncss. With create false, getInstance can answer null.
 */
#include "platform/css/CCSSBaseEngineer.h"

#include "platform/css/CCSSControl.h"
#include "platform/css/CssProperties.h"
#include "platform/windows/ProcessState.h"

namespace {
CCSSBaseEngineer*& slot() {
    static CCSSBaseEngineer* instance = nullptr;
    return instance;
}
}  // namespace

CCSSBaseEngineer::CCSSBaseEngineer() : control_(std::make_unique<CCSSControl>()) {}

CCSSBaseEngineer::~CCSSBaseEngineer() = default;

CCSSBaseEngineer* CCSSBaseEngineer::getInstance(bool create) {
    if (!slot() && create) {
        slot() = new CCSSBaseEngineer();
        ZynProcessState::registerReset(&CCSSBaseEngineer::destroyInstance);
    }
    return slot();
}

void CCSSBaseEngineer::destroyInstance() {
    delete slot();
    // Cleared so that a later getInstance(true) builds a new instance instead of handing out the
    // deleted one.
    slot() = nullptr;
}

int CCSSBaseEngineer::GetPropertyId(const CString& name) const { return zyncss::propertyId(name.str()); }

CString CCSSBaseEngineer::GetPropertyName(int id) const { return CString(zyncss::propertyName(id)); }
