// The page features' data files installed into a product root by the install step, found
// there through the product folders, and the same tree when installed twice.
#include "platform/common/VykCommon.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// A path that cannot be opened gives an empty string, not an error.
std::string readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Every entry under root with its contents (files) and modification time.
std::map<std::string, std::string> tree(const fs::path& root) {
    // The map sorts by relative path, so two trees compare equal whatever order the directory walk
    // takes.
    std::map<std::string, std::string> out;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        // The time is part of the value, so a file written again with the same bytes still shows
        // up as a change. A folder has its time alone.
        std::string value = std::to_string(entry.last_write_time().time_since_epoch().count());
        if (entry.is_regular_file()) value += ":" + readBytes(entry.path());
        out[fs::relative(entry.path(), root).string()] = value;
    }
    return out;
}

// Returns the raw status of std::system, 0 when the script ran and succeeded. The quotes keep a
// path with blanks in one piece; error output still reaches the test log.
int install(const fs::path& root) {
    const fs::path script = zyntest::sourceDir() / "scripts" / "install-product-data";
    const std::string command = "'" + script.string() + "' '" + root.string() + "' >/dev/null";
    return std::system(command.c_str());
}

TEST(ProductData, InstallStepFillsAnEmptyProductRoot) {
    const fs::path root = fs::temp_directory_path() / ("zyn_product_" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root);
    CVykCommon::setProductRoot(CString::fromUtf8(root.string()));
    // Nothing may be found before the install, or the hits below would prove nothing.
    EXPECT_TRUE(CVykCommon::getProductFilePath(84, u"iptitle.html").IsEmpty());

    ASSERT_EQ(install(root), 0);
    const fs::path data = zyntest::sourceDir() / "page_features" / "data";
    struct Case {
        int folder;
        int sub;  // -1: none
        const char* name;
    };
    const Case cases[] = {
        {84, -1, "iptitle.html"},
        {84, -1, "zyniptitle.js"},
        {39, 117, "ZynELTest80.js"},
        {21, -1, "CheckPassword80.js"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CString name = CString::fromUtf8(c.name);
        // The third case is looked up as the name of sub folder 117, a slash and the file name,
        // while its source lies directly in the data folder.
        if (c.sub >= 0) name = CVykCommon::getProductSubFolder(c.sub) + u"/" + name;
        const CString found = CVykCommon::getProductFilePath(c.folder, name);
        ASSERT_FALSE(found.IsEmpty());
        EXPECT_TRUE(readBytes(found.toUtf8()) == readBytes(data / c.name));
    }

    const auto first = tree(root);
    ASSERT_EQ(install(root), 0);
    EXPECT_EQ(tree(root), first) << "installing twice changed the tree";
    fs::remove_all(root);
}

}  // namespace
