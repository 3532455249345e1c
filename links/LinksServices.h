// The link rewriting's part of the services lower folders call: the per-document helper's
// search for file: links. A host installs it once at start.
#pragma once

struct ZynLinksServices {
    // Installs the services of the subsystems this one is built on too.
    static void install();
};
