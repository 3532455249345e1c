// The tables and layers' part of the services lower folders call: the visual effects and
// layer ids of layout DIVs for the editing toolbox. A host installs them once at start.
#pragma once

struct ZynTablesLayersServices {
    static void install();
};
