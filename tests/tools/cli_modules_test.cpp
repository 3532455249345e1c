// What zynedit loads: opening, editing and saving a page maps none of the modules the library
// loads on first use (hashes and ciphers, fonts, pictures); the program as shipped maps none of
// the outside libraries they link, nor the mathematics library.
#include "cli_fixture.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

using cli_test::CliTest;
namespace fs = std::filesystem;

namespace {

// What the program says it is ("shipped" or "development"): the word its build writes into
// it after "zynedit program: "; empty when it says nothing.
std::string programKind(const std::string& program) {
    std::ifstream in(program, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string mark = "zynedit program: ";
    const std::size_t at = bytes.find(mark);
    if (at == std::string::npos) return {};
    const std::size_t start = at + mark.size();
    return bytes.substr(start, bytes.find('\0', start) - start);
}

}  // namespace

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
    // which bring libcrypto and the font stack along, are not needed by zynedit; and the
    // program with the C++ runtime and ICU linked in loads the mathematics library only when
    // one of its functions is first called (tools/zynedit-math.cpp), which a page's opening,
    // editing and saving never does. A debug or sanitizer build keeps every function of the
    // objects it links, and with them those libraries. What decides is the program under test,
    // which says what it is (tools/zynedit.cpp), not how this test was compiled: CI runs it
    // against the shipped program too.
    const std::string kind = programKind(cli_test::zyneditProgram());
    ASSERT_TRUE(kind == "shipped" || kind == "development") << "the program does not say what it is: '" << kind << "'";
    if (kind == "shipped") {
        for (const char* name : {"libcrypto", "libfontconfig", "libfreetype", "libharfbuzz", "libglib", "libm.so"})
            EXPECT_EQ(mapped.find(name), std::string::npos) << name << " was mapped";
    }
}
