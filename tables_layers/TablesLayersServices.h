// The tables and layers' part of the services lower folders call: the visual effects and
// layer ids of layout DIVs for the editing toolbox. ZynServices::install() installs
// them with the others.
#pragma once

struct ZynTablesLayersServices {
    // This folder's implementations only; a host installs every folder's at once with
    // ZynServices::install() (services/Services.h).
    static void install();
};
