// The controls' part of the services lower folders call: the ID-kind dialog for the editing
// toolbox, the page preview and the image file dialog for the per-document helper. A host
// installs them once at start.
#pragma once

struct ZynControlsServices {
    // Installs the services of the subsystems this one is built on too.
    static void install();
};
