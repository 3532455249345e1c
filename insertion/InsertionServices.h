// The insertion's part of the services lower folders call: the text and picture conversions
// for the editing toolbox and the per-document helper. ZynServices::install() installs
// them with the others.
#pragma once

struct ZynInsertionServices {
    // This folder's implementations only; a host installs every folder's at once with
    // ZynServices::install() (services/Services.h).
    static void install();
};
