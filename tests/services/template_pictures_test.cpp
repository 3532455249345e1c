// Every dialog template of the shipped resource file as a person first sees it: each opened
// through the class that owns it (the table below; a template without an entry fails), with
// the shipped strings, pictures and product data only, written as PNG into the test output
// folder (kept for people to look at) and read back by Tesseract. The caption and every
// label read, nowhere does "#" followed by digits show (the placeholder of a string the
// resource file does not hold), and no two visible controls overlap unless one holds the
// other. Only the reading needs Tesseract: the captions and overlaps are checked without it.
#include "browsers/ContentsBMDlg.h"
#include "checking/ZynPvcConvImgDlg.h"
#include "checking/ZynTagCheckDlg.h"
#include "controls/AnnotDlgs.h"
#include "controls/ZynColorListCtrl.h"
#include "controls/ZynDocTypeComboBox.h"
#include "controls/ZynHIMDlg.h"
#include "controls/ZynIdTypeDlg.h"
#include "controls/ZynOpenMRUDlg.h"
#include "controls/ZynProgressDlg.h"
#include "image_map/ImgMap.h"
#include "image_map/ImgMapDel.h"
#include "image_map/ImgMapValueDlg.h"
#include "insertion/InsertListDlg.h"
#include "insertion/InsertTableDlg.h"
#include "insertion/ZynBeanInJarDlg.h"
#include "insertion/ZynImgResizeDlg.h"
#include "insertion/ZynImportCSVKeywordsDlg.h"
#include "insertion/ZynInsFontDialog.h"
#include "insertion/ZynInsertBaseDialog.h"
#include "insertion/ZynInsertCommentDlg.h"
#include "insertion/ZynInsertDefactoFileDlg.h"
#include "insertion/ZynInsertFileDlg.h"
#include "insertion/ZynInsertHRDlg.h"
#include "insertion/ZynInsertKeywordsDialog.h"
#include "insertion/ZynInsertMetaDialog.h"
#include "insertion/ZynInsertTitleDialog.h"
#include "layouts/CSSLayoutSharedPartsDlg.h"
#include "layouts/StdLayoutRecords.h"
#include "page_features/ZynBeanPropDlg.h"
#include "tables_layers/CZynTblFreeDlg.h"
#include "tables_layers/VfxPropSheet.h"

#include "platform/common/VykCommon.h"
#include "platform/css/CCSSDataManager.h"
#include "platform/toolkit/Engineers.h"
#include "platform/windows/ButtonCtrl.h"
#include "platform/windows/ComboBoxCtrl.h"
#include "platform/windows/CommonControls.h"
#include "platform/windows/ControlFactory.h"
#include "platform/windows/EditCtrl.h"
#include "platform/windows/Input.h"
#include "platform/windows/ListBoxCtrl.h"
#include "platform/windows/PaintDC.h"
#include "platform/windows/ListCtrl.h"
#include "platform/windows/ProcessState.h"
#include "platform/windows/PropertySheet.h"
#include "platform/windows/Resources.h"
#include "platform/windows/Script.h"
#include "platform/windows/Services.h"
#include "platform/windows/StaticCtrl.h"
#include "platform/windows/TabCtrl.h"
#include "platform/windows/TreeCtrl.h"
#include "support/DialogPicture.h"
#include "support/DialogProbe.h"
#include "support/HostedPage.h"
#include "support/RecordingHost.h"
#include "support/ScriptSteps.h"
#include "support/ShippedResources.h"
#include "support/TestData.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <set>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using zyntest::Probed;

// ---- What a picture shows --------------------------------------------------------------------

// One control as drawn: its id, class, text and rectangle in the picture.
struct Part {
    UINT id = 0;
    CString className;
    std::u16string text;
    CRect rect;   // the whole control
    CRect label;  // where its text is drawn (empty: it shows none of its own)
    bool enabled = true;
};

struct Shot {
    UINT id = 0;
    std::string owner;
    std::u16string caption;  // the window's title as opened
    std::string png;
    CRect captionPart;
    CRect tabPart;  // the page's tab, for a page of a sheet
    std::vector<Part> parts;
};

bool isClass(CWnd* w, const char16_t* name) { return w->GetClassName().CompareNoCase(name) == 0; }

// Where a control's own text is drawn: a static's, a button's, a check box's or radio
// button's beside its box, a group box's along its top; empty for a control whose text is
// not a label (an edit's, a list's).
CRect labelPart(CWnd* control, const CRect& r) {
    const DWORD style = control->GetStyle();
    if (isClass(control, u"Static")) {
        const DWORD kind = style & SS_TYPEMASK;
        if (kind != SS_LEFT && kind != SS_CENTER && kind != SS_RIGHT && kind != SS_LEFTNOWORDWRAP && kind != SS_SIMPLE) return {};
        return r;
    }
    if (!isClass(control, u"Button") || (style & (BS_ICON | BS_BITMAP))) return {};
    switch (style & BS_TYPEMASK) {
    case BS_OWNERDRAW:
        return {};
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_3STATE:
    case BS_AUTO3STATE:
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
        if (style & BS_PUSHLIKE) break;
        return CRect(r.left + 16, r.top, r.right, r.bottom);
    case BS_GROUPBOX:
        return CRect(r.left + 4, r.top, r.right - 4, std::min<LONG>(r.bottom, r.top + 16));
    default:
        break;
    }
    CRect inside = r;
    inside.DeflateRect(4, 4);  // inside the raised edges
    return inside;
}

// The visible controls of a window (and of the pages inside it), in picture coordinates.
void collectParts(CWnd* top, CWnd* parent, std::vector<Part>& out) {
    CRect window;
    top->GetWindowRect(&window);
    for (CWnd* c = parent->GetWindow(GW_CHILD); c; c = c->GetWindow(GW_HWNDNEXT)) {
        if (!c->IsWindowVisible()) continue;
        CRect r;
        c->GetWindowRect(&r);
        r.OffsetRect(-window.left, -window.top);
        // A page of a sheet: its controls stand for it.
        if (dynamic_cast<CPropertyPage*>(c) || isClass(c, u"#32770")) {
            collectParts(top, c, out);
            continue;
        }
        Part p;
        p.id = static_cast<UINT>(c->GetDlgCtrlID());
        p.className = c->GetClassName();
        CString text;
        c->GetWindowText(text);
        p.text = text.str();
        p.rect = r;
        // A combo box covers its field; its list drops only while it is open.
        if (isClass(c, u"ComboBox") || isClass(c, u"ComboBoxEx32"))
            p.rect.bottom = p.rect.top + std::min<LONG>(p.rect.Height(), zynComboClosedHeight(c));
        if (!p.text.empty()) p.label = labelPart(c, r);
        p.enabled = c->IsWindowEnabled() != FALSE;
        out.push_back(p);
    }
}

Shot take(CWnd* window, UINT id, const std::string& owner) {
    Shot shot;
    shot.id = id;
    shot.owner = owner;
    CString caption;
    window->GetWindowText(caption);
    shot.caption = caption.str();
    shot.png = zyntest::writeDialogPng(window, "template-" + std::to_string(id));
    shot.captionPart = zyntest::captionPart(window);
    collectParts(window, window, shot.parts);
    return shot;
}

// ---- Reading ---------------------------------------------------------------------------------

// A text as OCR is asked to find it: blanks, the mnemonic's "&", colons, dots and brackets
// left out, full-width letters and digits made half-width.
std::u16string normalised(const std::u16string& text) {
    std::u16string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char16_t c = text[i];
        if (c == u'&' && i + 1 < text.size() && text[i + 1] != u'&') continue;
        if (c >= 0xFF01 && c <= 0xFF5E) c = static_cast<char16_t>(c - 0xFEE0);
        if (std::u16string_view(u" \u3000:.…・()（）「」<>[]-_/\\'\"`,、。").find(c) != std::u16string_view::npos) continue;
        out += c;
    }
    return out;
}

// The fewest edits (characters put in, taken out or changed) that turn a into some part of b.
std::size_t editsIntoPart(const std::u16string& a, const std::u16string& b) {
    std::vector<std::size_t> row(b.size() + 1, 0);
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return *std::min_element(row.begin(), row.end());
}

// A text read: found in what was read, or within OCR's misreadings of a few strokes of small
// kanji in the 12-pixel dialog font (one character in three, rounded up; two in a text of
// three or more).
bool readAs(const std::u16string& expected, const std::u16string& read) {
    const std::u16string e = normalised(expected), r = normalised(read);
    if (e.empty()) return true;
    if (r.find(e) != std::u16string::npos) return true;
    return !r.empty() && editsIntoPart(e, r) <= std::max<std::size_t>((e.size() + 2) / 3, e.size() >= 3 ? 2 : 1);
}

// "#" (or its full-width form) followed by a digit, blanks between allowed.
bool showsResourceNumber(const std::u16string& text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != u'#' && text[i] != u'＃') continue;
        std::size_t j = i + 1;
        while (j < text.size() && (text[j] == u' ' || text[j] == 0x3000)) ++j;
        if (j < text.size() && ((text[j] >= u'0' && text[j] <= u'9') || (text[j] >= u'０' && text[j] <= u'９'))) return true;
    }
    return false;
}

// The labels of a picture stacked one under another, each cut to its ink and set at the left
// margin, black on white with room between them, for one reading: the dialog's face around
// the glyphs would read as boxes, the grey glyphs of a disabled control with their white
// relief as noise, and text set at different places as columns.
ZynRaster labelMontage(const ZynRaster& picture, const std::vector<const Part*>& labels) {
    auto lightness = [](COLORREF c) { return GetRValue(c) * 30 + GetGValue(c) * 59 + GetBValue(c) * 11; };
    const int ink = lightness(GetSysColor(COLOR_3DFACE)) - 1200;  // darker than the face: a stroke
    auto isInk = [&](int x, int y) {
        const COLORREF c = picture.pixel(x, y);
        return c != CLR_INVALID && lightness(c) < ink;
    };
    std::vector<CRect> cuts;
    for (const Part* p : labels) {
        CRect cut;
        for (int y = p->label.top; y < p->label.bottom; ++y)
            for (int x = p->label.left; x < p->label.right; ++x)
                if (isInk(x, y)) cut.UnionRect(cut, CRect(x, y, x + 1, y + 1));
        cuts.push_back(cut);
    }
    const int gap = 16;
    int width = 0, height = gap;
    for (const CRect& c : cuts) {
        width = std::max<int>(width, c.Width());
        height += std::max<int>(c.Height(), 1) + gap;
    }
    ZynRaster montage(width + 2 * gap, height, RGB(255, 255, 255));
    int y = gap;
    for (const CRect& c : cuts) {
        for (int dy = 0; dy < c.Height(); ++dy)
            for (int dx = 0; dx < c.Width(); ++dx)
                if (isInk(c.left + dx, c.top + dy)) montage.put(gap + dx, y + dy, RGB(0, 0, 0));
        y += std::max<int>(c.Height(), 1) + gap;
    }
    return montage;
}

// ---- Opening each template through its class -------------------------------------------------

// The command a test's script sends a dialog to have it looked at while it is open.
constexpr UINT kLook = 0xEF01;

// A dialog whose controls' commands and notifications are noted as they reach it, and that
// calls look() at command kLook.
template <class D>
struct Watched : Probed<D> {
    using Probed<D>::Probed;
    std::vector<std::pair<UINT, UINT>>* heard = nullptr;
    std::function<void()> look;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_COMMAND && LOWORD(wParam) == kLook && !lParam) {
            if (look) look();
            return 0;
        }
        if (heard && message == WM_COMMAND && lParam) heard->emplace_back(LOWORD(wParam), HIWORD(wParam));
        if (heard && message == WM_NOTIFY && lParam) {
            const auto* h = reinterpret_cast<const NMHDR*>(lParam);
            heard->emplace_back(static_cast<UINT>(h->idFrom), h->code);
        }
        return Probed<D>::WindowProc(message, wParam, lParam);
    }
};

class TemplatePictures : public ::testing::Test {
protected:
    void SetUp() override {
        ZynProcessState::resetAll();
        ASSERT_NO_FATAL_FAILURE(zyntest::loadShippedTemplates(xml));
        // The product data as a user installs it: table styles, colour sets, effects.
        root = fs::temp_directory_path() / ("zyn_template_pictures_" + std::to_string(::getpid()));
        ASSERT_TRUE(zyntest::installProductData(root));
        CVykCommon::setProductRoot(CString::fromUtf8(root.string()));
        ZynScript::ui();
        hostShopPage();
    }
    // The page the dialogs work on: a title, keywords, a layer, a picture with its map.
    void hostShopPage() {
        zyntest::hostPage(doc, domUtil, docUtil, host,
                          u"<html><head><title>Shop</title><meta name=\"keywords\" content=\"tea,cups\"></head><body>"
                          u"<p><span id=n>text</span></p><img id=i src=photo.png usemap=#nav>"
                          u"<map name=nav><area shape=rect coords='10,10,60,50' href=a.html alt=A></map>"
                          u"<div id=Layer1 style=\"position:absolute; left:10px; top:20px; width:100px; height:50px\">a</div>"
                          u"</body></html>");
    }
    void TearDown() override {
        zyntest::releasePage(doc, domUtil, docUtil);
        ZynProcessState::resetAll();
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    Element* byId(const char16_t* id) { return doc->getElementByID(id); }

    // A modal dialog of class D made with args, pictured when the script presses OK.
    template <class D, class... A>
    void modal(UINT id, const std::string& owner, A&&... args) {
        Watched<D> dlg(std::forward<A>(args)...);
        dlg.heard = &heard;
        bool taken = false;
        dlg.look = [&] {
            if (taken) return;
            taken = true;
            seen(&dlg, id, owner);
        };
        // Looked at while open, then left without OK's work on the page.
        ZynScript::when(id).command(kLook).cancel();
        dlg.DoModal();
        ZynScript::clear();
        EXPECT_TRUE(taken) << "template " << id << " opened through " << owner;
    }

    // The layer sheet over Layer1 with the page of the template in front.
    void sheetPage(UINT id, bool effects) {
        CCSSDataManager css(doc, u"/site/a.html");
        CZynVfxPropSheet sheet(2638, &host, doc, byId(u"Layer1"), &css, nullptr, 0, nullptr, effects ? 1 : 0);
        ASSERT_TRUE(sheet.Create(nullptr));
        sheet.ShowWindow(SW_SHOW);
        if (visit) {
            visit(&sheet);
            if (::IsWindow(sheet.m_hWnd)) sheet.DestroyWindow();
            return;
        }
        Shot shot = take(&sheet, id, "CZynVfxPropSheet");
        if (CTabCtrl* tabs = sheet.GetTabControl()) {
            CRect tab;
            if (tabs->GetItemRect(tabs->GetCurSel(), &tab)) {
                tabs->ClientToScreen(&tab);
                CRect top;
                sheet.GetWindowRect(&top);
                tab.OffsetRect(-top.left, -top.top);
                tab.DeflateRect(2, 2);
                shot.tabPart = tab;
            }
        }
        shots.push_back(shot);
        sheet.DestroyWindow();
    }

    // Every template's owner, by template id.
    std::map<UINT, std::function<void()>> openers() {
        using Keywords = CZynInsertKeywordsDialog;
        return {
            {1477, [&] { modal<Keywords>(1477, "CZynInsertKeywordsDialog", Keywords::IDD_PAGE, doc); }},
            {1604, [&] { modal<Keywords>(1604, "CZynInsertKeywordsDialog", Keywords::IDD_FILE, nullptr); }},
            {1606, [&] { modal<CZynImportCSVKeywordsDlg>(1606, "CZynImportCSVKeywordsDlg"); }},
            {1492, [&] {
                 CZynProgressDlg progress;
                 ASSERT_TRUE(progress.Create(nullptr, false));
                 progress.SetMessage(u"index.html");
                 progress.SetRange(0, 10);
                 progress.SetPos(4);
                 seen(&progress, 1492, "CZynProgressDlg");
                 progress.DestroyWindow();
             }},
            {1424, [&] {
                 struct Selector : CZynBeanPropDlg::SelectorBase {
                     bool isObjectTree() const override { return false; }
                     bool requiresIndexed() const override { return false; }
                     bool requiresSimple() const override { return false; }
                 } selector;
                 modal<CZynBeanPropDlg>(1424, "CZynBeanPropDlg", doc, CString(), false, selector);
             }},
            {1423, [&] {
                 struct Beans : CZynBeanInJarDlgIF {
                     bool getBeans(const CString&, CString& names) override {
                         names = u"shop.Cart,shop.Item";
                         return true;
                     }
                 } beans;
                 modal<CZynBeanInJarDlg>(1423, "CZynBeanInJarDlg", CString(u"/site/lib/shop.jar"), &beans, nullptr);
             }},
            {1463, [&] { modal<CZynInsertMetaDialog>(1463, "CZynInsertMetaDialog"); }},
            {1366, [&] { modal<CZynInsertTitleDialog>(1366, "CZynInsertTitleDialog", CString(), CString()); }},
            {1464, [&] { modal<CZynInsertBaseDialog>(1464, "CZynInsertBaseDialog", nullptr); }},
            {1430, [&] { modal<CZynInsertCommentDlg>(1430, "CZynInsertCommentDlg", nullptr, 0, 0); }},
            {1545, [&] { modal<CInsertListDlg>(1545, "CInsertListDlg"); }},
            {1548, [&] { modal<CZynInsertHRDlg>(1548, "CZynInsertHRDlg"); }},
            {1584, [&] { modal<CZynImgResizeDlg>(1584, "CZynImgResizeDlg", true, nullptr); }},
            {1357, [&] { modal<CZynInsertFileDlg>(1357, "CZynInsertFileDlg", CString(u"/site/table.csv")); }},
            {1491, [&] {
                 // The panel under the file chooser: pictured once it is made, as the chooser
                 // is asked; its title is the chooser's.
                 struct Panel : CZynInsertDefactoFileDlg {
                     using CZynInsertDefactoFileDlg::CZynInsertDefactoFileDlg;
                     TemplatePictures* test = nullptr;
                     BOOL OnInitDialog() override {
                         const BOOL r = CZynInsertDefactoFileDlg::OnInitDialog();
                         ShowWindow(SW_SHOW);
                         if (test->visit) {
                             test->visit(this);
                             return r;
                         }
                         Shot shot = take(this, 1491, "CZynInsertDefactoFileDlg");
                         shot.caption = m_strTitle.str();
                         shot.captionPart = CRect();
                         test->shots.push_back(shot);
                         return r;
                     }
                 } panel(u"PDF (*.pdf)|*.pdf||", 0, 1);
                 panel.test = this;
                 panel.DoModal();
             }},
            {1340, [&] { modal<CInsertTableDlg>(1340, "CInsertTableDlg"); }},
            {1354, [&] {
                 modal<CZynInsFontDialog>(1354, "CZynInsFontDialog", nullptr, byId(u"n"), nullptr, doc, &docUtil, nullptr,
                                          domUtil.get(), CString(), nullptr, false);
             }},
            {1356, [&] { modal<CZynImgMap>(1356, "CZynImgMap", byId(u"i"), &host, nullptr); }},
            {1576, [&] { modal<CZynImgMapValueDlg>(1576, "CZynImgMapValueDlg", CZynImgMapValueDlg::IDD_RECT); }},
            {1575, [&] { modal<CZynImgMapValueDlg>(1575, "CZynImgMapValueDlg", CZynImgMapValueDlg::IDD_CIRCLE); }},
            {1574, [&] { modal<CZynImgMapValueDlg>(1574, "CZynImgMapValueDlg", CZynImgMapValueDlg::IDD_VERTEX); }},
            {1573, [&] { modal<CZynImgMapPolygonDlg>(1573, "CZynImgMapPolygonDlg"); }},
            {1369, [&] { modal<CZynImgMapDel>(1369, "CZynImgMapDel", doc, byId(u"i"), nullptr, &host); }},
            {1433, [&] {
                 CZynAppEngineer::install().recentFiles = {u"/site/index.html", u"/site/shop/cart.html"};
                 modal<CZynOpenMRUDlg>(1433, "CZynOpenMRUDlg");
             }},
            {1611, [&] {
                 CStringArray ids;
                 ids.Add(u"header");
                 ids.Add(u"footer");
                 modal<CZynCSSLayoutRegistSharedPartsDlg>(1611, "CZynCSSLayoutRegistSharedPartsDlg", &ids, nullptr);
             }},
            {1612, [&] {
                 CSTDShareId header(u"header", u"ヘッダー", u"ページの先頭", u"", u"", u"L", STDLAYOUT_USER_CSS);
                 CSTDShareIdArray parts;
                 parts.Add(&header);
                 modal<CZynCSSLayoutSyncSharedPartsDlg>(1612, "CZynCSSLayoutSyncSharedPartsDlg", &parts, nullptr);
             }},
            {1616, [&] {
                 CStringArray ids;
                 ids.Add(u"main");
                 modal<CZynIdTypeDlg>(1616, "CZynIdTypeDlg", 0x1000, CString(), true, true, CString(u"main"), &ids, nullptr);
             }},
            {1480, [&] { modal<CAnnotGenDlg>(1480, "CAnnotGenDlg"); }},
            {1483, [&] { modal<CAnnotTextRepDlg>(1483, "CAnnotTextRepDlg"); }},
            {1489, [&] { modal<CZynHIMDlg>(1489, "CZynHIMDlg", COptionEngineer::HELP_INFO_ANNOTATION, 1489u, nullptr); }},
            {1431, [&] { modal<CZynTblFreeDlg>(1431, "CZynTblFreeDlg", false, true, true, 1); }},
            {1352, [&] { sheetPage(1352, false); }},
            {1302, [&] { sheetPage(1302, true); }},
            {1479, [&] { modal<CZynPvcConvImgDlg>(1479, "CZynPvcConvImgDlg", nullptr, nullptr); }},
            {1605, [&] { modal<CZynEditDocTypeDialog>(1605, "CZynEditDocTypeDialog", doc, nullptr); }},
            {1441, [&] { modal<CZynColorGalleryDlg>(1441, "CZynColorGalleryDlg"); }},
            {1434, [&] { modal<CZynTagCheckDlg>(1434, "CZynTagCheckDlg", doc, nullptr, nullptr); }},
            {5500, [&] { modal<CContentsBMDlg>(5500, "CContentsBMDlg", CString(), 0, nullptr); }},
        };
    }

    // Every template of the file opened through its class and pictured into shots; a
    // template without a class in the table fails.
    void openEveryTemplate() {
        const auto table = openers();
        int templates = 0;
        for (pugi::xml_node d : xml.child("resources").children("dialog")) {
            const UINT id = d.attribute("id").as_uint();
            if (id == zyntest::kTemplateHostId) continue;
            ++templates;
            const auto opener = table.find(id);
            if (opener == table.end()) {
                ADD_FAILURE() << "template " << id << " has no class in the table that opens it";
                continue;
            }
            const std::size_t before = shots.size();
            opener->second();
            EXPECT_EQ(shots.size(), before + 1) << "template " << id << " was pictured";
        }
        EXPECT_GE(templates, 38);
        for (const Shot& s : shots) ASSERT_FALSE(s.png.empty()) << "template " << s.id;
    }

    // A template opened: pictured into shots, or given to visit when a test sets one.
    void seen(CWnd* window, UINT id, const std::string& owner) {
        if (visit) visit(window);
        else shots.push_back(take(window, id, owner));
    }

    // The ids of the templates of the file, as openEveryTemplate opens them.
    std::vector<UINT> templateIds() {
        std::vector<UINT> ids;
        for (pugi::xml_node d : xml.child("resources").children("dialog"))
            if (d.attribute("id").as_uint() != zyntest::kTemplateHostId) ids.push_back(d.attribute("id").as_uint());
        return ids;
    }

public:
    std::function<void(CWnd*)> visit;
    // What the dialog opened through modal() heard from its controls: (control, code) of
    // WM_COMMAND and WM_NOTIFY.
    std::vector<std::pair<UINT, UINT>> heard;
    std::vector<Shot> shots;

protected:
    pugi::xml_document xml;
    fs::path root;
    Document* doc = nullptr;
    std::unique_ptr<DomUtil> domUtil;
    zyntest::RecordingHost host;
    CQelHTMLDocUtil docUtil;
};

TEST_F(TemplatePictures, EveryTemplateOpensThroughItsClassAndNothingOverlaps) {
    ASSERT_NO_FATAL_FAILURE(openEveryTemplate());
    for (const Shot& s : shots) {
        const std::string where = "template " + std::to_string(s.id) + " (" + s.owner + ", " + s.png + ")";
        EXPECT_FALSE(normalised(s.caption).empty()) << where << " opens without a caption";
        // No two visible controls overlap, but where one holds the other (a group box or
        // frame around its controls, a window laid over its place).
        for (std::size_t a = 0; a < s.parts.size(); ++a)
            for (std::size_t b = a + 1; b < s.parts.size(); ++b) {
                const CRect& one = s.parts[a].rect;
                const CRect& two = s.parts[b].rect;
                CRect both, outer;
                if (!both.IntersectRect(one, two)) continue;
                outer.UnionRect(one, two);
                if (outer == one || outer == two) continue;
                ADD_FAILURE() << where << ": control " << s.parts[a].id << " (" << s.parts[a].className.toUtf8() << ") and control "
                              << s.parts[b].id << " (" << s.parts[b].className.toUtf8() << ") overlap by " << both.Width() << " x "
                              << both.Height() << " px";
            }
    }
}

TEST_F(TemplatePictures, EveryTemplateReadsWhole) {
    ZYN_REQUIRE_OCR();
    ASSERT_NO_FATAL_FAILURE(openEveryTemplate());

    // Tesseract reads the caption line (and a page's tab), the labels stacked and the whole
    // picture, four pictures at a time.
    struct Reading {
        std::unique_ptr<zyntest::OcrJob> caption, tab, labels, whole;
        std::vector<const Part*> read;  // the labels, in the montage's order
    };
    std::vector<Reading> readings(shots.size());
    const std::size_t batch = 4;
    for (std::size_t from = 0; from < shots.size(); from += batch) {
        const std::size_t to = std::min(shots.size(), from + batch);
        for (std::size_t i = from; i < to; ++i) {
            const Shot& s = shots[i];
            Reading& r = readings[i];
            const ZynRaster picture = zyntest::readPng(s.png);
            if (!s.captionPart.IsRectEmpty()) {
                r.caption = std::make_unique<zyntest::OcrJob>();
                r.caption->start(picture, s.captionPart, "7", 4);
            }
            if (!s.tabPart.IsRectEmpty()) {
                r.tab = std::make_unique<zyntest::OcrJob>();
                r.tab->start(picture, s.tabPart, "7", 4);
            }
            // A disabled control's label is drawn in faint grey relief, which Tesseract does
            // not read at this size: its text is checked below instead.
            for (const Part& p : s.parts)
                if (!p.label.IsRectEmpty() && !normalised(p.text).empty() && p.enabled) r.read.push_back(&p);
            if (!r.read.empty()) {
                r.labels = std::make_unique<zyntest::OcrJob>();
                const ZynRaster montage = labelMontage(picture, r.read);
                r.labels->start(montage, montage.bounds(), "6", 3, "jpn");
            }
            r.whole = std::make_unique<zyntest::OcrJob>();
            r.whole->start(picture, picture.bounds(), "11", 2);
        }
        for (std::size_t i = from; i < to; ++i) readings[i].whole->text();
    }

    for (std::size_t i = 0; i < shots.size(); ++i) {
        const Shot& s = shots[i];
        Reading& r = readings[i];
        const std::string where = "template " + std::to_string(s.id) + " (" + s.owner + ", " + s.png + ")";
        // The caption, read.
        const std::u16string caption = r.caption ? r.caption->text() : std::u16string();
        if (r.caption) {
            EXPECT_TRUE(readAs(s.caption, caption)) << where << ": caption \"" << CString(s.caption).toUtf8() << "\" read as \""
                                                    << CString(caption).toUtf8() << "\"";
        }
        if (r.tab) {
            const std::u16string tab = r.tab->text();
            const std::u16string page = CString::fromUtf8(xml.child("resources").find_child_by_attribute("dialog", "id", std::to_string(s.id).c_str()).attribute("caption").as_string()).str();
            EXPECT_TRUE(readAs(page, tab)) << where << ": tab \"" << CString(page).toUtf8() << "\" read as \"" << CString(tab).toUtf8() << "\"";
        }
        // Every label: read on its own line of the montage, or across two lines it wrapped to.
        std::vector<std::u16string> lines = r.labels ? r.labels->lines() : std::vector<std::u16string>();
        std::vector<std::u16string> candidates = lines;
        for (std::size_t k = 0; k + 1 < lines.size(); ++k) candidates.push_back(lines[k] + lines[k + 1]);
        // A label the stacked reading missed is read again on its own line of the picture.
        std::vector<const Part*> missed;
        for (const Part* p : r.read)
            if (!std::any_of(candidates.begin(), candidates.end(), [&](const std::u16string& c) { return readAs(p->text, c); }))
                missed.push_back(p);
        std::vector<std::unique_ptr<zyntest::OcrJob>> again;
        if (!missed.empty()) {
            const ZynRaster picture = zyntest::readPng(s.png);
            for (const Part* p : missed) {
                const ZynRaster alone = labelMontage(picture, {p});
                again.push_back(std::make_unique<zyntest::OcrJob>());
                again.back()->start(alone, alone.bounds(), "7", 4);
            }
        }
        int unread = 0;
        for (std::size_t k = 0; k < missed.size(); ++k) {
            const std::u16string alone = again[k]->text();
            const bool found = readAs(missed[k]->text, alone);
            if (!found) ++unread;
            EXPECT_TRUE(found) << where << ": label " << missed[k]->id << " \"" << CString(missed[k]->text).toUtf8()
                               << "\" is not read (alone: \"" << CString(alone).toUtf8() << "\")";
        }
        std::string all;
        for (const std::u16string& line : lines) all += " \"" + CString(line).toUtf8() + "\"";
        std::cout << "[ read     ] " << s.id << ": " << CString(caption).toUtf8() << " /" << all << " (" << r.read.size() - unread
                  << " of " << r.read.size() << " labels)\n";
        for (const Part& p : s.parts)
            if (!p.label.IsRectEmpty() && !p.enabled) {
                EXPECT_FALSE(normalised(p.text).empty() || showsResourceNumber(p.text))
                    << where << ": disabled label " << p.id << " \"" << CString(p.text).toUtf8() << "\"";
            }
        const std::u16string whole = r.whole->text();
        EXPECT_FALSE(showsResourceNumber(whole)) << where << " shows a resource number: \"" << CString(whole).toUtf8() << "\"";
    }
}

// ---- Every control by the mouse -------------------------------------------------------------

// The controls a person clicks, in the order of the window's children (and of its pages'):
// visible and enabled, but for those that let the mouse through by design (a plain label or
// picture, a group box) or show a state only (a progress bar, an animation).
void clickableControls(CWnd* parent, std::vector<CWnd*>& out) {
    for (CWnd* c = parent->GetWindow(GW_CHILD); c; c = c->GetWindow(GW_HWNDNEXT)) {
        if (!c->IsWindowVisible()) continue;
        if (dynamic_cast<CPropertyPage*>(c) || isClass(c, u"#32770")) {
            clickableControls(c, out);
            continue;
        }
        if (!c->IsWindowEnabled()) continue;
        if (isClass(c, u"Static") && !(c->GetStyle() & SS_NOTIFY)) continue;
        if (isClass(c, u"Button") && (c->GetStyle() & BS_TYPEMASK) == BS_GROUPBOX) continue;
        if (isClass(c, u"msctls_progress32") || isClass(c, u"SysAnimate32")) continue;
        // A window of the program's own that is no Tab stop shows something (a preview, a
        // sample) and takes no input.
        if (!zynIsKnownControlClass(c->GetClassName()) && !(c->GetStyle() & WS_TABSTOP)) continue;
        out.push_back(c);
    }
}

std::vector<CWnd*> clickableControls(CWnd* window) {
    std::vector<CWnd*> out;
    clickableControls(window, out);
    return out;
}

// Where a person clicks a control, on the screen: its middle; a combo box's field's middle;
// a tab control's chosen tab.
CPoint clickPoint(CWnd* c) {
    CRect r;
    c->GetWindowRect(&r);
    if (isClass(c, u"ComboBox") || isClass(c, u"ComboBoxEx32")) r.bottom = r.top + zynComboClosedHeight(c);
    if (auto* tabs = dynamic_cast<CTabCtrl*>(c)) {
        CRect tab;
        if (tabs->GetItemRect(std::max(0, tabs->GetCurSel()), &tab)) {
            tabs->ClientToScreen(&tab);
            r = tab;
        }
    }
    return r.CenterPoint();
}

// What a click can change in a control, as one text: its text, check, choice, position.
std::string stateOf(CWnd* c) {
    CString text;
    c->GetWindowText(text);
    std::string out = text.toUtf8();
    auto add = [&](UINT message) { out += "|" + std::to_string(static_cast<long long>(c->SendMessage(message))); };
    if (isClass(c, u"Button")) add(BM_GETCHECK);
    if (isClass(c, u"ComboBox") || isClass(c, u"ComboBoxEx32")) {
        add(CB_GETCURSEL);
        add(CB_GETDROPPEDSTATE);
    }
    if (isClass(c, u"ListBox")) add(LB_GETCURSEL);
    if (isClass(c, u"msctls_trackbar32")) add(TBM_GETPOS);
    if (isClass(c, u"msctls_updown32")) add(UDM_GETPOS32);
    if (isClass(c, u"SysTabControl32")) add(TCM_GETCURSEL);
    if (auto* list = dynamic_cast<CListCtrl*>(c)) out += "|" + std::to_string(list->GetNextItem(-1, LVNI_SELECTED));
    if (auto* tree = dynamic_cast<CTreeCtrl*>(c)) out += "|" + std::to_string(reinterpret_cast<std::uintptr_t>(tree->GetSelectedItem()));
    return out;
}

bool holds(CWnd* outer, HWND inner) {
    for (CWnd* w = CWnd::FromHandle(inner); w; w = w->GetParent())
        if (w->m_hWnd == outer->m_hWnd) return true;
    return false;
}

// A control that takes typing: an edit or rich edit that may be written in, a combo box's
// edit field.
bool takesText(CWnd* c) {
    if (isClass(c, u"Edit") || isClass(c, u"RichEdit20W") || isClass(c, u"RICHEDIT50W")) return !(c->GetStyle() & ES_READONLY);
    if (isClass(c, u"ComboBox") || isClass(c, u"ComboBoxEx32")) return (c->GetStyle() & 0x3) != CBS_DROPDOWNLIST;
    return false;
}

// The texts of the controls that take typing, by id, to see where typing went.
std::map<UINT, CString> typedTexts(CWnd* window) {
    std::map<UINT, CString> out;
    for (CWnd* c : clickableControls(window))
        if (takesText(c)) c->GetWindowText(out[static_cast<UINT>(c->GetDlgCtrlID())]);
    return out;
}

class EveryControl : public TemplatePictures {
protected:
    // Each template opened once for each of its controls (a click may end the dialog or
    // change what the others show): check(window, control) runs with the control's
    // dialog open. The controls checked are counted.
    int forEveryControl(const std::function<void(CWnd*, CWnd*, const std::string&)>& check) {
        const auto table = openers();
        int controls = 0, templates = 0;
        for (UINT id : templateIds()) {
            const auto opener = table.find(id);
            if (opener == table.end()) {
                ADD_FAILURE() << "template " << id << " has no class in the table that opens it";
                continue;
            }
            ++templates;
            std::size_t count = 0;
            visit = [&](CWnd* window) { count = clickableControls(window).size(); };
            opener->second();
            EXPECT_GT(count, 0u) << "template " << id << " has a control to click";
            for (std::size_t k = 0; k < count; ++k) {
                // Each opening on the page as it was: a click on OK may have changed it.
                zyntest::releasePage(doc, domUtil, docUtil);
                hostShopPage();
                visit = [&](CWnd* window) {
                    const std::vector<CWnd*> all = clickableControls(window);
                    if (k >= all.size()) return;
                    CWnd* c = all[k];
                    const std::string where = "template " + std::to_string(id) + ", control " + std::to_string(c->GetDlgCtrlID()) + " (" +
                                              c->GetClassName().toUtf8() + ")";
                    heard.clear();
                    check(window, c, where);
                    ++controls;
                    ZynPlatform::advanceTickCount(2000);  // the next press is a click of its own
                };
                opener->second();
                ZynScript::clear();
                ZynScript::ui().clear();
            }
        }
        visit = nullptr;
        EXPECT_GE(templates, 38);
        return controls;
    }

    // A click at the control's middle, as a person gives it: press and release, then the
    // messages handled.
    static void click(const CPoint& p) {
        zynPostMouse(WM_LBUTTONDOWN, p, MK_LBUTTON);
        zynPostMouse(WM_LBUTTONUP, p, 0);
        AfxPumpMessages();
    }
};

// A click at the middle of every visible, enabled control of every template reaches it (no
// other control lies over it there) and is taken: the focus moves into it, it tells its
// dialog (a command, a notification) or its state changes.
TEST_F(EveryControl, EveryControlTakesAClickAtItsMiddle) {
    const int controls = forEveryControl([&](CWnd* window, CWnd* c, const std::string& where) {
        const CPoint p = clickPoint(c);
        CWnd* under = CWnd::WindowFromPoint(p);
        ASSERT_TRUE(under && holds(c, under->m_hWnd))
            << where << ": its middle is covered by " << (under ? std::to_string(under->GetDlgCtrlID()) + " (" + under->GetClassName().toUtf8() + ")" : "nothing");
        const HWND self = c->m_hWnd, dialog = window->m_hWnd;
        const UINT id = static_cast<UINT>(c->GetDlgCtrlID());
        const std::string before = stateOf(c);
        click(p);
        // It ended its dialog (a modeless one is hidden).
        if (!::IsWindow(self) || !::IsWindow(dialog) || !window->IsWindowVisible()) return;
        const bool focused = ::GetFocus() && holds(c, ::GetFocus());
        const bool told = std::any_of(heard.begin(), heard.end(), [&](const auto& h) { return h.first == id; });
        const bool changed = stateOf(c) != before;
        EXPECT_TRUE(focused || told || changed) << where << " took no click: the focus is on "
                                                << (CWnd::GetFocus() ? std::to_string(CWnd::GetFocus()->GetDlgCtrlID()) : "nothing");
        // Whatever the click opened is closed before the next one.
        if (c->SendMessage(CB_GETDROPPEDSTATE) && (isClass(c, u"ComboBox") || isClass(c, u"ComboBoxEx32"))) c->SendMessage(CB_SHOWDROPDOWN, FALSE);
    });
    std::cout << "[ clicked  ] " << controls << " controls\n";
    EXPECT_GE(controls, 225);
}

// What is typed after a click on a control goes into that control when it takes typing, and
// never into a control that has not the focus.
TEST_F(EveryControl, TypingAfterAClickGoesIntoTheControlClicked) {
    forEveryControl([&](CWnd* window, CWnd* c, const std::string& where) {
        const HWND self = c->m_hWnd, dialog = window->m_hWnd;
        const UINT id = static_cast<UINT>(c->GetDlgCtrlID());
        click(clickPoint(c));
        if (!::IsWindow(self) || !::IsWindow(dialog)) return;
        if (c->SendMessage(CB_GETDROPPEDSTATE) && (isClass(c, u"ComboBox") || isClass(c, u"ComboBoxEx32"))) c->SendMessage(CB_SHOWDROPDOWN, FALSE);
        const std::map<UINT, CString> before = typedTexts(window);
        CWnd* focus = CWnd::GetFocus();
        const UINT focusId = focus ? static_cast<UINT>(focus->GetDlgCtrlID()) : 0;
        const CString typed = (c->GetStyle() & ES_NUMBER) && isClass(c, u"Edit") ? CString(u"12") : CString(u"山田");
        if (HWND f = ::GetFocus())
            for (int i = 0; i < typed.GetLength(); ++i) ::PostMessage(f, WM_CHAR, typed[i], 1);
        AfxPumpMessages();
        if (!::IsWindow(self) || !::IsWindow(dialog)) return;
        const std::map<UINT, CString> after = typedTexts(window);
        if (takesText(c)) {
            CString text;
            c->GetWindowText(text);
            EXPECT_NE(text.Find(typed), -1) << where << ": typed \"" << typed.toUtf8() << "\", holds \"" << text.toUtf8() << "\"";
        }
        // Nothing typed lands in a control that has not the focus (a control the dialog
        // itself moved the focus to, as a check box to the field it enables, takes it; a
        // spin button takes no focus, so what is typed goes where the focus stayed).
        for (const auto& [other, text] : after) {
            if (other == id || other == focusId) continue;
            const auto was = before.find(other);
            EXPECT_FALSE(text.Find(typed) >= 0 && (was == before.end() || was->second.Find(typed) < 0))
                << where << ": typing went into control " << other << " (\"" << text.toUtf8() << "\")";
        }
    });
}

// ---- Every item of every combo box by the mouse ---------------------------------------------

bool isCombo(CWnd* c) { return isClass(c, u"ComboBox") || isClass(c, u"ComboBoxEx32"); }

// A person's click at a point of a control (in its client coordinates, which for a combo box
// are its window's), given through the script; the next click is a click of its own.
void clickOn(CWnd* window, CWnd* c, CPoint p) {
    c->ClientToScreen(&p);
    ZynScript::steps().clickAt(p);
    zyntest::runSteps(window);
    ZynPlatform::advanceTickCount(2000);
}

// A combo box's arrow, which opens its list.
CPoint arrowPoint(CWnd* c) {
    CRect r;
    c->GetWindowRect(&r);
    return CPoint(r.Width() - 6, zynComboClosedHeight(c) / 2);
}

// The middle of an item's row as the open list now shows it, clear of the bar.
CPoint rowPoint(CComboBox* c, int index) {
    const CRect list = zynComboListRect(c);
    const ZynScrollBarParts bar = zynComboListBar(c);
    const int right = bar.bar.IsRectEmpty() ? list.right - 1 : bar.bar.left;
    const int h = c->GetItemHeight(0);
    return CPoint((list.left + right) / 2, list.top + 1 + (index - c->GetTopIndex()) * h + h / 2);
}

// Scrolls the open list by its bar until the item shows: a click in the track below the thumb
// for a page on (the arrow below it where the thumb reaches there), the arrow above for a row
// back. False when it cannot.
bool scrollToItem(CWnd* window, CComboBox* c, int index) {
    for (int n = 0; n < 400; ++n) {
        const int top = c->GetTopIndex(), rows = zynComboListRows(c);
        if (index >= top && index < top + rows) return true;
        const ZynScrollBarParts bar = zynComboListBar(c);
        if (bar.bar.IsRectEmpty()) return false;
        CPoint at(bar.track.CenterPoint().x, bar.track.bottom - 2);
        if (index < top) at = bar.lineUp.CenterPoint();
        else if (bar.thumb.PtInRect(at)) at = bar.lineDown.CenterPoint();
        clickOn(window, c, at);
        if (!c->GetDroppedState()) return false;
    }
    return false;
}

// The part of a picture of the top-level window where a point of the screen lies.
CPoint onPicture(CWnd* top, const ZynRaster& picture, CComboBox* c, const CPoint& screen) {
    // The picture holds the window and each open list whole: it grows up and left only as far
    // as the list reaches.
    CRect window, box;
    top->GetWindowRect(&window);
    c->GetWindowRect(&box);
    CRect list = zynComboListRect(c);
    list.OffsetRect(box.left, box.top);
    CRect whole;
    whole.UnionRect(window, list);
    EXPECT_EQ(picture.width(), whole.Width());
    EXPECT_EQ(picture.height(), whole.Height());
    return screen - whole.TopLeft();
}

// Whether an item's row shows on the picture: the list's colour (the choice's highlight) at its
// right end, and ink of its text at its left.
bool rowDrawn(CWnd* top, CComboBox* c, int index, std::string* why) {
    const ZynRaster picture = zynRenderWindowPicture(top);
    CPoint mid = rowPoint(c, index);
    c->ClientToScreen(&mid);
    const CPoint at = onPicture(top, picture, c, mid);
    const CRect list = zynComboListRect(c);
    const ZynScrollBarParts bar = zynComboListBar(c);
    const int width = (bar.bar.IsRectEmpty() ? list.right - 1 : bar.bar.left) - list.left;
    const COLORREF ground = GetSysColor(index == c->GetCurSel() ? COLOR_HIGHLIGHT : COLOR_WINDOW);
    const COLORREF end = picture.pixel(at.x + width / 2 - 3, at.y);
    int ink = 0;
    const int h = c->GetItemHeight(0);
    for (int y = at.y - h / 2 + 1; y < at.y + h / 2; ++y)
        for (int x = at.x - width / 2 + 2; x < at.x + width / 2 - 2; ++x)
            if (picture.pixel(x, y) != ground && picture.pixel(x, y) != CLR_INVALID) ++ink;
    *why = "right end " + std::to_string(end) + ", " + std::to_string(ink) + " pixels of ink";
    CString text;
    c->GetLBText(index, text);
    return end == ground && (ink > 3 || text.Trim().IsEmpty());
}

class EveryCombo : public EveryControl {
protected:
    // Each template opened once: check(window) runs with it open.
    void forEveryTemplate(const std::function<void(CWnd*, UINT)>& check) {
        const auto table = openers();
        int templates = 0;
        for (UINT id : templateIds()) {
            const auto opener = table.find(id);
            if (opener == table.end()) {
                ADD_FAILURE() << "template " << id << " has no class in the table that opens it";
                continue;
            }
            ++templates;
            zyntest::releasePage(doc, domUtil, docUtil);
            hostShopPage();
            visit = [&](CWnd* window) { check(window, id); };
            opener->second();
            ZynScript::clear();
            ZynScript::ui().clear();
        }
        visit = nullptr;
        EXPECT_GE(templates, 38);
    }

    // The combo boxes a person opens in a window, by the order of its children.
    static std::vector<HWND> combos(CWnd* window) {
        std::vector<HWND> out;
        for (CWnd* c : clickableControls(window))
            if (isCombo(c) && (c->GetStyle() & 0x3) != CBS_SIMPLE) out.push_back(c->m_hWnd);
        return out;
    }

    // Opens a box's list by a click on its arrow, as a person does.
    static bool openByMouse(CWnd* window, CComboBox* c) {
        clickOn(window, c, arrowPoint(c));
        return c->GetDroppedState() != FALSE;
    }

    // The template's combo box that holds the item.
    static CComboBox* comboHolding(CWnd* window, const CString& item) {
        for (HWND h : combos(window)) {
            auto* c = dynamic_cast<CComboBox*>(CWnd::FromHandle(h));
            if (c && c->FindStringExact(-1, item) >= 0) return c;
        }
        return nullptr;
    }
};

// Every combo box of every template opens by a click on its arrow and shows its list whole;
// each of its items, to the last, is then scrolled into view by the list's bar and chosen by
// a click at its row, which closes the list with that choice.
TEST_F(EveryCombo, EveryItemOfEveryComboIsChosenByMouse) {
    int boxes = 0, items = 0, offered = 0;
    forEveryTemplate([&](CWnd* window, UINT id) {
        CWnd* top = window->GetTopLevelParent() ? window->GetTopLevelParent() : window;
        std::set<HWND> visited;
        auto visitCombo = [&](CComboBox* c) {
            const HWND h = c->m_hWnd;
            visited.insert(h);
            const std::string where = "template " + std::to_string(id) + ", combo " + std::to_string(c->GetDlgCtrlID());
            ++boxes;
            std::cout << "[ combo    ] " << where << ": " << c->GetCount() << " items, " << zynComboListRows(c) << " rows shown\n";
            bool drawn = false;
            for (int i = 0; i < c->GetCount(); ++i) {
                ++offered;
                if (!::IsWindow(h) || !c->IsWindowVisible() || !c->IsWindowEnabled()) {
                    ADD_FAILURE() << where << " went away after item " << i - 1;
                    return;
                }
                ASSERT_TRUE(openByMouse(window, c)) << where << " opens by its arrow";
                if (!drawn) {
                    // Opened, its list is drawn whole: every row it shows.
                    drawn = true;
                    for (int k = c->GetTopIndex(); k < std::min(c->GetCount(), c->GetTopIndex() + zynComboListRows(c)); ++k) {
                        std::string why;
                        EXPECT_TRUE(rowDrawn(top, c, k, &why)) << where << ": row " << k << " is not drawn (" << why << ")";
                    }
                }
                ASSERT_TRUE(scrollToItem(window, c, i)) << where << ": item " << i << " of " << c->GetCount() << " is scrolled to";
                clickOn(window, c, rowPoint(c, i));
                EXPECT_FALSE(c->GetDroppedState()) << where << ": the click at item " << i << " closed the list";
                CString item, text;
                c->GetLBText(i, item);
                c->GetWindowText(text);
                EXPECT_EQ(c->GetCurSel(), i) << where << ": item " << i << " is the choice";
                EXPECT_EQ(text, item) << where << ": the field shows item " << i;
                if (c->GetCurSel() == i && text == item) ++items;
                if (c->GetDroppedState()) c->ShowDropDown(FALSE);
            }
        };
        auto visitNew = [&] {
            for (HWND h : combos(window))
                if (!visited.count(h))
                    if (auto* c = dynamic_cast<CComboBox*>(CWnd::FromHandle(h))) visitCombo(c);
        };
        visitNew();
        // A box that a choice of the dialog's enables: each choice a radio button offers made
        // by a click, as a person tries them.
        for (CWnd* b : clickableControls(window)) {
            const DWORD kind = b->GetStyle() & BS_TYPEMASK;
            if (!isClass(b, u"Button") || kind != BS_AUTORADIOBUTTON || b->SendMessage(BM_GETCHECK) == BST_CHECKED) continue;
            CRect r;
            b->GetWindowRect(&r);
            clickOn(window, b, CPoint(r.Width() / 2, r.Height() / 2));
            if (!::IsWindow(window->m_hWnd) || !window->IsWindowVisible()) return;
            visitNew();
        }
    });
    std::cout << "[ combos   ] " << boxes << " combo boxes, " << items << " of " << offered << " items chosen by mouse\n";
    EXPECT_GE(boxes, 14);
    EXPECT_EQ(items, offered);
}

// 1354's face list (the machine's faces: 33 on a developer's), longer than it shows, is scrolled by its bar, by the wheel and by End,
// and its last face is chosen by a click at its row.
TEST_F(EveryCombo, TheFaceListScrollsByBarWheelAndEndAndItsLastFaceIsChosen) {
    bool seen = false, fewFaces = false;
    forEveryTemplate([&](CWnd* window, UINT id) {
        if (id != 1354) return;
        seen = true;
        auto* faces = dynamic_cast<CComboBox*>(window->GetDlgItem(static_cast<int>(CZynInsFontDialog::kFaceListId)));
        ASSERT_NE(faces, nullptr);
        // The faces installed on the machine, more than the list shows.
        const int count = faces->GetCount(), rows = zynComboListRows(faces);
        std::cout << "[ faces    ] " << count << " faces, " << rows << " rows shown\n";
        if (rows >= count) {
            fewFaces = true;
            return;
        }
        ASSERT_TRUE(openByMouse(window, faces));
        const int chosen = faces->GetCurSel();
        const int top = faces->GetTopIndex();
        ZynScrollBarParts bar = zynComboListBar(faces);
        ASSERT_FALSE(bar.bar.IsRectEmpty());
        clickOn(window, faces, bar.lineDown.CenterPoint());
        EXPECT_EQ(faces->GetTopIndex(), std::min(top + 1, count - rows)) << "the bar's arrow";
        EXPECT_TRUE(faces->GetDroppedState());
        EXPECT_EQ(faces->GetCurSel(), chosen) << "a click on the bar chooses nothing";
        clickOn(window, faces, bar.lineUp.CenterPoint());
        EXPECT_EQ(faces->GetTopIndex(), top);
        // The wheel, a notch toward the user: three rows on.
        CPoint over = rowPoint(faces, top + 1);
        faces->ClientToScreen(&over);
        ZynScript::steps().wheelAt(over, -WHEEL_DELTA);
        zyntest::runSteps(window);
        EXPECT_EQ(faces->GetTopIndex(), std::min(top + 3, count - rows)) << "the wheel";
        // End: the last face chosen and shown.
        ZynScript::steps().key(VK_END);
        zyntest::runSteps(window);
        EXPECT_EQ(faces->GetCurSel(), count - 1);
        EXPECT_EQ(faces->GetTopIndex(), count - rows) << "End shows the last face";
        ZynScript::steps().key(VK_ESCAPE);
        zyntest::runSteps(window);
        EXPECT_EQ(faces->GetCurSel(), chosen) << "Escape puts the choice back";
        // By the mouse: the list opened again, scrolled to its end by the bar, the last row
        // clicked.
        ASSERT_TRUE(openByMouse(window, faces));
        ASSERT_TRUE(scrollToItem(window, faces, count - 1));
        std::string why;
        EXPECT_TRUE(rowDrawn(window, faces, count - 1, &why)) << why;
        EXPECT_FALSE(zyntest::writeDialogPng(window, "template-1354-faces-at-end").empty());
        clickOn(window, faces, rowPoint(faces, count - 1));
        CString last, text;
        faces->GetLBText(count - 1, last);
        faces->GetWindowText(text);
        EXPECT_EQ(faces->GetCurSel(), count - 1);
        EXPECT_EQ(text, last);
        EXPECT_FALSE(faces->GetDroppedState());
    });
    EXPECT_TRUE(seen);
    if (fewFaces) GTEST_SKIP() << "the machine has no more faces than the list shows";
}

// 1464's fourth target, below the dialog's edge, is drawn and chosen by a click at its row.
TEST_F(EveryCombo, TheFourthTargetOfTheBaseDialogIsDrawnAndChosen) {
    bool seen = false;
    forEveryTemplate([&](CWnd* window, UINT id) {
        if (id != 1464) return;
        seen = true;
        CComboBox* targets = comboHolding(window, u"ウィンドウ全体");
        ASSERT_NE(targets, nullptr);
        const int fourth = targets->FindStringExact(-1, u"ウィンドウ全体");
        EXPECT_EQ(fourth, 3);
        ASSERT_TRUE(openByMouse(window, targets));
        CPoint row = rowPoint(targets, fourth);
        targets->ClientToScreen(&row);
        CRect dialog;
        window->GetWindowRect(&dialog);
        EXPECT_GT(row.y, dialog.bottom) << "the row lies past the dialog's edge";
        std::string why;
        EXPECT_TRUE(rowDrawn(window, targets, fourth, &why)) << why;
        // Kept for people to look at.
        EXPECT_FALSE(zyntest::writeDialogPng(window, "template-1464-targets-open").empty());
        clickOn(window, targets, rowPoint(targets, fourth));
        CString text;
        targets->GetWindowText(text);
        EXPECT_EQ(text, u"ウィンドウ全体");
        EXPECT_EQ(targets->GetCurSel(), fourth);
        EXPECT_FALSE(targets->GetDroppedState());
    });
    EXPECT_TRUE(seen);
}

// F4, Down and Escape in 1611's ID field leave it as it was.
TEST_F(EveryCombo, EscapeAfterDownKeepsTheSharedPartsId) {
    bool seen = false;
    forEveryTemplate([&](CWnd* window, UINT id) {
        if (id != 1611) return;
        seen = true;
        CComboBox* ids = comboHolding(window, u"footer");
        ASSERT_NE(ids, nullptr);
        CString before;
        ids->GetWindowText(before);
        EXPECT_EQ(before, u"header");
        const int chosen = ids->GetCurSel();
        clickOn(window, ids, CPoint(10, zynComboClosedHeight(ids) / 2));
        ZynScript::steps().key(VK_F4).key(VK_DOWN).key(VK_ESCAPE);
        zyntest::runSteps(window);
        CString after;
        ids->GetWindowText(after);
        EXPECT_EQ(after, u"header");
        EXPECT_EQ(ids->GetCurSel(), chosen);
        EXPECT_FALSE(ids->GetDroppedState());
        EXPECT_TRUE(window->IsWindowVisible()) << "Escape closed the list, not the dialog";
    });
    EXPECT_TRUE(seen);
}

// The table has no entry a template of the file does not have: each entry is a template.
TEST_F(TemplatePictures, TheTableNamesOnlyShippedTemplates) {
    for (const auto& [id, opener] : openers())
        EXPECT_TRUE(xml.child("resources").find_child_by_attribute("dialog", "id", std::to_string(id).c_str())) << id;
}

}  // namespace
