// Where the outside test material lives, and a helper to skip cleanly when it is absent.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace zyntest {

// The folder beside the project, unless ZYN_TESTDATA_DIR in the environment names another: CI
// points it at an empty folder once to show that every test passes without the material.
inline std::filesystem::path testdataDir() {
    const char* named = std::getenv("ZYN_TESTDATA_DIR");
    return std::filesystem::path(named && *named ? named : ZYN_TESTDATA_DIR);
}
inline std::filesystem::path sourceDir() { return std::filesystem::path(ZYN_SOURCE_DIR); }

// Puts the shipped effect database into the script folder (product folder 39) of a product
// root of the test's own.
inline void installShippedEffects(const std::filesystem::path& productRoot) {
    std::filesystem::create_directories(productRoot / "folder39");
    std::filesystem::copy_file(sourceDir() / "platform/scriptdata/data/zyn_vfx.xml", productRoot / "folder39" / "zyn_vfx.xml");
}

// Installs the product data as shipped into a product root of the test's own, by the install
// script a user runs (scripts/install-product-data); false when it fails.
inline bool installProductData(const std::filesystem::path& productRoot) {
    const std::string command = "'" + (sourceDir() / "scripts/install-product-data").string() + "' '" + productRoot.string() + "' >/dev/null";
    return std::system(command.c_str()) == 0;
}

// The pages (.html files) of a folder of the outside material, in name order.
inline std::vector<std::filesystem::path> htmlFilesIn(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".html") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

// The #data blocks of an html5lib tree-construction file, each one page's markup.
inline std::vector<std::string> html5libInputs(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> out;
    std::size_t at = 0;
    while ((at = all.find("#data\n", at)) != std::string::npos) {
        const std::size_t start = at + 6;
        const std::size_t end = all.find("\n#errors", start);
        if (end == std::string::npos) break;
        out.push_back(all.substr(start, end - start));
        at = end;
    }
    return out;
}

}  // namespace zyntest

// Skips the current test when a file or folder of the outside material is missing.
#define ZYN_REQUIRE_TESTDATA(path)                                               \
    do {                                                                         \
        if (!std::filesystem::exists(path)) GTEST_SKIP() << "no test data: " << (path); \
    } while (0)
