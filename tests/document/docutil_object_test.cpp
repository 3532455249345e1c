// The helper object: its initial state, its answers without a host, the host forwarders,
// the tag names it shows and the refresh after an edit.
#include "docutil_fixture.h"

#include "document/HTMLRange.h"
#include "document/ZynSrcManager.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/host/BookshopIF.h"
#include "platform/host/HostViews.h"
#include "platform/toolkit/Engineers.h"
#include "platform/toolkit/PrqFileIF.h"
#include "platform/windows/Resources.h"

using docutil_test::DocUtilTest;
using docutil_test::LoadingHost;

// Built without a host adapter. dressUp is the one flag expected to start true; it and phpFragment
// are read through the test peer, the others through the object itself.
TEST(DocUtilObject, NewObjectHasItsInitialFlags) {
    CQelHTMLDocUtil util;
    EXPECT_TRUE(CQelHTMLDocUtilTestPeer::dressUp(util));
    EXPECT_FALSE(CQelHTMLDocUtilTestPeer::phpFragment(util));
    EXPECT_FALSE(util.isTestWallMode());
    EXPECT_FALSE(util.isNeedInsertLayer());
    EXPECT_FALSE(util.openForThumbNail());
    EXPECT_FALSE(util.getTemplateNoImgCopyNoPathConv());
    EXPECT_FALSE(util.getTemplateNoMsg());
    EXPECT_FALSE(util.isOpenFail());
    EXPECT_FALSE(util.isPageEffectAppliedLight());
    EXPECT_FALSE(util.isCssLayoutAppliedLight());
    EXPECT_FALSE(util.autosaveProbed);
    EXPECT_EQ(util.getFocusLevel(), 0);
    EXPECT_TRUE(util.getLastFocusedTagName().IsEmpty());
    // A new object holds no helper objects. Later tests fill these slots through _initSrcMgr,
    // clonePrqFileIFAdapter, setBookshop or modifyComment, and by giving the object a host.
    EXPECT_EQ(util.getSrcMgr(), nullptr);
    EXPECT_EQ(util.getPrqFileIFAdapter(), nullptr);
    EXPECT_EQ(util.getBookshop(false), nullptr);
    EXPECT_EQ(util.getCoreAdapter(), nullptr);
}

// Without a host interface every operation answers neutrally, the virtual ones and those
// that only a host can serve included, and nothing crashes.
TEST(DocUtilObject, WithoutHostEveryOperationIsNeutral) {
    // coreAdapter is never set in this test, so each call below takes its path without a host. The
    // void operations have nothing to compare; for them the test is that they return.
    CQelHTMLDocUtil util;
    CString s;
    bool flag = true;
    EXPECT_EQ(util.getDocument(), nullptr);
    EXPECT_EQ(util.getmysif(), nullptr);
    EXPECT_EQ(util.getsif(), nullptr);
    EXPECT_EQ(util.getCssDataManager(), nullptr);
    EXPECT_TRUE(util.getPathName().IsEmpty());
    EXPECT_TRUE(util.getmyabsurl().IsEmpty());
    EXPECT_TRUE(util.getBaseHref().IsEmpty());
    EXPECT_EQ(util.isModified(), 0);
    EXPECT_EQ(util.getInputCharset(), 0);
    EXPECT_EQ(util.getOutCharset(), 0);
    // The caller gives up the SiteTimeIF with the call and has no pointer left to delete, so the
    // operation must free it even when there is no host to take it. The answer is 1 with and
    // without a time.
    EXPECT_EQ(util._loadFileTime(new SiteTimeIF(5)), 1);  // the time is freed, not leaked
    EXPECT_EQ(util._loadFileTime(nullptr), 1);

    // Virtual operations.
    util.setTitleWithModifiedMark(u"t");
    EXPECT_EQ(util.onSaveDocumentByPath(u"/a.html", nullptr, true), 0);
    EXPECT_EQ(util.onSaveDocumentByUrl(u"file:///a.html", nullptr, true), 0);
    EXPECT_FALSE(util.getNewUrl(s, flag));
    EXPECT_EQ(util.addtosite(), 0);
    EXPECT_EQ(util.onOpenDocumentByUrl(u"file:///a.html", u""), 0);
    EXPECT_EQ(util.onNewDocument(), 0);

    // Operations that only a host can serve.
    EXPECT_EQ(util.getDomUtil(), nullptr);
    EXPECT_EQ(util.getQelHTMLDoc(), nullptr);
    EXPECT_EQ(util.clone(), nullptr);
    EXPECT_FALSE(util.FileSave());
    EXPECT_FALSE(util.onFileSaveAs());
    EXPECT_EQ(util.isNewDocument(), 0);
    // The overload with an argument sets the state instead of asking for it, and without a host it
    // has nowhere to store it.
    util.isNewDocument(1);
    util.setActiveDeviceMode(2);
    util.setInputMode(true);
    EXPECT_FALSE(util.invalidTemplate());
    CStringArray urls;
    EXPECT_EQ(util.getUrls(urls, true), 0);
    util.setmyabsurl(u"file:///x.html");
    EXPECT_TRUE(util.getHttpBaseUrl().IsEmpty());
    // Starts as true so that the false expected after the call proves that _createAbsURL writes
    // the output even when it creates nothing.
    bool created = true;
    Document* loaded = nullptr;
    EXPECT_TRUE(util._createAbsURL(u"file:///a/", u"b.html", &created, &loaded).IsEmpty());
    EXPECT_FALSE(created);
    EXPECT_EQ(loaded, nullptr);
    EXPECT_FALSE(util.getFileString(s, nullptr));
    EXPECT_FALSE(util.setStyleLinkBGIMG(u"a.gif"));
    EXPECT_EQ(util.insertSubTree(u"<b>x</b>", 8, s, true, true, false, false), nullptr);
    CRect rect(0, 0, 10, 10);
    EXPECT_EQ(util.insertLayerEx(&rect, true, true), nullptr);
    EXPECT_EQ(util.flashSource(nullptr, true), 0);
    // Walking the views must end at once: the first position is already null, and getNextView has
    // to accept that null position.
    POSITION pos = util.getFirstViewPosition();
    EXPECT_EQ(pos, nullptr);
    EXPECT_EQ(util.getNextView(pos), nullptr);
    util.updateAllViews(nullptr, 0x10000004, nullptr);
    util._updateAllViewsAndModifyFlag(nullptr);
    util.setModifiedFlag(1);
    util.setDocument(nullptr);
    util._dressUpDocument(32, true, false);
    util.initCssMgr(u"file:///a.html");
    EXPECT_EQ(util.preInsertForFLM(false), nullptr);

    // Queries.
    EXPECT_TRUE(util.getDocTitle().IsEmpty());
    EXPECT_TRUE(util.isTagDefined(CString(u"P")));  // no toolbox: everything allowed
    EXPECT_FALSE(util.isSelection());
    EXPECT_FALSE(util.isFrameDocument());
    EXPECT_FALSE(util.isFatalErrorExist());
    EXPECT_FALSE(util.checkDocument(false, 0, flag));
    EXPECT_FALSE(util.checkInfinityLoop(u"file:///a.html", nullptr));
    EXPECT_FALSE(util.formatSource(false, true));
    util.formatHtml(true);
    EXPECT_FALSE(util.canReleaseLink(nullptr));
    EXPECT_EQ(util.isHavingMap(), nullptr);
    EXPECT_FALSE(util.isPageEffectApplied());
    // A null comment gives 2, the same answer as an edit that changed nothing. It is not the 0
    // that a real comment gives when no attribute book provider can be had.
    EXPECT_EQ(util.modifyComment(nullptr, true, nullptr), 2);
    EXPECT_EQ(util.findElementbyID(EID_DIV, u"x"), nullptr);
    EXPECT_EQ(util.isHeadElementExist(CString(u"x"), EID_SCRIPT, nullptr), nullptr);
    EXPECT_FALSE(util.isCssLayoutApplied());
    util.updateCSSLayoutStatus();
    EXPECT_FALSE(util.isCssLayoutAppliedLight());
    // The source manager is made even without a host. It exists afterwards but has no document, so
    // code that uses it must check getDocument for null.
    util._initSrcMgr();
    ASSERT_NE(util.getSrcMgr(), nullptr);
    EXPECT_EQ(util.getSrcMgr()->getDocument(), nullptr);
}

// Each value set on the host differs from what the object answers on its own, so a match shows
// that the answer really came through the host.
TEST_F(DocUtilTest, ForwardersPassTheHostsAnswers) {
    load(u"<html><head><title>Top</title></head><body><p>x</p></body></html>");
    host.pathName = u"/site/index.html";
    host.absUrl = u"file:///site/index.html";
    // The two charsets differ on purpose: getInputCharset must give 3, and a mix-up with the other
    // field would give 4.
    host.charset = 4;
    host.inputCharset = 3;
    host.modified = true;
    EXPECT_EQ(util.getDocument(), doc);
    EXPECT_EQ(util.getDomUtil(), domUtil.get());
    EXPECT_EQ(util.getPathName(), CString(u"/site/index.html"));
    EXPECT_EQ(util.getmyabsurl(), CString(u"file:///site/index.html"));
    EXPECT_EQ(util.getInputCharset(), 3);
    EXPECT_EQ(util.isModified(), 1);
    util.setOutCharset(5);
    EXPECT_EQ(host.outCharset, 5);
    util.setModifiedFlag(0);
    EXPECT_FALSE(host.modified);
    // Without a host the same call answers 0. The recorded request shows that the second argument
    // arrives unchanged, not just that a call was made.
    EXPECT_EQ(util.onOpenDocumentByUrl(u"file:///b.html", u"x"), 7);
    ASSERT_EQ(host.openRequests.size(), 1u);
    EXPECT_EQ(host.openRequests[0].second, CString(u"x"));
    EXPECT_EQ(util.getDocTitle(), CString(u"Top"));

    // The host's answer of the file time is passed on, and the host took the time.
    host.loadFileTimeAnswer = 0;
    // 0 and 3 are both unlike the 1 given without a host, so neither can be mistaken for that
    // fallback. The two calls must also raise the host's counter to exactly 2.
    EXPECT_EQ(util._loadFileTime(new SiteTimeIF(1)), 0);
    host.loadFileTimeAnswer = 3;
    EXPECT_EQ(util._loadFileTime(new SiteTimeIF(1)), 3);
    EXPECT_EQ(host.loadFileTimeCalls, 2);

    // The hint reaches the host as it was given. It is also the sole entry in the list, so none of
    // the calls above, setModifiedFlag included, may have sent a refresh.
    util.updateAllViews(nullptr, 0x20, nullptr);
    EXPECT_EQ(host.hints(), (std::vector<LPARAM>{0x20}));
}

// getTagName picks a resource text for special kinds of elements and the plain type name for the
// rest. The test first tells apart elements of the same type by attribute or flag, then goes
// through kinds that have an element ID of their own.
TEST_F(DocUtilTest, TagNamesOfSpecialElements) {
    load(u"<body><object dtc=\"1\"></object><object></object><object></object>"
         u"<script runat=\"SERVER\">x</script><script>y</script><p>z</p></body>");
    // Every text carries its own resource id, so a wrong choice shows up as the wrong number. For
    // example, id 2516 holds "text2516". The ids 2525 and 2527 to 2529 are filled too, but no
    // check below expects them.
    for (UINT id = 2514; id <= 2530; ++id) {
        CString text;
        text.Format(u"text%d", int(id));
        ZynResources::setString(id, text);
    }
    ZynElementArray objects, scripts;
    domUtil->getElementByTagId(objects, EID_OBJECT, false, nullptr);
    domUtil->getElementByTagId(scripts, EID_SCRIPT, false, nullptr);
    // The counts are asserted first because the checks below index into both arrays.
    ASSERT_EQ(objects.GetSize(), 3);
    ASSERT_EQ(scripts.GetSize(), 2);
    // The second OBJECT has the same markup as the third, so this flag alone must make the
    // difference between text 2515 and the plain name OBJECT.
    objects[1]->setActiveX(true);

    EXPECT_EQ(util.getTagName(objects[0]), CString(u"text2514"));  // design-time control
    EXPECT_EQ(util.getTagName(objects[1]), CString(u"text2515"));  // ActiveX
    EXPECT_EQ(util.getTagName(objects[2]), CString(u"OBJECT"));    // neither
    EXPECT_EQ(util.getTagName(scripts[0]), CString(u"text2516"));  // runat server, any case
    EXPECT_EQ(util.getTagName(scripts[1]), CString(u"SCRIPT"));
    EXPECT_TRUE(util.getTagName(nullptr).IsEmpty());

    // One kind of element and the resource id of its text. Where markup is null, the element is
    // made from its id instead of being parsed.
    struct Case {
        int id;
        UINT text;
        const char16_t* markup;  // for kinds written in <% %> form
    };
    // EID_SRV_SERVER shares text 2516 with a SCRIPT that has runat=server, so the two are shown
    // under the same name.
    const Case cases[] = {{EID_SRV_SERVER, 2516, nullptr},      {EID_SRV_SCRIPTLET, 2517, u"<% a %>"},
                          {EID_SRV_EXPRESSION, 2518, u"<%= a %>"}, {EID_SRV_DECLARATION, 2519, u"<%! a %>"},
                          {EID_JSP_INCLUDE, 2520, nullptr},     {EID_JSP_FORWARD, 2521, nullptr},
                          {EID_JSP_PLUGIN, 2522, nullptr},      {EID_ZYN_COUNTER, 2523, nullptr},
                          {EID_ZYN_CLOCK, 2524, nullptr},       {EID_ZYN_FLASH, 2526, nullptr},
                          {EID_ZYN_FORMMAIL, 2530, nullptr}};
    for (const Case& c : cases) {
        Element* e = nullptr;
        if (c.markup) {
            // The parser returns a plain Node, which may be null or something other than an
            // element. The cast is made only after both are ruled out; otherwise e stays null and
            // the assertion below ends the test.
            Node* made = doc->createNodes(c.markup, -1, doc->getBODYElement(), true);
            if (made && made->isElement()) e = static_cast<Element*>(made);
        } else {
            e = doc->createDefElement(c.id);
        }
        ASSERT_NE(e, nullptr) << c.id;
        // Confirms that the markup was really parsed as the intended kind, for example "<%= a %>"
        // as EID_SRV_EXPRESSION. Without this, a parser change would look like an error in
        // getTagName.
        ASSERT_EQ(e->getElementID(), c.id);
        CString expected;
        expected.Format(u"text%d", int(c.text));
        EXPECT_EQ(util.getTagName(e), expected) << c.id;
        doc->deleteNodes(e);
    }

    // A special kind whose text the host lacks falls back to the element's type name.
    ZynResources::clear();
    EXPECT_EQ(util.getTagName(objects[0]), CString(u"OBJECT"));
    // The name is worked out when the element is set and then kept as text. scripts[1] has no
    // special text, so the cleared resources do not matter. A null element is reported with false.
    EXPECT_TRUE(util.setLastFocusedTagName(scripts[1]));
    EXPECT_EQ(util.getLastFocusedTagName(), CString(u"SCRIPT"));
    EXPECT_FALSE(util.setLastFocusedTagName(nullptr));
}

// The refresh picks its hint by what changed since the last one: 0x4 when only the selection
// moved, 0x10000004 when the content was edited.
TEST_F(DocUtilTest, RefreshAfterSelectionOnlyChangeIsContentOnly) {
    load(u"<body><p>abc</p></body>");
    doc->endUpdate();
    Node* text = doc->getBODYElement()->getFirstChild()->getFirstChild();
    // Selects "ab" without touching the text, so the first refresh must send the light hint 0x4.
    ASSERT_TRUE(doc->select(text, 0, text, 2));
    util._updateAllViewsAndModifyFlag(nullptr);
    // A real edit between the two refreshes. The second one must therefore send 0x10000004, which
    // is the same 0x4 with a further bit set.
    static_cast<Text*>(text)->insert(0, u"x");
    util._updateAllViewsAndModifyFlag(nullptr);
    EXPECT_EQ(host.hints(), (std::vector<LPARAM>{0x4, 0x10000004}));
    // Without a document the edit hint is sent.
    host.document = nullptr;
    // With no document the change cannot be judged, so the stronger hint is chosen; the light one
    // could leave a view out of date.
    util._updateAllViewsAndModifyFlag(nullptr);
    EXPECT_EQ(host.hints().back(), 0x10000004);
}

// With a null third argument the text inside the element is compared. The whole text must match,
// and the element must be of the asked type and stand in HEAD.
TEST_F(DocUtilTest, HeadElementLookupComparesScriptAndStyleText) {
    load(u"<html><head><script>var a;</script><style>p{}</style><script>var b;</script></head>"
         u"<body><script>var c;</script></body></html>");
    // The search has to pass the first SCRIPT and the STYLE before it finds the match, so it may
    // not stop at the first element of the right type.
    Element* second = util.isHeadElementExist(CString(u"var b;"), EID_SCRIPT, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(DomUtBaseCore::getScriptData(second), CString(u"var b;"));
    EXPECT_NE(util.isHeadElementExist(CString(u"p{}"), EID_STYLE, nullptr), nullptr);
    EXPECT_EQ(util.isHeadElementExist(CString(u"var c;"), EID_SCRIPT, nullptr), nullptr);  // in BODY
    // "var a" is the start of "var a;" but has 5 characters instead of 6, so a prefix is not
    // enough.
    EXPECT_EQ(util.isHeadElementExist(CString(u"var a"), EID_SCRIPT, nullptr), nullptr);   // length differs
    // The text exists in HEAD, but the lookup by text does not serve the type asked for, so
    // nothing is found.
    EXPECT_EQ(util.isHeadElementExist(CString(u"var a;"), EID_A, nullptr), nullptr);
    EXPECT_EQ(util.isHeadElementExist(CString(), EID_SCRIPT, nullptr), nullptr);
}

TEST_F(DocUtilTest, FullPathOfReferences) {
    load(u"<body></body>");
    host.absUrl = u"file:///site/dir/page.html";
    EXPECT_TRUE(util.getFullPath(u"").IsEmpty());
    EXPECT_TRUE(util.getFullPath(u"#top").IsEmpty());
    EXPECT_EQ(util.getFullPath(u"img/a.gif"), CString(u"file:///site/dir/img/a.gif"));
    // A file name in front of the fragment is enough for a path. Only a non-empty result is
    // required here, not its exact form.
    EXPECT_FALSE(util.getFullPath(u"b.html#top").IsEmpty());
}

namespace {

// A book whose edit shows nothing and answers with a fixed value. modifyComment turns that value
// into its own answer, 1 for changed and 2 for unchanged.
class FakeBook : public eAttr::Ai::BookCore {
public:
    explicit FakeBook(bool changes) : changes_(changes) {}
    bool edit(CWnd*) override { return changes_; }

private:
    bool changes_;
};

// A provider that counts its living instances through a pointer to the caller's counter. The
// constructor adds one and the destructor takes one away, so the tests can see when the helper
// frees a provider.
class FakeBookshop : public eAttr::BookshopIF {
public:
    explicit FakeBookshop(int* alive, bool changes) : alive_(alive), changes_(changes) { ++*alive_; }
    ~FakeBookshop() override { --*alive_; }
    // Hands out a new book that the provider does not remember, so each book must come back
    // through closeBook or it leaks. The target node is kept to check which node the book was
    // opened for.
    eAttr::Ai::BookCore* openBook(eAttr::HTMLRange range) override {
        lastTarget = range.getTargetNode();
        return new FakeBook(changes_);
    }
    // Deletes the book and counts the call, so that a book opened but not closed shows up in the
    // test.
    void closeBook(eAttr::Ai::BookCore* book) override {
        ++closed;
        delete book;
    }
    Node* lastTarget = nullptr;
    int closed = 0;

private:
    int* alive_;
    bool changes_;
};

// These are globals because the factory is made by a plain function, which has no argument to pass
// the test's state through.
int g_alive = 0;
CZynCoreAdapterIF* g_factoryAdapter = nullptr;

class FakeFactory : public eAttr::BookshopFactoryIF {
public:
    eAttr::BookshopIF* createBookshop(CZynCoreAdapterIF* adapter, int flags) override {
        g_factoryAdapter = adapter;
        // This check runs inside modifyComment, while the helper is making its provider. A wrong
        // value still marks the running test as failed.
        EXPECT_EQ(flags, 1);
        // The factory's provider always reports a change. The test sets the unchanging kind itself
        // through setBookshop.
        return new FakeBookshop(&g_alive, true);
    }
};

// Registered below as a void pointer, so the compiler cannot check how it is called. Its return
// type and empty parameter list must stay what the toolkit casts it back to.
eAttr::BookshopFactoryIF* makeFactory() { return new FakeFactory; }

}  // namespace

// Follows the provider through its life: made on demand, kept, replaced and freed with the helper.
// The answer of modifyComment is 0 without a provider, 1 after a change and 2 without one.
TEST_F(DocUtilTest, CommentsAreEditedThroughTheAttributeBook) {
    load(u"<body><!-- note --><p>x</p></body>");
    Comment* comment = static_cast<Comment*>(doc->getBODYElement()->getFirstChild());
    // The cast above is unchecked, so the node type is asserted before the comment is used.
    ASSERT_EQ(comment->getNodeType(), Node::COMMENT_NODE);

    EXPECT_EQ(util.modifyComment(comment, true, nullptr), 0);  // no provider
    CZynDllFunctionEngineer::install().registerFunction(eAttr::ZYN_FEATURE_BOOKSHOP,
                                                        reinterpret_cast<void*>(&makeFactory));
    g_alive = 0;
    // With the factory registered, the same call now goes all the way: factory, provider, a book
    // for the comment, edit, closeBook. FakeBook reports a change, so the answer is 1.
    EXPECT_EQ(util.modifyComment(comment, true, nullptr), 1);
    EXPECT_EQ(g_factoryAdapter, &host);
    // The provider outlives the call because the helper keeps it for the next edit.
    EXPECT_EQ(g_alive, 1);
    ASSERT_NE(util.getBookshop(false), nullptr);
    EXPECT_EQ(static_cast<FakeBookshop*>(util.getBookshop(false))->lastTarget, comment);
    // One book was opened and one closed, so the helper gave it back after the edit.
    EXPECT_EQ(static_cast<FakeBookshop*>(util.getBookshop(false))->closed, 1);
    // A single refresh for both calls so far: the one that answered 0 must not have sent any.
    EXPECT_EQ(host.hints().size(), 1u);

    // A provider that changes nothing: answer 2, no refresh; the old provider is freed.
    util.setBookshop(new FakeBookshop(&g_alive, false));
    // The new provider raised the count from 1 to 2 as it was built, and setBookshop freed the old
    // one, which brings it back to 1.
    EXPECT_EQ(g_alive, 1);
    EXPECT_EQ(util.modifyComment(comment, true, nullptr), 2);
    EXPECT_EQ(host.hints().size(), 1u);

    {
        CQelHTMLDocUtil other;
        other.setBookshop(new FakeBookshop(&g_alive, false));
        // One provider belongs to util and one to other. Leaving the block destroys other, and its
        // provider with it.
        EXPECT_EQ(g_alive, 2);
    }
    EXPECT_EQ(g_alive, 1);  // the destructor freed the provider
}

namespace {
// A reader that does no file access: open and prepare always succeed, and getText gives the same
// text whatever number it is passed.
class FakePrq : public CZynPrqFileIF {
public:
    explicit FakePrq(CString text) : text_(std::move(text)) {}
    bool open(const CString&) override { return true; }
    bool prepare() override { return true; }
    CString getText(int) override { return text_; }
    // The copy is a separate object on the heap and belongs to the caller; it shares nothing with
    // the reader it came from.
    CZynPrqFileIF* clone() const override { return new FakePrq(text_); }

private:
    CString text_;
};
}  // namespace

TEST(DocUtilObject, ProjectReaderIsOwnedAndCloned) {
    CQelHTMLDocUtil util;
    EXPECT_FALSE(util.cleanupPrqFileIFAdapter());
    // Lives on the stack, so the helper may not keep this pointer. It has to keep a copy, which is
    // why kept must differ from the original's address.
    FakePrq original(u"<p>x</p>");
    CZynPrqFileIF* kept = util.clonePrqFileIFAdapter(&original);
    ASSERT_NE(kept, nullptr);
    EXPECT_NE(kept, &original);
    EXPECT_EQ(kept->getText(1), CString(u"<p>x</p>"));
    // Cloning the reader it keeps is safe.
    CZynPrqFileIF* again = util.clonePrqFileIFAdapter(util.getPrqFileIFAdapter());
    // The argument was the very reader the helper was holding, so the copy had to be taken before
    // the old one was let go. From here on kept may point to a freed object, so only again is
    // read.
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->getText(1), CString(u"<p>x</p>"));
    // The destructor frees the last one (checked by the sanitizer build).
}
