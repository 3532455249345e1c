// The fixture of the open-text tests of the paste and drop service: a hosted page with a
// division holding the caret, a host that inserts at the caret, a fake word converter and
// the toolkit functions the service asks.
#pragma once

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

namespace copypaste_test {

// A host that inserts at the caret (an element and a child index) and leaves the caret
// behind what it inserted, as the editor's own insertion does.
struct InsertingHost : zyntest::RecordingHost {
    // The markup of each call in UTF-8, in call order. It is recorded before anything can fail, so
    // a call that returns null is listed too.
    std::vector<std::string> inserted;
    Node* insertSubTree(const char16_t* text, int length, const CString&, bool, bool, bool, bool) override {
        inserted.push_back(CString(std::u16string(text, static_cast<std::size_t>(length))).toUtf8());
        Node* at = nullptr;
        int offset = 0;
        // The caret has to stand in an element, with the offset counting children. With the caret
        // in a text node nothing is inserted and the answer is null.
        if (!domUtil->getLayoutCursor(at, offset) || !at || !at->isElement()) return nullptr;
        DocumentFragment* fragment = domUtil->createSubTree(text, static_cast<unsigned>(length));
        if (!fragment) return nullptr;
        // Turns the child index into the node to insert before. With children a and b and offset
        // 1, before becomes b; with offset 2 it runs out to null, and insertBefore then appends.
        Node* before = at->getFirstChild();
        for (int i = 0; i < offset && before; ++i) before = before->getNextSibling();
        // Taken before the loop, which empties the fragment. It stays null when the markup gave no
        // nodes.
        Node* first = fragment->getFirstChild();
        int count = 0;
        // insertBefore moves the child out of the fragment, so the first child is a new one each
        // time and the loop ends when the fragment is empty. Every node goes before the same
        // neighbour, which keeps their order.
        while (Node* child = fragment->getFirstChild()) {
            at->insertBefore(child, before);
            ++count;
        }
        document->deleteNodes(fragment);
        // From offset 1 with two nodes inserted the caret ends at 3. Tests that find it at 1
        // afterwards therefore show that the service put it back.
        domUtil->setLayoutCursor(at, offset + count);
        return first;
    }
};

// The service makes its own converters through make, so a test never holds one. The calls and the
// number of deletions are static for that reason, and SetUp clears them.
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
    // Registered by address as the converter function. The caller owns the new object, and the
    // destructor's counter shows whether it was released.
    static CZynWordConverterIF* make() { return new FakeConverter; }
};

// What handleDocument answers: with 1 the toolkit has taken the file and the service inserts
// nothing, with 2 the service writes a link. SetUp does not reset it, so a test sets it before
// relying on it.
inline int documentAnswer = 2;
inline int handleDocument(CZynCoreAdapterIF*, const CString&) { return documentAnswer; }
inline bool tabTextHtml(CZynCoreAdapterIF*, const CString&, CString& html, bool open) {
    html = open ? u"<p>from the toolkit</p>" : u"";
    return true;
}

// Seconds of a local time.
inline std::int64_t localSeconds(int year, int month, int day, int hour, int minute, int second) {
    // std::tm counts years from 1900 and months from 0, so March 2020 is stored as 120 and 2. A
    // tm_isdst of -1 leaves it to mktime to find out whether summer time applies.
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
        // The process-wide state is cleared before anything is installed, so that nothing from an
        // earlier test is carried in.
        ZynProcessState::resetAll();
        ZynUi::setHandler(&ZynScript::ui());
        ZynScript::clear();
        ZynScript::ui().clear();
        CString error;
        // A failed ASSERT ends SetUp here, and GoogleTest then skips the test body but still runs
        // TearDown, with doc still null.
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
        // Puts the caret between the first and the second child of the division. Each page loaded
        // here therefore needs an element with id d.
        domUtil->setLayoutCursor(div(), 1);
    }
    Element* div() { return doc->getElementByID(u"d"); }
    Element* element(int id, int n = 0) { return static_cast<Element*>(doc->getFamilyElementsByID(id).item(n)); }
    int count(int id) { return doc->getFamilyElementsByID(id).getLength(); }
    // Without a type the service finds one itself, from the kind of file or by asking in the
    // dialog; the overload below is given the type.
    bool open(const CString& path) { return service->processOpenText(path.GetString(), false, &host); }
    bool open(const CString& path, UINT type) { return service->processOpenText(path.GetString(), type, false, &host); }
    void registerFunction(int number, void* function) {
        // The function engineer is installed only on first use. A test that has not yet registered
        // anything thus runs as if the toolkit had no such functions.
        if (!CZynDllFunctionEngineer::getInstance()) CZynDllFunctionEngineer::install();
        CZynDllFunctionEngineer::getInstance()->registerFunction(number, function);
    }
    // The caret: where it stands and what follows it.
    void expectCaretBefore(int elementId) {
        Node* at = nullptr;
        int offset = 0;
        ASSERT_TRUE(domUtil->getLayoutCursor(at, offset));
        EXPECT_EQ(at, div());
        // The offset load gave the caret. The host leaves it behind the new nodes, so finding 1
        // here means the service moved it back and child 1 is the first inserted node.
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

}  // namespace copypaste_test
