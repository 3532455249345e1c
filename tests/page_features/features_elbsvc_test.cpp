// The e-learning service: switching a page's SCORM mode on and off.
#include "page_features/ZynElbSvc.h"

#include "platform/common/VykCommon.h"
#include "platform/dom/DomTestUtil.h"
#include "platform/dom/ElementIDDef.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using zyntest::DocPtr;
using zyntest::parseDoc;
using zyntest::u8;

// The body attributes need a leading blank of their own, and the extra head markup follows the
// TITLE.
DocPtr page(const std::string& bodyAttrs, const std::string& head = "") {
    return parseDoc("<html><head><title>t</title>" + head + "</head><body" + bodyAttrs +
                    "><p>x</p></body></html>");
}

std::string bodyAttr(Document* doc, const char16_t* name) {
    Element* body = doc->getBODYElement();
    // The marker keeps a page without a BODY apart from a BODY whose attribute is absent or empty.
    return body ? u8(body->getAttribute(name)) : "<no body>";
}

std::vector<Element*> elementsOf(Document* doc, int id) {
    std::vector<Element*> out;
    for (Node* n : doc->getFamilyElementsByID(id)) out.push_back(static_cast<Element*>(n));
    return out;
}

int versionMetas(Document* doc) {
    int n = 0;
    // The name is compared without case, so a META in another spelling is counted too. The content
    // is checked during the count, which makes a leftover of another version fail the test even
    // when the number is right.
    for (Element* meta : elementsOf(doc, EID_META))
        if (CString(meta->getAttribute(u"name")).CompareNoCase(u"SCORM_VERSION") == 0) {
            EXPECT_EQ(u8(meta->getAttribute(u"content")), "1.2");
            ++n;
        }
    return n;
}

std::vector<std::string> scriptSources(Document* doc) {
    std::vector<std::string> out;
    // A script without an address adds an empty string, so the list's length is the number of all
    // scripts in the page.
    for (Element* s : elementsOf(doc, EID_SCRIPT)) out.push_back(u8(s->getAttribute(u"src")));
    return out;
}

class ElbSvcTest : public ::testing::Test {
protected:
    void SetUp() override { CVykCommon::setProductFolder(39, u"/opt/zyn/scripts/"); }
};

TEST_F(ElbSvcTest, SwitchingOnPutsMetaScriptAndStatementsInPlaceOnce) {
    DocPtr doc = page(" onload=\"start();\" onunload=\"stop()\"");
    CZynElbSvc svc(doc.get());
    ASSERT_TRUE(svc.enableSCORM(true, true));
    EXPECT_EQ(versionMetas(doc.get()), 1);
    EXPECT_EQ(scriptSources(doc.get()), (std::vector<std::string>{"file:///opt/zyn/scripts/zynelapi.js"}));
    EXPECT_EQ(elementsOf(doc.get(), EID_SCRIPT)[0]->getParentNode(), doc->getHEADElement());
    // The start statement goes in front, so SCORM is started before the page's own start() runs;
    // the exit statement goes last, after stop(). The page wrote stop() without a semicolon and
    // gets one when the statements are put together again.
    EXPECT_EQ(bodyAttr(doc.get(), u"onload"), "ZynSCOInit(0); start();");
    EXPECT_EQ(bodyAttr(doc.get(), u"onunload"), "stop(); ZynSCOExit();");

    // Again: nothing is doubled; the statements stand first and last.
    ASSERT_TRUE(svc.enableSCORM(true, true));
    EXPECT_EQ(versionMetas(doc.get()), 1);
    EXPECT_EQ(scriptSources(doc.get()).size(), 1u);
    EXPECT_EQ(bodyAttr(doc.get(), u"onload"), "ZynSCOInit(0); start();");
    EXPECT_EQ(bodyAttr(doc.get(), u"onunload"), "stop(); ZynSCOExit();");
}

TEST_F(ElbSvcTest, OneFormOfTheStartStatementReplacesTheOther) {
    DocPtr doc = page(" onload=\"ZynSCOInit(0); start();\"");
    ASSERT_TRUE(CZynElbSvc(doc.get()).enableSCORM(true, false));
    // The second argument picks the form: true writes ZynSCOInit(0), false writes ZynSCOInit().
    // The other form has to be taken out first, or the page would start SCORM twice.
    EXPECT_EQ(bodyAttr(doc.get(), u"onload"), "ZynSCOInit(); start();");
}

TEST_F(ElbSvcTest, AnOlderVersionMetaIsReplaced) {
    // The old META differs in the case of its name as well as in its version. If it were missed,
    // versionMetas would count two and also fail on the content 1.1.
    DocPtr doc = page("", "<meta name=\"scorm_version\" content=\"1.1\">");
    ASSERT_TRUE(CZynElbSvc(doc.get()).enableSCORM(true, false));
    EXPECT_EQ(versionMetas(doc.get()), 1);
}

TEST_F(ElbSvcTest, SwitchingOffRemovesEverythingAndKeepsOtherStatements) {
    // The page holds the META twice, so removal can't stop at the first. The script is known by
    // its file name alone: another folder, upper case and a query behind it don't hide it, and
    // other.js stays.
    DocPtr doc = page(" onload=\"ZynSCOInit();\" onunload=\"save(); ZynSCOExit();\"",
                      "<meta name=\"SCORM_VERSION\" content=\"1.2\">"
                      "<script type=\"text/javascript\" src=\"../js/ZYNELAPI.JS?v=2\"></script>"
                      "<script type=\"text/javascript\" src=\"other.js\"></script>"
                      "<meta name=\"SCORM_VERSION\" content=\"1.2\">");
    ASSERT_TRUE(CZynElbSvc(doc.get()).enableSCORM(false, false));
    EXPECT_EQ(versionMetas(doc.get()), 0);
    EXPECT_EQ(scriptSources(doc.get()), (std::vector<std::string>{"other.js"}));
    // The start statement was the whole onload text, so the attribute goes with it. In onunload
    // save(); remains, and so does the attribute.
    EXPECT_FALSE(doc->getBODYElement()->hasAttribute(u"onload"));
    EXPECT_EQ(bodyAttr(doc.get(), u"onunload"), "save();");

    // Off on a plain page changes nothing and still succeeds.
    DocPtr plain = page(" onload=\"start();\"");
    // Comparing the whole source catches a rewritten handler too, such as one that is split and
    // joined again without need.
    const std::string before = zyntest::source(plain.get());
    EXPECT_TRUE(CZynElbSvc(plain.get()).enableSCORM(false, false));
    EXPECT_EQ(zyntest::source(plain.get()), before);
}

TEST_F(ElbSvcTest, OnAndOffRoundTripGivesThePageBack) {
    DocPtr doc = page(" onload=\"start();\"");
    CZynElbSvc svc(doc.get());
    ASSERT_TRUE(svc.enableSCORM(true, true));
    ASSERT_TRUE(svc.enableSCORM(false, false));
    EXPECT_EQ(versionMetas(doc.get()), 0);
    EXPECT_TRUE(scriptSources(doc.get()).empty());
    EXPECT_EQ(bodyAttr(doc.get(), u"onload"), "start();");
    // The page had no onunload before. Switching on created it, so switching off must remove it
    // and not leave it empty.
    EXPECT_FALSE(doc->getBODYElement()->hasAttribute(u"onunload"));
}

TEST_F(ElbSvcTest, WithoutADocumentItFails) {
    // Switching off fails here as well, although on a page without marks it succeeds: with no
    // document there is nothing the answer could be about.
    EXPECT_FALSE(CZynElbSvc(nullptr).enableSCORM(true, false));
    EXPECT_FALSE(CZynElbSvc(nullptr).enableSCORM(false, false));
}

}  // namespace
