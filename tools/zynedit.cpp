// zynedit: the command-line host of the editing library. It opens one page, runs the
// commands given on the command line in order, and saves the result (see --help).
#include "tools/Commands.h"

#include "platform/files/TempRegistry.h"

#if defined(ZYN_ICU_DATA_FROM_SYSTEM)
#include "platform/common/IcuData.h"
#endif

#include <unistd.h>

#include <string>
#include <vector>

// What the loader calls last (the link's -fini; see tools/CMakeLists.txt). The C runtime's
// own _fini does nothing on this platform, destructors going through .fini_array, but it sits
// alone past the end of the text, where calling it made a 64 KiB window resident.
extern "C" __attribute__((used, section(".text.zynedit_fini"))) void zynedit_fini() {}

// What kind of program this is, for the tests that check what a run maps
// (tests/tools/cli_modules_test.cpp): only the program as shipped is lean. Nothing reads it;
// the link keeps it all the same.
#if ZYN_SHIPPED_PROGRAM
extern "C" __attribute__((used, retain)) const char zynedit_program_kind[] = "zynedit program: shipped";
#else
extern "C" __attribute__((used, retain)) const char zynedit_program_kind[] = "zynedit program: development";
#endif

int main(int argc, char** argv) {
#if defined(ZYN_ICU_DATA_FROM_SYSTEM)
    zynIcuDataFromSystemLibrary();
#endif
    // Ctrl-C, a hang-up or a termination during a save or a site run leaves no temporary
    // file or folder behind, and no target half-replaced.
    zynRemoveTempsOnSignals();
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) {
        zynedit::CliFileOutput(STDERR_FILENO) << "zynedit: no page given (see --help)\n";
        return zynedit::kExitUsage;
    }
    // The page is left to the end of the process, except where the leak checker of a
    // sanitizer build would take it for a leak.
#if defined(__SANITIZE_ADDRESS__)
    constexpr bool exiting = false;
#else
    constexpr bool exiting = true;
#endif
    zynedit::CliFileOutput out(STDOUT_FILENO);
    zynedit::CliFileOutput err(STDERR_FILENO, &out);
    return zynedit::run(args, out, err, exiting);
}
