// Opening a file into the page: the type by kind or by the text-file dialog, the rendering
// by type, the toolkit's functions for tab text, documents and word-processor files (and the
// link written when they are missing), the caret kept before what came in, and layout parts
// with their id stamp and the parts style sheet.
#include "insertion/ZynCopyPaste.h"

#include "document/QelHTMLDocUtil.h"
#include "editing/DomUtil.h"
#include "insertion/ZynInsertFileDlg.h"
#include "platform/common/VykCommon.h"
#include "platform/dom/DOMImpl.h"
#include "platform/dom/Document.h"
#include "platform/dom/DocumentFragment.h"
#include "platform/dom/Element.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/site/ZOZUtil.h"
#include "platform/toolkit/ToolkitDropFeatures.h"
#include "platform/toolkit/Engineers.h"
#include "platform/windows/ProcessState.h"
#include "platform/windows/Resources.h"
#include "platform/windows/Script.h"
#include "platform/windows/Services.h"
#include "platform/windows/UiHandler.h"
#include "support/HostedPage.h"
#include "support/RecordingHost.h"

#include "../platform/files/TempFolder.h"

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

using zyntest::TempFolder;

namespace {

// A host that inserts at the caret (an element and a child index) and leaves the caret
// behind what it inserted, as the editor's own insertion does.
struct InsertingHost : zyntest::RecordingHost {
    std::vector<std::string> inserted;
    Node* insertSubTree(const char16_t* text, int length, const CString&, bool, bool, bool, bool) override {
        inserted.push_back(CString(std::u16string(text, static_cast<std::size_t>(length))).toUtf8());
        Node* at = nullptr;
        int offset = 0;
        if (!domUtil->getLayoutCursor(at, offset) || !at || !at->isElement()) return nullptr;
        DocumentFragment* fragment = domUtil->createSubTree(text, static_cast<unsigned>(length));
        if (!fragment) return nullptr;
        Node* before = at->getFirstChild();
        for (int i = 0; i < offset && before; ++i) before = before->getNextSibling();
        Node* first = fragment->getFirstChild();
        int count = 0;
        while (Node* child = fragment->getFirstChild()) {
            at->insertBefore(child, before);
            ++count;
        }
        document->deleteNodes(fragment);
        domUtil->setLayoutCursor(at, offset + count);
        return first;
    }
};

struct FakeConverter : CZynWordConverterIF {
    static inline std::vector<std::string> calls;
    static inline int deleted = 0;
    ~FakeConverter() override { ++deleted; }
    bool toHtml(const CString& source, bool styled, CString& out) override {
        calls.push_back(std::string("html ") + (styled ? "styled " : "") + source.toUtf8());
        out = u"<p><b>rich</b></p>";
        return true;
    }
    bool toText(const CString& source, CString& out) override {
        calls.push_back("text " + source.toUtf8());
        out = u"plain words";
        return true;
    }
    static CZynWordConverterIF* make() { return new FakeConverter; }
};

int documentAnswer = 2;
int handleDocument(CZynCoreAdapterIF*, const CString&) { return documentAnswer; }
bool tabTextHtml(CZynCoreAdapterIF*, const CString&, CString& html, bool open) {
    html = open ? u"<p>from the toolkit</p>" : u"";
    return true;
}

// Seconds of a local time.
std::int64_t localSeconds(int year, int month, int day, int hour, int minute, int second) {
    std::tm fields{};
    fields.tm_year = year - 1900;
    fields.tm_mon = month - 1;
    fields.tm_mday = day;
    fields.tm_hour = hour;
    fields.tm_min = minute;
    fields.tm_sec = second;
    fields.tm_isdst = -1;
    return static_cast<std::int64_t>(std::mktime(&fields));
}

class CopyPasteOpenText : public ::testing::Test {
protected:
    void SetUp() override {
        ZynProcessState::resetAll();
        ZynUi::setHandler(&ZynScript::ui());
        ZynScript::clear();
        ZynScript::ui().clear();
        CString error;
        ASSERT_TRUE(ZynResources::loadFile(CString::fromUtf8(ZYN_SOURCE_DIR "/resources/zynedit.xml"), &error));
        CParamEngineer::install().tempDirectory = dir / "work/";
        COptionEngineer::install();
        CDOMEngineer::install();
        CVykCommon::setProductRoot(dir / "product");
        service = std::make_unique<CZynCopyPaste>(false);
        FakeConverter::calls.clear();
        FakeConverter::deleted = 0;
        load(u"<html><head><title>t</title></head><body><div id=\"d\"><p>a</p><p>b</p></div></body></html>");
    }
    void TearDown() override {
        zyntest::releasePage(doc, domUtil, util);
        ZynUi::setHandler(nullptr);
        ZynProcessState::resetAll();
    }
    void load(const std::u16string& html) {
        // A test that loads a second page lets the first one go here.
        zyntest::hostPage(doc, domUtil, util, host, html);
        host.absUrl = ZOZUtil::PCPathtoURL(dir / "page.html");
        domUtil->setLayoutCursor(div(), 1);
    }
    Element* div() { return doc->getElementByID(u"d"); }
    Element* element(int id, int n = 0) { return static_cast<Element*>(doc->getFamilyElementsByID(id).item(n)); }
    int count(int id) { return doc->getFamilyElementsByID(id).getLength(); }
    bool open(const CString& path) { return service->processOpenText(path.GetString(), false, &host); }
    bool open(const CString& path, UINT type) { return service->processOpenText(path.GetString(), type, false, &host); }
    void registerFunction(int number, void* function) {
        if (!CZynDllFunctionEngineer::getInstance()) CZynDllFunctionEngineer::install();
        CZynDllFunctionEngineer::getInstance()->registerFunction(number, function);
    }
    // The caret: where it stands and what follows it.
    void expectCaretBefore(int elementId) {
        Node* at = nullptr;
        int offset = 0;
        ASSERT_TRUE(domUtil->getLayoutCursor(at, offset));
        EXPECT_EQ(at, div());
        EXPECT_EQ(offset, 1);
        Node* next = div()->getChildNode(1);
        ASSERT_NE(next, nullptr);
        ASSERT_TRUE(next->isElement());
        EXPECT_EQ(static_cast<Element*>(next)->getElementID(), elementId);
    }

    TempFolder dir;
    Document* doc = nullptr;
    std::unique_ptr<DomUtil> domUtil;
    CQelHTMLDocUtil util;
    InsertingHost host;
    std::unique_ptr<CZynCopyPaste> service;
};

}  // namespace

TEST_F(CopyPasteOpenText, CsvGoesInAsATableWithoutTheDialogAndTheCaretStaysBeforeIt) {
    const CString csv = dir.write("t.csv", "a,b\r\n1,2\r\n");
    ASSERT_TRUE(open(csv));
    EXPECT_TRUE(ZynScript::ui().dialogs().IsEmpty());
    EXPECT_EQ(count(EID_TABLE), 1);
    expectCaretBefore(EID_TABLE);
    EXPECT_EQ(host.updates.size(), 1u);
}

TEST_F(CopyPasteOpenText, TheDialogChoosesTheTypeAndCancellingInsertsNothing) {
    const CString text = dir.write("notes.txt", "one\r\n\r\ntwo\r\n");
    ZynScript::when(CZynInsertFileDlg::IDD).cancel();
    EXPECT_FALSE(open(text));
    EXPECT_TRUE(ZynScript::empty()) << "the dialog was shown";
    EXPECT_TRUE(host.inserted.empty());
    EXPECT_TRUE(host.updates.empty());

    ZynScript::clear();
    ZynScript::when(CZynInsertFileDlg::IDD).click(CZynInsertFileDlg::kParagraphs).ok();
    ASSERT_TRUE(open(text));
    ASSERT_EQ(host.inserted.size(), 1u);
    EXPECT_EQ(count(EID_P), 4);
    expectCaretBefore(EID_P);
}

TEST_F(CopyPasteOpenText, EachInsertionTypeRendersItsWay) {
    const CString text = dir.write("cells.txt", "x\ty\r\nz\tw\r\n");
    struct Case {
        const char* name;
        UINT type;
        const char* holds;  // in the markup handed to the host; null: nothing is inserted
    } cases[] = {
        {"preformatted", CZynInsertFileDlg::kPreformatted, "<PRE>"},
        {"tab table", CZynInsertFileDlg::kTabTable, "<TABLE"},
        {"lines", CZynInsertFileDlg::kLineBreaks, "<BR>"},
        {"paragraphs", CZynInsertFileDlg::kParagraphs, "<P>"},
        {"unknown type", 4242, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.inserted.clear();
        EXPECT_EQ(open(text, c.type), c.holds != nullptr);
        if (!c.holds) {
            EXPECT_TRUE(host.inserted.empty());
            continue;
        }
        ASSERT_EQ(host.inserted.size(), 1u);
        EXPECT_NE(host.inserted[0].find(c.holds), std::string::npos) << host.inserted[0];
    }
}

TEST_F(CopyPasteOpenText, AFileTheSiteDoesNotKnowFailsBeforeAnythingIsRendered) {
    registerFunction(ZYN_FUNCTION_WORD_CONVERTER, reinterpret_cast<void*>(&FakeConverter::make));
    EXPECT_FALSE(open(dir / "missing.txt", CZynInsertFileDlg::kPreformatted));
    EXPECT_FALSE(open(dir / "missing.wps", CZynInsertFileDlg::kPreformatted));
    EXPECT_TRUE(FakeConverter::calls.empty());
    EXPECT_TRUE(ZynScript::ui().boxes().IsEmpty());
    EXPECT_TRUE(host.inserted.empty());
    EXPECT_FALSE(service->processOpenText(nullptr, false, &host));
    EXPECT_FALSE(service->processOpenText(u"", CZynInsertFileDlg::kPreformatted, false, &host));
}

TEST_F(CopyPasteOpenText, WordDocumentsGoThroughTheConverterOrBecomeAnEscapedLink) {
    // A name that would break naive markup reads as it is, inside one link.
    const CString odd = dir.write("a\"b<c>&d.wps", "doc");
    ASSERT_TRUE(open(odd, 0));
    ASSERT_EQ(count(EID_A), 1);
    Element* link = element(EID_A);
    EXPECT_EQ(CString(link->getText()).toUtf8(), "a\"b<c>&d.wps");
    EXPECT_EQ(ZOZUtil::URLtoPCPath(CString(link->getAttribute(u"href"))), odd);
    EXPECT_EQ(link->getFirstChild(), link->getLastChild()) << "nothing but the name inside";
    expectCaretBefore(EID_A);

    registerFunction(ZYN_FUNCTION_WORD_CONVERTER, reinterpret_cast<void*>(&FakeConverter::make));
    const CString doc2 = dir.write("b.sxw", "doc");
    ZynScript::ui().queueAnswer(IDYES);
    ASSERT_TRUE(open(doc2, 0));
    ASSERT_EQ(ZynScript::ui().boxes().GetSize(), 1);
    EXPECT_EQ(ZynScript::ui().boxes()[0].text, CString(u"文字列だけを挿入しますか？"));
    EXPECT_EQ(ZynScript::ui().boxes()[0].type & MB_YESNO, static_cast<UINT>(MB_YESNO));
    EXPECT_EQ(host.inserted.back(), "plain words");
    ZynScript::ui().queueAnswer(IDNO);
    ASSERT_TRUE(open(doc2, 0));
    EXPECT_EQ(host.inserted.back(), "<p><b>rich</b></p>");
    EXPECT_EQ(FakeConverter::calls,
              (std::vector<std::string>{"text " + doc2.toUtf8(), "html styled " + doc2.toUtf8()}));
    EXPECT_EQ(FakeConverter::deleted, 2);
}

TEST_F(CopyPasteOpenText, TheToolkitDecidesForTabTextAndDocuments) {
    const CString tsv = dir.write("t.tsv", "a\tb\r\n");
    const CString pdf = dir.write("d.pdf", "%PDF");
    EXPECT_FALSE(open(tsv)) << "no tab-text function";
    EXPECT_FALSE(open(pdf, 0)) << "no document function";
    EXPECT_TRUE(host.inserted.empty());

    registerFunction(ZYN_FUNCTION_TAB_TEXT_HTML, reinterpret_cast<void*>(&tabTextHtml));
    registerFunction(ZYN_FUNCTION_HANDLE_DOCUMENT, reinterpret_cast<void*>(&handleDocument));
    ASSERT_TRUE(open(tsv));
    EXPECT_EQ(host.inserted.back(), "<p>from the toolkit</p>");
    documentAnswer = 1;
    EXPECT_TRUE(open(pdf, 0)) << "the toolkit took the file";
    EXPECT_EQ(host.inserted.size(), 1u);
    documentAnswer = 2;
    ASSERT_TRUE(open(pdf, 0));
    EXPECT_EQ(host.inserted.back(), "<a href=\"" + ZOZUtil::PCPathtoURL(pdf).toUtf8() + "\">d.pdf</a>");
}

TEST_F(CopyPasteOpenText, ALayoutPartGetsItsStampAndThePartsStyleSheetOnce) {
    ZynPlatform::setNow(localSeconds(2024, 1, 31, 23, 59, 59));
    CProgOptionEngineer::install().layoutPartIdsEnabled = 1;
    const CString folder = service->getPartFolderB();
    ASSERT_FALSE(folder.IsEmpty());
    const std::string partPath = folder.toUtf8() + "/box.html";
    std::filesystem::create_directories(std::filesystem::path(partPath).parent_path());
    std::ofstream(partPath) << "<div id=\"ZYN_LPT_TBOX_1M\"><p id=\"ZYN_LP_H0\">old</p><p id=\"ZYN_LP_T1\">t</p></div>";
    const CString part = CString::fromUtf8(partPath);

    ASSERT_TRUE(service->processOpenLayout(part.GetString(), false, &host));
    Element* top = element(EID_DIV, 1);
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(CString(top->getAttribute(u"ID")).toUtf8(), "ZYN_LPT_TBOX_1M_CN240131235959");
    EXPECT_NE(doc->getElementByID(u"ZYN_LP_T1_CN240131235959"), nullptr);
    Element* dateLine = doc->getElementByID(u"ZYN_LP_H0_CN240131235959");
    ASSERT_NE(dateLine, nullptr);
    EXPECT_EQ(CString(dateLine->getText()).toUtf8(), "2024年01月31日 23時59分");
    EXPECT_EQ(count(EID_LINK), 1);
    EXPECT_EQ(CString(element(EID_LINK)->getAttribute(u"ID")).toUtf8(), "zynparts");
    EXPECT_EQ(host.cssModifiedCalls, 1);
    EXPECT_EQ(host.cssModifiedAtUpdate, 0u) << "the style sheet is marked before the one redraw";
    EXPECT_EQ(host.updates.size(), 1u);

    // Again: the link is there already; only the redraw.
    ASSERT_TRUE(service->processOpenLayout(part.GetString(), true, &host));
    EXPECT_EQ(count(EID_LINK), 1);
    EXPECT_EQ(host.cssModifiedCalls, 1);
    EXPECT_EQ(host.updates.size(), 2u);

    // A page outside the parts folder links nothing.
    const CString plain = dir.write("plain.html", "<div id=\"x\">p</div>");
    load(u"<html><head><title>t</title></head><body><div id=\"d\"><p>a</p><p>b</p></div></body></html>");
    ASSERT_TRUE(service->processOpenLayout(plain.GetString(), false, &host));
    EXPECT_EQ(count(EID_LINK), 0);
    EXPECT_FALSE(service->processOpenLayout(nullptr, false, &host));
}

TEST_F(CopyPasteOpenText, LayoutNeedsATableOnlyWhenAsked) {
    CDOMEngineer::getInstance()->setTagChkDtd(DOMImpl::getDocumentType(u"i-mode"));
    ASSERT_FALSE(util.isTagDefined(EID_TABLE));
    EXPECT_FALSE(service->canProcessOpenLayout(u"/any/path.html", true, &host));
    EXPECT_TRUE(service->canProcessOpenLayout(u"/any/path.html", false, &host));
    CDOMEngineer::getInstance()->setTagChkDtd(DOMImpl::getDocumentType(u"HTML 4.01 Strict"));
    EXPECT_TRUE(service->canProcessOpenLayout(nullptr, true, &host));
}
