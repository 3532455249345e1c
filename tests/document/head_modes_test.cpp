// Device type, input mode and page size METAs, with their older names as fallbacks.
#include "head_fixture.h"
#include "platform/toolkit/MobileOptions.h"
#include "platform/windows/UiHandler.h"
#include "support/RecordingHost.h"

namespace {

using head_test::HeadTest;
using head_test::pageWithNameMetas;
using head_test::u16;
using head_test::u8;

// The mobile options: three devices the product knows and one the user added.
CZynMobileOption& installDevices() {
    // Product options come first in the index order and user options after them, so the indexes
    // used below are 0 for "i-mode 2.0", 1 for "EZweb", 2 for the unnamed one and 3 for "tablet".
    CZynMobileOption& options = CMobileEngineer::install().mobileOptions;
    options.addProductOption({u"i-mode 2.0", u"imode20.eal"});
    options.addProductOption({u"EZweb", u"ezweb.eal"});
    // The unnamed option gives a META with empty content something it could match by mistake.
    // DeviceMetaNodeMustNameAKnownDevice relies on it.
    options.addProductOption({u"", u"unnamed.eal"});
    options.addUserOption({u"tablet", u"/opt/dtd/tablet.eal"});
    return options;
}

// ---- Device type ---------------------------------------------------------------------------------

TEST_F(HeadTest, DeviceNameComesFromTheNewerMetaThenTheOlder) {
    load(pageWithNameMetas({{"Zorvik:DeviceType", "EZweb"}}));
    EXPECT_EQ(u8(core->getMobileMode().str()), "EZweb");
    // The newer name wins although its META stands second in the page, so the choice goes by name
    // and not by position.
    load(pageWithNameMetas({{"Zorvik:DeviceType", "EZweb"}, {"zezurerar:DeviceType", "tablet"}}));
    EXPECT_EQ(u8(core->getMobileMode().str()), "tablet");
    // No device list is installed in this test, so the CString overload writes the name without
    // looking it up, unlike the overload that takes an index.
    core->setMobileMode(CString(u"i-mode 2.0"));
    EXPECT_EQ(nameMeta(u"zezurerar:DeviceType"), "i-mode 2.0");
    core->setMobileMode(CString());  // an empty name writes nothing
    EXPECT_EQ(nameMeta(u"zezurerar:DeviceType"), "i-mode 2.0");
}

TEST_F(HeadTest, DeviceMetaNodeMustNameAKnownDevice) {
    // The newer META is looked at first, but "unknown" is no installed device, so the search goes
    // on to the older one. getMobileMode differs here: it takes the text without needing a device
    // list.
    load(pageWithNameMetas({{"zezurerar:DeviceType", "unknown"}, {"Zorvik:DeviceType", "EZweb"}}));
    EXPECT_EQ(core->getMobileModeNode(), nullptr);  // no mobile engineer
    installDevices();
    Element* node = core->getMobileModeNode();
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(u8(node->getAttribute(u"NAME")), "Zorvik:DeviceType");

    load(pageWithNameMetas({{"Zorvik:DeviceType", "EZweb"}, {"zezurerar:DeviceType", "tablet"}}));
    node = core->getMobileModeNode();
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(u8(node->getAttribute(u"CONTENT")), "tablet");

    load(pageWithNameMetas({{"zezurerar:DeviceType", "ezweb"}, {"zezurerar:DeviceType", ""}}));
    EXPECT_EQ(core->getMobileModeNode(), nullptr);  // compared with case; empty names never match
}

// The int overload turns an index into a device name and stores it under the newer META name. An
// index outside the list, below 0 or from the count upwards, takes the device type away.
TEST_F(HeadTest, SetMobileModeByIndex) {
    const CZynMobileOption& devices = installDevices();
    load(pageWithNameMetas({}));
    core->setMobileMode(3);
    EXPECT_EQ(nameMeta(u"zezurerar:DeviceType"), "tablet");
    core->setMobileMode(1);
    EXPECT_EQ(nameMeta(u"zezurerar:DeviceType"), "EZweb");
    // Setting a second device replaces the content of the META that is there, so repeated calls do
    // not pile up METAs.
    EXPECT_EQ(countOf(EID_META), 1);

    // The older name is rewritten under the newer one.
    load(pageWithNameMetas({{"Zorvik:DeviceType", "EZweb"}}));
    EXPECT_EQ(core->setMobileMode(0), 0);
    EXPECT_EQ(nameMeta(u"zezurerar:DeviceType"), "i-mode 2.0");
    EXPECT_EQ(nameMeta(u"Zorvik:DeviceType"), "<none>");

    // An index equal to the option count removes the device type.
    core->setMobileMode(devices.getCount());
    // The valid indexes are 0 to 3, so the count, 4, is the first one past the end. The META held
    // nothing but the device type, so the whole element goes.
    EXPECT_EQ(countOf(EID_META), 0);

    // A META that carries more than the device keeps its other attributes.
    load("<html><head><meta id=\"dev\" name=\"zezurerar:DeviceType\" content=\"EZweb\"></head><body>x</body></html>");
    core->setMobileMode(-1);
    ASSERT_EQ(countOf(EID_META), 1);
    // The id keeps the element alive: just the device part is taken off, while the META from
    // pageWithNameMetas above was deleted whole.
    EXPECT_FALSE(elements(EID_META)[0]->hasAttribute(u"NAME"));

    // Without the option the device type is not kept.
    load(pageWithNameMetas({{"zezurerar:DeviceType", "EZweb"}}));
    // With the option off, even the valid index 0 acts as a removal, and the "EZweb" already in
    // the page is cleared too.
    options->deviceTypeMetaEnabled = 0;
    core->setMobileMode(0);
    EXPECT_EQ(countOf(EID_META), 0);
}

TEST_F(HeadTest, SetMobileModeLeavesAPagePartAlone) {
    installDevices();
    load("<p>only a part</p>");
    // The check guards the precondition: were the text loaded as a full page, the zero count below
    // would test something else.
    ASSERT_TRUE(doc->isHTMLFragment());
    core->setMobileMode(1);
    EXPECT_EQ(countOf(EID_META), 0);
}

// The META's text is judged first, and the host's device index counts when the page has no such
// META. The long Japanese name is not an installed device and still passes, so the META is judged
// by its name and not by the list. "ezWeb" fails because case matters.
TEST_F(HeadTest, MobilePhonePageByTheMetaOrTheHostsDevice) {
    installDevices();
    load(pageWithNameMetas({{"zezurerar:DeviceType", "i-mode 2.0"}}));
    EXPECT_TRUE(core->isMobilePhonePage());
    load(pageWithNameMetas({{"zezurerar:DeviceType", "携帯サイト変換サービス用 A"}}));
    EXPECT_TRUE(core->isMobilePhonePage());
    load(pageWithNameMetas({{"zezurerar:DeviceType", "ezWeb"}}));
    EXPECT_FALSE(core->isMobilePhonePage());

    zyntest::RecordingHost host;
    // The host's index counts in the same list as installDevices: 1 is a phone, 3 is the user's
    // tablet and -1 is no device. The value is changed after load, so the host has to be asked
    // again at each call.
    host.mobileMode = 1;  // EZweb
    load(pageWithNameMetas({}), &host);
    EXPECT_TRUE(core->isMobilePhonePage());
    host.mobileMode = 3;
    EXPECT_FALSE(core->isMobilePhonePage());
    host.mobileMode = -1;
    EXPECT_FALSE(core->isMobilePhonePage());
}

// ---- Input mode ------------------------------------------------------------------------------------

TEST_F(HeadTest, InputModeIsStandardWhenTheProductHasNone) {
    // Both METAs name a mode other than standard, so a standard answer can come just from the
    // missing option and not from the page.
    load(pageWithNameMetas({{"zezurerar:ZYN-Input-Mode", "mode/flm"}, {"zezurerar:ZYN_InputMode", "UNDEF"}}));
    EXPECT_EQ(core->getInputModeMeta(), InputMode::DOCINPUTMODE_STANDARD);
    CProgOptionEngineer::install();  // installed, option off
    EXPECT_EQ(core->getInputModeMeta(), InputMode::DOCINPUTMODE_STANDARD);
}

TEST_F(HeadTest, InputModeFromTheOldestThenTheNewerThenTheOlderMeta) {
    enableInputModes();
    struct Case {
        std::vector<std::pair<std::string, std::string>> metas;
        // The expected values are those of the InputMode constants: 0 undefined, 1 standard, 2
        // free layout. In the oldest META case is ignored ("Undef" gives 0) and an unknown word
        // falls through to the next META ("other" with "mode/flm" gives 2). In the newer one case
        // counts, so "MODE/FLM" ends as 1, the answer for a page with no mode.
        int mode;
    } const cases[] = {
        {{}, 1},
        {{{"zezurerar:ZYN_InputMode", "flm"}, {"zezurerar:ZYN-Input-Mode", "mode/undef"}}, 2},
        {{{"zezurerar:ZYN_InputMode", "Undef"}, {"zezurerar:ZYN-Input-Mode", "mode/flm"}}, 0},
        {{{"zezurerar:ZYN_InputMode", "other"}, {"zezurerar:ZYN-Input-Mode", "mode/flm"}}, 2},
        {{{"Zorvik:ZYN-Input-Mode", "mode/flm"}}, 2},
        {{{"Zorvik:ZYN-Input-Mode", "mode/flm"}, {"zezurerar:ZYN-Input-Mode", "mode/undef"}}, 0},
        {{{"zezurerar:ZYN-Input-Mode", "mode/bsm"}}, 1},
        {{{"zezurerar:ZYN-Input-Mode", "MODE/FLM"}}, 1},
    };
    for (const Case& c : cases) {
        load(pageWithNameMetas(c.metas));
        EXPECT_EQ(core->getInputModeMeta(), c.mode) << source();
    }
}

TEST_F(HeadTest, FreeLayoutClearsTheDeviceTypeAndKeepsThePageSize) {
    enableInputModes();
    load(pageWithNameMetas({{"zezurerar:DeviceType", "EZweb"},
                            {"Zorvik:DeviceType", "EZweb"},
                            {"zezurerar:ZYN_InputMode", "UNDEF"},
                            {"Zorvik:ZYN-Input-Mode", "mode/undef; pagewidth=800; pageheight=600"}}));
    // There is no newer input-mode META, so the content is taken from the older one, its mode part
    // is swapped and the result is stored under the newer name. The "UNDEF" of the oldest META has
    // to go as well, since it is read first and would override the new mode.
    EXPECT_TRUE(core->setInputModeMeta(InputMode::DOCINPUTMODE_FREELAYOUT));
    EXPECT_EQ(nameMeta(u"zezurerar:ZYN-Input-Mode"), "mode/flm; pagewidth=800; pageheight=600");
    EXPECT_EQ(nameMeta(u"zezurerar:DeviceType"), "<none>");
    EXPECT_EQ(nameMeta(u"Zorvik:DeviceType"), "<none>");  // the content came from the older META
    EXPECT_EQ(nameMeta(u"zezurerar:ZYN_InputMode"), "<none>");
    EXPECT_EQ(core->getInputModeMeta(), InputMode::DOCINPUTMODE_FREELAYOUT);
}

TEST_F(HeadTest, SettingTheModeThePageHasOnlyClearsTheOldestMeta) {
    enableInputModes();
    load(pageWithNameMetas({{"zezurerar:DeviceType", "EZweb"},
                            {"zezurerar:ZYN_InputMode", "UNDEF"},
                            {"zezurerar:ZYN-Input-Mode", "mode/flm; pagewidth=800"}}));
    // The oldest META makes the page read as undefined before the call, yet the call counts as no
    // change, because the comparison is with "mode/flm" in the newer META. No change of mode means
    // the device type stays, unlike in the test above.
    EXPECT_TRUE(core->setInputModeMeta(InputMode::DOCINPUTMODE_FREELAYOUT));
    EXPECT_EQ(nameMeta(u"zezurerar:ZYN_InputMode"), "<none>");
    EXPECT_EQ(nameMeta(u"zezurerar:DeviceType"), "EZweb");
    EXPECT_EQ(nameMeta(u"zezurerar:ZYN-Input-Mode"), "mode/flm; pagewidth=800");
}

TEST_F(HeadTest, StandardModeIsWrittenAsNoMeta) {
    enableInputModes();
    load(pageWithNameMetas({{"zezurerar:ZYN-Input-Mode", "mode/flm; pagewidth=800"}}));
    // A page without the META already reads as standard, so removing it is how that mode is
    // stored, and the page width in the same content goes with it. Undefined has to be written
    // out, or it would read back as standard.
    EXPECT_TRUE(core->setInputModeMeta(InputMode::DOCINPUTMODE_STANDARD));
    EXPECT_EQ(nameMeta(u"zezurerar:ZYN-Input-Mode"), "<none>");
    EXPECT_EQ(core->getInputModeMeta(), InputMode::DOCINPUTMODE_STANDARD);
    EXPECT_TRUE(core->setInputModeMeta(InputMode::DOCINPUTMODE_UNDEFINED));
    EXPECT_EQ(nameMeta(u"zezurerar:ZYN-Input-Mode"), "mode/undef");
}

TEST_F(HeadTest, WithoutInputModesTheMetaIsCleared) {
    load(pageWithNameMetas({{"zezurerar:ZYN-Input-Mode", "mode/flm"}, {"zezurerar:ZYN_InputMode", "FLM"}}));
    // The false result tells that the mode was not taken, but the call still changes the page: the
    // newer and the oldest META are both removed.
    EXPECT_FALSE(core->setInputModeMeta(InputMode::DOCINPUTMODE_FREELAYOUT));
    EXPECT_EQ(countOf(EID_META), 0);
}

TEST_F(HeadTest, InitModeAsksAgainAfterTheMessageUntilAModeIsChosen) {
    enableInputModes();
    CInputModeEngineer::install();
    CZynTktDialogEngineer::install();
    ZynScriptedUiHandler ui;
    ZynUi::setHandler(&ui);
    ui.queueDialog(IDCANCEL);
    // The answer "2" is the number of the free layout mode. The first dialog is cancelled, the
    // message 4711 is shown once, and the second dialog brings the choice.
    ui.queueDialog(IDOK, {{u"mode", u"2"}});
    load(pageWithNameMetas({}));
    EXPECT_TRUE(core->initMode(4711));
    EXPECT_EQ(nameMeta(u"zezurerar:ZYN-Input-Mode"), "mode/flm");
    ASSERT_EQ(ui.boxes().GetSize(), 1);
    EXPECT_EQ(ui.boxes()[0].id, 4711u);
    EXPECT_EQ(ui.dialogs().GetSize(), 2);
}

TEST_F(HeadTest, InitModeGivesUpOnAUserWhoNeverChooses) {
    enableInputModes();
    CInputModeEngineer::install();
    CZynTktDialogEngineer::install();
    ZynScriptedUiHandler ui;
    ZynUi::setHandler(&ui);  // every dialog is cancelled
    load(pageWithNameMetas({}));
    EXPECT_TRUE(core->initMode(4711));
    // Giving up still leaves a definite state: the page, which had no META and so read as
    // standard, is marked undefined, and initMode returns true.
    EXPECT_EQ(nameMeta(u"zezurerar:ZYN-Input-Mode"), "mode/undef");
    EXPECT_LE(ui.dialogs().GetSize(), 10);
    // The message stands between two dialogs and does not follow the last one, hence one box fewer
    // than dialogs. The limit above is an upper bound, so the exact number of tries may change.
    EXPECT_EQ(ui.boxes().GetSize(), ui.dialogs().GetSize() - 1);

    // The engineer's mode for new pages is taken without asking; no message id: asked once.
    ui.clear();
    CInputModeEngineer::getInstance()->newFileMode = 1;
    load(pageWithNameMetas({{"zezurerar:ZYN-Input-Mode", "mode/undef"}}));
    EXPECT_TRUE(core->initMode(0));
    // Mode 1 is standard, which is stored as no META, so the loss of "mode/undef" is the proof
    // that the engineer's mode was applied.
    EXPECT_EQ(nameMeta(u"zezurerar:ZYN-Input-Mode"), "<none>");
    EXPECT_EQ(ui.dialogs().GetSize(), 0);
}

// ---- Page size ---------------------------------------------------------------------------------------

TEST_F(HeadTest, PaperSizeFromTheOldestMeta) {
    // Each side must lie from 1 to 9998, and one bad or missing side makes both zero: "800x9999"
    // gives 0 by 0, not 800 by 0. Blanks around the numbers are accepted.
    struct Case {
        const char* text;
        CSize size;
    } const cases[] = {
        {"800x600", CSize(800, 600)}, {"9998x1", CSize(9998, 1)}, {"9999x600", CSize(0, 0)},
        {"800x9999", CSize(0, 0)},    {"800", CSize(0, 0)},        {"x600", CSize(0, 0)},
        {"0x600", CSize(0, 0)},       {"-5x600", CSize(0, 0)},     {" 800 x 600", CSize(800, 600)},
    };
    for (const Case& c : cases) {
        // The input-mode META is not read when the paper-size META has a content.
        load(pageWithNameMetas({{"zezurerar:ZYN_PaperSize", c.text},
                                {"zezurerar:ZYN-Input-Mode", "mode/flm; pagewidth=1; pageheight=2"}}));
        // For a bad text the answer is 0 by 0 and not the 1 by 2 of the other META, so a present
        // but invalid paper size does not fall back.
        EXPECT_EQ(core->getPaperSize(), c.size) << c.text;
    }
}

TEST_F(HeadTest, PaperSizeFromTheInputModeContent) {
    load(pageWithNameMetas({{"Zorvik:ZYN-Input-Mode", "mode/flm; pagewidth=1024; pageheight=768"}}));
    EXPECT_EQ(core->getPaperSize(), CSize(1024, 768));
    load(pageWithNameMetas({{"zezurerar:ZYN-Input-Mode", "mode/flm; pageheight=768"}}));
    // Here the two sides are read on their own: a missing width gives 0 and the height is kept,
    // unlike in the paper-size META.
    EXPECT_EQ(core->getPaperSize(), CSize(0, 768));
    load(pageWithNameMetas({}));
    EXPECT_EQ(core->getPaperSize(), CSize(0, 0));
}

TEST_F(HeadTest, SetPaperSizeMovesTheOlderMetaAndClearsThePaperSizeMeta) {
    load(pageWithNameMetas({{"zezurerar:ZYN_PaperSize", "640x480"},
                            {"Zorvik:ZYN-Input-Mode", "mode/flm; pagewidth=800; pageheight=600"}}));
    CSize size(1024, 768);
    core->setPaperSize(&size);
    EXPECT_EQ(nameMeta(u"zezurerar:ZYN_PaperSize"), "<none>");
    EXPECT_EQ(nameMeta(u"Zorvik:ZYN-Input-Mode"), "<none>");
    // The older META's content is carried over with the mode untouched and just the two numbers
    // replaced. The 640x480 had to go, because getPaperSize reads that META first and would hide
    // the new size.
    EXPECT_EQ(nameMeta(u"zezurerar:ZYN-Input-Mode"), "mode/flm; pagewidth=1024; pageheight=768");
    EXPECT_EQ(core->getPaperSize(), size);

    // The same size again changes nothing; null removes the size.
    core->setPaperSize(&size);
    EXPECT_EQ(countOf(EID_META), 1);
    core->setPaperSize(nullptr);
    EXPECT_EQ(nameMeta(u"zezurerar:ZYN-Input-Mode"), "mode/flm");
}

TEST_F(HeadTest, SetPaperSizeWithTheSameSizeStillMovesNothingButClearsThePaperMeta) {
    load(pageWithNameMetas({{"zezurerar:ZYN_PaperSize", "640x480"},
                            {"Zorvik:ZYN-Input-Mode", "mode/flm; pagewidth=800; pageheight=600"}}));
    CSize same(800, 600);
    // Before the call getPaperSize would answer 640 by 480, but the new size is compared with the
    // 800 by 600 in the input-mode content. They are equal, so the content is not rewritten and
    // keeps its older name.
    core->setPaperSize(&same);
    EXPECT_EQ(nameMeta(u"zezurerar:ZYN_PaperSize"), "<none>");
    EXPECT_EQ(nameMeta(u"Zorvik:ZYN-Input-Mode"), "mode/flm; pagewidth=800; pageheight=600");
}

TEST_F(HeadTest, SetPaperSizeInTheStandardModeClearsTheMeta) {
    load(pageWithNameMetas({{"zezurerar:ZYN-Input-Mode", "mode/bsm; pagewidth=800"}}));
    CSize size(1024, 768);
    // A "mode/bsm" page is in the standard mode, which is stored as no META, so the new size is
    // not kept and the old width is lost too.
    core->setPaperSize(&size);
    EXPECT_EQ(nameMeta(u"zezurerar:ZYN-Input-Mode"), "<none>");
}

}  // namespace
