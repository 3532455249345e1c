// The font module: found with no setting, and, where it is missing or is no module, text is
// measured and drawn with the fixed metrics, said once on stderr, never a crash.
#include "platform/windows/FontEngine.h"
#include "platform/windows/FontMetrics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

struct ModuleAt {
    explicit ModuleAt(const std::string& path) { ZynFonts::setModuleForTesting(path); }
    ~ModuleAt() { ZynFonts::setModuleForTesting(""); }
};

LOGFONT font(const char16_t* face, int height) {
    LOGFONT lf{};
    lf.lfHeight = height;
    std::u16string_view name(face);
    std::copy(name.begin(), name.end(), lf.lfFaceName);
    return lf;
}

bool sameMetrics(const TEXTMETRIC& a, const TEXTMETRIC& b) {
    return a.tmHeight == b.tmHeight && a.tmAscent == b.tmAscent && a.tmDescent == b.tmDescent &&
           a.tmAveCharWidth == b.tmAveCharWidth && a.tmMaxCharWidth == b.tmMaxCharWidth;
}

// What a font call says and answers with the module at path.
void expectFixedMetricsAndOneLine(const std::string& path) {
    const LOGFONT lf = font(u"MS UI Gothic", -12);
    ModuleAt at(path);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(ZynFonts::available(lf));
    EXPECT_EQ(ZynFonts::familyOf(lf), "");
    EXPECT_TRUE(sameMetrics(ZynGdi::textMetrics(lf), ZynGdi::fixedTextMetrics(lf)));
    EXPECT_EQ(ZynGdi::unitAdvances(lf, u"日本 ab"), ZynGdi::fixedUnitAdvances(lf, u"日本 ab"));
    EXPECT_TRUE(ZynFonts::installedFamilies().empty());
    int drawn = 0;
    ZynFonts::rasterise(lf, u"ab", {0, 6}, [&](int, int, int) { ++drawn; });
    EXPECT_EQ(drawn, 0);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_EQ(said.rfind("zynedit: ", 0), 0u) << said;
    EXPECT_NE(said.find(path), std::string::npos) << said;
    EXPECT_NE(ZynFonts::moduleProblem().find(path), std::string::npos) << ZynFonts::moduleProblem();
}

}  // namespace

TEST(FontModule, FoundWithNoSetting) {
    ZynFonts::setModuleForTesting("");
    const LOGFONT lf = font(u"MS UI Gothic", -12);
    if (!ZynFonts::available(lf)) GTEST_SKIP() << "no font installed: " << ZynFonts::moduleProblem();
    EXPECT_EQ(ZynFonts::moduleProblem(), "");
    EXPECT_EQ(ZynFonts::familyOf(lf), ZynFonts::kDefaultFamily);
    EXPECT_FALSE(ZynFonts::installedFamilies().empty());
}

TEST(FontModule, AMissingModuleLeavesTheFixedMetrics) {
    expectFixedMetricsAndOneLine("/nonexistent-zyn-folder/libzyn_windows_fonts.so");
    // Back at the usual places, the module answers again.
    EXPECT_EQ(ZynFonts::moduleProblem(), "");
}

TEST(FontModule, AFileThatIsNoModuleIsRefused) {
    const fs::path notModule = fs::temp_directory_path() / ("zyn-fonts-" + std::to_string(::getpid()) + ".so");
    std::ofstream(notModule) << "not a shared object\n";
    expectFixedMetricsAndOneLine(notModule.string());
    fs::remove(notModule);
}
