// Speed of member-file collection: the home page of a site of 100 and of 1,000 pages lists
// every page; each page links 5 others and holds 5 pictures. Collecting the home page's
// members with followLinks opens every page once and gathers about six members a page.
// After the timings the program prints how the time grows (goal: ten times the pages at most
// twelve times the time) and how many members each run found.
#include "bench/RatioReporter.h"
#include "document/QelHTMLDocUtil.h"
#include "links/ZynDocUtilBase.h"
#include "editing/DomUtil.h"
#include "platform/dom/DOMImpl.h"
#include "platform/dom/Document.h"
#include "platform/host/CZynCoreAdapterIF.h"
#include "platform/site/ZOZUtil.h"
#include "platform/site/ZynSiteMgr.h"
#include "platform/toolkit/Engineers.h"
#include "platform/windows/ProcessState.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const int kPages[2] = {100, 1000};
fs::path gSites[2];

// A host page: opening a URL reads the local file into a document of its own.
class PageHost : public CZynCoreAdapterIF {
public:
    ~PageHost() override { close(); }
    Document* getDocument() override { return document_; }
    DomUtil* getDomUtil() override { return domUtil_.get(); }
    CString getmyabsurl() override { return url_; }
    void setmyabsurl(const CString& url) override { url_ = url; }
    int onOpenDocumentByUrl(const CString& url, const CString&) override {
        close();
        std::ifstream in(ZOZUtil::URLtoPCPath(url).toUtf8(), std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        const std::string html = bytes.str();
        const std::u16string text(html.begin(), html.end());
        document_ = DOMImpl::createDocument(u"HTML");
        document_->parse(text.c_str(), static_cast<int>(text.size()));
        domUtil_ = std::make_unique<DomUtil>(document_);
        url_ = url;
        return 1;
    }

private:
    void close() {
        domUtil_.reset();
        if (document_) DOMImpl::deleteDocument(document_);
        document_ = nullptr;
    }
    Document* document_ = nullptr;
    std::unique_ptr<DomUtil> domUtil_;
    CString url_;
};

struct OpenPage {
    PageHost host;
    CQelHTMLDocUtil util;
    OpenPage() { util.coreAdapter = &host; }
    ~OpenPage() { util.coreAdapter = nullptr; }
};

class Opener : public CZynDocOpener {
public:
    CQelHTMLDocUtil* createDocUtil(const CString&) override {
        pages_.push_back(std::make_unique<OpenPage>());
        return &pages_.back()->util;
    }
    CQelHTMLDocUtil* findDocUtil(const CString&) override { return nullptr; }
    void releaseDocUtil(CQelHTMLDocUtil* util) override {
        for (auto it = pages_.begin(); it != pages_.end(); ++it)
            if (&(*it)->util == util) {
                pages_.erase(it);
                return;
            }
    }

private:
    std::vector<std::unique_ptr<OpenPage>> pages_;
};

class Collector : public CZynDocUtilBase {
public:
    using CZynDocUtilBase::_collectDocMember;
    CZynDocOpener* createDocOpener() override { return new Opener; }
    CZynSiteDocBase* openSiteDoc(const CString&) override { return nullptr; }
};

void writeFile(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// Page i links pages 5i+1 .. 5i+5 (modulo the site's size) and five pictures of its own
// folder (small folders, as a site keeps them, so that the file system's look-ups cost the
// same in both sites).
void makeSite(const fs::path& folder, int pages) {
    fs::remove_all(folder);
    std::string home = "<html><body>";
    for (int i = 0; i < pages; ++i) {
        std::string page = "<html><body>";
        for (int k = 1; k <= 5; ++k) page += "<a href=\"p" + std::to_string((5 * i + k) % pages) + ".html\">n</a>";
        const std::string imgFolder = "img/p" + std::to_string(i);
        fs::create_directories(folder / imgFolder);
        for (int k = 0; k < 5; ++k) {
            const std::string img = imgFolder + "/i" + std::to_string(k) + ".gif";
            writeFile(folder / img, "GIF89a");
            page += "<img src=\"" + img + "\">";
        }
        writeFile(folder / ("p" + std::to_string(i) + ".html"), page + "</body></html>");
        home += "<a href=\"p" + std::to_string(i) + ".html\">p</a>";
    }
    writeFile(folder / "index.html", home + "</body></html>");
}

int collect(int which) {
    ZynProcessState::resetAll();
    CZynAppEngineer::install();
    ZynSiteMgr::openSite(CString::fromUtf8(gSites[which].string() + "/"), u"http://example.jp/");
    OpenPage home;
    home.host.onOpenDocumentByUrl(ZOZUtil::PCPathtoURL(CString::fromUtf8((gSites[which] / "index.html").string())),
                                  CString());
    Collector c;
    c._collectDocMember(&home.util, 0, true, true);
    return c.members.GetSize();
}

void BM_CollectMembers(benchmark::State& state) {
    const int which = state.range(0) == kPages[0] ? 0 : 1;
    for (auto _ : state) benchmark::DoNotOptimize(collect(which));
}
BENCHMARK(BM_CollectMembers)->Arg(kPages[0])->Arg(kPages[1])->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    const fs::path top = fs::temp_directory_path() / "zyn-members-bench";
    for (int i = 0; i < 2; ++i) {
        gSites[i] = top / ("site" + std::to_string(kPages[i]));
        makeSite(gSites[i], kPages[i]);
    }
    benchmark::Initialize(&argc, argv);
    zynbench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double ratio = reporter.ratio("BM_CollectMembers", kPages[1], kPages[0]);
    std::printf("members: %d of the %d-page site, %d of the %d-page site\n", collect(0), kPages[0], collect(1),
                kPages[1]);
    std::printf("1,000 pages / 100 pages: %.2f (goal: at most 12)\n", ratio);
    ZynProcessState::resetAll();
    fs::remove_all(top);
    benchmark::Shutdown();
    return ratio >= 0 && ratio <= 12 ? 0 : 1;
}
