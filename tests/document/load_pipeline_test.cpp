// Page loading: what the host is told, the document the load makes or fills, PHP
// fragments, framesets, frame loops (the open page is never lost) and parse errors (a fresh
// load with the outside validator bound: tests/checking/load_validator_test.cpp).
#include "load_fixture.h"

#include "document/QelDocUtilCore.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/site/SiteIF.h"
#include "platform/windows/Services.h"

namespace load_test {
namespace {

const char* const kPage = "<html><head><title>t</title></head><body><p>new page</p></body></html>";
const char* const kSelfLoop =
    "<html><frameset cols=\"*\"><frame src=\"page.html\"></frameset></html>";

// The search returns the number of elements found, and that is the count; the list is needed only
// for the call.
int countOf(Document* d, int elementId) {
    DomUtil toolbox(d);
    ZynElementArray list;
    return toolbox.getElementByTagId(list, elementId, false, nullptr);
}

using Pipeline = LoadTest;

// The load takes over the file time made with new: the test keeps no pointer to free it, even
// though nothing is loaded and the host hears of no begin or end.
TEST_F(Pipeline, NothingIsLoadedWithoutOptionsAndTheFileTimeIsDeleted) {
    COptionEngineer::uninstall();
    hostDocument("<p>old</p>");
    EXPECT_FALSE(util.loadHtmlDocument(CString(u"x.html"), kPage, (unsigned long)std::strlen(kPage),
                                       new SiteTimeIF(5), nullptr, false, false, false, false));
    EXPECT_EQ(host.beginLoads, 0);
    EXPECT_EQ(host.endLoads, 0);
    EXPECT_EQ(u8(bodyText()), "old");
}

// A reload fills the document already open instead of making another, so pointers to it stay good.
// The modified mark is set beforehand to show that loading does not clear it.
TEST_F(Pipeline, ReloadReplacesThePageOfTheSameDocument) {
    Document* d = hostDocument("<p>old</p>");
    host.modified = true;
    ASSERT_TRUE(loadBytes(kPage, u"file:///site/page.html", true));
    EXPECT_EQ(host.document, d);
    EXPECT_EQ(u8(bodyText()), "new page");
    EXPECT_TRUE(host.cssInits.empty()) << "a reload updates the style sheets instead";
    EXPECT_TRUE(host.modified) << "a page modified before stays modified";
    EXPECT_EQ(host.fileTimes, 0) << "no time is made for a reload";
}

// The refusal comes after the load has begun, so the old content, and the charsets told to the
// host, must be put back.
TEST_F(Pipeline, RefusedReloadKeepsThePreviousPage) {
    Document* d = hostDocument("<html><head><title>old</title></head><body><p>previous</p></body></html>");
    d->wellFormed(false);
    // All three are set to EUC-JP while the new bytes are UTF-8, so a charset left over from the
    // refused page would show.
    host.charset = host.inputCharset = host.outCharset = CodeConv::CHARSET_EUC_JP;
    host.absUrl = u"file:///site/page.html";
    EXPECT_FALSE(loadBytes(encode(kSelfLoop, CodeConv::CHARSET_UTF8), u"file:///site/page.html", true));
    EXPECT_EQ(host.document, d);
    EXPECT_EQ(u8(bodyText()), "previous");
    EXPECT_EQ(countOf(d, EID_FRAMESET), 0);
    EXPECT_EQ(host.charset, CodeConv::CHARSET_EUC_JP);
    EXPECT_EQ(host.inputCharset, CodeConv::CHARSET_EUC_JP);
    EXPECT_EQ(host.outCharset, CodeConv::CHARSET_EUC_JP);
    EXPECT_EQ(ui.boxes().GetSize(), 1) << "the user is told of the loop";
    EXPECT_EQ(host.beginLoads, 1);
    // Begin and end stay paired even when the page is refused.
    EXPECT_EQ(host.endLoads, 1);
    EXPECT_TRUE(host.dressings.empty());
    // The kept page is whole: it can be edited and written.
    EXPECT_NE(u8(d->getSource()).find("<p>previous</p>"), std::string::npos);
}

// Three starting points: no document, where the one made is dropped and never adopted; an open
// page, which comes back with its text; and an empty document, which must not keep parts of the
// refused page.
TEST_F(Pipeline, RefusedFreshLoadDropsTheDocumentItMadeOrGivesBackTheOpenOne) {
    host.absUrl = u"file:///site/page.html";
    EXPECT_FALSE(loadBytes(kSelfLoop));
    EXPECT_EQ(host.document, nullptr);
    EXPECT_TRUE(host.adopted.empty());
    EXPECT_EQ(host.endLoads, 1);

    Document* d = hostDocument("<p>open page</p>");
    EXPECT_FALSE(loadBytes(kSelfLoop));
    EXPECT_EQ(host.document, d);
    EXPECT_EQ(u8(bodyText()), "open page");

    // An empty page the host gave stays empty.
    Document* empty = hostDocument();
    EXPECT_FALSE(loadBytes(kSelfLoop));
    EXPECT_EQ(host.document, empty);
    EXPECT_EQ(empty->getFirstChild(), nullptr);
}

// The added frameset becomes the last child of HTML, with COLS at 100%. A page that brings its own
// frameset keeps just that one, so the count stays at 1 and not 2.
TEST_F(Pipeline, MakeFramesetAddsAFramesetOnlyToPagesWithoutFrames) {
    Document* d = hostDocument();
    ASSERT_TRUE(loadBytes(kPage, u"file:///site/page.html", false, true));
    ASSERT_EQ(countOf(d, EID_FRAMESET), 1);
    Element* html = d->getHTMLElement();
    ASSERT_NE(html->getLastChild(), nullptr);
    ASSERT_TRUE(html->getLastChild()->isElement());
    auto* frameset = static_cast<Element*>(html->getLastChild());
    EXPECT_EQ(frameset->getElementID(), EID_FRAMESET);
    EXPECT_EQ(u8(frameset->getAttribute(u"COLS")), "100%");

    const char* withFrame = "<html><frameset rows=\"*\"><frame src=\"menu.html\"></frameset></html>";
    ASSERT_TRUE(loadBytes(withFrame, u"file:///site/page.html", false, true));
    EXPECT_EQ(countOf(d, EID_FRAMESET), 1);
    EXPECT_EQ(countOf(d, EID_FRAME), 1);
}

// The parser still builds HTML, HEAD and BODY around the fragment, but marks their tags as
// omitted. That is why the source comes out equal to the input, and dressing it up would write
// tags into a file meant for inclusion.
TEST_F(Pipeline, PhpFragmentEndsInsideBodyWithItsTagsOmittedAndIsNeverDressed) {
    hostDocument();
    host.pathName = u"/site/part.php";
    const std::string fragment = "<?php echo 'part'; ?>\n";
    ASSERT_TRUE(loadBytes(fragment, u"file:///site/part.php"));
    Element* body = host.document->getBODYElement();
    ASSERT_NE(body, nullptr);
    ASSERT_NE(body->getFirstChild(), nullptr);
    EXPECT_EQ(body->getFirstChild()->getNodeType(), Node::PROCESSING_INSTRUCTION_NODE);
    EXPECT_FALSE(host.document->getHTMLElement()->hasStartTag());
    EXPECT_FALSE(host.document->getHEADElement()->hasStartTag());
    EXPECT_FALSE(body->hasStartTag());
    EXPECT_EQ(source(), fragment);
    EXPECT_TRUE(CQelHTMLDocUtilLoadPeer::phpFragment(util));
    EXPECT_FALSE(CQelHTMLDocUtilLoadPeer::dressUp(util));
    EXPECT_TRUE(host.dressings.empty());

    // A later ordinary page is no fragment, and the HEAD stays undressed for good.
    host.pathName = u"/site/page.php";
    // The paragraph after the PHP block makes this an ordinary page, although the file is still
    // PHP.
    ASSERT_TRUE(loadBytes("<?php echo 1; ?>\n<p>page</p>", u"file:///site/page.php"));
    EXPECT_FALSE(CQelHTMLDocUtilLoadPeer::phpFragment(util));
    EXPECT_FALSE(CQelHTMLDocUtilLoadPeer::dressUp(util));
    EXPECT_TRUE(host.dressings.empty());
}

// The same kind of block counts as a fragment or not by the file's extension. The host's path is
// looked at first and the URL only when the path is empty; upper case is accepted in both the
// extension and the tag.
TEST_F(Pipeline, PhpBlockIsAFragmentOnlyInAPhpFile) {
    hostDocument();
    host.pathName = u"/site/part.html";
    ASSERT_TRUE(loadBytes("<?php echo 'part'; ?>\n", u"file:///site/part.html"));
    EXPECT_FALSE(CQelHTMLDocUtilLoadPeer::phpFragment(util));
    EXPECT_TRUE(CQelHTMLDocUtilLoadPeer::dressUp(util));
    // Without a path the URL's extension counts.
    host.pathName.Empty();
    ASSERT_TRUE(loadBytes("<?PHP echo 'part'; ?>", u"file:///site/part.PHP"));
    EXPECT_TRUE(CQelHTMLDocUtilLoadPeer::phpFragment(util));

    EXPECT_TRUE(util.isPHPFragment(u"<?php"));
    EXPECT_FALSE(util.isPHPFragment(u"<?ph"));
    EXPECT_FALSE(util.isPHPFragment(nullptr));
    EXPECT_EQ(util.getPHPFragmentNode(nullptr), nullptr);
}

// A TD directly in BODY is a fatal error. Three loads of it show the three outcomes: corrected
// with a message and marked modified, reported and left alone, or corrected silently.
TEST_F(Pipeline, FatalErrorsAreCorrectedAndMarkThePageModifiedUnlessReported) {
    CZynTktDialogEngineer& dialogs = CZynTktDialogEngineer::install();
    const char* fatal = "<html><body><td>x</td></body></html>";
    Document* d = hostDocument();
    ASSERT_TRUE(loadBytes(fatal));
    EXPECT_TRUE(host.modified);
    // Correction removes the error, so asking afterwards finds none; in the reported case below it
    // is still there.
    EXPECT_FALSE(util.isFatalErrorExist());
    EXPECT_EQ(host.dressings.size(), 1u);
    ASSERT_EQ(ui.boxes().GetSize(), 1);
    EXPECT_EQ(ui.boxes()[0].id, 1631u);

    // Reported instead: the page is left as it is, undressed.
    host.modified = false;
    host.dressings.clear();
    options->showLoadErrors = 1;
    ASSERT_TRUE(loadBytes(fatal));
    EXPECT_EQ(host.document, d);
    EXPECT_FALSE(host.modified);
    EXPECT_TRUE(util.isFatalErrorExist());
    EXPECT_TRUE(host.dressings.empty());
    EXPECT_EQ(dialogs.errorDlgShowCount, 1);

    // In region-edit mode errors are corrected without a word.
    host.regionEditMode = true;
    ui.clear();
    ASSERT_TRUE(loadBytes(fatal));
    EXPECT_FALSE(util.isFatalErrorExist());
    EXPECT_EQ(ui.boxes().GetSize(), 0);
}

TEST_F(Pipeline, ErrorsOfThePreviousPageGoWithIt) {
    // The old page's errors go with it: a clean new page is not corrected.
    CZynTktDialogEngineer::install();
    Document* d = hostDocument("<html><body><td>x</td></body></html>");
    // Without an error in the old page the test would prove nothing, so this is checked before the
    // reload.
    ASSERT_TRUE(util.isFatalErrorExist());
    ASSERT_TRUE(loadBytes(kPage, u"file:///site/page.html", true));
    EXPECT_EQ(host.document, d);
    EXPECT_FALSE(host.modified);
    EXPECT_EQ(ui.boxes().GetSize(), 0);
}

}  // namespace
}  // namespace load_test
