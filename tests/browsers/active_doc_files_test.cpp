/*
 * Checks two contents plug-ins over a shared base: one lists the files the active document links
 * to, the other the files of the active blog. The tests give a plug-in its root key, an updater
 * that it asks for updates, a flag that allows following, and a provider that it registers its
 * monitors with; updater and provider may be null. Doubles count the requests or log the
 * registrations, and the tests compare totals and order. The blog listing instead goes through
 * process-wide engineers and a service made by a registered function, which reports back through a
 * global pointer that must be set before the service is made.
 */
#include "browsers/ZynActiveDocFiles.h"
#include "browsers/ZynBlogFiles.h"
#include "platform/dom/DomTestUtil.h"
#include "platform/files/TempFolder.h"
#include "platform/toolkit/BlogFileService.h"
#include "platform/toolkit/Engineers.h"
#include "platform/toolkit/TktUtil.h"
#include "platform/windows/Resources.h"

#include "ContentsPluginHost.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace zyntest;

namespace {

// GetNext answers the current element and advances pos, which becomes null after the last one; an
// empty list starts with null and gives an empty vector.
std::vector<std::string> listOf(const CStringList& list) {
    std::vector<std::string> out;
    for (POSITION pos = list.GetHeadPosition(); pos;) out.push_back(list.GetNext(pos).toUtf8());
    return out;
}

// The plug-in has several base interfaces, and each may lie at a different address inside the
// object. The provider's record is compared as plain pointers, so the plug-in must first be cast
// to the interface it was registered as.
const void* view(CZynFollowingFilesPlugin& p) { return static_cast<CZynActiveViewMonitorIF*>(&p); }
const void* childframe(CZynFollowingFilesPlugin& p) { return static_cast<CZynActiveChildframeMonitorIF*>(&p); }

}  // namespace

// ---- What both plug-ins answer as plug-ins ------------------------------------------------

TEST(FollowingFilesPlugin, PluginAnswersOfBothKinds) {
    // The titles come from these two string resources, so they are set before getTitle is asked.
    ZynResources::setString(2132, u"Active page");
    ZynResources::setString(3006, u"Blog");
    CZynActiveDocFiles doc(700, nullptr, true, nullptr);
    CZynBlogFiles blog(900, nullptr, true, nullptr);
    EXPECT_EQ(doc.getTitle(), u"Active page");
    EXPECT_EQ(blog.getTitle(), u"Blog");
    for (CZynFollowingFilesPlugin* p : {static_cast<CZynFollowingFilesPlugin*>(&doc),
                                        static_cast<CZynFollowingFilesPlugin*>(&blog)}) {
        const DWORD root = p->getRootKey();
        CVykContentsInsertionInfo info = p->getInsertionInfo();
        EXPECT_TRUE(info.reference.IsEmpty());
        EXPECT_EQ(info.position, 2);
        // The stale entry shows that the list is emptied, not merely left without additions.
        std::vector<CVykContentsChildItem> children{{1, u"stale"}};
        EXPECT_EQ(p->getChildItems(root, children), 0);
        EXPECT_TRUE(children.empty());
        // 42 is a marker: with no folder to answer, the depth must stay as the caller set it.
        int depth = 42;
        EXPECT_TRUE(p->getItemFolder(root, &depth).IsEmpty());
        EXPECT_EQ(depth, 42);
        // The kind does not depend on the key: the root and a key that is not the plug-in's own
        // both answer 1.
        EXPECT_EQ(p->getItemKind(root), 1);
        EXPECT_EQ(p->getItemKind(root + 5), 1);
        EXPECT_TRUE(p->isOwnItem(root));
        EXPECT_FALSE(p->isOwnItem(root + 1));
        EXPECT_TRUE(menuOf(*p, root + 1).empty());
    }
}

TEST(FollowingFilesPlugin, RefreshCommandAlwaysAsksAndRebuildsNothing) {
    CountingUpdater updater;
    // The plug-in takes over the provider and deletes it, hence the bare new. The updater stays
    // with the test and can live on the stack.
    auto* provider = new RecordingProvider;
    provider->activate(u"/site/a.html");
    // The blog plug-in gets neither permission to follow nor a provider, so Refresh is shown to
    // need neither of them.
    CZynActiveDocFiles doc(700, &updater, true, provider);
    CZynBlogFiles blog(900, &updater, false, nullptr);
    for (auto [plugin, root] : {std::pair<CVykContentsPluginIF*, DWORD>{&doc, 700}, {&blog, 900}}) {
        for (int round = 0; round < 2; ++round) {  // the same path again still asks
            const int before = updater.requests;
            bool refresh = false;
            EXPECT_TRUE(plugin->execMenuCommand(root, ContentsCommand::Refresh, &refresh));
            // The flag stays false although the command was handled: the rebuild is requested
            // through the updater, not through the caller.
            EXPECT_FALSE(refresh);
            EXPECT_EQ(updater.requests, before + 1);
        }
        bool refresh = false;
        // A key other than the root, or a command the plug-in does not know, is refused and leaves
        // the flag alone.
        EXPECT_FALSE(plugin->execMenuCommand(root + 1, ContentsCommand::Refresh, &refresh));
        EXPECT_FALSE(plugin->execMenuCommand(root, 5652, &refresh));
        EXPECT_FALSE(refresh);
    }
    // Two plug-ins with two rounds each make 4, so the refused commands added no request.
    EXPECT_EQ(updater.requests, 4);
}

// ---- Following -------------------------------------------------------------------------

TEST(FollowingFilesPlugin, FollowingOnAndOffRegistersInOrder) {
    struct Case {
        const char* name;
        bool blog;
        // The registrations expected in order. Monitors are removed in the order they were added,
        // not in reverse, and the blog plug-in has one more than the other.
        Log on, off;
    } cases[] = {
        {"active document", false, {"addView", "addChildframe"}, {"removeView", "removeChildframe"}},
        {"blog", true, {"addView", "addChildframe", "addBlog"}, {"removeView", "removeChildframe", "removeBlog"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Log log;
        auto* provider = new RecordingProvider(&log);
        std::unique_ptr<CZynFollowingFilesPlugin> p;
        if (c.blog) p = std::make_unique<CZynBlogFiles>(50, nullptr, true, provider);
        else p = std::make_unique<CZynActiveDocFiles>(50, nullptr, true, provider);
        EXPECT_TRUE(log.empty());  // nothing registered at construction
        // The ids are written as numbers, so a changed command constant fails here. The second
        // entry is 7734 while not following and 7737 while following.
        EXPECT_EQ(menuOf(*p, 50), (std::vector<UINT>{5630, 7734}));

        bool refresh = false;
        // False does not mean that nothing happened: starting takes effect, as the log shows, and
        // still answers false. The second start must add no further registrations.
        EXPECT_FALSE(p->execMenuCommand(50, ContentsCommand::StartFollowing, &refresh));
        EXPECT_FALSE(p->execMenuCommand(50, ContentsCommand::StartFollowing, &refresh));  // once only
        EXPECT_FALSE(refresh);
        EXPECT_EQ(log, c.on);
        EXPECT_TRUE(p->isFollowing());
        EXPECT_EQ(menuOf(*p, 50), (std::vector<UINT>{5630, 7737}));
        // Fatal on purpose: the lines below index the monitors, which must not happen on a shorter
        // vector.
        ASSERT_GE(provider->monitors.size(), 2u);
        EXPECT_EQ(provider->monitors[0], view(*p));
        EXPECT_EQ(provider->monitors[1], childframe(*p));
        if (c.blog) {
            // The downcast holds because c.blog chose the type above. It is needed because the
            // blog monitor interface is not reached through the shared base.
            auto* blogPlugin = static_cast<CZynBlogFiles*>(p.get());
            EXPECT_EQ(provider->monitors[2], static_cast<const void*>(static_cast<CZynActiveBlogMonitorIF*>(blogPlugin)));
        }

        // The root keeps following; a question about any other key ends it.
        log.clear();
        EXPECT_TRUE(p->isOwnItem(50));
        EXPECT_TRUE(log.empty());
        // So isOwnItem is not a plain question: asking it about a foreign key unregisters the
        // monitors and switches the menu back.
        EXPECT_FALSE(p->isOwnItem(51));
        EXPECT_EQ(log, c.off);
        EXPECT_FALSE(p->isFollowing());
        EXPECT_EQ(menuOf(*p, 50), (std::vector<UINT>{5630, 7734}));

        // On again and off by command.
        p->execMenuCommand(50, ContentsCommand::StartFollowing, &refresh);
        log.clear();
        // Stopping by command gives the same removals as a foreign key does, and answers false
        // just as starting does.
        EXPECT_FALSE(p->execMenuCommand(50, ContentsCommand::StopFollowing, &refresh));
        EXPECT_EQ(log, c.off);
        log.clear();
        p.reset();
        EXPECT_EQ(log, (Log{"deleted"}));  // not following: nothing to remove
    }
}

TEST(FollowingFilesPlugin, FollowingNotAllowedOffersOnlyRefresh) {
    Log log;
    // The log is declared before the plug-in and so outlives it; the provider still writes to the
    // log when the plug-in deletes it.
    CZynActiveDocFiles p(50, nullptr, false, new RecordingProvider(&log));
    EXPECT_EQ(menuOf(p, 50), (std::vector<UINT>{5630}));
    bool refresh = false;
    // Sent directly, the command is refused too: the flag guards the action itself and not just
    // the menu entry.
    EXPECT_FALSE(p.execMenuCommand(50, ContentsCommand::StartFollowing, &refresh));
    EXPECT_FALSE(p.isFollowing());
    EXPECT_TRUE(log.empty());
}

TEST(FollowingFilesPlugin, WithoutProviderFollowingOnlyChangesState) {
    CZynBlogFiles p(50, nullptr, true, nullptr);
    bool refresh = false;
    // With no provider there is nothing to register with, yet the state and the menu change as
    // usual.
    p.execMenuCommand(50, ContentsCommand::StartFollowing, &refresh);
    EXPECT_TRUE(p.isFollowing());
    EXPECT_EQ(menuOf(p, 50), (std::vector<UINT>{5630, 7737}));
}

TEST(FollowingFilesPlugin, DestructionRemovesMonitorsThenDeletesProviderNeverTheUpdater) {
    for (bool blog : {false, true}) {
        Log log;
        bool deleted = false;
        auto updater = std::make_unique<CountingUpdater>();
        std::unique_ptr<CVykContentsPluginIF> p;
        auto* provider = new RecordingProvider(&log, &deleted);
        if (blog) p = std::make_unique<CZynBlogFiles>(8, updater.get(), true, provider);
        else p = std::make_unique<CZynActiveDocFiles>(8, updater.get(), true, provider);
        bool refresh = false;
        p->execMenuCommand(8, ContentsCommand::StartFollowing, &refresh);
        log.clear();
        p.reset();  // through the interface's destructor, as the host deletes plug-ins
        EXPECT_TRUE(deleted);
        // The removals are calls on the provider, so they have to come before its deletion.
        Log expected = blog ? Log{"removeView", "removeChildframe", "removeBlog", "deleted"}
                            : Log{"removeView", "removeChildframe", "deleted"};
        EXPECT_EQ(log, expected);
        updater->requestUpdate();  // still alive (the sanitizer build checks it)
    }
}

// ---- Refresh of the active-document plug-in ---------------------------------------------

TEST(ActiveDocFiles, RefreshAsksOnlyWhenThePathChanges) {
    CountingUpdater updater;
    auto* provider = new RecordingProvider;
    CZynActiveDocFiles p(1, &updater, true, provider);
    // The steps build on each other: each starts with the path the step before left, and requests
    // is a running total. Adding or moving a row changes the numbers after it.
    struct Step {
        const char* name;
        const char16_t* path;  // null: no active document
        int requests;           // total after the step
    } steps[] = {
        {"saved document", u"/site/Index.html", 1},
        {"same path in other case", u"/SITE/index.HTML", 1},
        {"unsaved document", u"", 2},
        {"no document at all", nullptr, 2},
        {"saved again", u"/site/b.html", 3},
        {"no document after a saved one", nullptr, 4},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        // A null path switches the document off, while an empty one is an active document that was
        // never saved. Both read as an empty path, so going from one to the other keeps the total
        // at 2.
        if (s.path) provider->activate(s.path);
        else provider->active = false;
        p.onActiveViewChanged();
        EXPECT_EQ(updater.requests, s.requests);
        // The last path is checked after each step, also after those that ask for nothing.
        EXPECT_EQ(p.getLastPath(), s.path ? CString(s.path) : CString());
    }
    // The child-frame notifications 1 to 3 refresh; the rest and the view's others do not.
    provider->activate(u"/site/c.html");
    // The last step left an empty path, so c.html is a change and the total goes from 4 to 5.
    p.onChildframeNotification2(0);
    EXPECT_EQ(updater.requests, 5);
    provider->activate(u"/site/d.html");
    // d.html is already active, so a refresh from one of these four calls would be seen as a sixth
    // request.
    p.onChildframeNotification4(0);
    p.onChildframeNotification5(0);
    p.onViewNotification2();
    p.onViewNotification6(1, 2, 3);
    EXPECT_EQ(updater.requests, 5);
    // This notification finally picks up d.html, which gives 6. The next one finds the same path
    // and adds nothing.
    p.onChildframeNotification3(0);
    EXPECT_EQ(updater.requests, 6);
    p.onChildframeNotification1(0);
    EXPECT_EQ(updater.requests, 6);
}

TEST(ActiveDocFiles, WithoutUpdaterNothingIsAskedNorRemembered) {
    auto* provider = new RecordingProvider;
    provider->activate(u"/site/a.html");
    CZynActiveDocFiles p(1, nullptr, true, provider);
    p.onActiveViewChanged();
    bool refresh = false;
    // Refresh counts as handled even with no updater to ask, but the path is not kept.
    EXPECT_TRUE(p.execMenuCommand(1, ContentsCommand::Refresh, &refresh));
    EXPECT_TRUE(p.getLastPath().IsEmpty());
}

TEST(BlogFiles, OnlyTheBlogChangeRefreshes) {
    CountingUpdater updater;
    CZynBlogFiles p(1, &updater, true, nullptr);
    // Both calls also reach the blog plug-in, but a change of view or child frame asks for nothing
    // there.
    p.onActiveViewChanged();
    p.onChildframeNotification1(0);
    EXPECT_EQ(updater.requests, 0);
    // The same arguments twice ask twice: unlike the document plug-in, this one does not compare
    // with the last state.
    p.onActiveBlogChanged(1, 2);
    p.onActiveBlogChanged(1, 2);
    EXPECT_EQ(updater.requests, 2);
}

// ---- Files of the active document -------------------------------------------------------

class ActiveDocListing : public testing::Test {
protected:
    // The page at dir/page.html with the given body, made the active document.
    CZynActiveDocFiles& open(const std::string& body) {
        // The provider gets a bare pointer to the document, so the fixture keeps the document
        // itself.
        page = parseDoc("<html><body>" + body + "</body></html>");
        auto* provider = new RecordingProvider;
        // No page.html is written to the folder; the links come from the parsed document and the
        // path gives the place they are relative to.
        provider->activate(dir / "page.html", page.get());
        plugin = std::make_unique<CZynActiveDocFiles>(10, nullptr, true, provider);
        return *plugin;
    }
    std::string path(const char* name) const { return (dir / name).toUtf8(); }

    // Members are destroyed from the last to the first: the plug-in with its provider, then the
    // document it points to, then the folder.
    TempFolder dir;
    DocPtr page;
    std::unique_ptr<CZynActiveDocFiles> plugin;
};

TEST_F(ActiveDocListing, AllLinksAsLocalPathsInTheirOrder) {
    dir.write("a.html", "<html></html>");
    dir.write("pic.png", "");
    dir.write("style.css", "p { color: red }");
    CZynActiveDocFiles& p = open(R"(<a href="a.html">a</a><img src="pic.png"><link rel="stylesheet" href="style.css">
                                    <a href="http://example.com/far.html">far</a>)");
    CStringList out;
    out.AddTail(u"earlier");
    // Key 999 is not the root 10 and still gets the list, so the key plays no part here.
    // Clear-first is 1, which drops "earlier".
    EXPECT_TRUE(p.getItemFiles(&out, 999, 0, 1));
    EXPECT_EQ(listOf(out), (std::vector<std::string>{path("a.html"), path("pic.png"), path("style.css")}));

    // Without clear-first the paths follow what the list held.
    CStringList kept;
    kept.AddTail(u"earlier");
    EXPECT_TRUE(p.getItemFiles(&kept, 10, 0, 0));
    // One earlier entry and three local links make 4; the remote link is left out. The check is
    // fatal because GetHead needs a list that is not empty.
    ASSERT_EQ(kept.GetCount(), 4);
    EXPECT_EQ(kept.GetHead(), u"earlier");
}

TEST_F(ActiveDocListing, ImagesOnlyKeepsPictureFiles) {
    dir.write("style.css", "p { color: red }");
    // The content is no picture, so the file must be accepted without regard to its bytes.
    dir.write("pic.png", "not really a picture");
    dir.write("other.html", "<html></html>");
    CZynActiveDocFiles& p = open(R"(<img src="pic.png"><link rel="stylesheet" href="style.css"><a href="other.html">o</a>)");
    CStringList out;
    EXPECT_TRUE(p.getItemFiles(&out, 10, 1, 1));
    // This loop would also pass on an empty list; the comparison after it pins down the exact
    // content.
    for (const std::string& listed : listOf(out)) EXPECT_TRUE(CZynTktUtil::isImageFile(CString::fromUtf8(listed))) << listed;
    EXPECT_EQ(listOf(out), (std::vector<std::string>{path("pic.png")}));
}

TEST_F(ActiveDocListing, EmptyAndNonLocalResults) {
    struct Case {
        const char* name;
        std::string body;
        // True means that the document had links, not that a path was listed. Without links the
        // list stays untouched despite clear-first; with one remote link it is cleared, nothing is
        // added, and the answer is still true.
        bool result;
        std::vector<std::string> after;  // the list, which held "earlier"
    } cases[] = {
        {"no links: the list keeps what it had", "<p>plain</p>", false, {"earlier"}},
        {"only remote links: records, nothing local", R"(<a href="http://example.com/x.html">x</a>)", true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CZynActiveDocFiles& p = open(c.body);
        CStringList out;
        out.AddTail(u"earlier");
        EXPECT_EQ(p.getItemFiles(&out, 10, 0, 1), c.result);
        EXPECT_EQ(listOf(out), c.after);
    }
}

TEST(ActiveDocFiles, NoProviderOrNoDocumentListsNothing) {
    CStringList out;
    out.AddTail(u"earlier");
    CZynActiveDocFiles none(1, nullptr, true, nullptr);
    // Clear-first is 1 here and in the call below, yet "earlier" survives both: the list is not
    // emptied when there is no document to read.
    EXPECT_FALSE(none.getItemFiles(&out, 1, 0, 1));
    CZynActiveDocFiles idle(1, nullptr, true, new RecordingProvider);  // no active document
    EXPECT_FALSE(idle.getItemFiles(&out, 1, 1, 1));
    EXPECT_EQ(out.GetCount(), 1);
}

// ---- Files of the active blog ------------------------------------------------------------

namespace {

// Adds nothing to the interface; the tests use just its address, to see which blog reaches the
// service.
struct HostBlog : CZynBlogIF {};

// The host's blog file service: lists two files and records what it was asked.
struct BlogCall {
    // The starting values differ from what the listing test passes, so a call that never came
    // cannot look like a correct one.
    CZynBlogIF* blog = nullptr;
    int number = -1;
    BYTE imagesOnly = 9, clearFirst = 9;
    int services = 0, deleted = 0;
};
// The registered functions take no arguments, so the service reaches the test's record through
// this global. It must point to a live BlogCall from the making of the service until its
// destructor has run.
BlogCall* g_blogCall = nullptr;

class TwoFileService : public CZynBlogFileServiceIF {
public:
    // Counts deletions, which shows that the plug-in frees the service it was given.
    ~TwoFileService() override { ++g_blogCall->deleted; }
    // Clearing is done here, so the plug-in has to hand the flag on. The images-only flag is
    // recorded but not obeyed: b.html is listed regardless.
    bool getBlogFiles(CStringList* out, CZynBlogIF* blog, int number, BYTE imagesOnly, BYTE clearFirst) override {
        g_blogCall->blog = blog;
        g_blogCall->number = number;
        g_blogCall->imagesOnly = imagesOnly;
        g_blogCall->clearFirst = clearFirst;
        if (clearFirst) out->RemoveAll();
        out->AddTail(u"/blog/a.png");
        out->AddTail(u"/blog/b.html");
        return true;
    }
};
CZynBlogFileServiceIF* makeService() {
    ++g_blogCall->services;
    return new TwoFileService;
}
// Counts the request like makeService but hands out nothing, for the case where the feature exists
// and still yields no service.
CZynBlogFileServiceIF* makeNothing() {
    ++g_blogCall->services;
    return nullptr;
}

}  // namespace

TEST(BlogFiles, ListsThroughTheHostsService) {
    BlogCall call;
    g_blogCall = &call;
    HostBlog blog;
    CZynAppEngineer::install();
    CZynAppEngineer::getInstance()->activeBlog = &blog;
    CZynAppEngineer::getInstance()->activeBlogNumber = 3;
    // The function is registered as an untyped pointer, so the compiler cannot check its
    // signature; it must match the one the plug-in calls it with.
    CZynDllFunctionEngineer::install().registerFunction(ZYN_FEATURE_BLOG_FILES, reinterpret_cast<void*>(&makeService));

    CZynBlogFiles p(1, nullptr, true, nullptr);
    CStringList out;
    out.AddTail(u"earlier");
    EXPECT_TRUE(p.getItemFiles(&out, 77, 1, 1));
    // b.html is present although images only was asked for: the plug-in passes on what the service
    // lists and does not filter it again.
    EXPECT_EQ(listOf(out), (std::vector<std::string>{"/blog/a.png", "/blog/b.html"}));
    EXPECT_EQ(call.blog, &blog);
    EXPECT_EQ(call.number, 3);
    EXPECT_EQ(call.imagesOnly, 1);
    EXPECT_EQ(call.clearFirst, 1);
    EXPECT_EQ(call.deleted, 1);
    g_blogCall = nullptr;
}

TEST(BlogFiles, AnyMissingPieceListsNothing) {
    enum Missing { NoEngineer, NoBlog, NoFunctions, NoFeature, NoService };
    struct Case {
        const char* name;
        Missing missing;
        // 0 where the chain breaks before the registered function is called, 1 where it is called
        // and answers null.
        int services;  // how often the feature was called
    } cases[] = {
        {"no application engineer", NoEngineer, 0}, {"no active blog", NoBlog, 0},
        {"no function engineer", NoFunctions, 0},  {"no feature 40206", NoFeature, 0},
        {"the feature makes no service", NoService, 1},
    };
    HostBlog blog;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BlogCall call;
        g_blogCall = &call;
        // Both engineers are process-wide and would otherwise carry over from the round or test
        // before, so a round starts with neither and installs what its case allows.
        CZynAppEngineer::uninstall();
        CZynDllFunctionEngineer::uninstall();
        if (c.missing != NoEngineer) {
            CZynAppEngineer::install();
            if (c.missing != NoBlog) CZynAppEngineer::getInstance()->activeBlog = &blog;
        }
        // For NoFeature the engineer is installed but nothing is registered with it, which differs
        // from having no engineer.
        if (c.missing != NoFunctions) {
            CZynDllFunctionEngineer& functions = CZynDllFunctionEngineer::install();
            if (c.missing == NoService) functions.registerFunction(ZYN_FEATURE_BLOG_FILES, reinterpret_cast<void*>(&makeNothing));
            else if (c.missing != NoFeature)
                functions.registerFunction(ZYN_FEATURE_BLOG_FILES, reinterpret_cast<void*>(&makeService));
        }
        CZynBlogFiles p(1, nullptr, true, nullptr);
        CStringList out;
        out.AddTail(u"earlier");
        // Clear-first is 1, yet the list keeps its entry in all five cases: without a service
        // nobody empties it.
        EXPECT_FALSE(p.getItemFiles(&out, 1, 0, 1));
        EXPECT_EQ(listOf(out), (std::vector<std::string>{"earlier"}));
        EXPECT_EQ(call.services, c.services);
    }
    g_blogCall = nullptr;
}
