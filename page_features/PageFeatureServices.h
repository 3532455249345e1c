// The page features' part of the services lower folders call: the image titles and the
// e-learning service for the editing toolbox. A host installs them once at start.
#pragma once

struct ZynPageFeatureServices {
    // Installs the services of the subsystems this one is built on too.
    static void install();
};
