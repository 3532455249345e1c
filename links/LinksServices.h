// The link rewriting's part of the services lower folders call: the per-document helper's
// search for file: links. ZynServices::install() installs
// it with the others.
#pragma once

struct ZynLinksServices {
    // This folder's implementations only; a host installs every folder's at once with
    // ZynServices::install() (services/Services.h).
    static void install();
};
