// A launcher for tests: records what the library asks to start or open and starts nothing.
// Install it for a test's scope with ZynLauncherScope.
#pragma once

#include "platform/common/Launcher.h"

#include <vector>

namespace zyntest {

struct LaunchCall {
    bool open = false;      // open(target) rather than start(program, arguments)
    CString program;        // the program started, or the target opened
    std::vector<CString> arguments;
};

class RecordingLauncher : public ZynLauncher {
public:
    bool start(const CString& program, const std::vector<CString>& arguments) override {
        calls.push_back({false, program, arguments});
        return answer;
    }
    bool open(const CString& target) override {
        calls.push_back({true, target, {}});
        return answer;
    }

    std::vector<LaunchCall> calls;
    bool answer = true;  // what every call answers
};

}  // namespace zyntest
