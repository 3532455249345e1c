// The manual page zynedit(1) (tools/zynedit.1) against the program: it renders without a
// warning, and it and --help name the same options.
#include "cli_fixture.h"

#include <cstdio>
#include <regex>
#include <set>

using namespace cli_test;

namespace {

const fs::path kManualPage = fs::path(ZYN_SOURCE_DIR) / "tools" / "zynedit.1";

// Every "--option" a text names ("--" alone, which ends the options, is none).
std::set<std::string> optionsNamed(const std::string& text) {
    static const std::regex option("(^|[^A-Za-z0-9-])(--[a-z][a-z0-9]*(-[a-z0-9]+)*)");
    std::set<std::string> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), option); it != std::sregex_iterator(); ++it)
        found.insert((*it)[2].str());
    return found;
}

std::string joined(const std::set<std::string>& names) {
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "" : " ") + name;
    return text;
}

// Runs groff over the manual page with the arguments (the page's tables through tbl), its
// errors written into a file of `scratch`: what it writes on the standard output, and its
// errors into `errors`. False when groff is not there to run.
bool groff(const fs::path& scratch, const std::string& arguments, std::string& output, std::string& errors) {
    if (std::system("command -v groff >/dev/null 2>&1") != 0) return false;
    const fs::path errorFile = scratch / ("zynedit_groff_" + std::to_string(::getpid()) + ".err");
    const std::string command = "LC_ALL=C.UTF-8 groff -man -t " + arguments + " '" + kManualPage.string() + "' 2>'" +
                                errorFile.string() + "'";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return false;
    output.clear();
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
    const int status = ::pclose(pipe);
    std::ifstream in(errorFile, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    errors = text.str();
    fs::remove(errorFile);
    if (status != 0) errors += "\n(groff exited with status " + std::to_string(status) + ")";
    return true;
}

const char* const kNoGroff = "groff is not installed: scripts/setup --tests installs it (Debian's groff-base)";

}  // namespace

// The page alone, without the program: not a test of the program (a Cli suite), which is run
// once more against the program as shipped.
TEST(ManualPage, RendersWithoutAWarning) {
    ASSERT_TRUE(fs::exists(kManualPage)) << kManualPage;
    std::string output, errors;
    ASSERT_TRUE(groff(fs::temp_directory_path(), "-ww -z", output, errors)) << kNoGroff;
    EXPECT_EQ(errors, "") << "groff -man -t -ww -z " << kManualPage << " warns";
}

TEST_F(CliTest, TheManualPageAndHelpNameTheSameOptions) {
    const RunResult help = run({"--help"});
    ASSERT_EQ(help.status, 0) << help.err;
    // As text, each paragraph on one line: an option is never broken at a line's end.
    std::string manual, errors;
    ASSERT_TRUE(groff(dir, "-Tascii -P-cbou -rLL=3000n", manual, errors)) << kNoGroff;
    ASSERT_EQ(errors, "");

    const std::set<std::string> inHelp = optionsNamed(help.out), inManual = optionsNamed(manual);
    // A floor, so that a help or a page read wrong (empty, or not rendered) cannot pass.
    ASSERT_GE(inHelp.size(), 40u) << help.out;
    std::set<std::string> notInManual, notInHelp;
    for (const std::string& option : inHelp)
        if (!inManual.count(option)) notInManual.insert(option);
    for (const std::string& option : inManual)
        if (!inHelp.count(option)) notInHelp.insert(option);
    EXPECT_TRUE(notInManual.empty()) << "--help names options the manual page (" << kManualPage
                                     << ") does not: " << joined(notInManual);
    EXPECT_TRUE(notInHelp.empty()) << "the manual page (" << kManualPage
                                   << ") names options --help does not: " << joined(notInHelp);
}
