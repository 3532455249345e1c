// Playing a test's script of dialog steps (ZynScriptBuilder) in the test's own loop: each
// step is applied to the window, then the messages it posted are handled, as a user's
// input would be.
#pragma once

#include "platform/windows/Script.h"
#include "platform/windows/Wnd.h"

namespace zyntest {

inline void runSteps(CWnd* context) {
    ZynStep s;
    while (ZynScript::next(ZynLoopKey(), s)) {
        ZynScript::apply(s, context);
        AfxPumpMessages();
    }
}

}  // namespace zyntest
