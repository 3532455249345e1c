// The layouts' part of the services lower folders call: the CSS-layout queries of the
// per-document helper. A host installs them once at start.
#pragma once

struct ZynLayoutsServices {
    static void install();
};
