// A run journal lives in the folder it was made in, held from then on: a folder renamed away
// and replaced by a symbolic link while the run works keeps no journal behind when the run
// ends, and the folder the link leads to is never written.
#include "platform/files/RunJournal.h"

#include "TempFolder.h"
#include "support/TreeSnapshot.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using zyntest::TempFolder;
namespace fs = std::filesystem;

namespace {

bool holdsJournal(const fs::path& folder) {
    for (const auto& entry : fs::directory_iterator(folder))
        if (ZynRunJournal::isJournalName(entry.path().filename().string())) return true;
    return false;
}

TEST(RunJournalHeldFolder, AJournalGoesFromItsFolderRenamedAwayAndReplacedByALink) {
    TempFolder dir;
    dir.write("site/page.html", "page");
    dir.write("elsewhere/file.txt", "ELSEWHERE");
    const fs::path site = dir.native("site"), away = dir.native("site.away"), elsewhere = dir.native("elsewhere");
    const auto untouched = zyntest::treeSnapshot(elsewhere);
    {
        ZynRunJournal journal(site.string());
        ASSERT_TRUE(journal.started());
        ASSERT_TRUE(holdsJournal(site));
        fs::rename(site, away);
        fs::create_directory_symlink(elsewhere, site);
        ZynRunJournal::noteLanding();
    }
    EXPECT_FALSE(holdsJournal(away));
    EXPECT_EQ(zyntest::treeSnapshot(elsewhere), untouched);
}

// A folder that is a symbolic link when the run begins gets no journal, and where the link leads
// gets none either: the run goes on without one.
TEST(RunJournalHeldFolder, NoJournalIsMadeThroughALink) {
    TempFolder dir;
    dir.write("elsewhere/file.txt", "ELSEWHERE");
    const fs::path site = dir.native("site"), elsewhere = dir.native("elsewhere");
    fs::create_directory_symlink(elsewhere, site);
    ZynRunJournal journal(site.string());
    EXPECT_FALSE(journal.started());
    EXPECT_FALSE(holdsJournal(elsewhere));
}

}  // namespace
