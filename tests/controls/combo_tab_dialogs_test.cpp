// The editable combo boxes of the DOCTYPE and ID dialogs chosen as a person chooses: a click
// into the field, F4, Down to an item, then Tab or Shift+Tab out of the open list and OK. The
// item is what the dialog writes into the page or hands on, with no tab in it. The DOCTYPE
// list, wider than its box, stays on the screen.
#include "controls/ZynDocTypeComboBox.h"
#include "controls/ZynIdTypeDlg.h"

#include "platform/dom/DomTestUtil.h"
#include "platform/domutil/VozAdoUtHead.h"
#include "platform/windows/ComboBoxCtrl.h"
#include "platform/windows/ProcessState.h"
#include "platform/windows/Resources.h"
#include "platform/windows/Script.h"
#include "platform/windows/WindowRecord.h"

#include "support/PersonSteps.h"
#include "support/TestPrint.h"

#include <gtest/gtest.h>

namespace {

const char16_t* const kStrict =
    u"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\" \"http://www.w3.org/TR/html4/strict.dtd\">";

class ComboTabDialogs : public zyntest::PersonDialogTest {
protected:
};

TEST_F(ComboTabDialogs, TheDocTypeChosenIsWrittenIntoThePage) {
    for (const zyntest::Leave& leave : zyntest::kLeaves) {
        SCOPED_TRACE(leave.name);
        ZynScript::clear();
        auto doc = zyntest::parseDoc("<p>a");
        zyntest::Probed<CZynEditDocTypeDialog> dlg(doc.get(), nullptr);
        // The list, open when OK is pressed, as wide as its longest declaration.
        CRect list, field;
        dlg.beforeOk = [&](CZynEditDocTypeDialog& d) {
            CWnd* box = d.GetDlgItem(CZynEditDocTypeDialog::kDocTypeBoxId);
            box->GetWindowRect(&field);
            list = zynComboListRect(box);
            list.OffsetRect(field.left, field.top);
        };
        auto steps = ZynScript::when(CZynEditDocTypeDialog::IDD);
        zyntest::tabOutOfList(steps, CZynEditDocTypeDialog::kDocTypeBoxId, 3, leave.back);
        steps.clickIn(CZynEditDocTypeDialog::kDocTypeBoxId, CPoint(4, 4)).key(VK_F4).ok();
        ASSERT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(CString(CVozAdoUtHead(doc.get()).getPI()), kStrict);
        // Wider than the box and than the room right of it: moved left to end on the screen.
        EXPECT_GT(list.Width(), field.Width());
        EXPECT_LE(list.right, ZynWindows::workArea().right);
        EXPECT_GE(list.left, ZynWindows::workArea().left);
    }
}

TEST_F(ComboTabDialogs, TheIdChosenIsHandedOn) {
    CStringArray ids;
    ids.Add(u"main");
    ids.Add(u"nav");
    for (const zyntest::Leave& leave : zyntest::kLeaves) {
        SCOPED_TRACE(leave.name);
        ZynScript::clear();
        ZynScript::ui().clear();
        CZynIdTypeDlg dlg(CZynIdTypeDlg::ID_OWN, u"", false, true, u"main", &ids, nullptr);
        // "nav" is in use too: the question is answered Yes.
        auto steps = ZynScript::when(CZynIdTypeDlg::IDD);
        zyntest::tabOutOfList(steps, CZynIdTypeDlg::kIdBoxId, 1, leave.back).answerBox(IDYES).ok();
        ASSERT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(dlg.getIdKind(), CZynIdTypeDlg::ID_OWN);
        EXPECT_EQ(dlg.GetID(), u"nav");
        EXPECT_EQ(ZynScript::ui().boxes().GetSize(), 1);
    }
}

}  // namespace
