// The page checking's part of the services lower folders call: the binding of the outside
// accessibility validator to every loaded page. A host installs it once at start.
#pragma once

struct ZynCheckingServices {
    // Installs the services of the subsystems this one is built on too.
    static void install();
};
