// The command line of zynedit: the page, the settings and the commands in the order given.
// Everything is checked before anything runs, so a wrong command line touches no file.
#pragma once

#include "tools/CliEnvironment.h"
#include "tools/CliSave.h"
#include "tools/CommandTable.h"

#include "tools/CliOutput.h"
#include <string>
#include <vector>

namespace zynedit {

// One command of the line, in the order given: an editing command of the table
// (tools/CommandTable.h) with its argument, or a save.
struct Step {
    const CommandRow* command = nullptr;  // null: a save
    std::string name;    // the command as given, without "--" ("bold", "save-as")
    std::u16string text;
    int number = 0;
    SaveRequest save;    // a save: the target and its options
    std::string target;  // a save: the target as given
    std::u16string until;  // --select-range: the text the selection ends with
    bool isSave() const { return command == nullptr; }
};

struct CommandLine {
    std::string page;
    std::string site;
    // Site-wide commands (with --site, without a page): --move FROM --to TO, --copy-site DEST.
    std::string moveFrom;
    std::string moveTo;
    std::string copySiteTo;
    bool siteCommand() const { return !moveFrom.empty() || !copySiteTo.empty(); }
    std::vector<int> answers;  // scripted answers of message boxes, in order
    CliSettings settings;
    std::vector<Step> steps;
    bool help = false;
    bool version = false;
};

// Reads argv[1..]. False with a one-line reason in `error` for a wrong command line.
bool parseCommandLine(const std::vector<std::string>& args, CommandLine& line, std::string& error);

void printHelp(CliOutput& out);
// "zynedit VERSION": the version of the package the program was built in.
void printVersion(CliOutput& out);

// The declaration text of a DOCTYPE given on the command line: a preset name ("html5",
// "html4", "html4-strict", "xhtml1", "xhtml1-strict", "none") or the text itself, which
// must begin with "<!DOCTYPE". False for anything else.
bool doctypeText(const std::string& given, std::u16string& text);

}  // namespace zynedit
