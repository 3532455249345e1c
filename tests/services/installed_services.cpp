// This program's tests run with every folder's services installed, as a host installs them
// at start.
#include "services/Services.h"

namespace {

const bool kServicesInstalled = [] {
    ZynServices::install();
    return true;
}();

}  // namespace
