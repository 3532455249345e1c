// What a site run flushes to the disk, and when, as a process, through the flush stand-in
// preloaded into the program (tests/tools/standin/flush_count.cpp): every file the run wrote is
// flushed before the first one is put in place, each once (on a file system that logs its
// changes in order, its bytes waited for and one flush made after them all), and every folder
// whose names the landing changed is flushed once all landed and before the run is done;
// nothing waits on the whole file system.
#include "cli_landing_site.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using cli_test::RunResult;
using cli_test::sitePage;
namespace fs = std::filesystem;

namespace {

class CliSiteFlushTest : public cli_test::CliLandingSiteTest {
protected:
    // The flushes of a run in order ("data PATH", "folder PATH", "landing", "landed"), and
    // their counts by kind.
    struct Flushes {
        std::vector<std::pair<std::string, std::string>> order;
        std::map<std::string, long> counts;
        // Where the first event `what` is in the order; -1 when there is none.
        long at(const std::string& what) const {
            for (std::size_t i = 0; i < order.size(); ++i)
                if (order[i].first == what) return long(i);
            return -1;
        }
        // The files the run wrote, each flushed or waited for before the landing, and whether
        // a flush of a file came after the last of them (which makes lasting what was only
        // waited for).
        std::set<std::string> flushedBefore(long landing, bool& flushAfterAll) const {
            std::set<std::string> files;
            flushAfterAll = false;
            for (long i = 0; i < landing; ++i) {
                const auto& [what, path] = order[std::size_t(i)];
                if (what == "data" || what == "wait") files.insert(path);
                if (what == "wait") flushAfterAll = false;
                if (what == "data") flushAfterAll = true;
            }
            return files;
        }
        // The paths of the events `what` between the positions from and to.
        std::vector<std::string> paths(const std::string& what, long from, long to) const {
            std::vector<std::string> found;
            for (long i = std::max(from, 0L); i < std::min(to, long(order.size())); ++i)
                if (order[std::size_t(i)].first == what) found.push_back(order[std::size_t(i)].second);
            return found;
        }
    };

    Flushes runCounted(const std::vector<std::string>& args, RunResult& result) const {
        fs::remove(dir / "flush-order");
        fs::remove(dir / "flush-counts");
        result = run(args, {std::string("LD_PRELOAD=") + ZYN_FLUSH_COUNT, "ZYN_FLUSH_COUNT_FILE=" + (dir / "flush-counts").string(),
                            "ZYN_FLUSH_ORDER_FILE=" + (dir / "flush-order").string(),
                            "ASAN_OPTIONS=verify_asan_link_order=0:detect_leaks=0"});
        Flushes flushes;
        std::istringstream order(read("flush-order"));
        for (std::string line; std::getline(order, line);) {
            const std::size_t space = line.find(' ');
            flushes.order.emplace_back(line.substr(0, space), space == std::string::npos ? "" : line.substr(space + 1));
        }
        std::istringstream counts(read("flush-counts"));
        std::string what;
        for (long n; counts >> what >> n;) flushes.counts[what] = n;
        return flushes;
    }

    // The files of a folder (links too, folders left out), as paths.
    static std::set<std::string> filesIn(const fs::path& root) {
        std::set<std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(root))
            if (!entry.is_directory() || entry.is_symlink()) files.insert(entry.path().string());
        return files;
    }
};

// A copy into a new folder writes every file it places: each is flushed once, all of them
// before the first is put in place, and each folder of the copy once they all landed, before
// the run says it is done; neither flush is of the whole file system.
TEST_F(CliSiteFlushTest, ACopyFlushesEachFileBeforeItLandsAndEachFolderBeforeItIsDone) {
    put("index.html", sitePage("<a href=\"pages/p0.html\">first</a>\n"));
    for (int i = 0; i < 40; ++i) put("pages/p" + std::to_string(i) + ".html", sitePage("<a href=\"../index.html\">top</a>\n"));
    put("pages/pic.gif", "GIF89a");
    const fs::path copy = dir / "copy";
    RunResult result;
    const Flushes flushes = runCounted({"--site", site().string(), "--copy-site", copy.string()}, result);
    ASSERT_EQ(result.status, 0) << result.err;
    const long landing = flushes.at("landing"), landed = flushes.at("landed");
    ASSERT_GE(landing, 0);
    ASSERT_GT(landed, landing);

    // Before the landing, once each: every file of the copy (and at most the one flush made
    // after them all), every one in the copy, and a flush after the last.
    bool flushAfterAll = false;
    const std::set<std::string> flushed = flushes.flushedBefore(landing, flushAfterAll);
    const std::size_t files = filesIn(copy).size();
    EXPECT_GE(flushed.size(), files);
    EXPECT_LE(flushed.size(), files + 1);
    EXPECT_EQ(flushes.paths("data", 0, landing).size() + flushes.paths("wait", 0, landing).size(), flushed.size());
    EXPECT_TRUE(flushAfterAll);
    for (const std::string& path : flushed) EXPECT_EQ(path.rfind(copy.string() + "/", 0), 0u) << path;
    EXPECT_TRUE(flushes.paths("data", landing, long(flushes.order.size())).empty());
    EXPECT_TRUE(flushes.paths("wait", landing, long(flushes.order.size())).empty());

    // After the last file landed, before the run is done: each folder that took files.
    const std::vector<std::string> folders = flushes.paths("folder", landing, landed);
    for (const fs::path& folder : {copy, copy / "pages"})
        EXPECT_EQ(std::count(folders.begin(), folders.end(), folder.string()), 1) << folder;
    EXPECT_EQ(flushes.counts.at("syncfs"), 0);
}

// A move flushes the pages it rewrote in one step before anything lands, as a copy does, not
// one by one as it writes them; the folders whose names it changed once all landed.
TEST_F(CliSiteFlushTest, AMoveFlushesItsRewrittenPagesInOneStepBeforeAnythingLands) {
    writeSite();
    RunResult result;
    const Flushes flushes = runCounted({"--site", site().string(), "--move", "a", "--to", "b/c"}, result);
    ASSERT_EQ(result.status, 0) << result.err;
    const long landing = flushes.at("landing"), landed = flushes.at("landed");
    ASSERT_GE(landing, 0);
    ASSERT_GT(landed, landing);

    // One flush or wait a rewritten page (the pictures are carried, their bytes not written),
    // and a flush after them all.
    bool flushAfterAll = false;
    const std::set<std::string> flushed = flushes.flushedBefore(landing, flushAfterAll);
    long rewrote = 0;
    std::istringstream out(result.out);
    for (std::string line; std::getline(out, line);) rewrote += line.rfind("  rewrote: ", 0) == 0;
    EXPECT_GT(rewrote, 0) << result.out;
    EXPECT_GE(long(flushed.size()), rewrote) << result.out;
    EXPECT_LE(long(flushed.size()), rewrote + 1) << result.out;
    EXPECT_TRUE(flushAfterAll);
    EXPECT_TRUE(flushes.paths("data", landing, long(flushes.order.size())).empty());
    EXPECT_TRUE(flushes.paths("wait", landing, long(flushes.order.size())).empty());
    const std::vector<std::string> folders = flushes.paths("folder", landing, landed);
    for (const fs::path& folder : {site(), site() / "a", site() / "b", site() / "b/c"})
        EXPECT_EQ(std::count(folders.begin(), folders.end(), folder.string()), 1) << folder;
    EXPECT_EQ(flushes.counts.at("syncfs"), 0);
}

}  // namespace
