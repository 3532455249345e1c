// The parts-item preview dialog (the container choices, the preview text with the page's
// HEAD, enclosing elements and URLs, the preview window in the placeholder's place) and the
// two shared-part dialogs (choosing a part to synchronise, registering a new one), driven
// through the window layer's script.
#include "layouts/CSSLayoutSharedPartsDlg.h"
#include "layouts/PartsItemPreviewDlg.h"
#include "layouts/ZynStdLayoutEngineer.h"

#include "editing/DomUtil.h"
#include "editing/VozAdoUtPartsItem.h"
#include "platform/dom/DomTestUtil.h"
#include "platform/thumbnail/CZynPreviewWnd2.h"
#include "platform/thumbnail/CZynThumbNailBase.h"
#include "platform/windows/ButtonCtrl.h"
#include "platform/windows/ComboBoxCtrl.h"
#include "platform/windows/Resources.h"
#include "platform/windows/StaticCtrl.h"
#include "platform/windows/Script.h"
#include "support/DialogProbe.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace zyntest;

namespace {

constexpr UINT kPreviewTemplate = 31001;
constexpr UINT kPreviewTemplateWithoutPlaceholder = 31002;

ZynDialogItem item(UINT id, const char16_t* cls, DWORD style, const CRect& rect) {
    ZynDialogItem out;
    out.id = id;
    out.className = cls;
    out.style = style;
    out.rect = rect;
    return out;
}

// Registers a small stand-alone template, so the preview tests do not depend on the resource file.
// The placeholder is optional because the dialog must also open without it.
void addPreviewTemplate(UINT id, bool placeholder) {
    ZynDialogTemplate t;
    t.id = id;
    t.caption = u"プレビュー";
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    t.rect = CRect(0, 0, 300, 220);
    t.items.push_back(item(23701, u"ComboBox", WS_VISIBLE | CBS_DROPDOWNLIST | WS_TABSTOP, CRect(7, 7, 150, 80)));
    if (placeholder) t.items.push_back(item(23700, u"Static", WS_VISIBLE | SS_LEFT, CRect(7, 24, 293, 190)));
    t.items.push_back(item(IDOK, u"Button", WS_VISIBLE | BS_DEFPUSHBUTTON | WS_TABSTOP, CRect(189, 199, 239, 213)));
    t.items.push_back(item(IDCANCEL, u"Button", WS_VISIBLE | WS_TABSTOP, CRect(243, 199, 293, 213)));
    ZynResources::addDialog(t);
}

// What the preview dialog shows once it is open.
struct PreviewProbe : CZynPartsItemPreviewDlg {
    using CZynPartsItemPreviewDlg::CZynPartsItemPreviewDlg;
    std::vector<CString> choices;
    // These start as true, the opposite of what the hidden and disabled cases expect, so a false
    // can only have been read from the open dialog.
    bool boxVisible = true, boxEnabled = true;
    bool placeholderVisible = true, placeholderEnabled = true;
    CRect placeholderRect, windowRect;
    int windowId = 0;
    std::vector<std::string> texts;  // the preview text after opening and after each choice
    BOOL OnInitDialog() override {
        // The base class must run first: it fills the box, hides the placeholder and creates the
        // preview window, all of which are read below.
        BOOL r = CZynPartsItemPreviewDlg::OnInitDialog();
        auto* box = static_cast<CComboBox*>(GetDlgItem(kContainerBoxId));
        choices = entries(*box);
        boxVisible = (box->GetStyle() & WS_VISIBLE) != 0;
        boxEnabled = box->IsWindowEnabled();
        // The second template has no such control; the flags then keep their initial values and
        // the rectangle is left alone.
        if (CWnd* placeholder = GetDlgItem(kPlaceholderId)) {
            placeholderVisible = (placeholder->GetStyle() & WS_VISIBLE) != 0;
            placeholderEnabled = placeholder->IsWindowEnabled();
            placeholder->GetWindowRect(&placeholderRect);
        }
        if (CZynPreviewWnd2* wnd = getPreviewWnd()) {
            // Taken with GetWindowRect like the placeholder's rectangle, so both are in screen
            // coordinates and can be compared directly.
            wnd->GetWindowRect(&windowRect);
            windowId = wnd->GetDlgCtrlID();
        }
        record();
        return r;
    }
    // A missing thumbnail is recorded as "(none)", so it shows up as a failed comparison and not
    // as a null access.
    void record() { texts.push_back(getThumbNail() ? getThumbNail()->getSourceText().toUtf8() : "(none)"); }
    void OnOK() override {
        // Recorded before the base class closes the dialog, when a scripted choice has already
        // taken effect. A dialog ended with OK therefore leaves two texts, a cancelled one only
        // the text from opening.
        record();
        CZynPartsItemPreviewDlg::OnOK();
    }
};

class PreviewDialog : public ::testing::Test {
protected:
    void SetUp() override {
        addPreviewTemplate(kPreviewTemplate, true);
        addPreviewTemplate(kPreviewTemplateWithoutPlaceholder, false);
    }
    // Built in this order because each object takes the raw pointer of the one before it: the
    // utility the document's, the parts item the utility's.
    void load(const std::string& head, const std::string& body) {
        doc = parseDoc("<html><head>" + head + "</head><body>" + body + "</body></html>");
        util = std::make_unique<DomUtil>(doc.get());
        items = std::make_unique<CVozAdoUtPartsItem>(util.get(), true);
    }
    Element* byId(const char16_t* id) { return doc->getElementByID(id); }
    // The order of these three matters: members are destroyed in reverse, so the parts item goes
    // first, then the utility, and the document they work on last.
    DocPtr doc;
    std::unique_ptr<DomUtil> util;
    std::unique_ptr<CVozAdoUtPartsItem> items;
};

const char* kHead = "<title>t</title><link rel=\"stylesheet\" href=\"css/a.css\">";
const char* kHeadAbsolute = "<head><title>t</title><link rel=\"stylesheet\" href=\"file:///site/css/a.css\"></head>";

}  // namespace

TEST_F(PreviewDialog, ANullElementPreviewsTheFixedText) {
    EXPECT_EQ(CZynPartsItemPreviewDlg::previewText(nullptr, u"/site/page.html", nullptr),
              CString(u"<html><body>プレビュー</body></html>"));
    PreviewProbe dlg(kPreviewTemplate, nullptr, nullptr, u"/site/page.html", nullptr, nullptr);
    // No script is set for this template, and an unscripted dialog ends with IDCANCEL. That is why
    // only the opening text is recorded.
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(dlg.texts, (std::vector<std::string>{"<html><body>プレビュー</body></html>"}));
    // Even without an element the box gets one entry; since that leaves nothing to choose, it is
    // hidden and disabled.
    EXPECT_EQ(dlg.choices, (std::vector<CString>{u"レイアウト コンテナ1"}));
    EXPECT_FALSE(dlg.boxVisible);
    EXPECT_FALSE(dlg.boxEnabled);
}

TEST_F(PreviewDialog, TheContainersWidenThePreviewOutwards) {
    load(kHead, "<div class=\"outer\"><p>before</p><div class=\"inner\"><p id=\"el\">x <img src=\"img/a.gif\"></p>"
                "</div></div><p>after</p>");
    const std::string before = source(doc.get());
    PreviewProbe dlg(kPreviewTemplate, items.get(), byId(u"el"), u"/site/page.html", nullptr, nullptr);
    // The index counts from zero, so 2 picks the third choice, the outer div.
    ZynScript::when(kPreviewTemplate).pick(23701, 2).ok();
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.choices, (std::vector<CString>{u"レイアウト コンテナ1", u"レイアウト コンテナ2", u"レイアウト コンテナ3"}));
    EXPECT_TRUE(dlg.boxVisible);
    EXPECT_TRUE(dlg.boxEnabled);
    // The content of the outer div once it is the chosen container: "before" now appears, while
    // the opening text had only the chain of enclosing elements down to "el". The paragraph
    // "after" lies outside the outer div and appears in neither text.
    const std::string body = "<p>before</p><div class=\"inner\"><p id=\"el\">x <img src=\"file:///site/img/a.gif\"></p></div>";
    EXPECT_EQ(dlg.texts, (std::vector<std::string>{
                             std::string("<html>") + kHeadAbsolute + "<body><div class=\"outer\"><div class=\"inner\">"
                                 "<p id=\"el\">x <img src=\"file:///site/img/a.gif\"></p></div></div></body></html>",
                             std::string("<html>") + kHeadAbsolute + "<body><div class=\"outer\">" + body +
                                 "</div></body></html>"}));
    // The first child of BODY is the outer div. The pointer is the page's own element, although
    // the preview text is made from a copy.
    EXPECT_EQ(dlg.getPreviewElement(), doc->getBODYElement()->getFirstChild());
    // Empty when every scripted step found its control; otherwise a pick that never happened could
    // go unnoticed.
    EXPECT_TRUE(ZynScript::unapplied().IsEmpty());
    // Only copies were made and converted.
    EXPECT_EQ(source(doc.get()), before);
}

// A cell cannot stand in HTML without its table, so table, tbody, row and cell stay around the
// element with their attributes. What is beside the path goes: the cell "a", the text " more" and
// the second row.
TEST_F(PreviewDialog, AnElementInACellKeepsTheTableAroundIt) {
    load(kHead, "<table border=\"1\"><tbody><tr class=\"r\"><td width=\"10\">a</td><td id=\"cell\">"
                "<span id=\"el\">x</span> more</td></tr><tr><td>b</td></tr></tbody></table>");
    const std::string before = source(doc.get());
    EXPECT_EQ(CZynPartsItemPreviewDlg::previewText(byId(u"el"), u"/site/page.html", nullptr).toUtf8(),
              std::string("<html>") + kHeadAbsolute +
                  "<body><table border=\"1\"><tbody><tr class=\"r\"><td id=\"cell\"><span id=\"el\">x</span></td></tr>"
                  "</tbody></table></body></html>");
    EXPECT_EQ(source(doc.get()), before);
}

TEST_F(PreviewDialog, ThePagesBaseComesBeforeTheGivenPath) {
    load("<base href=\"http://example.jp/dir/\">", "<p id=\"el\"><img src=\"a.gif\"></p>");
    const std::string text = CZynPartsItemPreviewDlg::previewText(byId(u"el"), u"/site/page.html", nullptr).toUtf8();
    EXPECT_NE(text.find("<img src=\"http://example.jp/dir/a.gif\">"), std::string::npos) << text;
    EXPECT_EQ(text.find("/site/"), std::string::npos) << text;
}

TEST_F(PreviewDialog, ThePreviewWindowTakesThePlaceholdersPlace) {
    load("", "<p id=\"el\">x</p>");
    PreviewProbe dlg(kPreviewTemplate, items.get(), byId(u"el"), u"/site/page.html", nullptr, nullptr);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    // Read after DoModal has returned: the preview window object and its thumbnail outlive the
    // closed dialog.
    ASSERT_NE(dlg.getPreviewWnd(), nullptr);
    // The preview window has an id of its own and does not take over the placeholder's 23700, so
    // the hidden placeholder can still be found.
    EXPECT_EQ(dlg.windowId, 23702);
    EXPECT_EQ(dlg.getPreviewWnd()->GetThumbNail(), dlg.getThumbNail());
    EXPECT_FALSE(dlg.placeholderVisible);
    EXPECT_FALSE(dlg.placeholderEnabled);
    EXPECT_EQ(dlg.windowRect, dlg.placeholderRect);
    // Outside any parts item: one choice, hidden.
    EXPECT_EQ(dlg.choices.size(), 1u);
    EXPECT_FALSE(dlg.boxVisible);
    // An empty HEAD is kept as an empty pair of tags, unlike in the fixed text for a null element,
    // which has none.
    EXPECT_EQ(dlg.texts, (std::vector<std::string>{"<html><head></head><body><p id=\"el\">x</p></body></html>"}));

    // Without the placeholder there is no preview window, and the dialog runs all the same.
    PreviewProbe bare(kPreviewTemplateWithoutPlaceholder, items.get(), byId(u"el"), u"/site/page.html", nullptr,
                      nullptr);
    // The scripted OK tells a dialog that really ran from one that failed to open, since
    // unscripted dialogs end with IDCANCEL anyway.
    ZynScript::when(kPreviewTemplateWithoutPlaceholder).ok();
    EXPECT_EQ(bare.DoModal(), IDOK);
    EXPECT_EQ(bare.getPreviewWnd(), nullptr);
    // The preview text is made even though there is no window to show it in.
    EXPECT_EQ(bare.texts.front(), "<html><head></head><body><p id=\"el\">x</p></body></html>");
}

// ---- The shared-part dialogs ----------------------------------------------------------------

namespace {

class SharedPartDialogs : public ::testing::Test {
protected:
    void SetUp() override {
        CString error;
        // Uses the program's own dialog resources, so the control ids in the tests must match that
        // file. A fatal failure in SetUp makes googletest skip the test body, so no dialog is
        // opened without its template.
        ASSERT_TRUE(ZynResources::loadFile(CString::fromUtf8(ZYN_SOURCE_DIR "/resources/zynedit.xml"), &error))
            << error.toUtf8();
    }
    // The dialogs are given only a pointer to the array, so the parts are released here, after the
    // test body. Some tests add null entries, which cleanup has to accept.
    void TearDown() override { CZynStdLayoutEngineer::cleanup(&parts); }
    // Returns the stored pointer so that a test can check that getSharedID gives back this very
    // record.
    CSTDShareId* addPart(const char16_t* id, const char16_t* name, const char16_t* desc) {
        auto* part = new CSTDShareId(id, name, desc, u"", u"", u"", STDLAYOUT_USER_CSS);
        parts.Add(part);
        return part;
    }
    CSTDShareIdArray parts;
};

// What a dialog's controls hold once it is open.
template <class D>
struct Opened : Probed<D> {
    using Probed<D>::Probed;
    std::vector<CString> ids;
    CString name, desc;
    bool boxEnabled = true, labelEnabled = true;
    BOOL OnInitDialog() override {
        BOOL r = D::OnInitDialog();
        // Nothing is read when the dialog refuses to open; the id list then stays empty.
        if (r) {
            ids = entries(*static_cast<CComboBox*>(this->GetDlgItem(D::kIdBoxId)));
            this->GetDlgItemText(D::kNameId, name);
            this->GetDlgItemText(D::kDescId, desc);
            boxEnabled = this->GetDlgItem(D::kIdBoxId)->IsWindowEnabled();
            labelEnabled = this->GetDlgItem(D::kIdLabelId)->IsWindowEnabled();
        }
        return r;
    }
};

}  // namespace

// A single part is selected from the start and the box is disabled, so OK alone is enough to
// return it.
TEST_F(SharedPartDialogs, SynchroniseOnePart) {
    CSTDShareId* header = addPart(u"header", u"ヘッダー", u"ページの先頭");
    Opened<CZynCSSLayoutSyncSharedPartsDlg> dlg(&parts, nullptr);
    ZynScript::when(CZynCSSLayoutSyncSharedPartsDlg::IDD).ok();
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.ids, (std::vector<CString>{u"header"}));
    EXPECT_FALSE(dlg.boxEnabled);
    EXPECT_EQ(dlg.name, u"ヘッダー");
    EXPECT_EQ(dlg.desc, u"ページの先頭");
    EXPECT_EQ(dlg.getSharedID(), header);
    EXPECT_EQ(dlg.getLayoutName(), u"ヘッダー");
    EXPECT_EQ(dlg.getLayoutDesc(), u"ページの先頭");
}

TEST_F(SharedPartDialogs, SynchroniseTheChosenPart) {
    // "nav" is a prefix of the first id: choosing it must not fall back on "nav2".
    parts.Add(nullptr);
    // Put before "nav" on purpose: a combo box search by prefix, starting at the top, would stop
    // at "nav2". The null entry added first must be passed over without shifting which part
    // belongs to which line.
    addPart(u"nav2", u"Menu 2", u"second");
    CSTDShareId* nav = addPart(u"nav", u"Menu", u"first");
    Probed<CZynCSSLayoutSyncSharedPartsDlg> dlg(&parts, nullptr);
    CString shownName;
    // Reads the name field just before OK, which shows that it followed the selection while the
    // dialog was open and was not only worked out on closing.
    dlg.beforeOk = [&](CZynCSSLayoutSyncSharedPartsDlg& d) { d.GetDlgItemText(60041, shownName); };
    ZynScript::when(CZynCSSLayoutSyncSharedPartsDlg::IDD).pickText(60040, u"nav").ok();
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(shownName, u"Menu");
    EXPECT_EQ(dlg.getSharedID(), nav);
    EXPECT_EQ(dlg.getLayoutName(), u"Menu");
    EXPECT_EQ(dlg.getLayoutDesc(), u"first");
    EXPECT_TRUE(ZynScript::unapplied().IsEmpty());
}

// An array holding only nulls counts as empty, just like an array without entries or no array at
// all.
TEST_F(SharedPartDialogs, NothingToOfferCancelsAtOnce) {
    parts.Add(nullptr);
    parts.Add(nullptr);
    CZynCSSLayoutSyncSharedPartsDlg nulls(&parts, nullptr);
    EXPECT_EQ(nulls.DoModal(), IDCANCEL);
    EXPECT_EQ(nulls.getSharedID(), nullptr);
    CZynCSSLayoutSyncSharedPartsDlg none(nullptr, nullptr);
    EXPECT_EQ(none.DoModal(), IDCANCEL);

    CStringArray empty;
    CZynCSSLayoutRegistSharedPartsDlg noIds(&empty, nullptr);
    EXPECT_EQ(noIds.DoModal(), IDCANCEL);
    CZynCSSLayoutRegistSharedPartsDlg nullIds(nullptr, nullptr);
    EXPECT_EQ(nullIds.DoModal(), IDCANCEL);
    // The dialogs give up silently: the user sees no message box.
    EXPECT_EQ(ZynScript::ui().boxes().GetSize(), 0);
}

TEST_F(SharedPartDialogs, RegisterRefusesAnEmptyIdAndStaysOpen) {
    CStringArray ids;
    ids.Add(u"header");
    ids.Add(u"footer");
    Opened<CZynCSSLayoutRegistSharedPartsDlg> dlg(&ids, nullptr);
    ZynScript::ui();  // records the message boxes
    bool focusOnBox = false;
    int refused = 0;
    // Called after each OK, accepted or not. The accepted one returns early, so only refusals are
    // counted.
    dlg.afterOk = [&](CZynCSSLayoutRegistSharedPartsDlg& d) {
        if (d.GetModalResult() == IDOK) return;
        ++refused;
        // Has to be read at the moment of refusal, because the script goes on to the other
        // controls straight afterwards.
        focusOnBox = CWnd::GetFocus() == d.GetDlgItem(60040);
    };
    // One dialog run with two OKs: the first meets an empty id and is refused, the second comes
    // after all three fields are filled. Had the first closed the dialog, the later steps would
    // not have reached it.
    ZynScript::when(CZynCSSLayoutRegistSharedPartsDlg::IDD)
        .setText(60040, u"")
        .ok()
        .setText(60040, u"side")
        .setText(60041, u"サイド")
        .setText(60042, u"左の列")
        .ok();
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.ids, (std::vector<CString>{u"header", u"footer"}));
    EXPECT_TRUE(dlg.boxEnabled);
    EXPECT_TRUE(dlg.labelEnabled);
    EXPECT_EQ(refused, 1);
    EXPECT_TRUE(focusOnBox);
    ASSERT_EQ(ZynScript::ui().boxes().GetSize(), 1);
    EXPECT_EQ(ZynScript::ui().boxes()[0].text, u"IDを指定してください。");
    // The mask 0xF0 keeps only the icon bits of the message box type, so the choice of buttons
    // does not affect the check.
    EXPECT_EQ(ZynScript::ui().boxes()[0].type & 0xF0u, UINT(MB_ICONINFORMATION));
    // "side" is not among the offered ids: the box takes typed text as well as its list entries.
    EXPECT_EQ(dlg.getLayout(), u"side");
    EXPECT_EQ(dlg.getLayoutName(), u"サイド");
    EXPECT_EQ(dlg.getLayoutDesc(), u"左の列");
}

TEST_F(SharedPartDialogs, RegisterWithOneIdOffersNoChoice) {
    CStringArray ids;
    ids.Add(u"header");
    Opened<CZynCSSLayoutRegistSharedPartsDlg> dlg(&ids, nullptr);
    // Only the name is typed. The id comes from the one entry, selected in the disabled box, and
    // the untouched description stays empty.
    ZynScript::when(CZynCSSLayoutRegistSharedPartsDlg::IDD).setText(60041, u"Head").ok();
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_FALSE(dlg.boxEnabled);
    EXPECT_FALSE(dlg.labelEnabled);
    EXPECT_EQ(dlg.getLayout(), u"header");
    EXPECT_EQ(dlg.getLayoutName(), u"Head");
    EXPECT_TRUE(dlg.getLayoutDesc().IsEmpty());
}
