// The visual effect of a layout DIV read, given and taken away through the unseen effect
// sheet over the shipped effect database, and left alone when that database cannot be read.
#include "tables_layers/CZynVfxEditData.h"
#include "tables_layers/VfxEffectPage.h"
#include "tables_layers/VfxPropSheet.h"

#include "platform/common/VykCommon.h"
#include "platform/dom/DomTestUtil.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/scriptdata/CZynScrSvsData.h"
#include "platform/windows/ProcessState.h"
#include "platform/windows/Resources.h"
#include "support/TestData.h"

#include "../platform/files/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace zyntest;

namespace {

DocPtr page(const std::string& onload, const std::string& head = "") {
    std::string attr = onload.empty() ? "" : " onload=\"" + onload + "\"";
    return parseDoc("<html><head><title>t</title>" + head + "</head><body" + attr +
                    "><div id=\"Layer1\">a</div><div id=\"Layer2\">b</div><div>c</div></body></html>");
}

std::string onload(Document* doc) { return u8(doc->getBODYElement()->getAttribute(u"onload")); }
bool hasCode(Document* doc) { return doc->getElementByID(CZynScrSvsData::kScriptId) != nullptr; }
Element* div(Document* doc, const char16_t* id) { return doc->getElementByID(id); }

// The shipped effect database in the script folder of a product root of the test's own.
class VfxEditData : public ::testing::Test {
protected:
    void SetUp() override {
        ZynProcessState::resetAll();
        CString error;
        ASSERT_TRUE(ZynResources::loadFile(CString::fromUtf8(ZYN_SOURCE_DIR "/resources/zynedit.xml"), &error))
            << error.toUtf8();
        zyntest::installShippedEffects(root.native(""));
        CVykCommon::setProductRoot(root.path());
    }
    void TearDown() override { ZynProcessState::resetAll(); }
    zyntest::TempFolder root;
};

}  // namespace

// Each edit is one operation over the page as it stands (a new object each time, as the
// editing toolbox uses it); the database names each effect's entry and delays.
TEST_F(VfxEditData, GivingAndTakingAnEffectKeepsTheUsersStatements) {
    DocPtr doc = page("init();");
    ASSERT_TRUE(CZynVfxEditData(doc.get(), div(doc.get(), u"Layer1"), nullptr).zynVedSetEffect(u"1223", true));
    EXPECT_EQ(onload(doc.get()), "init(); zynVfxStart('Layer1', 'ZynVfxFade', '1223', 0, 1000, 1);");
    EXPECT_TRUE(hasCode(doc.get()));

    // A second layer's effect joins the same statement.
    ASSERT_TRUE(CZynVfxEditData(doc.get(), div(doc.get(), u"Layer2"), nullptr).zynVedSetEffect(u"1111", false));
    EXPECT_EQ(onload(doc.get()), "init(); zynVfxStart('Layer1', 'ZynVfxFade', '1223', 0, 1000, 1, "
                                 "'Layer2', 'ZynVfxFade', '1111', 0, 1000, 0);");

    CString parameter;
    bool loop = false;
    ASSERT_TRUE(CZynVfxEditData(doc.get(), div(doc.get(), u"Layer1"), nullptr).zynVedGetEffect(parameter, loop));
    EXPECT_EQ(parameter.toUtf8(), "1223");
    EXPECT_TRUE(loop);

    CZynVfxEditData(doc.get(), div(doc.get(), u"Layer1"), nullptr).zynVedClearEffect();
    EXPECT_EQ(onload(doc.get()), "init(); zynVfxStart('Layer2', 'ZynVfxFade', '1111', 0, 1000, 0);");
    EXPECT_TRUE(hasCode(doc.get()));
    // Effect "0" is no effect: the last one goes and so does the script code.
    ASSERT_TRUE(CZynVfxEditData(doc.get(), div(doc.get(), u"Layer2"), nullptr).zynVedSetEffect(u"0000", false));
    EXPECT_EQ(onload(doc.get()), "init();");
    EXPECT_FALSE(hasCode(doc.get()));
}

TEST_F(VfxEditData, ADivWithoutAnEffectLeavesThePageAlone) {
    DocPtr doc = page("init(); zynVfxStart('Layer2', 'Fade', '2301', 100, 200, 0);",
                      "<script id=\"ZYN_VFX_SCRIPT\">function zynVfxStart() {}</script>");
    const std::string before = source(doc.get());
    {
        CZynVfxEditData layer1(doc.get(), div(doc.get(), u"Layer1"), nullptr);
        CString parameter = u"x";
        bool loop = true;
        ASSERT_TRUE(layer1.zynVedGetEffect(parameter, loop));
        EXPECT_TRUE(parameter.IsEmpty());
        EXPECT_FALSE(loop);
    }
    CZynVfxEditData(doc.get(), div(doc.get(), u"Layer1"), nullptr).zynVedClearEffect();
    EXPECT_EQ(source(doc.get()), before);

    // An effect given beside one the page holds: the page's entry stays as written.
    ASSERT_TRUE(CZynVfxEditData(doc.get(), div(doc.get(), u"Layer1"), nullptr).zynVedSetEffect(u"2313", false));
    EXPECT_EQ(onload(doc.get()), "init(); zynVfxStart('Layer2', 'Fade', '2301', 100, 200, 0, "
                                 "'Layer1', 'ZynVfxSlide', '2313', 0, 1000, 0);");
}

TEST_F(VfxEditData, RefusesWhatCannotCarryAnEffect) {
    DocPtr doc = page("");
    const std::string before = source(doc.get());
    Element* anonymous = doc->getBODYElement()->getLastChild()->isElement()
                             ? static_cast<Element*>(doc->getBODYElement()->getLastChild())
                             : nullptr;
    ASSERT_NE(anonymous, nullptr);
    EXPECT_FALSE(CZynVfxEditData(doc.get(), anonymous, nullptr).zynVedSetEffect(u"1203", false));
    EXPECT_FALSE(CZynVfxEditData(doc.get(), div(doc.get(), u"Layer1"), nullptr).zynVedSetEffect(u"12", false));
    EXPECT_FALSE(CZynVfxEditData(nullptr, div(doc.get(), u"Layer1"), nullptr).zynVedSetEffect(u"1203", false));
    EXPECT_FALSE(CZynVfxEditData(doc.get(), nullptr, nullptr).zynVedSetEffect(u"1203", false));
    CZynVfxEditData(doc.get(), nullptr, nullptr).zynVedClearEffect();
    EXPECT_EQ(source(doc.get()), before);
}

// Without the sheet (the effect database unreadable, or no dialog templates at all, as in a
// host that loads no resource file) the page's script data is written directly: a DIV's
// effect is taken away, an effect another layer has is given (a copied DIV), and only an
// effect the page does not hold yet, whose entry name and delays are the database's, is
// refused with the page left alone.
TEST(VfxEditDataWithoutSheet, EffectsGoAndAreCopiedButNoneIsMadeUp) {
    for (bool templates : {true, false}) {
        SCOPED_TRACE(templates ? "templates, no effect database" : "no templates");
        ZynProcessState::resetAll();
        zyntest::TempFolder empty;
        CVykCommon::setProductRoot(empty.path());
        if (templates) {
            ASSERT_TRUE(ZynResources::loadFile(CString::fromUtf8(ZYN_SOURCE_DIR "/resources/zynedit.xml")));
        }
        DocPtr doc = page("init(); zynVfxStart('Layer2', 'Fade', '2301', 100, 200, 1);",
                          "<script id=\"ZYN_VFX_SCRIPT\">function zynVfxStart() {}</script>");
        const std::string before = source(doc.get());
        EXPECT_FALSE(CZynVfxEditData(doc.get(), div(doc.get(), u"Layer1"), nullptr).zynVedSetEffect(u"1203", true));
        CZynVfxEditData(doc.get(), div(doc.get(), u"Layer1"), nullptr).zynVedClearEffect();
        EXPECT_EQ(source(doc.get()), before);

        CString parameter;
        bool loop = false;
        ASSERT_TRUE(CZynVfxEditData(doc.get(), div(doc.get(), u"Layer2"), nullptr).zynVedGetEffect(parameter, loop));
        EXPECT_EQ(parameter.toUtf8(), "2301");
        EXPECT_TRUE(loop);

        ASSERT_TRUE(CZynVfxEditData(doc.get(), div(doc.get(), u"Layer1"), nullptr).zynVedSetEffect(u"2301", false));
        EXPECT_EQ(onload(doc.get()), "init(); zynVfxStart('Layer2', 'Fade', '2301', 100, 200, 1, "
                                     "'Layer1', 'Fade', '2301', 100, 200, 0);");
        CZynVfxEditData(doc.get(), div(doc.get(), u"Layer2"), nullptr).zynVedClearEffect();
        EXPECT_EQ(onload(doc.get()), "init(); zynVfxStart('Layer1', 'Fade', '2301', 100, 200, 0);");
        EXPECT_TRUE(hasCode(doc.get()));
        ASSERT_TRUE(CZynVfxEditData(doc.get(), div(doc.get(), u"Layer1"), nullptr).zynVedSetEffect(u"0000", false));
        EXPECT_EQ(onload(doc.get()), "init();");
        EXPECT_FALSE(hasCode(doc.get()));
    }
    ZynProcessState::resetAll();
    ZynResources::clear();
}

// The same edits with the unseen sheet, without its templates (the database still read) and
// without the database give the same page, byte for byte: one writer stands behind all three.
// A page whose effect code was lost gets it back with the next edit either way.
TEST(VfxEditDataWithOrWithoutSheet, ThePageComesOutTheSame) {
    struct Start {
        const char* name;
        const char* head;
    } starts[] = {
        {"with its effect code", "<script id=\"ZYN_VFX_SCRIPT\">function zynVfxStart() {}</script>"},
        {"its effect code lost", ""},
    };
    enum Setup { Sheet, NoTemplates, NoDatabase };
    for (const Start& start : starts) {
        SCOPED_TRACE(start.name);
        std::vector<std::string> pages[3];
        for (Setup setup : {Sheet, NoTemplates, NoDatabase}) {
            ZynProcessState::resetAll();
            ZynResources::clear();
            zyntest::TempFolder root;
            if (setup != NoDatabase) zyntest::installShippedEffects(root.native(""));
            CVykCommon::setProductRoot(root.path());
            if (setup != NoTemplates) {
                ASSERT_TRUE(ZynResources::loadFile(CString::fromUtf8(ZYN_SOURCE_DIR "/resources/zynedit.xml")));
            }
            DocPtr doc = page("init(); zynVfxStart('Layer2', 'ZynVfxSlide', '2313', 0, 1000, 1);", start.head);
            {
                // Only the first setup edits through the sheet's effect page.
                CZynVfxEditData probe(doc.get(), div(doc.get(), u"Layer1"), nullptr);
                const CZynVfxEffectPage* effects = probe.sheet() ? probe.sheet()->effectPage() : nullptr;
                EXPECT_EQ(effects && effects->m_hWnd && effects->hasDatabase(), setup == Sheet);
            }
            // A copied DIV takes its original's effect; the original goes; then the copy's.
            ASSERT_TRUE(CZynVfxEditData(doc.get(), div(doc.get(), u"Layer1"), nullptr).zynVedSetEffect(u"2313", false));
            pages[setup].push_back(source(doc.get()));
            CZynVfxEditData(doc.get(), div(doc.get(), u"Layer2"), nullptr).zynVedClearEffect();
            pages[setup].push_back(source(doc.get()));
            CZynVfxEditData(doc.get(), div(doc.get(), u"Layer1"), nullptr).zynVedClearEffect();
            pages[setup].push_back(source(doc.get()));
        }
        EXPECT_EQ(pages[NoTemplates], pages[Sheet]);
        EXPECT_EQ(pages[NoDatabase], pages[Sheet]);
        ASSERT_EQ(pages[Sheet].size(), 3u);
        EXPECT_NE(pages[Sheet][0].find("init(); zynVfxStart('Layer2', 'ZynVfxSlide', '2313', 0, 1000, 1, "
                                       "'Layer1', 'ZynVfxSlide', '2313', 0, 1000, 0);"),
                  std::string::npos);
        EXPECT_NE(pages[Sheet][1].find("id=\"ZYN_VFX_SCRIPT\""), std::string::npos);
        EXPECT_EQ(pages[Sheet][2].find("ZYN_VFX_SCRIPT"), std::string::npos);
        EXPECT_EQ(pages[Sheet][2].find("zynVfxStart"), std::string::npos);
    }
    ZynProcessState::resetAll();
    ZynResources::clear();
}
