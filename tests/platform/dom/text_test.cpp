#include "DomTestUtil.h"

#include "platform/dom/ElementTable.h"
#include "platform/dom/Entities.h"
#include "platform/dom/PCDATAConverter.h"

#include <gtest/gtest.h>

#include <functional>

using namespace zyntest;

namespace {
const std::u16string kNbsp = u"\x1B\u00A0";  // the text form of &nbsp;
}

TEST(Text, ReferencesAreHeldWithTheEscapeMark) {
    struct Case { const char* source; std::u16string data; };
    const Case cases[] = {
        {"a&nbsp;b", u"a" + kNbsp + u"b"},
        {"&#160;", kNbsp},
        {"&#xA0;", kNbsp},
        {"&copy; 2024", u"\x1B\u00A9 2024"},
        {"&#12354;", u"\x1B\u3042"},
        {"&#x1F600;", u"\x1B\U0001F600"},
        {"a &amp; b &lt;c&gt; &quot;", u"a & b <c> \""},
        {"AT&T &unknown; & x", u"AT&T &unknown; & x"},
        {"&#0; &#xD800; &#99999999;", u"&#0; &#xD800; &#99999999;"},
        {"&nbsp &amp", u"\x1B\u00A0 &"},
    };
    for (const auto& c : cases) {
        DocPtr doc = parseDoc(std::string("<p>") + c.source + "</p>");
        Element* p = first(doc.get(), EID_P);
        ASSERT_EQ(p->getChildLength(), 1) << c.source;
        auto* t = static_cast<Text*>(p->getFirstChild());
        EXPECT_TRUE(t->getData() == c.data) << c.source;
        EXPECT_EQ(u8(t->getSource()), c.source);  // written as read
    }
}

TEST(Text, EditedTextIsWrittenFromItsData) {
    DocPtr doc = parseDoc("<p>x&#160;y</p>");
    auto* t = static_cast<Text*>(first(doc.get(), EID_P)->getFirstChild());
    EXPECT_TRUE(t->hasSource());
    // What was inserted is written from its data; the rest stays as written.
    EXPECT_EQ(t->insert(t->getLength(), u"<&>"), 3);
    EXPECT_EQ(u8(t->getSource()), "x&#160;y&lt;&amp;>");
    t->setData(u"\x1B\u00E9t\x1B\u3042");
    EXPECT_EQ(u8(t->getSource()), "&eacute;t&#12354;");
    t->setSource(u"a&lt;b&#xA0;");
    EXPECT_TRUE(t->getData() == u"a<b" + kNbsp);
    EXPECT_EQ(u8(t->getSource()), "a&lt;b&#xA0;");
}

// An edit of a text read from the page writes only what it changed from the data: the
// references beside it, and those of the parts a split makes, stay as the page wrote them;
// an undo gives the source back whole.
TEST(Text, ReferencesBesideAnEditStayAsWritten) {
    const std::string written = "&#34;q&#34; &#169; &#x41; word &amp;&nbsp;&#x1F600; end";
    struct Case {
        const char* name;
        std::function<void(Document*, Text*)> edit;
        std::string source;
    } cases[] = {
        {"typed after the word", [](Document*, Text* t) { t->insert(int(t->getData().find(u"word")) + 4, u"s<"); },
         "&#34;q&#34; &#169; &#x41; words&lt; &amp;&nbsp;&#x1F600; end"},
        {"a character deleted", [](Document*, Text* t) { t->Delete(int(t->getData().find(u"word")), 1); },
         "&#34;q&#34; &#169; &#x41; ord &amp;&nbsp;&#x1F600; end"},
        {"the word replaced", [](Document*, Text* t) {
             const int at = int(t->getData().find(u"word"));
             t->Delete(at, 4);
             t->insert(at, u"é");
         },
         "&#34;q&#34; &#169; &#x41; &eacute; &amp;&nbsp;&#x1F600; end"},
        {"split around the word", [](Document*, Text* t) {
             Text* rest = t->splitText(int(t->getData().find(u"word")));
             ASSERT_NE(rest, nullptr);
             ASSERT_NE(rest->splitText(4), nullptr);
         },
         written},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string page = "<p>" + written + "</p><p>&#34;other&#34;</p>";
        DocPtr doc = parseDoc(page);
        doc->clearUndo();
        Element* p = first(doc.get(), EID_P);
        auto* t = static_cast<Text*>(p->getFirstChild());
        c.edit(doc.get(), t);
        doc->closeUndoStep();
        const std::string after = "<p>" + c.source + "</p><p>&#34;other&#34;</p>";
        EXPECT_EQ(source(doc.get()), after);
        EXPECT_TRUE(doc->undo());
        EXPECT_EQ(source(doc.get()), page);
        EXPECT_TRUE(doc->redo());
        EXPECT_EQ(source(doc.get()), after);
    }
    // An edit that would run a reference into what follows it writes the text from its data.
    DocPtr doc = parseDoc("<p>a &amp b</p>");
    auto* t = static_cast<Text*>(first(doc.get(), EID_P)->getFirstChild());
    t->Delete(3, 2);
    t->insert(3, u";x");
    EXPECT_TRUE(t->getData() == u"a &;x");
    EXPECT_EQ(u8(t->getSource()), "a &amp;;x");
}

TEST(Text, InsertSpaceModes) {
    DocPtr doc = newDoc();
    Text* t = doc->createTextNode(u"ab");
    EXPECT_EQ(t->insert(1, u"  x  ", true, Text::SPACE_RAW), 5);
    EXPECT_EQ(t->getData(), u"a  x  b");
    t->setData(u"ab");
    t->insert(1, u"  x", true, Text::SPACE_VISIBLE);  // the second of two spaces shows
    EXPECT_TRUE(t->getData() == u"a " + kNbsp + u"xb");
    t->setData(u"ab");
    EXPECT_EQ(t->insert(1, u" ", true, Text::SPACE_NBSP), 2);
    EXPECT_TRUE(t->getData() == u"a" + kNbsp + u"b");
    EXPECT_EQ(t->insert(99, u"!"), 1);  // clamped to the end
    EXPECT_EQ(t->insert(0, u""), 0);
}

TEST(Text, DeleteAndDeleteChar) {
    DocPtr doc = newDoc();
    Text* t = doc->createTextNode(u"a" + kNbsp + u"b\U0001F600c");
    // Backspace at the end takes 'c', then the surrogate pair, then 'b', then the reference.
    EXPECT_TRUE(t->deleteChar(-1, true));
    EXPECT_TRUE(t->getData() == u"a" + kNbsp + u"b\U0001F600");
    EXPECT_TRUE(t->deleteChar(-1, true));
    EXPECT_TRUE(t->getData() == u"a" + kNbsp + u"b");
    EXPECT_TRUE(t->deleteChar(t->getLength(), true));
    EXPECT_TRUE(t->deleteChar(-1, true));
    EXPECT_EQ(t->getData(), u"a");
    t->setData(u"x" + kNbsp + u"y");
    EXPECT_TRUE(t->deleteChar(1, false));  // Delete at the reference takes both characters
    EXPECT_EQ(t->getData(), u"xy");
    EXPECT_FALSE(t->deleteChar(2, false));
    EXPECT_FALSE(t->deleteChar(0, true));
    EXPECT_TRUE(t->Delete(0, 99));
    EXPECT_EQ(t->getLength(), 0);
    EXPECT_FALSE(t->Delete(0, 1));
    EXPECT_FALSE(t->deleteChar(-1, true));
}

TEST(Text, SplitAndSpaceText) {
    DocPtr doc = parseDoc("<p>hello world</p>");
    Element* p = first(doc.get(), EID_P);
    auto* t = static_cast<Text*>(p->getFirstChild());
    Text* rest = t->splitText(5);
    ASSERT_NE(rest, nullptr);
    EXPECT_EQ(t->getData(), u"hello");
    EXPECT_EQ(rest->getData(), u" world");
    EXPECT_EQ(rest->getPreviousSibling(), t);
    EXPECT_EQ(t->splitText(0), nullptr);
    EXPECT_EQ(t->splitText(5), nullptr);
    EXPECT_EQ(source(p), "<p>hello world</p>");
    EXPECT_TRUE(doc->createTextNode(u" \t\r\n")->isSpaceText());
    EXPECT_TRUE(doc->createTextNode(u"")->isSpaceText());
    EXPECT_FALSE(doc->createTextNode(kNbsp)->isSpaceText());
}

TEST(Text, SourceOffsetsMapToTextOffsets) {
    DocPtr doc = parseDoc("<p>a&amp;b&nbsp;c</p>");
    Node* t = first(doc.get(), EID_P)->getFirstChild();
    // source "a&amp;b&nbsp;c", text "a&b" ESC NBSP "c"
    EXPECT_EQ(doc->convertOffsetSource2Layout(t, 0), 0);
    EXPECT_EQ(doc->convertOffsetSource2Layout(t, 1), 1);
    EXPECT_EQ(doc->convertOffsetSource2Layout(t, 3), 1);  // inside "&amp;": its start
    EXPECT_EQ(doc->convertOffsetSource2Layout(t, 6), 2);
    EXPECT_EQ(doc->convertOffsetSource2Layout(t, 13), 5);
    EXPECT_EQ(doc->convertOffsetSource2Layout(t, 99), 6);
    EXPECT_EQ(doc->convertOffsetSource2Layout(first(doc.get(), EID_P), 0), -1);
    doc->restorePlainTexts(first(doc.get(), EID_P));
    EXPECT_EQ(static_cast<Text*>(t)->getData(), u"a&b c");
}

TEST(Text, ConverterWritesPlainTextAsMarkup) {
    EXPECT_EQ(PCDATAConverter::convertTextToSource(u"a<b & \"c\">"), u"a&lt;b &amp; &quot;c&quot;&gt;");
    EXPECT_EQ(PCDATAConverter::convertTextToSource(kNbsp + u"\x1B\u00A9"), u"&nbsp;&copy;");
    EXPECT_TRUE(PCDATAConverter::convertSourceToText(u"x&nbsp;&lt;") == u"x" + kNbsp + u"<");
    EXPECT_EQ(zynEntityName(0xA0), std::u16string_view(u"nbsp"));
    EXPECT_EQ(zynEntityCodePoint(u"hearts"), char32_t(0x2665));
    EXPECT_EQ(zynEntityCodePoint(u"nosuch"), char32_t(0));
}

TEST(Text, CommentsInstructionsAndDeclarationsKeepTheirForm) {
    const char* page =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 "
        "Transitional//EN\" \"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">\n"
        "<html><body><!-- c --><![CDATA[ raw < ]]><?php echo \"a>b\"; ?><%-- jsp --%>"
        "<!--[if IE]><p>ie</p><![endif]--></body></html>";
    DocPtr doc = parseDoc(page);
    EXPECT_EQ(source(doc.get()), page);
    auto* pi = static_cast<ProcessingInstruction*>(doc->getFirstChild());
    EXPECT_TRUE(pi->isXmlDeclaration());
    EXPECT_EQ(pi->getTarget(), u"xml");
    EXPECT_EQ(pi->getData(), u"version=\"1.0\" encoding=\"UTF-8\"");
    DocumentTypeNode* dt = doc->getDoctypeNode();
    ASSERT_NE(dt, nullptr);
    EXPECT_EQ(dt->getNodeName(), u"html");
    EXPECT_EQ(dt->getPublicId(), u"-//W3C//DTD XHTML 1.0 Transitional//EN");
    EXPECT_EQ(dt->getSystemId(), u"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd");
    EXPECT_EQ(doc->getFormatType(), Document::FORMAT_XHTML);
    EXPECT_TRUE(doc->isWellFormed());
    Element* body = doc->getBODYElement();
    EXPECT_EQ(static_cast<Comment*>(body->getChildNode(3))->getKind(), Comment::COMMENT_JSP);
    EXPECT_TRUE(static_cast<ProcessingInstruction*>(body->getChildNode(2))->isPhp());
    pi->setSource(u"<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>");
    EXPECT_EQ(u8(pi->getSource()), "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>");
}

TEST(Text, OfficeConditionalMarkupIsItsOwnKindAndWrittenBackAsItStands) {
    const struct {
        const char* name;
        const char* markup;
        int kind;  // of the first comment of the paragraph
    } cases[] = {
        {"if and endif", "<p><![if !supportLists]><span>1.</span><![endif]>item</p>", Comment::COMMENT_CONDITIONAL},
        {"spaces and case kept", "<p><![IF  !vml ]>x<![EndIf]></p>", Comment::COMMENT_CONDITIONAL},
        {"a plain comment", "<p><!--[if IE]>x<![endif]--></p>", Comment::COMMENT_PLAIN},
        {"another declaration", "<p><!ENTITY e>x</p>", Comment::COMMENT_BOGUS},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string page = std::string("<html><body>") + c.markup + "</body></html>";
        DocPtr doc = parseDoc(page);
        EXPECT_EQ(source(doc.get()), page);
        Node* p = doc->getBODYElement()->getFirstChild();
        ASSERT_NE(p, nullptr);
        Node* first = p->getFirstChild();
        ASSERT_NE(first, nullptr);
        ASSERT_EQ(first->getNodeType(), Node::COMMENT_NODE);
        EXPECT_EQ(static_cast<Comment*>(first)->getKind(), c.kind);
        // A copy keeps the kind.
        Node* cloned = first->cloneNode(false);
        ASSERT_NE(cloned, nullptr);
        EXPECT_EQ(static_cast<Comment*>(cloned)->getKind(), c.kind);
        doc->deleteNodes(cloned);
    }
}

TEST(Text, KeptSourceNeverJoinsWhatComesAfterItIntoMarkup) {
    // "a<" and "x&am" are kept as written while a tag follows them; once text follows
    // instead, they are written escaped.
    DocPtr doc = parseDoc("<p>a<<b>c</b></p><p>x&am<i>p;</i></p>");
    EXPECT_EQ(source(doc.get()), "<p>a<<b>c</b></p><p>x&am<i>p;</i></p>");
    Element* p1 = first(doc.get(), EID_P);
    p1->removeChild(first(p1, EID_B));
    p1->appendChild(doc->createTextNode(u"b"));
    Element* p2 = static_cast<Element*>(p1->getNextSibling());
    Node* i = first(p2, EID_I);
    p2->appendChild(i->getFirstChild());
    p2->removeChild(i);
    std::string written = source(doc.get());
    EXPECT_EQ(written, "<p>a&lt;b</p><p>x&amp;amp;</p>");
    DocPtr again = parseDoc(written);
    EXPECT_EQ(static_cast<Element*>(first(again.get(), EID_P))->getText(), u"a<b");
}

TEST(Text, TypingPlaceAndMetaSource) {
    DocPtr doc = parseDoc("<table><tr><td></td><td>x</td></tr></table><head><style><!-- p{} --></style></head><br>");
    NodeList cells = doc->getElementsByTagName(u"td");
    auto* empty = static_cast<Element*>(cells.item(0));
    Node* place = empty->getTextInsertNode();
    ASSERT_NE(place, nullptr);
    EXPECT_EQ(place->getParentNode(), empty);
    EXPECT_EQ(empty->getTextInsertNode(), place);  // the same text next time
    auto* full = static_cast<Element*>(cells.item(1));
    EXPECT_EQ(full->getTextInsertNode(), full->getFirstChild());
    EXPECT_EQ(first(doc.get(), EID_BR)->getTextInsertNode(), nullptr);
    auto* css = static_cast<CharacterData*>(first(doc.get(), EID_STYLE)->getFirstChild());
    EXPECT_TRUE(css->hasAncestorMetaElement());
    EXPECT_EQ(u8(css->getMetaSource()), "<!-- p{} -->");
}

// The quick looks through a text for a unit give the first place a unit at a time gives, at
// every length around the steps they take (short texts, a step and its overlapping ends)
// and with the wanted unit anywhere, twice or nowhere.
TEST(Text, UnitSearchesFindTheFirstWantedUnitAtEveryLength) {
    const char16_t a = u'n', b = 0xA0, c = 0x1B;
    auto isWanted = [&](char16_t u) { return u == a || u == b || u == c; };
    for (std::size_t length = 0; length <= 40; ++length) {
        for (std::size_t at = 0; at <= length; ++at) {           // at == length: none
            for (std::size_t again = at; again <= length; ++again) {  // a second one after it
                std::u16string text(length, u'x');
                if (at < length) text[at] = a;
                if (again > at && again < length) text[again] = c;
                for (const char16_t wanted : {a, b, c}) {
                    if (at < length) text[at] = wanted;
                    const char16_t* const begin = text.data();
                    const char16_t* const end = begin + text.size();
                    SCOPED_TRACE(testing::Message() << "length " << length << ", at " << at << ", again " << again
                                                    << ", unit " << int(wanted));
                    const char16_t* naive = begin;
                    while (naive != end && !isWanted(*naive)) ++naive;
                    EXPECT_EQ(zynFindAnyUnit(begin, end, a, b, c), naive);
                    naive = begin;
                    while (naive != end && *naive != wanted) ++naive;
                    EXPECT_EQ(zynFindUnit(begin, end, wanted), naive);
                }
            }
        }
    }
}
