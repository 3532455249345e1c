// The visual-effects sheet over a positioned DIV: the effect page with the shipped effect
// database, the layout page's z order and id check, OK writing the DIV, its siblings, the
// effect entries and BODY's OnLoad handler, and the unseen use that changes effects only.
#include "tables_layers/CZynVfxEditData.h"
#include "tables_layers/VfxEffectPage.h"
#include "tables_layers/VfxLayoutPage.h"
#include "tables_layers/VfxPropSheet.h"

#include "document/QelHTMLDocUtil.h"
#include "platform/common/VykCommon.h"
#include "platform/css/CCSSDataManager.h"
#include "platform/dom/DomTestUtil.h"
#include "platform/dom/DocumentType.h"
#include "platform/host/HostDocuments.h"
#include "platform/scriptdata/CZynScrSvsData.h"
#include "platform/toolkit/Engineers.h"
#include "platform/windows/PaintDC.h"
#include "platform/windows/ProcessState.h"
#include "platform/windows/Services.h"
#include "editing/DomUtil.h"
#include "platform/windows/Resources.h"
#include "platform/windows/Script.h"
#include "support/RecordingHost.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <unistd.h>

using namespace zyntest;
namespace fs = std::filesystem;

namespace {

const char* kTwoLayers =
    "<div id=\"Layer1\" style=\"position:absolute; left:10px; top:20px; width:100px; height:50px\">a</div>"
    "<div id=\"Layer2\" style=\"position:absolute; width:80px; height:40px\">b</div>";

class VfxSheet : public testing::Test {
protected:
    void SetUp() override {
        CString error;
        ASSERT_TRUE(ZynResources::loadFile(CString::fromUtf8(ZYN_SOURCE_DIR "/resources/zynedit.xml"), &error))
            << error.toUtf8();
        // The product data as a user installs it: the effect database with its icons and clips.
        root = fs::temp_directory_path() / ("zyn_vfx_sheet_" + std::to_string(getpid()));
        ASSERT_TRUE(installProductData(root));
        CVykCommon::setProductRoot(CString::fromUtf8(root.string()));
    }
    void TearDown() override {
        sheets.clear();
        css.reset();
        doc.reset();
        fs::remove_all(root);
    }
    fs::path scripts() const { return root / "folder39"; }

    void load(const std::string& body, const std::string& bodyAttrs = "") {
        sheets.clear();
        css.reset();
        doc = parseDoc("<html><head><title>t</title></head><body" + bodyAttrs + ">" + body + "</body></html>");
        css = std::make_unique<CCSSDataManager>(doc.get(), u"/site/a.html");
    }
    Element* byId(const char16_t* id) { return doc->getElementByID(id); }
    std::string onload() { return u8(doc->getBODYElement()->getAttribute(u"onload")); }
    bool hasOnload() { return doc->getBODYElement()->hasAttribute(u"onload"); }
    bool hasCode() { return doc->getElementByID(CZynScrSvsData::kScriptId) != nullptr; }
    // The DIV's inline style without blanks.
    std::string style(const char16_t* id) {
        std::string out;
        for (char c : u8(byId(id)->getAttribute(u"style")))
            if (c != ' ') out += c;
        return out;
    }

    CZynVfxPropSheet& open(Element* target, CZynCoreAdapterIF* adapter = nullptr) {
        sheets.push_back(std::make_unique<CZynVfxPropSheet>(0, adapter, doc.get(), target, css.get(), nullptr, 0,
                                                            nullptr, 0));
        CZynVfxPropSheet& sheet = *sheets.back();
        EXPECT_TRUE(sheet.Create(nullptr));
        return sheet;
    }
    // The layout page's legend of a sheet opened on the first of two layers.
    CZynVfxDivGuide& legendOfTwoLayers() {
        load(kTwoLayers);
        return open(byId(u"Layer1")).layoutPage()->legend;
    }
    static void ok(CZynVfxPropSheet& sheet) { sheet.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, 0)); }
    // A pick in a list as the user makes it: the page hears of the change.
    static void pick(CListBox& list, int index) {
        list.SetCurSel(index);
        list.GetParent()->SendMessage(WM_COMMAND, MAKEWPARAM(list.GetDlgCtrlID(), LBN_SELCHANGE),
                                      reinterpret_cast<LPARAM>(list.m_hWnd));
    }
    static void chooseEffect(CZynVfxPropSheet& sheet, const char16_t* effect, int pattern, int speed) {
        CZynVfxEffectPage& page = *sheet.effectPage();
        for (int i = 0; i < page.effectList.GetCount(); ++i)
            if (char16_t(page.effectList.GetItemData(i)) == effect[0]) pick(page.effectList, i);
        page.patternList.SetCurSel(pattern);
        page.speed.SetPos(speed);
    }
    static std::vector<std::string> zOrderTexts(CZynVfxLayoutPage& page) {
        std::vector<std::string> out;
        for (int i = 0; i < page.zOrder.GetCount(); ++i) {
            CString text;
            page.zOrder.GetText(i, text);
            out.push_back(text.toUtf8());
        }
        return out;
    }
    static bool okEnabled(CZynVfxPropSheet& sheet) { return sheet.GetDlgItem(IDOK)->IsWindowEnabled() != FALSE; }

    fs::path root;
    DocPtr doc;
    std::unique_ptr<CCSSDataManager> css;
    std::vector<std::unique_ptr<CZynVfxPropSheet>> sheets;
};

// The legend as drawn: its client area, its box, and whether a point of the client area is
// inked (dark enough to be a stroke rather than the background).
struct LegendPicture {
    explicit LegendPicture(CZynVfxDivGuide& legend) : picture(zynRenderWindowPicture(&legend)) {
        legend.GetClientRect(&client);
        box = legend.box();
        // The client area's place on the picture, which holds the whole window.
        CRect window, inside = client;
        legend.GetWindowRect(&window);
        legend.ClientToScreen(&inside);
        origin = CPoint(inside.left - window.left, inside.top - window.top);
    }
    bool dark(int x, int y) const {
        const COLORREF c = picture.pixel(origin.x + x, origin.y + y);
        return c != CLR_INVALID && GetRValue(c) * 30 + GetGValue(c) * 59 + GetBValue(c) * 11 < 128 * 100;
    }

    ZynRaster picture;
    CRect client;
    CRect box;
    CPoint origin;
};

}  // namespace

TEST_F(VfxSheet, ALayerWithoutEffectOpensWithNoEffectAndItsVisibility) {
    struct Case {
        const char* name;
        const char* visibility;
        const char16_t* pattern;
        const char* written;
    } cases[] = {{"visible", "", u"0", "visible"}, {"hidden", " visibility:hidden;", u"1", "hidden"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load(std::string("<div id=\"Layer1\" style=\"position:absolute; width:10px; height:10px;") + c.visibility +
             "\">a</div>");
        CZynVfxPropSheet& sheet = open(byId(u"Layer1"));
        ASSERT_EQ(sheet.GetPageCount(), 2);
        CZynVfxEffectPage& page = *sheet.effectPage();
        ASSERT_TRUE(page.hasDatabase());
        EXPECT_EQ(page.selectedEffectID(), u"0");
        EXPECT_EQ(page.selectedPatternID(), c.pattern);
        // No effect: speed and loop are off.
        EXPECT_FALSE(page.speed.IsWindowEnabled());
        EXPECT_FALSE(page.loopCheck.IsWindowEnabled());
        ok(sheet);
        EXPECT_EQ(sheet.GetModalResult(), IDOK);
        EXPECT_FALSE(hasOnload());
        EXPECT_FALSE(hasCode());
        EXPECT_NE(style(u"Layer1").find(std::string("visibility:") + c.written), std::string::npos)
            << style(u"Layer1");
    }
}

TEST_F(VfxSheet, AnEffectIsStoredAndReadBackWhenTheSheetOpensAgain) {
    load(kTwoLayers, " onload=\"init();\"");
    CZynVfxPropSheet& sheet = open(byId(u"Layer1"));
    chooseEffect(sheet, u"1", 1, 3);
    CZynVfxEffectPage& page = *sheet.effectPage();
    EXPECT_TRUE(page.speed.IsWindowEnabled());
    ok(sheet);
    // Effect "1", its second pattern ("2", action "3"), speed 3; the delays of the database.
    EXPECT_EQ(onload(), "init(); zynVfxStart('Layer1', 'ZynVfxFade', '1233', 0, 1000, 0);");
    EXPECT_TRUE(hasCode());
    // An effect layer starts hidden.
    EXPECT_NE(style(u"Layer1").find("visibility:hidden"), std::string::npos);

    CZynVfxPropSheet& again = open(byId(u"Layer1"));
    CZynVfxEffectPage& reread = *again.effectPage();
    EXPECT_EQ(reread.effectParameter, u"1233");
    EXPECT_EQ(reread.selectedEffectID(), u"1");
    EXPECT_EQ(reread.selectedPatternID(), u"2");
    EXPECT_EQ(reread.speed.GetPos(), 3);
    again.SendMessage(WM_COMMAND, IDCANCEL);
    EXPECT_EQ(onload(), "init(); zynVfxStart('Layer1', 'ZynVfxFade', '1233', 0, 1000, 0);");
}

TEST_F(VfxSheet, TheOnLoadHandlerKeepsTheUsersStatementsAndCarriesEveryLayer) {
    struct Case {
        const char* name;
        const char* bodyAttrs;
        const char* both;
        const char* none;  // null: no ONLOAD left
    } cases[] = {
        {"user statements", " onload=\"init(); go(1);\"",
         "init(); go(1); zynVfxStart('Layer1', 'ZynVfxFade', '1111', 0, 1000, 0, "
         "'Layer2', 'ZynVfxSlide', '2212', 0, 1000, 0);",
         "init(); go(1);"},
        // BODY without ONLOAD has no OnLoad association yet: the first effect makes one.
        {"no handler", "",
         "zynVfxStart('Layer1', 'ZynVfxFade', '1111', 0, 1000, 0, 'Layer2', 'ZynVfxSlide', '2212', 0, 1000, 0);",
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load(kTwoLayers, c.bodyAttrs);
        CZynVfxPropSheet& first = open(byId(u"Layer1"));
        chooseEffect(first, u"1", 0, 1);
        ok(first);
        EXPECT_TRUE(hasCode());
        CZynVfxPropSheet& second = open(byId(u"Layer2"));
        chooseEffect(second, u"2", 1, 1);
        ok(second);
        EXPECT_EQ(onload(), c.both);

        for (const char16_t* id : {u"Layer1", u"Layer2"}) {
            CZynVfxPropSheet& off = open(byId(id));
            chooseEffect(off, u"0", 0, 2);
            ok(off);
        }
        EXPECT_FALSE(hasCode());
        if (c.none) EXPECT_EQ(onload(), c.none);
        else EXPECT_FALSE(hasOnload());
    }
}

TEST_F(VfxSheet, AnEffectLayerWithoutSizeIsAskedAbout) {
    load("<div id=\"Layer1\" style=\"position:absolute; height:40px\">a</div>");
    CZynVfxPropSheet& sheet = open(byId(u"Layer1"));
    chooseEffect(sheet, u"1", 0, 2);
    sheet.SetActivePage(sheet.effectPage());
    const std::string before = source(doc.get());
    ZynScript::steps().answerBox(IDYES);
    ok(sheet);
    // Yes: back to the layout page, nothing written, the sheet still open.
    ASSERT_EQ(ZynScript::ui().boxes().GetSize(), 1);
    EXPECT_EQ(ZynScript::ui().boxes()[0].text, ZynResources::getString(2930));
    EXPECT_EQ(sheet.GetActivePage(), sheet.layoutPage());
    EXPECT_TRUE(sheet.IsWindowVisible());
    EXPECT_EQ(source(doc.get()), before);
    // No: the sheet commits as it stands.
    ZynScript::steps().answerBox(IDNO);
    ok(sheet);
    EXPECT_EQ(sheet.GetModalResult(), IDOK);
    EXPECT_EQ(onload(), "zynVfxStart('Layer1', 'ZynVfxFade', '1121', 0, 1000, 0);");
}

TEST_F(VfxSheet, AutoSizeGivesAnEmptySizeTenPixelsOncePerSheet) {
    load("<div id=\"Layer1\" style=\"position:absolute\"><img src=\"a.gif\"></div>"
         "<div id=\"Layer2\" style=\"position:absolute\"><img src=\"b.gif\"></div>");
    // Two sheets in a row: each OK sizes its own layer, whatever ran before.
    for (const char16_t* id : {u"Layer1", u"Layer2"}) {
        CZynVfxPropSheet& sheet = open(byId(id));
        sheet.zynVfpAutoSize();
        EXPECT_FALSE(sheet.layoutPage()->widthEdit.IsWindowEnabled());
        chooseEffect(sheet, u"1", 0, 2);
        ZynScript::steps().answerBox(IDNO);
        ok(sheet);
        EXPECT_NE(style(id).find("width:10px"), std::string::npos) << style(id);
        EXPECT_NE(style(id).find("height:10px"), std::string::npos) << style(id);
    }
}

TEST_F(VfxSheet, ScriptsRefusedLeaveOnlyTheLayoutPageAndTheLayerVisible) {
    DocumentType* imode = zynFindDocumentType(u"i-mode");
    if (!imode || imode->isTagDefined(u"SCRIPT")) GTEST_SKIP() << "no document type without SCRIPT";
    CDOMEngineer::install().setTagChkDtd(imode);
    load("<div id=\"Layer1\" style=\"position:absolute; width:10px; height:10px; visibility:hidden\">a</div>");
    CQelHTMLDoc htmlDoc;
    DomUtil toolbox(doc.get());
    CQelHTMLDocUtil util;
    struct Host : RecordingHost {
        CQelHTMLDoc* html = nullptr;
        CQelHTMLDoc* getQelHTMLDoc() override { return html; }
    } host;
    host.html = &htmlDoc;
    host.document = doc.get();
    host.domUtil = &toolbox;
    host.docUtil = &util;
    util.coreAdapter = &host;
    CZynVfxPropSheet& sheet = open(byId(u"Layer1"), &host);
    EXPECT_EQ(sheet.GetPageCount(), 1);
    EXPECT_TRUE(sheet.m_psh.dwFlags & PSH_NOAPPLYNOW);
    EXPECT_EQ(sheet.GetDlgItem(ID_APPLY_NOW), nullptr);
    ok(sheet);
    EXPECT_NE(style(u"Layer1").find("visibility:visible"), std::string::npos) << style(u"Layer1");
    EXPECT_FALSE(hasOnload());
    sheets.clear();
    util.coreAdapter = nullptr;
}

TEST_F(VfxSheet, TheZOrderListRunsFromFrontToBackAndOkRenumbers) {
    load("<div id=\"A\" style=\"position:absolute; z-index:3\">a</div>"
         "<div id=\"T\" style=\"position:absolute; z-index:2; width:5px; height:5px\">t</div>"
         "<div id=\"B\" style=\"position:absolute; z-index:1\">b</div>");
    {
        CZynVfxPropSheet& sheet = open(byId(u"T"));
        CZynVfxLayoutPage& page = *sheet.layoutPage();
        const std::string parent = ZynResources::getString(1758).toUtf8();
        EXPECT_EQ(zOrderTexts(page), (std::vector<std::string>{"A", "T", "B", parent}));
        EXPECT_EQ(page.zOrder.GetCurSel(), 1);
        EXPECT_EQ(page.zOrderSpin.GetPos32(), 1);
        ok(sheet);
        EXPECT_NE(style(u"A").find("z-index:3"), std::string::npos);
        EXPECT_NE(style(u"T").find("z-index:2"), std::string::npos);
        EXPECT_NE(style(u"B").find("z-index:1"), std::string::npos);
    }
    {
        // The spin moves the item and refuses its own change; below the parent layer the
        // target gets BODY's z-index less one.
        CZynVfxPropSheet& sheet = open(byId(u"T"));
        CZynVfxLayoutPage& page = *sheet.layoutPage();
        for (int from : {1, 2}) {
            NMUPDOWN change;
            change.hdr.hwndFrom = page.zOrderSpin.m_hWnd;
            change.hdr.idFrom = CZynVfxLayoutPage::kZOrderSpin;
            change.hdr.code = UDN_DELTAPOS;
            change.iPos = from;
            change.iDelta = 1;
            EXPECT_EQ(page.SendMessage(WM_NOTIFY, CZynVfxLayoutPage::kZOrderSpin, reinterpret_cast<LPARAM>(&change)), 1);
        }
        // A move past the end does nothing.
        NMUPDOWN past;
        past.hdr.idFrom = CZynVfxLayoutPage::kZOrderSpin;
        past.hdr.code = UDN_DELTAPOS;
        past.iPos = 3;
        past.iDelta = 1;
        page.SendMessage(WM_NOTIFY, CZynVfxLayoutPage::kZOrderSpin, reinterpret_cast<LPARAM>(&past));
        EXPECT_EQ(zOrderTexts(page)[3], "T");
        EXPECT_EQ(page.zOrder.GetCurSel(), 3);
        EXPECT_EQ(page.zOrderSpin.GetPos32(), 3);
        ok(sheet);
        EXPECT_NE(style(u"T").find("z-index:-1"), std::string::npos) << style(u"T");
        EXPECT_NE(style(u"A").find("z-index:2"), std::string::npos) << style(u"A");
        EXPECT_NE(style(u"B").find("z-index:1"), std::string::npos) << style(u"B");
    }
}

TEST_F(VfxSheet, ZIndexesKeepTheirFullRangeAndBodysSign) {
    // A sibling above 16 bits stays above the target; a BODY below zero counts as negative.
    load("<div id=\"A\" style=\"position:absolute; z-index:40000\">a</div>"
         "<div id=\"T\" style=\"position:absolute; z-index:2; width:5px; height:5px\">t</div>",
         " style=\"z-index:-3\"");
    CZynVfxPropSheet& sheet = open(byId(u"T"));
    CZynVfxLayoutPage& page = *sheet.layoutPage();
    ASSERT_EQ(zOrderTexts(page).size(), 3u);
    EXPECT_EQ(zOrderTexts(page)[0], "A");
    EXPECT_EQ(zOrderTexts(page)[1], "T");
    EXPECT_EQ(page.zItem(0)->zIndex, 40000);
    EXPECT_EQ(page.zItem(2)->zIndex, -3);
    ok(sheet);
    EXPECT_NE(style(u"T").find("z-index:-2"), std::string::npos) << style(u"T");
    EXPECT_NE(style(u"A").find("z-index:-1"), std::string::npos) << style(u"A");
}

TEST_F(VfxSheet, TheIdCheckGuardsOkAndMarksTheTarget) {
    load("<div id=\"Layer1\" style=\"position:absolute\">a</div><div id=\"Layer2\" style=\"position:absolute\">b</div>"
         "<div style=\"position:absolute; width:5px; height:5px\">new</div>");
    Element* target = static_cast<Element*>(doc->getBODYElement()->getLastChild());
    CZynVfxPropSheet& sheet = open(target);
    CZynVfxLayoutPage& page = *sheet.layoutPage();
    CString id;
    page.idEdit.GetWindowText(id);
    EXPECT_EQ(id, u"Layer3");
    EXPECT_EQ(page.openingId(), u"Layer3");
    EXPECT_TRUE(okEnabled(sheet));

    struct Case {
        const char16_t* text;
        unsigned errors;
        bool ok;
    } cases[] = {{u"Layer1", 8, false}, {u"1abc", 2, false}, {u"a b", 4, false}, {u"", 1, false},
                 {u" Layer3 ", 0, true}, {u"Other", 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(CString(c.text).toUtf8());
        page.idEdit.SetWindowText(c.text);
        EXPECT_EQ(page.idErrors(), c.errors);
        EXPECT_EQ(okEnabled(sheet), c.ok);
    }
    // The refused id is drawn with " *" on the target's item, in bold.
    page.idEdit.SetWindowText(u"Layer1");
    ZynRaster* raster = zynWindowRaster(&page.zOrder);
    ASSERT_NE(raster, nullptr);
    raster->clearCalls();
    page.zOrder.Invalidate();
    page.zOrder.UpdateWindow();
    bool marked = false;
    for (const ZynDrawCall& call : raster->callsNamed("DrawText")) marked |= call.text == u"Layer1 *";
    EXPECT_TRUE(marked);
    ok(sheet);
    EXPECT_EQ(target->getAttribute(u"id"), u"Layer1");  // OK was disabled, but a pressed OK writes it
}

TEST_F(VfxSheet, TheUnseenUseChangesTheEffectDataOnly) {
    load(std::string(kTwoLayers) +
             "<div id=\"Layer3\" style=\"position:absolute; z-index:7\">c</div>",
         " onload=\"init();\"");
    const std::string layer1 = style(u"Layer1");
    const std::string layer3 = style(u"Layer3");
    const std::string before = source(doc.get());
    {
        CZynVfxEditData edit(doc.get(), byId(u"Layer1"), css.get());
        ASSERT_NE(edit.sheet(), nullptr);
        EXPECT_FALSE(edit.sheet()->IsWindowVisible());
        CString parameter = u"x";
        bool loop = true;
        ASSERT_TRUE(edit.zynVedGetEffect(parameter, loop));
        EXPECT_TRUE(parameter.IsEmpty());
        EXPECT_FALSE(loop);
        edit.zynVedClearEffect();
    }
    EXPECT_EQ(source(doc.get()), before);
    ASSERT_TRUE(CZynVfxEditData(doc.get(), byId(u"Layer1"), css.get()).zynVedSetEffect(u"2313", true));
    EXPECT_EQ(onload(), "init(); zynVfxStart('Layer1', 'ZynVfxSlide', '2313', 0, 1000, 1);");
    EXPECT_TRUE(hasCode());
    EXPECT_EQ(style(u"Layer1"), layer1);
    EXPECT_EQ(style(u"Layer3"), layer3);
    CString parameter;
    bool loop = false;
    ASSERT_TRUE(CZynVfxEditData(doc.get(), byId(u"Layer1"), css.get()).zynVedGetEffect(parameter, loop));
    EXPECT_EQ(parameter, u"2313");
    EXPECT_TRUE(loop);
    CZynVfxEditData(doc.get(), byId(u"Layer1"), css.get()).zynVedClearEffect();
    EXPECT_EQ(onload(), "init();");
    EXPECT_FALSE(hasCode());
    EXPECT_EQ(style(u"Layer1"), layer1);
    EXPECT_EQ(style(u"Layer3"), layer3);
}

TEST_F(VfxSheet, AnIdWithQuotesStaysInsideItsScriptString) {
    // The opening id is taken as the page has it: the statement escapes it, and the script
    // data reads the same id back.
    load("<div id=\"a'b\\c\" style=\"position:absolute; width:5px; height:5px\">x</div>");
    Element* target = static_cast<Element*>(doc->getBODYElement()->getFirstChild());
    CZynVfxPropSheet& sheet = open(target);
    EXPECT_TRUE(okEnabled(sheet));  // the opening id, though the rule refuses it
    chooseEffect(sheet, u"1", 0, 2);
    ok(sheet);
    EXPECT_EQ(onload(), "zynVfxStart('a\\'b\\\\c', 'ZynVfxFade', '1121', 0, 1000, 0);");
    CZynScrSvsData data(doc.get());
    data.zynSsdCreateSvsData();
    ASSERT_EQ(data.zynSsdGetSvsVfxDataCount(), 1);
    EXPECT_EQ(data.zynSsdGetSvsVfxLayerID(0), u"a'b\\c");
    // Reopened, the layer finds its effect under the same id.
    CZynVfxPropSheet& again = open(target);
    EXPECT_EQ(again.effectPage()->effectParameter, u"1121");
}

// The effect page as installed: each effect's own icon in the list, and a preview whose
// frames change as it plays on the clock, once, after which the play button is back.
TEST_F(VfxSheet, ThePreviewPlaysTheEffectsAnimationAndTheListDrawsIcons) {
    ZynPlatform::setTickCount(0);
    load(kTwoLayers);
    CZynVfxPropSheet& sheet = open(byId(u"Layer1"));
    sheet.ShowWindow(SW_SHOW);
    ASSERT_TRUE(sheet.SetActivePage(sheet.effectPage()));
    CZynVfxEffectPage& page = *sheet.effectPage();
    EXPECT_EQ(page.effectList.GetItemHeight(0), GetSystemMetrics(SM_CYICON) + 16);
    chooseEffect(sheet, u"1", 0, 2);
    EXPECT_EQ(page.animation.zynOpened().toUtf8(), (scripts() / "zyn_vfx_fade.avi").string());
    const UINT frames = page.animation.zynFrameCount();
    ASSERT_GE(frames, 3u);
    ASSERT_TRUE(page.playButton.IsWindowEnabled());
    // The first frame shows before the play, in the control's picture.
    const ZynRaster* first = page.animation.zynFramePicture();
    ASSERT_NE(first, nullptr);
    const ZynRaster shownFirst = *first;
    // How many pixels of a frame (its see-through background left out) the control's picture
    // shows where the frame stands, centred in the control.
    auto shownPixels = [&](const ZynRaster& frame) {
        const ZynRaster picture = zynRenderWindowPicture(&page.animation);
        const CPoint at((picture.width() - frame.width()) / 2, (picture.height() - frame.height()) / 2);
        int same = 0, drawn = 0;
        for (int y = 0; y < frame.height(); ++y)
            for (int x = 0; x < frame.width(); ++x) {
                if (frame.at(x, y) == frame.at(0, 0)) continue;
                ++drawn;
                if (picture.pixel(at.x + x, at.y + y) == frame.at(x, y)) ++same;
            }
        return std::make_pair(same, drawn);
    };
    {
        const auto [same, drawn] = shownPixels(shownFirst);
        EXPECT_GT(drawn, 200);
        EXPECT_EQ(same, drawn) << "the first frame is drawn";
    }
    page.SendMessage(WM_COMMAND, MAKEWPARAM(CZynVfxEffectPage::kPlay, BN_CLICKED),
                     reinterpret_cast<LPARAM>(page.playButton.m_hWnd));
    EXPECT_TRUE(page.animation.zynPlaying());
    EXPECT_FALSE(page.playButton.IsWindowEnabled());
    // Each frame differs from the next, and the control's picture follows.
    std::vector<ZynRaster> seen{shownFirst};
    for (UINT f = 1; f < frames; ++f) {
        ZynPlatform::advanceTickCount(1000);
        AfxPumpMessages();
        ASSERT_EQ(page.animation.zynShownFrame(), f);
        ASSERT_NE(page.animation.zynFramePicture(), nullptr);
        seen.push_back(*page.animation.zynFramePicture());
        EXPECT_NE(seen[f].pixels(), seen[f - 1].pixels()) << "frame " << f << " is the frame before";
    }
    {
        const auto [same, drawn] = shownPixels(seen.back());
        EXPECT_EQ(same, drawn) << "the last frame is drawn";
        const auto [sameAsFirst, drawnFirst] = shownPixels(shownFirst);
        EXPECT_LT(sameAsFirst, drawnFirst) << "not the first";
    }
    // Played once (the database's repeat count): it stops and the play button is back.
    ZynPlatform::advanceTickCount(1000);
    AfxPumpMessages();
    EXPECT_FALSE(page.animation.zynPlaying());
    EXPECT_TRUE(page.playButton.IsWindowEnabled());
    // The patterns' extent is the widest text plus 4.
    EXPECT_GT(page.patternList.GetHorizontalExtent(), 4);
    // No effect has no clip: blank and no play.
    chooseEffect(sheet, u"0", 0, 2);
    EXPECT_TRUE(page.animation.zynOpened().IsEmpty());
    EXPECT_FALSE(page.playButton.IsWindowEnabled());

    // Every effect draws its own icon, as the installed icon file holds it.
    const std::vector<std::string> icons{"zyn_vfx.ico", "zyn_vfx_fade.ico", "zyn_vfx_slide.ico", "zyn_vfx_blink.ico"};
    ASSERT_EQ(page.effectList.GetCount(), int(icons.size()));
    ZynRaster list = zynRenderWindowPicture(&page.effectList);
    std::vector<ZynRaster> drawn;
    for (int i = 0; i < page.effectList.GetCount(); ++i) {
        SCOPED_TRACE(icons[std::size_t(i)]);
        HICON icon = ExtractIconW(nullptr, CString::fromUtf8((scripts() / icons[std::size_t(i)]).string()).GetString(), 0);
        ASSERT_NE(icon, nullptr);
        const ZynIconImage* image = zynIconImage(icon);
        ASSERT_NE(image, nullptr);
        ASSERT_EQ(image->image.width(), GetSystemMetrics(SM_CXICON));
        CRect item;
        page.effectList.GetItemRect(i, &item);
        CRect window, client;
        page.effectList.GetWindowRect(&window);
        page.effectList.GetClientRect(&client);
        page.effectList.ClientToScreen(&client);
        const CPoint at(client.left - window.left + item.left + CZynOdListBox::kMarginX,
                        client.top - window.top + item.top + CZynOdListBox::kMarginY);
        int same = 0, opaque = 0;
        std::set<COLORREF> colours;
        ZynRaster cut(image->image.width(), image->image.height());
        for (int y = 0; y < image->image.height(); ++y)
            for (int x = 0; x < image->image.width(); ++x) {
                if (image->mask.at(x, y) == RGB(255, 255, 255)) continue;
                ++opaque;
                colours.insert(image->image.at(x, y));
                if (list.pixel(at.x + x, at.y + y) == image->image.at(x, y)) ++same;
                cut.put(x, y, image->image.at(x, y));
            }
        EXPECT_GT(opaque, 32 * 32 / 3) << "a drawn icon";
        EXPECT_GE(colours.size(), 3u);
        EXPECT_EQ(same, opaque) << "the list shows the icon's pixels";
        for (const ZynRaster& other : drawn) EXPECT_NE(other.pixels(), cut.pixels()) << "each effect has an icon of its own";
        drawn.push_back(cut);
        DestroyIcon(icon);
    }
    // An effect whose icon is missing shows "zyn_vfx.ico"; without that either, none.
    fs::remove(scripts() / "zyn_vfx_blink.ico");
    ZynRaster* raster = zynWindowRaster(&page.effectList);
    ASSERT_NE(raster, nullptr);
    raster->clearCalls();
    page.effectList.Invalidate();
    page.effectList.UpdateWindow();
    EXPECT_EQ(int(raster->callsNamed("DrawIcon").size()), page.effectList.GetCount());
    fs::remove(scripts() / "zyn_vfx.ico");
    raster->clearCalls();
    page.effectList.Invalidate();
    page.effectList.UpdateWindow();
    EXPECT_EQ(int(raster->callsNamed("DrawIcon").size()), page.effectList.GetCount() - 2);
}

// The icons the effect database names, missing or damaged in the installed product data: the
// host hears of each file once (the list drawn twice), naming it and what is wrong, and the
// list shows what it can: the icon of no effect for an effect whose own icon is lost, and,
// without that one either, the effects' names alone.
TEST_F(VfxSheet, MissingOrDamagedEffectIconsAreToldOnceAndTheListShowsWhatItCan) {
    // Warnings are told once a process: this test starts from none told.
    ZynProcessState::resetAll();
    ZynScriptedUiHandler& ui = ZynScript::ui();
    CString error;
    ASSERT_TRUE(ZynResources::loadFile(CString::fromUtf8(ZYN_SOURCE_DIR "/resources/zynedit.xml"), &error));
    CVykCommon::setProductRoot(CString::fromUtf8(root.string()));
    fs::remove(scripts() / "zyn_vfx_blink.ico");
    std::ofstream(scripts() / "zyn_vfx_slide.ico", std::ios::binary) << "not an icon";
    auto iconWarnings = [&] {
        std::vector<std::string> told;
        for (int i = 0; i < ui.warnings().GetSize(); ++i)
            if (ui.warnings()[i].Find(u".ico") >= 0) told.push_back(ui.warnings()[i].toUtf8());
        return told;
    };
    auto told = [&](const std::string& file, const char* fault) {
        int times = 0;
        for (const std::string& warning : iconWarnings())
            if (warning.find((scripts() / file).string()) != std::string::npos) {
                ++times;
                EXPECT_NE(warning.find(fault), std::string::npos) << warning;
                EXPECT_NE(warning.find("effect list"), std::string::npos) << warning;
            }
        return times;
    };

    load(kTwoLayers);
    CZynVfxPropSheet& sheet = open(byId(u"Layer1"));
    sheet.ShowWindow(SW_SHOW);
    ASSERT_TRUE(sheet.SetActivePage(sheet.effectPage()));
    CZynVfxEffectPage& page = *sheet.effectPage();
    ASSERT_EQ(page.effectList.GetCount(), 4);
    ZynRaster* raster = zynWindowRaster(&page.effectList);
    ASSERT_NE(raster, nullptr);
    auto iconsDrawn = [&] {
        raster->clearCalls();
        page.effectList.Invalidate();
        page.effectList.UpdateWindow();
        return int(raster->callsNamed("DrawIcon").size());
    };
    EXPECT_EQ(iconsDrawn(), 4) << "the lost icons give way to the icon of no effect";
    EXPECT_EQ(iconsDrawn(), 4);
    EXPECT_EQ(iconWarnings().size(), 2u);
    EXPECT_EQ(told("zyn_vfx_blink.ico", "is missing"), 1);
    EXPECT_EQ(told("zyn_vfx_slide.ico", "is damaged"), 1);

    fs::remove(scripts() / "zyn_vfx.ico");
    EXPECT_EQ(iconsDrawn(), 1) << "only the fade effect's own icon is left";
    EXPECT_EQ(iconsDrawn(), 1);
    EXPECT_EQ(iconWarnings().size(), 3u);
    EXPECT_EQ(told("zyn_vfx.ico", "is missing"), 1);
    // Every effect is still listed by its name.
    CString name;
    page.effectList.GetText(3, name);
    EXPECT_FALSE(name.IsEmpty());
}

TEST_F(VfxSheet, TheLegendDrawsItsBoxArrowsAndLabels) {
    CZynVfxDivGuide& legend = legendOfTwoLayers();
    CRect client;
    legend.GetClientRect(&client);
    const CRect box = legend.box();
    EXPECT_EQ(box.left, 3 * client.Width() / 10);
    EXPECT_EQ(box.Width(), 2 * client.Width() / 5);
    ZynRaster* raster = zynWindowRaster(&legend);
    ASSERT_NE(raster, nullptr);
    raster->clearCalls();
    legend.Invalidate();
    legend.UpdateWindow();
    std::vector<std::u16string> texts;
    for (const ZynDrawCall& call : raster->callsNamed("TextOut")) texts.push_back(call.text);
    // Each label drawn whole, or (the height's, where the room beside its arrow is narrow)
    // character by character.
    std::u16string all;
    for (const std::u16string& t : texts) all += t;
    for (UINT id = 1754; id <= 1757; ++id) EXPECT_NE(all.find(ZynResources::getString(id).str()), std::u16string::npos) << id;
    // The Symbol font's arrows, recorded as the characters drawn.
    for (char16_t arrow : {char16_t(0x2190), char16_t(0x2192), char16_t(0x2191), char16_t(0x2193)})
        EXPECT_NE(std::find(texts.begin(), texts.end(), std::u16string(1, arrow)), texts.end());
    EXPECT_EQ(raster->callsNamed("Rectangle").size(), 1u);
}

// The legend's arrows as drawn with the fonts the package depends on: a continuous shaft
// between the heads of each, and nothing beside it (a character no font has is drawn as a
// box). The width arrow lies under the box, the top arrow left of it, above it.
TEST_F(VfxSheet, TheLegendsArrowsHaveWholeShaftsBetweenTheirHeads) {
    CZynVfxDivGuide& legend = legendOfTwoLayers();
    const LegendPicture drawn(legend);
    const CRect& client = drawn.client;
    const CRect& box = drawn.box;
    auto dark = [&](int x, int y) { return drawn.dark(x, y); };
    // A head's length: the Symbol font's arrow in the page's font size, as the legend makes it.
    LOGFONT lf{};
    ASSERT_NE(legend.GetParent()->GetFont(), nullptr);
    legend.GetParent()->GetFont()->GetLogFont(&lf);
    lf.lfCharSet = SYMBOL_CHARSET;
    std::fill(std::begin(lf.lfFaceName), std::end(lf.lfFaceName), u'\0');
    std::u16string(u"Symbol").copy(lf.lfFaceName, 6);
    CFont symbol;
    symbol.CreateFontIndirect(&lf);
    int head = 0;
    {
        CClientDC dc(&legend);
        dc.SelectObject(&symbol);
        const char16_t arrow = 0xAC;
        head = dc.GetTextExtent(&arrow, 1).cx;
    }
    ASSERT_GT(head, 4);

    // The width arrow: its shaft is the row under the box with the most ink.
    {
        SCOPED_TRACE("width arrow");
        const int from = box.left + head, to = box.right - head;
        ASSERT_GT(to - from, 4);
        int shaft = -1, most = 0;
        for (int y = box.bottom; y < box.bottom + head; ++y) {
            int n = 0;
            for (int x = from; x < to; ++x) n += dark(x, y);
            if (n > most) most = n, shaft = y;
        }
        ASSERT_GE(shaft, 0);
        for (int x = from; x < to; ++x) EXPECT_TRUE(dark(x, shaft)) << "a gap in the shaft at x " << x;
        for (int y = box.bottom; y < shaft - 1; ++y)
            for (int x = from; x < to; ++x) EXPECT_FALSE(dark(x, y)) << "ink above the shaft at " << x << ", " << y;
    }
    // The top arrow: from the frame down to the box's top, its shaft the column with the most
    // ink left of the box.
    {
        SCOPED_TRACE("top arrow");
        const int from = client.top + 1 + head, to = box.top - head;
        ASSERT_GT(to - from, 2);
        int shaft = -1, most = 0;
        for (int x = 2; x < box.left; ++x) {
            int n = 0;
            for (int y = from; y < to; ++y) n += dark(x, y);
            if (n > most) most = n, shaft = x;
        }
        ASSERT_GE(shaft, 0);
        for (int y = from; y < to; ++y) EXPECT_TRUE(dark(shaft, y)) << "a gap in the shaft at y " << y;
        for (int x = shaft + 2; x < box.left; ++x)
            for (int y = from; y < to; ++y) EXPECT_FALSE(dark(x, y)) << "ink beside the shaft at " << x << ", " << y;
    }
}

// The height arrow right of the box has a whole shaft, with room between it and the box, and
// its label 高さ right of it: the label is not drawn across the arrow, nor against the box.
TEST_F(VfxSheet, TheLegendsHeightLabelStandsClearOfItsArrowAndTheBox) {
    CZynVfxDivGuide& legend = legendOfTwoLayers();
    const LegendPicture drawn(legend);
    const CRect& client = drawn.client;
    const CRect& box = drawn.box;
    auto dark = [&](int x, int y) { return drawn.dark(x, y); };
    // The columns right of the box holding ink in the box's middle half, left to right: the
    // arrow's shaft first, then the label's strokes.
    const int top = box.top + box.Height() / 4, bottom = box.bottom - box.Height() / 4;
    std::vector<int> inked;
    for (int x = box.right; x < client.right - 1; ++x) {
        int n = 0;
        for (int y = top; y < bottom; ++y) n += dark(x, y);
        if (n > 0) inked.push_back(x);
    }
    ASSERT_GE(inked.size(), 4u);
    const int shaft = inked.front();
    EXPECT_GE(shaft - box.right, 2) << "room between the box and the arrow";
    for (int y = top; y < bottom; ++y) EXPECT_TRUE(dark(shaft, y)) << "the shaft is whole at y " << y;
    // The label: ink after a blank column beyond the shaft, all of it inside the legend.
    std::size_t k = 1;
    while (k < inked.size() && inked[k] <= inked[k - 1] + 1) ++k;
    ASSERT_LT(k, inked.size()) << "the label stands apart from the arrow";
    EXPECT_GE(inked[k] - inked[k - 1], 2);
    // Whole inside the frame, not cut by it: clear of the frame's inner column.
    EXPECT_LT(inked.back(), client.right - 2) << "the label fits inside the frame";
}

// The layout page as a person sees it: the legend's arrows are drawn as arrows (its text
// run holds no Latin-1 letters), and every row of the z-order list in the list's own font,
// the same pixels as its text drawn in that font (not the larger bold font a bare context
// starts with, which clipped "Layer2" to "Laver2").
TEST_F(VfxSheet, TheLayoutPageDrawsArrowsAndItsZOrderRowsInTheListFont) {
    load(kTwoLayers);
    CZynVfxPropSheet& sheet = open(byId(u"Layer1"));
    sheet.SetActivePage(sheet.layoutPage());
    sheet.ShowWindow(SW_SHOW);
    CZynVfxLayoutPage& page = *sheet.layoutPage();
    ZynRaster picture = zynRenderWindowPicture(&sheet);
    std::u16string run;
    for (const ZynDrawCall& call : picture.callsNamed("TextOut")) run += call.text;
    for (char16_t arrow : {u'\u2190', u'\u2192', u'\u2191', u'\u2193'})
        EXPECT_NE(run.find(arrow), std::u16string::npos) << "arrow U+" << std::hex << int(arrow);
    for (char16_t c : run) EXPECT_FALSE(c >= 0xA0 && c <= 0xFF) << "Latin-1 U+" << std::hex << int(c) << " in the legend";

    CRect d;
    sheet.GetWindowRect(&d);
    int rows = 0;
    for (int i = 0; i < page.zOrder.GetCount(); ++i) {
        CString text;
        page.zOrder.GetText(i, text);
        if (text != u"Layer2") continue;
        ++rows;
        CRect item;
        page.zOrder.GetItemRect(i, &item);
        // The row drawn alone in the list's font, as the page draws it.
        ZynRaster alone(item.Width(), item.Height(), GetSysColor(COLOR_WINDOW));
        {
            CDC dc(alone);
            dc.SelectObject(page.zOrder.GetFont());
            dc.SetBkMode(TRANSPARENT);
            dc.SetTextColor(GetSysColor(COLOR_WINDOWTEXT));
            CRect place(0, 0, item.Width(), item.Height());
            place.DeflateRect(1, 1);
            dc.DrawText(text, &place, DT_SINGLELINE | DT_VCENTER);
        }
        CRect onPicture = item;
        page.zOrder.ClientToScreen(&onPicture);
        onPicture.OffsetRect(-d.left, -d.top);
        int differing = 0;
        for (int y = 0; y < item.Height(); ++y)
            for (int x = 0; x < item.Width(); ++x)
                if (picture.pixel(onPicture.left + x, onPicture.top + y) != alone.at(x, y)) ++differing;
        EXPECT_EQ(differing, 0) << "the row of Layer2 as drawn in the list's font";
    }
    EXPECT_EQ(rows, 1);
}

namespace {
int g_pluginRuns = 0;
CDialog* makePluginDialog(CZynCoreAdapterIF*, Element* element, CWnd* parent) {
    ++g_pluginRuns;
    EXPECT_NE(element, nullptr);
    EXPECT_NE(parent, nullptr);
    return new CDialog(static_cast<UINT>(0xFFF0), parent);  // no template: DoModal ends at once
}
}  // namespace

TEST_F(VfxSheet, TheHostFillsSizeAndImageAndRunsThePluginDialog) {
    load(kTwoLayers);
    struct Host : RecordingHost {
        bool getElementSize(Element*, CSize* size) override {
            *size = CSize(120, 45);
            return true;
        }
        CString GetImageFile(SiteIF*, const CString&, const CString&, const CString&, CWnd*) override {
            return u"/site/img/back.gif";
        }
        bool isExtDialogEnabled(Element*) override { return true; }
    } host;
    host.document = doc.get();
    CZynDllFunctionEngineer::install().registerDialog(CZynVfxLayoutPage::kPluginDialog,
                                                      reinterpret_cast<void*>(&makePluginDialog));
    CZynVfxPropSheet& sheet = open(byId(u"Layer1"), &host);
    ASSERT_EQ(sheet.GetPageCount(), 2);  // no page document: nothing refuses scripts
    CZynVfxLayoutPage& page = *sheet.layoutPage();
    auto click = [&](UINT id) {
        page.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(page.GetDlgItem(int(id))->m_hWnd));
    };
    click(CZynVfxLayoutPage::kSizeFromContent);
    EXPECT_EQ(page.widthText(), u"120");
    EXPECT_EQ(page.heightText(), u"45");
    click(CZynVfxLayoutPage::kBrowse);
    CString image;
    page.imageEdit.GetWindowText(image);
    EXPECT_EQ(image, u"file:///site/img/back.gif");
    EXPECT_TRUE(page.GetDlgItem(CZynVfxLayoutPage::kPlugin)->IsWindowEnabled());
    click(CZynVfxLayoutPage::kPlugin);
    EXPECT_EQ(g_pluginRuns, 1);
    ok(sheet);
    EXPECT_NE(style(u"Layer1").find("width:120px"), std::string::npos) << style(u"Layer1");
    EXPECT_NE(style(u"Layer1").find("back.gif"), std::string::npos) << style(u"Layer1");
}

TEST_F(VfxSheet, APositionOutOfRangeKeepsTheLayoutPageWithTheRangeMessage) {
    load(kTwoLayers);
    CZynVfxPropSheet& sheet = open(byId(u"Layer1"));
    CZynVfxLayoutPage& page = *sheet.layoutPage();
    ZynScript::ui();  // the message boxes are heard from here on
    page.leftEdit.SetWindowText(u"10000");
    EXPECT_FALSE(sheet.SetActivePage(sheet.effectPage()));
    EXPECT_EQ(sheet.GetActivePage(), sheet.layoutPage());
    ASSERT_EQ(ZynScript::ui().boxes().GetSize(), 1);
    EXPECT_NE(ZynScript::ui().boxes()[0].text.Find(u"9999"), -1) << ZynScript::ui().boxes()[0].text.toUtf8();
    page.leftEdit.SetWindowText(u"-9999");
    EXPECT_TRUE(sheet.SetActivePage(sheet.effectPage()));
}
