// Device records of the mobile options and the input mode of new pages.
#include "platform/toolkit/Engineers.h"
#include "platform/toolkit/InputMode.h"
#include "platform/toolkit/MobileOptions.h"
#include "platform/windows/UiHandler.h"

#include <gtest/gtest.h>

namespace {

// The user's device is added first and still comes last: indexes 0 and 1 are the two products, and
// index 2 is the user's device 0 (2 minus 2 products). Indexes outside 0 to 2 give null.
TEST(MobileOptions, IndexRunsOverTheProductsThenTheUsersDevices) {
    CZynMobileOption options;
    options.addUserOption({u"mine", u"mine.eal"});
    options.addProductOption({u"i-mode", u"imode.eal"});
    options.addProductOption({u"EZweb", u"ezweb.eal"});
    ASSERT_EQ(options.getCount(), 3);
    EXPECT_EQ(options.getProductCount() + options.getUserCount(), options.getCount());
    EXPECT_EQ(options.GetOption(0)->deviceName, u"i-mode");
    EXPECT_EQ(options.GetOption(2)->deviceName, u"mine");
    EXPECT_EQ(options.GetOption(3), nullptr);
    EXPECT_EQ(options.GetOption(-1), nullptr);

    // The lookup goes through the mobile engineer's options, not the local ones above, so it finds
    // nothing until that engineer is installed.
    EXPECT_EQ(CZynThumbUtil::findMWOPTION(0), nullptr);  // no engineer
    CMobileEngineer::install().mobileOptions.addProductOption({u"EZweb", u"ezweb.eal"});
    ASSERT_NE(CZynThumbUtil::findMWOPTION(0), nullptr);
    EXPECT_EQ(CZynThumbUtil::findMWOPTION(0)->dtdFileName, u"ezweb.eal");
    EXPECT_EQ(CZynThumbUtil::findMWOPTION(1), nullptr);
}

TEST(NewFileMode, EngineersModeOrTheUsersChoice) {
    // With no engineer installed the mode is undefined, and no dialog is needed to say so.
    EXPECT_EQ(InputMode::queryNewFileMode(), InputMode::DOCINPUTMODE_UNDEFINED);
    CInputModeEngineer& engineer = CInputModeEngineer::install();
    CZynTktDialogEngineer::install();
    ZynScriptedUiHandler ui;
    ZynUi::setHandler(&ui);
    // The answers are used up in this order, one for each query. Mode 2 is the free layout; 7 is
    // no known mode and counts as undefined; Cancel gives undefined although its value 1 would be
    // valid.
    ui.queueDialog(IDOK, {{u"mode", u"2"}});
    ui.queueDialog(IDOK, {{u"mode", u"7"}});
    ui.queueDialog(IDCANCEL, {{u"mode", u"1"}});
    EXPECT_EQ(InputMode::queryNewFileMode(), InputMode::DOCINPUTMODE_FREELAYOUT);
    EXPECT_EQ(InputMode::queryNewFileMode(), InputMode::DOCINPUTMODE_UNDEFINED);
    EXPECT_EQ(InputMode::queryNewFileMode(), InputMode::DOCINPUTMODE_UNDEFINED);
    ASSERT_EQ(ui.dialogs().GetSize(), 3);
    EXPECT_EQ(ui.dialogs()[0].number, InputMode::kNewFileModeDialog);

    // A mode set in the engineer wins over the dialog: nothing is queued any more, and the count
    // of dialogs stays at three.
    engineer.newFileMode = 1;
    EXPECT_EQ(InputMode::queryNewFileMode(), InputMode::DOCINPUTMODE_STANDARD);
    EXPECT_EQ(ui.dialogs().GetSize(), 3);  // not asked
}

}  // namespace
