/*
 * Drives the toolkit's engineers, objects a test puts in place with install and then reaches
 * through getInstance, which gives null while none is installed. The first two tests belong
 * together: one leaves its engineers installed, the next expects none, so the state must be
 * cleared between tests. The others check what goes through an engineer: dialogs to the UI
 * handler, clipboard formats to their ids, launches to the launcher in scope.
 */
#include "platform/toolkit/Engineers.h"
#include "platform/windows/UiHandler.h"
#include "support/RecordingLauncher.h"

#include <gtest/gtest.h>

TEST(Engineers, AbsentUntilInstalledAndResetAfterEachTest) {
    EXPECT_EQ(COptionEngineer::getInstance(), nullptr);
    COptionEngineer& opt = COptionEngineer::install();
    opt.fontSizeStyle = 2;
    // Read back through getInstance to show that install returned the shared object and not a copy
    // of it.
    EXPECT_EQ(COptionEngineer::getInstance()->fontSizeStyle, 2);
    CZynDllFunctionEngineer& dll = CZynDllFunctionEngineer::install();
    // Only the address matters here: it is compared and never called. The number 40166 below was
    // not registered, so its lookup gives null.
    static int feature = 0;
    dll.registerFunction(40219, &feature);
    EXPECT_EQ(dll.GetFunctionAddr(40219), &feature);
    EXPECT_EQ(dll.GetFunctionAddr(40166), nullptr);
}

TEST(Engineers, NextTestSeesNone) {
    EXPECT_EQ(COptionEngineer::getInstance(), nullptr);
    EXPECT_EQ(CZynDllFunctionEngineer::getInstance(), nullptr);
    EXPECT_EQ(CDOMEngineer::getInstance(), nullptr);
}

TEST(Engineers, ToolkitDialogGoesThroughTheUiHandler) {
    ZynScriptedUiHandler ui;
    ZynUi::setHandler(&ui);
    // The answer has to be queued before runDialog, which returns the queued button and fills out
    // with the queued values.
    ui.queueDialog(IDOK, {{u"value", u"7"}});
    std::map<CString, CString> out;
    EXPECT_EQ(CZynTktDialogEngineer::install().runDialog(12, {}, out), IDOK);
    EXPECT_EQ(out[u"value"], u"7");
    EXPECT_EQ(ui.dialogs()[0].number, 12);
}

TEST(ParamEngineer, RegistersTheEditorsClipboardFormats) {
    CParamEngineer& p = CParamEngineer::install();
    std::set<UINT> ids{p.CF_EDITOR_HTML, p.CF_EDITOR_HTML2, p.CF_EDITOR_TEXT,
                       p.CF_EDITOR_VALUE, p.CF_EDITOR_BLOCK, p.CF_PNG_IMAGE,
                       p.CF_LINK_URL,    p.CF_CSV_TEXT,     p.CF_STYLED_HTML,
                       p.CF_EXTRA_IMAGE};
    // The set drops duplicates, so a size of ten means that no two formats share an id.
    EXPECT_EQ(ids.size(), 10u);
    // Windows gives registered clipboard formats ids from 0xC000 to 0xFFFF; a lower one would be a
    // predefined or private format.
    for (UINT id : ids) EXPECT_GE(id, 0xC000u);
    // Made again, the engineer gets the same ids back.
    UINT html = p.CF_EDITOR_HTML;
    EXPECT_EQ(CParamEngineer::install().CF_EDITOR_HTML, html);
    CParamEngineer::uninstall();
}

TEST(AppEngineer, LaunchesGoThroughTheInstalledLauncherWithArgumentsApart) {
    zyntest::RecordingLauncher recorder;
    ZynLauncherScope scope(recorder);
    CZynAppEngineer& app = CZynAppEngineer::install();
    // A blank and quotes in the path show that it reaches the launcher as one program name,
    // neither split nor quoted again.
    const CString odd = u"/opt/my tools/\"paint\".sh";
    EXPECT_EQ(app.launchApp(u"", false, nullptr), 0);
    EXPECT_EQ(app.launch(u"", true, nullptr), 0);
    EXPECT_EQ(app.launchApp(odd, false, nullptr), 1);
    EXPECT_EQ(app.launch(u"/home/me/a page.html", true, nullptr), 1);
    EXPECT_EQ(app.launch(odd, {u"doc \"1\".html"}, true, nullptr), 1);
    // Five calls were made, but the two with an empty name returned 0 without reaching the
    // launcher, so three are recorded.
    ASSERT_EQ(recorder.calls.size(), 3u);
    EXPECT_FALSE(recorder.calls[0].open);
    EXPECT_EQ(recorder.calls[0].program, odd);
    EXPECT_TRUE(recorder.calls[0].arguments.empty());
    EXPECT_TRUE(recorder.calls[1].open);
    EXPECT_EQ(recorder.calls[1].program, u"/home/me/a page.html");
    EXPECT_EQ(recorder.calls[2].arguments, std::vector<CString>{u"doc \"1\".html"});
    // A launcher that reports failure turns the result into 0, the same as for an empty name.
    recorder.answer = false;
    EXPECT_EQ(app.launchApp(odd, false, nullptr), 0);
}
