// The DOCTYPE list and dialog: the page's declaration first, the standard ones after it, the
// rendering-mode label, the overwrite warning and what OK and Cancel leave in the page.
#include "controls/ZynDocTypeComboBox.h"

#include "platform/dom/DomTestUtil.h"
#include "platform/domutil/VozAdoUtHead.h"
#include "platform/toolkit/Engineers.h"
#include "platform/windows/Resources.h"
#include "platform/windows/Script.h"
#include "support/DialogProbe.h"

#include <gtest/gtest.h>

namespace {

// The tests run the dialog modally over a parsed page or over none. Steps for it are queued with
// ZynScript::when before DoModal, since DoModal plays them and returns only when the dialog has
// ended. Probe copies the list and the label from inside the dialog's own handlers, and
// declaration() reads the page afterwards, so a check can compare what was shown with what was
// stored.
const char16_t* const kLoose = u"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">";
const char16_t* const kStrict =
    u"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\" \"http://www.w3.org/TR/html4/strict.dtd\">";

struct DocTypeDialog : testing::Test {
    void SetUp() override {
        CString error;
        ASSERT_TRUE(ZynResources::loadFile(CString::fromUtf8(ZYN_SOURCE_DIR "/resources/zynedit.xml"), &error))
            << error.toUtf8();
    }
    static CString declaration(Document* doc) { return CString(CVozAdoUtHead(doc).getPI()); }
};

// What the dialog shows once it is open and each time OK is pressed.
struct Probe : CZynEditDocTypeDialog {
    using CZynEditDocTypeDialog::CZynEditDocTypeDialog;
    std::vector<CString> listed;
    // modeAtOk is taken on Cancel as well, so it holds the label at whichever button ended the
    // dialog.
    CString selected, mode, modeAtOk;
    BOOL OnInitDialog() override {
        BOOL r = CZynEditDocTypeDialog::OnInitDialog();
        auto* box = static_cast<CComboBox*>(GetDlgItem(kDocTypeBoxId));
        listed = zyntest::entries(*box);
        box->GetWindowText(selected);
        GetDlgItemText(kModeLabelId, mode);
        return r;
    }
    void OnOK() override {
        // The label has to be read before the base call, which ends the dialog.
        GetDlgItemText(kModeLabelId, modeAtOk);
        CZynEditDocTypeDialog::OnOK();
    }
    void OnCancel() override {
        GetDlgItemText(kModeLabelId, modeAtOk);
        CZynEditDocTypeDialog::OnCancel();
    }
};

// The expected list comes from the dialog's own tables, so comparing with it checks the order and
// the choice of table, not the wording of the entries.
std::vector<CString> standard(bool xhtml) {
    std::vector<CString> out;
    if (xhtml)
        for (const char16_t* t : CZynDocTypeComboBox::kXhtmlDocTypes) out.emplace_back(t);
    else
        for (const char16_t* t : CZynDocTypeComboBox::kHtmlDocTypes) out.emplace_back(t);
    return out;
}

}  // namespace

TEST_F(DocTypeDialog, ThePagesDeclarationComesFirstEvenWhenItIsAStandardOne) {
    struct Case {
        const char* name;
        std::string page;
        const char16_t* type;
        bool xhtml;
        CString current, mode;
    } cases[] = {
        {"html page, standard declaration", "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\"><p>a",
         u"HTML", false, kLoose, u"後方互換モード"},
        {"html page without declaration", "<p>a", u"HTML", false, u"", u""},
        {"xhtml page", "<html xmlns=\"http://www.w3.org/1999/xhtml\"><body><p>a</p></body></html>", u"XHTML", true,
         u"", u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto doc = zyntest::parseDoc(c.page, c.type);
        ASSERT_EQ(doc->isWellFormed(), c.xhtml);
        Probe dlg(doc.get(), nullptr);
        // No steps are queued, so the dialog opens, finds nothing to do and ends as cancelled.
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        std::vector<CString> expected = standard(c.xhtml);
        // The page's declaration is put on top and the standard entries stay complete below it.
        // Without one the list is the plain table and the field starts empty.
        if (!c.current.IsEmpty()) expected.insert(expected.begin(), c.current);
        EXPECT_EQ(dlg.listed, expected);
        EXPECT_EQ(dlg.selected, c.current);
        EXPECT_EQ(dlg.mode, c.mode);
        EXPECT_EQ(declaration(doc.get()), c.current);  // Cancel leaves the page alone
    }
    EXPECT_EQ(standard(true).size(), 10u);
    EXPECT_EQ(standard(false)[1], u"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\" "
                                  u"\"http://www.w3.org/TR/html4/loose.dtd\">");
}

TEST_F(DocTypeDialog, TheModeLabelFollowsThePickAndTheTypedText) {
    auto doc = zyntest::parseDoc("<p>a");
    Probe dlg(doc.get(), nullptr);
    std::vector<CString> modes;
    ZynScript::when(CZynEditDocTypeDialog::IDD)
        .pick(CZynEditDocTypeDialog::kDocTypeBoxId, 2)
        .ok();
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.modeAtOk, u"標準モード");
    // The page had no declaration, so index 2 counts in the plain HTML table, where it is the
    // strict entry.
    EXPECT_EQ(declaration(doc.get()), kStrict);

    // Typed text the DOM classifies neither way empties the label.
    Probe typed(doc.get(), nullptr);
    // The page now declares kStrict, so index 0 is that declaration; the text set afterwards
    // replaces the pick and is what OK stores.
    ZynScript::when(CZynEditDocTypeDialog::IDD)
        .pick(CZynEditDocTypeDialog::kDocTypeBoxId, 0)
        .setText(CZynEditDocTypeDialog::kDocTypeBoxId, u"<!DOCTYPE html>")
        .ok();
    ASSERT_EQ(typed.DoModal(), IDOK);
    EXPECT_EQ(typed.modeAtOk, u"標準モード");
    EXPECT_EQ(declaration(doc.get()), u"<!DOCTYPE html>");
    Probe junk(doc.get(), nullptr);
    ZynScript::when(CZynEditDocTypeDialog::IDD)
        .setText(CZynEditDocTypeDialog::kDocTypeBoxId, u"no declaration")
        .cancel();
    EXPECT_EQ(junk.DoModal(), IDCANCEL);
    EXPECT_EQ(junk.mode, u"標準モード");  // opened on the page's declaration
    EXPECT_EQ(junk.modeAtOk, u"");
    EXPECT_EQ(declaration(doc.get()), u"<!DOCTYPE html>");
    // A step that could not be applied would be listed here, and the checks above might then have
    // passed without it.
    EXPECT_TRUE(ZynScript::unapplied().GetSize() == 0);
}

TEST_F(DocTypeDialog, TheWarningOfAnOverwriteOnSave) {
    struct Case {
        const char* name;
        bool options;
        // Bit 0x40 switches the warning on: 0x3F has every lower bit but not this one, 0x41 has it
        // with another. With the bit set, the warning comes when the typed text differs from
        // optionText, case included.
        DWORD mask;
        const char16_t* optionText;
        const char16_t* typed;
        bool warned;
    } cases[] = {
        {"no options", false, 0, u"", kStrict, false},
        {"bit clear", true, 0x3F, u"x", kStrict, false},
        {"option's own text", true, 0x40, kStrict, kStrict, false},
        {"same text in other case", true, 0x40, kStrict,
         u"<!doctype HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\" \"http://www.w3.org/TR/html4/strict.dtd\">", true},
        {"another text", true, 0x41, kLoose, kStrict, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        COptionEngineer::uninstall();
        if (c.options) {
            COptionEngineer& o = COptionEngineer::install();
            o.htmlDoctypeMask = c.mask;
            o.htmlDoctype = c.optionText;
            // The bit is set and the text differs, so reading this pair by mistake would bring up
            // a warning in the two cases with options that expect none.
            o.xhtmlDoctypeMask = 0x40;  // the HTML page reads the HTML pair only
            o.xhtmlDoctype = u"other";
        }
        // Drops the boxes recorded by the case before, so the count below is this case's own.
        ZynScript::ui().clear();
        auto doc = zyntest::parseDoc("<p>a");
        CZynEditDocTypeDialog dlg(doc.get(), nullptr);
        ZynScript::when(CZynEditDocTypeDialog::IDD).setText(CZynEditDocTypeDialog::kDocTypeBoxId, c.typed).ok();
        ASSERT_EQ(dlg.DoModal(), IDOK);
        ASSERT_EQ(ZynScript::ui().boxes().GetSize(), c.warned ? 1 : 0);
        if (c.warned) {
            EXPECT_EQ(ZynScript::ui().boxes()[0].text, CZynEditDocTypeDialog::kOverwriteWarning);
            EXPECT_EQ(ZynScript::ui().boxes()[0].type & 0xF0u, static_cast<UINT>(MB_ICONINFORMATION));
        }
        EXPECT_EQ(declaration(doc.get()).CompareNoCase(c.typed), 0);  // the warning stops nothing
    }
}

TEST_F(DocTypeDialog, WithoutADocumentTheHtmlListAndNoMode) {
    Probe dlg(nullptr, nullptr);
    ZynScript::when(CZynEditDocTypeDialog::IDD).pick(CZynEditDocTypeDialog::kDocTypeBoxId, 2).ok();
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.listed, standard(false));
    // The same pick gave a mode when there was a page; here the label stays empty because there is
    // no document to ask.
    EXPECT_EQ(dlg.modeAtOk, u"");
}
