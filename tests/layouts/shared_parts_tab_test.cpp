// The register dialog of the shared parts: its id chosen as a person chooses it, a click into
// the box's field, F4, Down to an id, then Tab or Shift+Tab out of the open list and OK. The id
// handed on is the one chosen, with no tab in it.
#include "layouts/CSSLayoutSharedPartsDlg.h"

#include "platform/windows/ProcessState.h"
#include "platform/windows/Resources.h"
#include "platform/windows/Script.h"

#include "support/PersonSteps.h"
#include "support/TestPrint.h"

#include <gtest/gtest.h>

namespace {

TEST(SharedPartsTab, TheIdChosenFromTheListIsHandedOn) {
    using D = CZynCSSLayoutRegistSharedPartsDlg;
    ZynProcessState::resetAll();
    CString error;
    ASSERT_TRUE(ZynResources::loadFile(CString::fromUtf8(ZYN_SOURCE_DIR "/resources/zynedit.xml"), &error)) << error.toUtf8();
    ZynScript::ui();
    CStringArray ids;
    ids.Add(u"header");
    ids.Add(u"footer");
    for (bool back : {false, true}) {
        SCOPED_TRACE(back ? "Shift+Tab" : "Tab");
        ZynScript::clear();
        D dlg(&ids, nullptr);
        auto steps = ZynScript::when(D::IDD);
        zyntest::tabOutOfList(steps, D::kIdBoxId, 2, back).setText(D::kNameId, u"フッター").ok();
        ASSERT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(dlg.getLayout(), u"footer");
        EXPECT_EQ(dlg.getLayoutName(), u"フッター");
        EXPECT_TRUE(ZynScript::unapplied().IsEmpty()) << ZynScript::unapplied()[0].toUtf8();
        EXPECT_EQ(ZynScript::ui().boxes().GetSize(), 0);
    }
    ZynProcessState::resetAll();
}

}  // namespace
