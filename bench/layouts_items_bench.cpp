// Speed of listing a catalogue file's layouts for the template chooser: a CSS-layout file
// ("cly") and an HTML-layout file ("hly") of 50 layouts and of 500, in the same run. After
// the timings the program prints how the time grows (goal: ten times the layouts at most
// twelve times the time).
#include "layouts/ZynCSSLayoutEngineer.h"
#include "layouts/ZynHTMLLayoutEngineer.h"
#include "platform/common/VykCommon.h"
#include "platform/toolkit/Engineers.h"

#include "RatioReporter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Times getItems of the CSS and HTML layout catalogues on generated files. gRoot is the temporary
// folder the helpers write to, so main sets it before it calls them; main then makes the shared
// layout folders, and each benchmark writes its own catalogue file when it first needs it. After
// the runs both catalogues are cleaned and the folder is removed.
fs::path gRoot;

// Ten layout folders, each with its preview, its page and a style sheet; the catalogue
// files' layouts take the folders in turn.
void makeFolders() {
    for (int f = 0; f < 10; ++f) {
        const fs::path folder = gRoot / ("l" + std::to_string(f));
        fs::create_directories(folder);
        std::ofstream(folder / "p.png") << "png";
        std::ofstream(folder / "csslayout.html") << "<html></html>";
        std::ofstream(folder / "a.css") << "body{}";
    }
}

// Layouts are grouped in designs of ten and take the folders by their last digit: layout 23 has id
// L23, lies in design d2 and uses folder l3. The two kinds differ in the root element and in
// whether a layout names a css or an HTML element.
std::string catalogueText(const char* root, int layouts, bool css) {
    std::string text = std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<") + root +
                       ">\n<theme id=\"t\"><name>Theme</name>";
    for (int l = 0; l < layouts; ++l) {
        if (l % 10 == 0) text += "<design id=\"d" + std::to_string(l / 10) + "\"><name>Design</name>\n";
        const std::string folder = "l" + std::to_string(l % 10) + "/";
        text += "<layout id=\"L" + std::to_string(l) + "\"><name>Layout</name><description>a layout</description>"
                "<preview>" + folder + "p.png</preview>";
        text += css ? "<css cssid=\"main\">" + folder + "a.css</css>" : "<HTML>" + folder + "csslayout.html</HTML>";
        text += "</layout>\n";
        // The second test closes a design that is not full, as with 25 layouts, where the last
        // index is 24; without it the XML would not be well formed.
        if (l % 10 == 9 || l + 1 == layouts) text += "</design>\n";
    }
    return text + "</theme>\n</" + root + ">\n";
}

CString catalogueFile(int layouts, bool css) {
    const fs::path file = gRoot / ((css ? "c" : "h") + std::to_string(layouts) + (css ? ".cly" : ".hly"));
    // A benchmark function may be called several times while its iteration count is being found,
    // so the file is written once and reused. The temporary stream closes at the end of the
    // statement, so the text is complete before the path is returned.
    if (!fs::exists(file)) std::ofstream(file) << catalogueText(css ? "csslayout" : "htmllayout", layouts, css);
    return CString::fromUtf8(file.string());
}

void BM_CssItems(benchmark::State& state) {
    const CString file = catalogueFile(int(state.range(0)), true);
    CZynCSSLayoutEngineer* catalogue = CZynCSSLayoutEngineer::getInstance();
    CStdLayoutUserItemArray items;
    for (auto _ : state) {
        catalogue->getItems(file, items);
        benchmark::DoNotOptimize(items.GetSize());
    }
    catalogue->clearItems(items);
}
BENCHMARK(BM_CssItems)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond);

void BM_HtmlItems(benchmark::State& state) {
    const CString file = catalogueFile(int(state.range(0)), false);
    CZynHTMLLayoutEngineer* catalogue = CZynHTMLLayoutEngineer::getInstance();
    CStdLayoutUserItemArray items;
    for (auto _ : state) {
        catalogue->getItems(file, items);
        benchmark::DoNotOptimize(items.GetSize());
    }
    catalogue->clearItems(items);
}
BENCHMARK(BM_HtmlItems)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    setenv("ZYNEDIT_REGISTRY_FILE", ":memory:", 1);
    gRoot = fs::temp_directory_path() / ("zynbench-items-" + std::to_string(::getpid()));
    makeFolders();
    // The catalogue files lie outside this product root and are given to getItems by full path.
    CVykCommon::setProductRoot(CString::fromUtf8((gRoot / "product").string() + "/"));
    CDOMEngineer::install();
    benchmark::Initialize(&argc, argv);
    zynbench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const char* name : {"BM_CssItems", "BM_HtmlItems"}) {
        const double ratio = reporter.ratio(name, 500, 50);
        if (ratio > 0) std::printf("%s: 500 layouts against 50: %.1f times the time (goal at most 12)\n", name, ratio);
    }
    CZynCSSLayoutEngineer::clean();
    CZynHTMLLayoutEngineer::clean();
    std::error_code ec;
    fs::remove_all(gRoot, ec);
    return 0;
}
