#include "platform/toolkit/Engineers.h"
#include "platform/windows/UiHandler.h"

#include <gtest/gtest.h>

TEST(Engineers, AbsentUntilInstalledAndResetAfterEachTest) {
    EXPECT_EQ(COptionEngineer::getInstance(), nullptr);
    COptionEngineer& opt = COptionEngineer::install();
    opt.fontSizeStyle = 2;
    EXPECT_EQ(COptionEngineer::getInstance()->fontSizeStyle, 2);
    CZynDllFunctionEngineer& dll = CZynDllFunctionEngineer::install();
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
    ui.queueDialog(IDOK, {{u"value", u"7"}});
    std::map<CString, CString> out;
    EXPECT_EQ(CZynTktDialogEngineer::install().runDialog(12, {}, out), IDOK);
    EXPECT_EQ(out[u"value"], u"7");
    EXPECT_EQ(ui.dialogs()[0].number, 12);
}

TEST(ParamEngineer, RegistersTheEditorsClipboardFormats) {
    CParamEngineer& p = CParamEngineer::install();
    std::set<UINT> ids{p.CF_EDITOR_HTML, p.CF_EDITOR_HTML2, p.CF_EDITOR_TEXT,
                       p.CF_EDITOR_VALUE, p.CF_EDITOR_BLOCK, p.CF_PNG_IMAGE};
    EXPECT_EQ(ids.size(), 6u);
    for (UINT id : ids) EXPECT_GE(id, 0xC000u);
    // Made again, the engineer gets the same ids back.
    UINT html = p.CF_EDITOR_HTML;
    EXPECT_EQ(CParamEngineer::install().CF_EDITOR_HTML, html);
    CParamEngineer::uninstall();
}
