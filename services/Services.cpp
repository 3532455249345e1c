/*
 * Runs the install() of seven folders one after another, which is all the work ZynServices does; a
 * further folder takes part once its header and its call are added here.
 */
#include "services/Services.h"

#include "checking/CheckingServices.h"
#include "controls/ControlsServices.h"
#include "insertion/InsertionServices.h"
#include "layouts/LayoutsServices.h"
#include "links/LinksServices.h"
#include "page_features/PageFeatureServices.h"
#include "tables_layers/TablesLayersServices.h"

void ZynServices::install() {
    ZynTablesLayersServices::install();
    ZynControlsServices::install();
    ZynPageFeatureServices::install();
    ZynLinksServices::install();
    ZynInsertionServices::install();
    ZynLayoutsServices::install();
    ZynCheckingServices::install();
}
