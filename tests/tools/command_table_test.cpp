// The rows of zynedit's command table: a row that leaves out its option, its call, its place
// in the help or its usage, or that gives a null call, does not compile.
#include "tools/CommandTable.h"

#include <gtest/gtest.h>

#include <string>

using namespace zynedit;

namespace {

std::string nothing(const CommandCall&) { return {}; }

// Each asks whether a row written so compiles (Row is the row type, so that a row that does
// not compile answers false instead of stopping the build).
template <typename Row>
concept Whole = requires {
    Row{.option = "x", .argument = CommandArgument::None, .needs = CommandNeeds::Nothing, .call = nothing,
        .helpSection = 0, .helpLine = HelpLine::Own, .usage = "--x"};
};
template <typename Row>
concept WithoutOption = requires {
    Row{.argument = CommandArgument::None, .needs = CommandNeeds::Nothing, .call = nothing, .helpSection = 0,
        .helpLine = HelpLine::Own, .usage = "--x"};
};
template <typename Row>
concept WithoutCall = requires {
    Row{.option = "x", .argument = CommandArgument::None, .needs = CommandNeeds::Nothing, .helpSection = 0,
        .helpLine = HelpLine::Own, .usage = "--x"};
};
template <typename Row>
concept WithANullCall = requires {
    Row{.option = "x", .argument = CommandArgument::None, .needs = CommandNeeds::Nothing, .call = nullptr,
        .helpSection = 0, .helpLine = HelpLine::Own, .usage = "--x"};
};
template <typename Row>
concept WithoutHelpSection = requires {
    Row{.option = "x", .argument = CommandArgument::None, .needs = CommandNeeds::Nothing, .call = nothing,
        .helpLine = HelpLine::Own, .usage = "--x"};
};
template <typename Row>
concept WithoutHelpLine = requires {
    Row{.option = "x", .argument = CommandArgument::None, .needs = CommandNeeds::Nothing, .call = nothing,
        .helpSection = 0, .usage = "--x"};
};
template <typename Row>
concept WithoutUsage = requires {
    Row{.option = "x", .argument = CommandArgument::None, .needs = CommandNeeds::Nothing, .call = nothing,
        .helpSection = 0, .helpLine = HelpLine::Own};
};

}  // namespace

TEST(CommandTable, ARowCannotLeaveOutWhatEveryRowNeeds) {
    static_assert(Whole<CommandRow>);
    static_assert(!WithoutOption<CommandRow>);
    static_assert(!WithoutCall<CommandRow>);
    static_assert(!WithANullCall<CommandRow>);
    static_assert(!WithoutHelpSection<CommandRow>);
    static_assert(!WithoutHelpLine<CommandRow>);
    static_assert(!WithoutUsage<CommandRow>);
}
