// zynedit's open and save is a fixed point: every html5lib tree-construction input (each
// #data block one page, read in place from the shared test data, skipped when it is absent)
// opened and saved once, then opened and saved again, comes back the same the second time.
// The runs are zynedit's own, in this process, so that the whole set stays quick.
#include "support/TestData.h"
#include "tools/Commands.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string fileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class InProcessRoundTrip : public testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("zynedit_roundtrip_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // zynedit PAGE --save-as OUT; its status.
    int openAndSave(const fs::path& page, const fs::path& out, std::string& said) {
        fs::remove(out);
        std::ostringstream printed, errors;
        const int status = zynedit::run({page.string(), "--save-as", out.string()}, printed, errors, false);
        said = errors.str();
        return status;
    }

    fs::path dir;
};

TEST_F(InProcessRoundTrip, Html5libInputsSavedTwiceComeBackTheSame) {
    const fs::path inputs = zyntest::testdataDir() / "html5lib" / "tree-construction";
    ZYN_REQUIRE_TESTDATA(inputs);
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(inputs))
        if (entry.path().extension() == ".dat") files.push_back(entry.path());
    std::sort(files.begin(), files.end());

    const fs::path page = dir / "page.html", first = dir / "first.html", second = dir / "second.html";
    int opened = 0, refused = 0, changed = 0;
    for (const fs::path& file : files) {
        for (const std::string& input : zyntest::html5libInputs(file)) {
            std::ofstream(page, std::ios::binary) << input;
            std::string said;
            if (openAndSave(page, first, said) != zynedit::kExitOk) {
                // Bytes of no charset (control characters) are refused, and nothing is written.
                EXPECT_FALSE(fs::exists(first)) << input;
                ++refused;
                continue;
            }
            ++opened;
            ASSERT_EQ(openAndSave(first, second, said), zynedit::kExitOk) << file.filename() << ": " << input << "\n" << said;
            const std::string once = fileBytes(first), twice = fileBytes(second);
            if (once != twice && ++changed <= 10)
                ADD_FAILURE() << file.filename() << ": " << input << "\nfirst:  " << once << "\nsecond: " << twice;
        }
    }
    EXPECT_EQ(changed, 0);
    EXPECT_GT(opened, 1700);
    EXPECT_LT(refused, 60);
}

}  // namespace
