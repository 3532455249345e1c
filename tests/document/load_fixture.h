// Shared pieces of the page-load tests: a host that keeps the document it is given (and a
// toolbox over it), records what the load tells it, and resolves frame URLs without
// loading anything; a fixture with the options installed and helpers over the loaded page.
#pragma once

#include "document/QelDocUtilCore.h"
#include "document/QelHTMLDocUtil.h"
#include "editing/DomUtil.h"
#include "platform/common/CodeConv.h"
#include "platform/common/Url.h"
#include "platform/dom/DOMImpl.h"
#include "platform/dom/Document.h"
#include "platform/dom/DomTestUtil.h"
#include "platform/site/SiteTime.h"
#include "platform/toolkit/Engineers.h"
#include "platform/windows/UiHandler.h"
#include "support/RecordingHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

class CQelHTMLDocUtilLoadPeer {
public:
    static bool dressUp(const CQelHTMLDocUtil& u) { return u.getDressUpFlag(); }
    static bool phpFragment(const CQelHTMLDocUtil& u) { return u.phpFragment; }
    static CodeConv::Charset convert(CQelHTMLDocUtil& u, Document* d, const std::string& bytes,
                                     int charset) {
        return u.createConvertedDocument(d, bytes.data(), bytes.size(), false,
                                         CodeConv::Charset(charset), CString());
    }
};

namespace load_test {

using zyntest::u16;
using zyntest::u8;

// Bytes of UTF-16 text in a charset (through the library's converter).
inline std::string encode(const std::u16string& text, int charset) {
    CodeConv conv;
    const char* bytes = conv.Export(text.c_str(), long(text.size()), charset, CodeConv::NEWLINE_OWN);
    EXPECT_NE(bytes, nullptr) << "cannot encode in charset " << charset;
    return bytes ? std::string(bytes, conv.GetExportLength()) : std::string();
}
inline std::string encode(const std::string& utf8, int charset) { return encode(u16(utf8), charset); }

inline void writeFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

inline std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The characters a subtree shows: its texts in order, references as the characters they
// stand for.
inline std::u16string shownText(const Node* root) {
    std::u16string out;
    if (!root) return out;
    std::vector<const Node*> stack{root};
    while (!stack.empty()) {
        const Node* n = stack.back();
        stack.pop_back();
        if (n->getNodeType() == Node::TEXT_NODE || n->getNodeType() == Node::CDATA_SECTION_NODE) {
            const std::u16string& data = static_cast<const CharacterData*>(n)->data();
            for (std::size_t i = 0; i < data.size(); ++i) {
                if (data[i] == 0x1B && i + 1 < data.size()) ++i;  // a reference: its character
                out += data[i];
            }
        }
        std::vector<const Node*> kids;
        for (const Node* k = n->getFirstChild(); k; k = k->getNextSibling()) kids.push_back(k);
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(*it);
    }
    return out;
}

// A host that takes the documents it is given. Documents the test made are the test's; a
// document the load made becomes the host's when the load ends with it.
class LoadHost : public zyntest::RecordingHost {
public:
    ~LoadHost() override {
        toolbox.reset();
        for (Document* d : adopted) d->releaseRef();
    }

    std::vector<Document*> testDocuments;
    std::vector<Document*> adopted;
    std::vector<int> charsets;   // every setCharset
    std::vector<int> newlines;   // every setNewline (one per conversion of bytes)
    std::vector<UINT> dressings; // every dressUpDocument
    std::vector<int> openModes;  // every setOpenFileMode
    std::vector<int> deviceModes;
    std::vector<CString> cssInits;
    bool openFileModeKnown = false;
    bool dress = false;  // dressUpDocument dresses the HEAD as a host does (else it only records)
    int fileTimes = 0;
    std::int64_t lastFileTime = -1;
    CExternAccValidator* validator = nullptr;
    bool wantText = false;                 // asks for the read text whole
    std::unique_ptr<CodeConv> readText;    // the last converter handed over

    void keepReadText(std::unique_ptr<CodeConv> converter) override { readText = std::move(converter); }
    bool wantsWholeReadText(const CodeConv&) override { return wantText; }

    DomUtil* getDomUtil() override {
        if (!document) return nullptr;
        if (!toolbox || toolbox->getDocument() != document) toolbox = std::make_unique<DomUtil>(document);
        return toolbox.get();
    }
    void setDocument(Document* d) override {
        document = d;
        if (toolbox && toolbox->getDocument() != d) toolbox.reset();
    }
    void onEndLoadDocument() override {
        RecordingHost::onEndLoadDocument();
        if (document && !isTestDocument(document) &&
            std::find(adopted.begin(), adopted.end(), document) == adopted.end())
            adopted.push_back(document);
    }
    void setCharset(int c) override {
        RecordingHost::setCharset(c);
        charsets.push_back(c);
    }
    void setNewline(int n) override { newlines.push_back(n); }
    BOOL dressUpDocument(UINT occasions, bool, bool) override {
        dressings.push_back(occasions);
        if (dress && document) CQelDocUtilCore(document, this).dressUp(occasions);
        return TRUE;
    }
    bool hasOpenFileMode() override { return openFileModeKnown; }
    void setOpenFileMode(int mode) override {
        openModes.push_back(mode);
        openFileModeKnown = true;
    }
    void setActiveDeviceMode(int mode) override { deviceModes.push_back(mode); }
    void initCssMgr(const CString& url) override { cssInits.push_back(url); }
    int loadFileTime(SiteTimeIF* time) override {
        ++fileTimes;
        lastFileTime = time ? time->getTime() : -1;
        delete time;
        return 1;
    }
    CString createAbsURL(const CString& base, const CString& reference, bool& created,
                         Document*&) override {
        created = false;  // frame pages are never loaded here
        return base.IsEmpty() ? reference : Url::resolve(base, reference);
    }
    CExternAccValidator* getExternAccValidator() override { return validator; }

    bool isTestDocument(Document* d) const {
        return std::find(testDocuments.begin(), testDocuments.end(), d) != testDocuments.end();
    }

private:
    std::unique_ptr<DomUtil> toolbox;
};

class LoadTest : public testing::Test {
protected:
    void SetUp() override {
        options = &COptionEngineer::install();
        util.coreAdapter = &host;
        ZynUi::setHandler(&ui);
    }
    void TearDown() override {
        util.coreAdapter = nullptr;
        host.setDocument(nullptr);
        for (Document* d : host.testDocuments) DOMImpl::deleteDocument(d);
        host.testDocuments.clear();
        std::error_code ec;
        if (!folder.empty()) std::filesystem::remove_all(folder, ec);
    }

    // A document of the test's own, made the host's current one.
    Document* hostDocument(const std::string& html = std::string()) {
        Document* d = DOMImpl::createDocument(u"HTML");
        if (!html.empty()) {
            std::u16string text = u16(html);
            d->parse(text.c_str(), int(text.size()));
        }
        host.testDocuments.push_back(d);
        host.setDocument(d);
        return d;
    }

    // Loads bytes through the core loader (a fresh load unless said otherwise).
    bool loadBytes(const std::string& bytes, const CString& url = u"file:///site/page.html",
                   bool reload = false, bool makeFrameset = false) {
        return util.loadHtmlDocument(url, bytes.data(), (unsigned long)bytes.size(), nullptr,
                                     nullptr, reload, makeFrameset, false, false);
    }
    bool loadWide(const std::u16string& text) {
        return util.loadHtmlDocument(CString(u"file:///site/page.html"),
                                     reinterpret_cast<const char*>(text.data()),
                                     (unsigned long)text.size(), nullptr, nullptr, false, false,
                                     false, true);
    }

    std::filesystem::path tempFolder() {
        if (folder.empty()) {
            folder = std::filesystem::temp_directory_path() /
                     ("zyn_load_" + std::to_string(::getpid()) + "_" +
                      testing::UnitTest::GetInstance()->current_test_info()->name());
            std::filesystem::remove_all(folder);
            std::filesystem::create_directories(folder);
        }
        return folder;
    }

    Document* doc() const { return host.document; }
    std::string source() const { return doc() ? u8(doc()->getSource()) : std::string("<no document>"); }
    std::u16string bodyText() const {
        return doc() ? shownText(const_cast<Document*>(doc())->getBODYElement()) : std::u16string();
    }
    int parses() const { return int(host.newlines.size()); }

    COptionEngineer* options = nullptr;
    LoadHost host;
    CQelHTMLDocUtil util;
    ZynScriptedUiHandler ui;
    std::filesystem::path folder;
};

}  // namespace load_test
