// The page features' part of the services lower folders call: the image titles and the
// e-learning service for the editing toolbox. ZynServices::install() installs
// them with the others.
#pragma once

struct ZynPageFeatureServices {
    // This folder's implementations only; a host installs every folder's at once with
    // ZynServices::install() (services/Services.h).
    static void install();
};
