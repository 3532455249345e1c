// Carrying a page's HEAD markup and BODY presentation out and back, and the theme's
// style-sheet LINK.
#include "editing/DomUtil.h"

#include "platform/dom/DomTestUtil.h"

#include <gtest/gtest.h>

using namespace zyntest;

namespace {

// Two standard elements and one unknown one, with a comment after the META and another after the
// unknown element. This lets the tests tell extra markup from standard content.
const char* kHead = "<title>t</title><meta name=\"a\" content=\"b\"><!--first--><x-extra>X</x-extra><!--second-->";

DocPtr page(const std::string& head, const std::string& bodyTag = "<body>") {
    // The HEAD markup and the whole BODY tag go in unchanged, so a test can give the BODY
    // attributes of its own.
    return parseDoc("<html><head>" + head + "</head>" + bodyTag + "<p>x</p></body></html>");
}

std::string head(Document* doc) { return source(doc->getHEADElement(nullptr, false)); }

}  // namespace

TEST(HeadCarry, ExtraHeadMarkupIsReadAndReplaced) {
    DocPtr doc = page(kHead);
    DomUtil toolbox(doc.get());
    // The first comment belongs to the META before it; X and the comment after it are extra.
    EXPECT_EQ(toolbox.readHtmlFromHead().toUtf8(), "<x-extra>X</x-extra><!--second-->");

    CString html = u"<meta name=\"c\" content=\"d\"><div>no</div>";
    // The old extra markup is removed, while TITLE, META and the first comment stay. The new META
    // is added after them. The DIV can't stand in a HEAD, and its opening tag is what comes back
    // as refused.
    EXPECT_EQ(toolbox.writeHtmlToHead(html, false).toUtf8(), "<div>");
    EXPECT_EQ(head(doc.get()), "<head><title>t</title><meta name=\"a\" content=\"b\"><!--first-->"
                               "<meta name=\"c\" content=\"d\"></head>");
    EXPECT_TRUE(toolbox.readHtmlFromHead().IsEmpty());  // standard content only

    CString empty;
    // Empty markup has nothing to refuse, so the result is empty too.
    EXPECT_TRUE(toolbox.writeHtmlToHead(empty, false).IsEmpty());
}

TEST(HeadCarry, ScriptsOnlyTakesTheScriptsAndHandsTheRestBack) {
    DocPtr doc = page(kHead);
    DomUtil toolbox(doc.get());
    // This string is changed by the call: with true as the second argument the scripts are cut out
    // of it, and the caller finds the rest, here the STYLE, still in it.
    CString html = u"<script>var a;</script><style>p{}</style>";
    EXPECT_TRUE(toolbox.writeHtmlToHead(html, true).IsEmpty());
    EXPECT_EQ(html.toUtf8(), "<style>p{}</style>");
    // Unlike the full write, taking only scripts leaves the page's extra markup in place and adds
    // the script after it.
    EXPECT_EQ(head(doc.get()), "<head>" + std::string(kHead) + "<script>var a;</script></head>");
}

TEST(HeadCarry, CopiesOfHeadAndBodyPresentation) {
    DocPtr doc = page(kHead, "<body bgcolor=\"red\" text=\"#000\" onload=\"f()\">");
    DomUtil toolbox(doc.get());
    // The copy is a separate element with no parent, so no document tree will free it; the caller
    // deletes it with deleteNodes.
    Element* body = toolbox.copyBodyAttribute();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->getParentNode(), nullptr);
    EXPECT_EQ(u8(body->getAttribute(u"BGCOLOR")), "red");
    EXPECT_EQ(u8(body->getAttribute(u"TEXT")), "#000");
    // An attribute the page's BODY lacks is not added to the copy, and an event handler is not
    // presentation, so onload stays behind.
    EXPECT_FALSE(body->hasAttribute(u"BACKGROUND"));
    EXPECT_FALSE(body->hasAttribute(u"onload"));
    toolbox.deleteNodes(body);

    Element* copy = toolbox.copyHeadAttribute();
    ASSERT_NE(copy, nullptr);
    // The HEAD is copied with all its content, extra markup and comments included, so both print
    // the same source.
    EXPECT_EQ(source(copy), head(doc.get()));
    EXPECT_EQ(copy->getParentNode(), nullptr);
    toolbox.deleteNodes(copy);
}

TEST(HeadCarry, ThemeStyleSheetLink) {
    DocPtr doc = page("<title>t</title>");
    DomUtil toolbox(doc.get());
    CString id = u"theme1", none, href = u"css/t.css";
    // The id and the address are both required. If either is empty the call returns false and the
    // HEAD stays as it was.
    EXPECT_FALSE(toolbox.setThemeCssFile(none, href));
    EXPECT_FALSE(toolbox.setThemeCssFile(id, none));
    EXPECT_EQ(head(doc.get()), "<head><title>t</title></head>");
    EXPECT_TRUE(toolbox.setThemeCssFile(id, href));
    EXPECT_TRUE(toolbox.setThemeCssFile(id, href));  // a second call adds a second LINK
    EXPECT_EQ(head(doc.get()), "<head><title>t</title><LINK ID=\"theme1\" REL=\"stylesheet\" HREF=\"css/t.css\">"
                               "<LINK ID=\"theme1\" REL=\"stylesheet\" HREF=\"css/t.css\"></head>");
}
