// The target-DTD servant (what the toolkit's tag-check DTD allows an attribute dialog to
// write) and the JSP version of a page and its site.
#include "controls/PvcServant.h"

#include "document/QelHTMLDocUtil.h"
#include "platform/dom/DomTestUtil.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/dom/dtd/TagCheckDefinition.h"
#include "platform/site/SiteIF.h"
#include "platform/toolkit/Engineers.h"
#include "platform/windows/ButtonCtrl.h"
#include "support/RecordingHost.h"

#include <gtest/gtest.h>

using namespace zyntest;

namespace {

constexpr const char* kTarget = R"(<tag-check-definition version="1" name="phone" base="HTML 4.01 Transitional" restrict="true">
  <element name="BODY HTML HEAD TITLE P"/>
  <element name="TD" restrict="true">
    <attr name="BGCOLOR" values="_rgb"/>
    <attr name="ALIGN" values="left center right"/>
    <attr name="TITLE"/>
    <attr name="NOWRAP" type="boolean"/>
  </element>
</tag-check-definition>)";

// The target DTD is held by the process-wide engineer, not by the servant, so it is cleared before
// and after a test to keep one test's target out of the next.
class Servant : public testing::Test {
protected:
    DocPtr doc = parseDoc("<html><body><table><tr><td id=c align=left>x</td></tr></table></body></html>");
    // Keeps the definition alive while the engineer is given a plain pointer to it. TearDown
    // clears that pointer before the fixture's members are destroyed.
    DocumentTypeRef target;

    void SetUp() override { CDOMEngineer::install().setTagChkDtd(nullptr); }
    void TearDown() override { CDOMEngineer::getInstance()->setTagChkDtd(nullptr); }
    void useTarget() {
        std::u16string error;
        target = zynReadTagCheckDefinition(kTarget, u"phone", &error);
        // A failed ASSERT leaves this helper, not the test that called it; the test then goes on
        // without a target.
        ASSERT_TRUE(target) << CString(error.c_str()).toUtf8();
        CDOMEngineer::getInstance()->setTagChkDtd(target.get());
    }
    Element* cell() { return doc->getElementByID(u"c"); }
};

// False as the second argument switches the check off. The target is loaded all the same, to show
// that it is not consulted: FONT, empty names and a nonsense colour pass.
TEST_F(Servant, WithCheckOffEverythingIsDefined) {
    useTarget();
    const eAttr::PvcServant off(doc.get(), false);
    EXPECT_TRUE(off.isTagDefined(EID_FONT));
    EXPECT_TRUE(off.isAttrDefined(EID_FONT, u""));
    EXPECT_TRUE(off.isAttrValueDefined(EID_TD, u"", u""));
    EXPECT_TRUE(off.isAttrValueDefined(EID_TD, u"BGCOLOR", u"nonsense"));
}

TEST_F(Servant, WithoutATargetOnlyEmptyValuesAndUnknownKindsFail) {
    const eAttr::PvcServant servant(doc.get(), true);
    EXPECT_TRUE(servant.isTagDefined(EID_FONT));
    EXPECT_TRUE(servant.isAttrDefined(EID_TD, u"ANYTHING"));
    EXPECT_TRUE(servant.isAttrValueDefined(EID_TD, u"ALIGN", u"anything"));
    // An empty value is refused even with no target to ask, while any other text passes.
    EXPECT_FALSE(servant.isAttrValueDefined(EID_TD, u"ALIGN", u""));
    // A kind the page's own DTD does not declare.
    EXPECT_FALSE(servant.isTagDefined(-5));
    EXPECT_FALSE(servant.isAttrDefined(-5, u"ALIGN"));
    EXPECT_FALSE(servant.isAttrValueDefined(-5, u"ALIGN", u"left"));
    // No document: no element names at all.
    const eAttr::PvcServant bare(nullptr, true);
    // Element kinds are looked up through the document, so without one even TD is unknown.
    EXPECT_FALSE(bare.isTagDefined(EID_TD));
}

TEST_F(Servant, TheTargetDecidesElementsAttributesAndValues) {
    useTarget();
    const eAttr::PvcServant servant(doc.get(), true);
    EXPECT_TRUE(servant.isTagDefined(EID_TD));
    EXPECT_FALSE(servant.isTagDefined(EID_FONT));
    // Attribute names are compared without regard to case; the target writes BGCOLOR.
    EXPECT_TRUE(servant.isAttrDefined(EID_TD, u"bgcolor"));
    EXPECT_FALSE(servant.isAttrDefined(EID_TD, u"WIDTH"));
    EXPECT_FALSE(servant.isAttrDefined(EID_FONT, u"COLOR"));
    // _rgb admits a # with exactly six hex digits in either case, and the word _rgb itself. "#
    // FFFFF" and "#+1234A" have the right length, but a lenient number parser would take the blank
    // or the sign. Listed words ignore case, and TITLE, which has no list, takes free text.
    struct Case {
        const char16_t* attribute;
        const char16_t* value;
        bool defined;
    } cases[] = {
        {u"BGCOLOR", u"#FF00CC", true},  {u"BGCOLOR", u"#ff00cc", true},  {u"BGCOLOR", u"FF00CC", false},
        {u"BGCOLOR", u"#F0C", false},    {u"BGCOLOR", u"#12345G", false}, {u"BGCOLOR", u"# FFFFF", false},
        {u"BGCOLOR", u"#+1234A", false}, {u"BGCOLOR", u"_rgb", true},     {u"ALIGN", u"CENTER", true},
        {u"ALIGN", u"justify", false},   {u"TITLE", u"free text", true},  {u"WIDTH", u"10", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(servant.isAttrValueDefined(EID_TD, c.attribute, c.value), c.defined)
            << CString(c.attribute).toUtf8() << "=" << CString(c.value).toUtf8();
}

TEST_F(Servant, WritesOnlyWhatTheTargetAllows) {
    useTarget();
    const eAttr::PvcServant servant(doc.get(), true);
    // The result tells whether the element was changed. For setAttr an empty value writes the bare
    // boolean attribute; for setOrRemoveAttr below it means removal.
    EXPECT_TRUE(servant.setAttr(cell(), u"NOWRAP", u""));
    EXPECT_TRUE(cell()->hasAttribute(u"NOWRAP"));
    EXPECT_EQ(cell()->getAttribute(u"NOWRAP"), u"");
    EXPECT_TRUE(servant.setOrRemoveAttr(cell(), u"NOWRAP", u""));
    EXPECT_FALSE(cell()->hasAttribute(u"NOWRAP"));
    EXPECT_FALSE(servant.setAttr(cell(), u"ALIGN", u"left"));  // already so
    EXPECT_TRUE(servant.setAttr(cell(), u"ALIGN", u"right"));
    // Both writers have to refuse WIDTH, and a refusal must leave the element untouched.
    for (bool remove : {false, true}) {
        EXPECT_FALSE(remove ? servant.setOrRemoveAttr(cell(), u"WIDTH", u"10") : servant.setAttr(cell(), u"WIDTH", u"10"));
        EXPECT_FALSE(cell()->hasAttribute(u"WIDTH"));
    }
    EXPECT_FALSE(servant.setAttr(nullptr, u"ALIGN", u"left"));
    EXPECT_FALSE(servant.setAttr(cell(), u"", u"left"));
}

TEST_F(Servant, ControlsFollowTheTarget) {
    useTarget();
    const eAttr::PvcServant servant(doc.get(), true);
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, u"ZynWnd", u"", WS_POPUP, CRect(0, 0, 100, 100), nullptr, 0));
    CButton button;
    ASSERT_TRUE(button.Create(u"x", WS_CHILD | BS_PUSHBUTTON, CRect(0, 0, 10, 10), &parent, 1));
    // One button goes through all four calls, so enableIfDefined has to switch both ways: off for
    // WIDTH, still off for the empty name, on for ALIGN and off again for FONT.
    servant.enableIfDefined(button, EID_TD, u"WIDTH");
    EXPECT_FALSE(button.IsWindowEnabled());
    servant.enableIfDefined(button, EID_TD, u"");
    EXPECT_FALSE(button.IsWindowEnabled());
    servant.enableIfDefined(button, EID_TD, u"ALIGN");
    EXPECT_TRUE(button.IsWindowEnabled());
    servant.enableIfDefined(button, EID_FONT, u"COLOR");
    EXPECT_FALSE(button.IsWindowEnabled());
    parent.DestroyWindow();
}

TEST(JspVersion, PageAndSiteVersionsTogether) {
    RecordingHost host;
    CQelHTMLDocUtil util;
    util.coreAdapter = &host;
    // Built before there is a page or a site, and used unchanged afterwards: the versions are
    // looked up on each call, not kept.
    const eAttr::JspVersion jsp(util);
    // No page: enabled, no version.
    EXPECT_TRUE(jsp.IsJspEnabled());
    EXPECT_FALSE(jsp.IsJsp10());

    DocPtr doc = parseDoc("<html><body>x</body></html>");
    host.document = doc.get();
    SiteIF* site = new SiteIF(u"/tmp/zyn_jsp_site/", CString());
    // The site is reference counted. This reference keeps it alive until the release at the end,
    // after the host has let go of its pointer.
    site->addRef();
    host.site = site;
    // With 100 on the page the site decides: 2 gives 1.0, 3 gives 1.1, and 0 gives no version yet
    // leaves JSP enabled. Of these rows, only 0 on both sides disables it.
    struct Case {
        int document, site;
        bool v091, v10, v11, enabled;
    } cases[] = {{100, 0, false, false, false, true}, {0, 0, false, false, false, false},
                 {91, 1, true, false, false, true},   {100, 2, false, true, false, true},
                 {100, 3, false, false, true, true}};
    for (const Case& c : cases) {
        doc->setJSPVersion(c.document);
        site->setJSPVersion(c.site);
        EXPECT_EQ(jsp.IsJsp091(), c.v091) << c.document << "/" << c.site;
        EXPECT_EQ(jsp.IsJsp10(), c.v10) << c.document << "/" << c.site;
        EXPECT_EQ(jsp.IsJsp11(), c.v11) << c.document << "/" << c.site;
        EXPECT_EQ(jsp.IsJspEnabled(), c.enabled) << c.document << "/" << c.site;
    }
    // The pointers are taken back before release, which may destroy the site.
    host.site = nullptr;
    util.coreAdapter = nullptr;
    site->release();
}

}  // namespace
