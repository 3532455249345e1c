// The insertion's part of the services lower folders call: the text and picture conversions
// for the editing toolbox and the per-document helper. A host installs them once at start.
#pragma once

struct ZynInsertionServices {
    // Installs the services of the subsystems this one is built on too.
    static void install();
};
