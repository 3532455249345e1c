// Alignment: the block that holds a node, cells, CENTER and DIV wrappers, captions, tables,
// the alignment buttons of tables and blocks, the tag-check document type.
#include "format_fixture.h"

#include "platform/dom/DocumentType.h"
#include "platform/toolkit/Engineers.h"

using namespace format_test;

namespace {

class Align : public FormatTest {
protected:
    bool local(Node* node, DomUtil::dom_align align, bool useCenter = false, bool noToggle = false,
               bool apply = true) {
        found = nullptr;
        return tb->chgAlignLocal(node, align, useCenter, &found, apply, noToggle);
    }
    Node* found = nullptr;
};

TEST_F(Align, ParagraphCentringToggles) {
    load("<p id=p>text</p>");
    EXPECT_TRUE(local(text("text"), DomUtil::ALIGN_CENTER));
    EXPECT_EQ(found, byId(u"p"));
    EXPECT_EQ(attr(byId(u"p"), u"ALIGN"), "center");
    // A second press undoes it; with noToggle it stays.
    EXPECT_TRUE(local(text("text"), DomUtil::ALIGN_CENTER));
    EXPECT_FALSE(byId(u"p")->hasAttribute(u"ALIGN"));
    EXPECT_TRUE(local(text("text"), DomUtil::ALIGN_CENTER));
    EXPECT_TRUE(local(text("text"), DomUtil::ALIGN_CENTER, false, true));
    EXPECT_EQ(attr(byId(u"p"), u"ALIGN"), "center");
    // Another value replaces it.
    EXPECT_TRUE(local(text("text"), DomUtil::ALIGN_RIGHT));
    EXPECT_EQ(attr(byId(u"p"), u"ALIGN"), "right");
    // Clearing the horizontal alignment removes it.
    EXPECT_TRUE(local(text("text"), DomUtil::ALIGN_CLEAR_HORIZONTAL));
    EXPECT_FALSE(byId(u"p")->hasAttribute(u"ALIGN"));
}

TEST_F(Align, VerticalAlignmentPassesParagraphsAndGoesToTheCell) {
    load("<table><tr><td id=td><p id=p>text</p></td></tr></table>");
    EXPECT_TRUE(local(text("text"), DomUtil::ALIGN_TOP));
    EXPECT_EQ(found, byId(u"td"));
    EXPECT_EQ(attr(byId(u"td"), u"VALIGN"), "top");
    EXPECT_FALSE(byId(u"p")->hasAttribute(u"ALIGN"));
    EXPECT_FALSE(byId(u"td")->hasAttribute(u"ALIGN"));
    // Clearing the vertical alignment takes the cell's VALIGN, never a paragraph's ALIGN.
    byId(u"p")->setAttribute(u"ALIGN", u"right");
    EXPECT_TRUE(local(text("text"), DomUtil::ALIGN_CLEAR_VERTICAL));
    EXPECT_FALSE(byId(u"td")->hasAttribute(u"VALIGN"));
    EXPECT_EQ(attr(byId(u"p"), u"ALIGN"), "right");
    // Nothing left to clear.
    EXPECT_FALSE(local(text("text"), DomUtil::ALIGN_CLEAR_VERTICAL));
}

TEST_F(Align, CaptionsRefuseCentring) {
    load("<table><caption id=c>cap</caption><tr><td>x</td></tr></table>");
    EXPECT_FALSE(local(text("cap"), DomUtil::ALIGN_CENTER));
    EXPECT_FALSE(local(text("cap"), DomUtil::ALIGN_MIDDLE));
    EXPECT_FALSE(byId(u"c")->hasAttribute(u"ALIGN"));
    EXPECT_TRUE(local(text("cap"), DomUtil::ALIGN_LEFT));
    EXPECT_EQ(attr(byId(u"c"), u"ALIGN"), "left");
}

TEST_F(Align, LooseTextGetsAWrapper) {
    load("<body>loose</body>");
    EXPECT_TRUE(local(text("loose"), DomUtil::ALIGN_RIGHT));
    EXPECT_EQ(bodyShape(), "DIV(\"loose\")");
    EXPECT_EQ(attr(static_cast<Element*>(body()->getFirstChild()), u"ALIGN"), "right");
    EXPECT_EQ(found, body());

    load("<body>loose</body>");
    EXPECT_TRUE(local(text("loose"), DomUtil::ALIGN_CENTER, true));
    EXPECT_EQ(bodyShape(), "CENTER(\"loose\")");

    load("<body>loose</body>");
    EXPECT_TRUE(local(text("loose"), DomUtil::ALIGN_CENTER, false));
    EXPECT_EQ(bodyShape(), "DIV(\"loose\")");
    EXPECT_EQ(attr(static_cast<Element*>(body()->getFirstChild()), u"ALIGN"), "center");

    // Clearing needs no wrapper; vertical values have none.
    load("<body>loose</body>");
    EXPECT_FALSE(local(text("loose"), DomUtil::ALIGN_CLEAR_HORIZONTAL));
    EXPECT_FALSE(local(text("loose"), DomUtil::ALIGN_TOP));
    EXPECT_EQ(bodyShape(), "\"loose\"");
}

TEST_F(Align, FindingChangesNothing) {
    load("<body>loose<p id=p>para</p></body>");
    // Loose text would get a wrapper of its own: the text is named, not the BODY (aligning
    // the BODY would take in everything beside it, or nothing).
    EXPECT_TRUE(local(text("loose"), DomUtil::ALIGN_RIGHT, false, false, false));
    EXPECT_EQ(found, text("loose"));
    EXPECT_TRUE(local(text("para"), DomUtil::ALIGN_RIGHT, false, false, false));
    EXPECT_EQ(found, byId(u"p"));
    EXPECT_EQ(bodyShape(), "\"loose\" P(\"para\")");
    EXPECT_FALSE(byId(u"p")->hasAttribute(u"ALIGN"));

    // The command with the caret and apply false fills found the same way.
    Node* result = nullptr;
    EXPECT_TRUE(tb->chgAlign(DomUtil::ALIGN_RIGHT, false, &result, false, text("para"), 0));
    EXPECT_EQ(result, byId(u"p"));
    EXPECT_FALSE(byId(u"p")->hasAttribute(u"ALIGN"));
    EXPECT_TRUE(tb->chgAlign(DomUtil::ALIGN_RIGHT, false, &result, true, text("para"), 0));
    EXPECT_EQ(attr(byId(u"p"), u"ALIGN"), "right");
    EXPECT_FALSE(tb->chgAlign(DomUtil::ALIGN_RIGHT, false, &result, true, text("para"), -1));
}

TEST_F(Align, RefusedNodes) {
    load("<p id=p>x<!--c--><script>var a;</script></p>");
    Node* comment = byId(u"p")->getChildNode(1);
    EXPECT_FALSE(local(comment, DomUtil::ALIGN_CENTER));
    EXPECT_FALSE(local(byId(u"p")->getLastChild(), DomUtil::ALIGN_CENTER));
    EXPECT_FALSE(local(nullptr, DomUtil::ALIGN_CENTER));
    Text* empty = doc->createTextNode(u"");
    byId(u"p")->appendChild(empty);
    EXPECT_FALSE(local(empty, DomUtil::ALIGN_CENTER));
    EXPECT_FALSE(byId(u"p")->hasAttribute(u"ALIGN"));
}

TEST_F(Align, ImagesAreAlignedOnlyVertically) {
    load("<p id=p>a<img id=i src=x.gif></p>");
    EXPECT_TRUE(local(byId(u"i"), DomUtil::ALIGN_CENTER));
    EXPECT_EQ(found, byId(u"p"));
    EXPECT_EQ(attr(byId(u"p"), u"ALIGN"), "center");
    EXPECT_FALSE(byId(u"i")->hasAttribute(u"ALIGN"));
    EXPECT_TRUE(local(byId(u"i"), DomUtil::ALIGN_MIDDLE));
    EXPECT_EQ(attr(byId(u"i"), u"ALIGN"), "middle");
}

TEST_F(Align, CenterElements) {
    // Left or right: the CENTER becomes a DIV with the alignment.
    load("<center>x</center>");
    EXPECT_TRUE(local(text("x"), DomUtil::ALIGN_LEFT));
    EXPECT_EQ(bodyShape(), "DIV(\"x\")");
    EXPECT_EQ(attr(static_cast<Element*>(body()->getFirstChild()), u"ALIGN"), "left");
    EXPECT_EQ(found, body()->getFirstChild());

    // Centring again undoes the CENTER: around blocks only, it simply goes.
    load("<center><ul><li>x</li></ul></center>");
    EXPECT_TRUE(local(text("x"), DomUtil::ALIGN_CENTER));
    EXPECT_EQ(bodyShape(), "UL(LI(\"x\"))");
    EXPECT_EQ(found, body());
    // With noToggle it stays.
    load("<center><ul><li>x</li></ul></center>");
    EXPECT_TRUE(local(text("x"), DomUtil::ALIGN_CENTER, false, true));
    EXPECT_EQ(bodyShape(), "CENTER(UL(LI(\"x\")))");

    // Under BODY inline content keeps a block around it.
    load("<center class=k>inline</center>");
    EXPECT_TRUE(local(text("inline"), DomUtil::ALIGN_CENTER));
    EXPECT_EQ(bodyShape(), "DIV(\"inline\")");
    EXPECT_EQ(attr(static_cast<Element*>(body()->getFirstChild()), u"CLASS"), "k");

    // Elsewhere the CENTER just goes; clearing takes it out as well.
    load("<div id=d><center>x</center></div>");
    EXPECT_TRUE(local(text("x"), DomUtil::ALIGN_CENTER));
    EXPECT_EQ(shapeOf(byId(u"d")), "\"x\"");
    load("<div id=d><center>x</center></div>");
    EXPECT_TRUE(local(text("x"), DomUtil::ALIGN_CLEAR_HORIZONTAL));
    EXPECT_EQ(shapeOf(byId(u"d")), "\"x\"");
}

TEST_F(Align, DivLeftWithoutAttributesGoes) {
    load("<div align=center><b>x</b></div><p>y</p>");
    EXPECT_TRUE(local(text("x"), DomUtil::ALIGN_CENTER));
    // Toggled off: the DIV holds inline content, so it stays (without attributes).
    EXPECT_EQ(bodyShape(), "DIV(B(\"x\")) P(\"y\")");
    load("<div align=center><p>x</p></div>");
    EXPECT_TRUE(local(text("x"), DomUtil::ALIGN_CLEAR_HORIZONTAL));
    // Clearing the P finds nothing on it; the DIV carries the alignment and goes with it.
    EXPECT_EQ(bodyShape(), "P(\"x\")");
}

TEST_F(Align, WholeTables) {
    load("<table id=t><tr><td>x</td></tr></table>");
    EXPECT_TRUE(local(byId(u"t"), DomUtil::ALIGN_CENTER, true));
    EXPECT_EQ(found, byId(u"t"));
    EXPECT_EQ(bodyShape(), "CENTER(TABLE(TBODY~(TR(TD(\"x\")))))");
    // A second press takes it off again.
    EXPECT_TRUE(local(byId(u"t"), DomUtil::ALIGN_CENTER, true));
    EXPECT_EQ(bodyShape(), "TABLE(TBODY~(TR(TD(\"x\"))))");
    EXPECT_TRUE(local(byId(u"t"), DomUtil::ALIGN_RIGHT));
    EXPECT_EQ(tb->getAlign(byId(u"t")), DomUtil::TBLALIGN_DIV_RIGHT);
}

TEST_F(Align, TagCheckDocumentTypeDecides) {
    // A strict type has no CENTER and no DIV ALIGN: nothing can be wrapped or converted.
    DocumentType* strict = zynFindDocumentType(u"HTML 4.01 Strict");
    if (!strict) GTEST_SKIP() << "no strict document type built in";
    CDOMEngineer::install().setTagChkDtd(strict);
    load("<body>loose<center>c</center></body>");
    EXPECT_FALSE(local(text("loose"), DomUtil::ALIGN_RIGHT));
    EXPECT_FALSE(local(text("c"), DomUtil::ALIGN_LEFT));
    EXPECT_EQ(bodyShape(), "\"loose\" CENTER(\"c\")");

    // A transitional type allows both.
    DocumentType* loose = zynFindDocumentType(u"HTML 4.01 Transitional");
    ASSERT_NE(loose, nullptr);
    CDOMEngineer::getInstance()->setTagChkDtd(loose);
    EXPECT_TRUE(local(text("c"), DomUtil::ALIGN_LEFT));
    EXPECT_EQ(bodyShape(), "\"loose\" DIV(\"c\")");
    EXPECT_EQ(attr(static_cast<Element*>(body()->getLastChild()), u"ALIGN"), "left");
}

// ---- table and block buttons ----------------------------------------------------------------

TEST_F(Align, GetAlignReadsTheWrapperOrTheElement) {
    struct Case {
        const char* markup;
        DomUtil::DomUtTblAlign expected;
    } cases[] = {
        {"<div align=middle><table id=t><tr><td>x</td></tr></table></div>", DomUtil::TBLALIGN_NONE},
        {"<div align=middle><table id=t align=left><tr><td>x</td></tr></table></div>", DomUtil::TBLALIGN_NONE},
        {"<div align=LEFT><table id=t><tr><td>x</td></tr></table></div>", DomUtil::TBLALIGN_DIV_LEFT},
        {"<div align=right><table id=t><tr><td>x</td></tr></table></div>", DomUtil::TBLALIGN_DIV_RIGHT},
        {"<div align=center><table id=t><tr><td>x</td></tr></table></div>", DomUtil::TBLALIGN_CENTER},
        {"<center><table id=t><tr><td>x</td></tr></table></center>", DomUtil::TBLALIGN_CENTER},
        {"<table id=t align=left><tr><td>x</td></tr></table>", DomUtil::TBLALIGN_LEFT},
        {"<table id=t align=right><tr><td>x</td></tr></table>", DomUtil::TBLALIGN_RIGHT},
        {"<table id=t align=center><tr><td>x</td></tr></table>", DomUtil::TBLALIGN_NONE},
        {"<table><tr><td align=right><table id=t align=left><tr><td>x</td></tr></table></td></tr></table>",
         DomUtil::TBLALIGN_LEFT},
    };
    for (const Case& c : cases) {
        load(c.markup);
        EXPECT_EQ(tb->getAlign(byId(u"t")), c.expected) << c.markup;
    }
    EXPECT_EQ(tb->getAlign(nullptr), DomUtil::TBLALIGN_NONE);
}

TEST_F(Align, ChangeAlignRoundTrips) {
    const char* table = "<table id=t><tr><td>x</td></tr></table>";
    struct Case {
        DomUtil::DomUtTblAlign align;
        bool useCenter;
        const char* shape;
    } cases[] = {
        {DomUtil::TBLALIGN_DIV_LEFT, false, "DIV(TABLE(TBODY~(TR(TD(\"x\")))))"},
        {DomUtil::TBLALIGN_DIV_RIGHT, false, "DIV(TABLE(TBODY~(TR(TD(\"x\")))))"},
        {DomUtil::TBLALIGN_CENTER, true, "CENTER(TABLE(TBODY~(TR(TD(\"x\")))))"},
        {DomUtil::TBLALIGN_CENTER, false, "DIV(TABLE(TBODY~(TR(TD(\"x\")))))"},
        {DomUtil::TBLALIGN_LEFT, false, "TABLE(TBODY~(TR(TD(\"x\"))))"},
        {DomUtil::TBLALIGN_RIGHT, false, "TABLE(TBODY~(TR(TD(\"x\"))))"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shape);
        load(table);
        EXPECT_TRUE(tb->changeAlign(byId(u"t"), c.align, c.useCenter));
        EXPECT_EQ(bodyShape(), c.shape);
        EXPECT_EQ(tb->getAlign(byId(u"t")), c.align);
        // Every other alignment can follow, and none takes all away.
        for (const Case& next : cases) {
            EXPECT_TRUE(tb->changeAlign(byId(u"t"), next.align, next.useCenter));
            EXPECT_EQ(tb->getAlign(byId(u"t")), next.align);
        }
        EXPECT_TRUE(tb->changeAlign(byId(u"t"), DomUtil::TBLALIGN_NONE, false));
        EXPECT_EQ(tb->getAlign(byId(u"t")), DomUtil::TBLALIGN_NONE);
        EXPECT_EQ(bodyShape(), "TABLE(TBODY~(TR(TD(\"x\"))))");
    }
    EXPECT_FALSE(tb->changeAlign(nullptr, DomUtil::TBLALIGN_LEFT, false));
    EXPECT_FALSE(tb->changeAlign(byId(u"t"), static_cast<DomUtil::DomUtTblAlign>(3), false));
}

TEST_F(Align, ChangeAlignLeavesOuterWrappersAlone) {
    // Only the DIV or CENTER nearest the table is changed; one further up aligns other
    // content as well.
    load("<div id=outer><p>intro</p><div align=right>"
         "<table id=t><tr><td>x</td></tr></table></div></div>");
    EXPECT_TRUE(tb->changeAlign(byId(u"t"), DomUtil::TBLALIGN_LEFT, false));
    EXPECT_EQ(shapeOf(byId(u"outer")), "P(\"intro\") TABLE(TBODY~(TR(TD(\"x\"))))");
    EXPECT_EQ(attr(byId(u"t"), u"ALIGN"), "left");

    load("<center id=outer><table><tr><td><center><table id=t><tr><td>x</td></tr></table>"
         "</center></td></tr></table></center>");
    EXPECT_TRUE(tb->changeAlign(byId(u"t"), DomUtil::TBLALIGN_NONE, false));
    EXPECT_NE(byId(u"outer"), nullptr);
    EXPECT_EQ(byId(u"t")->getParentNode()->getNodeName(), u"TD");
}

// A selection over many paragraphs, each of several texts (so the walk names each paragraph
// once a text), aligns every paragraph once: each gets the one attribute, none is wrapped or
// toggled back, and loose text between them gets a wrapper of its own.
TEST_F(Align, ASelectionOverManyParagraphsAlignsEachOnce) {
    constexpr int kParagraphs = 3000;
    std::string markup = "<body>";
    for (int i = 0; i < kParagraphs; ++i) {
        markup += "<p>first " + std::to_string(i) + " <b>bold</b> <i>it<u>al</u>ic</i> last</p>";
        if (i == kParagraphs / 2) markup += "loose";
    }
    markup += "<p>end</p></body>";
    load(markup);
    select(text("first 0 "), 0, text("end"), 3);
    Node* result = nullptr;
    EXPECT_TRUE(tb->chgAlign(DomUtil::ALIGN_CENTER, false, &result, true, nullptr, 0));
    int centred = 0, others = 0;
    for (Node* n = body()->getFirstChild(); n; n = n->getNextSibling()) {
        const auto* element = n->isElement() ? static_cast<const Element*>(n) : nullptr;
        if (element && (element->getNodeName() == u"P" || element->getNodeName() == u"DIV") &&
            attr(element, u"ALIGN") == "center" && element->getAttributeCount() == 1)
            ++centred;
        else
            ++others;
    }
    EXPECT_EQ(centred, kParagraphs + 2);  // the paragraphs, the last one and the loose text's DIV
    EXPECT_EQ(others, 0);
    EXPECT_EQ(shapeOf(body()->getFirstChild()), "\"first 0 \" B(\"bold\") \" \" I(\"it\" U(\"al\") \"ic\") \" last\"");
}

}  // namespace
