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
    COptionEngineer& options = COptionEngineer::install();
    options.autoFormatSource = 0;
    options.autosaveEnabled = 0;
    options.defaultCodePage = 932;
    options.charsetMetaMask = 0;
    options.showLoadErrors = 0;
    options.loadErrorCheckMode = 0;
    CProgOptionEngineer& program = CProgOptionEngineer::install();
    program.inputModeEnabled = 0;
    program.autosaveAvailable = 0;
    program.errorDialogEnabled = 0;
    CodeConv::SetKeepIllFormedBytes(true);
    CDOMEngineer::install();
    CZynAppEngineer::install();
    CInputModeEngineer::install().currentMode = 1;
    CMobileEngineer::install();
    CParamEngineer::install();
    CZynDllFunctionEngineer::install();
    CZynTktDialogEngineer::install();
    CCSSBaseEngineer::getInstance(true);
}

}  // namespace zyntest
