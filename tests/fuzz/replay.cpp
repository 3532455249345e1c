// Replays the corpora of the fuzz targets (fuzz/) in the regular build: every target's
// check runs once on each seed input and on each saved finding, so a finding that comes
// back fails here even where clang's fuzzer is not built. A failed check aborts; the input
// being replayed is named on the way out.
#include "fuzz/FuzzEntry.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::map<std::string, ZynFuzzCheck>& targets() {
    static std::map<std::string, ZynFuzzCheck> all;
    return all;
}

char currentInput[4096];

void nameInputOnAbort(int) {
    static const char kPrefix[] = "\nwhile replaying ";
    [[maybe_unused]] auto a = ::write(2, kPrefix, sizeof kPrefix - 1);
    [[maybe_unused]] auto b = ::write(2, currentInput, std::strlen(currentInput));
    [[maybe_unused]] auto c = ::write(2, "\n", 1);
    std::signal(SIGABRT, SIG_DFL);
    std::raise(SIGABRT);
}

// Folders of the source tree ("fuzz/seeds/css") and of the outside test material
// ("@charset-ja/utf-8"); a folder of outside material that is absent is skipped.
int replay(const std::string& name, const std::vector<std::string>& folders) {
    auto found = targets().find(name);
    if (found == targets().end()) {
        ADD_FAILURE() << "no fuzz target " << name;
        return 0;
    }
    std::signal(SIGABRT, nameInputOnAbort);
    int inputs = 0;
    for (const std::string& folder : folders) {
        const fs::path dir = folder[0] == '@' ? zyntest::testdataDir() / folder.substr(1)
                                              : fs::path(ZYN_SOURCE_DIR) / folder;
        std::error_code ec;
        if (!fs::is_directory(dir, ec)) continue;
        std::vector<fs::path> files;
        for (const auto& entry : fs::recursive_directory_iterator(dir, ec))
            if (entry.is_regular_file()) files.push_back(entry.path());
        std::sort(files.begin(), files.end());
        for (const fs::path& file : files) {
            std::ifstream in(file, std::ios::binary);
            const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            std::snprintf(currentInput, sizeof currentInput, "%s", file.c_str());
            found->second(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
            ++inputs;
        }
    }
    std::signal(SIGABRT, SIG_DFL);
    return inputs;
}

std::vector<std::string> ownFolders(const std::string& name) {
    return {"fuzz/seeds/" + name, "fuzz/findings/" + name};
}

}  // namespace

bool zynFuzzRegister(const char* name, ZynFuzzCheck check) {
    targets()[name] = check;
    return true;
}

TEST(FuzzReplay, StyleSheetsAndInlineStyles) {
    auto folders = ownFolders("css");
    folders.push_back("layouts/data");
    EXPECT_GT(replay("css", folders), 0);
}

TEST(FuzzReplay, CharsetDetectionAndDecoding) {
    auto folders = ownFolders("charset");
    folders.push_back("@charset-ja");
    folders.push_back("@html5lib/encoding");
    EXPECT_GT(replay("charset", folders), 0);
}

TEST(FuzzReplay, TagCheckDefinitions) {
    auto folders = ownFolders("tag_check");
    folders.push_back("platform/dom/dtd/definitions");
    EXPECT_GT(replay("tag_check", folders), 0);
}

TEST(FuzzReplay, InputModeMeta) { EXPECT_GT(replay("input_mode", ownFolders("input_mode")), 0); }

TEST(FuzzReplay, ScriptCalls) {
    auto folders = ownFolders("script_calls");
    folders.push_back("page_features/data");
    EXPECT_GT(replay("script_calls", folders), 0);
}

TEST(FuzzReplay, EventStatements) { EXPECT_GT(replay("event_statements", ownFolders("event_statements")), 0); }

TEST(FuzzReplay, DomParser) {
    auto folders = ownFolders("dom_parser");
    folders.push_back("@html5lib/tree-construction");
    EXPECT_GT(replay("dom_parser", folders), 0);
}

TEST(FuzzReplay, EditingCommands) {
    auto folders = ownFolders("editing");
    folders.push_back("fuzz/editing_seeds");
    folders.push_back("examples");
    // Pages whose texts keep sources of their own, which the change report reads.
    folders.push_back("tests/tools/kept-sources");
    EXPECT_GT(replay("editing", folders), 0);
}

TEST(FuzzReplay, PictureReading) { replay("picture_read", ownFolders("picture_read")); }
