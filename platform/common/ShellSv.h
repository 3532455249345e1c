// CVykShellSv: the common library's shell service. "Executing" a file starts it when it is
// a program and otherwise opens it with the desktop's choice of program, all through the
// installed launcher (platform/common/Launcher.h).
#pragma once

#include "platform/windows/CString.h"

#include <vector>

class CVykShellSv {
public:
    // Non-zero on success. An executable file is started with the parameters, each one
    // argument of its own; any other file or an address is opened by the desktop, and then
    // parameters are refused (the desktop's opener takes the target alone). An empty file
    // answers 0.
    static int exec(const CString& file, const std::vector<CString>& parameters = {});
};
