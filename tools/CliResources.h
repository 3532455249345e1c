// The resource file the command-line host loads at start: the dialog templates and strings
// the library asks for by number (the effect sheet a deleted layer's effect goes through, the
// texts of its messages). Like any host, the program runs without one, with what the library
// does without templates.
#pragma once

#include <functional>
#include <string>

namespace zynedit {

// The file a program in programFolder loads: $ZYNEDIT_RESOURCE_FILE when set (":none:" for
// none), else the installed one (share/zynedit/zynedit.xml of the program's prefix) when it
// exists, else the tree's own resources/zynedit.xml for a program run from this build tree;
// empty when there is none. environment: the variable's value (null when unset).
std::string resourceFileFor(const std::string& programFolder, const char* environment);

// Loads the file of the running program, and puts the program's own texts over the file's
// (ownTexts, run after the load). A file named by the variable is loaded now: false, with the
// reason in problem, when it cannot be. The installed or the tree's own file is looked for,
// read and decoded when the library first asks for a resource, so that a run that shows no
// dialog does none of it; it is the install's own, and one that cannot be loaded then is
// reported as a warning (the program's own texts still come in). A missing installed file is
// no failure. Without a file (none installed, or ":none:") the own texts are put in when a
// resource is first asked for.
bool loadResourceFile(std::string& problem, const std::function<void()>& ownTexts);

}  // namespace zynedit
