// The spins of the table and rule dialogs driven as a person drives them: a click on an arrow
// or Up and Down in the number's field step the number shown beside the spin, from the number
// as typed and within the spin's range, and OK hands on the number shown. The keyword
// dialog's arrows move the selected keyword, and OK writes the keywords in that order.
#include "insertion/InsertTableDlg.h"
#include "insertion/ZynInsertHRDlg.h"
#include "insertion/ZynInsertKeywordsDialog.h"

#include "platform/common/VykCommon.h"
#include "platform/dom/DOMImpl.h"
#include "platform/dom/Document.h"
#include "platform/domutil/VozAdoUtHead.h"
#include "platform/toolkit/Engineers.h"
#include "platform/windows/ProcessState.h"
#include "platform/windows/Resources.h"
#include "platform/windows/Script.h"

#include "../platform/files/TempFolder.h"

#include "support/PersonSteps.h"
#include "support/TestPrint.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <string>
#include <vector>

namespace {

using zyntest::Opened;

// How a number is stepped: clicks on the spin's arrow, or the arrow key in its field after
// a number is typed there.
struct Stepping {
    const char* name;
    UINT spin, field;
    bool byKey, up;
    int times;
    const char16_t* typed;  // typed over the field first; null: as the dialog filled it
};

// Queues the steps while the dialog is open (a click needs the spin's place), then OK.
void queueSteps(CDialog& dlg, UINT templateId, const Stepping& s) {
    auto steps = ZynScript::when(templateId);
    if (s.typed || s.byKey) steps.clickIn(s.field, CPoint(4, 4));
    if (s.typed) steps.key('A', ZYN_CONTROL).chars(s.typed);
    for (int i = 0; i < s.times; ++i) {
        if (s.byKey) steps.key(s.up ? VK_UP : VK_DOWN);
        else zyntest::clickSpin(steps, dlg, s.spin, s.up);
    }
    steps.ok();
}

class SpinDialogs : public zyntest::PersonDialogTest {
protected:
    void SetUp() override {
        PersonDialogTest::SetUp();
        // The table dialog's style catalogue and preview folder.
        folder.write("product/tablestyles.xml", "<?xml version=\"1.0\"?>\n<tablestyles>\n</tablestyles>\n");
        CVykCommon::setProductFolder(44, folder / "product/");
        CParamEngineer::install().tempDirectory = folder / "tmp/";
        std::filesystem::create_directories(folder.native("tmp"));
    }
    zyntest::TempFolder folder;
};

TEST_F(SpinDialogs, TableRowsAndColumnsAreTheNumbersStepped) {
    using D = CInsertTableDlg;
    struct Case {
        Stepping step;
        int rows, cols;
    };
    // The dialog opens on 3 rows and 4 columns.
    const Case cases[] = {
        {{"rows by click up", D::kRowsSpinId, D::kRowsId, false, true, 2, nullptr}, 5, 4},
        {{"rows by key down", D::kRowsSpinId, D::kRowsId, true, false, 2, nullptr}, 1, 4},
        {{"rows typed, then key up", D::kRowsSpinId, D::kRowsId, true, true, 1, u"20"}, 21, 4},
        {{"columns by click down", D::kColsSpinId, D::kColsId, false, false, 1, nullptr}, 3, 3},
        {{"columns by key up", D::kColsSpinId, D::kColsId, true, true, 3, nullptr}, 3, 7},
        {{"columns typed, then click up", D::kColsSpinId, D::kColsId, false, true, 2, u"20"}, 3, 22},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step.name);
        ZynScript::clear();
        ZynScript::ui().clear();
        Opened<D> dlg;
        dlg.m_nRows = 3;
        dlg.m_nCols = 4;
        dlg.opened = [&](D& d) { queueSteps(d, D::IDD, c.step); };
        CString rowsShown, colsShown;
        dlg.beforeOk = [&](D& d) {
            d.GetDlgItemText(D::kRowsId, rowsShown);
            d.GetDlgItemText(D::kColsId, colsShown);
        };
        ASSERT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(dlg.m_nRows, c.rows);
        EXPECT_EQ(dlg.m_nCols, c.cols);
        EXPECT_EQ(rowsShown.toUtf8(), std::to_string(c.rows));
        EXPECT_EQ(colsShown.toUtf8(), std::to_string(c.cols));
        EXPECT_EQ(ZynScript::ui().boxes().GetSize(), 0) << "nothing was refused or asked";
    }
}

TEST_F(SpinDialogs, RuleWidthAndHeightAreTheNumbersStepped) {
    using D = CZynInsertHRDlg;
    struct Case {
        Stepping step;
        int width, height;
    };
    // The dialog opens on a width of 100 and a height of 1.
    const Case cases[] = {
        {{"width by click up", D::kWidthSpinId, D::kWidthId, false, true, 1, nullptr}, 101, 1},
        {{"width by key down", D::kWidthSpinId, D::kWidthId, true, false, 3, nullptr}, 97, 1},
        {{"height by click down at the bottom", D::kHeightSpinId, D::kHeightId, false, false, 2, nullptr}, 100, 1},
        {{"height typed, then key up", D::kHeightSpinId, D::kHeightId, true, true, 2, u"8"}, 100, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step.name);
        ZynScript::clear();
        Opened<D> dlg;
        dlg.opened = [&](D& d) { queueSteps(d, D::IDD, c.step); };
        ASSERT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(dlg.GetWidth(), c.width);
        EXPECT_EQ(dlg.GetHeight(), c.height);
    }
}

TEST_F(SpinDialogs, TheKeywordArrowsMoveTheSelectedKeyword) {
    using D = CZynInsertKeywordsDialog;
    struct Case {
        const char* name;
        int row;
        bool up;
        int times;
        std::vector<std::u16string> written;
    };
    const Case cases[] = {
        {"the last to the top", 2, true, 2, {u"c", u"a", u"b"}},
        {"the first down, past the end", 0, false, 3, {u"b", u"c", u"a"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZynScript::clear();
        const std::u16string html = u"<html><head><meta name=\"keywords\" content=\"a,b,c\"></head><body></body></html>";
        Document* doc = DOMImpl::createDocument(u"HTML");
        doc->parse(html.c_str(), static_cast<int>(html.size()));
        Opened<D> dlg(D::IDD_PAGE, doc);
        dlg.opened = [&](D& d) {
            auto steps = ZynScript::when(D::IDD_PAGE);
            steps.pick(D::kListId, c.row);
            for (int i = 0; i < c.times; ++i) zyntest::clickSpin(steps, d, D::kArrowsId, c.up);
            steps.ok();
        };
        ASSERT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(CVozAdoUtHead(doc).getMetaKeyWords(), c.written);
        DOMImpl::deleteDocument(doc);
    }
}

// In file mode the keywords are those of a page read from its file, and OK saves the page
// with them in the order the arrows left.
TEST_F(SpinDialogs, TheKeywordArrowsReorderAPagesKeywordsInItsFile) {
    using D = CZynInsertKeywordsDialog;
    const CString page = folder.write("page.html", "<html><head><meta name=\"keywords\" content=\"a,b,c\"><title>t</title></head>"
                                                   "<body><p>x</p></body></html>");
    ZynScript::clear();
    ZynScript::ui().queueDialog(IDOK, {{u"path", page}});
    Opened<D> dlg(D::IDD_FILE, nullptr);
    dlg.opened = [&](D& d) {
        auto steps = ZynScript::when(D::IDD_FILE);
        steps.click(D::kOpenId).pick(D::kListId, 2);
        for (int i = 0; i < 2; ++i) zyntest::clickSpin(steps, d, D::kArrowsId, true);
        steps.answerBox(IDYES).ok();
    };
    ASSERT_EQ(dlg.DoModal(), IDOK);
    std::ifstream in(page.toUtf8(), std::ios::binary);
    const std::string saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(saved.find("content=\"c,a,b\""), std::string::npos) << saved;
}

}  // namespace
