// The HEAD insertion helpers of the paste and drop code: style sheets linked (again: moved
// behind the others), typed links with their media type, script files imported once, and
// RDF elements collected from comments without moving another copy out at every call.
#include "docutil_fixture.h"

#include "document/ZynRdfUtil.h"
#include "document/ZynScriptInsertUtil.h"
#include "document/ZynStyleUtil.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/domutil/DomUtScr.h"
#include "platform/host/ViewHints.h"
#include "platform/site/ZOZUtil.h"
#include "platform/toolkit/Engineers.h"

#include <filesystem>

using docutil_test::DocUtilTest;
using docutil_test::narrow;

namespace {

// Collects in the order of the walk from the document element, which the tests on link order rely
// on. A page without a document element gives an empty list. The elements stay owned by the
// document, so the pointers are good only until the next page is loaded.
std::vector<Element*> all(Document* doc, int id) {
    std::vector<Element*> out;
    for (Node* n = doc->getDocumentElement(); n; n = doc->findNextNode(n, nullptr, false, false))
        if (n->isElement() && static_cast<Element*>(n)->getElementID() == id) out.push_back(static_cast<Element*>(n));
    return out;
}

// A host that answers the file chooser and records the CSS calls.
class CssHost : public docutil_test::LoadingHost {
public:
    // Left empty, this plays a user who cancels the chooser.
    CString chosenFile;
    std::vector<int> fileKinds;
    int refreshes = 0;
    // The arguments are kept, not just a count, so a test can tell "not called" from "called with
    // false".
    std::vector<bool> infoBar;
    CString GetFile(int kind, SiteIF*, const CString&, CWnd*) override {
        fileKinds.push_back(kind);
        return chosenFile;
    }
    void refreshCss(int, int) override { ++refreshes; }
    void showCssInfoBar(bool show) override { infoBar.push_back(show); }
};

class HeadUtils : public DocUtilTest {
protected:
    // absUrl is the base against which page addresses are resolved, so a.css in a link and
    // /site/dir/main.css from the chooser belong to the same folder.
    void SetUp() override {
        CDOMEngineer::install();
        cssHost.docUtil = &util;
        cssHost.absUrl = u"file:///site/dir/page.html";
    }
    // Each load makes a new document and toolbox, so the host has to be pointed at them again. The
    // load must come first, or the host would keep pointers to the previous page.
    void loadPage(const std::u16string& html) {
        load(html);
        cssHost.document = doc;
        cssHost.domUtil = domUtil.get();
        util.coreAdapter = &cssHost;
    }
    CssHost cssHost;
};

}  // namespace

TEST_F(HeadUtils, StyleSheetLinkedAgainMovesBehindTheOthers) {
    loadPage(u"<html><head><link rel=\"stylesheet\" href=\"a.css\"><link rel=\"stylesheet\" href=\"b.css\">"
             u"<title>t</title></head><body></body></html>");
    // The pointer is taken before the call so that the check below can prove the same element was
    // moved, not deleted and written anew.
    Element* a = all(doc, EID_LINK).at(0);
    CZynStyleUtil style;
    // The address is compared without case: A.CSS finds a.css, and the order a, b becomes b, a.
    // Behind the others its rules win over theirs where they are equally specific.
    EXPECT_TRUE(style.insertStyleLink(u"A.CSS", &cssHost, CZynStyleUtil::kStyleSheet));
    std::vector<Element*> links = all(doc, EID_LINK);
    ASSERT_EQ(links.size(), 2u);
    EXPECT_EQ(links[1], a);
    EXPECT_EQ(cssHost.cssModifiedCalls, 1);
    EXPECT_EQ(cssHost.refreshes, 1);
}

TEST_F(HeadUtils, NewStyleSheetGoesAfterTheLastLink) {
    loadPage(u"<html><head><link rel=\"stylesheet\" href=\"a.css\"><title>t</title></head><body></body></html>");
    CZynStyleUtil style;
    EXPECT_TRUE(style.insertStyleLink(u"css/b.css", &cssHost, CZynStyleUtil::kAlternateStyleSheet));
    std::vector<Element*> links = all(doc, EID_LINK);
    ASSERT_EQ(links.size(), 2u);
    // Being the next sibling places the new link directly behind the old one and before the TITLE,
    // not at the end of the HEAD.
    EXPECT_EQ(links[0]->getNextSibling(), links[1]);
    EXPECT_EQ(narrow(links[1]->getAttribute(u"REL")), "alternate stylesheet");
    EXPECT_EQ(narrow(links[1]->getAttribute(u"TYPE")), "text/css");
    EXPECT_EQ(narrow(links[1]->getAttribute(u"HREF")), "css/b.css");
    EXPECT_EQ(style.isStyleLinkExist(u"CSS/B.css", &cssHost, CZynStyleUtil::kAlternateStyleSheet), links[1]);
    // The kind takes part in the comparison. The same address linked as an alternate sheet is not
    // found as a plain one, so both can exist in a page.
    EXPECT_EQ(style.isStyleLinkExist(u"css/b.css", &cssHost, CZynStyleUtil::kStyleSheet), nullptr);
}

TEST_F(HeadUtils, TypedLinksCarryTheMediaTypeOfTheirExtension) {
    struct Case {
        const char* name;
        const char16_t* path;
        // Kept apart from the type because getAttribute gives an empty text for a missing
        // attribute too. Only hasAttribute shows that no empty TYPE was written.
        bool hasType;
        const char* type;
    } cases[] = {
        {"no extension", u"files/readme", false, ""},
        {"style sheet", u"files/x.css", true, "text/css"},
        {"unknown extension", u"files/x.zzqq", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh page for each case keeps the count at one link and leaves nothing from the case
        // before.
        loadPage(u"<html><head></head><body></body></html>");
        CZynStyleUtil style;
        EXPECT_TRUE(style.insertTypedLink(c.path, &cssHost));
        std::vector<Element*> links = all(doc, EID_LINK);
        ASSERT_EQ(links.size(), 1u);
        EXPECT_FALSE(links[0]->hasAttribute(u"REL"));
        EXPECT_EQ(narrow(links[0]->getAttribute(u"HREF")), narrow(std::u16string(c.path)));
        EXPECT_EQ(links[0]->hasAttribute(u"TYPE"), c.hasType);
        EXPECT_EQ(narrow(links[0]->getAttribute(u"TYPE")), c.type);
    }
    EXPECT_EQ(cssHost.cssModifiedCalls, 0);  // a typed link is no style sheet
}

TEST_F(HeadUtils, ChosenFileIsLinkedAndCancelLinksNothing) {
    loadPage(u"<html><head></head><body></body></html>");
    CZynStyleUtil style;
    // An empty address opens the file chooser. Its empty answer ends the call with false and
    // leaves the page untouched.
    EXPECT_FALSE(style.insertStyleLink(u"", &cssHost, CZynStyleUtil::kStyleSheet));
    EXPECT_TRUE(all(doc, EID_LINK).empty());
    cssHost.chosenFile = u"/site/dir/main.css";
    EXPECT_TRUE(style.insertStyleLink(u"", &cssHost, CZynStyleUtil::kStyleSheet));
    // The chooser was asked in both calls, the cancelled one included, and with the same kind of
    // file.
    EXPECT_EQ(cssHost.fileKinds, (std::vector<int>{7, 7}));
    ASSERT_EQ(all(doc, EID_LINK).size(), 1u);
    // The expected address is built with the same two conversions, path to URL and then
    // normalizing, because the chooser gives a file path and not an address.
    EXPECT_EQ(CString(all(doc, EID_LINK)[0]->getAttribute(u"HREF")),
              ZOZUtil::normalizeURL(nullptr, ZOZUtil::PCPathtoURL(u"/site/dir/main.css"), nullptr));
}

TEST_F(HeadUtils, InfoBarShownWhenTheOptionsAskForIt) {
    for (int option : {0, 1}) {
        SCOPED_TRACE(option);
        COptionEngineer::install().autoCssInfoBar = option;
        // The host outlives the loop pass, so a record from the pass before would otherwise count
        // here.
        cssHost.infoBar.clear();
        // The page is loaded again too, since a second insert into the same page would find a.css
        // already linked and take the moving path.
        loadPage(u"<html><head></head><body></body></html>");
        EXPECT_TRUE(CZynStyleUtil().insertStyleLink(u"a.css", &cssHost, CZynStyleUtil::kStyleSheet));
        EXPECT_EQ(cssHost.infoBar, option ? std::vector<bool>{true} : std::vector<bool>{});
    }
}

TEST_F(HeadUtils, WithoutToolboxNothingIsLinkedOrImported) {
    loadPage(u"<html><head></head><body></body></html>");
    // Cleared after loadPage, which sets it at every load.
    cssHost.domUtil = nullptr;
    EXPECT_FALSE(CZynStyleUtil().insertStyleLink(u"a.css", &cssHost, 1));
    EXPECT_EQ(CZynStyleUtil().isStyleLinkExist(u"a.css", &cssHost, 1), nullptr);
    EXPECT_EQ(CZynScriptInsertUtil().importScriptToHead(&cssHost, u"/no.js", true), nullptr);
    // A null host is answered the same way as a host without a toolbox.
    EXPECT_FALSE(CZynStyleUtil().insertStyleLink(u"a.css", nullptr, 1));
}

namespace {

class ImportScript : public HeadUtils {
protected:
    void SetUp() override {
        // The host has to be wired first, because loadPage at the end of this method relies on it.
        HeadUtils::SetUp();
        // The object's address in the name gives each running test a folder of its own, which
        // TearDown can remove whole.
        dir = std::filesystem::temp_directory_path() /
              ("zyn-import-" + std::to_string(reinterpret_cast<std::uintptr_t>(this)));
        std::filesystem::create_directories(dir);
        file = dir / "menu.js";
        // The text outside ASCII is written as UTF-8 bytes, so the import test also shows that the
        // file is decoded and not copied byte by byte.
        docutil_test::writeFile(file, "var menu = \"\xE3\x83\xA1\xE3\x83\x8B\xE3\x83\xA5\xE3\x83\xBC\";\n");
        path = CString::fromUtf8(file.string());
        loadPage(u"<html><head><title>t</title></head><body><p>ab</p></body></html>");
    }
    void TearDown() override {
        HeadUtils::TearDown();
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path dir;
    std::filesystem::path file;
    CString path;
};

}  // namespace

TEST_F(ImportScript, SameFileIntoHeadTwiceLeavesOneScript) {
    CZynScriptInsertUtil scripts;
    Element* script = scripts.importScriptToHead(&cssHost, path, true);
    ASSERT_NE(script, nullptr);
    EXPECT_EQ(script->getParentNode(), doc->getHEADElement());
    EXPECT_EQ(DomUtScr::getScriptText(script), CString(u"var menu = \"\u30E1\u30CB\u30E5\u30FC\";\n"));
    // Null here means that the HEAD already holds this script, not that reading failed.
    // MissingFileImportsNothing gets null as well, so a caller cannot tell the two apart by the
    // result.
    EXPECT_EQ(scripts.importScriptToHead(&cssHost, path, true), nullptr);
    EXPECT_EQ(all(doc, EID_SCRIPT).size(), 1u);
    // Exactly one update was sent, so the refused second import did not redraw the view.
    EXPECT_EQ(cssHost.hints(), std::vector<LPARAM>{VIEWHINT_EDIT | VIEWHINT_CONTENT});
}

TEST_F(ImportScript, AtTheCaret) {
    // The caret stands between a and b. The script must end up inside the P, so the insertion goes
    // into the middle of its text.
    doc->setLayoutCursor(all(doc, EID_P).at(0)->getFirstChild(), 1);
    Element* script = CZynScriptInsertUtil().importScriptAtCursor(&cssHost, path, false);
    ASSERT_NE(script, nullptr);
    EXPECT_EQ(script->getParentNode(), all(doc, EID_P).at(0));
    EXPECT_FALSE(DomUtScr::getScriptText(script).IsEmpty());
    // The last argument was false this time, and no view update is sent. With true, the HEAD
    // import above sends one.
    EXPECT_TRUE(cssHost.updates.empty());
}

TEST_F(ImportScript, MissingFileImportsNothing) {
    // The whole source is compared, so an empty SCRIPT left behind by a failed read would show.
    const std::u16string before = doc->getSource();
    EXPECT_EQ(CZynScriptInsertUtil().importScriptToHead(&cssHost, u"/no/such/file.js", true), nullptr);
    EXPECT_EQ(doc->getSource(), before);
}

TEST_F(ImportScript, ScriptReferenceThroughTheDocumentHelper) {
    CZynScriptInsertUtil scripts;
    Element* script = scripts.insertScriptToHead(&cssHost, u"js/a.js", u"", false);
    ASSERT_NE(script, nullptr);
    // A reference that exists is handed back, whatever the case of its address, while
    // importScriptToHead answers null for a script it already has.
    EXPECT_EQ(scripts.insertScriptToHead(&cssHost, u"JS/a.js", u"", false), script);
    EXPECT_EQ(all(doc, EID_SCRIPT).size(), 1u);
}

namespace {

class Rdf : public testing::Test {
protected:
    // The fixture owns the page. A test that stops at a failed ASSERT still has it deleted here.
    void TearDown() override {
        if (doc) DOMImpl::deleteDocument(doc);
    }
    std::vector<std::string> collect(bool lookInComments, Node* start = nullptr) {
        CTypedPtrArray<CPtrArray, Element*> found;
        // A new helper is made for each call, so nothing is remembered between calls except what
        // the page itself holds. With a null start node the search covers the whole page.
        CZynRdfUtil rdf(doc);
        const int n = rdf.getRDFElements(start, u"rdf:RDF", lookInComments, found);
        EXPECT_EQ(n, found.GetSize());
        std::vector<std::string> ids;
        for (int i = 0; i < found.GetSize(); ++i) ids.push_back(narrow(found[i]->getAttribute(u"id")));
        return ids;
    }
    Document* doc = nullptr;
};

}  // namespace

TEST_F(Rdf, ElementsInACommentAreMovedOutOnce) {
    doc = docutil_test::parsePage(
        u"<html><body><!-- <rdf:RDF id=\"one\"></rdf:RDF><rdf:RDF id=\"two\"></rdf:RDF> --><p>x</p></body></html>");
    EXPECT_EQ(collect(false), std::vector<std::string>{});
    // The order is reversed because each element lands directly behind the comment: "one" goes in
    // first, then "two" is put before it.
    EXPECT_EQ(collect(true), (std::vector<std::string>{"two", "one"}));
    const std::u16string after = doc->getSource();
    Node* comment = doc->getBODYElement()->getFirstChild();
    ASSERT_EQ(comment->getNodeType(), Node::COMMENT_NODE);
    EXPECT_EQ(narrow(static_cast<Element*>(comment->getNextSibling())->getAttribute(u"id")), "two");
    // Called again: the same two, and the page as it was.
    EXPECT_EQ(collect(true), (std::vector<std::string>{"two", "one"}));
    // The comment still holds both elements in its text. The call recognizes the copies behind it
    // and does not open it again, otherwise the page would grow by two elements each time.
    EXPECT_EQ(doc->getSource(), after);
    EXPECT_EQ(collect(false), (std::vector<std::string>{"two", "one"}));
}

TEST_F(Rdf, PageElementsAndAChangedCopy) {
    // The page's own element is spelled RDF:rdf and still found, so names are compared without
    // case. The first comment only mentions the name and yields nothing.
    doc = docutil_test::parsePage(u"<html><body><RDF:rdf id=\"page\"></RDF:rdf><!-- rdf:RDF mentioned, none here -->"
                                  u"<!-- <rdf:RDF id=\"c\"></rdf:RDF> --><rdf:RDF id=\"c\" class=\"edited\"></rdf:RDF>"
                                  u"</body></html>");
    // The element after the second comment differs from the comment's: the comment is opened.
    EXPECT_EQ(collect(true), (std::vector<std::string>{"page", "c", "c"}));
    // The first call put an unchanged copy behind the comment, so the comment now counts as opened
    // and the result stays at three.
    EXPECT_EQ(collect(true), (std::vector<std::string>{"page", "c", "c"}));
}

TEST_F(Rdf, StartNodeIsIncluded) {
    doc = docutil_test::parsePage(u"<html><body><rdf:RDF id=\"a\"><rdf:RDF id=\"b\"></rdf:RDF></rdf:RDF>"
                                  u"<rdf:RDF id=\"c\"></rdf:RDF></body></html>");
    Node* start = doc->getBODYElement()->getFirstChild();
    // Only the start node and what lies inside it are searched: "b" is nested and found, "c" is a
    // sibling and left out.
    EXPECT_EQ(collect(false, start), (std::vector<std::string>{"a", "b"}));
    CTypedPtrArray<CPtrArray, Element*> found;
    // Without a document there is nothing to search, and the count is 0 even with comments
    // included.
    EXPECT_EQ(CZynRdfUtil(nullptr).getRDFElements(nullptr, u"rdf:RDF", true, found), 0);
}
