// OK of the image-map dialog writing n rows (n = 200 and 2,000; the larger should cost at
// most 12 times the smaller): as a MAP with AREAs in the page, and as an NCSA map file.
// Only OK is timed; opening the dialog on the page is not. The ratios are printed after
// the timings.
#include "image_map/ImgMap.h"
#include "platform/dom/DOMImpl.h"
#include "platform/dom/Document.h"
#include "platform/dom/Element.h"
#include "platform/host/CZynCoreAdapterIF.h"
#include "platform/toolkit/Engineers.h"
#include "platform/windows/ProcessState.h"
#include "platform/windows/Resources.h"

#include "bench/RatioReporter.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

// Times the OnOK of CZynImgMap on a generated page with an image and its map. The markup is built
// once per run; each iteration then parses it into a fresh document, offers that document and a
// page URL to the dialog through PageHost, and lets the clock run just for the OK. One flag
// chooses whether the map goes into the page or into a file in a temporary directory, which is
// removed after the loop.
class PageHost : public CZynCoreAdapterIF {
public:
    Document* document = nullptr;
    CString url;
    Document* getDocument() override { return document; }
    CString getmyabsurl() override { return url; }
};

// Cycles through rect, circle and poly areas and closes with a default one, so n gives n + 1
// areas. Coordinates wrap at 300 and 200, which keeps their text about as long at either size: i =
// 301 gives the circle 1,107,5.
std::u16string pageOf(int n) {
    std::string html = "<html><body><img src=photo.png usemap=#m><map name=m>";
    for (int i = 0; i < n; ++i) {
        const int x = i % 300;
        const int y = (i * 7) % 200;
        switch (i % 3) {
        case 0: html += "<area shape=rect coords='" + std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(x + 9) + "," + std::to_string(y + 9) + "' href=a.html alt=a>"; break;
        case 1: html += "<area shape=circle coords='" + std::to_string(x) + "," + std::to_string(y) + ",5' href=c.html>"; break;
        default: html += "<area shape=poly coords='" + std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(x + 9) + "," + std::to_string(y) + "," + std::to_string(x + 4) + "," + std::to_string(y + 9) + "'>"; break;
        }
    }
    html += "<area shape=default href=rest.html></map></body></html>";
    return zynUtf8ToUtf16(html);
}

void writeMap(benchmark::State& state, bool server) {
    ZynResources::loadFile(CString(zynUtf8ToUtf16(ZYN_SOURCE_DIR "/resources/zynedit.xml").c_str()));
    COptionEngineer::install();
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("zyn_imgmap_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::u16string page = pageOf(static_cast<int>(state.range(0)));
    PageHost host;
    host.url = CString::fromUtf8("file://" + (dir / "page.html").string());
    const CString mapFile = CString::fromUtf8((dir / "m.map").string());
    for (auto _ : state) {
        state.PauseTiming();
        // OK changes the document when the map goes into the page, so each iteration needs a new
        // one to start from the same areas.
        Document* doc = DOMImpl::createDocument(u"HTML");
        doc->parse(page.c_str(), static_cast<int>(page.size()));
        host.document = doc;
        Element* img = static_cast<Element*>(doc->getElementsByTagName(u"IMG").item(0));
        auto* dialog = new CZynImgMap(img, &host, nullptr);
        dialog->Create(CZynImgMap::IDD, nullptr);
        if (server) {
            dialog->m_comboType.SetCurSel(dialog->m_comboType.FindStringExact(-1, u"NCSA"));
            dialog->m_strMapName = mapFile;
            // FALSE copies from the members to the controls, so the file name set above is in the
            // dialog's controls when OK runs.
            dialog->UpdateData(FALSE);
        }
        state.ResumeTiming();
        dialog->OnOK();
        state.PauseTiming();
        if (dialog->GetModalResult() != IDOK) state.SkipWithError("OK did not write the map");
        dialog->DestroyWindow();
        delete dialog;
        DOMImpl::deleteDocument(doc);
        // The clock has to run again here, because the benchmark loop stops it itself when it
        // ends.
        state.ResumeTiming();
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    ZynProcessState::resetAll();
}

void BM_WriteClientMap(benchmark::State& state) { writeMap(state, false); }
void BM_WriteNcsaFile(benchmark::State& state) { writeMap(state, true); }

BENCHMARK(BM_WriteClientMap)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteNcsaFile)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    zynbench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nlarger run / smaller run:\n");
    for (const char* name : {"BM_WriteClientMap", "BM_WriteNcsaFile"}) {
        // With 2 ms for 200 areas and 30 ms for 2,000 the ratio is 15 and the line ends in TOO
        // SLOW; the exit code stays 0 all the same.
        const double ratio = reporter.ratio(name, 2000, 200);
        if (ratio >= 0)
            std::printf("  %-28s 2000/200 = %6.2f (at most 12)%s\n", name, ratio, ratio <= 12 ? "" : "  TOO SLOW");
    }
    benchmark::Shutdown();
    return 0;
}
