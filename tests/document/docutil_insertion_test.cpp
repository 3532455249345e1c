// The host's insertion commands: elements at the caret (a P made first where BODY holds the
// caret, BDO's direction), links merged with equal neighbours, a file's HTML with the error
// check, scripts through the script dialog, comments through the attribute books, and table
// rows and columns with the catalogue's style classes.
#include "docutil_fixture.h"

#include "document/HTMLRange.h"
#include "platform/common/VykCommon.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/domutil/DomUtScr.h"
#include "platform/host/BookshopIF.h"
#include "platform/host/ScriptDialogIF.h"
#include "platform/host/ViewHints.h"
#include "platform/toolkit/Engineers.h"
#include "platform/windows/Resources.h"

#include <cctype>
#include <filesystem>

using docutil_test::DocUtilTest;
using docutil_test::narrow;

namespace {

// The tests compare whole hint vectors with this value, so they fix how often a command refreshed
// the views as well as how: one element means exactly one refresh.
constexpr LPARAM kEditContent = VIEWHINT_EDIT | VIEWHINT_CONTENT;

// Tags match whatever their case, as the pages write them in lower case and the tests ask for "P"
// or "TD". Gives null when nothing matches; many callers use the result at once, so the page they
// load must hold the tag.
Element* first(Document* doc, const char16_t* tag) {
    for (Node* n = doc->getDocumentElement(); n; n = doc->findNextNode(n, nullptr, false, false))
        if (n->isElement() && CString(static_cast<Element*>(n)->getTagName()).CompareNoCase(tag) == 0)
            return static_cast<Element*>(n);
    return nullptr;
}

int count(Document* doc, const char16_t* tag) {
    int n = 0;
    for (Node* node = doc->getDocumentElement(); node; node = doc->findNextNode(node, nullptr, false, false))
        if (node->isElement() && CString(static_cast<Element*>(node)->getTagName()).CompareNoCase(tag) == 0) ++n;
    return n;
}

// BODY's markup in lower case (new elements are written with the serialiser's tag case).
std::string body(Document* doc) {
    std::string text = narrow(doc->getBODYElement()->getInnerSource());
    // Text and attribute values are lowered along with the tags, which is why a link inserted as
    // "NEW" is expected as "new".
    for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

class Insertion : public DocUtilTest {
protected:
    void SetUp() override { host.docUtil = &util; }
};

}  // namespace

TEST_F(Insertion, BdoGetsLeftToRightDirection) {
    load(u"<html><body><p>ab</p></body></html>");
    doc->setLayoutCursor(first(doc, u"P")->getFirstChild(), 1);
    Element* bdo = util.insertElement(EID_BDO, true);
    ASSERT_NE(bdo, nullptr);
    EXPECT_EQ(narrow(bdo->getAttribute(u"DIR")), "ltr");
    EXPECT_EQ(bdo->getParentNode(), first(doc, u"P"));
    EXPECT_EQ(host.hints(), std::vector<LPARAM>{kEditContent});
}

TEST_F(Insertion, EmptyTextUnderBodyIsWrappedInAParagraphFirst) {
    load(u"<html><body></body></html>");
    Element* bodyElement = doc->getBODYElement();
    // An empty text node directly under BODY, with the caret in it, is the state that needs a P
    // first: the caret has a node of its own but no paragraph around it.
    Text* empty = doc->createTextNode(u"");
    bodyElement->appendChild(empty);
    doc->setLayoutCursor(empty, 0);
    Element* em = util.insertElement(EID_EM, false);
    ASSERT_NE(em, nullptr);
    ASSERT_NE(empty->getParentNode(), bodyElement);
    EXPECT_EQ(static_cast<Element*>(empty->getParentNode())->getElementID(), EID_P);
    EXPECT_TRUE(static_cast<Element*>(empty->getParentNode())->isAncestorOf(em) ||
                em->getParentNode() == empty->getParentNode());
    EXPECT_TRUE(host.updates.empty());  // no refresh without update
}

TEST_F(Insertion, WithoutToolboxNothingIsInserted) {
    load(u"<html><body><p>ab</p></body></html>");
    host.domUtil = nullptr;
    EXPECT_EQ(util.insertElement(EID_BDO, true), nullptr);
    EXPECT_EQ(util.insertLink(u"a.html", u"x", true), nullptr);
    // The row and column commands return nothing, so for them the empty update list at the end has
    // to show that they did nothing.
    util.insertRows(0, 1);
    util.insertCols(0, 1);
    EXPECT_FALSE(util.attachTableStyleClass());
    EXPECT_TRUE(host.updates.empty());
}

// The new link is merged with the equal links beside it, and only with them.
TEST_F(Insertion, LinkMergesWithEqualNeighbours) {
    // Offsets count the children of the P, not letters. With a single link in it, 0 is before the
    // link and 1 behind it. In the third case the children are link, text, link, so 1 lies between
    // the first link and "|": the new link joins the first, and the text keeps the second one
    // apart.
    struct Case {
        const char* name;
        const char16_t* page;
        int caretOffset;  // child offset in the P
        const char* bodyAfter;
    } cases[] = {
        {"equal link before", u"<p><a href=\"x.html\">ab</a></p>", 1, "<p><a href=\"x.html\">abnew</a></p>"},
        {"equal link after", u"<p><a href=\"x.html\">ab</a></p>", 0, "<p><a href=\"x.html\">newab</a></p>"},
        {"a text between stops", u"<p><a href=\"x.html\">ab</a>|<a href=\"x.html\">cd</a></p>", 1,
         "<p><a href=\"x.html\">abnew</a>|<a href=\"x.html\">cd</a></p>"},
        {"other href stops", u"<p><a href=\"y.html\">ab</a></p>", 1,
         "<p><a href=\"y.html\">ab</a><a href=\"x.html\">new</a></p>"},
        {"more attributes stop", u"<p><a href=\"x.html\" target=\"_top\">ab</a></p>", 1,
         "<p><a href=\"x.html\" target=\"_top\">ab</a><a href=\"x.html\">new</a></p>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // load() deletes the document of the case before, so no node pointer may be carried from
        // one round to the next.
        load(std::u16string(u"<html><body>") + c.page + u"</body></html>");
        doc->setLayoutCursor(first(doc, u"P"), c.caretOffset);
        Element* link = util.insertLink(u"x.html", u"NEW", true);
        ASSERT_NE(link, nullptr);
        EXPECT_EQ(body(doc), c.bodyAfter);
    }
}

TEST_F(Insertion, LinkMergesOnBothSidesWhenBothAreNeighbours) {
    load(u"<html><body><p><a href=\"x.html\">ab</a><a href=\"x.html\">cd</a></p></body></html>");
    Element* p = first(doc, u"P");
    // Offset 1 is between the two links, so the new one touches an equal link on either side;
    // "ab", "NEW" and "cd" end up in one A, in that order.
    doc->setLayoutCursor(p, 1);
    Element* link = util.insertLink(u"x.html", u"NEW", false);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(body(doc), "<p><a href=\"x.html\">abnewcd</a></p>");
    EXPECT_EQ(count(doc, u"A"), 1);
}

namespace {

// A host whose file chooser answers a text that it inserts at the caret.
class FileHost : public docutil_test::LoadingHost {
public:
    CString fileText;
    bool fileAnswer = true;
    bool getFileString(CString& text, const char16_t*) override {
        text = fileText;
        return fileAnswer;
    }
    // Takes the caret's node, or its parent when the caret is in a text, since a text cannot hold
    // children, and lets the document build the nodes there. Without such a node it inserts
    // nothing and returns null. The unnamed arguments have no effect.
    Node* insertSubTree(const char16_t* text, int length, const CString&, bool, bool, bool, bool) override {
        Node* at = nullptr;
        int offset = 0;
        document->getLayoutCursor(at, offset);
        Node* parent = at && at->isText() ? at->getParentNode() : at;
        return parent ? document->createNodes(text, length, parent, true) : nullptr;
    }
};

class InsertFile : public DocUtilTest {
protected:
    void SetUp() override {
        fileHost.docUtil = &util;
    }
    void loadPage(const std::u16string& html) {
        // load() has to come first because it points the helper at the base fixture's host; the
        // lines below then redirect the helper to fileHost and give that host the same page and
        // toolbox.
        load(html);
        fileHost.document = doc;
        fileHost.domUtil = domUtil.get();
        util.coreAdapter = &fileHost;
    }
    void TearDown() override {
        util.coreAdapter = nullptr;
        DocUtilTest::TearDown();
    }
    FileHost fileHost;
};

}  // namespace

TEST_F(InsertFile, InsertsTheTextAndKeepsTheCaret) {
    loadPage(u"<html><body><p>ab</p></body></html>");
    Node* text = first(doc, u"P")->getFirstChild();
    doc->setLayoutCursor(text, 1);
    fileHost.fileText = u"<b>x</b>";
    util.insertFile();
    EXPECT_EQ(count(doc, u"B"), 1);
    int offset = -1;
    // Inserting changes the nodes around the caret, yet the caret has to be back in the very same
    // text node at offset 1.
    EXPECT_EQ(doc->getLayoutCursor(&offset), text);
    EXPECT_EQ(offset, 1);
    EXPECT_EQ(fileHost.hints(), std::vector<LPARAM>{kEditContent});
}

TEST_F(InsertFile, NoFileChangesNothing) {
    loadPage(u"<html><body><p>ab</p></body></html>");
    fileHost.fileAnswer = false;
    util.insertFile();
    EXPECT_TRUE(fileHost.updates.empty());
}

namespace {

// The script dialog of the tests: ends as told and records how it was made.
struct ScriptDialogScript {
    int result = IDOK;
    bool deleteRequest = false;
    Element* replacement = nullptr;
    int made = 0;
    int deleted = 0;
    Element* given = nullptr;
    bool isNew = false;
    int kind = 0;
};
// The dialog factory is registered as a plain function pointer and cannot carry the fixture with
// it, so it reaches the running test's record through this pointer. SetUp sets it and TearDown
// clears it; it must be valid whenever a dialog is made, run or deleted.
ScriptDialogScript* scriptDialog = nullptr;

class FakeScriptDialog : public CZynScriptDialogIF {
public:
    ~FakeScriptDialog() override { ++scriptDialog->deleted; }
    INT_PTR DoModal() override { return scriptDialog->result; }
    bool isDeleteRequested() const override { return scriptDialog->deleteRequest; }
    Element* getReplacementElement() const override { return scriptDialog->replacement; }
};

// The function is registered as a void*, so the compiler cannot check its signature: parameters
// and return type must agree with the type the caller casts it back to. The caller has to delete
// the dialog it gets.
CZynScriptDialogIF* makeScriptDialog(CZynCoreAdapterIF*, Element* script, bool isNew, int, int kind, int) {
    ++scriptDialog->made;
    scriptDialog->given = script;
    scriptDialog->isNew = isNew;
    scriptDialog->kind = kind;
    return new FakeScriptDialog();
}

class ScriptDialog : public Insertion {
protected:
    void SetUp() override {
        Insertion::SetUp();
        scriptDialog = &script;
        CZynDllFunctionEngineer::install().registerDialog(ZYN_DIALOG_SCRIPT, reinterpret_cast<void*>(&makeScriptDialog));
    }
    void TearDown() override {
        scriptDialog = nullptr;
        Insertion::TearDown();
    }
    ScriptDialogScript script;
};

}  // namespace

TEST_F(ScriptDialog, AcceptedNewScriptIsInserted) {
    load(u"<html><body><p>ab</p></body></html>");
    doc->setLayoutCursor(first(doc, u"P")->getFirstChild(), 1);
    util.insertScript(EID_SCRIPT);
    EXPECT_EQ(script.made, 1);
    EXPECT_EQ(script.deleted, 1);
    EXPECT_TRUE(script.isNew);
    EXPECT_EQ(script.kind, EID_SCRIPT);
    EXPECT_EQ(count(doc, u"SCRIPT"), 1);
    // The element shown to the dialog is itself put into the page, not a copy of it.
    EXPECT_EQ(first(doc, u"SCRIPT"), script.given);
    EXPECT_FALSE(host.updates.empty());
}

TEST_F(ScriptDialog, CancelOrDeleteRequestLeavesThePageAsItWas) {
    // A delete request comes with IDOK, so the result code alone does not say whether to insert;
    // for a new script the request has to count the same as cancelling.
    for (bool cancel : {true, false}) {
        SCOPED_TRACE(cancel ? "cancel" : "delete request");
        load(u"<html><body><p>ab</p></body></html>");
        const std::u16string before = doc->getSource();
        doc->setLayoutCursor(first(doc, u"P")->getFirstChild(), 1);
        script.result = cancel ? IDCANCEL : IDOK;
        script.deleteRequest = !cancel;
        host.updates.clear();
        util.insertScript(EID_SCRIPT);
        EXPECT_EQ(doc->getSource(), before);
        EXPECT_TRUE(host.updates.empty());
    }
}

TEST_F(ScriptDialog, ReplacementIsInsertedInPlaceOfTheScript) {
    load(u"<html><body><p>ab</p></body></html>");
    doc->setLayoutCursor(first(doc, u"P")->getFirstChild(), 1);
    Element* noscript = doc->createDefElement(EID_NOSCRIPT);
    script.replacement = noscript;
    util.insertScript(EID_SCRIPT);
    EXPECT_EQ(count(doc, u"SCRIPT"), 0);
    EXPECT_NE(noscript->getParentNode(), nullptr);
}

TEST_F(ScriptDialog, ExistingScriptIsEditedAndDeletedOnRequest) {
    load(u"<html><body><p>ab<script>var a;</script></p></body></html>");
    Element* existing = first(doc, u"SCRIPT");
    doc->setLayoutCursor(existing, 0);
    script.deleteRequest = true;
    util.insertScript(116);  // a server script is looked up as a SCRIPT
    EXPECT_EQ(script.given, existing);
    EXPECT_FALSE(script.isNew);
    // The dialog is told EID_SCRIPT although 116 was asked for, so the kind is mapped before the
    // dialog is made.
    EXPECT_EQ(script.kind, EID_SCRIPT);
    EXPECT_EQ(count(doc, u"SCRIPT"), 0);
    // Deleting an existing script changes the page and refreshes it once, unlike a delete request
    // for a new script, which leaves nothing to refresh.
    EXPECT_EQ(host.hints(), std::vector<LPARAM>{kEditContent});
}

TEST_F(Insertion, ScriptDialogMissingDoesNothing) {
    load(u"<html><body><p>ab</p></body></html>");
    const std::u16string before = doc->getSource();
    doc->setLayoutCursor(first(doc, u"P")->getFirstChild(), 1);
    util.insertScript(EID_SCRIPT);
    EXPECT_EQ(doc->getSource(), before);
}

namespace {

class Book : public eAttr::Ai::BookCore {
public:
    explicit Book(bool accept) : accept_(accept) {}
    bool edit(CWnd*) override { return accept_; }

private:
    bool accept_;
};

// Records what the helper wants edited: the target node of the range, and the node at its end,
// where the caret is expected. openBook creates a Book that closeBook deletes, so the closed
// counter shows whether the helper gave it back.
class Bookshop : public eAttr::BookshopIF {
public:
    explicit Bookshop(bool accept) : accept_(accept) {}
    eAttr::Ai::BookCore* openBook(eAttr::HTMLRange range) override {
        target = range.getTargetNode();
        caret = range.getEnd().getNode();
        return new Book(accept_);
    }
    void closeBook(eAttr::Ai::BookCore* book) override {
        ++closed;
        delete book;
    }
    Node* target = nullptr;
    Node* caret = nullptr;
    int closed = 0;

private:
    bool accept_;
};

}  // namespace

TEST_F(Insertion, CommentThroughTheBook) {
    for (bool accept : {true, false}) {
        SCOPED_TRACE(accept ? "accepted" : "cancelled");
        load(u"<html><body><p>ab</p></body></html>");
        Node* text = first(doc, u"P")->getFirstChild();
        doc->setLayoutCursor(text, 1);
        auto* shop = new Bookshop(accept);
        util.setBookshop(shop);
        const std::u16string before = doc->getSource();
        Comment* comment = util.createComment(nullptr);
        // Holds in both rounds: the book has to be closed after a cancelled edit too, or it would
        // leak.
        EXPECT_EQ(shop->closed, 1);
        EXPECT_EQ(shop->caret, text);
        EXPECT_EQ(comment != nullptr, accept);
        if (comment) {
            EXPECT_EQ(shop->target, comment);
            EXPECT_EQ(comment->getParentNode(), nullptr);  // not inserted here
        }
        EXPECT_EQ(doc->getSource(), before);
        util.setBookshop(nullptr);
    }
}

namespace {

class TableLines : public Insertion {
protected:
    void SetUp() override {
        Insertion::SetUp();
        root = std::filesystem::temp_directory_path() /
               ("zyn-tablelines-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                std::to_string(reinterpret_cast<std::uintptr_t>(this)));
        std::filesystem::create_directories(root / "folder44");
        // The id "stripes" ties a table to this style, as loadTable writes its argument into the
        // table's id. Of the ten classes, the first, "t", is the one the tests look for on the
        // TABLE.
        docutil_test::writeFile(root / "folder44" / "tablestyles.xml",
                                "<tablestyles><style name=\"Stripes\" id=\"stripes\">"
                                "<class>t</class><class>h</class><class>b</class><class>o</class><class>e</class>"
                                "<class>f</class><class>l</class><class>op</class><class>ep</class><class>c</class>"
                                "</style></tablestyles>");
        CVykCommon::setProductRoot(CString::fromUtf8(root.string() + "/"));
        // The catalogue's file name comes from a string resource, so it has to equal the name
        // written into folder44 above, or the style would not be found.
        ZynResources::setString(2435, u"tablestyles.xml");
    }
    void TearDown() override {
        Insertion::TearDown();
        std::filesystem::remove_all(root);
    }
    // Two rows of two cells with the caret in cell "a", so the caret's row and column are the
    // first ones, and a line added before them shows as a different first TR or TD.
    void loadTable(const char16_t* id) {
        load(std::u16string(u"<html><body><table id=\"") + id +
             u"\"><tr><td>a</td><td>b</td></tr><tr><td>c</td><td>d</td></tr></table></body></html>");
        doc->setLayoutCursor(first(doc, u"TD")->getFirstChild(), 0);
    }
    std::filesystem::path root;
};

}  // namespace

TEST_F(TableLines, RowsGoBelowAndColumnsAfter) {
    loadTable(u"plain");
    Element* firstRow = first(doc, u"TR");
    util.insertRows(0, 2);
    EXPECT_EQ(count(doc, u"TR"), 4);
    EXPECT_EQ(first(doc, u"TR"), firstRow);  // added below the caret's row
    // The side reads differently for the two commands: 1 puts a column after the caret's, while
    // for rows 0 means below and 1 above.
    util.insertCols(1, 1);
    // The four rows of two cells make 8, and one new cell in each row brings them to 12.
    EXPECT_EQ(count(doc, u"TD"), 12);
    Node* firstCell = first(doc, u"TD");
    EXPECT_EQ(narrow(firstCell->getInnerSource()), "a");  // added after the caret's column
    EXPECT_EQ(host.hints(), (std::vector<LPARAM>{kEditContent, kEditContent}));
}

TEST_F(TableLines, RowsAboveWhenSideIsSet) {
    loadTable(u"plain");
    Element* firstRow = first(doc, u"TR");
    util.insertRows(1, 1);
    EXPECT_EQ(count(doc, u"TR"), 3);
    // The count is 3 on either side, so only the changed first row tells above from below.
    EXPECT_NE(first(doc, u"TR"), firstRow);
}

TEST_F(TableLines, StyledTableGetsItsClassesAgain) {
    for (bool option : {true, false}) {
        SCOPED_TRACE(option ? "option on" : "option off");
        COptionEngineer::install().autoTableStyleClass = option ? 1 : 0;
        // A fresh table carries no CLASS, so with the option off the attribute has to stay empty,
        // and nothing is left over from the round before.
        loadTable(u"stripes");
        util.insertRows(0, 1);
        EXPECT_EQ(narrow(first(doc, u"TABLE")->getAttribute(u"CLASS")), option ? "t" : "");
    }
}

TEST_F(TableLines, CatalogueDecidesWhetherClassesAreAttached) {
    loadTable(u"stripes");
    EXPECT_TRUE(util.attachTableStyleClass());
    EXPECT_EQ(narrow(first(doc, u"TABLE")->getAttribute(u"CLASS")), "t");
    loadTable(u"unknown");
    EXPECT_FALSE(util.attachTableStyleClass());
    EXPECT_EQ(narrow(first(doc, u"TABLE")->getAttribute(u"CLASS")), "");
    // With the file gone even the known id is refused, so the catalogue read for the first table
    // does not answer for a later one.
    std::filesystem::remove(root / "folder44" / "tablestyles.xml");
    loadTable(u"stripes");
    EXPECT_FALSE(util.attachTableStyleClass());
}
