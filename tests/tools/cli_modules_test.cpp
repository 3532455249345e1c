// What zynedit loads: opening, editing and saving a page maps none of the modules the library
// loads on first use (hashes and ciphers, fonts, pictures), nor the outside libraries they link,
// nor (in the program as shipped) the mathematics library.
#include "cli_fixture.h"

#include <filesystem>
#include <fstream>
#include <sstream>

using cli_test::CliTest;
namespace fs = std::filesystem;

TEST_F(CliTest, AnOpenEditAndSaveLoadsNoModuleNorItsLibraries) {
    write("in.html", "<!DOCTYPE html>\n<html><head><title>t</title></head><body><p>Hello world.</p></body></html>\n");
    // The dynamic linker names every file it maps into LD_DEBUG_OUTPUT.<pid>.
    const fs::path log = dir / "ld";
    const auto result = run({"in.html", "--select", "Hello", "--bold", "--save-as", "out.html"},
                            {"LD_DEBUG=files", "LD_DEBUG_OUTPUT=" + log.string()});
    ASSERT_EQ(result.status, 0) << result.err;
    std::string mapped;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().filename().string().rfind("ld.", 0) == 0) {
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            mapped += text.str();
        }
    ASSERT_NE(mapped.find("file="), std::string::npos) << "the dynamic linker wrote nothing";
    for (const char* name : {"libzyn_", "libGraphicsMagick"})
        EXPECT_EQ(mapped.find(name), std::string::npos) << name << " was mapped";
    // The optimised link keeps only the functions a program calls, so libcurl and libavformat,
    // which bring libcrypto and the font stack along, are not needed by zynedit; the sanitizer
    // build keeps every function of the objects it links, and with them those libraries. What
    // decides is the program under test (a sanitized one maps the sanitizer's run-time
    // library), not how this test was compiled: CI runs it against the shipped program too.
    if (mapped.find("libasan") == std::string::npos) {
        for (const char* name : {"libcrypto", "libfontconfig", "libfreetype", "libharfbuzz", "libglib"})
            EXPECT_EQ(mapped.find(name), std::string::npos) << name << " was mapped";
    }
    // The program with the C++ runtime and ICU linked in loads the mathematics library only
    // when one of its functions is first called (tools/zynedit-math.cpp), which a page's
    // opening, editing and saving never does. One built with the shared runtime maps it with it.
    if (mapped.find("libstdc++") == std::string::npos && mapped.find("libicuuc") == std::string::npos) {
        EXPECT_EQ(mapped.find("libm.so"), std::string::npos) << "the mathematics library was mapped";
    }
}
