// The visual-effect script data of a page: reading the effect statements of BODY's load
// handler, writing them back after the user's own, and the effect script code.
#include "platform/scriptdata/CZynScrSvsData.h"
#include "platform/scriptdata/CZynScrVfxDbData.h"

#include "platform/dom/DomTestUtil.h"
#include "platform/dom/ElementIDDef.h"

#include <gtest/gtest.h>

using namespace zyntest;

namespace {

DocPtr page(const std::string& onload) {
    return parseDoc("<html><head><title>t</title></head><body onload=\"" + onload +
                    "\"><p>x</p></body></html>");
}

std::string onload(Document* doc) { return u8(doc->getBODYElement()->getAttribute(u"onload")); }

}  // namespace

TEST(SvsData, ReadsTheEffectsOfTheLoadHandler) {
    DocPtr doc = page("a(); zynVfxStart('L1', 'Fade', '1203', 10, 20, 1, 'L\\'2', 'Wipe', '2301', 0, 5, 0);"
                      " zynVfxStart('broken', 1); b();");
    CZynScrSvsData data(doc.get());
    ASSERT_EQ(data.zynSsdCreateSvsData(), 1);
    ASSERT_EQ(data.zynSsdGetSvsVfxDataCount(), 2);
    EXPECT_EQ(data.zynSsdGetSvsVfxLayerID(0).toUtf8(), "L1");
    EXPECT_EQ(data.zynSsdGetSvsVfxEntryName(0).toUtf8(), "Fade");
    EXPECT_EQ(data.zynSsdGetSvsVfxEffectParam(0).toUtf8(), "1203");
    EXPECT_EQ(data.zynSsdGetSvsVfx1stDelayTime(0), 10u);
    EXPECT_EQ(data.zynSsdGetSvsVfxNxtDelayTime(0), 20u);
    EXPECT_EQ(data.zynSsdGetSvsVfxLoop(0), 1);
    EXPECT_EQ(data.zynSsdGetSvsVfxLayerID(1).toUtf8(), "L'2");
    EXPECT_EQ(data.zynSsdGetSvsVfxElementName(1).toUtf8(), "BODY");
    EXPECT_EQ(data.zynSsdGetSvsEvtDataCount(), 2);
    EXPECT_TRUE(data.zynSsdIsThisAction(0, u"body", u"onload"));
    EXPECT_EQ(data.zynSsdGetEvtIndex(u"BODY", u"OnLoad"), 0);
    EXPECT_EQ(data.zynSsdGetEvtIndex(u"A", u"OnClick"), -1);
    // Out of range reads as empty and writes nothing.
    EXPECT_TRUE(data.zynSsdGetSvsVfxLayerID(5).IsEmpty());
    data.zynSsdSetSvsVfxLoop(5, 1);
}

TEST(SvsData, WritesTheEffectsAfterTheUsersStatements) {
    DocPtr doc = page("a(); zynVfxStart('L1', 'Fade', '1203', 10, 20, 1); b()");
    CZynScrSvsData data(doc.get());
    data.zynSsdCreateSvsData();
    data.zynSsdRemoveSvsEvtData(-1);
    const CZynScrVfxDbData& texts = CZynScrVfxDbData::builtIn();
    CString params = texts.zynSvdFormatParams(u"L9", u"Wipe", u"2301", 0, 100, 0);
    data.zynSsdAddSvsEvtData(u"BODY", u"OnLoad", texts.zynSvdFormatHandler(params), params);
    ASSERT_TRUE(data.zynSsdSaveSvsData());
    EXPECT_EQ(onload(doc.get()), "a(); b(); zynVfxStart('L9', 'Wipe', '2301', 0, 100, 0);");

    // No effects and no statements of the user's: the handler goes.
    DocPtr only = page("zynVfxStart('L1', 'Fade', '1203', 10, 20, 1);");
    CZynScrSvsData none(only.get());
    none.zynSsdCreateSvsData();
    none.zynSsdRemoveSvsEvtData(-1);
    none.zynSsdSaveSvsData();
    EXPECT_FALSE(only->getBODYElement()->hasAttribute(u"onload"));
}

TEST(SvsData, TheScriptCodeComesAndGoes) {
    DocPtr doc = page("");
    CZynScrSvsData data(doc.get());
    EXPECT_EQ(data.zynSsdGetSvsNode(), nullptr);
    EXPECT_FALSE(data.zynSsdRemoveVfxScriptCode());
    ASSERT_TRUE(data.zynSsdAddVfxScriptCode(CZynScrVfxDbData::builtIn().zynSvdGetScriptCode()));
    Element* script = data.zynSsdGetSvsNode();
    ASSERT_NE(script, nullptr);
    EXPECT_EQ(script->getParentNode(), doc->getHEADElement());
    EXPECT_NE(u8(script->getCDATA()).find("function zynVfxStart"), std::string::npos);
    ASSERT_TRUE(data.zynSsdAddVfxScriptCode(u"function zynVfxStart() {}"));
    EXPECT_EQ(doc->getFamilyElementsByID(EID_SCRIPT).getLength(), 1);  // replaced, not doubled
    EXPECT_TRUE(data.zynSsdRemoveVfxScriptCode());
    EXPECT_EQ(data.zynSsdGetSvsNode(), nullptr);
    EXPECT_FALSE(CZynScrSvsData(nullptr).zynSsdAddVfxScriptCode(u"x"));
    EXPECT_EQ(CZynScrSvsData(nullptr).zynSsdCreateSvsData(), 0);
}

// The one writer of the effects: entries of one element and event join one statement, the
// code is there while an effect is (given back to a page that lost it), and goes with the last.
TEST(SvsData, TheWriterKeepsStatementsAndCodeInStep) {
    DocPtr doc = page("a(); zynVfxStart('L1', 'Fade', '1203', 10, 20, 1);");
    CZynScrSvsData data(doc.get());
    data.zynSsdCreateSvsData();
    ASSERT_EQ(data.zynSsdGetSvsNode(), nullptr);  // the page lost its code
    const int at = data.zynSsdAddSvsVfxData(CZynScrSvsData::kElementBody, CZynScrSvsData::kEventOnLoad);
    data.zynSsdSetSvsVfxLayerID(at, u"L2");
    data.zynSsdSetSvsVfxEntryName(at, u"Wipe");
    data.zynSsdSetSvsVfxEffectParam(at, u"2301");
    ASSERT_TRUE(data.zynSsdWriteVfxData(nullptr));
    EXPECT_EQ(onload(doc.get()), "a(); zynVfxStart('L1', 'Fade', '1203', 10, 20, 1, 'L2', 'Wipe', '2301', 0, 0, 0);");
    ASSERT_EQ(data.zynSsdGetSvsEvtDataCount(), 1);
    ASSERT_NE(data.zynSsdGetSvsNode(), nullptr);
    EXPECT_EQ(data.zynSsdGetSvsNode()->getCDATA(), CZynScrVfxDbData::builtIn().zynSvdGetScriptCode().str());

    data.zynSsdRemoveSvsVfxData(1);
    data.zynSsdRemoveSvsVfxData(0);
    ASSERT_TRUE(data.zynSsdWriteVfxData(nullptr));
    EXPECT_EQ(onload(doc.get()), "a();");
    EXPECT_EQ(data.zynSsdGetSvsNode(), nullptr);
    EXPECT_FALSE(CZynScrSvsData(nullptr).zynSsdWriteVfxData(nullptr));
}
