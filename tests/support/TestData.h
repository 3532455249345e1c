// Where the outside test material lives, and a helper to skip cleanly when it is absent.
#pragma once

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

namespace zyntest {

inline std::filesystem::path testdataDir() { return std::filesystem::path(ZYN_TESTDATA_DIR); }
inline std::filesystem::path sourceDir() { return std::filesystem::path(ZYN_SOURCE_DIR); }

}  // namespace zyntest

// Skips the current test when a file or folder of the outside material is missing.
#define ZYN_REQUIRE_TESTDATA(path)                                               \
    do {                                                                         \
        if (!std::filesystem::exists(path)) GTEST_SKIP() << "no test data: " << (path); \
    } while (0)
