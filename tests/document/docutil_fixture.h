// Shared pieces of the document-helper tests: pages parsed from text, a host that resolves
// and loads frame pages from disk (recording what it was asked to load), and the peer that
// reads the helper's private flags.
#pragma once

#include "document/QelHTMLDocUtil.h"
#include "editing/DomUtil.h"
#include "platform/common/Url.h"
#include "platform/dom/DOMImpl.h"
#include "platform/dom/Document.h"
#include "platform/site/SiteTime.h"
#include "platform/windows/UiHandler.h"
#include "support/RecordingHost.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

class CQelHTMLDocUtilTestPeer {
public:
    static bool dressUp(const CQelHTMLDocUtil& u) { return u.getDressUpFlag(); }
    static bool phpFragment(const CQelHTMLDocUtil& u) { return u.phpFragment; }
    static void setPhpFragment(CQelHTMLDocUtil& u, bool on) { u.phpFragment = on; }
    static bool autosaveName(const CQelHTMLDocUtil& u, CString& path) { return u.getAutosaveFileName(path); }
    static bool checkAutosave(CQelHTMLDocUtil& u, const char16_t* path) { return u.checkAutosaveFile(path); }
    static void deleteAutosave(CQelHTMLDocUtil& u, bool own) { u.deleteAutosaveFile(own); }
};

namespace docutil_test {

inline std::u16string u16(const std::string& s) {
    std::u16string out;
    for (unsigned char c : s) out += char16_t(c);
    return out;
}

inline std::string narrow(const std::u16string& s) {
    std::string out;
    for (char16_t c : s) out += c < 0x80 ? char(c) : '?';
    return out;
}

// A page parsed from text; the caller deletes it with DOMImpl::deleteDocument.
inline Document* parsePage(const std::u16string& html) {
    Document* doc = DOMImpl::createDocument(u"HTML");
    doc->parse(html.c_str(), int(html.size()));
    return doc;
}

inline std::u16string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return u16(ss.str());
}

inline void writeFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// A host that resolves references with Url::resolve and loads the local file of a URL
// into a new document when asked to (document null on entry).
class LoadingHost : public zyntest::RecordingHost {
public:
    std::vector<std::string> loads;  // the URLs it was asked to load
    CString httpBaseUrl;
    int loadFileTimeAnswer = 0;
    int loadFileTimeCalls = 0;
    std::vector<std::pair<CString, CString>> openRequests;

    CString createAbsURL(const CString& base, const CString& reference, bool& created,
                         Document*& doc) override {
        created = false;
        CString url = base.IsEmpty() ? reference : Url::resolve(base, reference);
        if (!doc) {
            loads.push_back(narrow(url.str()));
            CString local = Url::toLocalPath(url);
            if (!local.IsEmpty() && std::filesystem::is_regular_file(narrow(local.str()))) {
                doc = parsePage(readFile(narrow(local.str())));
                created = true;
                if (keepLoaded) {
                    doc->addRef();
                    loaded.push_back(doc);
                }
            }
        }
        return url;
    }
    // With keepLoaded the documents it loads stay alive (one reference each) for the test.
    bool keepLoaded = false;
    std::vector<Document*> loaded;
    ~LoadingHost() override {
        for (Document* d : loaded) d->releaseRef();
    }
    CString getHttpBaseUrl() override { return httpBaseUrl; }
    int loadFileTime(SiteTimeIF* time) override {
        ++loadFileTimeCalls;
        delete time;
        return loadFileTimeAnswer;
    }
    int onOpenDocumentByUrl(const CString& url, const CString& second) override {
        openRequests.emplace_back(url, second);
        return 7;
    }
};

// A helper bound to a host over a parsed page.
class DocUtilTest : public testing::Test {
protected:
    void TearDown() override {
        util.coreAdapter = nullptr;
        domUtil.reset();
        if (doc) DOMImpl::deleteDocument(doc);
        doc = nullptr;
    }
    void load(const std::u16string& html) {
        domUtil.reset();
        if (doc) DOMImpl::deleteDocument(doc);
        doc = parsePage(html);
        domUtil = std::make_unique<DomUtil>(doc);
        host.document = doc;
        host.domUtil = domUtil.get();
        util.coreAdapter = &host;
    }
    void useScriptedUi() { ZynUi::setHandler(&ui); }

    Document* doc = nullptr;
    std::unique_ptr<DomUtil> domUtil;
    LoadingHost host;
    CQelHTMLDocUtil util;
    ZynScriptedUiHandler ui;
};

}  // namespace docutil_test
