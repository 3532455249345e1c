// The tag check dialog, driven through the window layer's script: the automatic modes of
// CZynTagCheck::tagCheck, the definitions of the combo box, fixing rows (also rows whose
// node went meanwhile), showing a finding in the view, the redraw hints and the layout.
#include "checking/ZynTagCheck.h"
#include "checking/ZynTagCheckDlg.h"

#include "document/QelHTMLDocUtil.h"
#include "platform/common/VykCommon.h"
#include "platform/css/CCSSBaseEngineer.h"
#include "platform/dom/DomTestUtil.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/host/HostDocuments.h"
#include "platform/host/HostViews.h"
#include "platform/host/ViewHints.h"
#include "platform/toolkit/Engineers.h"
#include "platform/windows/Resources.h"
#include "platform/windows/Script.h"
#include "support/RecordingHost.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

using namespace zyntest;
namespace fs = std::filesystem;

namespace {

// Runs the tag check on small parsed pages, both through CZynTagCheck::tagCheck and on dialogs
// created without a modal loop. The fixture writes this definition to a temporary user folder and
// links a recording host, document and view, so that tests can read back the hints and positions
// sent to them. A test loads a page, queues answers or script steps, runs the check and then looks
// at the document, the list rows and the records. Scripts and answers must be queued before a
// modal run, as it does not return to the test until the dialog is closed.
constexpr const char* kPhone = R"(<tag-check-definition version="1" name="phone" base="HTML 4.01 Transitional" restrict="true">
  <element name="HTML HEAD TITLE BODY P BR TABLE TR TD"/>
  <element name="FONT" restrict="true"><attr name="COLOR" values="_rgb"/></element>
</tag-check-definition>)";

// Gives three findings under the phone definition, in this order: U is not among its elements, the
// FONT colour "red" is not in the form asked for, and THEAD is not listed. Many tests count on
// these three rows, so a change here changes their numbers.
constexpr const char* kPage = "<html><body><p>a<u>b</u></p><font color=red>c</font>"
                              "<table><thead><tr><td>h</td></tr></thead><tr><td>x</td></tr></table></body></html>";
constexpr const char* kCleanPage = "<html><body><p>a</p></body></html>";

// Stands in for the host's document and keeps the hint of every view update, dropping the sender
// and the object.
class TestDocument : public CQelHTMLDoc {
public:
    CZynCoreAdapterIF* host = nullptr;
    std::vector<LPARAM> hints;
    CZynCoreAdapterIF* getCoreAdapter() override { return host; }
    void UpdateAllViews(CView*, LPARAM hint, CObject*) override { hints.push_back(hint); }
};

// A view whose mode and caret the test sets. It keeps the nodes it was asked to show as plain
// pointers, so they are good for comparing only while the page lives.
class TestView : public CQelView {
public:
    TestDocument* document = nullptr;
    int mode = 0;
    CPoint caret;
    std::vector<Node*> shown;
    CQelDoc* GetDocument() const override { return document; }
    int getViewMode() const override { return mode; }
    CPoint getCaretPoint() const override { return caret; }
    void showErrorPosition(Node& node) override { shown.push_back(&node); }
};

// Builds the surroundings the dialog looks up for itself: product and user folders, engineers,
// host, document and active view. Each test loads its page with load, since the host has no
// document before that.
class TagCheckDialog : public testing::Test {
protected:
    void SetUp() override {
        CString error;
        ASSERT_TRUE(ZynResources::loadFile(CString::fromUtf8(ZYN_SOURCE_DIR "/resources/zynedit.xml"), &error))
            << error.toUtf8();
        // The process id keeps test processes that run at the same time out of each other's
        // folders.
        root = fs::temp_directory_path() / ("zyn_tagcheck_" + std::to_string(getpid()));
        fs::create_directories(root / "product");
        fs::create_directories(root / "user");
        // The combo box gathers its definition files from these two folders, so both must be set
        // before a dialog is opened.
        CVykCommon::setProductFolder(11, CString::fromUtf8((root / "product").string()));
        CVykCommon::setProductFolder(22, CString::fromUtf8((root / "user").string()));
        phone = write("user/phone.eal", kPhone);
        CDOMEngineer::install();
        // Host and document helper point at each other, so both directions have to be set before a
        // check can go from one to the other.
        util.coreAdapter = &host;
        host.docUtil = &util;
        hostDocument.host = &host;
        view.document = &hostDocument;
        CZynTktDialogEngineer::install().activeView = &view;
    }
    void TearDown() override {
        // The host lets go of the page before the fixture's members are destroyed.
        host.document = nullptr;
        fs::remove_all(root);
    }
    CString write(const std::string& name, const char* text) {
        // The temporary stream closes at the end of the statement, so the file is complete before
        // its path is returned.
        std::ofstream(root / name) << text;
        return CString::fromUtf8((root / name).string());
    }
    // The host's pointer must follow each new page, or the dialog would go on with the earlier
    // one.
    void load(const char* html) {
        doc = parseDoc(html);
        host.document = doc.get();
    }
    // A dialog made without a modal loop, for looking at it while it is open.
    void open(CZynTagCheckDlg& dialog) {
        // The definition has to be set before Create, because the dialog fills its combo box and
        // list while it is being created.
        dialog.m_strDefinition = phone;
        ASSERT_TRUE(dialog.Create(CZynTagCheckDlg::IDD, nullptr));
    }
    // Carries out one step on a dialog that is already open and answers whether it could be done;
    // a click on a disabled button gives false. The index matters for Pick and stays -1 for
    // clicks.
    static bool apply(CZynTagCheckDlg& dialog, ZynStepKind kind, UINT control, int index = -1) {
        ZynStep step;
        step.kind = kind;
        step.control = control;
        step.index = index;
        return ZynScript::apply(step, &dialog);
    }
    // Each row becomes element/attribute. A finding about the element itself has no attribute and
    // ends in the slash, as in "U/".
    static std::vector<std::string> rows(const CZynTagCheckDlg& dialog) {
        std::vector<std::string> out;
        for (int row = 0; row < dialog.m_lcFindings.GetItemCount(); ++row)
            out.push_back(dialog.m_lcFindings.GetItemText(row, 0).toUtf8() + "/" +
                          dialog.m_lcFindings.GetItemText(row, 1).toUtf8());
        return out;
    }
    CString currentDefinition() { return CDOMEngineer::getInstance()->getTagChkDtdPath(); }
    // 0 means that no update was sent.
    LPARAM lastHint() const { return host.updates.empty() ? 0 : host.updates.back().hint; }
    Element* first(int kind) { return static_cast<Element*>(doc->getFamilyElementsByID(kind).item(0)); }

    fs::path root;
    CString phone;
    DocPtr doc;
    RecordingHost host;
    CQelHTMLDocUtil util;
    TestDocument hostDocument;
    TestView view;
    CZynTagCheck check;
};

using Rows = std::vector<std::string>;

TEST_F(TagCheckDialog, WithoutAPageNothingRuns) {
    // The casts choose between the overload for a document and the one for a host; a bare nullptr
    // would be ambiguous.
    EXPECT_FALSE(check.tagCheck(static_cast<Document*>(nullptr), phone, 2, false, &view, nullptr));
    EXPECT_FALSE(check.tagCheck(static_cast<CZynCoreAdapterIF*>(nullptr), phone, 2, false, &view, nullptr));
    EXPECT_TRUE(ZynScript::ui().boxes().IsEmpty());
}

TEST_F(TagCheckDialog, FixAllWithoutAsking) {
    load(kPage);
    // Mode 2 mends everything at once without a question. Elements that are not allowed lose their
    // tags, and the colour is rewritten from red to #ff0000.
    EXPECT_TRUE(check.tagCheck(&host, phone, 2, false, &view, nullptr));
    EXPECT_TRUE(ZynScript::ui().boxes().IsEmpty());
    EXPECT_EQ(doc->getFamilyElementsByID(EID_U).getLength(), 0u);
    EXPECT_EQ(doc->getFamilyElementsByID(EID_THEAD).getLength(), 0u);
    EXPECT_EQ(first(EID_FONT)->getAttribute(u"color"), u"#ff0000");
    EXPECT_EQ(lastHint(), LPARAM(0x10000020));  // a table section lost its tags
    EXPECT_EQ(currentDefinition(), phone);
}

TEST_F(TagCheckDialog, AskingFirst) {
    load(kPage);
    ZynScript::ui().queueAnswer(IDCANCEL);
    // Mode 3 puts the question first. The call returns true even after Cancel, so the result does
    // not tell whether anything was mended.
    EXPECT_TRUE(check.tagCheck(doc.get(), phone, 3, false, &view, nullptr));
    ASSERT_EQ(ZynScript::ui().boxes().GetSize(), 1);
    CString question;
    // The expected text is built from the same resource with the count 3, one for each finding of
    // kPage.
    question.Format(ZynResources::getString(CZynTagCheckDlg::kAskFixAll).GetString(), 3);
    EXPECT_EQ(ZynScript::ui().boxes()[0].text, question);
    EXPECT_EQ(doc->getFamilyElementsByID(EID_U).getLength(), 1u);  // Cancel: unchanged
    EXPECT_TRUE(host.updates.empty());

    // Asked even with nothing to fix.
    load(kCleanPage);
    // Empties the record of boxes so that the next count starts from zero.
    ZynScript::ui().clear();
    EXPECT_TRUE(check.tagCheck(doc.get(), phone, 3, false, &view, nullptr));
    ASSERT_EQ(ZynScript::ui().boxes().GetSize(), 1);
    question.Format(ZynResources::getString(CZynTagCheckDlg::kAskFixAll).GetString(), 0);
    EXPECT_EQ(ZynScript::ui().boxes()[0].text, question);
}

TEST_F(TagCheckDialog, CloseWhenCleanAndFixAll) {
    load(kCleanPage);
    // Here the flag after the mode lets a clean page succeed without the dialog waiting for
    // anybody.
    EXPECT_TRUE(check.tagCheck(&host, phone, 1, true, &view, nullptr));
    // With findings the dialog waits for the author: the script running out cancels it.
    load(kPage);
    EXPECT_FALSE(check.tagCheck(&host, phone, 1, true, &view, nullptr));
    // Fix all closes the dialog once the list is empty.
    ZynScript::clear();
    ZynScript::when(CZynTagCheckDlg::IDD).click(CZynTagCheckDlg::kFixAllId);
    // The flag is off this time, so it is Fix all emptying the list that ends the dialog with
    // success.
    EXPECT_TRUE(check.tagCheck(&host, phone, 1, false, &view, nullptr));
    EXPECT_EQ(doc->getFamilyElementsByID(EID_U).getLength(), 0u);
}

// Fix all is there to press only while the list holds something to mend: off on a page with
// no finding, on while there are findings, off again once the last row is mended or another
// definition empties the list.
TEST_F(TagCheckDialog, FixAllIsOffWhileTheListIsEmpty) {
    load(kCleanPage);
    {
        // The inner scope ends this dialog before another page is loaded into the host.
        CZynTagCheckDlg dialog(&host, &view, nullptr);
        open(dialog);
        ASSERT_EQ(dialog.m_lcFindings.GetItemCount(), 0);
        EXPECT_FALSE(dialog.m_btnFixAll.IsWindowEnabled());
        // A click on it as a person gives one does nothing.
        ZynScript::clear();
        // The step is refused because the button is disabled, and the dialog stays open.
        EXPECT_FALSE(apply(dialog, ZynStepKind::ClickControl, CZynTagCheckDlg::kFixAllId));
        EXPECT_TRUE(dialog.GetSafeHwnd());
        dialog.DestroyWindow();
    }
    load(kPage);
    CZynTagCheckDlg dialog(&host, &view, nullptr);
    open(dialog);
    ASSERT_EQ(rows(dialog), (Rows{"U/", "FONT/color", "THEAD/"}));
    EXPECT_TRUE(dialog.m_btnFixAll.IsWindowEnabled());
    // No definition: nothing listed, nothing to mend.
    ASSERT_TRUE(apply(dialog, ZynStepKind::Pick, CZynTagCheckDlg::kDefinitionId, dialog.m_nNoneItem));
    EXPECT_FALSE(dialog.m_btnFixAll.IsWindowEnabled());
    // Entry 0 is the phone definition; choosing it again runs the check anew and brings the three
    // findings back.
    ASSERT_TRUE(apply(dialog, ZynStepKind::Pick, CZynTagCheckDlg::kDefinitionId, 0));
    ASSERT_EQ(dialog.m_lcFindings.GetItemCount(), 3);
    EXPECT_TRUE(dialog.m_btnFixAll.IsWindowEnabled());
    // Each row mended by itself: on while one is left.
    for (int left = 2; left >= 0; --left) {
        ASSERT_TRUE(apply(dialog, ZynStepKind::Pick, CZynTagCheckDlg::kFindingsId, 0));
        ASSERT_TRUE(apply(dialog, ZynStepKind::ClickControl, CZynTagCheckDlg::kFixSelectedId));
        ASSERT_EQ(dialog.m_lcFindings.GetItemCount(), left);
        EXPECT_EQ(dialog.m_btnFixAll.IsWindowEnabled() != FALSE, left > 0) << left << " rows left";
    }
    dialog.DestroyWindow();
}

TEST_F(TagCheckDialog, DefinitionsOfTheComboBox) {
    load(kPage);
    // Has the same file name as the user's phone.eal, so the two compete for one entry in the
    // combo box.
    const CString early = write("product/phone.eal", kPhone);
    const CString other = write("user/other.eal", "<tag-check-definition version=\"1\" base=\"HTML 4.01 Transitional\"/>");
    // The device records name a file by its name.
    CCSSBaseEngineer::getInstance(true);
    // The record differs from user/other.eal in folder and letter case. It still matches by file
    // name, and the combo box shows "Handset" for that file.
    CMobileEngineer::install().mobileOptions.addUserOption(MWOPTION{u"Handset", u"C:\\devices\\OTHER.EAL"});
    {
        CZynTagCheckDlg dialog(&host, &view, nullptr);
        open(dialog);
        ASSERT_EQ(dialog.m_arrDefinitionPaths.GetSize(), 4);  // product, user (by name), none
        EXPECT_EQ(dialog.m_arrDefinitionPaths[0], early);
        EXPECT_EQ(dialog.m_arrDefinitionPaths[1], other);
        EXPECT_EQ(dialog.m_arrDefinitionPaths[2], phone);
        CZynFileListComboBox& combo = dialog.m_cbDefinition;
        // Four paths make three entries: the two phone files share one, followed by Handset and
        // the empty choice.
        ASSERT_EQ(combo.GetCount(), 3);
        CString text;
        combo.GetLBText(0, text);
        EXPECT_EQ(text, u"phone");
        // The item data is an index into m_arrDefinitionPaths, so 2 is the user's phone.eal. The
        // list and the array are not in step, and an entry's position must not be used as the
        // index.
        EXPECT_EQ(combo.GetItemData(0), 2u);  // the later of the two files
        combo.GetLBText(1, text);
        EXPECT_EQ(text, u"Handset");
        // -1 marks the entry that has no path behind it.
        EXPECT_EQ(combo.GetItemData(dialog.m_nNoneItem), static_cast<std::uintptr_t>(-1));
        EXPECT_EQ(combo.GetCurSel(), 0);
        EXPECT_EQ(rows(dialog), (Rows{"U/", "FONT/color", "THEAD/"}));

        // The empty choice leaves no definition and an empty list.
        ASSERT_TRUE(apply(dialog, ZynStepKind::Pick, CZynTagCheckDlg::kDefinitionId, dialog.m_nNoneItem));
        EXPECT_EQ(dialog.m_lcFindings.GetItemCount(), 0);
        EXPECT_EQ(CDOMEngineer::getInstance()->getTagChkDtd(), nullptr);
        EXPECT_FALSE(dialog.m_btnFixSelected.IsWindowEnabled());
        dialog.DestroyWindow();
    }
    EXPECT_EQ(currentDefinition(), phone);  // restored when the dialog goes
}

TEST_F(TagCheckDialog, FixingRowsWhoseNodesWentMeanwhile) {
    load(kPage);
    CZynTagCheckDlg dialog(&host, &view, nullptr);
    open(dialog);
    ASSERT_EQ(rows(dialog), (Rows{"U/", "FONT/color", "THEAD/"}));
    // Something else deletes the U while the dialog shows it.
    Element* u = first(EID_U);
    // The row stays in the list after its node is deleted, so the dialog has to notice the loss
    // when the row is used.
    doc->deleteNodes(u);
    EXPECT_EQ(dialog.nodeOfRow(0), nullptr);
    ASSERT_TRUE(apply(dialog, ZynStepKind::Pick, CZynTagCheckDlg::kFindingsId, 0));
    // In this mode a living node would be passed to showErrorPosition, so an empty list of shown
    // nodes proves that the deleted one was held back.
    view.mode = 2;
    ASSERT_TRUE(apply(dialog, ZynStepKind::ClickControl, CZynTagCheckDlg::kShowPositionId));
    EXPECT_TRUE(view.shown.empty());
    // Fixing a row whose node is gone just takes the row off the list; the other two findings
    // stay.
    ASSERT_TRUE(apply(dialog, ZynStepKind::ClickControl, CZynTagCheckDlg::kFixSelectedId));
    EXPECT_EQ(rows(dialog), (Rows{"FONT/color", "THEAD/"}));
    EXPECT_EQ(lastHint(), LPARAM(0x10000004));

    // The colour: fixed, the dialog stays open.
    ASSERT_TRUE(apply(dialog, ZynStepKind::Pick, CZynTagCheckDlg::kFindingsId, 0));
    ASSERT_TRUE(apply(dialog, ZynStepKind::ClickControl, CZynTagCheckDlg::kFixSelectedId));
    EXPECT_EQ(first(EID_FONT)->getAttribute(u"color"), u"#ff0000");
    EXPECT_EQ(rows(dialog), Rows{"THEAD/"});
    EXPECT_TRUE(dialog.IsWindowVisible() || dialog.GetSafeHwnd());
    dialog.DestroyWindow();
}

TEST_F(TagCheckDialog, ShowingAFinding) {
    load(kPage);
    // In view mode 2 the view shows it as an error position.
    view.mode = 2;
    // No row is picked first, so the position shown is that of the row selected on opening, the U.
    // The cancel that follows is why tagCheck returns false.
    ZynScript::when(CZynTagCheckDlg::IDD).click(CZynTagCheckDlg::kShowPositionId).cancel();
    EXPECT_FALSE(check.tagCheck(&host, phone, 1, false, &view, nullptr));
    ASSERT_EQ(view.shown.size(), 1u);
    EXPECT_EQ(view.shown[0], first(EID_U));

    // Otherwise the source cursor goes there and the views follow; Space does the same.
    view.mode = 0;
    // The earlier script has to go, or its steps could be used for the next dialog.
    ZynScript::clear();
    // Row 1 is the FONT finding, and the double click is delivered as the list's own notification.
    ZynScript::when(CZynTagCheckDlg::IDD).pick(CZynTagCheckDlg::kFindingsId, 1)
        .notify(CZynTagCheckDlg::kFindingsId, NM_DBLCLK).cancel();
    EXPECT_FALSE(check.tagCheck(&host, phone, 1, false, &view, nullptr));
    EXPECT_EQ(doc->getSourceCursor(), first(EID_FONT));
    // Exactly one hint and one cursor move: the views are not to be told twice.
    EXPECT_EQ(hostDocument.hints, std::vector<LPARAM>{VIEWHINT_CONTENT});
    EXPECT_EQ(CZynTktDialogEngineer::getInstance()->cursorMoves, 1);
}

TEST_F(TagCheckDialog, KeysOfTheList) {
    load(kPage);
    CZynTagCheckDlg dialog(&host, &view, nullptr);
    open(dialog);
    ASSERT_TRUE(apply(dialog, ZynStepKind::Pick, CZynTagCheckDlg::kFindingsId, 1));
    // The key message is built by hand and sent to the dialog the way the list control would send
    // it. The control's id and the code lead it to the right handler.
    NMLVKEYDOWN key;
    key.hdr.hwndFrom = dialog.m_lcFindings.GetSafeHwnd();
    key.hdr.idFrom = CZynTagCheckDlg::kFindingsId;
    key.hdr.code = LVN_KEYDOWN;
    key.wVKey = 32;  // Space: show the position
    dialog.SendMessage(WM_NOTIFY, CZynTagCheckDlg::kFindingsId, reinterpret_cast<LPARAM>(&key));
    EXPECT_EQ(doc->getSourceCursor(), first(EID_FONT));
    // Space has left row 1 selected, so Delete mends the colour and the rows on either side
    // remain.
    key.wVKey = 46;  // Delete: fix the selected row
    dialog.SendMessage(WM_NOTIFY, CZynTagCheckDlg::kFindingsId, reinterpret_cast<LPARAM>(&key));
    EXPECT_EQ(rows(dialog), (Rows{"U/", "THEAD/"}));
    EXPECT_EQ(first(EID_FONT)->getAttribute(u"color"), u"#ff0000");
    dialog.DestroyWindow();
}

TEST_F(TagCheckDialog, ResizingNeverBelowTheOpeningSize) {
    load(kPage);
    CZynTagCheckDlg dialog(&host, &view, nullptr);
    open(dialog);
    CRect opened, list, ok, fixAll;
    dialog.GetWindowRect(&opened);
    // The size at opening becomes the lower bound for later resizing.
    EXPECT_EQ(dialog.m_nMinWidth, opened.Width());
    // Converts to the dialog's own coordinates, so that the comparisons concern the layout and not
    // the place of the window on the screen.
    auto childRect = [&](CWnd& child) {
        CRect r;
        child.GetWindowRect(&r);
        dialog.ScreenToClient(&r);
        return r;
    };
    list = childRect(dialog.m_lcFindings);
    ok = childRect(dialog.m_btnOK);
    fixAll = childRect(dialog.m_btnFixAll);
    // The OK button stands where the hidden Cancel button is.
    EXPECT_EQ(ok, childRect(dialog.m_btnCancel));
    const int message = dialog.m_lcFindings.GetColumnWidth(2);

    // Growing by 100 and 50 stretches the list both ways, moves OK by both amounts and moves Fix
    // all to the right only. The message column takes up added width.
    dialog.MoveWindow(opened.left, opened.top, opened.Width() + 100, opened.Height() + 50);
    EXPECT_EQ(childRect(dialog.m_lcFindings).right, list.right + 100);
    EXPECT_EQ(childRect(dialog.m_lcFindings).bottom, list.bottom + 50);
    EXPECT_EQ(childRect(dialog.m_btnOK).TopLeft(), ok.TopLeft() + CPoint(100, 50));
    EXPECT_EQ(childRect(dialog.m_btnFixAll).TopLeft(), fixAll.TopLeft() + CPoint(100, 0));
    const int wider = dialog.m_lcFindings.GetColumnWidth(2);
    EXPECT_GT(wider, message);

    // Asks for 80 and 40 less than the opening size. The window stops at the opening size, and the
    // list returns to its first rectangle.
    dialog.MoveWindow(opened.left, opened.top, opened.Width() - 80, opened.Height() - 40);
    CRect now;
    dialog.GetWindowRect(&now);
    EXPECT_EQ(now.Size(), opened.Size());
    EXPECT_EQ(childRect(dialog.m_lcFindings), list);
    EXPECT_EQ(dialog.m_lcFindings.GetColumnWidth(2), wider);  // never narrows
    dialog.DestroyWindow();
}

}  // namespace
