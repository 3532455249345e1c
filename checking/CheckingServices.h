// The page checking's part of the services lower folders call: the binding of the outside
// accessibility validator to every loaded page. ZynServices::install() installs
// it with the others.
#pragma once

struct ZynCheckingServices {
    // This folder's implementations only; a host installs every folder's at once with
    // ZynServices::install() (services/Services.h).
    static void install();
};
