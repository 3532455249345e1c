// Property sheets and file dialogs driven through the script and the UI handler.
#include "platform/windows/DataExchange.h"
#include "platform/windows/FileDialog.h"
#include "platform/windows/PropertySheet.h"
#include "platform/windows/WindowRecord.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include <vector>

namespace {

// Runs modal sheets and file dialogs without a person: steps or answers are queued first, and
// DoModal then consumes them and returns. For a sheet, addPage registers a child dialog template
// with a single edit field, and a page object made with the same id finds it there, so the
// template has to be registered before the sheet runs. Pages write to a log owned by the test,
// which shows the order of calls across pages. File dialogs record each request in the UI handler,
// and a dialog with no queued answer counts as cancelled.
void addPage(UINT id, const char16_t* caption, UINT editId) {
    ZynDialogTemplate t;
    t.id = id;
    t.caption = caption;
    t.style = WS_CHILD | DS_CONTROL;
    t.rect = CRect(0, 0, 150, 80);
    ZynDialogItem e;
    e.id = editId;
    e.className = u"Edit";
    e.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
    e.rect = CRect(5, 5, 100, 17);
    t.items.push_back(e);
    ZynResources::addDialog(t);
}

// A page with one number from 0 to 10 that notes its activations and applies. The log is borrowed
// and may be shared by several pages; it must outlive them.
class NumberPage : public CPropertyPage {
public:
    NumberPage(UINT id, UINT editId, std::vector<CString>* log) : CPropertyPage(id), editId_(editId), log_(log) {}
    int value = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override {
        DDX_Text(pDX, static_cast<int>(editId_), value);
        // The check follows the exchange of the same field because it judges the value just read.
        // With 20 typed it fails, and the page cannot be left.
        DDV_MinMaxInt(pDX, value, 0, 10);
    }
    BOOL OnSetActive() override {
        log_->push_back(u"active " + zynCaption());
        return TRUE;
    }
    BOOL OnApply() override {
        log_->push_back(u"apply " + zynCaption());
        // The entry is made before the base class does its part, so the log tells that the apply
        // was reached, not that it succeeded.
        return CPropertyPage::OnApply();
    }

private:
    UINT editId_;
    std::vector<CString>* log_;
};

}  // namespace

TEST(PropertySheet, PagesAreMadeWhenShownAndAppliedOnOk) {
    addPage(2001, u"一般", 100);
    addPage(2002, u"詳細", 200);
    std::vector<CString> log;
    NumberPage general(2001, 100, &log), details(2002, 200, &log);
    CPropertySheet sheet(u"設定");
    sheet.AddPage(&general);
    sheet.AddPage(&details);
    ZynScriptedUiHandler& ui = ZynScript::ui();
    // The script is set up before DoModal, which returns only when the sheet has closed. Field 200
    // can be typed into only after the second pick succeeds, because its page is made when first
    // shown.
    ZynScript::when(u"CPropertySheet")
        .setText(100, u"20")
        .pickTab(AFX_IDC_TAB_CONTROL, 1)  // refused: 20 is out of range
        .setText(100, u"3")
        .pickTab(AFX_IDC_TAB_CONTROL, 1)
        .setText(200, u"7")
        .ok();
    EXPECT_EQ(sheet.DoModal(), IDOK);
    EXPECT_EQ(general.value, 3);
    EXPECT_EQ(details.value, 7);
    // The refused pick leaves no entry: the first page is not activated again and the second not
    // at all. OK then applies both pages in the order they were added.
    EXPECT_EQ(log, (std::vector<CString>{u"active 一般", u"active 詳細", u"apply 一般", u"apply 詳細"}));
    // The one message box is the range check's refusal of 20.
    EXPECT_EQ(ui.boxes().GetSize(), 1);
    EXPECT_EQ(ZynWindows::liveCount(), 0);
}

TEST(FileDialog, TheRequestCarriesTheFlagsAndTheAnswerIsSplit) {
    ZynScriptedUiHandler& ui = ZynScript::ui();
    // The answer has no extension, so the dialog adds its default one: "index" becomes
    // "index.html" in every name read back below.
    ui.queueDialog(IDOK, {{u"path", u"/home/u/サイト/index"}});
    CFileDialog dlg(FALSE, u"html", u"index.html", OFN_OVERWRITEPROMPT, u"HTML (*.html)|*.html||");
    ASSERT_EQ(dlg.DoModal(), IDOK);
    const ZynDialogRequest& r = dlg.zynRequest();
    EXPECT_EQ(r.kind, u"file-save");
    EXPECT_EQ(r.in.at(u"defaultExtension"), u"html");
    EXPECT_EQ(r.in.at(u"fileName"), u"index.html");
    EXPECT_EQ(r.in.at(u"filter"), u"HTML (*.html)|*.html||");
    // The flags travel as decimal text. One bit is tested, since the dialog may set others of its
    // own.
    EXPECT_NE(std::stoul(r.in.at(u"flags").toUtf8()) & OFN_OVERWRITEPROMPT, 0u);
    EXPECT_EQ(dlg.GetPathName(), u"/home/u/サイト/index.html");
    EXPECT_EQ(dlg.GetFileName(), u"index.html");
    EXPECT_EQ(dlg.GetFileExt(), u"html");
    EXPECT_EQ(dlg.GetFileTitle(), u"index");
    EXPECT_EQ(dlg.GetFolderPath(), u"/home/u/サイト");

    CFileDialog open(TRUE);
    // Nothing is queued for this dialog, so it ends as cancelled, yet its request is still
    // recorded.
    EXPECT_EQ(open.DoModal(), IDCANCEL);
    EXPECT_EQ(open.zynRequest().kind, u"file-open");

    ui.queueDialog(IDOK, {{u"path", u"/srv/素材"}});
    CString folder;
    EXPECT_TRUE(ZynChooseFolder(nullptr, u"フォルダー", u"/srv", folder));
    EXPECT_EQ(folder, u"/srv/素材");
    // Index 2 is the third request of this test, after the save and the unanswered open; another
    // dialog added above would shift it.
    EXPECT_EQ(ui.dialogs()[2].in.at(u"pickFolders"), u"1");

    char16_t title[8];
    EXPECT_EQ(GetFileTitle(u"/a/b/c.gif", title, 8), 0);
    EXPECT_EQ(CString(title), u"c.gif");
    // A name that does not fit gives the room needed: 13 characters and the terminating null make
    // 14, against a buffer of 8. The short name fits and gives 0.
    EXPECT_EQ(GetFileTitle(u"/a/b/long-name.gif", title, 8), 14);
}

// An open dialog that asks for existing files takes an answer naming none as a cancel.
TEST(FileDialog, FileMustExistRefusesAnAnswerNamingNoFile) {
    ZynScriptedUiHandler& ui = ZynScript::ui();
    const std::filesystem::path existing = std::filesystem::temp_directory_path() / "zyn-filedialog-exists.swf";
    { std::ofstream(existing) << "x"; }
    struct Case {
        const char* name;
        DWORD flags;
        std::string answer;
        INT_PTR expected;
    } cases[] = {
        {"existing file", OFN_FILEMUSTEXIST, existing.string(), IDOK},
        {"no such file", OFN_FILEMUSTEXIST, "/no/such/dir/file.swf", IDCANCEL},
        {"a folder", OFN_FILEMUSTEXIST, std::filesystem::temp_directory_path().string(), IDCANCEL},
        {"not asked for", 0, "/no/such/dir/file.swf", IDOK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The person's answer is OK in every case, so an IDCANCEL can come only from the dialog's
        // own look at the path. The temporary folder exists but is refused as well: it has to be a
        // file.
        ui.queueDialog(IDOK, {{u"path", CString::fromUtf8(c.answer)}});
        CFileDialog dlg(TRUE, nullptr, nullptr, c.flags);
        EXPECT_EQ(dlg.DoModal(), c.expected);
        // A refused answer must leave no path behind for a caller to pick up.
        EXPECT_EQ(dlg.GetPathName().IsEmpty(), c.expected != IDOK);
    }
    std::filesystem::remove(existing);
}

// A page whose start throws ends the sheet's modal run with its owner enabled again and the
// sheet's window gone (the dialogs' own case is in dialog_test.cpp).
TEST(PropertySheet, AnExceptionInsideTheRunLeavesTheOwnerEnabled) {
    addPage(2003, u"一般", 100);
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, u"ZynWnd", u"frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 800, 600), nullptr, 0));
    // Counted with the owner already created, so an equal count at the end means that the sheet
    // and its page left no window behind.
    const int live = ZynWindows::liveCount();
    // Throws when the sheet activates its first page, that is, inside DoModal, where the owner
    // would normally be disabled.
    struct Throwing : CPropertyPage {
        Throwing() : CPropertyPage(2003) {}
        BOOL OnSetActive() override { throw std::runtime_error("page failed"); }
    } page;
    CPropertySheet sheet(u"設定", &owner);
    sheet.AddPage(&page);
    EXPECT_THROW(sheet.DoModal(), std::runtime_error);
    EXPECT_TRUE(owner.IsWindowEnabled());
    EXPECT_FALSE(sheet.IsModal());
    EXPECT_EQ(sheet.m_hWnd, nullptr);
    EXPECT_EQ(ZynWindows::liveCount(), live);
}
