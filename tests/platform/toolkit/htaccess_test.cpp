// The access-control file of a folder: what counts as being there, the access settings and
// the notice to the site manager.
#include "platform/toolkit/Engineers.h"
#include "platform/toolkit/ZynHtaccess.h"
#include "platform/windows/ProcessState.h"
#include "platform/windows/UiHandler.h"

#include "../files/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

using zyntest::TempFolder;

namespace {

// Gives each test an empty folder, a scripted UI and an installed dialog engineer, whose
// siteFilesAdded shows what was reported to the site manager.
class Htaccess : public ::testing::Test {
protected:
    void SetUp() override {
        // The reset comes first, so that it cannot undo the handler and the engineer put in place
        // after it.
        ZynProcessState::resetAll();
        ZynUi::setHandler(&ui);
        dialogs = &CZynTktDialogEngineer::install();
    }
    // TearDown runs before the fixture's members are destroyed, so the process state is reset
    // while ui still exists.
    void TearDown() override { ZynProcessState::resetAll(); }

    TempFolder dir;
    ZynScriptedUiHandler ui;
    CZynTktDialogEngineer* dialogs = nullptr;
};

}  // namespace

TEST_F(Htaccess, AnythingUnderTheNameCountsAsThere) {
    CZynHtaccess access(dir.path());
    EXPECT_EQ(access.getFilePath(), dir / ".htaccess");
    // The same object is asked again after each change of the folder, so the answer has to come
    // from the disk each time and not from the constructor.
    EXPECT_FALSE(access.doesExistFileInFolder());
    // The link's target does not exist. A check that follows links would report nothing there,
    // although the name is taken.
    std::filesystem::create_symlink(dir.native("nowhere"), dir.native(".htaccess"));
    EXPECT_TRUE(access.doesExistFileInFolder()) << "a link that leads nowhere";
    // The link has to go first, as a directory cannot be made under a name in use.
    std::filesystem::remove(dir.native(".htaccess"));
    std::filesystem::create_directory(dir.native(".htaccess"));
    EXPECT_TRUE(access.doesExistFileInFolder());
    // Without a folder there is no path either, rather than a bare ".htaccess" that would mean the
    // current directory.
    EXPECT_FALSE(CZynHtaccess(CString()).doesExistFileInFolder());
    EXPECT_TRUE(CZynHtaccess(CString()).getFilePath().IsEmpty());
}

TEST_F(Htaccess, SettingsRecordTheFileOnlyAfterOk) {
    CZynHtaccess access(dir.path());
    EXPECT_FALSE(access.setAccessControl(nullptr)) << "no file yet";
    EXPECT_FALSE(access.updateSiteInfo(0, nullptr));
    // Both calls gave up before asking: with no file, no dialog is shown.
    EXPECT_TRUE(ui.dialogs().IsEmpty());

    dir.write(".htaccess", "Require all granted\n");
    ui.queueDialog(IDCANCEL);
    // After Cancel the dialog has been shown with the file's path as its input, but nothing is
    // recorded for the site.
    EXPECT_FALSE(access.setAccessControl(nullptr));
    ASSERT_EQ(ui.dialogs().GetSize(), 1);
    EXPECT_EQ(ui.dialogs()[0].kind, CString(u"toolkit"));
    EXPECT_EQ(ui.dialogs()[0].number, CZynHtaccess::kAccessSettingsDialog);
    EXPECT_EQ(ui.dialogs()[0].in.at(u"file"), dir / ".htaccess");
    EXPECT_TRUE(dialogs->siteFilesAdded.empty());

    ui.queueDialog(IDOK);
    EXPECT_TRUE(access.setAccessControl(nullptr));
    ASSERT_EQ(dialogs->siteFilesAdded.size(), 1u);
    EXPECT_EQ(dialogs->siteFilesAdded[0].path, dir / ".htaccess");

    // Records the file without a dialog, as none is queued here; the first argument arrives as the
    // flags of the record.
    EXPECT_TRUE(access.updateSiteInfo(3, nullptr));
    EXPECT_EQ(dialogs->siteFilesAdded.back().flags, 3);

    // With the file still there, the missing engineer alone makes both calls fail.
    CZynTktDialogEngineer::uninstall();
    EXPECT_FALSE(access.setAccessControl(nullptr));
    EXPECT_FALSE(access.updateSiteInfo(0, nullptr));
}
