// The toolbox in a program that installed no subsystem: each call into a subsystem does
// nothing and answers its neutral result, a layout part's text still goes in as text, and
// the host is told once of each service a call wanted.
#include "editing/DomUtil.h"
#include "editing/EditingServices.h"

#include "platform/css/CCSSDataManager.h"
#include "platform/dom/DomTestUtil.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/toolkit/Engineers.h"
#include "platform/windows/ProcessState.h"
#include "platform/windows/UiHandler.h"

#include <gtest/gtest.h>

using namespace zyntest;

namespace {

DocPtr page(const std::string& body) {
    return parseDoc("<html><head><title>t</title></head><body>" + body + "</body></html>");
}

TEST(MissingServices, NoneIsInstalledInTheToolboxsOwnProgram) {
    EXPECT_FALSE(zynServiceInstalled<CZynImageTitlesIF>());
    EXPECT_FALSE(zynServiceInstalled<CZynElearningIF>());
    EXPECT_FALSE(zynServiceInstalled<CZynLayerEffectsIF>());
    EXPECT_FALSE(zynServiceInstalled<CZynIdKindQuestionIF>());
    EXPECT_FALSE(zynServiceInstalled<CZynInsertionIF>());
}

TEST(MissingServices, APartsTextGoesInAsTextNeverAsMarkup) {
    DocPtr doc = page("<p id=\"p\">old <b>x</b></p>");
    DomUtil toolbox(doc.get());
    Element* p = doc->getElementByID(u"p");
    EXPECT_TRUE(toolbox._setText(p, u"<b>1</b> & 2"));
    EXPECT_EQ(shape(p), "\"<b>1</b> & 2\"");
    EXPECT_TRUE(toolbox._setText(p, u""));
    EXPECT_EQ(p->getFirstChild(), nullptr);
}

TEST(MissingServices, ALayoutDivIsDeletedAndNotCopied) {
    DocPtr doc = page("<div id=\"Layer1\" style=\"position:absolute\"><p>a</p></div><p>b</p>");
    CCSSDataManager css(doc.get(), u"file:///site/page.html");
    DomUtil toolbox(doc.get(), &css);
    Element* div = doc->getElementByID(u"Layer1");
    EXPECT_EQ(toolbox.copyLayoutDiv(div), nullptr);
    EXPECT_EQ(nth(doc.get(), EID_DIV, 1), nullptr) << "no copy is left behind";
    toolbox.deleteVfxRO(div);
    EXPECT_EQ(doc->getElementByID(u"Layer1"), nullptr);
}

// The host's handler, installed on a process whose reports start afresh.
struct ReportedToHost {
    ReportedToHost() {
        ZynProcessState::resetAll();
        ZynUi::setHandler(&ui);
    }
    ~ReportedToHost() { ZynProcessState::resetAll(); }
    std::vector<std::string> warnings() const {
        std::vector<std::string> out;
        for (const CString& w : ui.warnings()) out.push_back(w.toUtf8());
        return out;
    }
    ZynScriptedUiHandler ui;
};

TEST(MissingServices, TheHostIsToldOnceOfEachServiceACallWanted) {
    ReportedToHost host;
    const std::string scormHead = "<meta name=\"SCORM_VERSION\" content=\"1.2\">"
                                  "<script type=\"text/javascript\" src=\"zynelapi.js\"></script>";
    DocPtr doc = parseDoc("<html><head><title>t</title>" + scormHead +
                          "</head><body onload=\"ZynSCOInit();\"><p>text</p><p><button name=\"ZYN_SCO_DONE\">a"
                          "</button></p><p><button name=\"ZYN_SCO_DONE\">b</button></p></body></html>");
    DomUtil toolbox(doc.get());
    // Deleting what holds no completion button wants no service: nothing is told.
    toolbox.deleteVfxRO(nth(doc.get(), EID_P, 0));
    EXPECT_TRUE(host.warnings().empty());
    for (int i = 0; i < 2; ++i) toolbox.deleteVfxRO(nth(doc.get(), EID_P, 0));
    // The page keeps its e-learning script (what the service would have taken out) ...
    EXPECT_EQ(doc->getFamilyElementsByID(EID_SCRIPT).getLength(), 1);
    EXPECT_EQ(doc->getBODYElement()->getAttribute(u"onload"), u"ZynSCOInit();");
    // ... and the host hears of it once, with the call that wires it.
    ASSERT_EQ(host.warnings().size(), 1u);
    EXPECT_NE(host.warnings()[0].find("e-learning (page_features) service is not installed"), std::string::npos)
        << host.warnings()[0];
    EXPECT_NE(host.warnings()[0].find("ZynServices::install()"), std::string::npos);

    // Another service is told of in its turn.
    DocPtr layered = page("<div id=\"Layer1\" style=\"position:absolute\"><p>a</p></div>");
    CCSSDataManager css(layered.get(), u"file:///site/page.html");
    DomUtil layers(layered.get(), &css);
    EXPECT_EQ(layers.copyLayoutDiv(layered->getElementByID(u"Layer1")), nullptr);
    EXPECT_EQ(layers.copyLayoutDiv(layered->getElementByID(u"Layer1")), nullptr);
    ASSERT_EQ(host.warnings().size(), 2u);
    EXPECT_NE(host.warnings()[1].find("layer effects (tables_layers)"), std::string::npos) << host.warnings()[1];
}

}  // namespace
