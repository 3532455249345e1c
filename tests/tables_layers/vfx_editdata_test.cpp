// The visual effect of a layout DIV read, given and taken away through the page's script data.
#include "tables_layers/CZynVfxEditData.h"

#include "platform/dom/DomTestUtil.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/scriptdata/CZynScrSvsData.h"

#include <gtest/gtest.h>

#include <string>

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

}  // namespace

TEST(VfxEditData, GivingAndTakingAnEffectKeepsTheUsersStatements) {
    DocPtr doc = page("init();");
    CZynVfxEditData layer1(doc.get(), div(doc.get(), u"Layer1"), nullptr);
    ASSERT_TRUE(layer1.zynVedSetEffect(u"1203", true));
    EXPECT_EQ(onload(doc.get()), "init(); zynVfxStart('Layer1', 'ZynVfx1', '1203', 0, 1000, 1);");
    EXPECT_TRUE(hasCode(doc.get()));

    // A second layer with the same effect takes its entry name and delays, in the same
    // statement.
    CZynVfxEditData layer2(doc.get(), div(doc.get(), u"Layer2"), nullptr);
    ASSERT_TRUE(layer2.zynVedSetEffect(u"1110", false));
    EXPECT_EQ(onload(doc.get()), "init(); zynVfxStart('Layer1', 'ZynVfx1', '1203', 0, 1000, 1, "
                                 "'Layer2', 'ZynVfx1', '1110', 0, 1000, 0);");

    CString parameter;
    bool loop = false;
    ASSERT_TRUE(layer1.zynVedGetEffect(parameter, loop));
    EXPECT_EQ(parameter.toUtf8(), "1203");
    EXPECT_TRUE(loop);

    layer1.zynVedClearEffect();
    EXPECT_EQ(onload(doc.get()), "init(); zynVfxStart('Layer2', 'ZynVfx1', '1110', 0, 1000, 0);");
    EXPECT_TRUE(hasCode(doc.get()));
    // Effect "0" is no effect: the last one goes and so does the script code.
    ASSERT_TRUE(layer2.zynVedSetEffect(u"0000", false));
    EXPECT_EQ(onload(doc.get()), "init();");
    EXPECT_FALSE(hasCode(doc.get()));
}

TEST(VfxEditData, ADivWithoutAnEffectLeavesThePageAlone) {
    DocPtr doc = page("init(); zynVfxStart('Layer2', 'Fade', '2301', 100, 200, 0);",
                      "<script id=\"ZYN_VFX_SCRIPT\">function zynVfxStart() {}</script>");
    const std::string before = source(doc.get());
    CZynVfxEditData layer1(doc.get(), div(doc.get(), u"Layer1"), nullptr);
    CString parameter = u"x";
    bool loop = true;
    ASSERT_TRUE(layer1.zynVedGetEffect(parameter, loop));
    EXPECT_TRUE(parameter.IsEmpty());
    EXPECT_FALSE(loop);
    layer1.zynVedClearEffect();
    EXPECT_TRUE(layer1.zynVedSetEffect(u"0100", false));
    EXPECT_EQ(source(doc.get()), before);

    // An effect read from the page keeps the entry name and delays written there.
    ASSERT_TRUE(layer1.zynVedSetEffect(u"2011", false));
    EXPECT_EQ(onload(doc.get()), "init(); zynVfxStart('Layer2', 'Fade', '2301', 100, 200, 0, "
                                 "'Layer1', 'Fade', '2011', 100, 200, 0);");
}

TEST(VfxEditData, RefusesWhatCannotCarryAnEffect) {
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
