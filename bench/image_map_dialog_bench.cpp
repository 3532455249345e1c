// The image-map dialog opened on a picture whose MAP holds n AREAs of the three kinds (and
// a default area in the middle) and closed at once by its script: every AREA read,
// normalised and stored, and a list row made for it (n = 200 and 2,000: the larger should
// cost at most 12 times the smaller). The ratio is printed after the timings.
#include "image_map/ImgMap.h"
#include "platform/dom/DOMImpl.h"
#include "platform/dom/Document.h"
#include "platform/dom/Element.h"
#include "platform/host/CZynCoreAdapterIF.h"
#include "platform/windows/ProcessState.h"
#include "platform/windows/Resources.h"
#include "platform/windows/Script.h"

#include "bench/RatioReporter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace {

class PageHost : public CZynCoreAdapterIF {
public:
    Document* document = nullptr;
    Document* getDocument() override { return document; }
    CString getmyabsurl() override { return u"file:///nowhere/page.html"; }
};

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
        if (i == n / 2) html += "<area shape=default href=rest.html>";
    }
    html += "</map></body></html>";
    return zynUtf8ToUtf16(html);
}

void BM_OpenImageMapDialog(benchmark::State& state) {
    ZynResources::loadFile(CString(zynUtf8ToUtf16(ZYN_SOURCE_DIR "/resources/zynedit.xml").c_str()));
    const std::u16string page = pageOf(static_cast<int>(state.range(0)));
    Document* doc = DOMImpl::createDocument(u"HTML");
    doc->parse(page.c_str(), static_cast<int>(page.size()));
    Element* img = static_cast<Element*>(doc->getElementsByTagName(u"IMG").item(0));
    PageHost host;
    host.document = doc;
    long rows = 0;
    for (auto _ : state) {
        CZynImgMap dialog(img, &host, nullptr);
        ZynScript::when(CZynImgMap::IDD).cancel();
        dialog.DoModal();
        rows += theImgMapList.GetRectCount();
    }
    benchmark::DoNotOptimize(rows);
    DOMImpl::deleteDocument(doc);
    ZynProcessState::resetAll();
}

BENCHMARK(BM_OpenImageMapDialog)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    zynbench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double ratio = reporter.ratio("BM_OpenImageMapDialog", 2000, 200);
    if (ratio >= 0)
        std::printf("\nlarger run / smaller run:\n  %-28s 2000/200 = %6.2f (at most 12)%s\n", "BM_OpenImageMapDialog", ratio,
                    ratio <= 12 ? "" : "  TOO SLOW");
    benchmark::Shutdown();
    return 0;
}
