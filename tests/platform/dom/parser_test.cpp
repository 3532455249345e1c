/*
 * Feeds markup strings to the parser and compares two views of the result: a compact text of the
 * tree from shape(), and the markup from source(). The two can differ, because elements the page
 * implies exist in the tree while the written markup leaves them out. Text standing before the
 * page is a case of its own: it is moved into the BODY, so the markup written differs from the
 * input but must then read back unchanged. The last test builds one long mixed page and hands it
 * to expectReadsForwardOnly().
 */
#include "DomTestUtil.h"

#include "platform/dom/ElementTable.h"

#include <gtest/gtest.h>

using namespace zyntest;

TEST(Parser, ImpliedStructureIsCreatedAndNotWritten) {
    struct Case { const char* in; const char* shape; };
    // The ~ marks an element with no start tag in the input; a missing end tag does not earn one.
    // For a lone P holding x, HTML and BODY are marked but P is not. No HEAD appears there, while
    // the input that starts with a TITLE gets one.
    const Case cases[] = {
        {"<p>x", "HTML~(BODY~(P(\"x\")))"},
        {"hello", "HTML~(BODY~(\"hello\"))"},
        {"<title>t</title><p>x", "HTML~(HEAD~(TITLE(\"t\")) BODY~(P(\"x\")))"},
        {"<html><head><title>t</title></head><body>b</body></html>",
         "HTML(HEAD(TITLE(\"t\")) BODY(\"b\"))"},
        {"<!DOCTYPE html>\n<html>\n<body>x</body>\n</html>\n",
         "#dt \"\n\" HTML(\"\n\" BODY(\"x\") \"\n\") \"\n\""},
        {"<table><tr><td>a<td>b</table>", "HTML~(BODY~(TABLE(TBODY~(TR(TD(\"a\") TD(\"b\"))))))"},
        {"<table><td>a</table>", "HTML~(BODY~(TABLE(TBODY~(TR~(TD(\"a\"))))))"},
        {"<ul><li>a<li>b</ul>", "HTML~(BODY~(UL(LI(\"a\") LI(\"b\"))))"},
        {"<p>a<p>b", "HTML~(BODY~(P(\"a\") P(\"b\")))"},
        {"<dl><dt>t<dd>d<dt>u</dl>", "HTML~(BODY~(DL(DT(\"t\") DD(\"d\") DT(\"u\"))))"},
        {"<select><option>a<option>b</select>", "HTML~(BODY~(SELECT(OPTION(\"a\") OPTION(\"b\"))))"},
    };
    for (const auto& c : cases) {
        DocPtr doc = parseDoc(c.in);
        EXPECT_EQ(shape(doc.get()), c.shape) << c.in;
        EXPECT_EQ(source(doc.get()), c.in) << c.in;
    }
}

TEST(Parser, TextBeforeThePageOpensTheBodyAndTheHeadStaysBeforeIt) {
    struct Case { const char* in; const char* shape; const char* written; };
    // The shape holds decoded text while the written form keeps references: "a &amp; b" before the
    // page joins the "c" of the BODY, giving "a & bc" in the tree and "a &amp; bc" in the markup.
    // HTML carries no ~ where its tag comes late, since the element takes that tag over.
    const Case cases[] = {
        {"xx<html><head><title>T</title></head><body><p>b</p></body></html>",
         "HTML(HEAD(TITLE(\"T\")) BODY(\"xx\" P(\"b\")))",
         "<html><head><title>T</title></head><body>xx<p>b</p></body></html>"},
        // The line ends before the BODY's tag go into it, after the text.
        {"xx<html>\n<head><title>T</title></head>\n<body>b</body>\n</html>",
         "HTML(HEAD(TITLE(\"T\")) BODY(\"xx\n\nb\") \"\n\")",
         "<html><head><title>T</title></head><body>xx\n\nb</body>\n</html>"},
        {"xx<head><title>T</title></head><p>b", "HTML~(HEAD(TITLE(\"T\")) BODY~(\"xx\" P(\"b\")))",
         "<head><title>T</title></head>xx<p>b"},
        // A HEAD holding text of its own (template blocks) keeps it, and the text before the
        // page still goes to the BODY: the text the HEAD's content runs on with is parted.
        {"item\n<html><head>{% block %}<title>T</title>{% end %}</head><body><p>b</p></body></html>",
         "HTML(HEAD(\"{% block %}\" TITLE(\"T\") \"{% end %}\") BODY(\"item\n\" P(\"b\")))",
         "<html><head>{% block %}<title>T</title>{% end %}</head><body>item\n<p>b</p></body></html>"},
        {"a &amp; b<html><head><title>T</title>{{ x &lt; y }}</head><body>c</body></html>",
         "HTML(HEAD(TITLE(\"T\") \"{{ x < y }}\") BODY(\"a & bc\"))",
         "<html><head><title>T</title>{{ x &lt; y }}</head><body>a &amp; bc</body></html>"},
        {"<b>x</b>y<html><head>{{ t }}</head><body>c</body></html>",
         "HTML(HEAD(\"{{ t }}\") BODY(B(\"x\") \"yc\"))",
         "<html><head>{{ t }}</head><body><b>x</b>yc</body></html>"},
    };
    for (const auto& c : cases) {
        DocPtr doc = parseDoc(c.in);
        EXPECT_EQ(shape(doc.get()), c.shape) << c.in;
        EXPECT_EQ(source(doc.get()), c.written) << c.in;
        // What is written reads back as the same page.
        DocPtr again = parseDoc(c.written);
        EXPECT_EQ(shape(again.get()), c.shape) << c.in;
        EXPECT_EQ(source(again.get()), c.written) << c.in;
    }
}

TEST(Parser, OmittedTbodyExistsButIsNotWritten) {
    const char* page = "<table border=1>\n<tr><td>1</td></tr>\n</table>";
    DocPtr doc = parseDoc(page);
    Element* tbody = first(doc.get(), EID_TBODY);
    ASSERT_NE(tbody, nullptr);
    EXPECT_FALSE(tbody->hasStartTag());
    EXPECT_FALSE(tbody->hasEndTag());
    EXPECT_EQ(tbody->getParentElement()->getElementID(), EID_TABLE);
    // Rows hang under the implied TBODY, so code that looks for TR among the direct children of
    // TABLE misses them.
    EXPECT_EQ(first(tbody, EID_TR)->getParentNode(), tbody);
    EXPECT_EQ(source(doc.get()), page);
}

TEST(Parser, ReadsTheTextOnceFrontToBack) {
    // Markup of every kind, cut at every place by the points the parser reports: unclosed
    // comments and tags, raw content, references and server blocks across those points.
    const std::string pieces[] = {
        "<p class=a title='x>y'>text &amp; more &#39;q&#39; &lt;b&gt;</p>\n",
        "<!-- a comment <p> inside -->\n<script>if (a < b) { c = '</p>'; }</script>\n",
        "<table><tr><td>1<td>2</table><ul><li>a<li>b</ul>\n",
        "<b>bold <i>both</b> italic</i> a < b and c<d\n",
        "<%= server %> <?php echo 1; ?> <![CDATA[ x ]]>\n",
        "<div <p>broken</div> <textarea><b>kept</b></textarea> &nbsp;&copy;&unknown;\n",
    };
    std::string page = "<!DOCTYPE html>\n<html><head><title>t</title></head><body>\n";
    // The pieces are appended in turn until the page reaches 300000 characters, so the same
    // constructs fall at many different offsets.
    for (int i = 0; page.size() < 300000; ++i) page += pieces[std::size_t(i) % std::size(pieces)];
    page += "<!-- left open at the end <p>";
    EXPECT_GT(expectReadsForwardOnly(u16(page), "mixed markup"), 2);
}
