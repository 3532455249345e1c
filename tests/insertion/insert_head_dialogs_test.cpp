// The META, title, BASE and comment dialogs, driven through the window layer's script: the
// name table of the META dialog (radio and offered contents), the reserved targets of the
// BASE dialog, the comment dialog's refusal of a text that would end the comment early,
// and the title dialog's caption, label and F1.
#include "insertion/ZynInsertBaseDialog.h"
#include "insertion/ZynInsertCommentDlg.h"
#include "insertion/ZynInsertMetaDialog.h"
#include "insertion/ZynInsertTitleDialog.h"

#include "platform/common/VykCommon.h"
#include "platform/windows/Clipboard.h"
#include "platform/windows/EditCtrl.h"
#include "platform/windows/ProcessState.h"
#include "platform/windows/Resources.h"
#include "platform/windows/Script.h"

#include "support/DialogProbe.h"
#include "support/TestPrint.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using zyntest::Probed;
using zyntest::entries;

// Each test starts from the shipped resource file, since the dialogs take their templates and the
// target labels from it. Strings that a test adds are dropped again by the reset.
class HeadDialogs : public ::testing::Test {
protected:
    void SetUp() override {
        ZynProcessState::resetAll();
        CString error;
        ASSERT_TRUE(ZynResources::loadFile(CString::fromUtf8(ZYN_SOURCE_DIR "/resources/zynedit.xml"), &error))
            << error.toUtf8();
    }
    void TearDown() override { ZynProcessState::resetAll(); }
    // Lists the ids of the message boxes shown so far, in order; an empty result means that
    // nothing was refused.
    std::vector<UINT> boxIds() {
        std::vector<UINT> ids;
        for (int i = 0; i < ZynScript::ui().boxes().GetSize(); ++i) ids.push_back(ZynScript::ui().boxes()[i].id);
        return ids;
    }
};

// Two names of the META table share this list. The order counts, because the test compares the
// offered contents one by one.
const std::vector<CString> kRobots = {u"all",     u"index,follow", u"index,nofollow", u"noindex,follow",
                                      u"noindex,nofollow", u"none",  u"noarchive",    u"nosnippet",
                                      u"NOODP",   u"NOYDIR"};

// ---- META --------------------------------------------------------------------------------

TEST_F(HeadDialogs, MetaNamesCheckTheirAttributeAndOfferTheirContentsAfterTheCurrentOne) {
    struct Case {
        const char* label;
        const char16_t* name;
        // True when the name belongs under HTTP-EQUIV, false when it belongs under NAME.
        bool httpEquiv;
        std::vector<CString> contents;  // after the current content "mine"
    };
    const std::vector<Case> cases = {
        {"robots", u"Robots", false, kRobots},
        {"crawler shares robots", u"Yahoo-MMCrawler", false, kRobots},
        {"content type", u"Content-Type", true,
         {u"text/html; charset=Shift_JIS", u"text/html; charset=ISO-2022-JP", u"text/html; charset=EUC-JP",
          u"text/html; charset=UTF8"}},
        {"refresh", u"Refresh", true, {u"5", u"5; url=http://"}},
        {"cache control", u"cache-control", true, {u"no-cache"}},
        {"language", u"Content-Language", true, {u"Ja", u"En"}},
        {"scorm", u"SCORM_VERSION", false, {u"1.2"}},
        {"generator", u"GENERATOR", false, {CVykCommon::getGeneratorString(false)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ZynScript::clear();
        Probed<CZynInsertMetaDialog> dlg;
        std::vector<CString> offered;
        bool nameChecked = false;
        // The list and the radio are read before OK is handled, while the controls still exist.
        dlg.beforeOk = [&](CZynInsertMetaDialog& d) {
            offered = entries(d.m_contentList);
            nameChecked = d.IsDlgButtonChecked(CZynInsertMetaDialog::kNameRadioId) == BST_CHECKED;
        };
        // Start from the other radio so that the check is seen to move.
        ZynScript::when(CZynInsertMetaDialog::IDD)
            .setText(CZynInsertMetaDialog::kContentListId, u"mine")
            .tick(c.httpEquiv ? CZynInsertMetaDialog::kNameRadioId : CZynInsertMetaDialog::kHttpEquivRadioId)
            .pickText(CZynInsertMetaDialog::kNameListId, c.name)
            .ok();
        ASSERT_EQ(dlg.DoModal(), IDOK);
        std::vector<CString> expected = {u"mine"};
        expected.insert(expected.end(), c.contents.begin(), c.contents.end());
        EXPECT_EQ(offered, expected);
        EXPECT_EQ(nameChecked, !c.httpEquiv);
        EXPECT_EQ(dlg.m_strName, c.name);
        // Refilling the list must not replace what the user has typed: the offered contents are
        // suggestions and none is taken over by itself.
        EXPECT_EQ(dlg.m_strContent, u"mine");
        EXPECT_EQ(dlg.m_strAttr, c.httpEquiv ? u"HTTP-EQUIV" : u"NAME");
        EXPECT_TRUE(ZynScript::unapplied().IsEmpty());
    }
}

TEST_F(HeadDialogs, MetaNamesOutsideTheTableOrWithoutContentsLeaveTheListAlone) {
    // "x-own" is typed, "Author" and "Page-Enter" are listed names that offer nothing: the
    // Content-Type values stay offered; only the listed names move the radio.
    struct Case {
        const char* label;
        // Typing a name and picking it from the list are different paths: only a picked name looks
        // up its attribute and contents.
        bool typed;
        const char16_t* name;
        bool httpEquiv;
    };
    // Picking Content-Type first sets HTTP-EQUIV. The typed name leaves it there, "Author" moves
    // it back to NAME, and "Page-Enter" belongs to HTTP-EQUIV itself.
    for (const Case& c : {Case{"typed", true, u"x-own", true}, Case{"author", false, u"Author", false},
                          Case{"page enter", false, u"Page-Enter", true}}) {
        SCOPED_TRACE(c.label);
        ZynScript::clear();
        Probed<CZynInsertMetaDialog> dlg;
        std::size_t offered = 0;
        dlg.beforeOk = [&](CZynInsertMetaDialog& d) { offered = entries(d.m_contentList).size(); };
        auto steps = ZynScript::when(CZynInsertMetaDialog::IDD).pickText(CZynInsertMetaDialog::kNameListId, u"Content-Type");
        if (c.typed) steps.setText(CZynInsertMetaDialog::kNameListId, c.name);
        else steps.pickText(CZynInsertMetaDialog::kNameListId, c.name);
        steps.ok();
        ASSERT_EQ(dlg.DoModal(), IDOK);
        // Just the four Content-Type values: no content was typed in this test, so there is no
        // current one at the head of the list.
        EXPECT_EQ(offered, 4u);
        EXPECT_EQ(dlg.m_strName, c.name);
        EXPECT_EQ(dlg.m_strAttr, c.httpEquiv ? u"HTTP-EQUIV" : u"NAME");
    }
}

TEST_F(HeadDialogs, MetaStartsWithNameCheckedAndCancelKeepsThePresets) {
    Probed<CZynInsertMetaDialog> dlg;
    dlg.m_strContent = u"preset";
    ZynScript::when(CZynInsertMetaDialog::IDD).ok();
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_strAttr, u"NAME");

    CZynInsertMetaDialog cancelled;
    cancelled.m_strName = u"keep";
    ZynScript::when(CZynInsertMetaDialog::IDD).pickText(CZynInsertMetaDialog::kNameListId, u"Robots").cancel();
    EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
    // The attribute is written on OK. After a cancel it is still empty, although picking "Robots"
    // had already worked on the controls.
    EXPECT_TRUE(cancelled.m_strAttr.IsEmpty());
}

// ---- Title ---------------------------------------------------------------------------------

TEST_F(HeadDialogs, TitleShowsCaptionAndLabelAndTakesF1WithoutHelp) {
    ZynResources::setString(7001, u"Caption from resources");
    // The number comes back unchanged in m_nValue; the second argument is the id of the caption's
    // string, registered just above.
    Probed<CZynInsertTitleDialog> dlg(42, 7001u);
    dlg.m_strText = u"old";
    CString caption, label, shown;
    dlg.beforeOk = [&](CZynInsertTitleDialog& d) {
        d.GetWindowText(caption);
        d.GetDlgItemText(CZynInsertTitleDialog::kLabelId, label);
    };
    // The count is taken before the dialog runs and compared afterwards, so the test does not
    // depend on requests made earlier.
    const int helpBefore = zynHelpRequests().GetSize();
    ZynScript::when(CZynInsertTitleDialog::IDD)
        .key(VK_F1)
        .setText(CZynInsertTitleDialog::kTextId, u"New title")
        .ok();
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(zynHelpRequests().GetSize(), helpBefore) << "no help shown";
    EXPECT_EQ(caption, u"Caption from resources");
    EXPECT_EQ(label, u"タイトル:") << "no label given: the template's stays";
    EXPECT_EQ(dlg.m_strText, u"New title");
    EXPECT_EQ(dlg.m_nValue, 42);

    // This form takes the texts themselves instead of a string id. It is given no number, and
    // m_nValue is then -1.
    Probed<CZynInsertTitleDialog> labelled(CString(u"Cap"), CString(u"Name:"));
    labelled.beforeOk = [&](CZynInsertTitleDialog& d) {
        d.GetDlgItemText(CZynInsertTitleDialog::kLabelId, label);
        d.GetDlgItemText(CZynInsertTitleDialog::kTextId, shown);
    };
    labelled.m_strText = u"shown";
    ZynScript::when(CZynInsertTitleDialog::IDD).ok();
    ASSERT_EQ(labelled.DoModal(), IDOK);
    EXPECT_EQ(label, u"Name:");
    EXPECT_EQ(shown, u"shown");
    EXPECT_EQ(labelled.m_nValue, -1);
}

// ---- BASE ----------------------------------------------------------------------------------

TEST_F(HeadDialogs, BaseTargetsMapBetweenLabelsAndReservedNames) {
    CStringArray frames;
    frames.Add(u"main");
    // The empty name must not become an entry: with the four labels, "main" and "side" the list
    // has six, not seven.
    frames.Add(u"");
    frames.Add(u"side");
    const CString topLabel = ZynResources::getString(2227);
    struct Case {
        const char* label;
        // The target set before the dialog opens; reserved names are matched without regard to
        // case, so "_TOP" is shown as the label and comes back as "_top".
        const char16_t* preset;
        std::function<void(ZynScriptBuilder&)> steps;
        CString shown;      // the target shown at OK
        CString result;     // m_strTarget after OK
        // Six are the four labels and the two frame names. A preset that matches none of them is
        // added as a seventh.
        int entryCount;
    };
    // The picks count from 0: entries 0 to 3 are the labels, 4 is "main" and 5 is "side". In the
    // last row the typed text has to win over the entry selected by the preset, so the result is
    // "_parentx" and not "_top".
    const std::vector<Case> cases = {
        {"capital top shown as its label", u"_TOP", [](ZynScriptBuilder&) {}, topLabel, u"_top", 6},
        {"a label picked", u"", [](ZynScriptBuilder& s) { s.pick(CZynInsertBaseDialog::kTargetListId, 0); },
         ZynResources::getString(2224), u"_blank", 6},
        {"a frame name picked", u"", [](ZynScriptBuilder& s) { s.pick(CZynInsertBaseDialog::kTargetListId, 5); },
         u"side", u"side", 6},
        {"an unknown preset is added", u"content", [](ZynScriptBuilder&) {}, u"content", u"content", 7},
        {"typed text comes back as typed", u"",
         [](ZynScriptBuilder& s) { s.setText(CZynInsertBaseDialog::kTargetListId, u"own"); }, u"own", u"own", 6},
        {"a label typed over the selection is text", u"_top",
         [](ZynScriptBuilder& s) { s.setText(CZynInsertBaseDialog::kTargetListId, u"_parentx"); }, u"_parentx",
         u"_parentx", 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ZynScript::clear();
        Probed<CZynInsertBaseDialog> dlg(&frames);
        dlg.m_strTarget = c.preset;
        CString shown;
        std::vector<CString> listed;
        dlg.beforeOk = [&](CZynInsertBaseDialog& d) {
            // The edit text is what the user sees, a label for a reserved target. The reserved
            // name itself is checked after OK in m_strTarget.
            shown = d.m_targetList.GetEditText();
            listed = entries(d.m_targetList);
        };
        ZynScriptBuilder steps = ZynScript::when(CZynInsertBaseDialog::IDD);
        steps.setText(CZynInsertBaseDialog::kAddressId, u"http://example.com/");
        c.steps(steps);
        steps.ok();
        ASSERT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(shown, c.shown);
        ASSERT_EQ(static_cast<int>(listed.size()), c.entryCount);
        EXPECT_EQ(listed[3], topLabel);
        EXPECT_EQ(listed[4], u"main") << "frame names follow the labels, empty ones skipped";
        EXPECT_EQ(dlg.m_strTarget, c.result);
        EXPECT_EQ(dlg.m_strHref, u"http://example.com/");
    }
}

TEST_F(HeadDialogs, BaseWithoutFramesOffersTheFourLabels) {
    // A null frame list is allowed and leaves the labels alone. Nothing is selected at first, so
    // an untouched dialog returns an empty target.
    Probed<CZynInsertBaseDialog> dlg(nullptr);
    std::size_t count = 0;
    dlg.beforeOk = [&](CZynInsertBaseDialog& d) { count = entries(d.m_targetList).size(); };
    ZynScript::when(CZynInsertBaseDialog::IDD).ok();
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(count, 4u);
    EXPECT_TRUE(dlg.m_strTarget.IsEmpty());
}

// An address pasted as a person pastes it, by the keys of the field: what OK returns.
TEST_F(HeadDialogs, BaseTakesAnAddressAndATargetPastedByTheKeys) {
    // The steps below capture both ids by reference, which is fine because they run before this
    // function returns.
    const UINT address = CZynInsertBaseDialog::kAddressId, target = CZynInsertBaseDialog::kTargetListId;
    struct Case {
        const char* label;
        const char16_t* board;  // the clipboard's text before the dialog opens
        std::function<void(ZynScriptBuilder&)> steps;
        CString href, target;
    };
    const std::vector<Case> cases = {
        {"Ctrl+V in the address, the copied line end dropped", u"http://example.com/base/\r\n",
         [&](ZynScriptBuilder& s) { s.clickIn(address, CPoint(4, 4)).key('V', ZYN_CONTROL); }, u"http://example.com/base/", u""},
        {"Shift+Insert over a typed address", u"https://例え.jp/🍣/",
         [&](ZynScriptBuilder& s) {
             // Ctrl+A selects the typed address, so that the paste replaces it instead of being
             // inserted into it.
             s.clickIn(address, CPoint(4, 4)).chars(u"http://old/").key('A', ZYN_CONTROL).key(VK_INSERT, ZYN_SHIFT);
         },
         u"https://例え.jp/🍣/", u""},
        {"a target pasted into the target's field", u"content",
         [&](ZynScriptBuilder& s) { s.clickIn(target, CPoint(12, 8)).key('V', ZYN_CONTROL); }, u"", u"content"},
        {"an address cut from the target's field and pasted into the address", nullptr,
         [&](ZynScriptBuilder& s) {
             // This row starts without clipboard text. What arrives in the address has to come
             // from the cut, which must also leave the target's field empty.
             s.clickIn(target, CPoint(12, 8)).chars(u"http://example.com/").key('A', ZYN_CONTROL).key('X', ZYN_CONTROL);
             s.wait(2000).clickIn(address, CPoint(4, 4)).key('V', ZYN_CONTROL);
         },
         u"http://example.com/", u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Each row needs a clipboard without the text of the row before. After the full reset the
        // resource file has to be loaded again, or the dialog would have no template.
        ZynProcessState::resetAll();
        CString error;
        ASSERT_TRUE(ZynResources::loadFile(CString::fromUtf8(ZYN_SOURCE_DIR "/resources/zynedit.xml"), &error));
        // The text is placed after the reset, which would otherwise remove it.
        if (c.board) {
            ASSERT_TRUE(zynPutClipboardText(nullptr, c.board));
        }
        CZynInsertBaseDialog dlg(nullptr);
        ZynScriptBuilder steps = ZynScript::when(CZynInsertBaseDialog::IDD);
        c.steps(steps);
        steps.ok();
        ASSERT_EQ(dlg.DoModal(), IDOK);
        // The first unapplied step is read only when the check fails, and then the list has at
        // least one entry.
        EXPECT_TRUE(ZynScript::unapplied().IsEmpty()) << ZynScript::unapplied()[0].toUtf8();
        EXPECT_EQ(dlg.m_strHref.toUtf8(), c.href.toUtf8());
        EXPECT_EQ(dlg.m_strTarget.toUtf8(), c.target.toUtf8());
        ZynScript::clear();
    }
}

// ---- Comment -------------------------------------------------------------------------------

TEST_F(HeadDialogs, CommentPresetLosesItsDashesAndJspFormatNeedsTheChoice) {
    // Dashes at either end of a preset are removed before it is shown: "--x--" and "--x" both
    // appear as "x".
    struct Case {
        const char* label;
        const char16_t* preset;
        int choice, format;
        const char16_t* shown;
        bool jsp;
    };
    // The JSP form needs both values: the format alone is ignored while the choice is 0, and the
    // choice alone starts with the plain form.
    for (const Case& c : {Case{"dashes both ends", u"--x--", 0, 0, u"x", false},
                          Case{"leading dashes only", u"--x", 0, 0, u"x", false},
                          Case{"format without choice", u"y", 0, 1, u"y", false},
                          Case{"choice with jsp format", u"y", 1, 1, u"y", true},
                          Case{"choice with plain format", u"y", 1, 0, u"y", false}}) {
        SCOPED_TRACE(c.label);
        ZynScript::clear();
        Probed<CZynInsertCommentDlg> dlg(nullptr, c.choice, c.format);
        dlg.m_strComment = c.preset;
        CString shown;
        bool radiosShown = false;
        dlg.beforeOk = [&](CZynInsertCommentDlg& d) {
            d.GetDlgItemText(CZynInsertCommentDlg::kTextId, shown);
            // Visibility is tested rather than existence, because the radios are in the template
            // even when no choice is offered.
            radiosShown = d.GetDlgItem(CZynInsertCommentDlg::kJspRadioId)->IsWindowVisible() != FALSE;
        };
        ZynScript::when(CZynInsertCommentDlg::IDD).ok();
        ASSERT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(radiosShown, c.choice == 1);
        EXPECT_EQ(dlg.IsJSPFormat(), c.jsp);
    }
}

TEST_F(HeadDialogs, CommentRefusesTheCloseTextOfTheChosenForm) {
    struct Case {
        const char* label;
        int choice;
        UINT radio;              // ticked before OK (0: none)
        const char16_t* text;
        bool refused;
        // For "ab-->cd" the close text starts at 2 and is 3 long, which makes the selection 2 to
        // 5. For the JSP row it is 4 long from 2, so the first of the two matches is selected, 2
        // to 6.
        int at;                  // where the close text starts
        int length;
    };
    const std::vector<Case> cases = {
        {"plain without choice", 0, 0, u"ab-->cd", true, 2, 3},
        {"plain chosen on a page with both forms", 1, CZynInsertCommentDlg::kPlainRadioId, u"ab-->cd", true, 2, 3},
        {"jsp close in a plain comment is harmless", 1, CZynInsertCommentDlg::kPlainRadioId, u"a--%>", false, 0, 0},
        {"jsp chosen", 1, CZynInsertCommentDlg::kJspRadioId, u"x --%> y --%>", true, 2, 4},
        {"plain close in a jsp comment is harmless", 1, CZynInsertCommentDlg::kJspRadioId, u"a-->b", false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ZynScript::clear();
        ZynScript::ui().clear();
        // The format is 0 in all rows, so the JSP form comes into force only through the click on
        // its radio.
        Probed<CZynInsertCommentDlg> dlg(nullptr, c.choice, 0);
        // The start values lie outside what a real selection can give, so a hook that never ran
        // cannot pass for a match.
        int selStart = -1, selEnd = -1, focus = 0;
        bool stayed = false;
        // Runs after the OK handler and records the state of a refused OK once. It leaves at once
        // when the window is already destroyed or the result is IDOK, since there is then no
        // selection to look at.
        dlg.afterOk = [&](CZynInsertCommentDlg& d) {
            if (stayed || !IsWindow(d.m_hWnd) || d.GetModalResult() == IDOK) return;
            stayed = true;
            static_cast<CEdit*>(d.GetDlgItem(CZynInsertCommentDlg::kTextId))->GetSel(selStart, selEnd);
            CWnd* f = CWnd::GetFocus();
            // No window may have the focus, in which case 0 is kept, an id that differs from the
            // text field's.
            focus = f ? f->GetDlgCtrlID() : 0;
        };
        ZynScriptBuilder steps = ZynScript::when(CZynInsertCommentDlg::IDD);
        // Without a choice the radios are hidden and there is nothing to click.
        if (c.radio) steps.click(c.radio);
        steps.setText(CZynInsertCommentDlg::kTextId, c.text).ok();
        const INT_PTR result = dlg.DoModal();
        if (c.refused) {
            EXPECT_EQ(result, IDCANCEL) << "the dialog stayed open until the script ran out";
            // One box with this id for both forms; the selection and the focus in the text field
            // show the user where the close text is.
            EXPECT_EQ(boxIds(), std::vector<UINT>{1842});
            EXPECT_TRUE(stayed);
            EXPECT_EQ(selStart, c.at);
            EXPECT_EQ(selEnd, c.at + c.length);
            EXPECT_EQ(focus, static_cast<int>(CZynInsertCommentDlg::kTextId));
        } else {
            EXPECT_EQ(result, IDOK);
            EXPECT_TRUE(boxIds().empty());
            // An accepted text comes back unchanged, including the close text of the other form.
            EXPECT_EQ(dlg.m_strComment, c.text);
        }
    }
}

}  // namespace
