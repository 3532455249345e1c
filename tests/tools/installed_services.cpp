// This program's tests run with every subsystem's services installed, as zynedit installs
// them at start.
#include "tools/SubsystemServices.h"

namespace {

const bool kServicesInstalled = [] {
    zynedit::installSubsystemServices();
    return true;
}();

}  // namespace
