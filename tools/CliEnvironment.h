// The process around the command-line host: the toolkit's engineers with the options of an
// unattended run, the resource file (CliResources.h) with the host's own message texts over
// it, and the UI handler that answers the library's message boxes. Installed for one run and taken down again at its end.
#pragma once

#include "tools/CliUi.h"

#include "tools/CliOutput.h"

#include <string>

namespace zynedit {

struct CliSettings {
    int inputCharset = 0;      // 0: detect the page's charset
    bool replaceInvalid = false;  // ill-formed sequences of the page are read as U+FFFD, any number
    // --replace-invalid was given after a save only, where it is that save's: the reading
    // keeps the ill-formed bytes, unless the page has too many of them to be read so.
    bool replaceInvalidLater = false;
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
    // Why the resource file named for the run could not be loaded; empty when it was (or
    // when there is none to load).
    const std::string& resourceProblem() const { return resourceProblem_; }

private:
    CliUiHandler ui_;
    std::string resourceProblem_;
};

}  // namespace zynedit
