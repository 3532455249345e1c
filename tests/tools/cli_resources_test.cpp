// The resource file zynedit loads: which file it finds (the variable, the installed file, the
// build tree's), a named file that cannot be loaded, and a deleted layer's effect gone from
// the page with the file and without it.
#include "cli_fixture.h"

#include "tools/CliResources.h"

#include <gtest/gtest.h>

namespace {

using cli_test::CliTest;

TEST(ResourceFilePlaces, TheVariableThenTheInstalledFileThenTheBuildTreesOwn) {
    namespace fs = std::filesystem;
    const fs::path prefix = fs::temp_directory_path() / ("zynedit_prefix_" + std::to_string(::getpid()));
    fs::remove_all(prefix);
    fs::create_directories(prefix / "bin");
    const std::string bin = (prefix / "bin").string();
    EXPECT_EQ(zynedit::resourceFileFor(bin, nullptr), "") << "nothing installed, not the build tree";
    EXPECT_EQ(zynedit::resourceFileFor(bin, ""), "");
    fs::create_directories(prefix / "share/zynedit");
    std::ofstream(prefix / "share/zynedit/zynedit.xml") << "<resources/>";
    EXPECT_EQ(zynedit::resourceFileFor(bin, nullptr), (prefix / "share/zynedit/zynedit.xml").string());
    EXPECT_EQ(zynedit::resourceFileFor(bin, "/elsewhere/r.xml"), "/elsewhere/r.xml");
    EXPECT_EQ(zynedit::resourceFileFor(bin, ":none:"), "");
    // The program of the build tree takes the tree's file.
    const std::string built = fs::path(ZYN_ZYNEDIT_PATH).parent_path().string();
    EXPECT_EQ(zynedit::resourceFileFor(built, nullptr), ZYN_SOURCE_DIR "/resources/zynedit.xml");
    fs::remove_all(prefix);
}

TEST_F(CliTest, ANamedResourceFileThatCannotBeLoadedIsAFailure) {
    write("page.html", "<p>x</p>");
    const cli_test::RunResult r = run({"page.html"}, {"ZYNEDIT_RESOURCE_FILE=" + (dir / "missing.xml").string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("cannot load the resource file"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("missing.xml"), std::string::npos) << r.err;
}

// Deleting a positioned DIV takes its effect out of BODY's load handler, the user's own
// statement kept, whether the program has the dialog templates or not.
TEST_F(CliTest, ADeletedLayersEffectGoesWithTheResourceFileAndWithout) {
    const std::string page =
        "<html><head><title>t</title></head>"
        "<body onload=\"init(); zynVfxStart('Layer1','ZynVfxFade','1223',0,1000,0);\"><p>alpha</p>"
        "<div id=Layer1 style=\"position:absolute;left:10px\">x</div><p>omega</p></body></html>";
    for (const char* setting : {"", "ZYNEDIT_RESOURCE_FILE=:none:"}) {
        SCOPED_TRACE(*setting ? setting : "the build tree's resource file");
        write("page.html", page);
        std::vector<std::string> env;
        if (*setting) env.push_back(setting);
        const cli_test::RunResult r = run({"page.html", "--select-range", "alpha", "omega", "--delete", "--save-as", "out.html"}, env);
        ASSERT_EQ(r.status, 0) << r.out << r.err;
        const std::string out = read("out.html");
        EXPECT_EQ(out.find("Layer1"), std::string::npos) << out;
        EXPECT_EQ(out.find("zynVfxStart"), std::string::npos) << out;
        EXPECT_NE(out.find("init();"), std::string::npos) << out;
    }
}

}  // namespace
