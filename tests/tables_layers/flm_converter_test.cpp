// Converting an ordinary page into free layout.
#include "tables_layers/FLMConverter.h"

#include "document/QelHTMLDocUtil.h"
#include "editing/DomUtil.h"
#include "platform/css/CCSSDataManager.h"
#include "platform/dom/DomTestUtil.h"
#include "platform/dom/Element.h"
#include "platform/layout/LayLayouter.h"
#include "support/RecordingHost.h"
#include "tables_layers/DivUtil.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace zyntest;

namespace {

// A host that makes new layers as positioned DIVs at the end of BODY.
class LayerHost : public RecordingHost {
public:
    // Only the rectangle's left and top reach the style; its size and the three flags are ignored,
    // and rect must not be null. Appending at the end of BODY makes the layers' order the order of
    // these calls. The DIV leaves here without an id, so the ids the tests look for are given to
    // it afterwards.
    Element* insertLayerExTopBottom(CRect* rect, bool, bool, bool) override {
        Element* div = document->createElement(u"div");
        CString style;
        style.Format(u"position:absolute; left:%dpx; top:%dpx", rect->left, rect->top);
        div->setAttribute(u"style", style.str());
        document->getBODYElement()->appendChild(div);
        return div;
    }
    // Counts the notices of a finished conversion, so a test can tell a refusal from a run.
    void onConvertToFLM() override { ++converts; }
    int converts = 0;
};

// Ties one parsed page to all the converter needs. The host and util point at each other and at
// members of this object. Members are destroyed in reverse order, so doc, declared first, outlives
// everything that was handed its pointer.
struct Page {
    explicit Page(const std::string& body) {
        doc = parseDoc("<html><head><title>t</title></head><body>" + body + "</body></html>");
        css = std::make_unique<CCSSDataManager>(doc.get(), u"/site/a.html");
        toolbox = std::make_unique<DomUtil>(doc.get());
        host.document = doc.get();
        host.domUtil = toolbox.get();
        host.docUtil = &util;
        host.cssManager = css.get();
        util.coreAdapter = &host;
        layouter.setDocument(doc.get());
    }
    // Cuts the loop between util and host before either member is destroyed.
    ~Page() { util.coreAdapter = nullptr; }
    // The ids of BODY's element children, in order.
    std::vector<std::string> layers() const {
        // Text nodes are passed over but every element is listed, so comparing the whole list also
        // shows that no unconverted element stayed directly in BODY.
        std::vector<std::string> out;
        for (Node* n = doc->getBODYElement()->getFirstChild(); n; n = n->getNextSibling())
            if (n->isElement()) out.push_back(CString(static_cast<Element*>(n)->getAttribute(u"id")).toUtf8());
        return out;
    }
    Element* byId(const char16_t* id) const { return doc->getElementByID(id); }
    int z(const char16_t* id) const { return DivUtil::_getDivZindex(css.get(), byId(id)); }

    DocPtr doc;
    std::unique_ptr<CCSSDataManager> css;
    std::unique_ptr<DomUtil> toolbox;
    LayerHost host;
    CQelHTMLDocUtil util;
    LayLayouter layouter;
};

}  // namespace

// The loose text between the paragraphs counts as a block of its own, which gives four layers. Its
// text node must sit directly in Layer3, with no element wrapped around it.
TEST(FLMConverter, BlocksAndRunsBecomeNumberedLayers) {
    Page page("<p>one</p><p>two</p>bare text<p>four</p>");
    CFLMConverter converter(&page.host, &page.layouter);
    ASSERT_TRUE(converter.convertToFLM());
    EXPECT_EQ(page.host.converts, 1);
    EXPECT_EQ(page.layers(), (std::vector<std::string>{"Layer1", "Layer2", "Layer3", "Layer4"}));
    Element* run = page.byId(u"Layer3");
    ASSERT_TRUE(run->getFirstChild() && run->getFirstChild()->isText());
    EXPECT_EQ(CString(run->getFirstChild()->getNodeValue()).toUtf8(), "bare text");
    // Placed where the page showed them before anything moved.
    CRect rect;
    // The second paragraph stood below the first, so its layer must have a top greater than 0.
    page.util.getLayoutRect(page.byId(u"Layer2"), rect);
    EXPECT_GT(rect.top, 0);

    // Refusals before anything changes.
    EXPECT_FALSE(CFLMConverter(&page.host, nullptr).convertToFLM());
    // A missing host or layouter gives false, and the count staying at 1 shows that the host was
    // not told of a conversion.
    EXPECT_FALSE(CFLMConverter(nullptr, &page.layouter).convertToFLM());
    EXPECT_EQ(page.host.converts, 1);
}

TEST(FLMConverter, NewIdsSkipTakenOnesAndZOrderPutsNewLayersBelowTheRaisedOnes) {
    Page page("<div id=\"Layer1\" style=\"position:absolute; z-index:7\">a</div>"
              "<div id=\"Layer3\" style=\"position:absolute; z-index:0\">b</div>"
              "<div id=\"low\" style=\"position:absolute; z-index:-1\">c</div>"
              "<p>x</p><p>y</p><p>z</p>");
    CFLMConverter converter(&page.host, &page.layouter);
    ASSERT_TRUE(converter.convertToFLM());
    // Layer1 and Layer3 are taken, so the three paragraphs become Layer2, Layer4 and Layer5. The
    // five layers not below zero are then numbered down from 5: the old ones keep their order (7
    // becomes 5, 0 becomes 4) and the new ones get 3, 2 and 1. The negative z-index stays at -1.
    EXPECT_EQ(page.z(u"Layer1"), 5);
    EXPECT_EQ(page.z(u"Layer3"), 4);
    EXPECT_EQ(page.z(u"Layer2"), 3);
    EXPECT_EQ(page.z(u"Layer4"), 2);
    EXPECT_EQ(page.z(u"Layer5"), 1);
    EXPECT_EQ(page.z(u"low"), -1);
}

TEST(FLMConverter, BorderlessTablesGiveALayerPerCellWithTheirBackground) {
    Page page("<table bgcolor=\"#ff0000\"><tr align=\"center\"><td id=c1>one</td><td align=left>two</td></tr></table>"
              "<table id=framed border=1><tr><td>x</td></tr></table>");
    CFLMConverter converter(&page.host, &page.layouter);
    ASSERT_TRUE(converter.convertToFLM());
    // Two cells of the borderless table and the one framed table make three layers.
    EXPECT_EQ(page.layers(), (std::vector<std::string>{"Layer1", "Layer2", "Layer3"}));
    for (const char16_t* id : {u"Layer1", u"Layer2"}) {
        unsigned long colour = 0;
        EXPECT_TRUE(page.util.getCssBgColor(page.byId(id), colour, false));
        // The low three bytes run blue, green, red, so #ff0000 reads as 0000FF. The colour stood
        // on the table, yet each cell's layer must answer with it.
        EXPECT_EQ(colour, 0x020000FFul);
    }
    // The first cell keeps the row's centring; the second has its own alignment.
    EXPECT_EQ(CString(page.byId(u"Layer1")->getAttribute(u"align")).toUtf8(), "center");
    EXPECT_EQ(CString(page.byId(u"Layer2")->getAttribute(u"align")).toUtf8(), "left");
    // The cell's content moves into the layer without the TD, so the text is the layer's first
    // child.
    EXPECT_EQ(CString(page.byId(u"Layer1")->getFirstChild()->getNodeValue()).toUtf8(), "one");
    // The framed table stays whole inside a layer of its own.
    ASSERT_NE(page.byId(u"framed"), nullptr);
    EXPECT_EQ(page.byId(u"framed")->getParentElement(), page.byId(u"Layer3"));
}

// Calls the two BODY steps by themselves, without a conversion. The margins must join the style
// written just before, so both are looked for in the same attribute; Find gives -1 for text that
// is absent.
TEST(FLMConverter, BodyStyleAndMarginsAreWritten) {
    Page page("<p>x</p>");
    CFLMConverter converter(&page.host, &page.layouter);
    EXPECT_TRUE(converter.replaceBodyStyle(u"color: red"));
    EXPECT_TRUE(converter.setupBodyMarginPadding());
    CString style(page.doc->getBODYElement()->getAttribute(u"style"));
    EXPECT_NE(style.Find(u"color: red"), -1);
    EXPECT_NE(style.Find(u"margin-bottom"), -1);
    EXPECT_FALSE(CFLMConverter(&page.host, nullptr).setupBodyMarginPadding());
}
