// Where a module is looked for: a program of the build tree may take the module as built
// there; an installed program looks only where the module is installed, even when the tree
// it was built in still lies beside it.
#include "platform/windows/ModuleLoader.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

const ZynModuleLoader::Places kPlaces{"libzyn_x.so", "/src/build/platform/x/libzyn_x.so", "/src/build",
                                      "../lib/zynedit", "/usr/local/lib/zynedit"};

bool looksInto(const std::vector<std::string>& paths, const std::string& folder) {
    return std::any_of(paths.begin(), paths.end(),
                       [&](const std::string& p) { return p.compare(0, folder.size(), folder) == 0; });
}

}  // namespace

TEST(ModuleLoader, TheBuildTreeIsForItsOwnProgramsOnly) {
    struct Case {
        const char* name;
        const char* exeFolder;
        std::vector<std::string> paths;
    };
    const Case cases[] = {
        {"a test program of the tree", "/src/build/tests",
         {"/src/build/tests/libzyn_x.so", "/src/build/platform/x/libzyn_x.so",
          "/src/build/tests/../lib/zynedit/libzyn_x.so", "libzyn_x.so", "/usr/local/lib/zynedit/libzyn_x.so"}},
        {"the installed program", "/opt/z/bin",
         {"/opt/z/bin/../lib/zynedit/libzyn_x.so", "libzyn_x.so", "/usr/local/lib/zynedit/libzyn_x.so"}},
        {"a folder whose name only starts like the tree's", "/src/build-install/tools",
         {"/src/build-install/tools/../lib/zynedit/libzyn_x.so", "libzyn_x.so",
          "/usr/local/lib/zynedit/libzyn_x.so"}},
        {"a program whose folder is unknown", "", {"libzyn_x.so", "/usr/local/lib/zynedit/libzyn_x.so"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ZynModuleLoader::candidates(kPlaces, c.exeFolder), c.paths);
    }
    // The program's own search path is tried folder by folder before the bare name: a program
    // whose dlopen is interposed (a sanitizer's) would not search its run path for it.
    EXPECT_EQ(ZynModuleLoader::candidates(kPlaces, "/home/h/build", {"/opt/z/lib/zynedit", "/usr/lib"}),
              (std::vector<std::string>{"/home/h/build/../lib/zynedit/libzyn_x.so", "/opt/z/lib/zynedit/libzyn_x.so",
                                        "/usr/lib/libzyn_x.so", "libzyn_x.so", "/usr/local/lib/zynedit/libzyn_x.so"}));
    // Without a known build tree, nothing is taken from one.
    ZynModuleLoader::Places noTree = kPlaces;
    noTree.buildRoot = "";
    EXPECT_FALSE(looksInto(ZynModuleLoader::candidates(noTree, "/src/build/tests"), "/src/build/platform"));
}
