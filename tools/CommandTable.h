// zynedit's editing commands, one row each: the option and its help, how its argument is
// read, what it needs before it runs, the call that does it, and how its change is listed and
// checked. The command line (CommandLine.cpp), the help and the run (Commands.cpp) all read
// this table; a new command is a row here and the toolbox member its call uses. The saves,
// the site runs and the settings are read by the command line itself.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

class DomUtil;
class Document;

namespace zynedit {

class CliHost;
class ShownTextIndex;
struct CommandRow;
struct Step;

// A command that cannot go on: the one-line reason (without the program name).
struct CommandFailure {
    std::string reason;
};

// What a command's call works on.
struct CommandCall {
    const Step& step;
    DomUtil& toolbox;
    CliHost& host;
    Document* document;
    // The page's shown text gathered for the run's look-ups (null: each walks the page).
    ShownTextIndex* index = nullptr;
};

// How the option's argument is read into the step.
enum class CommandArgument {
    None,        // the row's number goes into the step
    Text,        // TEXT, not empty: step.text (step.number 1, the first occurrence)
    NthText,     // N TEXT: step.number (from 1 up), step.text
    TwoTexts,    // FROM TO, neither empty: step.text, step.until
    InlineTag,   // an inline formatting kind: step.number (its element id)
    Colour,      // #rgb, #rrggbb or a colour name: step.text
    Alignment,   // left, center or right: step.number (DomUtil::dom_align)
    TypedText,   // TEXT, not empty: step.text
    Charset,     // a charset name: step.number
    Doctype,     // a DOCTYPE preset or text: step.text (empty: none)
};

// What must be there before the command runs.
enum class CommandNeeds {
    Nothing,
    Selection,  // selected text
    Place,      // a selection or the caret
};

// Where the option shows in --help.
enum class HelpLine {
    Own,      // a line of its own, with the row's help beside or below it
    Joined,   // after the option of the row before, on its line
    Hidden,   // not listed (another name of the row before)
};

// A field every row names: with no default, a row that leaves it out does not compile, and
// a null pointer is refused where one is asked for.
template <typename T>
struct Required {
    constexpr Required(T given) : value(given) {}
    Required(std::nullptr_t) = delete;
    constexpr operator T() const { return value; }
    T value;
};

struct CommandRow {
    Required<const char*> option;  // without "--"
    CommandArgument argument;
    int number = 0;  // CommandArgument::None: the step's number (the element of --bold)
    CommandNeeds needs;
    // Moves the selection or the caret; the call says where, and nothing is edited. Any other
    // command is an edit: what it changed is listed, and it ends one undo step.
    bool places = false;
    // Changes the page around the selection or the caret only, through recorded edits: its
    // change is listed from the block that holds it.
    bool changesLocally = false;
    // May add and take off elements, never move the page's text: a run whose text it would
    // reorder stops, and nothing is written.
    bool keepsTextOrder = false;
    // Runs the command; what it did, for the line "option: ..." (empty: "changed"). Throws
    // CommandFailure.
    Required<std::string (*)(const CommandCall& call)> call;
    Required<int> helpSection;  // index into kHelpSections
    Required<HelpLine> helpLine;
    Required<const char*> usage;  // the option and its argument as --help shows them
    const char* help = nullptr;  // what it does, lines separated by "\n"; null for none
};

// The help's sections of commands, in order, each with its heading.
extern const char* const kHelpSections[];

// The row of an option (without "--"); null when it is no editing command.
const CommandRow* findCommand(std::string_view option);

// Writes the sections of commands of --help, each after a blank line.
std::string commandsHelp();

}  // namespace zynedit
