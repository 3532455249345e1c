// The process set-up of a host that runs the library with no one at the screen, exactly as
// examples/host/main.cpp (setUpProcess) and the README document it: the unattended engineers
// (pages written back as they were read, no re-formatting, no autosaved copies, no dialog on a
// parse error). The services a host installs with ZynServices::install() are installed by
// each test program for the folders it links. Nothing else: what a site run needs besides
// (the style data read with the links, ill-formed bytes kept) it makes for itself. The test
// programs' main puts all of it back after each test.
#pragma once

#include "platform/toolkit/Engineers.h"

namespace zyntest {

inline void setUpUnattendedHost() { zynInstallUnattendedEngineers(); }

}  // namespace zyntest
