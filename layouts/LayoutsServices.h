// The layouts' part of the services lower folders call: the CSS-layout queries of the
// per-document helper and the parts style sheet of a pasted layout part. A host installs
// them once at start.
#pragma once

struct ZynLayoutsServices {
    // Installs the services of the subsystems this one is built on too.
    static void install();
};
