// The bookmark filters and the bookmark dialog: stored filter indexes translated under both
// settings of the server option, the dialog's buttons, rows and moves driven through the
// window layer, and what OK, Cancel and closing the window leave in the registry.
#include "browsers/ContentsBMDlg.h"
#include "browsers/ContentsBookmarkFilters.h"

#include "platform/common/Registry.h"
#include "platform/common/RegistryStore.h"
#include "platform/files/TempFolder.h"
#include "platform/toolkit/Engineers.h"
#include "platform/windows/ProcessState.h"
#include "platform/windows/Resources.h"
#include "platform/windows/Script.h"

#include <gtest/gtest.h>


namespace {

using Dlg = CContentsBMDlg;
using namespace ZynContentsBMDoooShiyomonai;

// The option lives in a process-wide singleton and holds until it is set again or uninstalled.
// Tests set it before making the dialog, because the filter combo takes its 13 or 17 entries from
// it.
void setServer(bool on) { CProgOptionEngineer::install().serverFeatures = on ? 1 : 0; }

TEST(ContentsBookmarkFilters, IndexesAndKindsUnderBothOptions) {
    struct Case {
        const char* name;
        bool server;
        int index;
        int kind;
    };
    // From index to kind. Without the option the list has indexes 0 to 12, with it 0 to 16, and an
    // index outside falls back to kind 7, all files. The same index can mean different filters: 2
    // is kind 26 without the option and 18 with it.
    const Case types[] = {
        {"before the list", false, -1, 7}, {"past the list", false, 17, 7}, {"past the short list", false, 13, 7},
        {"first", false, 0, 1},  {"video without option", false, 2, 26}, {"all files, short", false, 12, 7},
        {"jsp with option", true, 2, 18}, {"voicexml with option", true, 3, 23}, {"java with option", true, 9, 22},
        {"rule with option", true, 10, 24}, {"all files, long", true, 16, 7}, {"before, long", true, -1, 7},
        {"past, long", true, 17, 7},
    };
    for (const Case& c : types) {
        setServer(c.server);
        EXPECT_EQ(getFileType(c.index), c.kind) << c.name;
    }
    // From kind back to index. Kinds 18, 22, 23 and 24 have no place in the short list and answer
    // 12, its entry for all files, as the unknown kind 99 does. Kind 26 moves from index 2 to 4
    // when the option is on.
    const Case indexes[] = {
        {"all files off", false, 12, 7}, {"all files on", true, 16, 7}, {"jsp off", false, 12, 18},
        {"java off", false, 12, 22}, {"voicexml off", false, 12, 23}, {"rule off", false, 12, 24},
        {"jsp on", true, 2, 18}, {"video off", false, 2, 26}, {"video on", true, 4, 26},
        {"unknown kind", false, 12, 99}, {"office show on", true, 15, 30},
    };
    for (const Case& c : indexes) {
        setServer(c.server);
        EXPECT_EQ(getFileTypeIndex(c.kind), c.index) << c.name;
    }
    // Without the option singleton the option counts as off.
    CProgOptionEngineer::uninstall();
    // 12 is the place of all files in the short list; with the option on it would be 16.
    EXPECT_EQ(getFileTypeIndex(7), 12);
}

class BookmarkDialog : public ::testing::Test {
protected:
    // The reset drops what an earlier test left behind, and the resources have to be loaded before
    // a dialog can be made from them. A failed load is fatal, so the test body does not run.
    void SetUp() override {
        ZynProcessState::resetAll();
        CString error;
        ASSERT_TRUE(ZynResources::loadFile(CString::fromUtf8(ZYN_SOURCE_DIR "/resources/zynedit.xml"), &error))
            << error.toUtf8();
        ZynScript::ui();  // every message box is recorded
    }
    void TearDown() override { ZynProcessState::resetAll(); }

    // Entries count from 1 and must have no gap, because reading stops at the first number without
    // a path.
    static void store(int n, const CString& title, const CString& path, int filter) {
        CRegistryBase entry(contentsBookmarkEntryKey(n));
        entry.SetValueString(u"Title", title);
        entry.SetValueString(u"Path", path);
        entry.SetValueInt(u"Filter", filter);
    }
    // The stored list as "title|path|filter" per entry, up to the first entry without a path.
    static std::vector<std::string> stored() {
        // There is no upper bound; the first empty path ends the loop. An entry behind a gap is
        // not seen, so a leftover key has to be checked by itself.
        std::vector<std::string> out;
        for (int n = 1;; ++n) {
            CRegistryBase entry(contentsBookmarkEntryKey(n));
            if (entry.GetValueString(u"Path").IsEmpty()) break;
            out.push_back(entry.GetValueString(u"Title").toUtf8() + "|" + entry.GetValueString(u"Path").toUtf8() +
                          "|" + std::to_string(entry.GetValueInt(u"Filter")));
        }
        return out;
    }
    // The third column is the filter's text as shown, unlike stored(), which gives the index.
    static std::vector<std::string> rows(const Dlg& d) {
        std::vector<std::string> out;
        for (int i = 0; i < d.m_bookmarkList.GetItemCount(); ++i)
            out.push_back(d.m_bookmarkList.GetItemText(i, 0).toUtf8() + "|" + d.m_bookmarkList.GetItemText(i, 1).toUtf8() +
                          "|" + d.m_bookmarkList.GetItemText(i, 2).toUtf8());
        return out;
    }
    static std::string text(const CWnd& w) {
        CString t;
        w.GetWindowText(t);
        return t.toUtf8();
    }
    // The search starts before the first row; -1 as the answer means that no row is selected.
    static int selected(const Dlg& d) { return d.m_bookmarkList.GetNextItem(-1, LVNI_SELECTED); }
    // Carries out one step at once on a dialog opened with Create. Modal dialogs are driven by
    // steps queued through ZynScript::when before DoModal. False means the step could not be
    // applied.
    static bool apply(Dlg& d, ZynStepKind kind, UINT control, int index = -1, const CString& text = CString()) {
        ZynStep step;
        step.kind = kind;
        step.control = control;
        step.index = index;
        step.text = text;
        return ZynScript::apply(step, &d);
    }
    static bool click(Dlg& d, UINT id) { return apply(d, ZynStepKind::ClickControl, id); }
    // The up-down control's arrows: the upper arrow moves the row towards the first.
    static bool up(Dlg& d) { return apply(d, ZynStepKind::Pick, Dlg::kSpinId, 1); }
    // The sign gives the direction: 1 is the upper arrow, -1 the lower.
    static bool down(Dlg& d) { return apply(d, ZynStepKind::Pick, Dlg::kSpinId, -1); }
    static std::string filterText(int stringId) { return ZynResources::getString(stringId).toUtf8(); }
};

TEST_F(BookmarkDialog, OpenedWithoutKindSelectsNoFilterAndAddWaits) {
    Dlg d(CString(), 0, nullptr);
    ASSERT_TRUE(d.Create(Dlg::IDD, nullptr));
    EXPECT_EQ(d.m_filterCombo.GetCount(), 13);
    // Kind 0 matches no filter, so the combo starts with nothing selected.
    EXPECT_EQ(d.m_filterCombo.GetCurSel(), -1);
    EXPECT_EQ(d.m_bookmarkList.zynColumnCount(), 3);
    EXPECT_FALSE(d.m_addButton.IsWindowEnabled());
    ASSERT_TRUE(apply(d, ZynStepKind::SetText, Dlg::kTitleEditId, -1, u"Pics"));
    ASSERT_TRUE(apply(d, ZynStepKind::SetText, Dlg::kPathEditId, -1, u"/data/pics"));
    // Title and path are enough to enable the button; the filter is not part of that condition.
    // The click below therefore gets through and must add no row.
    EXPECT_TRUE(d.m_addButton.IsWindowEnabled());
    ASSERT_TRUE(click(d, Dlg::kAddId));
    EXPECT_EQ(d.m_bookmarkList.GetItemCount(), 0);
    // Once a filter is picked Add registers the folder.
    d.m_filterCombo.SetCurSel(1);
    ASSERT_TRUE(click(d, Dlg::kAddId));
    EXPECT_EQ(rows(d), (std::vector<std::string>{"Pics|/data/pics|" + filterText(5565)}));
    d.DestroyWindow();
}

TEST_F(BookmarkDialog, OpenedWithAFolderAddsItAtOnceAndLoadsWithNoRowSelected) {
    // Must come before Create: the combo is filled with 17 entries then, and the stored index 16
    // is valid only in that longer list.
    setServer(true);
    store(1, u"Old", u"/old", 16);
    Dlg d(u"/data/pics", 1, nullptr);
    ASSERT_TRUE(d.Create(Dlg::IDD, nullptr));
    EXPECT_EQ(d.m_filterCombo.GetCount(), 17);
    // The folder given to the constructor serves as title and path alike, and kind 1 selects index
    // 0.
    EXPECT_EQ(text(d.m_titleEdit), "/data/pics");
    EXPECT_EQ(text(d.m_pathEdit), "/data/pics");
    EXPECT_EQ(d.m_filterCombo.GetCurSel(), 0);
    // Loading rows selects none of them, so the buttons that act on a row stay disabled until Add
    // selects its new one.
    EXPECT_EQ(selected(d), -1);
    EXPECT_EQ(d.m_bookmarkList.GetNextItem(-1, LVNI_FOCUSED), -1);
    EXPECT_FALSE(d.m_replaceButton.IsWindowEnabled());
    EXPECT_FALSE(d.m_spin.IsWindowEnabled());
    ASSERT_TRUE(click(d, Dlg::kAddId));
    EXPECT_EQ(rows(d), (std::vector<std::string>{"Old|/old|" + filterText(5500),
                                                 "/data/pics|/data/pics|" + filterText(5568)}));
    // The new row goes behind the stored one and becomes the selection, which enables the arrows.
    EXPECT_EQ(selected(d), 1);
    EXPECT_TRUE(d.m_spin.IsWindowEnabled());
    d.DestroyWindow();
}

// A stored index that has no filter under the current option (saved with the server option,
// read without it) lists all files, in its own row and not the text of the row before it.
TEST_F(BookmarkDialog, AStoredIndexWithoutFilterShowsAndSavesAllFiles) {
    store(1, u"A", u"/a", 1);
    store(2, u"B", u"/b", 16);
    Dlg d(CString(), 0, nullptr);
    ASSERT_TRUE(d.Create(Dlg::IDD, nullptr));
    EXPECT_EQ(rows(d), (std::vector<std::string>{"A|/a|" + filterText(5565), "B|/b|" + filterText(5500)}));
    // Index 16 does not exist among 13 filters, so B is shown as all files and written back as 12,
    // the index all files has in the short list. A keeps its 1.
    ASSERT_TRUE(d.saveBookmarks());
    EXPECT_EQ(stored(), (std::vector<std::string>{"A|/a|1", "B|/b|12"}));
    d.DestroyWindow();
}

TEST_F(BookmarkDialog, RowsMoveWithinTheListAndRefillTheEdits) {
    store(1, u"A", u"/a", 0);
    store(2, u"B", u"/b", 1);
    store(3, u"C", u"/c", 2);
    Dlg d(CString(), 0, nullptr);
    ASSERT_TRUE(d.Create(Dlg::IDD, nullptr));
    // The untouched order A, B, C; the expectations below are written as indexes into it.
    const std::vector<std::string> before = rows(d);

    ASSERT_TRUE(apply(d, ZynStepKind::Pick, Dlg::kListId, 0));
    EXPECT_EQ(text(d.m_titleEdit), "A");
    // At either end of the list the arrow is accepted as a step but moves nothing, and the
    // selection stays.
    ASSERT_TRUE(up(d));
    EXPECT_EQ(rows(d), before) << "the first row does not move up";
    EXPECT_EQ(selected(d), 0);

    ASSERT_TRUE(apply(d, ZynStepKind::Pick, Dlg::kListId, 2));
    ASSERT_TRUE(down(d));
    EXPECT_EQ(rows(d), before) << "the last row does not move down";

    // C moves up one place: the edits show C again (and the combo its filter) after the move.
    d.m_titleEdit.SetWindowText(u"typed");
    // The text typed just before is not part of the row, so refilling the edits after the move
    // replaces it with C's stored title.
    ASSERT_TRUE(up(d));
    EXPECT_EQ(rows(d), (std::vector<std::string>{before[0], before[2], before[1]}));
    EXPECT_EQ(selected(d), 1);
    EXPECT_EQ(text(d.m_titleEdit), "C");
    EXPECT_EQ(text(d.m_pathEdit), "/c");
    EXPECT_EQ(d.m_filterCombo.GetCurSel(), 2);
    ASSERT_TRUE(apply(d, ZynStepKind::Pick, Dlg::kListId, 0));
    ASSERT_TRUE(down(d));
    // The list was A, C, B after the first move; A goes down one place, giving C, A, B.
    EXPECT_EQ(rows(d), (std::vector<std::string>{before[2], before[0], before[1]}));
    EXPECT_EQ(text(d.m_titleEdit), "A");
    d.DestroyWindow();
}

TEST_F(BookmarkDialog, ReplaceAndDeleteWorkOnTheSelectedRow) {
    store(1, u"A", u"/a", 0);
    store(2, u"B", u"/b", 1);
    Dlg d(CString(), 0, nullptr);
    ASSERT_TRUE(d.Create(Dlg::IDD, nullptr));
    // Picking the row fills the edits, so the path "/a" is already there and Replace keeps it
    // while title and filter change.
    ASSERT_TRUE(apply(d, ZynStepKind::Pick, Dlg::kListId, 0));
    d.m_titleEdit.SetWindowText(u"A2");
    d.m_filterCombo.SetCurSel(3);
    ASSERT_TRUE(click(d, Dlg::kReplaceId));
    EXPECT_EQ(rows(d), (std::vector<std::string>{"A2|/a|" + filterText(5594), "B|/b|" + filterText(5565)}));
    // Replace works in place: the row keeps its position and its selection.
    EXPECT_EQ(selected(d), 0);

    // Deleting the last row selects the one before it; deleting the only row disables the
    // buttons that need a row.
    ASSERT_TRUE(apply(d, ZynStepKind::Pick, Dlg::kListId, 1));
    ASSERT_TRUE(click(d, Dlg::kDeleteId));
    EXPECT_EQ(selected(d), 0);
    EXPECT_EQ(text(d.m_titleEdit), "A2");
    // No pick is needed between the two deletions, because the first one moved the selection to
    // the row that was left.
    ASSERT_TRUE(click(d, Dlg::kDeleteId));
    EXPECT_EQ(d.m_bookmarkList.GetItemCount(), 0);
    EXPECT_EQ(text(d.m_titleEdit), "");
    EXPECT_FALSE(d.m_replaceButton.IsWindowEnabled());
    EXPECT_FALSE(d.m_deleteButton.IsWindowEnabled());
    EXPECT_FALSE(d.m_spin.IsWindowEnabled());
    d.DestroyWindow();
}

TEST_F(BookmarkDialog, BrowsePutsTheChosenFolderIntoThePath) {
    Dlg d(u"/start", 1, nullptr);
    ASSERT_TRUE(d.Create(Dlg::IDD, nullptr));
    // The answers are used in order, one for each folder dialog. They are queued before the click
    // because the folder dialog opens and ends within it.
    ZynScript::ui().queueDialog(IDOK, {{u"path", u"/chosen"}});
    ZynScript::ui().queueDialog(IDCANCEL);
    ASSERT_TRUE(click(d, Dlg::kBrowseId));
    EXPECT_EQ(text(d.m_pathEdit), "/chosen");
    ASSERT_TRUE(click(d, Dlg::kBrowseId));
    // The second dialog was cancelled, so the path from the first one stays.
    EXPECT_EQ(text(d.m_pathEdit), "/chosen");
    ASSERT_EQ(ZynScript::ui().dialogs().GetSize(), 2);
    const ZynDialogRequest& first = ZynScript::ui().dialogs()[0];
    EXPECT_EQ(first.kind, CString(u"folder"));
    // The folder dialog starts from the path in the edit, which at the first click is still the
    // constructor's folder.
    EXPECT_EQ(first.in.at(u"initialDir"), CString(u"/start"));
    EXPECT_EQ(first.in.at(u"mode"), CString(u"1"));
    EXPECT_EQ(first.parent, &d);
    d.DestroyWindow();
}

TEST_F(BookmarkDialog, OkWritesTheListAndRemovesOnlyWhatIsPastIt) {
    store(1, u"A", u"/a", 0);
    store(2, u"B", u"/b", 1);
    store(3, u"C", u"/c", 2);
    // The steps are queued first, because DoModal does not return until the dialog is closed.
    ZynScript::when(Dlg::IDD).pick(Dlg::kListId, 1).click(Dlg::kDeleteId).ok();
    Dlg d(CString(), 0, nullptr);
    EXPECT_EQ(d.DoModal(), IDOK);
    // C moves from entry 3 to entry 2. If entry 3 were left in place, C would be read twice the
    // next time.
    EXPECT_EQ(stored(), (std::vector<std::string>{"A|/a|0", "C|/c|2"}));
    EXPECT_FALSE(CRegistryBase(contentsBookmarkEntryKey(3)).KeyExists());

    // An empty list leaves no entry at all.
    ZynScript::when(Dlg::IDD).pick(Dlg::kListId, 0).click(Dlg::kDeleteId).click(Dlg::kDeleteId).ok();
    // Loads the A and C that the first dialog saved. The script picks once and deletes twice,
    // relying on the selection moving to the remaining row.
    Dlg again(CString(), 0, nullptr);
    EXPECT_EQ(again.DoModal(), IDOK);
    CStringArray names;
    CRegistryBase(contentsBookmarkKey()).GetSubKeyNames(names);
    EXPECT_EQ(names.GetSize(), 0);
}

TEST_F(BookmarkDialog, CancelWritesNothingAndClosingAsksFirst) {
    store(1, u"A", u"/a", 0);
    ZynScript::when(Dlg::IDD).pick(Dlg::kListId, 0).click(Dlg::kDeleteId).cancel();
    Dlg cancelled(CString(), 0, nullptr);
    EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
    // Deleting a row changes the dialog's list alone; the registry is not touched until a save.
    EXPECT_EQ(stored(), (std::vector<std::string>{"A|/a|0"}));

    // No: the window closes without saving.
    ZynScript::when(Dlg::IDD).pick(Dlg::kListId, 0).click(Dlg::kDeleteId).close().answerBox(IDNO);
    Dlg refused(CString(), 0, nullptr);
    EXPECT_EQ(refused.DoModal(), IDCANCEL);
    EXPECT_EQ(stored(), (std::vector<std::string>{"A|/a|0"}));

    // Yes: saved as OK saves, and the caller sees OK.
    ZynScript::ui().clear();
    ZynScript::when(Dlg::IDD).pick(Dlg::kListId, 0).click(Dlg::kDeleteId).close().answerBox(IDYES);
    Dlg saved(CString(), 0, nullptr);
    EXPECT_EQ(saved.DoModal(), IDOK);
    EXPECT_TRUE(stored().empty());
    ASSERT_EQ(ZynScript::ui().boxes().GetSize(), 1);
    EXPECT_EQ(ZynScript::ui().boxes()[0].text, ZynResources::getString(Dlg::kSaveOnCloseString));
    EXPECT_EQ(ZynScript::ui().boxes()[0].type, UINT(MB_YESNO | MB_ICONQUESTION));
}

// A registry file that cannot be written: OK tells the user and the dialog stays open, and
// the entries already stored are not removed first.
TEST_F(BookmarkDialog, AFailedSaveIsReportedAndKeepsTheDialogOpen) {
    zyntest::TempFolder dir;
    store(1, u"A", u"/a", 0);
    store(2, u"B", u"/b", 0);
    // An ordinary file, so no path below it can be created and writing the registry there must
    // fail.
    const CString blocker = dir.write("blocker", "x");
    Dlg d(CString(), 0, nullptr);
    ASSERT_TRUE(d.Create(Dlg::IDD, nullptr));
    // Switched after Create, so the dialog has already loaded both rows from the working registry
    // and just the saving meets the failure.
    ZynRegistry::useFile(blocker + u"/registry");
    store(1, u"A", u"/a", 0);  // kept in memory though the file cannot take it
    ASSERT_TRUE(apply(d, ZynStepKind::Pick, Dlg::kListId, 1));
    ASSERT_TRUE(click(d, Dlg::kDeleteId));
    // Called directly because the dialog was opened with Create and has no modal loop that would
    // hand back a result.
    d.OnOK();
    EXPECT_TRUE(IsWindow(d.m_hWnd));
    ASSERT_EQ(ZynScript::ui().boxes().GetSize(), 1);
    EXPECT_NE(ZynScript::ui().boxes()[0].type & MB_ICONERROR, 0u);
    EXPECT_NE(ZynScript::ui().boxes()[0].text.Find(u"Bookmark"), -1);
    // Entry 1 is still there, so the failed save did not begin by removing what was stored.
    EXPECT_EQ(stored(), (std::vector<std::string>{"A|/a|0"}));
    d.DestroyWindow();
}

}  // namespace
