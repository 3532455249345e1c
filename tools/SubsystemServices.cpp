#include "tools/SubsystemServices.h"

#include "checking/CheckingServices.h"
#include "layouts/LayoutsServices.h"

namespace zynedit {

void installSubsystemServices() {
    // Each subsystem installs those it is built on: the two at the top bring all the others.
    ZynLayoutsServices::install();
    ZynCheckingServices::install();
}

}  // namespace zynedit
