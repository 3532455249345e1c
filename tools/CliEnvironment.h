// The process around the command-line host: the toolkit's engineers with the options of an
// unattended run, the host's message texts, and the UI handler that answers the library's
// message boxes. Installed for one run and taken down again at its end.
#pragma once

#include "tools/CliUi.h"

#include "tools/CliOutput.h"

namespace zynedit {

struct CliSettings {
    int inputCharset = 0;      // 0: detect the page's charset
    bool replaceInvalid = false;  // ill-formed sequences of the page are read as U+FFFD, any number
    bool charsetMeta = false;  // a page without a Content-Type META gets one when saved
};

class CliEnvironment {
public:
    CliEnvironment(const CliSettings& settings, CliOutput& out);
    // Puts back every process-wide setting the run made.
    ~CliEnvironment();
    CliEnvironment(const CliEnvironment&) = delete;
    CliEnvironment& operator=(const CliEnvironment&) = delete;

    CliUiHandler& ui() { return ui_; }

private:
    CliUiHandler ui_;
};

}  // namespace zynedit
