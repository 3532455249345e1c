// The table dialog, driven through the window layer's script: the size limits and their
// messages, the number check, the live preview (its size cap, header row, style
// attributes, classes and style links), the EZweb mode, the style catalogue, the option
// defaults and the private folder the preview page is written in.
#include "insertion/InsertTableDlg.h"

#include "platform/common/VykCommon.h"
#include "platform/dom/Document.h"
#include "platform/dom/DocumentType.h"
#include "platform/dom/Element.h"
#include "platform/dom/NodeList.h"
#include "platform/domutil/DomUtBase.h"
#include "platform/files/ZynTempFile.h"
#include "platform/scriptdata/CZynTableXmlData.h"
#include "platform/thumbnail/CZynPreviewWnd2.h"
#include "platform/toolkit/Engineers.h"
#include "platform/windows/ListBoxCtrl.h"
#include "platform/windows/PaintDC.h"
#include "platform/windows/ProcessState.h"
#include "platform/windows/Resources.h"
#include "platform/windows/Script.h"

#include "../platform/files/TempFolder.h"

#include "support/DialogProbe.h"
#include "support/TestPrint.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

using zyntest::TempFolder;

namespace {

using zyntest::Probed;

// The count is a parameter so that a test can make an entry with too few or too many classes.
// styleXml("Blue", "blue", "b", 10) gives the classes b0 to b9, while a count of 9 stops at x8 for
// the broken style. Nothing is escaped, so the arguments must be plain text that XML accepts as it
// stands.
std::string styleXml(const char* name, const char* id, const char* prefix, int count) {
    std::string xml = std::string("  <style name=\"") + name + "\" id=\"" + id + "\">\n";
    for (int i = 0; i < count; ++i) xml += std::string("    <class>") + prefix + std::to_string(i) + "</class>\n";
    return xml + "  </style>\n";
}

// Gives the list that a style made by styleXml with the same prefix and a count of 10 must load
// back as, in the same order. The ten here and the ten there have to change together.
CStringArray classes(const char* prefix) {
    CStringArray out;
    for (int i = 0; i < 10; ++i) out.Add(CString::fromUtf8(prefix + std::to_string(i)));
    return out;
}

// Copying into a std::vector lets EXPECT_EQ compare two lists element by element and print both
// when they differ.
std::vector<CString> toVector(const CStringArray& a) {
    std::vector<CString> v;
    for (int i = 0; i < a.GetSize(); ++i) v.push_back(a[i]);
    return v;
}

// A null root gives -1, so a table that was not found cannot be mistaken for a table that holds no
// such tag, which gives 0.
int countOf(Node* root, const char16_t* tag) { return root ? root->getElementsByTagName(tag).getLength() : -1; }

// Each test starts from a reset process, the real resource file and a small catalogue of its own.
// Of its three styles "Broken" has only nine classes and is left out of the list, so list index 0
// is Plain and index 1 is Blue. Tests that pick index 1 rely on this.
class TableDialog : public ::testing::Test {
protected:
    void SetUp() override {
        // The reset has to come first: the resources, the product folder and the engineers set
        // below are process-wide state, and a later reset would throw them away again.
        ZynProcessState::resetAll();
        CString error;
        ASSERT_TRUE(ZynResources::loadFile(CString::fromUtf8(ZYN_SOURCE_DIR "/resources/zynedit.xml"), &error))
            << error.toUtf8();
        // The broken style stands between the two good ones on purpose. Blue is third in the file
        // but second in the list, so picking index 1 also shows that the list and the catalogue
        // agree on numbering after a style is skipped.
        folder.write("product/tablestyles.xml", "<?xml version=\"1.0\"?>\n<tablestyles>\n" +
                                                     styleXml("Plain", "plain", "p", 10) +
                                                     styleXml("Broken", "broken", "x", 9) +
                                                     styleXml("Blue", "blue", "b", 10) + "</tablestyles>\n");
        CVykCommon::setProductFolder(44, folder / "product/");
        CParamEngineer::install().tempDirectory = folder / "tmp/";
        // The preview's private folder goes under this temporary folder, so it must exist before a
        // dialog opens. Keeping it inside the test's own folder also keeps one test's preview page
        // away from another's.
        std::filesystem::create_directories(folder.native("tmp"));
    }
    void TearDown() override { ZynProcessState::resetAll(); }
    // Lists the ids of the message boxes in the order they were shown. The boxes pile up until
    // ZynScript::ui().clear(), so a test that loops over cases clears them at the top of each
    // round.
    std::vector<UINT> boxIds() {
        std::vector<UINT> ids;
        for (int i = 0; i < ZynScript::ui().boxes().GetSize(); ++i) ids.push_back(ZynScript::ui().boxes()[i].id);
        return ids;
    }
    // The id must belong to a control of the open dialog, because the pointer is used without a
    // check. That is why it is called from beforeOk, while the controls still exist.
    static bool enabled(CWnd& dlg, UINT id) { return dlg.GetDlgItem(id)->IsWindowEnabled() != FALSE; }

    // As a member of the fixture it is destroyed after TearDown has run, so the files are still
    // there while the process state that points at them is reset.
    TempFolder folder;
};

// The limits count cells, not rows or columns. 40 x 49 is 1960 and passes silently, 50 x 40 is
// 2000 and is asked about with box 1714, and 100 x 100 is 10000 and is refused with box 1715. A
// declined question and a refusal both end in IDCANCEL although the script pressed OK.
TEST_F(TableDialog, SizeLimitsRefuseAskOrPass) {
    struct Case {
        const char* label;
        int rows, cols;
        int answer;       // to the question, when one is asked
        INT_PTR result;
        std::vector<UINT> boxes;
        // Null stands for a case that shows no box, which also skips the checks that read the
        // first box.
        const char16_t* number;  // shown in the box
    };
    const std::vector<Case> cases = {
        {"refused", 100, 100, 0, IDCANCEL, {1715}, u"10000"},
        {"confirmed", 50, 40, IDYES, IDOK, {1714}, u"2000"},
        {"declined", 50, 40, IDNO, IDCANCEL, {1714}, u"2000"},
        {"small", 40, 49, 0, IDOK, {}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ZynScript::clear();
        ZynScript::ui().clear();
        if (c.answer) ZynScript::ui().queueAnswer(c.answer);
        CInsertTableDlg dlg;
        dlg.m_nRows = c.rows;
        dlg.m_nCols = c.cols;
        ZynScript::when(CInsertTableDlg::IDD).ok();
        EXPECT_EQ(dlg.DoModal(), c.result);
        EXPECT_EQ(boxIds(), c.boxes);
        if (c.number) {
            EXPECT_NE(ZynScript::ui().boxes()[0].text.Find(c.number), -1) << ZynScript::ui().boxes()[0].text.toUtf8();
            // Masking with MB_YESNO leaves out the icon bits. The question must offer yes and no,
            // while the refusal has nothing to answer and so must give 0 here.
            EXPECT_EQ(ZynScript::ui().boxes()[0].type & MB_YESNO, c.boxes[0] == 1714 ? MB_YESNO : 0u);
        }
    }
}

TEST_F(TableDialog, TheChosenStyleIsTakenAlsoForAConfirmedLargeTable) {
    // 3 x 40 is 120 cells and goes straight through, while 50 x 40 is 2000 and takes the path with
    // the question. Both paths must copy the chosen style's id and classes into the dialog's
    // members before it closes.
    for (int rows : {3, 50}) {
        SCOPED_TRACE(rows);
        ZynScript::clear();
        ZynScript::ui().clear();
        ZynScript::ui().queueAnswer(IDYES);
        CInsertTableDlg dlg;
        dlg.m_nRows = rows;
        dlg.m_nCols = 40;
        ZynScript::when(CInsertTableDlg::IDD).pick(CInsertTableDlg::kStyleListId, 1).ok();
        ASSERT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(dlg.m_strTableId, u"blue") << "the broken style is not listed";
        EXPECT_EQ(toVector(dlg.m_tableClasses), toVector(classes("b")));
    }
}

// The two kinds of bad input are treated differently. A 0 brings up box 2121 and is replaced by 1,
// while text that is no number shows no box but disables OK and the style options until a number
// is typed. The two script steps made in that time are recorded as unapplied.
TEST_F(TableDialog, ZeroIsReplacedByOneAndUnreadableNumbersDisableOk) {
    ZynScriptedUiHandler& ui = ZynScript::ui();
    Probed<CInsertTableDlg> dlg;
    dlg.m_nRows = 3;
    dlg.m_nCols = 4;
    std::vector<bool> state;  // OK, 24153, 24533, 24155, 24496, 24544
    CString colsShown;
    // The controls can only be read while the window is open, hence the hook. The list is
    // assigned, not appended to, so it holds the state of the last run, after the 7 has brought
    // the options back.
    dlg.beforeOk = [&](CInsertTableDlg& d) {
        state = {enabled(d, IDOK), enabled(d, CInsertTableDlg::kCheck24153Id),
                 enabled(d, CInsertTableDlg::kUseStyleId), enabled(d, CInsertTableDlg::kBorderId),
                 enabled(d, CInsertTableDlg::kStyleListId), enabled(d, CInsertTableDlg::kHeaderRowId)};
        d.GetDlgItemText(CInsertTableDlg::kColsId, colsShown);
    };
    ZynScript::when(CInsertTableDlg::IDD)
        .setText(CInsertTableDlg::kColsId, u"0")
        .setText(CInsertTableDlg::kRowsId, u"x")
        .click(CInsertTableDlg::kUseStyleId)  // disabled while the number is bad
        .ok()                                 // disabled too
        .setText(CInsertTableDlg::kRowsId, u"7")
        .ok();
    ASSERT_EQ(dlg.DoModal(), IDOK);
    ASSERT_EQ(ui.boxes().GetSize(), 1);
    EXPECT_EQ(ui.boxes()[0].id, 2121u);
    // The count is asserted, not merely expected, because the next two lines index both entries.
    ASSERT_EQ(ZynScript::unapplied().GetSize(), 2);
    EXPECT_NE(ZynScript::unapplied()[0].Find(u"disabled"), -1);
    EXPECT_NE(ZynScript::unapplied()[1].Find(u"disabled"), -1);
    EXPECT_EQ(dlg.m_nCols, 1) << "the field edited took 1";
    EXPECT_EQ(colsShown, u"1");
    EXPECT_EQ(dlg.m_nRows, 7);
    // Use style starts at 1, so a click that had got through would have left 0 here.
    EXPECT_EQ(dlg.m_bUseStyle, 1) << "the click while disabled changed nothing";
    // Use style is on by default: the border box stays off when the options come back.
    EXPECT_EQ(state, (std::vector<bool>{true, true, true, false, true, true}));
}

// Opened on its defaults, 0 rows and 0 columns: the first number typed is kept and the
// other field, still 0, is the one put to 1, so both numbers typed reach the table.
TEST_F(TableDialog, RowsAndColumnsTypedOnTheDefaultsMakeThatTable) {
    struct Case {
        const char* label;
        UINT first, second;
        const char16_t *firstText, *secondText;
    };
    const Case cases[] = {
        {"rows first", CInsertTableDlg::kRowsId, CInsertTableDlg::kColsId, u"3", u"4"},
        {"columns first", CInsertTableDlg::kColsId, CInsertTableDlg::kRowsId, u"4", u"3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ZynScript::clear();
        ZynScript::ui().clear();
        Probed<CInsertTableDlg> dlg;
        ASSERT_EQ(dlg.m_nRows, 0);
        ASSERT_EQ(dlg.m_nCols, 0);
        // Despite their names these do not follow the typing order: firstShown takes the rows
        // field and secondShown the columns field in both cases. That is why 3 and 4 are expected
        // below whichever field was typed first.
        CString firstShown, secondShown;
        std::vector<int> counts;
        dlg.beforeOk = [&](CInsertTableDlg& d) {
            d.GetDlgItemText(CInsertTableDlg::kRowsId, firstShown);
            d.GetDlgItemText(CInsertTableDlg::kColsId, secondShown);
            Document* doc = d.previewWindow()->getDomDocument();
            // A fatal assertion inside a lambda leaves only the lambda, not the test. If it fails,
            // counts stays empty and the comparison after DoModal fails as well.
            ASSERT_NE(doc, nullptr);
            Node* table = doc->getElementsByTagName(u"TABLE").item(0);
            // Header and body cells are added together, so the total is 3 x 4 = 12 whether or not
            // the first row is a header row.
            counts = {countOf(table, u"TR"), countOf(table, u"TH") + countOf(table, u"TD")};
        };
        // With rows typed first, the 3 is kept and the columns go from 0 to 1 with one box. The 4
        // then replaces that 1, and since neither field is 0 any more no second box comes up.
        ZynScript::when(CInsertTableDlg::IDD).setText(c.first, c.firstText).setText(c.second, c.secondText).ok();
        ASSERT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(dlg.m_nRows, 3);
        EXPECT_EQ(dlg.m_nCols, 4);
        EXPECT_EQ(firstShown, u"3");
        EXPECT_EQ(secondShown, u"4");
        EXPECT_EQ(counts, (std::vector<int>{3, 12})) << "the preview shows the table returned";
        // The other field's 0 is refused once, when the first number is typed.
        EXPECT_EQ(boxIds(), (std::vector<UINT>{2121u}));
    }
}

// Each direction is capped at ten on its own, so 4 x 12 is drawn as 4 x 10. Only the preview is
// cut down; the cap does not touch the size the user asked for.
TEST_F(TableDialog, ThePreviewShowsAtMostTenByTenWithTheChosenLook) {
    struct Case {
        const char* label;
        int rows, cols;
        bool header, useStyle, border;
        int previewRows, previewCols;
    };
    const std::vector<Case> cases = {
        {"large table capped, header, style", 30, 30, true, true, true, 10, 10},
        {"small, no header, border", 2, 3, false, false, true, 2, 3},
        {"no border", 4, 12, false, false, false, 4, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ZynScript::clear();
        ZynScript::ui().clear();
        // The options are set before the dialog is constructed, so it makes no difference whether
        // the constructor or the opening of the window reads them.
        COptionEngineer& options = COptionEngineer::install();
        options.tableHeaderRow = c.header ? 1 : 0;
        options.tableUseStyle = c.useStyle ? 1 : 0;
        options.tableBorder = c.border ? 1 : 0;
        ZynScript::ui().queueAnswer(IDYES);
        Probed<CInsertTableDlg> dlg;
        dlg.m_nRows = c.rows;
        dlg.m_nCols = c.cols;
        std::vector<int> counts;
        std::vector<std::u16string> attrs;
        CString tableClass;
        dlg.beforeOk = [&](CInsertTableDlg& d) {
            Document* doc = d.previewWindow()->getDomDocument();
            ASSERT_NE(doc, nullptr) << "the preview loaded its page";
            NodeList tables = doc->getElementsByTagName(u"TABLE");
            ASSERT_EQ(tables.getLength(), 1);
            Node* table = tables.item(0);
            auto* element = static_cast<Element*>(table);
            counts = {countOf(table, u"TR"), countOf(table, u"TH"), countOf(table, u"TD")};
            for (const char16_t* name : {u"width", u"height", u"border", u"cellspacing", u"cellpadding"})
                attrs.push_back(element->getAttribute(name));
            tableClass = CString(element->getAttribute(u"class"));
        };
        ZynScript::when(CInsertTableDlg::IDD).ok();
        ASSERT_EQ(dlg.DoModal(), IDOK);
        // The header row is the first of the previewed rows, not an extra one. For 30 x 30 with a
        // header that makes 10 rows, 10 TH cells and 10 x 10 - 10 = 90 TD cells.
        const int headerCells = c.header ? c.previewCols : 0;
        EXPECT_EQ(counts, (std::vector<int>{c.previewRows, headerCells, c.previewRows * c.previewCols - headerCells}));
        // With a style the border is 0 even though the case turns the border option on, and
        // spacing and padding are set to 0 and 2. Without a style the border follows the option
        // and the other two attributes are absent, which getAttribute reports as an empty string.
        if (c.useStyle)
            EXPECT_EQ(attrs, (std::vector<std::u16string>{u"100%", u"100%", u"0", u"0", u"2"}));
        else
            EXPECT_EQ(attrs, (std::vector<std::u16string>{u"100%", u"100%", c.border ? u"1" : u"0", u"", u""}));
        EXPECT_EQ(tableClass, c.useStyle ? u"p0" : u"") << "the first style's classes go on only with use style";
        EXPECT_EQ(dlg.m_bHeaderRow, c.header ? 1 : 0);
    }
}

// The page is refreshed on every change, so a link added per refresh without regard to those
// already there would show up several times by the time OK is pressed. Clicking use style twice
// turns it off and on again, so the run also passes through the state without a style.
TEST_F(TableDialog, ThePreviewLinksTheStyleSheetsAndTheTableCssOnce) {
    for (bool noDefault : {false, true}) {
        SCOPED_TRACE(noDefault);
        ZynScript::clear();
        Probed<CInsertTableDlg> dlg;
        dlg.m_nRows = 2;
        dlg.m_nCols = 2;
        dlg.m_bNoDefaultCss = noDefault;
        dlg.m_styleSheets.Add(u"first.css");
        dlg.m_styleSheets.Add(u"second.css");
        std::vector<std::u16string> links;
        int loads = 0;
        dlg.beforeOk = [&](CInsertTableDlg& d) {
            loads = d.previewWindow()->loadCount();
            NodeList list = d.previewWindow()->getDomDocument()->getElementsByTagName(u"LINK");
            for (int i = 0; i < list.getLength(); ++i) {
                auto* link = static_cast<Element*>(list.item(i));
                links.push_back(link->getAttribute(u"HREF") + u"|" + link->getAttribute(u"ID"));
            }
        };
        ZynScript::when(CInsertTableDlg::IDD)
            .click(CInsertTableDlg::kHeaderRowId)
            .click(CInsertTableDlg::kUseStyleId)
            .click(CInsertTableDlg::kUseStyleId)
            .setText(CInsertTableDlg::kRowsId, u"5")
            .pick(CInsertTableDlg::kStyleListId, 1)
            .ok();
        ASSERT_EQ(dlg.DoModal(), IDOK);
        // The script makes five changes before OK. The check is a lower bound, which leaves room
        // for the load made on opening.
        EXPECT_GE(loads, 5) << "refreshed on every change";
        // The sheets come out with the last one added first, and the table style sheet follows
        // them. Its ID tells it apart from the caller's sheets, whose ID is empty. With
        // m_bNoDefaultCss set it is left out and the other two stay.
        std::vector<std::u16string> expected = {u"second.css|", u"first.css|"};
        if (!noDefault) expected.push_back(u"file://" + (folder / "product/tablestyles.css").str() + u"|ZYN_TABLE_CSS_ID_");
        EXPECT_EQ(links, expected);
    }
}

TEST_F(TableDialog, TheShippedResourcesNameTheCatalogueAndItsStyleSheet) {
    CString error;
    // SetUp has already loaded this file. Clearing first makes sure the names looked up below come
    // from this load alone.
    ZynResources::clear();
    ASSERT_TRUE(ZynResources::loadFile(CString::fromUtf8(ZYN_SOURCE_DIR "/resources/zynedit.xml"), &error));
    ASSERT_NE(ZynResources::findString(CInsertTableDlg::kCatalogueName), nullptr);
    ASSERT_NE(ZynResources::findString(CInsertTableDlg::kStyleSheetName), nullptr);
    Probed<CInsertTableDlg> dlg;
    dlg.m_nRows = 2;
    dlg.m_nCols = 2;
    // Starting at -1 tells a hook that never ran from a style list that is really empty.
    int styles = -1;
    std::vector<std::u16string> links;
    dlg.beforeOk = [&](CInsertTableDlg& d) {
        styles = static_cast<int>(d.SendDlgItemMessage(CInsertTableDlg::kStyleListId, LB_GETCOUNT));
        NodeList list = d.previewWindow()->getDomDocument()->getElementsByTagName(u"LINK");
        for (int i = 0; i < list.getLength(); ++i) links.push_back(static_cast<Element*>(list.item(i))->getAttribute(u"HREF"));
    };
    ZynScript::when(CInsertTableDlg::IDD).ok();
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(styles, 2) << "Plain and Blue; Broken lacks a class";
    const std::u16string sheet = u"file://" + (folder / "product").str() + u"/" + ZynResources::getString(CInsertTableDlg::kStyleSheetName).GetString();
    EXPECT_EQ(links, std::vector<std::u16string>{sheet});
}

// Use style is on by default and the 24153 option is set to 1 here, so both zeros expected at the
// end show values being cleared by the mode, not values that were off from the start.
TEST_F(TableDialog, EzwebModeClearsAndDisablesTheStyleOptions) {
    DocumentType* ezweb = zynFindDocumentType(u"EZweb");
    ASSERT_NE(ezweb, nullptr);
    ASSERT_TRUE(DomUtBase::is_ezweb_mode(ezweb));
    CDOMEngineer::install().setTagChkDtd(ezweb);
    COptionEngineer& options = COptionEngineer::install();
    options.tableCheck24153Default = 1;
    Probed<CInsertTableDlg> dlg;
    dlg.m_nRows = 2;
    dlg.m_nCols = 2;
    std::vector<bool> state;
    dlg.beforeOk = [&](CInsertTableDlg& d) {
        for (UINT id : {CInsertTableDlg::kCheck24153Id, CInsertTableDlg::kUseStyleId, CInsertTableDlg::kBorderId,
                        CInsertTableDlg::kStyleListId})
            state.push_back(enabled(d, id));
    };
    ZynScript::when(CInsertTableDlg::IDD).ok();
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(state, (std::vector<bool>{false, false, false, false}));
    EXPECT_EQ(dlg.m_nCheck24153, 0);
    EXPECT_EQ(dlg.m_bUseStyle, 0);
    EXPECT_EQ(dlg.m_bBorder, 0);
}

// An option counts as on only when it equals 1. The values 2 and 7 would be true as plain
// conditions, yet they must leave the border and the header row off.
TEST_F(TableDialog, OptionDefaultsAreOnExactlyWhenOne) {
    COptionEngineer& options = COptionEngineer::install();
    options.tableBorder = 2;
    options.tableCheck24153Default = 1;
    options.tableCheck24565Default = 1;
    options.tableUseStyle = 0;
    options.tableHeaderRow = 7;
    CInsertTableDlg dlg;
    dlg.m_nRows = 1;
    dlg.m_nCols = 1;
    ZynScript::when(CInsertTableDlg::IDD).setText(CInsertTableDlg::kText21682Id, u"caption").ok();
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_bBorder, 0);
    EXPECT_EQ(dlg.m_nCheck24153, 1);
    EXPECT_EQ(dlg.m_nCheck24565, 1);
    EXPECT_EQ(dlg.m_bUseStyle, 0);
    EXPECT_EQ(dlg.m_bHeaderRow, 0);
    EXPECT_EQ(dlg.m_strText21682, u"caption");
}

TEST_F(TableDialog, ThePreviewPageIsWrittenInAFolderOnlyTheUserReaches) {
    CInsertTableDlg dlg;
    dlg.m_nRows = 2;
    dlg.m_nCols = 2;
    ZynScript::when(CInsertTableDlg::IDD).ok();
    ASSERT_EQ(dlg.DoModal(), IDOK);
    const CString path = dlg.previewPath();
    ASSERT_FALSE(path.IsEmpty());
    // The tail is 16 characters long including the slash, so the whole file name is compared and
    // not just its ending.
    EXPECT_EQ(path.Right(16), u"/_table_sty.html");
    const std::string dir = std::filesystem::path(path.toUtf8()).parent_path().string();
    struct stat info {};
    // lstat does not follow links, so a link to a folder in this place would fail the S_ISDIR
    // check instead of passing as the folder it points at.
    ASSERT_EQ(::lstat(dir.c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    // The mask drops the file type bits. 0700 means that the owner has full access and group and
    // others have none.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_TRUE(std::filesystem::is_regular_file(path.toUtf8()));
}

TEST_F(TableDialog, APlantedLinkOrAnOpenFolderIsNeverUsed) {
    const std::string uid = std::to_string(::getuid());
    // A link where the private folder belongs, pointing at a folder someone else chose.
    std::filesystem::create_directories(folder.native("elsewhere"));
    // The name has to match what the dialog builds for itself under the temporary folder,
    // zynedit-preview- followed by the user id. The target is a real folder, so writing through
    // the link would succeed and leave a file behind for the check below to find.
    std::filesystem::create_directory_symlink(folder.native("elsewhere"), folder.native(("tmp/zynedit-preview-" + uid).c_str()));
    {
        CInsertTableDlg dlg;
        dlg.m_nRows = 2;
        dlg.m_nCols = 2;
        ZynScript::when(CInsertTableDlg::IDD).ok();
        // Doing without a preview page must not stop the user from inserting the table, so the
        // dialog still ends with IDOK.
        ASSERT_EQ(dlg.DoModal(), IDOK);
        EXPECT_TRUE(dlg.previewPath().IsEmpty());
        EXPECT_TRUE(std::filesystem::is_empty(folder.native("elsewhere"))) << "nothing written through the link";
    }
    // A folder others may read is no private folder either.
    const CString parent = folder / "open";
    // privateFolder adds a hyphen and the user id to the name it is given, so this is the folder
    // that the name "shared" leads to. The mode is then set by chmod because the one given at
    // creation depends on the umask.
    std::filesystem::create_directories(folder.native(("open/shared-" + uid).c_str()));
    ::chmod(folder.native(("open/shared-" + uid).c_str()).c_str(), 0755);
    EXPECT_TRUE(ZynTempFile::privateFolder(parent, u"shared").IsEmpty());
    // Nothing exists under this name yet, so the folder is created and its path returned. That
    // shows the refusal above is due to the folder's mode and not to the parent.
    EXPECT_FALSE(ZynTempFile::privateFolder(parent, u"fresh").IsEmpty());
    EXPECT_TRUE(ZynTempFile::privateFolder(u"", u"x").IsEmpty());
}

// Ten is an exact number: a style with eleven classes is dropped just like one without a name, and
// only "One" is left.
TEST(TableCatalogue, StylesNeedANameAndTenClasses) {
    TempFolder folder;
    const CString good = folder.write("a.xml", "<tablestyles>" + styleXml("One", "1", "o", 10) +
                                                   styleXml("", "noname", "n", 10) +
                                                   styleXml("Eleven", "11", "e", 11) + "</tablestyles>");
    CZynTableXmlData data(good);
    ASSERT_TRUE(data.IsOK());
    ASSERT_EQ(data.GetTblNumber(), 1);
    EXPECT_EQ(data.GetNthTblName(0), u"One");
    EXPECT_EQ(data.GetTableID(0), u"1");
    CStringArray got;
    EXPECT_TRUE(data.GetAllTblClass(0, got));
    EXPECT_EQ(toVector(got), toVector(classes("o")));
    // With one style loaded, index 1 is already out of range. The call fails and also empties the
    // array, so the classes from the successful call before it do not linger.
    EXPECT_FALSE(data.GetAllTblClass(1, got));
    EXPECT_EQ(got.GetSize(), 0);
    EXPECT_TRUE(data.GetNthTblName(-1).IsEmpty());

    // These are XML that breaks off inside a tag, well-formed XML with the wrong root element, and
    // an empty file.
    for (const char* bad : {"<tablestyles><style", "<other/>", ""}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(CZynTableXmlData(folder.write("bad.xml", bad)).IsOK());
    }
    EXPECT_FALSE(CZynTableXmlData(folder / "missing.xml").IsOK());
    EXPECT_FALSE(CZynTableXmlData(folder.path()).IsOK()) << "a folder is no catalogue";
}

}  // namespace

// A stock install: the product data put into an empty product root by the install step and
// the resource file as it ships, nothing set by hand. The dialog lists the shipped styles,
// the preview links the shipped style sheet and the style's classes go on the table.
TEST(TableDialogStock, TheShippedStylesAreListedAndTheirClassesAttached) {
    // There is no fixture here, so the test resets the process state itself, at the start and
    // again at the end.
    ZynProcessState::resetAll();
    TempFolder root;
    // The single quotes keep a path with spaces as one argument for the shell. The output is
    // discarded, so the exit status is the only sign that the install step failed.
    const std::string install = "'" ZYN_SOURCE_DIR "/scripts/install-product-data' '" + root.path().toUtf8() + "' >/dev/null";
    ASSERT_EQ(std::system(install.c_str()), 0);
    // Only the root is set, and the product folder is worked out from it: number 44 becomes
    // folder44 beneath the root, as the link expected below shows.
    CVykCommon::setProductRoot(root.path());
    CString error;
    ASSERT_TRUE(ZynResources::loadFile(CString::fromUtf8(ZYN_SOURCE_DIR "/resources/zynedit.xml"), &error))
        << error.toUtf8();
    CParamEngineer::install().tempDirectory = root / "tmp/";
    std::filesystem::create_directories(root.native("tmp"));

    // The catalogue is also loaded directly, from the same folder and resource name, to serve as
    // the yardstick for the dialog. The test then needs no style names or counts of its own and
    // keeps working when the shipped styles change.
    const CZynTableXmlData shipped(CVykCommon::getProductFolder(44, 0) + ZynResources::getString(2435));
    ASSERT_TRUE(shipped.IsOK());
    // The script picks index 1, so at least two styles are needed.
    ASSERT_GT(shipped.GetTblNumber(), 1);
    CStringArray second;
    ASSERT_TRUE(shipped.GetAllTblClass(1, second));

    Probed<CInsertTableDlg> dlg;
    dlg.m_nRows = 3;
    dlg.m_nCols = 2;
    int listed = 0;
    std::vector<std::u16string> tableCss;
    std::u16string previewClass;
    dlg.beforeOk = [&](CInsertTableDlg& d) {
        listed = static_cast<CListBox*>(d.GetDlgItem(CInsertTableDlg::kStyleListId))->GetCount();
        NodeList links = d.previewWindow()->getDomDocument()->getElementsByTagName(u"LINK");
        for (int i = 0; i < links.getLength(); ++i) {
            auto* link = static_cast<Element*>(links.item(i));
            if (link->getAttribute(u"ID") == u"ZYN_TABLE_CSS_ID_") tableCss.push_back(link->getAttribute(u"HREF"));
        }
        // Without a preview table the string stays empty and the comparison with the style's first
        // class fails, so the null case needs no assertion here.
        if (d.previewTable()) previewClass = d.previewTable()->getAttribute(u"class");
    };
    COptionEngineer::install().tableUseStyle = 1;
    ZynScript::when(CInsertTableDlg::IDD).pick(CInsertTableDlg::kStyleListId, 1).ok();
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(listed, shipped.GetTblNumber());
    ASSERT_EQ(tableCss.size(), 1u);
    EXPECT_EQ(CString(tableCss[0]), u"file://" + (root / "folder44/tablestyles.css"));
    EXPECT_EQ(CString(previewClass), second[0]);
    EXPECT_EQ(dlg.m_strTableId, shipped.GetTableID(1));
    EXPECT_EQ(toVector(dlg.m_tableClasses), toVector(second));
    ZynProcessState::resetAll();
}

// The shipped style sheet damaged in an install of the product data: empty, cut short inside a
// rule or between two styles, not text, or a folder in its place. The host hears of it once
// (the dialog opened twice), naming the file and what is wrong with it, and the dialog still
// lists every style; a sheet cut between two styles still draws the styles before the cut.
TEST(TableDialogStock, ADamagedStyleSheetIsToldOnceAndThePreviewDrawsWhatItCan) {
    std::string shipped;
    {
        std::ifstream in(ZYN_SOURCE_DIR "/insertion/data/tablestyles.css", std::ios::binary);
        shipped.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The second style's selector marks where to cut. Everything before it is the first style
    // complete, and 60 bytes further on the text breaks off inside a rule of the second style. In
    // both cases the first style can still be drawn.
    const std::size_t second = shipped.find("table.zyn_tbl_green_table");
    ASSERT_NE(second, std::string::npos);
    struct Case {
        const char* name;
        std::string bytes;  // what the sheet holds; "/" for a folder in its place
        const char* told;
        bool firstStyleDrawn;
    };
    const Case cases[] = {
        {"empty", "", "is empty", false},
        {"a comment only", "/* The rules of the table styles. */\n", "is empty", false},
        {"cut inside a rule", shipped.substr(0, second + 60), "is cut short: it ends inside a rule", true},
        {"cut between two styles", shipped.substr(0, second), "is cut short: it has no rules for some classes of the table styles", true},
        {"not text", "\xEF\xBB\xBF.zyn\xC3\x28 { \xFF\xFE\x80 }", "is damaged", false},
        {"a folder", "/", "is missing or cannot be read", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZynProcessState::resetAll();
        ZynScript::ui();
        TempFolder root;
        const std::string install = "'" ZYN_SOURCE_DIR "/scripts/install-product-data' '" + root.path().toUtf8() + "' >/dev/null";
        ASSERT_EQ(std::system(install.c_str()), 0);
        CVykCommon::setProductRoot(root.path());
        ASSERT_TRUE(ZynResources::loadFile(CString::fromUtf8(ZYN_SOURCE_DIR "/resources/zynedit.xml")));
        CParamEngineer::install().tempDirectory = root / "tmp/";
        std::filesystem::create_directories(root.native("tmp"));
        const std::filesystem::path sheet = root.native("folder44/tablestyles.css");
        // The installed sheet has to go first, because a directory cannot be created where a file
        // already stands.
        std::filesystem::remove(sheet);
        if (c.bytes == "/") std::filesystem::create_directory(sheet);
        else std::ofstream(sheet, std::ios::binary) << c.bytes;

        // The warnings are counted only after both rounds, so a single entry shows that the second
        // opening did not repeat the message.
        for (int round = 0; round < 2; ++round) {
            CInsertTableDlg dlg;
            // The dialog is opened modeless, so that the test can set the controls and take a
            // picture of the preview while the window is up. It must then close the window itself
            // at the end of the round.
            ASSERT_TRUE(dlg.Create(CInsertTableDlg::IDD));
            dlg.ShowWindow(SW_SHOW);
            auto* styles = dynamic_cast<CListBox*>(dlg.GetDlgItem(CInsertTableDlg::kStyleListId));
            ASSERT_NE(styles, nullptr);
            EXPECT_EQ(styles->GetCount(), 4) << "every style of the catalogue is listed";
            if (round == 0) {
                // The first style (blue) as the preview draws it: its header row in its colour
                // where the sheet still holds its rules.
                dlg.SetDlgItemText(CInsertTableDlg::kRowsId, u"3");
                dlg.SetDlgItemText(CInsertTableDlg::kColsId, u"4");
                dlg.CheckDlgButton(CInsertTableDlg::kUseStyleId, BST_CHECKED);
                styles->SetCurSel(0);
                // Selecting a list entry from code sends no notification, unlike a click by the
                // user. The message is sent by hand so that the dialog takes up the new style and
                // refreshes the preview.
                dlg.SendMessage(WM_COMMAND, MAKEWPARAM(CInsertTableDlg::kStyleListId, LBN_SELCHANGE),
                                reinterpret_cast<LPARAM>(styles->m_hWnd));
                ASSERT_NE(dlg.previewWindow(), nullptr);
                const ZynRaster preview = zynRenderWindowPicture(dlg.previewWindow());
                ASSERT_FALSE(preview.isEmpty());
                const int area = preview.width() * preview.height();
                // More than a twentieth of the picture must have the header colour: for 400 x 200
                // pixels that is over 4000. A filled header row of a three-row table is well above
                // that, while a few stray pixels of the same colour are not enough.
                EXPECT_EQ(preview.countPixels(RGB(0x1f, 0x4e, 0x8c)) > area / 20, c.firstStyleDrawn);
            }
            dlg.DestroyWindow();
        }
        const CStringArray& warnings = ZynScript::ui().warnings();
        // Asserted because the checks below read the first entry. Together they require the one
        // message to give the full path of the sheet, what is wrong with it and where the user
        // will notice.
        ASSERT_EQ(warnings.GetSize(), 1);
        EXPECT_NE(warnings[0].Find(CString::fromUtf8(sheet.string())), -1) << warnings[0].toUtf8();
        EXPECT_NE(warnings[0].Find(CString::fromUtf8(c.told)), -1) << warnings[0].toUtf8();
        EXPECT_NE(warnings[0].Find(u"table dialog's preview"), -1) << warnings[0].toUtf8();
    }
    ZynProcessState::resetAll();
}
