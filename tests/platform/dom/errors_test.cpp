/*
 * Feeds damaged markup to the parser and checks the errors listed, the tree built and the text
 * written, before and after correction. Parsing lists errors and marks nodes with a level but
 * leaves the repair to correctError, a separate step that takes the whole page or one subtree.
 * Errors point at nodes of the document, so both are looked at while the DocPtr holds it. Several
 * tests parse the written text a second time, because output that looks right could still read
 * back as another tree.
 */
#include "DomTestUtil.h"

#include "platform/dom/ElementIDDef.h"
#include "platform/dom/ElementTable.h"
#include "platform/dom/TreeDump.h"

#include <gtest/gtest.h>

using namespace zyntest;

namespace {
// Gives the codes in list order, so comparing the vectors checks the number and order of errors as
// well as their kinds.
std::vector<int> codes(Document* doc) {
    std::vector<int> out;
    for (int i = 0; i < doc->getErrorList().getCount(); ++i) out.push_back(doc->getErrorList().getAt(i)->getCode());
    return out;
}
}  // namespace

TEST(ParseErrors, BadMarkupIsKeptAndListed) {
    struct Case { const char* page; std::vector<int> codes; unsigned level; };
    // The level depends on the place as well as the code. An unterminated comment or script is a
    // layout error, but an unterminated attribute value is a format error; loose text is a layout
    // error in TR and a format error in UL. The P left open before the comment adds no entry,
    // since its end tag may be omitted.
    const Case cases[] = {
        {"<p>fine</p>", {}, Node::NO_ERROR_LEVEL},
        {"<div><b>bold</div>", {DOMError::MISSING_END_TAG}, Node::FORMAT_ERROR_LEVEL},
        {"<p>x</i></p>", {DOMError::STRAY_END_TAG}, Node::FORMAT_ERROR_LEVEL},
        {"<td>cell</td>", {DOMError::MISPLACED_PART}, Node::LAYOUT_ERROR_LEVEL},
        {"<table><tr>text<td>c</td></tr></table>", {DOMError::MISPLACED_TEXT}, Node::LAYOUT_ERROR_LEVEL},
        {"<p>a<!-- open", {DOMError::UNTERMINATED}, Node::LAYOUT_ERROR_LEVEL},
        {"<a href=\"x>link</a>", {DOMError::UNTERMINATED}, Node::FORMAT_ERROR_LEVEL},
        {"<img src=a src=b>", {DOMError::DUPLICATE_ATTRIBUTE}, Node::FORMAT_ERROR_LEVEL},
        {"<script>var a = 1;", {DOMError::UNTERMINATED}, Node::LAYOUT_ERROR_LEVEL},
        {"<ul>loose text<li>x</ul>", {DOMError::MISPLACED_TEXT}, Node::FORMAT_ERROR_LEVEL},
        {"<b><p>block in inline</p></b>", {DOMError::MISPLACED_ELEMENT}, Node::FORMAT_ERROR_LEVEL},
    };
    for (const auto& c : cases) {
        DocPtr doc = parseDoc(c.page);
        EXPECT_EQ(codes(doc.get()), c.codes) << c.page;
        EXPECT_EQ(doc->getErrorLevel(), c.level) << c.page;
        EXPECT_EQ(source(doc.get()), c.page) << c.page;  // nothing lost
        for (int i = 0; i < doc->getErrorList().getCount(); ++i) {
            const DOMError* e = doc->getErrorList().getAt(i);
            // Every listed error must name a node; the checks that follow read through it.
            ASSERT_NE(e->getNode(), nullptr);
            // A node's level is at least that of the error, not always equal, which leaves room
            // for a node with several errors.
            EXPECT_GE(e->getNode()->getErrorLevel(), e->getLevel());
            EXPECT_FALSE(e->getMessage().empty());
        }
    }
}

TEST(ParseErrors, CorrectionRepairsTheMarkup) {
    struct Case { const char* page; const char* corrected; unsigned levelAfter; };
    // The repair keeps content where it can: a lone TD loses its tags but not its text, text in a
    // row moves in front of the table, and a repeated attribute keeps its first value. The block
    // inside B is the row that is listed but not repaired, so its markup and its format level
    // stay.
    const Case cases[] = {
        {"<div><b>bold</div>", "<div><b>bold</b></div>", Node::NO_ERROR_LEVEL},
        {"<p>x</i></p>", "<p>x</p>", Node::NO_ERROR_LEVEL},
        {"<td>cell</td>", "cell", Node::NO_ERROR_LEVEL},
        {"<table><tr>text<td>c</td></tr></table>", "text<table><tr><td>c</td></tr></table>", Node::NO_ERROR_LEVEL},
        {"<p>a<!-- open", "<p>a<!-- open-->", Node::NO_ERROR_LEVEL},
        {"<a href=\"x>link</a>", "<a href=\"x\">link</a>", Node::NO_ERROR_LEVEL},
        {"<img src=a src=b>", "<img src=a>", Node::NO_ERROR_LEVEL},
        {"<script>var a = 1;", "<script>var a = 1;</script>", Node::NO_ERROR_LEVEL},
        {"<b><p>block in inline</p></b>", "<b><p>block in inline</p></b>", Node::FORMAT_ERROR_LEVEL},
    };
    for (const auto& c : cases) {
        DocPtr doc = parseDoc(c.page);
        int before = doc->getErrorList().getCount();
        // Null asks for the whole page rather than one subtree.
        int fixed = doc->correctError(nullptr);
        // Each error is either counted as fixed or still listed, so the two sum to the earlier
        // count. The unclosed B gives 1 + 0, the block inside B gives 0 + 1.
        EXPECT_EQ(fixed + doc->getErrorList().getCount(), before) << c.page;
        EXPECT_EQ(source(doc.get()), c.corrected) << c.page;
        EXPECT_EQ(doc->getErrorLevel(), c.levelAfter) << c.page;
        // What the correction wrote reads back without those errors.
        DocPtr again = parseDoc(source(doc.get()));
        EXPECT_LE(again->getErrorLevel(), c.levelAfter) << c.page;
    }
}

TEST(ParseErrors, CorrectionOfOneSubtreeAndClearing) {
    DocPtr doc = parseDoc("<div id=a><b>x</div><div id=b><i>y</div>");
    EXPECT_EQ(doc->getErrorList().getCount(), 2);
    EXPECT_EQ(doc->correctError(doc->getElementByID(u"a")), 1);
    EXPECT_EQ(doc->getErrorList().getCount(), 1);
    // The new text node was never put into the tree, so no listed error lies under it and nothing
    // is corrected.
    EXPECT_EQ(doc->correctError(doc->createTextNode(u"unrelated")), 0);
    // Taken before the list is cleared, because getAt(0) gives null afterwards.
    Node* node = doc->getErrorList().getAt(0)->getNode();
    EXPECT_EQ(node->getErrorLevel(), unsigned(Node::FORMAT_ERROR_LEVEL));
    doc->getErrorList().clear();
    // Clearing the list also resets the level kept on the node, though the markup itself is not
    // repaired.
    EXPECT_EQ(node->getErrorLevel(), unsigned(Node::NO_ERROR_LEVEL));
    EXPECT_EQ(doc->getErrorList().getAt(0), nullptr);
    EXPECT_TRUE(doc->canLayout());
}

TEST(ParseErrors, ToleranceCases) {
    struct Case { const char* page; const char* shape; };
    const Case cases[] = {
        {"a < b and c <3 d", "HTML~(BODY~(\"a < b and c <3 d\"))"},
        {"x <3 y <> z </ w", "HTML~(BODY~(\"x <3 y <> z </ w\"))"},
        {"<p>unclosed <b>tag", "HTML~(BODY~(P(\"unclosed \" B(\"tag\"))))"},
        {"<input disabled checked value=1>", "HTML~(BODY~(INPUT))"},
        {"<b>1<i>2</b>3</i>", "HTML~(BODY~(B(\"1\" I(\"2\")) \"3\" #c))"},
        {"text</p>more", "HTML~(BODY~(\"text\" #c \"more\"))"},
        {"<!-->x", "#c"},  // an open comment runs to the end, at page level
        {"<title>a<b>c</b></title>", "HTML~(HEAD~(TITLE(\"a<b>c</b>\")))"},
        {"<textarea><p>x</p></textarea>", "HTML~(BODY~(TEXTAREA(\"<p>x</p>\")))"},
        {"<plaintext><b>all</b>", "HTML~(BODY~(PLAINTEXT(#cd)))"},
    };
    for (const auto& c : cases) {
        DocPtr doc = parseDoc(c.page);
        EXPECT_EQ(shape(doc.get()), c.shape) << c.page;
        EXPECT_EQ(source(doc.get()), c.page) << c.page;
    }
}

TEST(ParseErrors, APageThatEndsInsideATagKeepsItAsText) {
    // Written back with the '<' escaped: nothing put after it can make it a tag.
    struct Case { const char* page; const char* written; };
    const Case cases[] = {
        {"a < b and c<d", "a &lt; b and c&lt;d"},  // the text it joins is written escaped too
        {"<p>x</p><a href=\"x", "<p>x</p>&lt;a href=\"x"},
        {"text </b", "text &lt;/b"},
        {"<p>ok</p><b x=\"1", "<p>ok</p>&lt;b x=\"1"},
    };
    for (const auto& c : cases) {
        DocPtr doc = parseDoc(c.page);
        EXPECT_EQ(source(doc.get()), c.written) << c.page;
        // Only the first code is compared, so other errors may follow it, but the broken tag has
        // to be listed first.
        EXPECT_EQ(codes(doc.get()).front(), DOMError::BROKEN_TAG) << c.page;
        Element* body = doc->getBODYElement();
        // Appending a BR tests the escaping. Were the open href value written raw, the BR after it
        // would be read as part of that value, and the last child found below would not be a BR.
        body->appendChild(doc->createDefElement(EID_BR));
        DocPtr again = parseDoc(source(doc.get()));
        EXPECT_EQ(again->getBODYElement()->getLastChild()->getNodeName(), u"BR") << c.page;
    }
}

TEST(ParseErrors, RepairsOfTangledMarkupReadBackWithoutFatalErrors) {
    // Inputs the fuzzer found: repairing leaves markup that reads back without fatal errors.
    const char* const pages[] = {
        "<tr><td>",
        "<svg><tfoot></mi><td>",
        "<!doctype html><p><frameset><frame>",
        "<!doctype html><p><button><plaintext>",
        "<body><table><tr><td><select><template>Foo</template><caption>A</table>",
        "<a><t><table><a></table><tr>",
        "<g><tr><table>\x04",
        "<a><c><table><a><tr><a>Y",
        "<col></html><col>",
        "<a><td><n><li><a><li><th>",
    };
    for (const char* page : pages) {
        DocPtr doc = parseDoc(page);
        // Makes sure the page really has errors; otherwise the correction would have nothing to do
        // and the checks after it would prove little.
        EXPECT_GT(doc->getErrorList().getCount(), 0) << page;
        doc->correctError(nullptr);
        // Format errors may remain after the repair; what must be gone are errors of the layout
        // level or above, both in this tree and in the one read back.
        EXPECT_LT(doc->getErrorLevel(), unsigned(Node::LAYOUT_ERROR_LEVEL)) << page;
        DocPtr again = parseDoc(source(doc.get()));
        EXPECT_LT(again->getErrorLevel(), unsigned(Node::LAYOUT_ERROR_LEVEL)) << page << " -> " << source(doc.get());
    }
}

TEST(ParseErrors, WrittenPagesReadBackTheSame) {
    // Inputs the fuzzer found: what is written reads back as the same tree.
    const char* const pages[] = {
        "<head><head></head><style>",
        "</<html>X",
        "aad><<body>!t",
        "<script><!--<script --></script ",
        "x<\x1B",
    };
    for (const char* page : pages) {
        DocPtr doc = parseDoc(page);
        std::string written = source(doc.get());
        DocPtr again = parseDoc(written);
        // Compares the two trees, not the text with the page, since writing may already differ
        // from what was read.
        EXPECT_EQ(u8(zynDumpTree(doc.get())), u8(zynDumpTree(again.get()))) << page << " -> " << written;
        // The second writing must equal the first, so saving a page repeatedly does not make it
        // drift.
        EXPECT_EQ(source(again.get()), written) << page;
    }
}

TEST(ParseErrors, RepeatedAttributesAmongMany) {
    // A tag with many attributes is checked for repeats as thoroughly as a short one: the
    // first of a name stays, each repeat is listed once per tag, names compare ignoring case.
    auto attrs = [](int from, int to) {
        // Builds names and values from a half-open range: attrs(0, 3) gives a0=0, a1=1 and a2=2,
        // each with a space in front so that pieces can be joined.
        std::string out;
        for (int i = from; i < to; ++i) out += " a" + std::to_string(i) + "=" + std::to_string(i);
        return out;
    };
    struct Case { const char* name; std::string attrs; int kept; bool repeated; const char* firstValue; };
    // The kept number counts distinct names. In the row just past the few, a0 to a7 make eight,
    // the second a7 is dropped and a8 is new, which gives 9. Repeats come in upper case, late, in
    // bulk and several times over, so a check that looked only at neighbours or at the first few
    // names would fail.
    const Case cases[] = {
        {"few, none repeated", attrs(0, 3), 3, false, "0"},
        {"few, one repeated", attrs(0, 3) + " A0=x", 3, true, "0"},
        {"many, none repeated", attrs(0, 40), 40, false, "0"},
        {"many, the first repeated last", attrs(0, 40) + " A0=x", 40, true, "0"},
        {"many, a late one repeated", attrs(0, 40) + " a39=x" + attrs(40, 45), 45, true, "0"},
        {"repeat met just past the few", attrs(0, 8) + " a7=x a8=8", 9, true, "0"},
        {"many repeats, one record", attrs(0, 20) + attrs(0, 20), 20, true, "0"},
        {"many, one name repeated often", attrs(0, 10) + " a5=x A5=y a5=z A0=w a5=v", 10, true, "0"},
    };
    for (const Case& c : cases) {
        DocPtr doc = parseDoc("<p" + c.attrs + ">x</p>");
        Element* p = nth(doc.get(), EID_P);
        ASSERT_NE(p, nullptr) << c.name;
        EXPECT_EQ(p->getAttributeCount(), c.kept) << c.name;
        // Some rows repeat a0 as A0 with another value; the answer must still be the first one, 0.
        EXPECT_EQ(u8(p->getAttribute(u"a0")), c.firstValue) << c.name;
        std::vector<int> expected;
        // However many repeats a row has, one record is expected, because they all belong to the
        // same tag.
        if (c.repeated) expected.push_back(DOMError::DUPLICATE_ATTRIBUTE);
        EXPECT_EQ(codes(doc.get()), expected) << c.name;
        // The dropped repeats are missing from the attributes but still present in the text, as
        // the tag was not changed.
        EXPECT_EQ(source(doc.get()), "<p" + c.attrs + ">x</p>") << c.name;  // nothing lost
    }
}
