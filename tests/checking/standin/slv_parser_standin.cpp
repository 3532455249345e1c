// Stand-in for the outside accessibility checker, built with the tests and installed by
// them as "SLV_Parser.exe" in a temporary checker folder. It is no checker: it records the
// arguments it received and, when its argument names a readable file (a prepared problem
// list), copies that file to "output.xml" in the output folder.
//
//   ZYN_STANDIN_OUTPUT  the output folder (required)
//   ZYN_STANDIN_HANG    set: waits to be ended instead of finishing
//
// The arguments go to "args.bin" in the output folder: their count, then each one's length
// and bytes, one per line, so that quotes, spaces, backslashes and empty arguments show.
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

int main(int argc, char** argv) {
    const char* output = std::getenv("ZYN_STANDIN_OUTPUT");
    if (!output) return 2;
    const std::string folder(output);
    {
        std::ofstream args(folder + "/args.bin", std::ios::binary);
        args << (argc - 1) << "\n";
        for (int i = 1; i < argc; ++i) args << std::string(argv[i]).size() << ":" << argv[i] << "\n";
    }
    if (std::getenv("ZYN_STANDIN_HANG")) {
        for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
    }
    if (argc == 2) {
        std::ifstream in(argv[1], std::ios::binary);
        if (in) {
            std::ofstream out(folder + "/output.xml", std::ios::binary);
            out << in.rdbuf();
        }
    }
    return 0;
}
