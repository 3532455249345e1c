// This program's tests run with the services of the subsystems it links installed, as a host
// installs them at start (editing/ServiceSlot.h).
#include "tables_layers/TablesLayersServices.h"

namespace {

// The services of the folders this program links come with the one at its top.
const bool kServicesInstalled = [] {
    ZynTablesLayersServices::install();
    return true;
}();

}  // namespace
