// Deleting a node with what the subsystems keep for it: visual effects of layout DIVs, image
// titles and the e-learning completion buttons; copying a layout DIV with a fresh layer id
// and its effect (roll-over images and slide-show scripts: tests/editing).
#include "../editing/delete_fixture.h"

#include "page_features/DomUtIPTitle.h"
#include "platform/common/VykCommon.h"
#include "platform/css/CCSSDataManager.h"
#include "platform/scriptdata/CZynScrSvsData.h"
#include "platform/toolkit/Engineers.h"
#include "platform/windows/ProcessState.h"
#include "platform/windows/Resources.h"
#include "support/TestData.h"

#include "../platform/files/TempFolder.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

using namespace deltest;

namespace {

std::string onload(Document* doc) { return u8(doc->getBODYElement()->getAttribute(u"onload")); }

int countById(Document* doc, const char16_t* id) {
    int n = 0;
    for (Node* k = doc->getFirstChild(); k; k = k->nextInTree(doc))
        if (k->isElement() && static_cast<Element*>(k)->getAttribute(u"id") == id) ++n;
    return n;
}

// An e-learning page: the version META, the SCORM API script, the start and end statements.
const char* kScormHead =
    "<meta name=\"SCORM_VERSION\" content=\"1.2\">"
    "<script type=\"text/javascript\" src=\"zynelapi.js\"></script>";

DocPtr scormPage(const std::string& bodyContent) {
    return zyntest::parseDoc(std::string("<html><head><title>t</title>") + kScormHead +
                             "</head><body onload=\"ZynSCOInit();\" onunload=\"ZynSCOExit();\">" +
                             bodyContent + "</body></html>");
}

bool scormOn(Document* doc) {
    for (Node* n : doc->getFamilyElementsByID(EID_META))
        if (static_cast<Element*>(n)->getAttribute(u"name") == u"SCORM_VERSION") return true;
    return false;
}

// A page whose positioned DIV Layer1 has an effect started from BODY's load handler after the
// user's own statement.
DocPtr effectPage(const std::string& bodyContent) {
    return zyntest::parseDoc(
        "<html><head><title>t</title><script id=\"ZYN_VFX_SCRIPT\">function zynVfxStart() {}</script>"
        "</head><body onload=\"init(); zynVfxStart('Layer1', 'ZynVfxFade', '1223', 0, 1000, 0);\">" +
        bodyContent + "</body></html>");
}

// The shipped effect database and the resources the effect sheet is built from, for one test:
// the effect page is the one writer of a DIV's effect.
struct ShippedEffects {
    ShippedEffects() {
        ZynProcessState::resetAll();
        CString error;
        EXPECT_TRUE(ZynResources::loadFile(CString::fromUtf8(ZYN_SOURCE_DIR "/resources/zynedit.xml"), &error))
            << error.toUtf8();
        zyntest::installShippedEffects(root.native(""));
        CVykCommon::setProductRoot(root.path());
    }
    ~ShippedEffects() { ZynProcessState::resetAll(); }
    zyntest::TempFolder root;
};

}  // namespace

TEST(DeleteDependents, TheLastCompletionButtonSwitchesScormOff) {
    DocPtr doc = scormPage("<p>text</p><p><button name=\"ZYN_SCO_DONE\">done</button></p>");
    DomUtil du(doc.get());
    du.deleteVfxRO(nth(doc.get(), EID_P, 0));  // holds no button: nothing changes
    EXPECT_TRUE(scormOn(doc.get()));
    EXPECT_EQ(onload(doc.get()), "ZynSCOInit();");
    du.deleteVfxRO(nth(doc.get(), EID_P, 0));  // the one with the button
    EXPECT_FALSE(scormOn(doc.get()));
    EXPECT_EQ(onload(doc.get()), "");
    EXPECT_TRUE(doc->getFamilyElementsByID(EID_SCRIPT).empty());
}

TEST(DeleteDependents, ScormStaysWhileAButtonRemainsOrWhenThePageHadNone) {
    DocPtr doc = scormPage("<button name=\"ZYN_SCO_DONE\">a</button><button name=\"ZYN_SCO_SUSPEND\">b</button>"
                           "<button name=\"zyn_sco_done\">c</button>");
    DomUtil du(doc.get());
    du.deleteVfxRO(nth(doc.get(), EID_BUTTON, 0));
    EXPECT_TRUE(scormOn(doc.get()));  // the suspend button is a completion button too

    // A page driven without completion buttons keeps its e-learning script when any other
    // node is deleted.
    DocPtr none = scormPage("<p>a</p><p>b</p>");
    DomUtil du2(none.get());
    caretAt(none.get(), "a", 1);
    EXPECT_TRUE(du2.deleteByKey(false, false));  // joins the paragraphs, deleting the second
    EXPECT_TRUE(scormOn(none.get()));
    EXPECT_EQ(onload(none.get()), "ZynSCOInit();");

    // The name is compared with case: "zyn_sco_done" is no completion button.
    du.deleteVfxRO(nth(doc.get(), EID_BUTTON, 0));
    EXPECT_FALSE(scormOn(doc.get()));
}

TEST(DeleteDependents, ALayoutDivTakesItsEffectAlong) {
    ShippedEffects effects;
    for (bool clean : {true, false}) {
        DocPtr doc = effectPage("<div id=\"Layer1\" style=\"position:absolute;left:10px\">x</div><p>y</p>");
        CCSSDataManager css(doc.get(), u"/site/a.html");
        DomUtil du(doc.get(), &css);
        du.cleanLayoutDivs = clean;
        du.deleteVfxRO(nth(doc.get(), EID_DIV));
        if (clean) {
            EXPECT_EQ(onload(doc.get()), "init();");
            EXPECT_EQ(countById(doc.get(), CZynScrSvsData::kScriptId), 0);
        } else {
            EXPECT_NE(onload(doc.get()).find("zynVfxStart('Layer1'"), std::string::npos);
            EXPECT_EQ(countById(doc.get(), CZynScrSvsData::kScriptId), 1);
        }
    }
}

class DeleteImageTitle : public ::testing::Test {
protected:
    void SetUp() override {
        data_ = (zyntest::sourceDir() / "page_features" / "data").string() + "/";
        ZYN_REQUIRE_TESTDATA(data_ + "iptitle.html");
        CVykCommon::setProductFolder(DomUtIPTitle::kTemplateFolder, CString::fromUtf8(data_));
        COptionEngineer::install();
    }
    DocPtr titlePage() {
        return page("<div name=\"ZYNTITLE1\" id=\"t1\"><img src=\"1.gif\"></div>"
                    "<div name=\"ZYNTITLE2\" id=\"t2\"><img src=\"2.gif\"></div>",
                    "<script type=\"text/javascript\" src=\"file://" + data_ + "zyniptitle.js\"></script>");
    }
    std::string data_;
};

TEST_F(DeleteImageTitle, TheLastTitleTakesTheTitleScriptAlong) {
    DocPtr doc = titlePage();
    DomUtil du(doc.get());
    du.setAbsUrl(u"/site/page.html");
    du.deleteVfxRO(doc->getElementByID(u"t1"));
    EXPECT_EQ(doc->getFamilyElementsByID(EID_SCRIPT).getLength(), 1);
    du.deleteVfxRO(doc->getElementByID(u"t2"));
    EXPECT_TRUE(doc->getFamilyElementsByID(EID_SCRIPT).empty());
}

TEST_F(DeleteImageTitle, TheImageOfATitleTurnsItsDivIntoAPlainDiv) {
    DocPtr doc = titlePage();
    DomUtil du(doc.get());
    du.setAbsUrl(u"/site/page.html");
    du.deleteVfxRO(nth(doc->getElementByID(u"t2"), EID_IMG));
    EXPECT_FALSE(doc->getElementByID(u"t2")->hasAttribute(u"name"));
    EXPECT_TRUE(doc->getElementByID(u"t1")->hasAttribute(u"name"));
    EXPECT_EQ(doc->getFamilyElementsByID(EID_SCRIPT).getLength(), 1);
}

TEST_F(DeleteImageTitle, NothingWithoutThePagesAddressOrTheOption) {
    DocPtr doc = titlePage();
    DomUtil du(doc.get());
    du.deleteVfxRO(nth(doc->getElementByID(u"t2"), EID_IMG));  // no absUrl
    EXPECT_TRUE(doc->getElementByID(u"t2")->hasAttribute(u"name"));
    COptionEngineer::getInstance()->ipTitleFlags = 0;
    du.setAbsUrl(u"/site/page.html");
    du.deleteVfxRO(doc->getElementByID(u"t1"));
    du.deleteVfxRO(doc->getElementByID(u"t2"));
    EXPECT_EQ(doc->getFamilyElementsByID(EID_SCRIPT).getLength(), 1);
}

// With the effect sheet over the shipped database, and without any templates (a host that
// loads no resource file): the copy's effect entry is made and removed the same.
TEST(CopyLayoutDiv, TheCopyGetsAFreeLayerIdAndTheSameEffect) {
    for (bool templates : {true, false}) {
        SCOPED_TRACE(templates ? "with the effect sheet" : "without templates");
        std::optional<ShippedEffects> effects;
        if (templates) effects.emplace();
        else ZynProcessState::resetAll();
        DocPtr doc = effectPage("<div id=\"Layer1\" style=\"position:absolute\">x</div>"
                                "<div id=\"Layer2\">y</div><div id=\"layer3\">z</div>");
        CCSSDataManager css(doc.get(), u"/site/a.html");
        DomUtil du(doc.get(), &css);
        Element* copy = du.copyLayoutDiv(doc->getElementByID(u"Layer1"));
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->getParentNode(), nullptr);  // not inserted anywhere
        EXPECT_EQ(u8(copy->getAttribute(u"id")), "Layer3");  // "layer3" differs in case
        EXPECT_EQ(u8(copy->getText()), "x");
        EXPECT_EQ(onload(doc.get()), "init(); zynVfxStart('Layer1', 'ZynVfxFade', '1223', 0, 1000, 0, "
                                     "'Layer3', 'ZynVfxFade', '1223', 0, 1000, 0);");
        du.deleteVfxRO(copy);  // its effect goes with it
        EXPECT_EQ(onload(doc.get()), "init(); zynVfxStart('Layer1', 'ZynVfxFade', '1223', 0, 1000, 0);");

        // A DIV without an effect is copied without one.
        Element* plain = du.copyLayoutDiv(doc->getElementByID(u"Layer2"));
        ASSERT_NE(plain, nullptr);
        EXPECT_EQ(u8(plain->getAttribute(u"id")), "Layer3");
        EXPECT_EQ(onload(doc.get()).find("'Layer3'"), std::string::npos);
    }
    ZynProcessState::resetAll();
}

TEST(CopyLayoutDiv, NeedsACssManager) {
    DocPtr doc = page("<div id=\"Layer1\" style=\"position:absolute\">x</div>");
    DomUtil du(doc.get());
    EXPECT_EQ(du.copyLayoutDiv(nth(doc.get(), EID_DIV)), nullptr);
    EXPECT_FALSE(du.assignUniqueLayerID(nth(doc.get(), EID_DIV)));
    EXPECT_EQ(du.copyLayoutDiv(nullptr), nullptr);
    CCSSDataManager css(doc.get(), u"/site/a.html");
    du.setCssMgr(&css);
    Element* div = nth(doc.get(), EID_DIV);
    EXPECT_TRUE(du.assignUniqueLayerID(div));
    EXPECT_EQ(u8(div->getAttribute(u"id")), "Layer2");
}
