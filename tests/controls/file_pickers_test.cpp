// Recent files with their page titles, and the script, page and picture pickers: what the
// dialogs are asked, what the caller gets back, and what stays untouched on Cancel.
#include "controls/ZynOpenFileDialog.h"
#include "controls/ZynOpenMRUDlg.h"

#include "../platform/files/TempFolder.h"
#include "platform/toolkit/Engineers.h"
#include "platform/windows/Resources.h"
#include "platform/windows/Script.h"

#include <gtest/gtest.h>

#include <fstream>

using zyntest::TempFolder;

namespace {

// Two kinds of dialog are answered here. The recent files dialog plays steps queued with
// ZynScript::when and is examined through RowProbe and its getters; the file pickers get prepared
// answers from ZynScript::ui(), which also records what they were asked. Steps and answers alike
// must be queued before the call that shows the dialog. The recent list comes from
// CZynAppEngineer, and the titles from the two small pages written by SetUp.
class RecentFilesTest : public testing::Test {
protected:
    void SetUp() override {
        CDOMEngineer::install();
        CString error;
        ASSERT_TRUE(ZynResources::loadFile(CString::fromUtf8(ZYN_SOURCE_DIR "/resources/zynedit.xml"), &error))
            << error.toUtf8();
        std::ofstream(dir.native("a.html")) << "<html><head><title>Alpha</title></head><body>x</body></html>";
        std::ofstream(dir.native("b.html")) << "<html><head><title>Beta</title></head><body>y</body></html>";
    }
    TempFolder dir;
};

// Rows as the dialog shows them once it is open.
struct RowProbe : CZynOpenMRUDlg {
    std::vector<std::pair<CString, CString>> rows;
    bool okEnabled = false;
    BOOL OnInitDialog() override {
        BOOL r = CZynOpenMRUDlg::OnInitDialog();
        auto* list = static_cast<CListCtrl*>(GetDlgItem(kListId));
        for (int i = 0; i < list->GetItemCount(); ++i) rows.emplace_back(list->GetItemText(i, 0), list->GetItemText(i, 1));
        okEnabled = GetDlgItem(IDOK)->IsWindowEnabled();
        return r;
    }
};

TEST_F(RecentFilesTest, RowsInOrderWithTitlesAndTheChosenRow) {
    // The two empty entries get no row, so the rows are a, missing and b, and picking row 2 gives
    // b.html although it stands at index 4 here.
    CZynAppEngineer::install().recentFiles = {u"", dir / "a.html", dir / "missing.html", u"", dir / "b.html"};
    ZynScript::when(CZynOpenMRUDlg::IDD).pick(CZynOpenMRUDlg::kListId, 2).ok();
    RowProbe dlg;
    ASSERT_EQ(dlg.DoModal(), IDOK);
    using Row = std::pair<CString, CString>;
    // A file that is not there keeps its row, with an empty title, and can still be chosen.
    EXPECT_EQ(dlg.rows, (std::vector<Row>{{dir / "a.html", u"Alpha"}, {dir / "missing.html", u""},
                                          {dir / "b.html", u"Beta"}}));
    EXPECT_TRUE(dlg.okEnabled);  // the first row starts selected
    EXPECT_EQ(dlg.getFilename(), dir / "b.html");
    EXPECT_EQ(dlg.getFiletitle(), u"Beta");

    ZynScript::when(CZynOpenMRUDlg::IDD).pick(CZynOpenMRUDlg::kListId, 1).ok();
    CZynOpenMRUDlg missing;
    ASSERT_EQ(missing.DoModal(), IDOK);
    EXPECT_EQ(missing.getFilename(), dir / "missing.html");
    EXPECT_EQ(missing.getFiletitle(), u"");
}

TEST_F(RecentFilesTest, WithoutTheApplicationTheListIsEmptyAndOkStaysOff) {
    ZynScript::when(CZynOpenMRUDlg::IDD).ok();
    RowProbe dlg;
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);  // OK could not be pressed; the script ran out
    EXPECT_TRUE(dlg.rows.empty());
    EXPECT_FALSE(dlg.okEnabled);
    EXPECT_EQ(ZynScript::unapplied().GetSize(), 1);
    EXPECT_TRUE(dlg.getFilename().IsEmpty());
}

TEST_F(RecentFilesTest, EmptySpaceClearsTheChoiceAndADoubleClickThereDoesNotEnd) {
    CZynAppEngineer::install().recentFiles = {dir / "a.html", dir / "b.html"};
    // A double click on a row takes it and ends the dialog.
    ZynScript::when(CZynOpenMRUDlg::IDD).doubleClickIn(CZynOpenMRUDlg::kListId, CPoint(20, ZYN_LIST_HEADER_HEIGHT + 5));
    // The point lies five pixels below the column header, which is inside the first row.
    CZynOpenMRUDlg first;
    ASSERT_EQ(first.DoModal(), IDOK);
    EXPECT_EQ(first.getFilename(), dir / "a.html");

    // With two rows, y = 150 is below the last one. The click there clears the first row's
    // selection, and the double click finds no row to take, so the dialog stays open.
    ZynScript::when(CZynOpenMRUDlg::IDD)
        .clickIn(CZynOpenMRUDlg::kListId, CPoint(20, 150))
        .doubleClickIn(CZynOpenMRUDlg::kListId, CPoint(20, 150))
        .ok();
    CZynOpenMRUDlg dlg;
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);  // still open when the script ran out
    ASSERT_EQ(ZynScript::unapplied().GetSize(), 1);  // OK was off
    EXPECT_NE(ZynScript::unapplied()[0].Find(u"disabled"), -1);
    EXPECT_TRUE(dlg.getFilename().IsEmpty());
    // Only the file name is emptied; a title alone does not mean that something was chosen.
    EXPECT_EQ(dlg.getFiletitle(), u"Alpha");  // the title of the last chosen row stays
}

class PickerTest : public testing::Test {
protected:
    // The handler is shared, not owned by the fixture. Answers are used in the order queued, and
    // the counts of 3 below rely on each test starting with no recorded requests.
    ZynScriptedUiHandler& ui = ZynScript::ui();
};

TEST_F(PickerTest, PagesAndScriptsWithTheirCharset) {
    // Path and charset are passed by reference and changed in place, so they start with values
    // that a cancelled call has to leave alone.
    CString path = u"/keep/me.html";
    CodeConv::Charset charset = CodeConv::CHARSET_SHIFT_JIS;
    ui.queueDialog(IDCANCEL);
    EXPECT_EQ(CZynOpenFileDialog::selectHTML(path, charset, nullptr, u"file:///site/", nullptr), IDCANCEL);
    EXPECT_EQ(path, u"/keep/me.html");
    EXPECT_EQ(charset, CodeConv::CHARSET_SHIFT_JIS);

    ui.queueDialog(IDOK, {{u"path", u"/site/sub/../page.html"}, {u"charset", u"4"}});
    EXPECT_EQ(CZynOpenFileDialog::selectHTML(path, charset, nullptr, u"", nullptr), IDOK);
    EXPECT_EQ(path, u"/site/sub/../page.html");  // as the dialog gave it
    EXPECT_EQ(static_cast<int>(charset), 4);

    ui.queueDialog(IDOK, {{u"path", u"/site/a.js"}, {u"charset", u"garbage"}});
    // The path is taken even though the charset is unusable; the charset keeps the 4 from the call
    // before.
    EXPECT_EQ(CZynOpenFileDialog::selectJS(path, charset, nullptr, true, u"file:///site/", nullptr), IDOK);
    EXPECT_EQ(path, u"/site/a.js");
    EXPECT_EQ(static_cast<int>(charset), 4);  // an answer that is no charset leaves it

    ASSERT_EQ(ui.dialogs().GetSize(), 3);
    const ZynDialogRequest& page = ui.dialogs()[0];
    EXPECT_EQ(page.kind, u"file-open");
    EXPECT_EQ(page.in.at(u"kind"), u"0");
    EXPECT_EQ(page.in.at(u"option"), u"0");
    EXPECT_EQ(page.in.at(u"charset"), u"1");
    EXPECT_EQ(page.in.at(u"containerUrl"), u"file:///site/");
    // An empty container URL is left out of the request, not sent as an empty string.
    EXPECT_EQ(ui.dialogs()[1].in.count(u"containerUrl"), 0u);
    EXPECT_EQ(ui.dialogs()[2].in.at(u"kind"), u"9");
    // The true passed to selectJS arrives as option 1.
    EXPECT_EQ(ui.dialogs()[2].in.at(u"option"), u"1");
}

TEST_F(PickerTest, PicturesComeFromThePreviewDialogWithoutCharsetChoice) {
    ui.queueDialog(IDOK, {{u"path", u"/pics/a b.png"}});
    EXPECT_EQ(CZynOpenFileDialog::selectImgFile(nullptr, nullptr), u"/pics/a b.png");
    // The answer carries a path, yet Cancel must win. The caller cannot tell this empty result
    // from an OK without a file.
    ui.queueDialog(IDCANCEL, {{u"path", u"/pics/ignored.png"}});
    EXPECT_TRUE(CZynOpenFileDialog::selectImgFile(nullptr, nullptr).IsEmpty());
    ui.queueDialog(IDOK);  // OK without a file chose nothing
    EXPECT_TRUE(CZynOpenFileDialog::selectImgFile(nullptr, nullptr).IsEmpty());
    ASSERT_EQ(ui.dialogs().GetSize(), 3);
    EXPECT_EQ(ui.dialogs()[0].kind, u"file-preview");
    EXPECT_EQ(ui.dialogs()[0].in.at(u"charsetCombo"), u"0");
}

}  // namespace
