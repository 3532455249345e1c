// The per-document helper deleting a layout DIV: its visual effect, through the effect sheet
// over the shipped effect database, and its roll-overs go along.
#include "../document/css_geometry_fixture.h"

#include "platform/common/VykCommon.h"
#include "platform/css/CCSSDataManager.h"
#include "platform/scriptdata/CZynRollOverSvc.h"
#include "platform/windows/Resources.h"
#include "support/TestData.h"

#include "../platform/files/TempFolder.h"

#include <memory>

using docutil_test::CssGeometryTest;
using docutil_test::narrow;

namespace {

TEST_F(CssGeometryTest, DeletingALayoutDivTakesItsEffectAndRollOversAlong) {
    // The effect goes through the effect sheet over the shipped effect database.
    zyntest::TempFolder root;
    CString error;
    ASSERT_TRUE(ZynResources::loadFile(CString::fromUtf8(ZYN_SOURCE_DIR "/resources/zynedit.xml"), &error))
        << error.toUtf8();
    zyntest::installShippedEffects(root.native(""));
    CVykCommon::setProductRoot(root.path());
    page(u"<html><head><title>t</title>"
         u"<script id=\"ZYN_VFX_SCRIPT\">function zynVfxStart() {}</script></head>"
         u"<body onload=\"init(); zynVfxStart('Layer1', 'ZynVfxFade', '1203', 0, 1000, 0);\">"
         u"<p>before</p><div id=Layer1 style=\"position:absolute; left:1px; top:2px\">"
         u"<p><a href=\"x.html\"><img id=img src=\"a.gif\"></a></p></div><p>after</p></body></html>");
    ASSERT_TRUE(CZynRollOverSvc(doc).SetRollOverAttributes(byId(u"img"), u"ZYN_ROLLOVER1", u"a.gif",
                                                           u"over.gif", true, false));
    ASSERT_NE(byId(u"ZYN_RO_SCRIPT"), nullptr);
    ASSERT_TRUE(util.deleteLayoutDiv(byId(u"Layer1"), true));
    EXPECT_EQ(byId(u"Layer1"), nullptr);
    EXPECT_EQ(narrow(doc->getBODYElement()->getAttribute(u"onload")), "init();");
    EXPECT_EQ(byId(u"ZYN_RO_SCRIPT"), nullptr);
    EXPECT_EQ(narrow(doc->getBODYElement()->getSource()).find("Layer1"), std::string::npos);
    ASSERT_EQ(host.updates.size(), 1u);
    EXPECT_EQ(host.updates[0].hint, 0x10000004);

    // An empty DIV goes too, without a refresh when none is asked.
    page(u"<body><div id=e style=\"position:absolute\"></div>x</body>");
    host.updates.clear();
    ASSERT_TRUE(util.deleteLayoutDiv(byId(u"e"), false));
    EXPECT_EQ(byId(u"e"), nullptr);
    EXPECT_TRUE(host.updates.empty());
    CVykCommon::setProductRoot(CString());
}

// A host that loads no resource file has no effect sheet: the effect entry goes all the same,
// so that no effect is left to start on a layer that is gone.
TEST_F(CssGeometryTest, DeletingALayoutDivWithoutTemplatesTakesItsEffectAlong) {
    ZynResources::clear();
    page(u"<html><head><title>t</title>"
         u"<script id=\"ZYN_VFX_SCRIPT\">function zynVfxStart() {}</script></head>"
         u"<body onload=\"init(); zynVfxStart('Layer1','ZynVfxFade','1223',0,1000,0);\">"
         u"<p>alpha</p><div id=Layer1 style=\"position:absolute;left:10px\">x</div><p>omega</p></body></html>");
    ASSERT_TRUE(util.deleteLayoutDiv(byId(u"Layer1"), false));
    EXPECT_EQ(byId(u"Layer1"), nullptr);
    EXPECT_EQ(narrow(doc->getBODYElement()->getAttribute(u"onload")), "init();");
    EXPECT_EQ(byId(u"ZYN_VFX_SCRIPT"), nullptr);
}

}  // namespace
