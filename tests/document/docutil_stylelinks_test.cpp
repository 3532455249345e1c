// The LINKs and SCRIPTs of HEAD: kinds of links, a new LINK placed among the others, the
// linked files listed last first, a HEAD element found by its file however the reference is
// written, script references (product scripts in Shift_JIS), the base URL and the FLV player.
#include "docutil_fixture.h"

#include "platform/common/PathFunctions.h"
#include "platform/common/VykCommon.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/host/ViewHints.h"
#include "platform/site/ZOZUtil.h"
#include "platform/toolkit/Engineers.h"
#include "platform/windows/Resources.h"

#include <filesystem>

using docutil_test::DocUtilTest;
using docutil_test::narrow;

namespace {

// Collects the elements of one type from the whole page in document order, HEAD and BODY alike.
// The pointers hold only until the next load. Callers use at(0), which throws when nothing was
// found instead of reading past the end.
std::vector<Element*> all(Document* doc, int id) {
    std::vector<Element*> out;
    for (Node* n = doc->getDocumentElement(); n; n = doc->findNextNode(n, nullptr, false, false))
        if (n->isElement() && static_cast<Element*>(n)->getElementID() == id) out.push_back(static_cast<Element*>(n));
    return out;
}

class StyleLinks : public DocUtilTest {
protected:
    void SetUp() override {
        host.docUtil = &util;
        host.absUrl = u"file:///site/dir/page.html";
        CDOMEngineer::install();  // no tag-check document type: every tag and attribute allowed
    }
};

}  // namespace

// The kinds are bits that can be combined: 1 for a style sheet, 2 for an alternate style sheet, 4
// for an RSS feed. A link passes if it is of any kind asked for, so 1 | 4 accepts a plain style
// sheet.
TEST_F(StyleLinks, KindsOfLinks) {
    struct Case {
        const char* name;
        const char16_t* attributes;
        unsigned kinds;
        bool expected;
    } cases[] = {
        {"style sheet in other case", u"rel=\"StyleSheet\"", 1, true},
        {"style sheet is not alternate", u"rel=\"stylesheet\"", 2, false},
        {"alternate style sheet", u"rel=\"Alternate StyleSheet\"", 2, true},
        {"alternate style sheet is not kind 1", u"rel=\"alternate stylesheet\"", 1, false},
        {"feed", u"rel=\"alternate\" type=\"application/rss+xml\"", 4, true},
        {"feed is not kind 2", u"rel=\"alternate\" type=\"application/rss+xml\"", 2, false},
        {"alternate of another type", u"rel=\"alternate\" type=\"text/html\"", 4, false},
        {"any of several kinds", u"rel=\"stylesheet\"", 1 | 4, true},
        {"no REL", u"href=\"a.css\"", 7, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The attributes are put into a fresh page for each case, so its one LINK is always the
        // first found.
        load(std::u16string(u"<html><head><link ") + c.attributes + u"></head><body></body></html>");
        EXPECT_EQ(util.isStyleLink(all(doc, EID_LINK).at(0), c.kinds), c.expected);
    }
    EXPECT_FALSE(util.isStyleLink(nullptr, 7));
}

// The place is counted from the last LINK, not from the end of HEAD. With a.css and b.css present,
// the new link goes to index 2 after b.css, or to index 1 between the two; TITLE and META do not
// matter.
TEST_F(StyleLinks, NewLinkGoesAfterOrBeforeTheLastLink) {
    for (bool before : {false, true}) {
        SCOPED_TRACE(before ? "before" : "after");
        load(u"<html><head><link rel=\"stylesheet\" href=\"a.css\"><title>t</title>"
             u"<link rel=\"stylesheet\" href=\"b.css\"><meta name=\"x\"></head><body></body></html>");
        Element* link = util.insertStyleLinkToHeadLast(u"c.css", u"", 1, before);
        ASSERT_NE(link, nullptr);
        std::vector<Element*> links = all(doc, EID_LINK);
        ASSERT_EQ(links.size(), 3u);
        EXPECT_EQ(links[before ? 1 : 2], link);
        EXPECT_EQ(narrow(link->getAttribute(u"REL")), "stylesheet");
        EXPECT_EQ(narrow(link->getAttribute(u"TYPE")), "text/css");
        EXPECT_EQ(narrow(link->getAttribute(u"HREF")), "c.css");
        EXPECT_FALSE(link->hasAttribute(u"ID"));
    }
    // Adding a link sends no refresh, so whoever adds it has to see to that.
    EXPECT_TRUE(host.updates.empty());
}

// Kind 6 combines 2 and 4, and the alternate style sheet wins over the feed. In all cases the id
// given is written to the link.
TEST_F(StyleLinks, NewLinkAttributesByKind) {
    struct Case {
        unsigned kind;
        const char* rel;
        const char* type;
    } cases[] = {{1, "stylesheet", "text/css"}, {2, "alternate stylesheet", "text/css"},
                 {4, "alternate", "application/rss+xml"}, {6, "alternate stylesheet", "text/css"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        load(u"<html><head><title>t</title></head><body></body></html>");
        Element* link = util.insertStyleLinkToHeadLast(u"f", u"main", c.kind, false);
        ASSERT_NE(link, nullptr);
        EXPECT_EQ(narrow(link->getAttribute(u"REL")), c.rel);
        EXPECT_EQ(narrow(link->getAttribute(u"TYPE")), c.type);
        EXPECT_EQ(narrow(link->getAttribute(u"ID")), "main");
        EXPECT_EQ(link->getParentNode()->getLastChild(), link);  // no LINK yet: the end of HEAD
    }
}

// The list is built back to front: the file of the last LINK comes first.
TEST_F(StyleLinks, FileListComesLastFirst) {
    load(u"<html><head><link rel=\"stylesheet\" href=\"a.css\"><link rel=\"alternate\" type=\"application/rss+xml\" "
         u"href=\"f.rss\"><link rel=\"stylesheet\" href=\"b.css\"></head><body></body></html>");
    CStringList list;
    // An entry left from earlier use. It must be gone after the call, so the list is emptied
    // before it is filled.
    list.AddHead(u"old");
    util.getStyleLinkFileList(list, 1);
    ASSERT_EQ(list.GetCount(), 2);
    POSITION at = list.GetHeadPosition();
    EXPECT_EQ(narrow(list.GetNext(at).str()), "b.css");
    EXPECT_EQ(narrow(list.GetNext(at).str()), "a.css");
    // 5 is 1 | 4, so the feed now joins the two style sheets. The count is 3 and not 5, because
    // the second call starts from an empty list as well.
    util.getStyleLinkFileList(list, 5);
    EXPECT_EQ(list.GetCount(), 3);
}

// Both references are resolved against the page's URL and compared without regard to case.
// "../dir/js/menu.js" leaves dir and enters it again, and so names the same file as "JS/Menu.js".
TEST_F(StyleLinks, HeadScriptFoundWhateverTheReferenceLooksLike) {
    load(u"<html><head><script src=\"JS/Menu.js\"></script></head><body></body></html>");
    Element* script = all(doc, EID_SCRIPT).at(0);
    EXPECT_EQ(util.isHeadScriptExist(u"js/menu.js"), script);
    EXPECT_EQ(util.isHeadScriptExist(u"file:///site/dir/js/MENU.js"), script);
    EXPECT_EQ(util.isHeadScriptExist(u"../dir/js/menu.js"), script);
    EXPECT_EQ(util.isHeadScriptExist(u"js/other.js"), nullptr);
    EXPECT_EQ(util.isHeadScriptExist(u""), nullptr);
}

// Both links have the same HREF. The first is a feed-like alternate and no style sheet, so the
// second must be the answer. The third argument names the attribute to compare instead of the
// element's text.
TEST_F(StyleLinks, HeadLinkLookupTakesStyleSheetsOnly) {
    load(u"<html><head><link rel=\"alternate\" href=\"a.css\"><link rel=\"stylesheet\" href=\"a.css\">"
         u"</head><body></body></html>");
    EXPECT_EQ(util.isHeadElementExist(u"a.css", EID_LINK, CString(u"href")), all(doc, EID_LINK).at(1));
}

// A reference that differs only in case names the same file, so the SCRIPT already in HEAD is
// returned and nothing is added.
TEST_F(StyleLinks, HeadScriptReferenceIsNotAddedTwice) {
    load(u"<html><head><script src=\"js/a.js\"></script></head><body></body></html>");
    Element* existing = all(doc, EID_SCRIPT).at(0);
    EXPECT_EQ(util.insertScript(u"JS/A.js", u"", false, true), existing);
    EXPECT_EQ(all(doc, EID_SCRIPT).size(), 1u);
    Element* added = util.insertScript(u"js/b.js", u"EUC-JP", false, false);
    ASSERT_NE(added, nullptr);
    // With false as the third argument the new SCRIPT goes into HEAD and not to the caret.
    EXPECT_EQ(added->getParentNode(), doc->getHEADElement());
    EXPECT_EQ(narrow(added->getAttribute(u"SRC")), "js/b.js");
    EXPECT_EQ(narrow(added->getAttribute(u"CHARSET")), "EUC-JP");
    // The reference found is answered as it stands: no refresh for it.
    EXPECT_TRUE(host.updates.empty());
}

// A script from one of two product folders gets Shift_JIS when the caller names no charset. A
// charset that is given wins, and a script from elsewhere gets none.
TEST_F(StyleLinks, ScriptAtCaretOfAProductFolderIsShiftJis) {
    // Must come before the folders are asked for, as they are derived from this root.
    CVykCommon::setProductRoot(u"/opt/zyn/");
    const CString folder8 = cat_file_colon(CVykCommon::getProductFolder(8, 0));
    const CString folder16 = cat_file_colon(CVykCommon::getProductFolder(16, 0));
    struct Case {
        const char* name;
        CString src;
        CString charset;
        const char* expected;
    } cases[] = {
        {"folder 8", folder8 + u"a.js", u"", "Shift_JIS"},
        {"folder 16 in other case", CString(folder16).MakeUpper() + u"b.js", u"", "Shift_JIS"},
        {"charset given", folder8 + u"a.js", u"UTF-8", "UTF-8"},
        {"another file", u"js/c.js", u"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load(u"<html><body><p>ab</p></body></html>");
        // Puts the caret between "a" and "b". The SCRIPT must then land inside the P, which the
        // parent check below confirms.
        doc->setLayoutCursor(all(doc, EID_P).at(0)->getFirstChild(), 1);
        Element* script = util.insertScript(c.src, c.charset, true, false);
        ASSERT_NE(script, nullptr);
        EXPECT_EQ(all(doc, EID_SCRIPT).size(), 1u);
        EXPECT_EQ(script->getParentNode(), all(doc, EID_P).at(0));
        EXPECT_EQ(narrow(script->getAttribute(u"SRC")), narrow(c.src.str()));
        EXPECT_EQ(narrow(script->getAttribute(u"Charset")), c.expected);
    }
}

// A BASE element wins over everything. Without one, the folder of the path given is used, "/a/"
// for "/a/b.html", and for a null path the folder of the host's URL.
TEST_F(StyleLinks, BaseUrl) {
    load(u"<html><head><base href=\"http://example.org/x/\"></head><body></body></html>");
    EXPECT_EQ(narrow(util.getBaseURL(u"/a/b.html").str()), "http://example.org/x/");
    load(u"<html><head></head><body></body></html>");
    EXPECT_EQ(narrow(util.getBaseURL(u"/a/b.html").str()), "/a/");
    EXPECT_EQ(narrow(util.getBaseURL(nullptr).str()), "file:///site/dir/");
    // Without the toolbox the result is empty even though a path is given, so the page cannot be
    // skipped in favour of the argument.
    host.domUtil = nullptr;
    EXPECT_TRUE(util.getBaseURL(u"/a/b.html").IsEmpty());
}

namespace {

// Adds a real player file in a temporary folder, the program's options and a scripted user
// interface, so that the question and the file dialog can be answered by the test.
class FlvPlayer : public StyleLinks {
protected:
    void SetUp() override {
        StyleLinks::SetUp();
        useScriptedUi();
        options = &COptionEngineer::install();
        // The fixture's address goes into the folder name, so two fixtures alive at once in a
        // process do not share a folder.
        dir = std::filesystem::temp_directory_path() /
              ("zyn-flv-" + std::to_string(reinterpret_cast<std::uintptr_t>(this)));
        std::filesystem::create_directories(dir);
        player = dir / "flvplayer.swf";
        // The content is only a few bytes: these tests need the file to exist, not to play.
        docutil_test::writeFile(player, "FWS");
        load(u"<html><body></body></html>");
    }
    void TearDown() override {
        // The base class finishes first; the folder is removed after that, when the test no longer
        // needs the file.
        StyleLinks::TearDown();
        std::filesystem::remove_all(dir);
    }
    COptionEngineer* options = nullptr;
    std::filesystem::path dir;
    std::filesystem::path player;
};

}  // namespace

// A web address cannot be checked on disk, so it is returned as it stands and the user is not
// asked.
TEST_F(FlvPlayer, WebAddressIsTakenUntouched) {
    options->flvPlayerPath = u"http://example.org/none/flvplayer.swf";
    EXPECT_EQ(narrow(util.getFLVPlayerPath().str()), "http://example.org/none/flvplayer.swf");
    EXPECT_EQ(ui.boxes().GetSize(), 0);
}

TEST_F(FlvPlayer, ExistingFileBecomesItsUrl) {
    options->flvPlayerPath = CString::fromUtf8(player.string());
    EXPECT_EQ(util.getFLVPlayerPath(), ZOZUtil::PCPathtoURL(CString::fromUtf8(player.string())));
    EXPECT_EQ(ui.boxes().GetSize(), 0);
}

// The path in the options does not exist, so the user is asked, then chooses a file in a dialog.
// The caller gets the choice as a URL, while the options keep it as a plain path.
TEST_F(FlvPlayer, MissingFileIsAskedForAndKept) {
    options->flvPlayerPath = u"/no/such/flvplayer.swf";
    ui.queueAnswer(IDOK);
    ui.queueDialog(IDOK, {{u"path", CString::fromUtf8(player.string())}});
    EXPECT_EQ(util.getFLVPlayerPath(), ZOZUtil::PCPathtoURL(CString::fromUtf8(player.string())));
    EXPECT_EQ(narrow(options->flvPlayerPath.str()), player.string());
    ASSERT_EQ(ui.dialogs().GetSize(), 1);
    // The dialog opens with the player's usual file name already filled in.
    EXPECT_EQ(narrow(ui.dialogs()[0].in.at(u"fileName").str()), "flvplayer.swf");
    // Found now: no second question.
    util.getFLVPlayerPath();
    // Still one box after the second call, because the path kept in the options now leads to an
    // existing file.
    EXPECT_EQ(ui.boxes().GetSize(), 1);
}

// Each case fails at a later step: the question, the dialog, and then the check that the chosen
// file exists. All must end with an empty result and leave the options unchanged.
TEST_F(FlvPlayer, DeclinedCancelledOrMissingAnswerGivesNothing) {
    struct Case {
        const char* name;
        int box;
        int dialog;
        std::string answer;
    } cases[] = {
        {"question declined", IDCANCEL, IDOK, ""},
        {"dialog cancelled", IDOK, IDCANCEL, ""},
        {"no such file chosen", IDOK, IDOK, "/no/such/other.swf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        options->flvPlayerPath = u"";
        // Each case starts with a clean script. When the question is declined, the dialog queued
        // for that case is not used and could otherwise answer the next one.
        ui.clear();
        ui.queueAnswer(c.box);
        ui.queueDialog(c.dialog, {{u"path", CString::fromUtf8(c.answer)}});
        EXPECT_TRUE(util.getFLVPlayerPath().IsEmpty());
        EXPECT_TRUE(options->flvPlayerPath.IsEmpty());
    }
}

// Without the program's options there is no path to check and nowhere to keep an answer, so the
// bare file name is returned without a question.
TEST(FlvPlayerWithoutOptions, DefaultName) {
    CQelHTMLDocUtil util;
    EXPECT_EQ(narrow(util.getFLVPlayerPath().str()), "flvplayer.swf");
}
