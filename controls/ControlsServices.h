// The controls' part of the services lower folders call: the ID-kind dialog for the editing
// toolbox, the page preview and the image file dialog for the per-document helper. A host
// installs them once at start.
#pragma once

struct ZynControlsServices {
    // This folder's implementations only; a host installs every folder's at once with
    // ZynServices::install() (services/Services.h).
    static void install();
};
