// The layouts' part of the services lower folders call: the CSS-layout queries of the
// per-document helper and the parts style sheet of a pasted layout part. A host installs
// them once at start.
#pragma once

struct ZynLayoutsServices {
    // This folder's implementations only; a host installs every folder's at once with
    // ZynServices::install() (services/Services.h).
    static void install();
};
