// Re-formatting the page's source and style sheets, and the tag-name case around it.
#include "docutil_fixture.h"

#include "platform/css/CCSSDataManager.h"
#include "platform/dom/DOMImpl.h"
#include "platform/toolkit/Engineers.h"

using docutil_test::DocUtilTest;
using Peer = CQelHTMLDocUtilTestPeer;

namespace {
constexpr const char16_t* kPage = u"<HTML><HEAD><STYLE>p{color:red}</STYLE></HEAD>"
                                  u"<BODY><DIV><P>a <B>b</B></P><P>c</P></DIV><PRE>x\n  y</PRE></BODY></HTML>";
}

class FormatSourceTest : public DocUtilTest {
protected:
    void SetUp() override {
        options = &COptionEngineer::install();
        options->cssIndent = 2;
    }
    // The page with its CSS manager as the host's.
    void loadWithCss(const std::u16string& html) {
        load(html);
        css = std::make_unique<CCSSDataManager>(doc, u"file:///site/page.html");
        host.cssManager = css.get();
    }
    void TearDown() override {
        host.cssManager = nullptr;
        css.reset();
        DocUtilTest::TearDown();
    }
    COptionEngineer* options = nullptr;
    std::unique_ptr<CCSSDataManager> css;
};

TEST_F(FormatSourceTest, NothingHappensWithoutForceOrOption) {
    loadWithCss(kPage);
    std::u16string before = doc->getSource();
    EXPECT_FALSE(util.formatSource(false, false));  // autoFormatSource off
    EXPECT_FALSE(util.formatSource(true, true));    // skipped (fatal errors)
    EXPECT_EQ(doc->getSource(), before);
    COptionEngineer::uninstall();
    EXPECT_FALSE(util.formatSource(false, true));
    EXPECT_EQ(doc->getSource(), before);
}

TEST_F(FormatSourceTest, ForcedFormatBreaksLinesBetweenBlocksOnly) {
    loadWithCss(kPage);
    EXPECT_TRUE(util.formatSource(false, true));
    std::u16string out = doc->getSource();
    // The page's own line break ("\n", from the PRE) is used; the PRE is untouched.
    EXPECT_NE(out.find(u"<DIV>\n<P>a <B>b</B></P>\n<P>c</P>\n</DIV>\n<PRE>x\n  y</PRE>"), std::u16string::npos)
        << docutil_test::narrow(out);
    // The style sheet is re-formatted with the indent of the options, and the page's line
    // break where it has none of its own.
    EXPECT_NE(out.find(u"p {\n  color:red\n}"), std::u16string::npos) << docutil_test::narrow(out);
    EXPECT_EQ(css->GetIndent(), 2);
    EXPECT_FALSE(css->GetAutoFormatFlag());  // back to the option (off)

    // Formatting again changes nothing.
    EXPECT_TRUE(util.formatSource(false, true));
    EXPECT_EQ(doc->getSource(), out);
}

TEST_F(FormatSourceTest, AutomaticFormatKeepsTheCssSwitchOn) {
    loadWithCss(kPage);
    options->autoFormatSource = 1;
    EXPECT_TRUE(util.formatSource(false, false));
    EXPECT_TRUE(css->GetAutoFormatFlag());
}

// A well-formed page is formatted with lower-case tag names, which it keeps; the DOM's
// case option is put back exactly as it was.
TEST_F(FormatSourceTest, WellFormedPageTakesLowerCaseAndTheOptionIsRestored) {
    for (int before : {int(FormatOption::TAGCASE_AS_WRITTEN), int(FormatOption::TAGCASE_UPPER)}) {
        load(u"<HTML><BODY><P>a</P><P>b</P></BODY></HTML>");
        doc->wellFormed(true);
        DOMImpl::getFormatOption()->setTagNameCaseType(before);
        EXPECT_TRUE(util.formatSource(false, true));
        EXPECT_EQ(DOMImpl::getFormatOption()->getTagNameCaseType(), before);
        DOMImpl::getFormatOption()->setTagNameCaseType(FormatOption::TAGCASE_AS_WRITTEN);
        std::u16string out = doc->getSource();
        EXPECT_NE(out.find(u"<p>a</p>\r\n<p>b</p>"), std::u16string::npos) << docutil_test::narrow(out);
        EXPECT_EQ(out.find(u"<P>"), std::u16string::npos);
    }
    // A page that is not well-formed keeps its case.
    load(u"<HTML><BODY><P>a</P></BODY></HTML>");
    EXPECT_TRUE(util.formatSource(false, true));
    EXPECT_NE(doc->getSource().find(u"<P>a</P>"), std::u16string::npos);
}

TEST_F(FormatSourceTest, PhpFragmentKeepsItsMarkupButNotItsStyles) {
    loadWithCss(kPage);
    Peer::setPhpFragment(util, true);
    std::u16string body = doc->getBODYElement()->getSource();
    EXPECT_TRUE(util.formatSource(false, true));
    EXPECT_EQ(doc->getBODYElement()->getSource(), body);
    EXPECT_NE(doc->getSource().find(u"p {\n  color:red\n}"), std::u16string::npos);

    // The same for the format command, which refreshes the views.
    loadWithCss(kPage);
    body = doc->getBODYElement()->getSource();
    util.formatHtml(true);
    EXPECT_EQ(doc->getBODYElement()->getSource(), body);
    EXPECT_EQ(host.hints(), (std::vector<LPARAM>{0x10000020}));
}

TEST_F(FormatSourceTest, FormatCommandNeedsNoOptions) {
    COptionEngineer::uninstall();
    load(u"<ul><li>a</li><li>b</li></ul>");
    util.formatHtml(false);
    EXPECT_NE(doc->getSource().find(u"<ul>\r\n<li>a</li>\r\n<li>b</li>\r\n</ul>"), std::u16string::npos)
        << docutil_test::narrow(doc->getSource());
    EXPECT_TRUE(host.updates.empty());
}

TEST(DocUtilLowerCase, SwitchesTheDomOptionAndReportsTheOldOne) {
    CQelHTMLDocUtil util;
    bool wasLower = true;
    ASSERT_TRUE(util.setLowerCase(true, wasLower));
    EXPECT_FALSE(wasLower);
    EXPECT_EQ(DOMImpl::getFormatOption()->getTagNameCaseType(), FormatOption::TAGCASE_LOWER);
    ASSERT_TRUE(util.setLowerCase(false, wasLower));
    EXPECT_TRUE(wasLower);
    EXPECT_EQ(DOMImpl::getFormatOption()->getTagNameCaseType(), FormatOption::TAGCASE_AS_WRITTEN);
}
