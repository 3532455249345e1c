// Pages of the era written back unchanged: tables, FONT, frames, XHTML, Japanese text and
// broken nesting, each read, written, and read again.
#include "DomTestUtil.h"

#include "platform/dom/ElementTable.h"
#include "platform/dom/Serializer.h"
#include "platform/dom/TreeDump.h"

#include <gtest/gtest.h>

using namespace zyntest;

namespace {

// Cells, rows and paragraphs here leave out end tags, and attributes mix quoted and bare values,
// all of which has to be written back the same way. The tree test below counts on this page: two
// rows of two cells, two P directly in BODY, and a first FONT with SIZE=+2. A change here has to
// be matched there.
const char* const kTablesAndFont = R"(<HTML>
<HEAD>
<META HTTP-EQUIV="Content-Type" CONTENT="text/html; charset=Shift_JIS">
<TITLE>Company Profile</TITLE>
</HEAD>
<BODY BGCOLOR="#FFFFFF" TEXT=#000000 link="#0000ff" vlink=purple>
<CENTER><FONT SIZE=+2 COLOR="#336699"><B>Welcome!</B></FONT></CENTER>
<TABLE BORDER=0 CELLPADDING=2 CELLSPACING=0 WIDTH="100%">
  <TR BGCOLOR=#CCCCCC>
    <TD ALIGN=center NOWRAP><FONT FACE="Arial, Helvetica" SIZE=2>Name</FONT>
    <TD ALIGN=center>Value&nbsp;&nbsp;
  <TR>
    <TD>Founded<TD>1998
</TABLE>
<P>First paragraph.
<P>Second paragraph with <A HREF="news.html" TARGET=_blank>news</A> &amp; more.
<HR SIZE=1 NOSHADE>
<ADDRESS>&copy; 1999 Example</ADDRESS>
</BODY>
</HTML>
)";

// The BODY stands inside NOFRAMES and the FRAMEs sit at two depths, one in the outer FRAMESET and
// two in the inner one.
const char* const kFrames = R"(<!DOCTYPE HTML PUBLIC "-//W3C//DTD HTML 4.01 Frameset//EN" "http://www.w3.org/TR/html4/frameset.dtd">
<html>
<head><title>Frames</title></head>
<frameset cols="200,*" frameborder="0">
  <frame src="menu.html" name="menu" scrolling=no noresize>
  <frameset rows="80%,20%">
    <frame src="main.html" name="main">
    <frame src="foot.html" name="foot">
  </frameset>
  <noframes>
    <body>Your browser does not support frames. <a href="main.html">Go</a></body>
  </noframes>
</frameset>
</html>
)";

// A less-than sign appears raw in the SCRIPT and as a reference in the TEXTAREA, so the page shows
// both ways of reading content: SCRIPT text stays as it stands, TEXTAREA text is decoded.
const char* const kXhtml = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE html PUBLIC "-//W3C//DTD XHTML 1.0 Transitional//EN" "http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd">
<html xmlns="http://www.w3.org/1999/xhtml" xml:lang="ja" lang="ja">
<head>
<meta http-equiv="Content-Type" content="text/html; charset=UTF-8" />
<title>XHTML page</title>
<link rel="stylesheet" type="text/css" href="style.css" />
<script type="text/javascript">
//<![CDATA[
function check(a, b) { return a < b && b > 0; }
//]]>
</script>
<style type="text/css"><!-- p { color: red } --></style>
</head>
<body>
<div id="main" class="box"><p>Line one<br />Line two</p>
<img src="a.png" alt="" width="10" height="10" />
<form action="post.cgi" method="post"><input type="checkbox" name="c" checked="checked" /><select name="s"><option value="1" selected="selected">One</option></select><textarea rows="2" cols="10">a &lt; b</textarea></form>
</div>
</body>
</html>
)";

// The character U+20BB7 occurs twice, once directly and once as a numeric reference. It lies
// beyond U+FFFF and takes two UTF-16 units, and each occurrence must be written back in the form
// it was read.
const char* const kJapanese = R"(<html>
<head>
<meta http-equiv="Content-Type" content="text/html; charset=UTF-8">
<title>会社案内｜株式会社サンプル</title>
</head>
<body>
<h1>ようこそ　サンプルのホームページへ</h1>
<p>半角カナ：ｱｲｳｴｵ、全角英数：ＡＢＣ１２３、記号「〜」&nbsp;丸数字①②③。</p>
<ul>
<li>製品情報<li>会社概要<li>お問い合わせ
</ul>
<ruby><rb>漢字</rb><rp>(</rp><rt>かんじ</rt><rp>)</rp></ruby>
<p>𠮷野家とか&#x20BB7;のサロゲート</p>
</body>
</html>
)";

// Overlapping B and I, a DIV inside a P, an unclosed cell, an A within an A, end tags with nothing
// open and bare < and & signs. The parser has to record errors for this page and still give the
// same markup back.
const char* const kBrokenNesting = R"(<html><head><title>broken</title>
<body>
<p><b>bold <i>both</b> italic</i> plain
<p>para<div>block in para</div></p>
<table><tr><td>cell <font color=red>red</td><td>next</td></tr>
<tr><td>unclosed cell
</table>
<a href="a.html">one <a href="b.html">two</a>
<ul><li>one<ul><li>nested</ul><li>two</ul>
</font></span>
<center><form><table><tr><td><input name=q></td></tr></form></table></center>
<p align=center>text with stray < and & signs
</body></html>
)";

// The markup is compared first, then the dumps of both trees, so a page that is written correctly
// but read differently the second time also fails.
void expectRoundTrip(const char* page, const char* label) {
    DocPtr doc = parseDoc(page);
    std::string written = source(doc.get());
    EXPECT_EQ(written, page) << label;
    DocPtr again = parseDoc(written);
    EXPECT_EQ(zynDumpTree(doc.get()), zynDumpTree(again.get())) << label;
}

}  // namespace

TEST(RoundTrip, PagesOfTheEraComeBackUnchanged) {
    expectRoundTrip(kTablesAndFont, "tables and FONT");
    expectRoundTrip(kFrames, "frames");
    expectRoundTrip(kXhtml, "XHTML");
    expectRoundTrip(kJapanese, "Japanese");
    expectRoundTrip(kBrokenNesting, "broken nesting");
}

// Equal markup alone does not prove that the tree is right, so the same pages are checked here for
// their structure. The error level shows that omitted end tags and an implied TBODY do not count
// as errors.
TEST(RoundTrip, TheTreesReadAreTheEditorsTrees) {
    DocPtr tables = parseDoc(kTablesAndFont);
    Element* table = first(tables.get(), EID_TABLE);
    ASSERT_NE(table, nullptr);
    Element* tbody = first(table, EID_TBODY);
    ASSERT_NE(tbody, nullptr);
    EXPECT_FALSE(tbody->hasStartTag());
    EXPECT_EQ(tbody->getChildElementsByID(EID_TR).getLength(), 2);
    EXPECT_EQ(first(tbody, EID_TR)->getChildElementsByID(EID_TD).getLength(), 2);
    EXPECT_EQ(tables->getBODYElement()->getChildElementsByID(EID_P).getLength(), 2);
    // The name is asked for in lower case although the page writes SIZE, so the lookup must ignore
    // case; the value keeps its plus sign.
    EXPECT_EQ(first(tables.get(), EID_FONT)->getAttribute(u"size"), u"+2");
    EXPECT_EQ(tables->getErrorLevel(), unsigned(Node::NO_ERROR_LEVEL));

    DocPtr frames = parseDoc(kFrames);
    // The document has no FRAME as a direct child, so this call has to reach down through both
    // FRAMESETs to find three.
    EXPECT_EQ(frames->getFamilyElementsByID(EID_FRAME).getLength(), 3);
    EXPECT_NE(frames->getBODYElement(), nullptr);
    EXPECT_EQ(frames->getErrorLevel(), unsigned(Node::NO_ERROR_LEVEL));

    DocPtr xhtml = parseDoc(kXhtml);
    EXPECT_TRUE(xhtml->isWellFormed());
    // SCRIPT content is raw, so "a < b" is found as typed; the TEXTAREA on the next line gets the
    // same text by decoding its reference.
    EXPECT_NE(first(xhtml.get(), EID_SCRIPT)->getCDATA().find(u"a < b"), std::u16string::npos);
    EXPECT_EQ(first(xhtml.get(), EID_TEXTAREA)->getText(), u"a < b");
    EXPECT_EQ(xhtml->getErrorLevel(), unsigned(Node::NO_ERROR_LEVEL));

    DocPtr ja = parseDoc(kJapanese);
    EXPECT_EQ(first(ja.get(), EID_TITLE)->getText(), u16("会社案内｜株式会社サンプル"));
    // Each LI start tag ends the item before it, so the three are siblings and not nested in one
    // another.
    EXPECT_EQ(first(ja.get(), EID_UL)->getChildElementsByID(EID_LI).getLength(), 3);
    EXPECT_NE(first(ja.get(), EID_RT), nullptr);
    EXPECT_EQ(ja->getErrorLevel(), unsigned(Node::NO_ERROR_LEVEL));

    DocPtr broken = parseDoc(kBrokenNesting);
    EXPECT_GT(broken->getErrorList().getCount(), 0);
    // The late </p> takes the DIV back into its paragraph, as written.
    Element* div = first(broken.get(), EID_DIV);
    EXPECT_EQ(div->getParentElement()->getElementID(), EID_P);
}

// A page saved in pieces is the page the toolbox gives whole: pieces of any size, changed
// elements written from their data, raw content left without its end tag.
TEST(RoundTrip, WritingInPiecesGivesTheWholeMarkup) {
    DocPtr doc = parseDoc(std::string(kTablesAndFont) + kJapanese + "<script>if (a < b) x();");
    // The change makes the TABLE tag be written from its attributes, so the pieces mix such a tag
    // with markup kept as read.
    first(doc.get(), EID_TABLE)->setAttribute(u"ALIGN", u"center");
    const std::u16string whole = doc->getSource();
    for (std::size_t piece : {std::size_t(1), std::size_t(7), std::size_t(4096)}) {
        std::u16string joined;
        std::size_t calls = 0;
        // The callback returns true to go on; the call as a whole returns true when the writing
        // was not stopped.
        EXPECT_TRUE(ZynSerializer::writeInPieces(doc.get(), true, piece, [&](std::u16string_view p) {
            joined += p;
            ++calls;
            return true;
        }));
        // Comparing inside EXPECT_TRUE keeps two whole pages out of the failure message, which
        // then shows just the piece size.
        EXPECT_TRUE(joined == whole) << piece;
        if (piece == 1) {
            EXPECT_GT(calls, 50u);  // a piece a node at least
        }
    }
    // The taker stops the writing.
    std::size_t calls = 0;
    // The callback gives true for calls 1 and 2 and false for call 3. The count must then stay at
    // 3, which shows that nothing more is handed over after a refusal.
    EXPECT_FALSE(ZynSerializer::writeInPieces(doc.get(), true, 16, [&](std::u16string_view) { return ++calls < 3; }));
    EXPECT_EQ(calls, 3u);
}

TEST(RoundTrip, OnlyTheTagCaseFollowsTheFormatOption) {
    DocPtr doc = parseDoc("<Table Border=1><tr><TD>x</td></tr></Table><br>");
    // The option is shared by the whole process and is read when markup is written, so one parsed
    // document serves the three settings. Attribute names are not touched: Border keeps its
    // capital even when Table becomes table.
    DOMImpl::getFormatOption()->setTagNameCaseType(FormatOption::TAGCASE_LOWER);
    EXPECT_EQ(source(doc.get()), "<table Border=1><tr><td>x</td></tr></table><br>");
    DOMImpl::getFormatOption()->setTagNameCaseType(FormatOption::TAGCASE_UPPER);
    EXPECT_EQ(source(doc.get()), "<TABLE Border=1><TR><TD>x</TD></TR></TABLE><BR>");
    // Getting Table and TD back after two other settings shows that writing does not overwrite the
    // names stored in the tree.
    DOMImpl::getFormatOption()->setTagNameCaseType(FormatOption::TAGCASE_AS_WRITTEN);
    EXPECT_EQ(source(doc.get()), "<Table Border=1><tr><TD>x</td></tr></Table><br>");
}

// Within a suite gtest runs tests in the order they are defined unless told to shuffle, so this
// one has to stay after the test that changes the option. Run alone, it checks just the starting
// value.
TEST(RoundTrip, TheFormatOptionIsPutBackBetweenTests) {
    // The previous test left it as written; a test that changes it and fails would not leak
    // its setting either, since the process state is reset after every test.
    EXPECT_EQ(DOMImpl::getFormatOption()->getTagNameCaseType(), FormatOption::TAGCASE_AS_WRITTEN);
}

// Pages that end inside something (a SCRIPT, a comment, a second HTML element, PLAINTEXT)
// and then get the BODY the loader makes: writing, reading and making the BODY again gives
// the same markup, so that opening and saving settles after one round.
TEST(RepairedPages, MarkupAddedAfterAnOpenEndSettlesAfterOneRound) {
    // An open SCRIPT or STYLE must be closed before BODY is added, or the new tags would read back
    // as its text. The TEXTAREA page already has a BODY, nothing is added, and so it stays open.
    // PLAINTEXT has no end that could be written, and that page comes out as it was.
    struct Case {
        const char* name;
        const char* page;
        const char* once;  // the page with its BODY, written
    } cases[] = {
        {"unclosed script", "<!doctype html><script>a<", "<!doctype html><script>a<</script><BODY></BODY>"},
        {"unclosed style, upper case", "<STYLE> EOF", "<STYLE> EOF</STYLE><BODY></BODY>"},
        {"unclosed textarea, nothing after it", "<body><textarea>x", "<body><textarea>x"},
        {"unclosed comment", "<!DOCTYPE html><!-- X", "<!DOCTYPE html><!-- X--><HTML><BODY></BODY></HTML>"},
        {"second html element", "<html a=b><html c=d>", "<html a=b><html c=d><BODY></BODY>"},
        {"body content after a frameset", "<frameset></frameset><noframes>abc",
         "<frameset></frameset><noframes>abc<BODY></BODY>"},
        {"plaintext takes the rest", "<frameset><plaintext>x", "<frameset><plaintext>x"},
    };
    auto openAndSave = [](const std::u16string& text) {
        DocPtr doc = newDoc();
        doc->parse(text.c_str(), int(text.size()));
        // Passing true has a missing BODY made; the result is not needed, as the effect shows in
        // the source returned next.
        doc->getBODYElement(nullptr, true);
        return doc->getSource();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::u16string first = openAndSave(u16(c.page));
        EXPECT_EQ(u8(first), c.once);
        // The first round may change the page, the second may not: its input is the first round's
        // output.
        EXPECT_EQ(u8(openAndSave(first)), u8(first));
    }
}
