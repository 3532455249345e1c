// The process set-up of a host that runs the library with no one at the screen, made by the
// test itself as such a host makes its own (zynedit makes the same in tools/CliEnvironment):
// pages written back as they were read (no re-formatting, no autosaved copies, no dialog on
// a parse error), the style data of pages read with their links. The test programs' main
// puts all of it back after each test.
#pragma once

#include "platform/common/CodeConv.h"
#include "platform/css/CCSSBaseEngineer.h"
#include "platform/toolkit/Engineers.h"

namespace zyntest {

inline void setUpUnattendedHost() {
    zynInstallUnattendedEngineers();
    COptionEngineer::install().charsetMetaMask = 0;
    CodeConv::SetKeepIllFormedBytes(true);
    CCSSBaseEngineer::getInstance(true);
}

}  // namespace zyntest
