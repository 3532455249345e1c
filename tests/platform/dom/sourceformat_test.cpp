// Re-formatting a page's markup: line breaks between blocks and the tag-name case.
#include "platform/dom/DOMImpl.h"
#include "platform/dom/Document.h"
#include "platform/dom/SourceFormat.h"

#include <gtest/gtest.h>

namespace {

std::string narrow(const std::u16string& s) { return std::string(s.begin(), s.end()); }

// The page's source after one format with the given case option (then put back).
std::u16string formatted(const std::u16string& html, int caseType = FormatOption::TAGCASE_AS_WRITTEN) {
    Document* doc = DOMImpl::createDocument(u"HTML");
    doc->parse(html.c_str(), int(html.size()));
    DOMImpl::getFormatOption()->setTagNameCaseType(caseType);
    ZynSourceFormatter::format(doc);
    DOMImpl::getFormatOption()->setTagNameCaseType(FormatOption::TAGCASE_AS_WRITTEN);
    std::u16string out = doc->getSource();
    DOMImpl::deleteDocument(doc);
    return out;
}

}  // namespace

TEST(SourceFormat, LineBreaksGoBetweenBlocksOnly) {
    struct Case {
        const char16_t* in;
        const char16_t* out;
    };
    const Case cases[] = {
        {u"<div><p>a</p><p>b</p></div>", u"<div>\r\n<p>a</p>\r\n<p>b</p>\r\n</div>"},
        {u"<p>a <b>b</b> c</p>", u"<p>a <b>b</b> c</p>"},                 // inline content
        {u"<p>a</p> <p>b</p>", u"<p>a</p>\r\n<p>b</p>"},                  // a blank becomes a break
        {u"<p>a</p>\n  <p>b</p>", u"<p>a</p>\n  <p>b</p>"},              // a break stays as written
        {u"<div></div><div> </div>", u"<div></div>\r\n<div> </div>"},     // empty blocks stay empty
        {u"<pre><p>a</p><p>b</p></pre>", u"<pre><p>a</p><p>b</p></pre>"},
        {u"<table><tr><td>1</td><td>2</td></tr></table>",
         u"<table>\r\n<tr>\r\n<td>1</td>\r\n<td>2</td>\r\n</tr>\r\n</table>"},  // implied TBODY
        {u"<ul><li>a<ul><li>b</li></ul></li></ul>", u"<ul>\r\n<li>a<ul>\r\n<li>b</li>\r\n</ul>\r\n</li>\r\n</ul>"},
        {u"<p>text<div>x</div></p>", u"<p>text<div>x</div>"},              // text beside a block
        {u"<span><div>a</div></span>", u"<span><div>a</div></span>"},    // inline boundaries
        {u"<textarea>a\n</textarea><script>if(a){b}</script>", u"<textarea>a\n</textarea><script>if(a){b}</script>"},
    };
    for (const Case& c : cases) {
        std::u16string out = formatted(c.in);
        EXPECT_NE(out.find(c.out), std::u16string::npos) << narrow(c.in) << " => " << narrow(out);
        EXPECT_EQ(formatted(out), out) << narrow(c.in);  // stable
    }
}

TEST(SourceFormat, HeadChildrenGetLinesOfTheirOwn) {
    std::u16string out = formatted(u"<html><head><title>t</title><meta name=\"a\" content=\"b\"></head><body></body></html>");
    EXPECT_NE(out.find(u"<head>\r\n<title>t</title>\r\n<meta name=\"a\" content=\"b\">\r\n</head>"), std::u16string::npos)
        << narrow(out);
}

// A DOCTYPE written on the line of the HTML start tag (as a new DOCTYPE is) gets the page's
// own line end after it; one already followed by a line end keeps it as written.
TEST(SourceFormat, TheHtmlStartTagGoesOnALineAfterTheDoctype) {
    struct Case {
        const char16_t* in;
        const char16_t* start;  // how the formatted page begins
    };
    const Case cases[] = {
        {u"<!DOCTYPE html><html><head><title>t</title></head><body></body></html>", u"<!DOCTYPE html>\r\n<html>\r\n<head>"},
        {u"<!DOCTYPE html><html>\n<head><title>t</title></head><body></body></html>", u"<!DOCTYPE html>\n<html>\n<head>"},
        {u"<!DOCTYPE html> <html>\r<head><title>t</title></head></html>", u"<!DOCTYPE html>\r<html>\r<head>"},
        {u"<!DOCTYPE html>\n  <html><head></head></html>", u"<!DOCTYPE html>\n  <html>"},
        {u"<!DOCTYPE html><p>a</p>", u"<!DOCTYPE html>\r\n<p>a</p>"},  // HTML, HEAD and BODY implied
    };
    for (const Case& c : cases) {
        const std::u16string out = formatted(c.in);
        EXPECT_EQ(out.rfind(c.start, 0), 0u) << narrow(c.in) << " => " << narrow(out);
        EXPECT_EQ(formatted(out), out) << narrow(c.in);
    }
}

TEST(SourceFormat, TagNamesKeepTheCaseOfTheFormat) {
    const std::u16string page = u"<DIV Class=\"x\"><Table><TR><td>A</td></TR></Table><my:tag>b</my:tag><%= x %></DIV>";
    std::u16string lower = formatted(page, FormatOption::TAGCASE_LOWER);
    EXPECT_NE(lower.find(u"<div Class=\"x\">"), std::u16string::npos) << narrow(lower);
    EXPECT_NE(lower.find(u"<table>"), std::u16string::npos) << narrow(lower);
    EXPECT_NE(lower.find(u"</table>"), std::u16string::npos) << narrow(lower);
    EXPECT_NE(lower.find(u"<tr>"), std::u16string::npos) << narrow(lower);
    EXPECT_NE(lower.find(u"<my:tag>b</my:tag>"), std::u16string::npos) << narrow(lower);  // unknown: as written
    EXPECT_NE(lower.find(u"<%= x %>"), std::u16string::npos) << narrow(lower);
    std::u16string upper = formatted(page, FormatOption::TAGCASE_UPPER);
    EXPECT_NE(upper.find(u"<TABLE>"), std::u16string::npos) << narrow(upper);
    EXPECT_NE(upper.find(u"<TD>A</TD>"), std::u16string::npos) << narrow(upper);
    // "As written" leaves every name alone.
    EXPECT_NE(formatted(page).find(u"<Table>"), std::u16string::npos);
}

TEST(SourceFormat, PlainMarkupIsLeftAlone) {
    Document* doc = DOMImpl::createDocument(u"XML");
    const std::u16string text = u"<root><a>1</a><b>2</b></root>";
    doc->parse(text.c_str(), int(text.size()));
    EXPECT_FALSE(ZynSourceFormatter::format(doc));
    EXPECT_EQ(doc->getSource(), text);
    DOMImpl::deleteDocument(doc);
    EXPECT_FALSE(ZynSourceFormatter::format(nullptr));
}

TEST(SourceFormat, InsertedBreaksAreUndoneLikeEdits) {
    Document* doc = DOMImpl::createDocument(u"HTML");
    const std::u16string text = u"<body><p>a</p><p>b</p></body>";
    doc->parse(text.c_str(), int(text.size()));
    std::u16string before = doc->getSource();
    doc->clearUndo();
    EXPECT_TRUE(ZynSourceFormatter::format(doc));
    EXPECT_NE(doc->getSource(), before);
    doc->closeUndoStep();
    EXPECT_TRUE(doc->undo());
    EXPECT_EQ(doc->getSource(), before);
    DOMImpl::deleteDocument(doc);
}

// Containers of every size one after another and one inside another: each is laid out by its
// own children alone (a large one before a small one leaves nothing of its own behind), and
// a page laid out once stays as it is.
TEST(SourceFormat, EachContainerIsLaidOutByItsOwnChildren) {
    std::u16string in, out;
    for (int n = 6; n >= 1; --n) {
        in += u"<div>";
        out += u"<div>\r\n";
        for (int i = 0; i < n; ++i) {
            in += i % 2 ? u"<p>x</p> " : u"<p>x</p>";
            // The blank before the inline SPAN stays as written.
            out += i + 1 < n ? u"<p>x</p>\r\n" : i % 2 ? u"<p>x</p> " : u"<p>x</p>";
        }
        in += u"<span>y</span></div>";
        out += u"<span>y</span></div>\r\n";
    }
    in += u"<ul><li>a</li></ul>";
    out += u"<ul>\r\n<li>a</li>\r\n</ul>";
    const std::u16string page = formatted(u"<body>" + in + u"</body>");
    EXPECT_NE(page.find(u"<body>\r\n" + out + u"\r\n</body>"), std::u16string::npos) << narrow(page);
    EXPECT_EQ(formatted(page), page);
}

// A well-formed page formatted in lower case, as it is when opened: names written in any other
// case are lowered wherever they stand (in preformatted and raw-text content too), and a page
// already in lower case and laid out comes out byte for byte as it went in, a second format
// changing nothing at all.
TEST(SourceFormat, AWellFormedPageIsLoweredOnlyWhereItIsNotLowerAlready) {
    const std::u16string doctype =
        u"<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
        u"\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">\r\n";
    const std::u16string html = u"<html xmlns=\"http://www.w3.org/1999/xhtml\">";
    struct Case {
        const char* name;
        std::u16string body;      // what follows <html ...>
        std::u16string expected;  // and what the formatted page holds there
    } cases[] = {
        {"names in upper and mixed case",
         u"\r\n<HEAD>\r\n<Title>t</TITLE>\r\n</HEAD>\r\n<Body>\r\n<P>a<BR />b</p>\r\n</Body>\r\n</html>",
         u"\r\n<head>\r\n<title>t</title>\r\n</head>\r\n<body>\r\n<p>a<br />b</p>\r\n</body>\r\n</html>"},
        {"names inside preformatted and raw-text content",
         u"\r\n<head>\r\n<title>t</title>\r\n<STYLE>p{}</STYLE>\r\n</head>\r\n<body>\r\n<PRE><B>x</B> <I>y</I></PRE>\r\n</body>\r\n</html>",
         u"\r\n<head>\r\n<title>t</title>\r\n<style>p{}</style>\r\n</head>\r\n<body>\r\n<pre><b>x</b> <i>y</i></pre>\r\n</body>\r\n</html>"},
        {"a page in lower case already",
         u"\r\n<head>\r\n<title>t</title>\r\n<meta name=\"a\" content=\"b\" />\r\n</head>\r\n<body>\r\n"
         u"<p>a<br />b<img src=\"x.png\" alt=\"\" /></p>\r\n<pre><b>x</b></pre>\r\n</body>\r\n</html>",
         u"\r\n<head>\r\n<title>t</title>\r\n<meta name=\"a\" content=\"b\" />\r\n</head>\r\n<body>\r\n"
         u"<p>a<br />b<img src=\"x.png\" alt=\"\" /></p>\r\n<pre><b>x</b></pre>\r\n</body>\r\n</html>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Document* doc = DOMImpl::createDocument(u"HTML");
        const std::u16string page = doctype + html + c.body;
        doc->parse(page.c_str(), int(page.size()));
        ASSERT_TRUE(doc->isWellFormed());
        DOMImpl::getFormatOption()->setTagNameCaseType(FormatOption::TAGCASE_LOWER);
        ZynSourceFormatter::format(doc);
        const std::u16string once = doc->getSource();
        EXPECT_FALSE(ZynSourceFormatter::format(doc));
        DOMImpl::getFormatOption()->setTagNameCaseType(FormatOption::TAGCASE_AS_WRITTEN);
        EXPECT_EQ(narrow(once), narrow(doctype + html + c.expected));
        EXPECT_EQ(narrow(doc->getSource()), narrow(once));
        DOMImpl::deleteDocument(doc);
    }
}

// Formatting one element that keeps its content as it stands: its names take the case, its
// white space stays as it is.
TEST(SourceFormat, AnElementWhoseContentIsKeptOnlyTakesTheCase) {
    Document* doc = DOMImpl::createDocument(u"HTML");
    const std::u16string page = u"<body><PRE><B>x</B> <I>y</I>\r\n<TT>z</TT></PRE></body>";
    doc->parse(page.c_str(), int(page.size()));
    Node* pre = doc->getElementsByTagName(u"PRE").item(0);
    ASSERT_NE(pre, nullptr);
    DOMImpl::getFormatOption()->setTagNameCaseType(FormatOption::TAGCASE_LOWER);
    EXPECT_TRUE(ZynSourceFormatter::format(pre));
    DOMImpl::getFormatOption()->setTagNameCaseType(FormatOption::TAGCASE_AS_WRITTEN);
    EXPECT_EQ(narrow(pre->getSource()), "<pre><b>x</b> <i>y</i>\r\n<tt>z</tt></pre>");
    DOMImpl::deleteDocument(doc);
}
