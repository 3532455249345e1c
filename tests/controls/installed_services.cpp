// This program's tests run with the services of the subsystems it links installed, as a host
// installs them at start (editing/ServiceSlot.h).
#include "controls/ControlsServices.h"
#include "tables_layers/TablesLayersServices.h"

namespace {

const bool kServicesInstalled = [] {
    ZynTablesLayersServices::install();
    ZynControlsServices::install();
    return true;
}();

}  // namespace
