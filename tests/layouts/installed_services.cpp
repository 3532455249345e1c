// This program's tests run with the services of the folders it links installed, as a host
// installs them all at start (services/Services.h); a folder's install function installs
// its own implementations only.
#include "controls/ControlsServices.h"
#include "insertion/InsertionServices.h"
#include "layouts/LayoutsServices.h"
#include "links/LinksServices.h"
#include "page_features/PageFeatureServices.h"
#include "tables_layers/TablesLayersServices.h"

namespace {

const bool kServicesInstalled = [] {
    ZynTablesLayersServices::install();
    ZynControlsServices::install();
    ZynPageFeatureServices::install();
    ZynLinksServices::install();
    ZynInsertionServices::install();
    ZynLayoutsServices::install();
    return true;
}();

}  // namespace
