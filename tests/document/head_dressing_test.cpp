// HEAD dressing: the XML declaration, charset, DOCTYPE, namespace, language, the content
// METAs, the occasion masks and dressUp as a whole.
#include "document/QelHTMLDocUtil.h"
#include "head_fixture.h"
#include "platform/common/VykCommon.h"
#include "platform/dom/DOMImpl.h"
#include "support/RecordingHost.h"

namespace {

using head_test::HeadTest;
using head_test::kXhtmlDoctype;
using head_test::u16;
using head_test::u8;

// The body already carries the XHTML namespace and a TITLE, so a page made of kXhtmlDoctype plus
// this text lacks only its XML declaration, and the tests can look at the declaration alone.
const std::string kXhtmlBody =
    "<html xmlns=\"http://www.w3.org/1999/xhtml\"><head><title>t</title></head><body><p>x</p></body></html>";

// ---- XML declaration ---------------------------------------------------------------------------

TEST_F(HeadTest, PlainHtmlPageLosesItsXmlDeclarationAndTheWhiteSpaceAfterIt) {
    // loadPlainHtml sets the format to HTML and clears the well-formed flag after parsing. Without
    // that the declaration in the markup could count as a sign of XHTML.
    loadPlainHtml("<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\r\n<html><head><title>t</title></head>"
                  "<body><p>x</p></body></html>");
    core->dressUp(32);
    // rfind with position 0 can match at index 0 only, so the result 0 means that the source
    // starts with the text. That also proves the CR LF behind the declaration is gone.
    EXPECT_EQ(source().rfind("<html>", 0), 0u) << source();
    EXPECT_EQ(source().find("<?xml"), std::string::npos);
}

TEST_F(HeadTest, XhtmlPageGetsADeclarationWithItsCharsetAndALineEndFirst) {
    // Code 4 stands for UTF-8, as the table in CharsetNameByOptionPageAndFallback shows.
    options->charsetCode = 4;
    load(std::string(kXhtmlDoctype) + "\r\n" + kXhtmlBody);
    // The XHTML branch depends on the format the parser derives from the doctype and namespace. If
    // the page came out as plain HTML, the checks below would fail for the wrong reason.
    ASSERT_NE(doc->getFormatType(), Document::FORMAT_HTML);
    core->dressUp(32);
    Node* first = doc->getFirstChild();
    ASSERT_EQ(first->getNodeType(), Node::PROCESSING_INSTRUCTION_NODE);
    EXPECT_EQ(zyntest::source(first), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    // The sibling is tested for null before isText is called on it, and the ASSERT stops the test
    // before the next line uses it.
    ASSERT_TRUE(first->getNextSibling() && first->getNextSibling()->isText());
    EXPECT_EQ(zyntest::source(first->getNextSibling()), "\r\n");
    EXPECT_EQ(source().rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<!DOCTYPE", 0), 0u) << source();

    // Dressing again changes nothing.
    const std::string once = source();
    // The second pass must find the declaration and the line end it wrote itself. A pass that only
    // inserted would stack a second declaration or another CR LF.
    core->dressUp(32);
    EXPECT_EQ(source(), once);
}

// An XML declaration must be the first thing in a document, so one that stands behind a comment is
// brought forward and its encoding is rewritten from UTF-8 to EUC-JP in the same call.
TEST_F(HeadTest, DeclarationAfterACommentMovesToTheFront) {
    options->charsetCode = 3;
    load("<!-- made by hand --><?xml version=\"1.0\" encoding=\"UTF-8\"?>" + std::string(kXhtmlDoctype) + kXhtmlBody);
    // Both page arguments are -1, so the name can come only from charsetCode 3.
    ASSERT_TRUE(core->setXmlDeclaration(-1, -1));
    Node* first = doc->getFirstChild();
    ASSERT_EQ(first->getNodeType(), Node::PROCESSING_INSTRUCTION_NODE);
    EXPECT_EQ(zyntest::source(first), "<?xml version=\"1.0\" encoding=\"EUC-JP\"?>");
    EXPECT_EQ(zyntest::source(first->getNextSibling()), "\r\n");
    EXPECT_EQ(first->getNextSibling()->getNextSibling()->getNodeType(), Node::COMMENT_NODE);
    // Moved, not copied.
    EXPECT_EQ(source().find("<?xml", 1), std::string::npos);
}

// The options are removed before the page is loaded, and the fixture's options pointer is not used
// from there on.
TEST_F(HeadTest, DeclarationWithoutACharsetName) {
    // No options: no charset name, and the declaration carries none.
    COptionEngineer::uninstall();
    load(std::string(kXhtmlDoctype) + kXhtmlBody);
    ASSERT_TRUE(core->setXmlDeclaration(-1, -1));
    EXPECT_EQ(zyntest::source(doc->getFirstChild()), "<?xml version=\"1.0\"?>");
}

TEST_F(HeadTest, RemovePIKeepsOtherInstructionsAndAnswersForNull) {
    loadPlainHtml("<?php echo 1; ?>\n<?XML version=\"1.0\"?>\n<html><body>x</body></html>");
    CQelDocUtilCoreUtil util;
    // The result tells whether there was a document to work on, not whether something was removed:
    // null gives false, and a page without a declaration still gives true below.
    EXPECT_FALSE(util.removePI(nullptr));
    EXPECT_TRUE(util.removePI(doc.get()));
    // The target is compared without case, so the upper-case XML instruction goes while the php
    // one stays. Neither of the two line feeds is left in the source.
    EXPECT_EQ(source(), "<?php echo 1; ?><html><body>x</body></html>");
    EXPECT_TRUE(util.removePI(doc.get()));  // nothing left to remove
}

// isXml is static and needs neither page nor options, hence a plain TEST. The five characters
// "<?xml" decide: "<?Xml" is enough without a closing mark, "<?xm" is one short, and a leading
// space fails because nothing is skipped. Null is answered with false.
TEST(HeadIsXml, ComparesThePrefixWithoutCase) {
    struct Case {
        const char16_t* text;
        bool xml;
    } const cases[] = {
        {u"<?xml version=\"1.0\"?>", true}, {u"<?XML version=\"1.0\"?>", true}, {u"<?Xml", true},
        {u"<?xm", false},                   {u"", false},                        {u" <?xml", false},
        {u"<?php", false},                  {nullptr, false},
    };
    // The message guards against null itself, because u8 would otherwise be handed the null text
    // of the last case.
    for (const Case& c : cases) EXPECT_EQ(CQelDocUtilCore::isXml(c.text), c.xml) << (c.text ? u8(c.text) : "null");
}

// ---- Charset -------------------------------------------------------------------------------------

TEST_F(HeadTest, CharsetNameByOptionPageAndFallback) {
    load("<html><body>x</body></html>");
    // The name is looked for in order: charsetCode when it is not 0, then page, then fallback,
    // then the default code page. {4, 932, 1, 1} gives UTF-8 although page and fallback say 1, {0,
    // 932, 3, 1} takes page 3, and {0, 932, 0, 4} passes over page 0 to fallback 4. With -1 for
    // both, 65001 gives UTF-8.
    struct Case {
        int charsetCode;
        unsigned codePage;
        int page;
        int fallback;
        const char* name;
    } const cases[] = {
        {1, 932, 4, 4, "Shift_JIS"},   {2, 932, -1, -1, "iso-2022-jp"}, {3, 932, -1, -1, "EUC-JP"},
        {4, 932, 1, 1, "UTF-8"},       {5, 932, -1, -1, "GB18030"},     {0, 932, 3, 1, "EUC-JP"},
        {0, 932, -1, 2, "iso-2022-jp"}, {0, 932, 0, 4, "UTF-8"},        {0, 65001, -1, -1, "UTF-8"},
        // Every charset code names itself (a UTF-16 or windows-1252 page is no Shift_JIS
        // page); a code of none (6: no bytes) gives the default code page's.
        {7, 932, 8, -1, "UTF-16LE"},   {0, 932, 10, -1, "windows-1252"}, {0, 932, 6, -1, "Shift_JIS"},
        {10, 932, 4, -1, "windows-1252"},
    };
    // One page serves all cases because the options are read at each call and not kept from
    // construction.
    for (const auto& c : cases) {
        options->charsetCode = c.charsetCode;
        options->defaultCodePage = c.codePage;
        EXPECT_EQ(u8(core->getCharsetString(c.page, c.fallback).str()), c.name)
            << c.charsetCode << " " << c.page << " " << c.fallback;
        // getCharset must make the same choice as getCharsetString but answer with the number, so
        // the expected value is converted from the expected name.
        EXPECT_EQ(core->getCharset(c.page, c.fallback), CodeConv::CharsetName(u16(c.name).c_str()));
    }
    // This has to follow the loop, which writes through the options pointer. Without options even
    // page 4 and fallback 4 give no name, and the number is 0.
    COptionEngineer::uninstall();
    EXPECT_TRUE(core->getCharsetString(4, 4).IsEmpty());
    EXPECT_EQ(core->getCharset(4, 4), 0);
}

TEST_F(HeadTest, CharsetNameTextGoesIntoTheMetaAndTheDeclaration) {
    options->charsetCode = 4;
    // The META is written only when this mask shares a bit with the occasion given to dressUp,
    // here 32 and 32.
    options->charsetMetaMask = 32;
    // The text replaces the name that charsetCode 4 would give, so neither the META nor the
    // declaration says UTF-8.
    options->charsetNameText = u"Windows-31J";
    load(std::string(kXhtmlDoctype) + kXhtmlBody);
    core->dressUp(32);
    EXPECT_EQ(httpEquiv(u"Content-Type"), "text/html; charset=Windows-31J");
    EXPECT_EQ(zyntest::source(doc->getFirstChild()), "<?xml version=\"1.0\" encoding=\"Windows-31J\"?>");
}

// The single quotes and the standalone part show whether the old text is edited in place or built
// anew: a fresh declaration would come out with double quotes and without standalone.
TEST_F(HeadTest, DeclarationKeepsItsPseudoAttributesAndOnlyTheEncodingFollows) {
    const std::string declaration = "<?xml version='1.0' encoding='UTF-8' standalone=\"no\"?>";
    struct Case {
        int charsetCode;
        const char* written;
    } cases[] = {
        {4, "<?xml version='1.0' encoding='UTF-8' standalone=\"no\"?>"},
        {3, "<?xml version='1.0' encoding='EUC-JP' standalone=\"no\"?>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.charsetCode);
        options->charsetCode = c.charsetCode;
        load(declaration + "\n" + kXhtmlDoctype + kXhtmlBody);
        // Undo history from loading is dropped, so that the undo below can take back nothing but
        // the rewrite.
        doc->clearUndo();
        ASSERT_TRUE(core->setXmlDeclaration(-1, -1));
        EXPECT_EQ(zyntest::source(doc->getFirstChild()), c.written);
        // The rewrite is an edit like any other: undo puts the declaration back.
        doc->closeUndoStep();
        // The step is closed first so that the rewrite forms a finished undo step. In the UTF-8
        // case the text did not change, and it must still equal the original after the undo.
        doc->undo();
        EXPECT_EQ(zyntest::source(doc->getFirstChild()), declaration);
    }
    // Without an encoding: added before standalone for another charset than UTF-8.
    options->charsetCode = 1;
    load("<?xml version=\"1.0\" standalone=\"yes\"?>\n" + std::string(kXhtmlDoctype) + kXhtmlBody);
    ASSERT_TRUE(core->setXmlDeclaration(-1, -1));
    // The position matters: XML fixes the order version, encoding, standalone, so appending the
    // encoding at the end would make the declaration invalid.
    EXPECT_EQ(zyntest::source(doc->getFirstChild()), "<?xml version=\"1.0\" encoding=\"Shift_JIS\" standalone=\"yes\"?>");
}

TEST_F(HeadTest, Html5CharsetMetaIsRewrittenInItsOwnForm) {
    options->charsetCode = 1;
    load("<html><head><meta charset=\"utf-8\"><title>t</title></head><body>x</body></html>");
    // The last argument forces the write. This test sets no charsetMetaMask, so it does not rely
    // on the occasion.
    EXPECT_TRUE(core->setEncode(32, -1, -1, true));
    EXPECT_EQ(source(), "<html><head><meta charset=\"Shift_JIS\"><title>t</title></head><body>x</body></html>");
    // Naming the same charset already: left as written.
    options->charsetCode = 4;
    load("<html><head><meta charset=\"utf-8\"><title>t</title></head><body>x</body></html>");
    // The result is true although nothing is written, so it does not report a change. The
    // lower-case "utf-8" in the page equals the option's "UTF-8" because names are compared
    // without case.
    EXPECT_TRUE(core->setEncode(32, -1, -1, true));
    EXPECT_EQ(source(), "<html><head><meta charset=\"utf-8\"><title>t</title></head><body>x</body></html>");
}

TEST_F(HeadTest, SetEncodeFollowsTheMaskUnlessForced) {
    options->charsetCode = 1;
    options->charsetMetaMask = 4;
    load("<html><head><title>t</title></head><body>x</body></html>");
    // Occasion 32 and mask 4 share no bit, so nothing is written and the answer is false. Forcing
    // skips this test, and occasion 4 passes it.
    EXPECT_FALSE(core->setEncode(32, -1, -1, false));
    EXPECT_EQ(httpEquiv(u"Content-Type"), "<none>");
    EXPECT_TRUE(core->setEncode(32, -1, -1, true));
    EXPECT_EQ(httpEquiv(u"Content-Type"), "text/html; charset=Shift_JIS");
    EXPECT_TRUE(core->setEncode(4, 4, -1, false));  // charsetCode still wins over the page
    EXPECT_EQ(httpEquiv(u"Content-Type"), "text/html; charset=Shift_JIS");
    // Two of the three calls wrote, yet there is one META: the second rewrote the first one's
    // instead of adding another.
    EXPECT_EQ(countOf(EID_META), 1);
}

// ---- DOCTYPE and namespace -------------------------------------------------------------------------

TEST_F(HeadTest, DoctypeOfThePageKindIsWrittenOnItsOccasions) {
    const std::string html401 = "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">";
    options->htmlDoctypeMask = 32;
    options->htmlDoctype = u16(html401);
    options->xhtmlDoctype = u16(kXhtmlDoctype);
    loadPlainHtml("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 3.2 Final//EN\"><html><body>x</body></html>");

    // True does not mean that a doctype was written. Occasion 1 misses mask 32 and the old 3.2
    // doctype stays, but the call still succeeds.
    EXPECT_TRUE(core->setDoctype(1));  // another occasion: nothing to write
    EXPECT_NE(source().find("HTML 3.2"), std::string::npos);
    EXPECT_TRUE(core->setDoctype(32));
    EXPECT_EQ(source().rfind(html401, 0), 0u) << source();

    // The XHTML text is for XHTML pages only, on its own mask.
    loadPlainHtml("<html><body>x</body></html>");
    // Both doctype texts are still set from above. Only the masks change, so the page kind is what
    // keeps the XHTML text out of this page.
    options->htmlDoctypeMask = 0;
    options->xhtmlDoctypeMask = 32;
    EXPECT_TRUE(core->setDoctype(32));
    EXPECT_EQ(source().find("<!DOCTYPE"), std::string::npos);
}

// The mask allows the write, but htmlDoctype is left unset. An empty text means leave the page
// alone, not remove its doctype, and the call still answers true.
TEST_F(HeadTest, EmptyDoctypeOptionLeavesThePagesDoctype) {
    options->htmlDoctypeMask = 32;
    loadPlainHtml("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\"><html><body>x</body></html>");
    EXPECT_TRUE(core->setDoctype(32));
    EXPECT_NE(source().find("HTML 4.01"), std::string::npos);
}

TEST_F(HeadTest, NamespaceIsRemovedFromHtmlAndAddedToXhtml) {
    loadPlainHtml("<html xmlns=\"http://www.w3.org/1999/xhtml\"><body>x</body></html>");
    EXPECT_TRUE(core->setXmlNameSpace());
    EXPECT_FALSE(doc->getHTMLElement()->hasAttribute(u"xmlns"));

    load(std::string(kXhtmlDoctype) + "<html><head><title>t</title></head><body>x</body></html>");
    // The format is set by hand because this markup has no xmlns, and the test must not depend on
    // what the parser makes of that.
    doc->setFormatType(Document::FORMAT_XHTML);
    EXPECT_TRUE(core->setXmlNameSpace());
    EXPECT_EQ(u8(doc->getHTMLElement()->getAttribute(u"xmlns")), "http://www.w3.org/1999/xhtml");
    // Here the result does report a change, unlike that of setDoctype, so a second call on the
    // same page answers false.
    EXPECT_FALSE(core->setXmlNameSpace());  // already there

    // A page without an HTML element: plain HTML makes none.
    CQelDocUtilCore none(nullptr, nullptr);
    EXPECT_FALSE(none.setXmlNameSpace());
}

// ---- Language ----------------------------------------------------------------------------------------

TEST_F(HeadTest, XhtmlKeepsItsXmlLangAndCopiesItIntoLang) {
    // The option says "ja", but the language the page already states in xml:lang wins, so "en" is
    // copied and "ja" appears nowhere.
    options->languageMask = 32;
    options->languageText = u"ja";
    load(std::string(kXhtmlDoctype) +
         "<html xmlns=\"http://www.w3.org/1999/xhtml\" xml:lang=\"en\"><head><title>t</title></head>"
         "<body>x</body></html>");
    EXPECT_TRUE(core->setLang(32, false, true, false));
    Element* html = doc->getHTMLElement();
    EXPECT_EQ(u8(html->getAttribute(u"xml:lang")), "en");
    EXPECT_EQ(u8(html->getAttribute(u"lang")), "en");
    EXPECT_FALSE(core->setLang(32, false, true, false));  // nothing left to change
}

TEST_F(HeadTest, PlainHtmlTakesTheContentLanguageMetaFirst) {
    options->languageMask = 32;
    options->languageText = u"ja";
    // Four languages compete: lang "de", xml:lang "it", the META's "fr" and the option's "ja". The
    // META decides, so lang changes from "de" to "fr" and the META itself is kept.
    loadPlainHtml("<html lang=\"de\" xml:lang=\"it\"><head><meta http-equiv=\"Content-Language\" content=\"fr\">"
                  "</head><body>x</body></html>");
    EXPECT_TRUE(core->setLang(32, true, true, false));
    Element* html = doc->getHTMLElement();
    EXPECT_EQ(u8(html->getAttribute(u"lang")), "fr");
    EXPECT_FALSE(html->hasAttribute(u"xml:lang"));  // no xmlns: no xml:lang
    EXPECT_EQ(httpEquiv(u"Content-Language"), "fr");
}

TEST_F(HeadTest, LanguageOptionFillsAPageWithoutOneAndMaskAndEmptyGate) {
    options->languageText = u"ja";
    loadPlainHtml("<html><head><title>t</title></head><body>x</body></html>");
    // The mask is still 0 and shares no bit with 32, so the language text alone has no effect.
    EXPECT_FALSE(core->setLang(32, true, true, false));  // mask 0
    EXPECT_FALSE(doc->getHTMLElement()->hasAttribute(u"lang"));
    options->languageMask = 32;
    EXPECT_TRUE(core->setLang(32, true, true, false));
    EXPECT_EQ(u8(doc->getHTMLElement()->getAttribute(u"lang")), "ja");
    EXPECT_EQ(httpEquiv(u"Content-Language"), "ja");

    options->languageText.Empty();
    // With an empty text the last argument decides. False leaves the "ja" written above in place
    // and reports no change; true takes the attribute away.
    EXPECT_FALSE(core->setLang(32, true, true, false));
    EXPECT_TRUE(doc->getHTMLElement()->hasAttribute(u"lang"));
    EXPECT_TRUE(core->setLang(32, true, true, true));  // remove when empty
    EXPECT_FALSE(doc->getHTMLElement()->hasAttribute(u"lang"));
}

// ---- Content METAs ---------------------------------------------------------------------------------

TEST_F(HeadTest, ContentMetasAnswerWhetherTheyWrote) {
    load("<html><head><title>t</title></head><body>x</body></html>");
    // The options are still unset here, so each setter has nothing to write and answers false. The
    // same calls succeed once the options are filled.
    EXPECT_FALSE(core->setContentStyleType());
    EXPECT_FALSE(core->setContentScriptType());
    EXPECT_FALSE(core->setRobots());
    EXPECT_FALSE(core->setX_UA_Compatible(32));

    options->writeContentStyleType = 1;
    options->contentScriptType = u"text/javascript";
    options->robotsText = u"noindex";
    options->authorText = u"山田";
    options->copyrightText = u"(c) 2024";
    options->xuaCompatibleMask = 32;
    options->xuaCompatibleText = u"IE=edge";
    options->generatorMask = 32;
    EXPECT_TRUE(core->setContentStyleType());
    EXPECT_TRUE(core->setContentScriptType());
    EXPECT_TRUE(core->setRobots());
    EXPECT_TRUE(core->setAuthor());
    EXPECT_TRUE(core->setCopyRight());
    // Only the setters that take an occasion have a mask: 1 misses mask 32 and 32 hits it. The
    // ones without an argument depend on their option alone.
    EXPECT_FALSE(core->setX_UA_Compatible(1));
    EXPECT_TRUE(core->setX_UA_Compatible(32));
    EXPECT_FALSE(core->setGenerator(1));
    EXPECT_TRUE(core->setGenerator(32));
    EXPECT_EQ(httpEquiv(u"Content-Style-Type"), "text/css");
    EXPECT_EQ(httpEquiv(u"Content-Script-Type"), "text/javascript");
    EXPECT_EQ(httpEquiv(u"X-UA-Compatible"), "IE=edge");
    EXPECT_EQ(nameMeta(u"robots"), "noindex");
    EXPECT_EQ(nameMeta(u"author"), "山田");
    EXPECT_EQ(nameMeta(u"copyright"), "(c) 2024");
    EXPECT_EQ(nameMeta(u"GENERATOR"), u8(CVykCommon::getGeneratorString(false).str()));

    // The robots META that setRobots wrote is replaced, so "noindex" becomes "all".
    EXPECT_TRUE(core->setNameMeta(u"robots", u"all"));
    EXPECT_EQ(nameMeta(u"robots"), "all");
    // Empty content removes the META. The answer is false because no META exists afterwards, so
    // false must not be read as "nothing happened".
    EXPECT_FALSE(core->setNameMeta(u"robots", u""));  // removed: no META results
    EXPECT_EQ(nameMeta(u"robots"), "<none>");
    // A META without a key could not be found again, so an empty key is refused.
    EXPECT_FALSE(core->setHttpEquivMeta(u"", u"x"));
}

TEST_F(HeadTest, GeneratorNamesTheVariantWhenTheApplicationIsOne) {
    options->generatorMask = 2;
    CZynAppEngineer::install().variantMode = true;
    load("<html><head><title>t</title></head><body>x</body></html>");
    // The occasion may hold several bits: 3 contains bit 2, and one bit shared with the mask is
    // enough.
    EXPECT_TRUE(core->setGenerator(3));
    EXPECT_EQ(nameMeta(u"GENERATOR"), u8(CVykCommon::getGeneratorString(true).str()));
}

TEST_F(HeadTest, TheDocumentTypeOfTheHostsHelperGatesTheItems) {
    options->robotsText = u"noindex";
    zyntest::RecordingHost host;
    CQelHTMLDocUtil util;
    util.coreAdapter = &host;
    host.docUtil = &util;
    load("<html><head><title>t</title></head><body>x</body></html>", &host);
    // The toolbox needs the parsed page, so the host gets its document and toolbox only after
    // load, while docUtil is set before the dressing object is built over the host.
    DomUtil toolbox(doc.get());
    host.document = doc.get();
    host.domUtil = &toolbox;
    // Without the DOM engineer the helper defines no attribute.
    EXPECT_FALSE(core->setRobots());
    EXPECT_EQ(nameMeta(u"robots"), "<none>");
    // With it but no tag-check document type, everything is allowed.
    CDOMEngineer::install();
    // The same dressing object now succeeds, so the question is put to the helper at each call and
    // the earlier refusal is not remembered.
    EXPECT_TRUE(core->setRobots());
    EXPECT_EQ(nameMeta(u"robots"), "noindex");
}

TEST_F(HeadTest, NullDocumentDoesNothing) {
    // The options are filled and the masks match, so the missing document is the only reason left
    // for the calls to fail.
    options->robotsText = u"noindex";
    options->charsetMetaMask = 32;
    options->languageMask = 32;
    options->languageText = u"ja";
    CQelDocUtilCore none(nullptr, nullptr);
    // All occasion bits are set, so no mask that is set can end the work early.
    none.dressUp(~0ul);
    EXPECT_FALSE(none.setRobots());
    EXPECT_FALSE(none.setEncode(32, -1, -1, true));
    EXPECT_FALSE(none.setXmlDeclaration(-1, -1));
    EXPECT_FALSE(none.setDoctype(32));
    EXPECT_FALSE(none.setLang(32, true, true, true));
    EXPECT_FALSE(none.setDocTitle(u"t", true));
    EXPECT_FALSE(none.setNameMeta(u"a", u"b"));
    // The getters answer with neutral values: standard mode, size 0 by 0 and an empty text. A page
    // that has no input mode META reads differently once it is dressed, namely as undefined.
    EXPECT_EQ(none.getInputModeMeta(), InputMode::DOCINPUTMODE_STANDARD);
    EXPECT_FALSE(none.setInputModeMeta(InputMode::DOCINPUTMODE_FREELAYOUT));
    EXPECT_EQ(none.getPaperSize(), CSize(0, 0));
    EXPECT_TRUE(none.getMobileMode().IsEmpty());
    EXPECT_FALSE(none.setTrackingCode(true, true, u"http://h/", u"UTF-8"));
    EXPECT_FALSE(none.removeTrackingCode(false));
}

// ---- dressUp as a whole ------------------------------------------------------------------------------

TEST_F(HeadTest, DressingOnLoadKeepsThePagesInputModeAndMarksOnlyPagesWithoutOne) {
    enableInputModes();
    load(head_test::pageWithNameMetas({{"zezurerar:ZYN-Input-Mode", "mode/flm; pagewidth=800; pageheight=600"}}));
    core->dressUp(32);
    EXPECT_EQ(nameMeta(u"zezurerar:ZYN-Input-Mode"), "mode/flm; pagewidth=800; pageheight=600");
    EXPECT_EQ(core->getInputModeMeta(), InputMode::DOCINPUTMODE_FREELAYOUT);
    // The size comes from the pagewidth and pageheight parts of the same META, 800 and 600 here.
    EXPECT_EQ(core->getPaperSize(), CSize(800, 600));

    load(head_test::pageWithNameMetas({{"Zorvik:ZYN-Input-Mode", "mode/flm; pagewidth=640"}}));
    core->dressUp(32);
    EXPECT_EQ(core->getInputModeMeta(), InputMode::DOCINPUTMODE_FREELAYOUT);
    // A mode under the other prefix counts as the page's own. It is read as it stands, and no
    // second META is added that could contradict it.
    EXPECT_EQ(nameMeta(u"zezurerar:ZYN-Input-Mode"), "<none>");

    load(head_test::pageWithNameMetas({}));
    core->dressUp(32);
    // The mark is what lets a later reader tell a dressed page without a mode from one in standard
    // mode.
    EXPECT_EQ(nameMeta(u"zezurerar:ZYN-Input-Mode"), "mode/undef");
    EXPECT_EQ(core->getInputModeMeta(), InputMode::DOCINPUTMODE_UNDEFINED);
}

TEST_F(HeadTest, DressingMakesATitleAndLowerCasesAWellFormedPageWithoutLeavingTheCaseChanged) {
    // This option is shared by the whole process. Upper case is chosen because dressing has to
    // switch it to lower for a while, so a missing restore would show.
    DOMImpl::getFormatOption()->setTagNameCaseType(FormatOption::TAGCASE_UPPER);
    load(std::string(kXhtmlDoctype) + "<HTML xmlns=\"http://www.w3.org/1999/xhtml\"><HEAD></HEAD>"
                                       "<BODY><P>x</P></BODY></HTML>");
    // Lower-casing applies to well-formed pages, so the test means nothing if the parser sees this
    // one otherwise.
    ASSERT_TRUE(doc->isWellFormed());
    core->dressUp(32);
    EXPECT_EQ(DOMImpl::getFormatOption()->getTagNameCaseType(), FormatOption::TAGCASE_UPPER);
    EXPECT_EQ(countOf(EID_TITLE), 1);
    // With upper case still set, the source text could show upper-case tags whatever the nodes
    // hold. Written as they are, the names show what dressing stored. It also leaves the shared
    // option in the state SetLowerCaseReportsThePreviousCase ends on.
    DOMImpl::getFormatOption()->setTagNameCaseType(FormatOption::TAGCASE_AS_WRITTEN);
    const std::string text = source();
    EXPECT_NE(text.find("<p>x</p>"), std::string::npos) << text;
    EXPECT_EQ(text.find("<P>"), std::string::npos) << text;
}

TEST_F(HeadTest, SetLowerCaseReportsThePreviousCase) {
    load("<html><body>x</body></html>");
    // The flag starts as the opposite of the expected answer, so a call that never wrote it would
    // fail the check.
    bool wasLower = true;
    ASSERT_TRUE(core->setLowerCase(true, wasLower));
    EXPECT_FALSE(wasLower);
    // The pair must be balanced: switching off brings back the case in force before, here as
    // written, and reports that lower case was on.
    ASSERT_TRUE(core->setLowerCase(false, wasLower));
    EXPECT_TRUE(wasLower);
    EXPECT_EQ(DOMImpl::getFormatOption()->getTagNameCaseType(), FormatOption::TAGCASE_AS_WRITTEN);
}

}  // namespace
