// zynedit's run: opens the page through the command-line host, runs the commands of the
// command line in order and prints what each did.
#pragma once

#include "tools/CliOutput.h"
#include <string>
#include <vector>

namespace zynedit {

// Exit statuses.
constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;  // the page could not be opened, a command or a save failed
constexpr int kExitUsage = 2;   // a wrong command line
constexpr int kExitUnchecked = 3;  // a site run was written, but some pages could not be read: their links were not checked

// Runs zynedit with the arguments after the program name. Progress goes to `out`, the one
// line that says why a run stopped goes to `err`. Never throws.
// `exiting`: the process ends right after the run, so the page is left for the end of the
// process to reclaim instead of being taken apart node by node.
int run(const std::vector<std::string>& args, CliOutput& out, CliOutput& err, bool exiting = false);
// The same, printing into C++ streams.
int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, bool exiting = false);

}  // namespace zynedit
