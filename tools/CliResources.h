// The resource file the command-line host loads at start: the dialog templates and strings
// the library asks for by number (the effect sheet a deleted layer's effect goes through, the
// texts of its messages). Like any host, the program runs without one, with what the library
// does without templates.
#pragma once

#include <string>

namespace zynedit {

// The file a program in programFolder loads: $ZYNEDIT_RESOURCE_FILE when set (":none:" for
// none), else the installed one (share/zynedit/zynedit.xml of the program's prefix) when it
// exists, else the tree's own resources/zynedit.xml for a program run from this build tree;
// empty when there is none. environment: the variable's value (null when unset).
std::string resourceFileFor(const std::string& programFolder, const char* environment);

// Loads the file of the running program. False, with the reason in problem, only when a file
// named by the variable could not be loaded; a missing installed file is no failure.
bool loadResourceFile(std::string& problem);

}  // namespace zynedit
