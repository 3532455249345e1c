// The list, horizontal rule, text-file and de-facto file dialogs, driven through the
// window layer's script: list styles and picture bullets with their refusals, the rule's
// sizes and picture, the insertion types a text file's kind allows, and the panel of the
// de-facto open chooser.
#include "insertion/InsertListDlg.h"
#include "insertion/ZynInsertDefactoFileDlg.h"
#include "insertion/ZynInsertFileDlg.h"
#include "insertion/ZynInsertHRDlg.h"

#include "platform/dom/DocumentType.h"
#include "platform/domutil/DomUtBase.h"
#include "platform/site/ZynSiteMgr.h"
#include "platform/toolkit/Engineers.h"
#include "platform/windows/ComboBoxCtrl.h"
#include "platform/windows/EditCtrl.h"
#include "platform/windows/ListCtrl.h"
#include "platform/windows/ProcessState.h"
#include "platform/windows/Resources.h"
#include "platform/windows/Script.h"

#include "../platform/files/TempFolder.h"

#include "support/DialogProbe.h"
#include "support/ShippedResources.h"
#include "support/TestPrint.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

using zyntest::TempFolder;

namespace {

using zyntest::Probed;

// A 1 by 1 PNG picture.
const std::string kPng(
    "\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x01\0\0\0\x01\x08\x06\0\0\0\x1f\x15\xc4\x89\0\0\0\rIDATx\x9c"
    "c\xf8\xff\xff?\0\x05\xfe\x02\xfe\xa7\x35\x81\x84\0\0\0\0IEND\xae" "B`\x82",
    67);

// Loads the shipped resource file and then lays its own strings and style bitmap over it, so the
// labels are known to the tests. The files in the temporary folder serve as the good and the bad
// picture.
class ChoiceDialogs : public ::testing::Test {
protected:
    void SetUp() override {
        ZynProcessState::resetAll();
        CString error;
        ASSERT_TRUE(ZynResources::loadFile(CString::fromUtf8(ZYN_SOURCE_DIR "/resources/zynedit.xml"), &error))
            << error.toUtf8();
        // The host's texts and the list styles' pictures, ten of 32 pixels.
        for (UINT id : CInsertListDlg::kLabelIds) {
            CString label;
            // The id goes into the text, so a label read back from the list tells which string it
            // came from and the order of the styles can be checked.
            label.Format(u"style %u", id);
            ZynResources::setString(id, label);
        }
        ZynResources::setString(2213, u"pixels");
        ZynResources::setString(2237, u"percent");
        ZynResources::setString(61440, u"Open");
        ZynImageResource bitmap;
        bitmap.id = CInsertListDlg::kStylesBitmap;
        bitmap.width = 320;
        bitmap.height = 32;
        ZynResources::addImage(bitmap);
        // The bytes contain zeros, which is why kPng is built with an explicit length of 67; built
        // from the bare literal it would end at the first zero.
        png = folder.write("pics/dot.png", kPng);
        // This file exists but holds no image, which separates the refusal of a wrong kind of file
        // from the refusal of a missing one.
        text = folder.write("notes.txt", "not a picture");
    }
    void TearDown() override { ZynProcessState::resetAll(); }
    // Gives the ids of the message boxes in the order they were shown. Comparing the result with a
    // vector of one id therefore also proves that no second box followed.
    std::vector<UINT> boxIds() {
        std::vector<UINT> ids;
        for (int i = 0; i < ZynScript::ui().boxes().GetSize(); ++i) ids.push_back(ZynScript::ui().boxes()[i].id);
        return ids;
    }
    // The control is used without a null check, so the id has to exist in the dialog's template.
    static bool enabled(CWnd& dlg, UINT id) { return dlg.GetDlgItem(id)->IsWindowEnabled() != FALSE; }

    TempFolder folder;
    CString png, text;
};

// ---- List ----------------------------------------------------------------------------------

TEST_F(ChoiceDialogs, ListStyleIsTheSelectedItemAndOkAtOnceGivesTheFirst) {
    struct Case {
        const char* label;
        std::function<void(ZynScriptBuilder&)> steps;
        // Index of the expected style, counted from 0: the fourth style is 3 and the last of the
        // ten is 9.
        int type;
    };
    const std::vector<Case> cases = {
        {"ok at once", [](ZynScriptBuilder& s) { s.ok(); }, 0},
        {"fourth style", [](ZynScriptBuilder& s) { s.pick(CInsertListDlg::kListViewId, 3).ok(); }, 3},
        {"double click ends with the style",
         [](ZynScriptBuilder& s) { s.pick(CInsertListDlg::kListViewId, 9).notify(CInsertListDlg::kListViewId, NM_DBLCLK); },
         9},
        // The second style's cell is 100 pixels from the left, its picture 32 pixels high from
        // 2, its label from 37: the pixels between them are the style's too.
        {"a double click between a style's picture and its label ends with it",
         [](ZynScriptBuilder& s) { s.doubleClickIn(CInsertListDlg::kListViewId, CPoint(150, 36)); }, 1},
        // Beside the styles, on the list's scroll bar: it scrolls, the style stays chosen.
        {"clicks on the scroll bar keep the style",
         [](ZynScriptBuilder& s) {
             // A style other than the first is picked before the scroll bar is clicked. If the
             // clicks dropped the choice or moved it, the result would no longer be 3.
             s.pick(CInsertListDlg::kListViewId, 3);
             for (int i = 0; i < 3; ++i) s.clickIn(CInsertListDlg::kListViewId, CPoint(360, 168));
             s.ok();
         },
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ZynScript::clear();
        Probed<CInsertListDlg> dlg;
        int items = 0;
        CString third;
        // The controls have to be read while the dialog is still open, hence the hook. It must run
        // for the double click too: otherwise items would stay 0 and the count of 10 below would
        // fail.
        dlg.beforeOk = [&](CInsertListDlg& d) {
            auto* list = static_cast<CListCtrl*>(d.GetDlgItem(CInsertListDlg::kListViewId));
            items = list->GetItemCount();
            third = list->GetItemText(3, 0);
        };
        // The steps are tied to the dialog's template id and have to be in place before DoModal,
        // which returns only when the dialog has ended.
        ZynScriptBuilder steps = ZynScript::when(CInsertListDlg::IDD);
        c.steps(steps);
        ASSERT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(dlg.GetListType(), c.type);
        EXPECT_EQ(items, 10);
        EXPECT_EQ(third, u"style 2783") << "labels in the order of their strings";
        EXPECT_TRUE(boxIds().empty());
    }
}

TEST_F(ChoiceDialogs, ListPictureBulletIsCheckedBeforeOk) {
    struct Case {
        const char* label;
        CString path;
        UINT message;  // 0: accepted
    };
    const std::vector<Case> cases = {
        {"empty path", u"", 2829},
        {"missing file", folder / "gone.png", 2839},
        {"no picture", text, 2843},
        {"a png", png, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ZynScript::clear();
        // The boxes of the row before have to go, or boxIds would return them along with the new
        // one.
        ZynScript::ui().clear();
        Probed<CInsertListDlg> dlg;
        // The radio is clicked first because the path field is read-only while the styles are
        // chosen.
        ZynScript::when(CInsertListDlg::IDD)
            .click(CInsertListDlg::kPictureRadioId)
            .setText(CInsertListDlg::kPathId, c.path)
            .ok();
        const INT_PTR result = dlg.DoModal();
        if (c.message) {
            // A refused OK does not end the dialog. The script has no step left after it, and
            // running out of steps closes the dialog with IDCANCEL.
            EXPECT_EQ(result, IDCANCEL) << "the dialog stayed open";
            EXPECT_EQ(boxIds(), std::vector<UINT>{c.message});
        } else {
            EXPECT_EQ(result, IDOK);
            EXPECT_TRUE(boxIds().empty());
            EXPECT_EQ(dlg.GetImgPath(), c.path);
        }
        // The styles take 0 to 9, so 10 stands for the picture bullet. It is returned after a
        // refusal as well, since the type follows the radio and not the outcome of the path check.
        EXPECT_EQ(dlg.GetListType(), 10);
    }
}

TEST_F(ChoiceDialogs, ListRadiosSwitchBetweenTheStylesAndThePath) {
    Probed<CInsertListDlg> dlg;
    std::vector<std::vector<bool>> states;  // list view, browse, material; path read-only
    // Adds one row for each OK, refused or accepted, so the number of rows also tells how often OK
    // was pressed.
    auto snapshot = [&](CInsertListDlg& d) {
        states.push_back({enabled(d, CInsertListDlg::kListViewId), enabled(d, CInsertListDlg::kBrowseId),
                          enabled(d, CInsertListDlg::kMaterialId),
                          (d.GetDlgItem(CInsertListDlg::kPathId)->GetStyle() & ES_READONLY) != 0});
    };
    dlg.beforeOk = snapshot;
    ZynScript::when(CInsertListDlg::IDD).ok();
    ASSERT_EQ(dlg.DoModal(), IDOK);
    ASSERT_EQ(states.size(), 1u);
    EXPECT_EQ(states[0], (std::vector<bool>{true, false, false, true}));

    Probed<CInsertListDlg> picture;
    states.clear();
    picture.beforeOk = snapshot;
    // The first OK comes with an empty path and is refused, which keeps the dialog open and gives
    // the row of the picture state. Going back to the styles makes the second OK succeed, although
    // the path is still empty.
    ZynScript::when(CInsertListDlg::IDD)
        .click(CInsertListDlg::kPictureRadioId)
        .ok()
        .click(CInsertListDlg::kStyleRadioId)
        .ok();
    ASSERT_EQ(picture.DoModal(), IDOK);
    ASSERT_EQ(states.size(), 2u);
    EXPECT_EQ(states[0], (std::vector<bool>{false, true, true, false}));
    EXPECT_EQ(states[1], (std::vector<bool>{true, false, false, true}));
    // The picture radio was left again, so the type is a style index once more, here the first
    // because none was picked.
    EXPECT_EQ(picture.GetListType(), 0);
}

TEST_F(ChoiceDialogs, ListWithoutStyleOnUlOffersOnlyStyles) {
    DocumentType* mobile = zynFindDocumentType(u"i-mode");
    // The test needs a document type whose UL has no STYLE attribute. Where the tables offer none
    // it is skipped rather than failed.
    if (!mobile || DomUtBase::isAttrDefined(mobile, u"UL", u"STYLE")) GTEST_SKIP() << "no type without STYLE on UL";
    CDOMEngineer::install().setTagChkDtd(mobile);
    // Both clicks aim at disabled controls. They are noted as unapplied and the script goes on to
    // OK, which still returns the first style.
    ZynScript::when(CInsertListDlg::IDD).click(CInsertListDlg::kPictureRadioId).click(CInsertListDlg::kBrowseId).ok();
    Probed<CInsertListDlg> dlg;
    std::vector<bool> state;
    dlg.beforeOk = [&](CInsertListDlg& d) {
        state = {enabled(d, CInsertListDlg::kPictureRadioId), enabled(d, CInsertListDlg::kPathId),
                 enabled(d, CInsertListDlg::kBrowseId), enabled(d, CInsertListDlg::kMaterialId)};
    };
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(state, (std::vector<bool>{false, false, false, false}));
    EXPECT_EQ(ZynScript::unapplied().GetSize(), 2) << "the picture radio and browse could not be clicked";
    EXPECT_EQ(dlg.GetListType(), 0);

    // A type that knows STYLE on UL leaves them usable.
    CDOMEngineer::getInstance()->setTagChkDtd(zynFindDocumentType(u"HTML 4.01 Transitional"));
    Probed<CInsertListDlg> loose;
    // The shared state is replaced by a single value here. If this hook did not run, the four
    // values of the first dialog would remain and the comparison would fail.
    loose.beforeOk = [&](CInsertListDlg& d) { state = {enabled(d, CInsertListDlg::kPictureRadioId)}; };
    ZynScript::when(CInsertListDlg::IDD).ok();
    ASSERT_EQ(loose.DoModal(), IDOK);
    EXPECT_EQ(state, std::vector<bool>{true});
}

TEST_F(ChoiceDialogs, BrowseAndMaterialFillThePath) {
    // The folder is stored under 2, the number that the list's browse button is expected to read.
    // Choosing the picture then moves the same entry on to pics/.
    ZynSiteMgr::setInitDir(folder.path(), 2, false);
    // The chooser's answer is queued before the dialog opens, because the click on browse asks for
    // it in the middle of DoModal.
    ZynScript::ui().queueDialog(IDOK, {{u"path", png}});
    ZynScript::when(CInsertListDlg::IDD).click(CInsertListDlg::kPictureRadioId).click(CInsertListDlg::kBrowseId).ok();
    CInsertListDlg list;
    ASSERT_EQ(list.DoModal(), IDOK);
    EXPECT_EQ(list.GetListType(), 10);
    EXPECT_EQ(list.GetImgPath(), png);
    ASSERT_EQ(ZynScript::ui().dialogs().GetSize(), 1);
    const ZynDialogRequest& chooser = ZynScript::ui().dialogs()[0];
    EXPECT_EQ(chooser.kind, u"file-open");
    EXPECT_EQ(chooser.in.at(u"preview"), u"1");
    EXPECT_EQ(chooser.in.at(u"initialDir"), folder.path());
    EXPECT_EQ(ZynSiteMgr::getInitDir(2, false), folder / "pics/") << "the picture's folder is remembered";

    // Without a picker the material button does nothing; with one, kind 8 for the rule.
    ZynScript::ui().clear();
    // No path was ever set, so OK is refused as for an empty one. The count of 0 requests below
    // shows that the material click opened nothing.
    ZynScript::when(CZynInsertHRDlg::IDD).click(CZynInsertHRDlg::kPictureCheckId).click(CZynInsertHRDlg::kMaterialId).ok();
    CZynInsertHRDlg bare;
    EXPECT_EQ(bare.DoModal(), IDCANCEL) << "no path: refused, then the script ran out";
    EXPECT_EQ(ZynScript::ui().dialogs().GetSize(), 0);

    // Installing this is what gives the material button a picker; the script steps below are the
    // same as before.
    CZynTktDialogEngineer::install();
    // Cleared before the new answer is queued, so that the single request checked below is the one
    // from the picker.
    ZynScript::ui().clear();
    ZynScript::ui().queueDialog(IDOK, {{u"path", png}});
    ZynScript::when(CZynInsertHRDlg::IDD).click(CZynInsertHRDlg::kPictureCheckId).click(CZynInsertHRDlg::kMaterialId).ok();
    CZynInsertHRDlg rule;
    ASSERT_EQ(rule.DoModal(), IDOK);
    ASSERT_EQ(ZynScript::ui().dialogs().GetSize(), 1);
    EXPECT_EQ(ZynScript::ui().dialogs()[0].kind, u"material");
    EXPECT_EQ(ZynScript::ui().dialogs()[0].number, 8);
    // 1 goes with the ticked picture box; a dialog left at its defaults returns 0 and an empty
    // path.
    EXPECT_EQ(rule.GetBGOption(), 1);
    EXPECT_EQ(rule.GetBGPath(), png);
}

// ---- Rule ----------------------------------------------------------------------------------

TEST_F(ChoiceDialogs, RuleOkAtOnceGivesTheDefaults) {
    ZynScript::when(CZynInsertHRDlg::IDD).ok();
    Probed<CZynInsertHRDlg> dlg;
    std::vector<bool> state;
    int lower = 0, upper = 0;
    dlg.beforeOk = [&](CZynInsertHRDlg& d) {
        state = {enabled(d, CZynInsertHRDlg::kPathId), enabled(d, CZynInsertHRDlg::kBrowseId),
                 enabled(d, CZynInsertHRDlg::kMaterialId)};
        // The limits are read from the spin control itself. A lower limit of 1 agrees with the
        // rule that OK needs positive sizes.
        d.m_widthSpin.GetRange32(lower, upper);
    };
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.GetWidth(), 100);
    EXPECT_EQ(dlg.GetHeight(), 1);
    // The unit is an index into the unit list, where 1 is percent. The default rule is thus 100
    // percent wide with a height of 1.
    EXPECT_EQ(dlg.GetUnit(), 1);
    EXPECT_EQ(dlg.GetBGOption(), 0);
    EXPECT_TRUE(dlg.GetBGPath().IsEmpty());
    EXPECT_EQ(state, (std::vector<bool>{false, false, false}));
    EXPECT_EQ(lower, 1);
    EXPECT_EQ(upper, 1000);
}

TEST_F(ChoiceDialogs, RuleOkWaitsForPositiveSizes) {
    struct Case {
        const char* label;
        UINT field;
        const char16_t* bad;
    };
    for (const Case& c : {Case{"zero width", CZynInsertHRDlg::kWidthId, u"0"},
                          Case{"empty height", CZynInsertHRDlg::kHeightId, u""},
                          Case{"negative width", CZynInsertHRDlg::kWidthId, u"-3"}}) {
        SCOPED_TRACE(c.label);
        ZynScript::clear();
        ZynScript::ui().clear();
        // The first OK meets a disabled button and is noted as unapplied. Setting the same field
        // to 50 enables the button again, so the second OK ends the dialog: one unapplied step and
        // the result IDOK.
        ZynScript::when(CZynInsertHRDlg::IDD)
            .setText(c.field, c.bad)
            .ok()
            .setText(c.field, u"50")
            .pick(CZynInsertHRDlg::kUnitListId, 0)
            .ok();
        CZynInsertHRDlg dlg;
        ASSERT_EQ(dlg.DoModal(), IDOK);
        ASSERT_EQ(ZynScript::unapplied().GetSize(), 1) << "OK was disabled";
        EXPECT_NE(ZynScript::unapplied()[0].Find(u"disabled"), -1);
        EXPECT_TRUE(boxIds().empty()) << "nothing said while typing";
        // Only the field that was spoiled is compared, since the other one keeps its default.
        EXPECT_EQ(c.field == CZynInsertHRDlg::kWidthId ? dlg.GetWidth() : dlg.GetHeight(), 50);
        EXPECT_EQ(dlg.GetUnit(), 0);
    }
}

TEST_F(ChoiceDialogs, RulePictureIsCheckedBeforeOk) {
    struct Case {
        const char* label;
        CString path;
        // The ids differ from those of the list dialog for the same three faults: 2830, 2840 and
        // 2842 here, 2829, 2839 and 2843 there. 0 means the path is accepted.
        UINT message;
    };
    for (const Case& c : {Case{"empty", u"", 2830}, Case{"missing", folder / "gone.gif", 2840},
                          Case{"no picture", text, 2842}, Case{"png", png, 0}}) {
        SCOPED_TRACE(c.label);
        ZynScript::clear();
        ZynScript::ui().clear();
        // The box is ticked first, because the path field is disabled until then.
        ZynScript::when(CZynInsertHRDlg::IDD)
            .click(CZynInsertHRDlg::kPictureCheckId)
            .setText(CZynInsertHRDlg::kPathId, c.path)
            .ok();
        CZynInsertHRDlg dlg;
        const INT_PTR result = dlg.DoModal();
        if (c.message) {
            EXPECT_EQ(result, IDCANCEL);
            EXPECT_EQ(boxIds(), std::vector<UINT>{c.message});
        } else {
            EXPECT_EQ(result, IDOK);
            EXPECT_EQ(dlg.GetBGPath(), png);
        }
    }
}

// ---- Text file -----------------------------------------------------------------------------

TEST_F(ChoiceDialogs, TextFileKindDecidesTheDefaultAndTheDisabledTypes) {
    using D = CZynInsertFileDlg;
    struct Case {
        const char16_t* path;
        UINT checked;
        std::vector<UINT> disabled;
    };
    // Each radio is visited, so a second checked one or an unexpected disabled one shows up in the
    // comparison.
    const std::vector<UINT> all = {D::kPreformatted, D::kTabTable, D::kLineBreaks, D::kCsvTable,
                                   D::kParagraphs,   D::kMarkup,   D::kMarkupSecond, D::kMarkupBody};
    // None of these paths is created on disk, so the extension has to decide. An extension that is
    // neither markup, text nor CSV, such as .tsv, disables nothing and starts with the
    // preformatted type.
    for (const Case& c : {Case{u"/x/page.html", D::kMarkup, {D::kCsvTable, D::kTabTable}},
                          Case{u"/x/notes.txt", D::kLineBreaks, {D::kMarkup, D::kMarkupSecond, D::kMarkupBody}},
                          Case{u"/x/table.csv", D::kCsvTable, {D::kMarkup, D::kMarkupSecond, D::kMarkupBody}},
                          Case{u"/x/data.tsv", D::kPreformatted, {}}}) {
        SCOPED_TRACE(CString(c.path).toUtf8());
        ZynScript::clear();
        Probed<D> dlg(c.path);
        std::vector<UINT> disabled, checked;
        dlg.beforeOk = [&](D& d) {
            for (UINT id : all) {
                if (!enabled(d, id)) disabled.push_back(id);
                if (d.IsDlgButtonChecked(id) == BST_CHECKED) checked.push_back(id);
            }
        };
        ZynScript::when(D::IDD).ok();
        ASSERT_EQ(dlg.DoModal(), IDOK);
        // The expected ids and the ids found are listed in different orders. Both are sorted so
        // that the comparison is about the set.
        std::vector<UINT> expected = c.disabled;
        std::sort(expected.begin(), expected.end());
        std::sort(disabled.begin(), disabled.end());
        EXPECT_EQ(disabled, expected);
        EXPECT_EQ(checked, std::vector<UINT>{c.checked});
        // The insertion type handed back is the control id of the checked radio.
        EXPECT_EQ(dlg.insertType(), static_cast<int>(c.checked));
    }
}

TEST_F(ChoiceDialogs, TextFileTypeFollowsTheClickedRadio) {
    ZynScript::when(CZynInsertFileDlg::IDD)
        .click(CZynInsertFileDlg::kMarkup)      // disabled for CSV: not taken
        .click(CZynInsertFileDlg::kParagraphs)
        .ok();
    CZynInsertFileDlg dlg(u"/x/table.csv");
    ASSERT_EQ(dlg.DoModal(), IDOK);
    // A CSV file starts with the CSV table type, so this value can only come from the click on the
    // paragraphs radio.
    EXPECT_EQ(dlg.insertType(), static_cast<int>(CZynInsertFileDlg::kParagraphs));
    EXPECT_EQ(ZynScript::unapplied().GetSize(), 1);

    ZynScript::clear();
    ZynScript::when(CZynInsertFileDlg::IDD).click(CZynInsertFileDlg::kMarkupBody).ok();
    // The extension .htm counts as markup like .html; for a text or CSV file this radio would be
    // disabled and the click lost.
    CZynInsertFileDlg markup(u"/x/page.htm");
    ASSERT_EQ(markup.DoModal(), IDOK);
    EXPECT_EQ(markup.insertType(), static_cast<int>(CZynInsertFileDlg::kMarkupBody));
}

// ---- De-facto file -------------------------------------------------------------------------

TEST_F(ChoiceDialogs, DefactoChooserCarriesThePanelChoice) {
    ZynSiteMgr::setInitDir(folder.path(), 0, false);
    struct Case {
        const char* label;
        // The choice is 0 for the first radio and 1 for the second. With firstAvailable 0 the
        // first radio is disabled and a preset of 0 turns into 1, as in the first row.
        int choice, firstAvailable;
        std::function<void()> steps;
        int result;
        bool firstEnabled;
    };
    const std::vector<Case> cases = {
        {"first unavailable", 0, 0, [] {}, 1, false},
        {"first kept", 0, 1, [] {}, 0, true},
        {"second clicked", 0, 1,
         [] { ZynScript::when(CZynInsertDefactoFileDlg::kPanelTemplate).click(CZynInsertDefactoFileDlg::kSecondRadioId); },
         1, true},
        {"first clicked", 1, 1,
         [] { ZynScript::when(CZynInsertDefactoFileDlg::kPanelTemplate).click(CZynInsertDefactoFileDlg::kFirstRadioId); },
         0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ZynScript::clear();
        ZynScript::ui().clear();
        // The panel's window no longer exists when DoModal returns, so the state of the radio is
        // taken during initialisation. The base class runs first because it is what sets that
        // state.
        struct Watched : CZynInsertDefactoFileDlg {
            using CZynInsertDefactoFileDlg::CZynInsertDefactoFileDlg;
            bool firstEnabled = false;
            BOOL OnInitDialog() override {
                const BOOL r = CZynInsertDefactoFileDlg::OnInitDialog();
                firstEnabled = GetDlgItem(kFirstRadioId)->IsWindowEnabled() != FALSE;
                return r;
            }
        } dlg(L"Pages (*.html)|*.html||", c.choice, c.firstAvailable);
        // The steps are tied to the panel's template, not to the chooser, and have to be queued
        // before the chooser opens.
        c.steps();
        ZynScript::ui().queueDialog(IDOK, {{u"path", png}});
        ASSERT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(dlg.m_nChoice, c.result);
        // A click that found no usable radio would otherwise go unnoticed in the rows where the
        // preset already equals the result.
        for (int i = 0; i < ZynScript::unapplied().GetSize(); ++i) ADD_FAILURE() << ZynScript::unapplied()[i].toUtf8();
        EXPECT_EQ(dlg.firstEnabled, c.firstEnabled);
        EXPECT_EQ(dlg.GetPathName(), png);
        ASSERT_EQ(ZynScript::ui().dialogs().GetSize(), 1);
        const ZynDialogRequest& request = ZynScript::ui().dialogs()[0];
        // The request carries the flags as decimal text, so they are parsed before single bits can
        // be tested.
        const DWORD flags = static_cast<DWORD>(std::stoul(request.in.at(u"flags").toUtf8()));
        // The mask is 0x1000 for must-exist, 0x800000 for sizing, 0x80000 for explorer and 0x40
        // for the template. Masking first lets other flags be set without failing the test.
        EXPECT_EQ(flags & 0x881040u, 0x881040u) << "must-exist, sizing, explorer and the panel";
        EXPECT_EQ(request.in.at(u"title"), u"Open");
        EXPECT_EQ(request.in.at(u"initialDir"), folder.path());
        EXPECT_EQ(request.in.at(u"filter"), u"Pages (*.html)|*.html||");
        EXPECT_EQ(request.in.at(u"template"), u"1491");
        // The request has to carry the choice as it stands after the panel's clicks, the same
        // value that m_nChoice holds afterwards.
        EXPECT_EQ(request.in.at(u"choice"), c.result == 0 ? u"0" : u"1");
        EXPECT_EQ(dlg.GetSafeHwnd(), nullptr) << "the panel is gone with the chooser";
    }
}

}  // namespace

namespace {

// The dialogs with the shipped resource file alone: nothing of theirs made up by the test.
class ShippedChoiceDialogs : public ::testing::Test {
protected:
    void SetUp() override {
        ZynProcessState::resetAll();
        CString error;
        ASSERT_TRUE(ZynResources::loadFile(CString::fromUtf8(ZYN_SOURCE_DIR "/resources/zynedit.xml"), &error))
            << error.toUtf8();
    }
    void TearDown() override { ZynProcessState::resetAll(); }
};

// Finds a number sign followed by a digit, as in "#2783", the mark of a text that was not
// resolved. The bound i + 1 keeps the second character in range, so an empty text gives false and
// the callers test for that separately.
bool holdsResourceNumber(const CString& text) {
    for (int i = 0; i + 1 < text.GetLength(); ++i)
        if (text[i] == u'#' && text[i + 1] >= u'0' && text[i + 1] <= u'9') return true;
    return false;
}

}  // namespace

// The style list shows the ten shipped styles by their texts, and OK hands back the one
// picked (the numbered list among them, string 2816, fifth).
TEST_F(ShippedChoiceDialogs, TheListDialogOffersItsStylesAndReturnsThePickedOne) {
    // The first, a middle and the last index, so an offset by one at either end would show.
    for (int picked : {0, 4, 9}) {
        SCOPED_TRACE(picked);
        ZynScript::clear();
        ZynScript::ui().clear();
        Probed<CInsertListDlg> dlg;
        std::vector<CString> labels;
        dlg.beforeOk = [&](CInsertListDlg& d) {
            auto* list = static_cast<CListCtrl*>(d.GetDlgItem(CInsertListDlg::kListViewId));
            for (int i = 0; i < list->GetItemCount(); ++i) labels.push_back(list->GetItemText(i, 0));
        };
        ZynScript::when(CInsertListDlg::IDD).pick(CInsertListDlg::kListViewId, picked).ok();
        ASSERT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(ZynScript::ui().boxes().GetSize(), 0) << "no refusal";
        EXPECT_EQ(dlg.GetListType(), picked);
        ASSERT_EQ(labels.size(), 10u);
        for (std::size_t i = 0; i < labels.size(); ++i) {
            // The labels are compared with the strings of the resource file by position, which
            // ties the index returned by the dialog to the style that the user reads beside it.
            EXPECT_EQ(labels[i], zyntest::resourceString(CInsertListDlg::kLabelIds[i])) << i;
            EXPECT_FALSE(labels[i].IsEmpty() || holdsResourceNumber(labels[i])) << labels[i].toUtf8();
        }
        EXPECT_EQ(labels[4], zyntest::resourceString(2816));
    }
}

// The rule's unit list shows the shipped units, the second (percent) chosen at first.
TEST_F(ShippedChoiceDialogs, TheRuleDialogListsItsUnitsByText) {
    Probed<CZynInsertHRDlg> dlg;
    std::vector<CString> units;
    dlg.beforeOk = [&](CZynInsertHRDlg& d) {
        auto* list = static_cast<CComboBox*>(d.GetDlgItem(CZynInsertHRDlg::kUnitListId));
        // The entries are copied while the dialog is open, since its list is gone after DoModal.
        for (int i = 0; i < list->GetCount(); ++i) {
            CString text;
            list->GetLBText(i, text);
            units.push_back(text);
        }
    };
    ZynScript::when(CZynInsertHRDlg::IDD).ok();
    ASSERT_EQ(dlg.DoModal(), IDOK);
    // The order matters as well as the texts: GetUnit returns the position in this list, 0 for
    // pixels and 1 for percent.
    EXPECT_EQ(units, (std::vector<CString>{zyntest::resourceString(2213), zyntest::resourceString(2237)}));
    for (const CString& unit : units) EXPECT_FALSE(unit.IsEmpty() || holdsResourceNumber(unit)) << unit.toUtf8();
    EXPECT_EQ(dlg.GetUnit(), 1);
}
