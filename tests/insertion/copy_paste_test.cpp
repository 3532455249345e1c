// The paste and drop service: its site-mode refusal and folders, the plug-ins' first say,
// and paste by clipboard format (copied elements, HTML from other programs, CSV, text,
// character formatting, pictures and file lists) against a host that inserts for real.
#include "insertion/ZynCopyPaste.h"

#include "document/QelHTMLDocUtil.h"
#include "editing/DomUtil.h"
#include "platform/dom/DOMImpl.h"
#include "platform/dom/Document.h"
#include "platform/dom/DocumentFragment.h"
#include "platform/dom/Element.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/toolkit/Engineers.h"
#include "platform/toolkit/ZynExtPlugin.h"
#include "platform/windows/DropFiles.h"
#include "platform/windows/GlobalMemory.h"
#include "platform/windows/Input.h"
#include "platform/windows/Resources.h"
#include "platform/windows/Script.h"
#include "platform/windows/Services.h"
#include "platform/windows/UiHandler.h"
#include "platform/windows/WindowMessages.h"
#include "platform/site/ZynSiteMgr.h"
#include "support/HostedPage.h"
#include "support/RecordingHost.h"

#include "../platform/files/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Feeds clipboard blocks to the paste service and checks what the host, the service and the page
// record. A typical test loads a page, places the caret or a selection, then calls paste, which
// notes the block for freeing in TearDown and forwards it to pasteObject. PasteHost logs each
// requested insertion before parsing it into the same document, so both the requested markup and
// the resulting tree can be checked. Options, parameters, key state and the dialog handler are
// shared by the whole process, so the fixture resets that state before and after every test.
constexpr UINT kCfText = 1;
// These are the fixed numbers of standard Windows clipboard formats; the application's own formats
// are read from params instead.
constexpr UINT kCfDib = 8;
constexpr UINT kCfUnicodeText = 13;
constexpr UINT kCfHDrop = 15;

// A host that records what it is asked to insert and inserts it at the end of BODY.
struct PasteHost : zyntest::RecordingHost {
    // One call as the service made it. The flags a to d keep the argument order of insertSubTree,
    // so a test can tell the insertion variants apart without relying on the resulting tree.
    struct Insert {
        CString text;
        CString base;
        bool a, b, c, d;
    };
    std::vector<Insert> inserts;
    // When false, insertSubTree still logs the request but answers null, which lets a test
    // separate "the host was asked" from "the host inserted something".
    bool insertForReal = true;
    // The answer to every canInsertTag query, whichever tag is asked about; the form test turns it
    // off.
    bool formAllowed = true;
    int preInserts = 0;
    std::vector<int> imageKinds;
    int imageAnswer = 1;

    // The result is the first inserted node, or null when inserting is switched off, no page is
    // loaded or the markup yields nothing. The service reads null as a failed paste. The position
    // is the end of BODY and not the caret, so in these tests a pasted element comes after the
    // original in document order.
    Node* insertSubTree(const char16_t* text, int length, const CString& base, bool a, bool b, bool c,
                        bool d) override {
        // Logged ahead of the early return so that refused insertions count too. The length is
        // passed explicitly because the text is taken by count, not up to a terminator.
        inserts.push_back({CString(std::u16string(text, static_cast<std::size_t>(length))), base, a, b, c, d});
        if (!insertForReal || !domUtil) return nullptr;
        DocumentFragment* fragment = domUtil->createSubTree(text, static_cast<unsigned>(length));
        if (!fragment) return nullptr;
        // The first child is fetched before the move, since the fragment no longer holds it
        // afterwards; the same pointer is then the return value.
        Node* first = fragment->getFirstChild();
        if (first) domUtil->moveNodeParent(document->getBODYElement(nullptr, true), first, nullptr, true);
        // The emptied fragment belongs to the document and is released through it once its content
        // has been moved out.
        document->deleteNodes(fragment);
        return first;
    }
    Element* preInsertForFLM(bool) override {
        ++preInserts;
        return nullptr;
    }
    int pasteImage(const void*, int, int kind, bool) override {
        imageKinds.push_back(kind);
        return imageAnswer;
    }
    bool canInsertTag(int) override { return formAllowed; }
};

// A service that records the files handed to the drop routing.
struct RecordingPaste : CZynCopyPaste {
    using CZynCopyPaste::CZynCopyPaste;
    // One routed file. dialogOption is a copy of the global insert-dialog option taken during the
    // call, as the service changes that option only while it works through the list and a later
    // read would miss it.
    struct Drop {
        CString path;
        CPoint point;
        bool popup, notify;
        int dialogOption;
    };
    std::vector<Drop> drops;
    // Replaces the real routing, so the listed paths need not exist. Reading the option requires
    // an installed COptionEngineer.
    void processDropFile(const CString& path, CPoint point, bool popup, bool notify, CZynCoreAdapterIF*) override {
        drops.push_back({path, point, popup, notify, COptionEngineer::getInstance()->dialogOnInsert});
    }
    // Opens the inherited site-mode check to the tests; show decides whether a refusal also brings
    // up the message.
    bool allow(bool show) const { return allowInSiteMode(show); }
};

// Counts destructor runs in an integer owned by the test, which therefore has to outlive the
// object.
struct CountingPaste : CZynCopyPaste {
    explicit CountingPaste(int* destroyed) : CZynCopyPaste(false), destroyed_(destroyed) {}
    ~CountingPaste() override { ++*destroyed_; }
    int* destroyed_;
};

// Notes each format it is offered before answering, so formats shows whether it was asked even
// when take is false and it declines.
struct PastePlugin : CZynExtPlugin {
    bool take = true;
    std::vector<UINT> formats;
    bool doPaste(UINT format, CZynPluginDocAdapterIF*, bool) override {
        formats.push_back(format);
        return take;
    }
};

// Builds a clipboard block of the given size, copying the bytes as they are and adding no
// terminator. GHND makes the memory movable, so it has to be locked to get a pointer. The caller
// owns the handle; the tests give it to keep.
HGLOBAL block(const void* bytes, std::size_t size) {
    HGLOBAL h = GlobalAlloc(GHND, size);
    std::memcpy(GlobalLock(h), bytes, size);
    GlobalUnlock(h);
    return h;
}
// The terminator is included and the size is in bytes: u"xy" becomes (2 + 1) * 2 = 6 bytes. An
// empty text still gives a block of 2 bytes.
HGLOBAL wideBlock(const std::u16string& text) { return block(text.c_str(), (text.size() + 1) * sizeof(char16_t)); }
HGLOBAL narrowBlock(const std::string& text) { return block(text.c_str(), text.size() + 1); }

// The HTML clipboard format around a fragment, offsets of fixed width.
std::string htmlFormat(const std::string& before, const std::string& fragment, const std::string& after,
                       const std::string& url) {
    // This header doubles as the printf format, so url must contain no percent sign. Each offset
    // is padded to ten digits, which keeps the header's length the same whatever the numbers are.
    const std::string head = "Version:0.9\r\nStartHTML:%010d\r\nEndHTML:%010d\r\nStartFragment:%010d\r\n"
                             "EndFragment:%010d\r\nSourceURL:" + url + "\r\n";
    char probe[512];
    // The first pass prints zeros just to measure the header, because the offsets count from the
    // start of the block and so include the header itself. The header has to fit into probe.
    const int startHtml = std::snprintf(probe, sizeof(probe), head.c_str(), 0, 0, 0, 0);
    const int startFragment = startHtml + static_cast<int>(before.size());
    const int endFragment = startFragment + static_cast<int>(fragment.size());
    const int endHtml = endFragment + static_cast<int>(after.size());
    std::snprintf(probe, sizeof(probe), head.c_str(), startHtml, endHtml, startFragment, endFragment);
    return std::string(probe) + before + fragment + after;
}

// Owns the page, the recording host and a service outside site mode. Tests that need site mode
// create a second service of their own.
class CopyPaste : public ::testing::Test {
protected:
    void SetUp() override {
        // Comes first so that nothing left by an earlier test survives; the engineers are
        // installed into the clean state afterwards, and params and options point at those
        // instances.
        ZynProcessState::resetAll();
        params = &CParamEngineer::install();
        options = &COptionEngineer::install();
        CDOMEngineer::install();
        ZynUi::setHandler(&ZynScript::ui());
        ZynScript::ui().clear();
    }
    void TearDown() override {
        // The tests own every block they paste, so it is freed here and not by the service.
        for (HGLOBAL h : blocks) GlobalFree(h);
        zyntest::releasePage(doc, domUtil, util);
        ZynUi::setHandler(nullptr);
        ZynProcessState::resetAll();
    }
    // May be called again within a test to replace the page. Nodes obtained from the earlier page
    // must then be looked up afresh.
    void load(const std::u16string& html) {
        zyntest::hostPage(doc, domUtil, util, host, html);
    }
    HGLOBAL keep(HGLOBAL h) {
        blocks.push_back(h);
        return h;
    }
    // Calls the service with styled HTML allowed and the plug-ins consulted. Tests that need
    // either switched off call pasteObject directly. source is the element the clipboard content
    // was copied from, or null when it is unknown.
    bool paste(HGLOBAL data, UINT format, Node* source = nullptr, bool notify = true) {
        return service.pasteObject(keep(data), format, true, true, notify, source, &host);
    }
    // n counts from zero in document order. The lookup runs anew on each call, so an index can
    // mean another element after a paste.
    Element* element(int id, int n = 0) { return static_cast<Element*>(doc->getFamilyElementsByID(id).item(n)); }
    std::u16string body() { return doc->getBODYElement(nullptr, true)->getMarkup(); }
    void caretIn(Node* node, int offset = 0) { domUtil->setLayoutCursor(node, offset); }

    CParamEngineer* params = nullptr;
    COptionEngineer* options = nullptr;
    Document* doc = nullptr;
    std::unique_ptr<DomUtil> domUtil;
    CQelHTMLDocUtil util;
    PasteHost host;
    RecordingPaste service{false};
    std::vector<HGLOBAL> blocks;
};

}  // namespace

TEST_F(CopyPaste, SiteModeRefusesWithOneMessageAndTheInterfaceDeletesTheService) {
    EXPECT_TRUE(service.allow(true));
    EXPECT_EQ(ZynScript::ui().boxes().GetSize(), 0);
    RecordingPaste site(true);
    // A silent query refuses without a message box; the count stays at zero until the call that
    // asks for one.
    EXPECT_FALSE(site.allow(false));
    EXPECT_EQ(ZynScript::ui().boxes().GetSize(), 0);
    EXPECT_FALSE(site.allow(true));
    ASSERT_EQ(ZynScript::ui().boxes().GetSize(), 1);
    EXPECT_EQ(ZynScript::ui().boxes()[0].id, 2949u);
    // Masked, as the type also carries button bits that do not matter here.
    EXPECT_EQ(ZynScript::ui().boxes()[0].type & MB_ICONINFORMATION, MB_ICONINFORMATION);

    int destroyed = 0;
    // Held through the interface on purpose: the derived destructor runs only if the interface's
    // destructor is virtual.
    CZynCopyPasteIF* held = new CountingPaste(&destroyed);
    delete held;
    EXPECT_EQ(destroyed, 1);
}

TEST_F(CopyPaste, PluginTakesThePasteBeforeAnyHandler) {
    load(u"<body><p>x</p></body>");
    auto plugin = std::make_shared<PastePlugin>();
    CZynExtPluginEngineer::install().loader.registerPlugin(plugin);
    EXPECT_TRUE(paste(wideBlock(u"<b>y</b>"), params->CF_EDITOR_HTML));
    EXPECT_EQ(plugin->formats, std::vector<UINT>{params->CF_EDITOR_HTML});
    EXPECT_TRUE(host.inserts.empty());
    // The view is told about the change even though the plug-in did the work and the host inserted
    // nothing.
    EXPECT_EQ(host.hints(), std::vector<LPARAM>{VIEWHINT_EDIT | VIEWHINT_CONTENT});
    // Not offered when the caller does not ask the plug-ins; a plug-in that declines
    // leaves the item to the handlers.
    EXPECT_TRUE(service.pasteObject(keep(wideBlock(u"<b>y</b>")), params->CF_EDITOR_HTML, true, false, false,
                                    nullptr, &host));
    // Still one entry: the second paste went past the plug-in straight to the handlers. That
    // insertion and the one after the plug-in declines make the two counted below.
    EXPECT_EQ(plugin->formats.size(), 1u);
    plugin->take = false;
    EXPECT_TRUE(paste(wideBlock(u"<i>z</i>"), params->CF_EDITOR_HTML));
    EXPECT_EQ(host.inserts.size(), 2u);
}

TEST_F(CopyPaste, ElementPasteKeepsTheImageLinkOnlyOutsideALink) {
    load(u"<body><p><a href=\"a.html\"><img src=\"i.png\"></a></p><p id=\"in\"><a href=\"b.html\">t</a></p>"
         u"<p id=\"out\">u</p></body>");
    Element* img = element(EID_IMG);
    const std::u16string html = img->getMarkup();

    // Index 2 is the paragraph with id "out". The caret is in no link there, so the copied picture
    // brings the link that surrounds its source.
    caretIn(element(EID_P, 2)->getFirstChild(), 0);
    ASSERT_TRUE(paste(wideBlock(html), params->CF_EDITOR_HTML, img));
    ASSERT_EQ(host.inserts.size(), 1u);
    EXPECT_EQ(host.inserts[0].text, CString(u"<a href=\"a.html\">") + CString(html) + CString(u"</a>"));
    EXPECT_TRUE(host.inserts[0].base.IsEmpty());
    EXPECT_TRUE(host.inserts[0].a && host.inserts[0].b && host.inserts[0].c && !host.inserts[0].d);

    // Now the caret is inside the second link. A link within a link is not valid HTML, so the
    // markup goes in bare. Index 1 still means b.html because the first paste added its link at
    // the end of BODY.
    caretIn(element(EID_A, 1)->getFirstChild(), 0);
    ASSERT_TRUE(paste(wideBlock(html), params->CF_EDITOR_HTML, img));
    EXPECT_EQ(host.inserts[1].text, CString(html));
}

TEST_F(CopyPaste, ElementPasteAnswersWhetherTheHostInsertedAnything) {
    load(u"<body><p>x</p></body>");
    host.insertForReal = false;
    // The host was asked and inserted nothing, so the paste reports false.
    EXPECT_FALSE(paste(wideBlock(u"<b>y</b>"), params->CF_EDITOR_HTML));
    EXPECT_EQ(host.inserts.size(), 1u);
    // Empty markup also fails, but before the host is asked: the insert count does not move.
    EXPECT_FALSE(paste(wideBlock(u""), params->CF_EDITOR_HTML));
    EXPECT_EQ(host.inserts.size(), 1u);
}

TEST_F(CopyPaste, PastedCheckedRadioIsTheCheckedOneOfItsGroup) {
    // Both buttons end up outside any FORM: one group by NAME.
    load(u"<body><p><input type=\"radio\" name=\"g\" value=\"1\" checked></p></body>");
    Element* radio = element(EID_INPUT);
    caretIn(element(EID_INPUT), 0);
    ASSERT_TRUE(paste(wideBlock(radio->getMarkup()), params->CF_EDITOR_HTML, radio));
    ASSERT_EQ(doc->getFamilyElementsByID(EID_INPUT).getLength(), 2);
    // The original comes first in document order and gives up its mark; the host appended the
    // pasted button, which makes it index 1. Two checked buttons in one group would contradict
    // each other.
    EXPECT_FALSE(element(EID_INPUT, 0)->hasAttribute(u"CHECKED"));
    EXPECT_TRUE(element(EID_INPUT, 1)->hasAttribute(u"CHECKED"));
}

TEST_F(CopyPaste, PastedImageBringsItsMapNextToItsAnchor) {
    load(u"<body><map name=\"nav\"><area href=\"x.html\"></map><p>a</p>"
         u"<div><img src=\"i.png\" usemap=\"#nav\"></div></body>");
    Element* img = element(EID_IMG);
    caretIn(element(EID_P)->getFirstChild(), 0);
    ASSERT_TRUE(paste(wideBlock(u"<div><img src=\"i.png\" usemap=\"#nav\"></div>"), params->CF_EDITOR_HTML, img));
    // The host put the new DIV last; the MAP moved from the top to just after it.
    EXPECT_EQ(body(), u"<body><p>a</p><div><img src=\"i.png\" usemap=\"#nav\"></div>"
                      u"<div><img src=\"i.png\" usemap=\"#nav\"></div><map name=\"nav\"><area href=\"x.html\"></map></body>");
}

TEST_F(CopyPaste, FormControlsCopiedOutOfAFormBringTheFormWhereTheHostAllowsIt) {
    load(u"<body><form action=\"f.cgi\"><input name=\"q\"></form><p>a</p></body>");
    Element* input = element(EID_INPUT);
    caretIn(element(EID_P)->getFirstChild(), 0);
    // The caret is outside the form, so the control is wrapped in a copy of its source's FORM tag,
    // attributes included. The original form stays where it is.
    ASSERT_TRUE(paste(wideBlock(u"<input name=\"q\">"), params->CF_EDITOR_HTML, input));
    EXPECT_EQ(host.inserts.at(0).text, CString(u"<form action=\"f.cgi\"><input name=\"q\"></form>"));
    // With the host refusing the tag, the control is still pasted, just without its form.
    host.formAllowed = false;
    ASSERT_TRUE(paste(wideBlock(u"<input name=\"q\">"), params->CF_EDITOR_HTML, input));
    EXPECT_EQ(host.inserts.at(1).text, CString(u"<input name=\"q\">"));
}

TEST_F(CopyPaste, HtmlFromOtherProgramsInsertsOnlyTheFragmentAgainstTheDocumentsBase) {
    load(u"<body><p>x</p></body>");
    const std::string before =
        "<html xmlns:o=\"urn:schemas-microsoft-com:office:office\" xmlns:w=\"urn:w\">\r\n<head>"
        "<base href=\"http://origin.example/docs/\"><style>\r\np.MsoNormal{margin:0mm;font-size:10.5pt}\r\n"
        "</style><!--[if gte mso 9]><xml><o:shapedefaults/></xml><![endif]--></head>\r\n<body>"
        "<!--StartFragment-->";
    // Mixes one-, two- and three-byte UTF-8 sequences: é takes 2 bytes and the two kanji take 6,
    // so byte offsets run 5 ahead of character positions by the end. The fragment comes out whole
    // only if it is cut by bytes before decoding.
    const std::string fragment = "<p class=\"MsoNormal\">caf\xC3\xA9 <b>\xE6\x97\xA5\xE6\x9C\xAC</b> "
                                 "<img src=\"pic.png\"></p>";
    const std::string after = "<!--EndFragment--></body></html>";
    const std::string data = htmlFormat(before, fragment, after, "http://origin.example/page.html");
    ASSERT_TRUE(paste(narrowBlock(data), params->CF_LINK_URL));
    ASSERT_EQ(host.inserts.size(), 1u);
    EXPECT_EQ(host.inserts[0].text, CString::fromUtf8(fragment));
    // The BASE in the head wins over the SourceURL of the clipboard header, which names a
    // different address.
    EXPECT_EQ(host.inserts[0].base, CString(u"http://origin.example/docs/"));
    EXPECT_TRUE(host.inserts[0].a);
    EXPECT_FALSE(host.inserts[0].b || host.inserts[0].c || host.inserts[0].d);
    // This path sends two updates, one for the content and one for files, where an element paste
    // sends one.
    EXPECT_EQ(host.hints(), (std::vector<LPARAM>{VIEWHINT_EDIT | VIEWHINT_CONTENT, VIEWHINT_EDIT | VIEWHINT_FILE}));

    // Without a BASE the source URL is the base.
    host.inserts.clear();
    ASSERT_TRUE(paste(narrowBlock(htmlFormat("<html><body>", "<i>k</i>", "</body></html>",
                                             "http://origin.example/page.html")),
                      params->CF_LINK_URL));
    EXPECT_EQ(host.inserts.at(0).base, CString(u"http://origin.example/page.html"));
}

TEST_F(CopyPaste, HtmlContextOptionsInsertTheDocumentFirst) {
    load(u"<body><p>x</p></body>");
    const std::string data = htmlFormat("<html><head><title>t</title></head><body>", "<b>f</b>", "</body></html>",
                                        "http://origin.example/page.html");
    options->htmlPasteContextA = 1;
    options->htmlPasteFlag = 1;
    ASSERT_TRUE(paste(narrowBlock(data), params->CF_LINK_URL));
    ASSERT_EQ(host.inserts.size(), 2u);
    // The document insertion is what stands before and after the fragment joined together, with
    // the fragment cut out; the fragment follows as a second insertion.
    EXPECT_EQ(host.inserts[0].text, CString(u"<html><head><title>t</title></head><body></body></html>"));
    EXPECT_FALSE(host.inserts[0].a);
    EXPECT_TRUE(host.inserts[0].b && !host.inserts[0].c && host.inserts[0].d);
    EXPECT_EQ(host.inserts[1].text, CString(u"<b>f</b>"));
    EXPECT_TRUE(host.inserts[1].a && !host.inserts[1].b && !host.inserts[1].c && host.inserts[1].d);

    // Shift held asks for the second context flag.
    options->htmlPasteContextA = 0;
    host.inserts.clear();
    // The key state is global, so it is released directly after the paste it is meant for.
    zynSetKeyDown(VK_SHIFT, true);
    ASSERT_TRUE(paste(narrowBlock(data), params->CF_LINK_URL));
    zynSetKeyDown(VK_SHIFT, false);
    ASSERT_EQ(host.inserts.size(), 2u);
    EXPECT_TRUE(!host.inserts[0].b && host.inserts[0].c);
    EXPECT_TRUE(!host.inserts[1].b && !host.inserts[1].c);
}

TEST_F(CopyPaste, HtmlFromAFileOfTheOpenSiteTakesItsSiteUrlInSiteMode) {
    zyntest::TempFolder dir;
    ASSERT_TRUE(ZynSiteMgr::openSite(dir.path(), u"http://example.jp", u"site"));
    load(u"<body><p>x</p></body>");
    const std::string url = "file://" + (dir / "news/p.html").toUtf8();
    const std::string data = htmlFormat("<html><body>", "<b>f</b>", "</body></html>", url);
    RecordingPaste site(true);
    ASSERT_TRUE(site.pasteObject(keep(narrowBlock(data)), params->CF_LINK_URL, true, false, false, nullptr, &host));
    EXPECT_EQ(host.inserts.at(0).base, CString(u"http://example.jp/news/p.html"));
    // Outside site mode the file URL stays.
    ASSERT_TRUE(paste(narrowBlock(data), params->CF_LINK_URL));
    EXPECT_EQ(host.inserts.at(1).base.Find(u"file:"), 0);
    ZynSiteMgr::closeSite();
}

TEST_F(CopyPaste, HtmlFormatWithTheOptionOffIsReadAsNarrowText) {
    load(u"<body><p>x</p></body>");
    options->htmlFormatPaste = 0;
    const std::string data = htmlFormat("<html><body>", "<b>caf\xC3\xA9</b>", "</body></html>", "http://o/p.html");
    ASSERT_TRUE(paste(narrowBlock(data), params->CF_LINK_URL));
    ASSERT_EQ(host.inserts.size(), 1u);
    // Even on this path the fragment is cut out by its offsets and its bytes are decoded as UTF-8.
    EXPECT_EQ(host.inserts[0].text, CString(u"<b>caf\u00e9</b>"));
    // Not a block of the format: the whole text.
    ASSERT_TRUE(paste(narrowBlock("<i>plain</i>"), params->CF_LINK_URL));
    EXPECT_EQ(host.inserts[1].text, CString(u"<i>plain</i>"));
}

TEST_F(CopyPaste, ReadsStopAtTheEndOfTheBlock) {
    load(u"<body><p>x</p></body>");
    // The caret moves along with typed text, so the second paste lands behind the first: x, then
    // ab, then cd.
    caretIn(element(EID_P)->getFirstChild(), 1);
    // Neither text ends in a NUL: only the block's bytes are read.
    const char16_t wide[] = {u'a', u'b'};
    ASSERT_TRUE(paste(block(wide, sizeof(wide)), kCfUnicodeText));
    const char narrow[] = {'c', 'd'};
    ASSERT_TRUE(paste(block(narrow, sizeof(narrow)), kCfText));
    EXPECT_EQ(CString(element(EID_P)->getFirstChild()->getNodeValue()), CString(u"xabcd"));
}

TEST_F(CopyPaste, TextBecomesATableLinesOrTypedCharacters) {
    load(u"<body><p>x</p><pre>q</pre></body>");
    caretIn(element(EID_P)->getFirstChild(), 1);
    // Tabs between cells and line ends between rows make this a table, inserted as markup.
    ASSERT_TRUE(paste(wideBlock(u"a\tb\r\nc\td\r\n"), kCfUnicodeText));
    ASSERT_EQ(host.inserts.size(), 1u);
    EXPECT_NE(host.inserts[0].text.Find(u"<TABLE"), -1);
    EXPECT_TRUE(host.inserts[0].a && host.inserts[0].b && !host.inserts[0].c && !host.inserts[0].d);

    // Several lines without tabs become markup with line breaks.
    ASSERT_TRUE(paste(wideBlock(u"x\r\ny"), kCfUnicodeText));
    ASSERT_EQ(host.inserts.size(), 2u);
    EXPECT_NE(host.inserts[1].text.Find(u"<BR>"), -1);

    caretIn(element(EID_PRE)->getFirstChild(), 1);
    // The same tabbed text stays plain inside PRE, where white space is kept and the tab itself
    // can be typed.
    ASSERT_TRUE(paste(wideBlock(u"a\tb\r\nc\td\r\n"), kCfUnicodeText));
    EXPECT_EQ(host.inserts.size(), 2u);  // typed, not inserted as markup
    EXPECT_NE(element(EID_PRE)->getMarkup().find(u"a\tb"), std::u16string::npos);

    caretIn(element(EID_P)->getFirstChild(), 1);
    ASSERT_TRUE(paste(wideBlock(u"xy"), kCfUnicodeText));
    // One call over all four pastes of this test.
    EXPECT_EQ(host.preInserts, 1);
    EXPECT_EQ(CString(element(EID_P)->getFirstChild()->getNodeValue()), CString(u"xxy"));
}

TEST_F(CopyPaste, TypingThatChangesNothingBeepsOnce) {
    load(u"<body><p>x</p></body>");
    // The counter is compared as a difference, so beeps from before the paste do not count.
    const int before = ZynPlatform::beepCount();
    // No caret: nothing can be typed.
    domUtil->setLayoutCursor(nullptr, 0);
    // The paste still reports true: the format was handled although the text could not be typed.
    ASSERT_TRUE(paste(wideBlock(u"xy"), kCfUnicodeText));
    EXPECT_EQ(ZynPlatform::beepCount() - before, 1);
}

TEST_F(CopyPaste, NarrowTextIsReadInTheSystemCodePage) {
    load(u"<body><p>x</p></body>");
    caretIn(element(EID_P)->getFirstChild(), 1);
    ASSERT_TRUE(paste(narrowBlock("\x82\xa0"), kCfText));  // Shift_JIS, the default 932
    // The option takes effect on the next paste. The two bytes 82 A0 gave U+3042 in Shift_JIS;
    // under 65001, which is UTF-8, the three bytes E3 81 84 give U+3044.
    options->defaultCodePage = 65001;
    ASSERT_TRUE(paste(narrowBlock("\xe3\x81\x84"), kCfText));
    EXPECT_EQ(CString(element(EID_P)->getFirstChild()->getNodeValue()), CString(u"x\u3042\u3044"));
}

TEST_F(CopyPaste, CsvInAWellFormedPageIsLowerCaseAndTheTableIsMadeRectangular) {
    load(u"<body><p>x</p></body>");
    doc->wellFormed(true);
    // Both lower-case options are off, so the lower-case tags can only come from the page being
    // well-formed.
    options->lowerCaseTags = 0;
    options->lowerCaseAttributes = 0;
    ASSERT_TRUE(paste(narrowBlock("a,b,c\r\n1,2\r\n"), params->CF_CSV_TEXT));
    ASSERT_EQ(host.inserts.size(), 1u);
    // A reference into the recorded list, so it must not be used after inserts is cleared below.
    const CString& html = host.inserts[0].text;
    EXPECT_NE(html.Find(u"<table"), -1);
    EXPECT_EQ(html.Find(u"<TABLE"), -1);
    EXPECT_EQ(html.Find(u"BORDER"), -1);
    // The caret goes into the new table, whose short row is filled up.
    caretIn(element(EID_TD, 4), 0);
    host.inserts.clear();
    ASSERT_TRUE(paste(narrowBlock("q"), params->CF_CSV_TEXT));
    Element* table = element(EID_TABLE);
    NodeList rows = table->getElementsByTagName(u"TR");
    ASSERT_GE(rows.getLength(), 2);
    // The second CSV line had two values against three in the first, so one cell was added to it.
    EXPECT_EQ(static_cast<Element*>(rows.item(1))->getElementsByTagName(u"TD").getLength(), 3);
    EXPECT_FALSE(paste(narrowBlock(""), params->CF_CSV_TEXT));
}

TEST_F(CopyPaste, FormattingPasteWrapsTheSelectionInTheSourcesNesting) {
    load(u"<body><p>one two</p></body>");
    Node* text = element(EID_P)->getFirstChild();
    doc->select(text, 0, text, 3);
    ASSERT_TRUE(paste(wideBlock(u"<i><b>x</b></i>"), params->CF_STYLED_HTML));
    EXPECT_NE(body().find(u"<i><b>one</b></i>"), std::u16string::npos) << CString(body()).toUtf8();

    // Kinds the document type does not define are skipped.
    CDOMEngineer::getInstance()->setTagChkDtd(DOMImpl::getDocumentType(u"HTML 4.01 Strict"));
    load(u"<body><p>one two</p></body>");
    text = element(EID_P)->getFirstChild();
    doc->select(text, 4, text, 7);
    ASSERT_TRUE(paste(wideBlock(u"<u><em>x</em></u>"), params->CF_STYLED_HTML));
    // HTML 4.01 Strict has no U element but does have EM, so just the inner kind is applied.
    EXPECT_EQ(doc->getFamilyElementsByID(EID_U).getLength(), 0);
    EXPECT_EQ(doc->getFamilyElementsByID(EID_EM).getLength(), 1);

    // A paragraph is no character formatting, so there is nothing to apply and the paste fails.
    EXPECT_FALSE(paste(wideBlock(u"<p>plain</p>"), params->CF_STYLED_HTML));
    // Styled HTML is taken only when the caller allows it.
    EXPECT_FALSE(service.pasteObject(keep(wideBlock(u"<b>x</b>")), params->CF_STYLED_HTML, false, false, true,
                                     nullptr, &host));
}

TEST_F(CopyPaste, PicturesGoToTheHost) {
    load(u"<body></body>");
    EXPECT_TRUE(paste(narrowBlock("p"), params->CF_EXTRA_IMAGE));
    EXPECT_TRUE(paste(narrowBlock("p"), params->CF_PNG_IMAGE));
    EXPECT_TRUE(paste(narrowBlock("p"), kCfDib));
    EXPECT_TRUE(paste(narrowBlock("p"), 3));
    // The kinds follow the order of the four pastes above: each picture format maps to its own
    // number.
    EXPECT_EQ(host.imageKinds, (std::vector<int>{3, 1, 0, 2}));
    host.imageAnswer = 0;
    EXPECT_FALSE(paste(narrowBlock("p"), kCfDib));
    EXPECT_FALSE(paste(narrowBlock("p"), 0x7777));
}

TEST_F(CopyPaste, FileListsGoOneByOneToTheDropRoutingWithoutTheInsertDialog) {
    load(u"<body></body>");
    options->dialogOnInsert = 1;
    // 5 + 300 + 4 = 309 characters, longer than the classic Windows path limit of 260, so a read
    // into a buffer of that size would cut it short.
    const CString longName = CString(u"/tmp/") + CString(std::u16string(300, u'n')) + CString(u".png");
    ASSERT_TRUE(paste(ZynDropFiles::make({CString(u"/tmp/a.png"), longName}), kCfHDrop));
    ASSERT_EQ(service.drops.size(), 2u);
    EXPECT_EQ(service.drops[0].path, CString(u"/tmp/a.png"));
    EXPECT_EQ(service.drops[1].path, longName);
    for (const auto& d : service.drops) {
        EXPECT_EQ(d.point, CPoint(0, 0));
        EXPECT_FALSE(d.popup || d.notify);
        EXPECT_EQ(d.dialogOption, 0);
    }
    // The option is put back after the list is done; the drops above saw it as 0.
    EXPECT_EQ(options->dialogOnInsert, 1);
    // The files are routed with notify off and the view gets a single update for the whole list.
    EXPECT_EQ(host.hints(), std::vector<LPARAM>{VIEWHINT_EDIT | VIEWHINT_CONTENT});

    host.updates.clear();
    // An empty list counts as handled but changes nothing, so no update is sent.
    EXPECT_TRUE(paste(ZynDropFiles::make({}), kCfHDrop));
    EXPECT_TRUE(host.updates.empty());
}

TEST_F(CopyPaste, NothingHappensWithoutTheEngineers) {
    load(u"<body></body>");
    // options points at the removed instance from here on and must not be used. params stays
    // usable, as its engineer is still installed.
    COptionEngineer::uninstall();
    EXPECT_FALSE(paste(wideBlock(u"<b>x</b>"), params->CF_EDITOR_HTML));
    EXPECT_TRUE(host.inserts.empty());
}
