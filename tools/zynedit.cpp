// zynedit: the command-line host of the editing library. It opens one page, runs the
// commands given on the command line in order, and saves the result.
#include "platform/windows/CString.h"

#include <cstdio>
#include <cstring>

namespace {

void printHelp() {
    std::puts(
        "usage: zynedit PAGE [COMMAND...]\n"
        "\n"
        "Opens PAGE, runs each COMMAND in the order given and saves the result.\n"
        "\n"
        "  --help     this text\n");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || std::strcmp(argv[1], "--help") == 0) {
        printHelp();
        return argc < 2 ? 2 : 0;
    }
    std::fprintf(stderr, "zynedit: no commands are available yet\n");
    return 2;
}
