// The mobile-page toolbox: construction and the mobile-page element test.
#include "editing/VozAdoUtMbl.h"

#include "platform/dom/DomTestUtil.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/toolkit/Engineers.h"

#include <gtest/gtest.h>

namespace {

// Null is a valid argument and answers false. The positive case uses an element the document
// creates by its ID, without inserting it in the page.
TEST(VozAdoUtMbl, TellsTheMobilePageElementFromOthers) {
    zyntest::DocPtr doc = zyntest::parseDoc("<html><body><p>x</p></body></html>");
    VozAdoUtMbl toolbox(doc.get());
    EXPECT_EQ(toolbox.getDocument(), doc.get());
    EXPECT_FALSE(toolbox.isMobileWebTag(nullptr));
    Element* mobile = doc->createDefElement(EID_ZYN_MOBILE);
    ASSERT_NE(mobile, nullptr);
    EXPECT_TRUE(toolbox.isMobileWebTag(mobile));
    EXPECT_FALSE(toolbox.isMobileWebTag(doc->getBODYElement()));
}

// The case without program options has to come first, because install puts them in place for the
// rest of the test. Each expectation builds a new toolbox after the switch is changed: 0 gives the
// mask 0x77, 1 gives 0.
TEST(VozAdoUtMbl, CheckMaskFollowsTheServerFeatureSwitch) {
    zyntest::DocPtr doc = zyntest::parseDoc("<p>x</p>");
    EXPECT_EQ(VozAdoUtMbl(doc.get()).getCheckMask(), 0) << "without program options";
    CProgOptionEngineer& program = CProgOptionEngineer::install();
    program.serverFeatures = 0;
    EXPECT_EQ(VozAdoUtMbl(doc.get()).getCheckMask(), 0x77);
    program.serverFeatures = 1;
    EXPECT_EQ(VozAdoUtMbl(doc.get()).getCheckMask(), 0);
    // Over no page at all it still answers.
    EXPECT_FALSE(VozAdoUtMbl(nullptr).isMobileWebTag(nullptr));
}

}  // namespace
