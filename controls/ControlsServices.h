// The controls' part of the services lower folders call: the ID-kind dialog for the editing
// toolbox. A host installs them once at start.
#pragma once

struct ZynControlsServices {
    static void install();
};
