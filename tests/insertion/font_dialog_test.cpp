// The font dialog and the FONT utility, driven through the window layer's script: FONT
// colour, size and face written at OK (with the companion taking what a FONT loses), the
// lists' contents, the swatch table and its history, the six character styles written
// around the style target, the preview, the disabled codes and the face list's families.
#include "insertion/ZynInsFont.h"
#include "insertion/ZynInsFontDialog.h"

#include "document/QelHTMLDocUtil.h"
#include "editing/DomUtil.h"
#include "platform/dom/DOMImpl.h"
#include "platform/dom/Document.h"
#include "platform/dom/Element.h"
#include "platform/dom/NodeList.h"
#include "platform/guicontrols/ZynFontListComboBox.h"
#include "platform/toolkit/Engineers.h"
#include "platform/windows/PaintDC.h"
#include "platform/windows/ProcessState.h"
#include "platform/windows/Resources.h"
#include "platform/windows/Script.h"
#include "support/RecordingHost.h"

#include "support/DialogPicture.h"
#include "support/DialogProbe.h"
#include "support/TestPrint.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using zyntest::Probed;
using zyntest::entries;

// Each test gets its own page, made by load(), and the objects the dialog is handed all point into
// that page. The page is a raw pointer the fixture owns, so a test that deletes it early must set
// doc to null, or TearDown deletes it a second time.
class FontDialog : public ::testing::Test {
protected:
    void SetUp() override {
        // The swatch table outlives a single dialog, so tests that expect its initial entries
        // depend on this reset.
        ZynProcessState::resetAll();
        CString error;
        // A fatal failure here skips the test body but still runs TearDown, which copes with a
        // page that was never loaded.
        ASSERT_TRUE(ZynResources::loadFile(CString::fromUtf8(ZYN_SOURCE_DIR "/resources/zynedit.xml"), &error))
            << error.toUtf8();
        // Two fixed families keep the face list independent of the fonts on the machine. They are
        // given out of order, so a test that reads "Mono" before "Serif" also sees the sorting.
        CZynFontListComboBox::setFamilySource([] { return std::vector<CString>{u"Serif", u"Mono"}; });
        ZynScript::ui();
    }
    void TearDown() override {
        // The users of the page are let go before the page itself: the host pointer is unhooked
        // and the DomUtil destroyed, as both refer to the document deleted next.
        docUtil.coreAdapter = nullptr;
        domUtil.reset();
        // Null when the test never loaded a page, or when its loop deleted the last one itself.
        if (doc) DOMImpl::deleteDocument(doc);
        ZynProcessState::resetAll();
    }
    // Replaces doc without deleting the page it held, so a test that loads more than once deletes
    // the old page first. Host, DomUtil and docUtil are pointed at the new page together; a dialog
    // built before load() would get a null document.
    void load(const std::u16string& html) {
        doc = DOMImpl::createDocument(u"HTML");
        doc->parse(html.c_str(), static_cast<int>(html.size()));
        domUtil = std::make_unique<DomUtil>(doc);
        host.document = doc;
        host.domUtil = domUtil.get();
        docUtil.coreAdapter = &host;
    }
    Element* byId(const char16_t* id) { return doc->getElementByID(id); }
    // Goes down the first children to the deepest one, so for <p id=n><font>t</font></p> it gives
    // the text "t" and not the FONT. An element without children is returned itself, and an
    // unknown id gives null.
    Node* textIn(const char16_t* id) {
        Node* n = byId(id);
        while (n && n->getFirstChild()) n = n->getFirstChild();
        return n;
    }
    // A dialog for the node (and its caret), the companion and the style target.
    std::unique_ptr<Probed<CZynInsFontDialog>> dialog(const char16_t* node, const char16_t* companion = nullptr,
                                                      const char16_t* target = nullptr, const CString& disabled = {}) {
        Node* n = node ? byId(node) : nullptr;
        // The dialog is handed the element, while the caret goes to offset 0 of the first leaf
        // inside it. A null node leaves the caret where it was. Since this moves the caret, a test
        // that wants a selection makes it after calling dialog().
        if (Node* t = node ? textIn(node) : nullptr) doc->setLayoutCursor(t, 0);
        return std::make_unique<Probed<CZynInsFontDialog>>(nullptr, n, companion ? byId(companion) : nullptr, doc,
                                                          &docUtil, target ? byId(target) : nullptr, domUtil.get(),
                                                          disabled, nullptr, false);
    }
    // The id must exist on the page. A missing attribute reads as an empty string, so tests that
    // care about the difference ask hasAttribute instead.
    std::u16string attr(const char16_t* id, const char16_t* name) { return byId(id)->getAttribute(name); }

    Document* doc = nullptr;
    std::unique_ptr<DomUtil> domUtil;
    zyntest::RecordingHost host;
    CQelHTMLDocUtil docUtil;
};

TEST_F(FontDialog, StandardColourLeavesTheFontAndGoesToTheCompanion) {
    // The same page runs twice. Without a companion the red is simply dropped and the P stays
    // without a colour; with one, the red the FONT loses turns up on the P.
    for (bool withCompanion : {false, true}) {
        SCOPED_TRACE(withCompanion);
        load(u"<body><font id=f color=red size=2><span id=n>t</span></font><p id=c>c</p></body>");
        auto dlg = dialog(u"n", withCompanion ? u"c" : nullptr);
        // Drops what an earlier round may have left in the script, so this round's dialog meets
        // only the steps given next.
        ZynScript::clear();
        ZynScript::when(CZynInsFontDialog::IDD).pickText(CZynInsFontDialog::kColorListId, CZynInsFontDialog::kStandard).ok();
        ASSERT_EQ(dlg->DoModal(), IDOK);
        EXPECT_EQ(attr(u"f", u"COLOR"), u"");
        EXPECT_EQ(attr(u"f", u"SIZE"), u"2") << "what did not change stays";
        EXPECT_EQ(attr(u"c", u"COLOR"), withCompanion ? u"red" : u"");
        // load() would overwrite the pointer, so each round deletes its own page. Setting it to
        // null keeps TearDown from deleting it again after the last round.
        DOMImpl::deleteDocument(doc);
        doc = nullptr;
    }
}

TEST_F(FontDialog, SizeMakesAFontAndAnEmptiedFaceIsRemoved) {
    // Three dialogs work on this one page in turn: the first wraps the plain span, the second
    // empties the face of the existing FONT, and the cancelled third finds that FONT as the second
    // left it.
    load(u"<body><p><span id=n>t</span></p><font id=g face=Serif><b id=m>u</b></font></body>");
    {
        auto dlg = dialog(u"n");
        ZynScript::when(CZynInsFontDialog::IDD).pickText(CZynInsFontDialog::kSizeListId, u"+1").ok();
        ASSERT_EQ(dlg->DoModal(), IDOK);
        // The new FONT is expected directly around the span, as its parent. Were the parent no
        // element, the cast gives null and the assertion stops before it is used.
        auto* font = dynamic_cast<Element*>(byId(u"n")->getParentNode());
        ASSERT_NE(font, nullptr);
        EXPECT_EQ(font->getElementID(), EID_FONT);
        EXPECT_EQ(font->getAttribute(u"SIZE"), u"+1");
        EXPECT_FALSE(font->hasAttribute(u"COLOR")) << "nothing else written";
    }
    {
        auto dlg = dialog(u"m");
        ZynScript::when(CZynInsFontDialog::IDD).setText(CZynInsFontDialog::kFaceListId, u"").ok();
        ASSERT_EQ(dlg->DoModal(), IDOK);
        // Only the attribute goes: the FONT is still found by its id although it has no FACE left.
        EXPECT_FALSE(byId(u"g")->hasAttribute(u"FACE"));
    }
    // Cancel writes nothing.
    auto dlg = dialog(u"m");
    ZynScript::when(CZynInsFontDialog::IDD).pickText(CZynInsFontDialog::kSizeListId, u"7").cancel();
    EXPECT_EQ(dlg->DoModal(), IDCANCEL);
    EXPECT_FALSE(byId(u"g")->hasAttribute(u"SIZE"));
}

TEST_F(FontDialog, ListsHoldSizesPageColoursAndNames) {
    load(u"<body bgcolor=#FFFFEE><p id=n><font color=green>t</font></p></body>");
    auto dlg = dialog(u"n");
    std::vector<CString> sizes, colors, faces;
    // The lists are read just before OK, while their controls still have windows; once DoModal has
    // returned they can no longer be asked.
    dlg->beforeOk = [&](CZynInsFontDialog& d) {
        sizes = entries(d.m_sizeList);
        colors = entries(d.m_colorList);
        faces = entries(d.m_faceList);
    };
    ZynScript::when(CZynInsFontDialog::IDD).ok();
    ASSERT_EQ(dlg->DoModal(), IDOK);
    // Seven absolute sizes come first, then seven relative ones from -2 to +4, fourteen in all.
    EXPECT_EQ(sizes, (std::vector<CString>{u"1", u"2", u"3", u"4", u"5", u"6", u"7", u"-2", u"-1", u"+0", u"+1", u"+2",
                                           u"+3", u"+4"}));
    // The page's own colours lead: the BODY's background, then the FONT's green. The standard
    // entry follows, then sixteen names at 3 to 18, which makes 1 + 1 + 1 + 16 = 19. Asserting the
    // count first keeps the fixed indexes below in range.
    ASSERT_EQ(colors.size(), 19u);
    EXPECT_EQ(colors[0], u"#FFFFEE");
    EXPECT_EQ(colors[1], u"green");
    EXPECT_EQ(colors[2], CZynInsFontDialog::kStandard);
    EXPECT_EQ(colors[3], u"Black");
    EXPECT_EQ(colors[18], u"Aqua");
    EXPECT_EQ(faces, (std::vector<CString>{u"Mono", u"Serif"}));
}

TEST_F(FontDialog, SwatchesStartAsGivenAndTakeTheBodyColours) {
    for (int i = 0; i < 4; ++i) EXPECT_EQ(ZynFontSwatches::get(i), ZynFontSwatches::kInitial[i]);
    // A swatch is a COLORREF with 0x02 in its top byte, as PALETTERGB makes it, and the colour
    // below in the order blue, green, red. So navy, #000080, is 0x02800000 and a pure blue is
    // 0x02FF0000.
    EXPECT_EQ(ZynFontSwatches::get(0), 0x02FF00FFu);
    EXPECT_EQ(ZynFontSwatches::get(3), 0x02FFFFFFu);
    load(u"<body text=#00FF00 vlink=navy alink=bogus><p id=n>t</p></body>");
    CZynInsFont font(doc);
    // Fills entries 4 to 7 from the BODY's text, link, visited link and active link colours, in
    // that order. Entries 0 to 3 belong to the history of used colours.
    font.loadBodyColors();
    EXPECT_EQ(ZynFontSwatches::get(4), 0x0200FF00u);
    EXPECT_EQ(ZynFontSwatches::get(5), 0x02FF0000u) << "no LINK: blue";
    EXPECT_EQ(ZynFontSwatches::get(6), 0x02800000u);
    EXPECT_EQ(ZynFontSwatches::get(7), 0x020000FFu) << "an unreadable colour: the default";
    CString text;
    // Gives the colour as text in the page's spelling, not as a swatch value.
    font.getBodyTextColor(text);
    EXPECT_EQ(text, u"#00FF00");
}

TEST_F(FontDialog, SwatchHistoryFollowsTheColoursUsed) {
    struct Case {
        const char* label;
        COLORREF color;
        std::vector<COLORREF> after;  // entries 0 to 3
    };
    // The table starts as m, y, g, w. The value c is #123456 with its bytes turned round. A new
    // colour goes in front and pushes w out; one already among the four moves to the front and
    // those before it shift back by one, so using g gives g, m, y, w.
    const COLORREF m = 0x02FF00FF, y = 0x0200FFFF, g = 0x0200FF00, w = 0x02FFFFFF, c = 0x02563412;
    const std::vector<Case> cases = {
        {"new colour", c, {c, m, y, g}},
        {"entry 1 swaps", y, {y, m, g, w}},
        {"entry 2 to the front", g, {g, m, y, w}},
        {"entry 0 stays", m, {m, y, g, w}},
        {"a body colour changes nothing", 0x02000000, {m, y, g, w}},
        {"no colour", static_cast<COLORREF>(-1), {m, y, g, w}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.label);
        // Every case starts from the initial table again, so the expected rows do not build on
        // each other.
        ZynProcessState::resetAll();
        ZynFontSwatches::remember(k.color);
        std::vector<COLORREF> now;
        for (int i = 0; i < 4; ++i) now.push_back(ZynFontSwatches::get(i));
        EXPECT_EQ(now, k.after);
    }
}

TEST_F(FontDialog, TwoOksWithTheSameColourKeepItOnceInFront) {
    load(u"<body><p><span id=n>t</span></p></body>");
    // The first round puts the new colour in front and drops white. The second finds it in front
    // already and must leave the table alone: a second copy would put it in entry 1 too and move
    // yellow to entry 3, where green is expected.
    for (int round = 0; round < 2; ++round) {
        auto dlg = dialog(u"n");
        ZynScript::when(CZynInsFontDialog::IDD).setText(CZynInsFontDialog::kColorListId, u"#123456").ok();
        ASSERT_EQ(dlg->DoModal(), IDOK);
    }
    EXPECT_EQ(ZynFontSwatches::get(0), 0x02563412u);
    EXPECT_EQ(ZynFontSwatches::get(1), 0x02FF00FFu);
    EXPECT_EQ(ZynFontSwatches::get(3), 0x0200FF00u);
    EXPECT_EQ(attr(u"n", u"COLOR"), u"") << "the colour went on the FONT";
    auto* font = static_cast<Element*>(byId(u"n")->getParentNode());
    EXPECT_EQ(font->getAttribute(u"COLOR"), u"#123456");
}

TEST_F(FontDialog, PickingTheSwatchOfTheListedColourChangesNothing) {
    load(u"<body><font id=f color=#FF00FF><span id=n>t</span></font></body>");
    auto dlg = dialog(u"n");
    ZynScript::when(CZynInsFontDialog::IDD).click(CZynInsFontDialog::kFirstSwatchId).ok();
    ASSERT_EQ(dlg->DoModal(), IDOK);
    // The first swatch is magenta, the colour the FONT already has, so the click selects it and OK
    // leaves the attribute's text as it was.
    EXPECT_EQ(dlg->m_nSwatch, 0);
    EXPECT_EQ(attr(u"f", u"COLOR"), u"#FF00FF");

    auto other = dialog(u"n");
    // The first dialog left the table's order alone, so the third swatch is still green. Using it
    // then moves it to entry 0.
    ZynScript::when(CZynInsFontDialog::IDD).click(CZynInsFontDialog::kFirstSwatchId + 2).ok();
    ASSERT_EQ(other->DoModal(), IDOK);
    EXPECT_EQ(attr(u"f", u"COLOR"), u"#00FF00") << "the third swatch, green";
    EXPECT_EQ(ZynFontSwatches::get(0), 0x0200FF00u);
}

TEST_F(FontDialog, StylesAreWrittenAroundTheTarget) {
    struct Case {
        const char* label;
        const char16_t* page;
        UINT click;
        const char* expectedBody;
    };
    // Clearing bold has to remove both B elements, as one left over would keep the text bold. A
    // newly set style goes inside the target, around its text, and not around the SPAN. The last
    // case clicks nothing: OK alone reduces the nested STRIKE to one, yet the styles do not count
    // as changed.
    const std::vector<Case> cases = {
        {"bold cleared inside two B", u"<body><b><b><span id=t>x</span></b></b></body>", CZynInsFontDialog::kBoldId,
         "<span id=t>x</span>"},
        {"bold set where none", u"<body><p><span id=t>x</span></p></body>", CZynInsFontDialog::kBoldId,
         "<p><span id=t><B>x</B></span></p>"},
        {"strike set as S", u"<body><span id=t>x</span></body>", CZynInsFontDialog::kStrikeId,
         "<span id=t><S>x</S></span>"},
        {"nested STRIKE kept once", u"<body><strike><strike><span id=t>x</span></strike></strike></body>", 0,
         "<strike><span id=t>x</span></strike>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        load(c.page);
        auto dlg = dialog(u"t", nullptr, u"t");
        ZynScriptBuilder steps = ZynScript::when(CZynInsFontDialog::IDD);
        // Id 0 stands for a case without a click, where only OK is pressed.
        if (c.click) steps.click(c.click);
        steps.ok();
        ASSERT_EQ(dlg->DoModal(), IDOK);
        std::u16string body;
        // Joins the source of the BODY's children, which leaves the BODY tag itself out of the
        // comparison.
        for (Node* n = doc->getBODYElement()->getFirstChild(); n; n = n->getNextSibling()) body += n->getSource();
        EXPECT_EQ(CString(body).toUtf8(), c.expectedBody);
        EXPECT_EQ(dlg->m_bStylesChanged, c.click != 0);
        DOMImpl::deleteDocument(doc);
        doc = nullptr;
    }
}

TEST_F(FontDialog, ThePreviewShowsTheSampleWithItsStyles) {
    load(u"<body><pre id=p>first\nsecond</pre><p id=q>q</p></body>");
    struct Case {
        const char* label;
        bool select;
        const char16_t* sample;
        const char16_t* label2179;
    };
    // Without a selection the sample is a stock text and the label carries a note saying so. With
    // the whole PRE selected, only its first line becomes the sample.
    for (const Case& c : {Case{"no selection", false, u"あいうえお AaBbCc 123", u"プレビュー（選択された文字はありません）"},
                          Case{"two lines", true, u"first", u"プレビュー"}}) {
        SCOPED_TRACE(c.label);
        auto dlg = dialog(u"q");
        if (c.select) {
            Node* text = textIn(u"p");
            // "first", the line break and "second" are 5 + 1 + 6 = 12 characters, so this selects
            // the whole text. The dialog object exists already, yet its sample shows the
            // selection: it is read after construction.
            doc->select(text, 0, text, 12);
        } else {
            doc->setLayoutCursor(textIn(u"q"), 0);
        }
        std::vector<std::u16string> wrappers;
        std::u16string sample, color;
        CString label;
        dlg->beforeOk = [&](CZynInsFontDialog& d) {
            // A failed assertion leaves only this lambda. The test goes on, and the empty sample
            // then fails the checks after DoModal.
            ASSERT_NE(d.previewFont(), nullptr);
            sample = d.previewFont()->getText();
            color = d.previewFont()->getAttribute(u"COLOR");
            for (Node* n = d.previewFont()->getParentNode(); n && n->getNodeName() != u"BODY"; n = n->getParentNode())
                wrappers.push_back(n->getNodeName());
            d.GetDlgItemText(CZynInsFontDialog::kSampleLabelId, label);
        };
        // Underline is clicked twice to show that the second click takes its element out of the
        // preview again.
        ZynScript::when(CZynInsFontDialog::IDD)
            .click(CZynInsFontDialog::kBoldId)
            .click(CZynInsFontDialog::kItalicId)
            .click(CZynInsFontDialog::kUnderlineId)
            .click(CZynInsFontDialog::kUnderlineId)
            .pickText(CZynInsFontDialog::kColorListId, u"Red")
            .ok();
        ASSERT_EQ(dlg->DoModal(), IDOK);
        EXPECT_EQ(sample, c.sample);
        EXPECT_EQ(label, c.label2179);
        EXPECT_EQ(color, u"Red");
        EXPECT_EQ(wrappers, (std::vector<std::u16string>{u"I", u"B"})) << "bold first, italic inside, underline gone";
    }
}

// The preview as drawn: monospace changes the sample's letters, superscript raises it and
// subscript lowers it on the preview's line (smaller, as the page shows them), and taking each
// back draws the sample as before.
TEST_F(FontDialog, ThePreviewDrawsMonospaceSuperscriptAndSubscript) {
    load(u"<body><p id=q>q</p></body>");
    doc->setLayoutCursor(textIn(u"q"), 0);
    CZynInsFontDialog d(nullptr, byId(u"q"), nullptr, doc, &docUtil, nullptr, domUtil.get(), CString(), nullptr, false);
    // Created modeless, since the preview has to be drawn and compared between single clicks;
    // DoModal would return only after the dialog had closed.
    ASSERT_TRUE(d.Create(CZynInsFontDialog::IDD));
    d.ShowWindow(SW_SHOW);
    CWnd* preview = d.GetDlgItem(CZynInsFontDialog::kPreviewWindowId);
    ASSERT_NE(preview, nullptr);
    int pictures = 0;
    // The preview after a click as a person gives it, once the dialog has painted (the dialog
    // written as PNG into the test output folder, for people to look at).
    auto clickAndDraw = [&](UINT id) {
        // Id 0 draws the preview as it stands, which gives the picture the others are compared
        // with.
        if (id) {
            ZynStep step;
            step.kind = ZynStepKind::ClickControl;
            step.control = id;
            EXPECT_TRUE(ZynScript::apply(step, &d)) << id;
        }
        d.UpdateWindow();
        preview->UpdateWindow();
        // The running number gives each picture its own file name, so a later state does not
        // overwrite an earlier one.
        zyntest::writeDialogPng(&d, "font-1354-preview-" + std::to_string(++pictures));
        return zynRenderWindowPicture(preview);
    };
    // The rows the sample's ink (its dark pixels) spans.
    struct Ink {
        // A top of -1 means that no dark pixel was found.
        int top = -1, bottom = -1;
    };
    auto inkOf = [](const ZynRaster& picture) {
        Ink ink;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) {
                const COLORREF c = picture.at(x, y);
                // The weights add up to 100, so this skips pixels with a brightness of 100 or more
                // out of 255. Pure red, 255 * 30 = 7650, is below 10000 and counts as ink; pure
                // green, 255 * 59 = 15045, does not.
                if (GetRValue(c) * 30 + GetGValue(c) * 59 + GetBValue(c) * 11 >= 100 * 100) continue;
                // Rows are read from the top, so the first with ink sets the top once and each
                // later one moves the bottom down. One dark pixel settles a row, hence the break.
                if (ink.top < 0) ink.top = y;
                ink.bottom = y;
                break;
            }
        return ink;
    };
    const ZynRaster plain = clickAndDraw(0);
    ASSERT_FALSE(plain.isEmpty());
    const Ink plainInk = inkOf(plain);
    ASSERT_GE(plainInk.top, 0) << "the sample is drawn";

    const ZynRaster mono = clickAndDraw(CZynInsFontDialog::kTeletypeId);
    EXPECT_NE(mono.pixels(), plain.pixels()) << "monospace changes the letters";
    // The second click has to bring back the plain picture pixel for pixel, so the superscript
    // below starts from the unstyled sample.
    EXPECT_EQ(clickAndDraw(CZynInsFontDialog::kTeletypeId).pixels(), plain.pixels());

    // Rows count downwards, so a smaller bottom means that the ink ends higher up.
    const Ink sup = inkOf(clickAndDraw(CZynInsFontDialog::kSupId));
    EXPECT_LT(sup.bottom, plainInk.bottom) << "superscript stands above the line's baseline";
    EXPECT_LT(sup.bottom - sup.top, plainInk.bottom - plainInk.top) << "and is smaller";
    // Subscript is clicked while superscript is still on: the choices replace each other, and only
    // the normal position leads back to the plain sample.
    const Ink sub = inkOf(clickAndDraw(CZynInsFontDialog::kSubId));
    EXPECT_GT(sub.top, plainInk.top) << "subscript hangs below it";
    EXPECT_GT(sub.bottom, plainInk.bottom);
    EXPECT_EQ(clickAndDraw(CZynInsFontDialog::kNormalId).pixels(), plain.pixels());
    // No modal loop ends this dialog, so the test destroys its window itself.
    d.DestroyWindow();
}

TEST_F(FontDialog, TheShippedResourcesGiveThePreviewItsTexts) {
    CString error;
    // SetUp has loaded the resources already; clearing them first makes sure that the strings
    // checked here come from this load.
    ZynResources::clear();
    ASSERT_TRUE(ZynResources::loadFile(CString::fromUtf8(ZYN_SOURCE_DIR "/resources/zynedit.xml"), &error));
    for (UINT id : {CZynInsFontDialog::kNoSelectionSample, CZynInsFontDialog::kNoSelectionNote, CZynInsFontDialog::kSampleLabel}) {
        // Asserted for each id, because the next line looks into the string found.
        ASSERT_NE(ZynResources::findString(id), nullptr) << id;
        EXPECT_FALSE(ZynResources::findString(id)->IsEmpty()) << id;
    }
    load(u"<body><p id=q>q</p></body>");
    auto dlg = dialog(u"q");
    std::u16string sample;
    CString label;
    dlg->beforeOk = [&](CZynInsFontDialog& d) {
        ASSERT_NE(d.previewFont(), nullptr);
        sample = d.previewFont()->getText();
        d.GetDlgItemText(CZynInsFontDialog::kSampleLabelId, label);
    };
    ZynScript::when(CZynInsFontDialog::IDD).ok();
    ASSERT_EQ(dlg->DoModal(), IDOK);
    // The expected texts are taken from the resources and not spelled out, so rewording them there
    // does not break this case.
    EXPECT_EQ(CString(sample.c_str()), ZynResources::getString(CZynInsFontDialog::kNoSelectionSample));
    EXPECT_EQ(label, ZynResources::getString(CZynInsFontDialog::kSampleLabel) + ZynResources::getString(CZynInsFontDialog::kNoSelectionNote));
    EXPECT_EQ(label.Find(u'#'), -1);
}

TEST_F(FontDialog, DisabledCodesAndThePositionChoice) {
    load(u"<body><p><span id=n>t</span></p></body>");
    auto dlg = dialog(u"n", nullptr, nullptr, u"b011");
    std::vector<bool> enabled;
    dlg->beforeOk = [&](CZynInsFontDialog& d) {
        for (UINT id : {CZynInsFontDialog::kBoldId, CZynInsFontDialog::kSizeListId, CZynInsFontDialog::kFaceListId,
                        CZynInsFontDialog::kItalicId, CZynInsFontDialog::kColorListId})
            enabled.push_back(d.GetDlgItem(id)->IsWindowEnabled() != FALSE);
    };
    ZynScript::when(CZynInsFontDialog::IDD).click(CZynInsFontDialog::kSupId).ok();
    ASSERT_EQ(dlg->DoModal(), IDOK);
    // The values follow the order of the ids above: bold, size and face are disabled by the string
    // passed in, while italic and colour stay usable.
    EXPECT_EQ(enabled, (std::vector<bool>{false, false, false, true, true}));
    EXPECT_TRUE(dlg->m_bSup);
    EXPECT_FALSE(dlg->m_bSub);
    EXPECT_EQ(dlg->m_nScript, 0);
    // Choosing superscript sets the position alone; it does not count as a FONT setting.
    EXPECT_FALSE(dlg->isFontSpecified());
}

TEST(FontList, FamiliesAreSortedOnceEach) {
    // This case has no fixture behind it, so it resets the process state itself, here and at its
    // end.
    ZynProcessState::resetAll();
    const std::vector<CString> installed = CZynFontListComboBox::installedFamilies();
    for (std::size_t i = 1; i < installed.size(); ++i)
        EXPECT_LT(installed[i - 1].CompareNoCase(installed[i]), 0) << "sorted, each once";
    CWnd owner;
    // The combo box is a child window and needs a real parent, so a plain popup stands in for a
    // dialog.
    ASSERT_TRUE(owner.CreateEx(0, u"ZynWnd", u"", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 200), nullptr, 0));
    CZynFontListComboBox list;
    ASSERT_TRUE(list.Create(WS_VISIBLE | CBS_DROPDOWN, CRect(0, 0, 100, 100), &owner, 5));
    EXPECT_EQ(list.loadFonts(true, true), static_cast<int>(installed.size()));
    // Five names make three entries: the empty one is dropped, and "alpha" and "Alpha" count as
    // the same family, kept in the spelling that came first. Loading again replaces the installed
    // families listed before.
    CZynFontListComboBox::setFamilySource([] { return std::vector<CString>{u"Zeta", u"alpha", u"Alpha", u"", u"Beta"}; });
    EXPECT_EQ(list.loadFonts(true, false), 3);
    EXPECT_EQ(entries(list), (std::vector<CString>{u"alpha", u"Beta", u"Zeta"}));
    list.DestroyWindow();
    owner.DestroyWindow();
    ZynProcessState::resetAll();
}

}  // namespace
