// A small host of the zynedit library. It opens a page through the per-document helper
// (charset detected, parse errors corrected), makes the first occurrence of a text bold,
// prints the line that changed and writes the page through the library's save, in the
// charset it was read in or the one named, its declarations rewritten to name it, whole or
// not at all. Built with ZYNEDIT_RESOURCE_FILE (the package's resource file, as
// zynedit_resource_file or pkg-config's resourcefile give it), it loads the library's
// dialog templates and strings from there first.
//   zynedit-host PAGE TEXT OUT [CHARSET]
#include "document/PageSave.h"
#include "document/QelHTMLDocUtil.h"
#include "editing/DomUtil.h"
#include "platform/common/CodeConv.h"
#include "platform/dom/CharacterData.h"
#include "platform/dom/Document.h"
#include "platform/dom/Element.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/files/FileStatus.h"
#include "platform/host/CZynCoreAdapterIF.h"
#include "platform/common/PathFunctions.h"
#include "platform/site/SiteIF.h"
#include "platform/site/SiteTime.h"
#include "platform/site/ZOZUtil.h"
#include "platform/site/ZynSiteMgr.h"
#include "platform/toolkit/Engineers.h"
#include "platform/windows/ProcessState.h"
#include "platform/windows/Resources.h"
#include "services/Services.h"

#include <cstring>
#include <iostream>
#include <memory>
#include <string>

namespace {

// The process-wide engineers the library asks for its options, set for an unattended run
// (the page written back as read, parse errors corrected without a dialog), and the services
// by which the toolbox and the per-document helper call the folders built on them.
void setUpProcess() {
    zynInstallUnattendedEngineers();
    ZynServices::install();
}

// What the host keeps for its one page: the site the page belongs to (its folder), the
// document the load hands over and the editing toolbox over it. Everything else the
// interface asks answers "not available".
class PageHost : public CZynCoreAdapterIF {
public:
    explicit PageHost(const CString& path)
        : path_(ZynGetLongPathName(path.GetString())), url_(ZOZUtil::PCPathtoURL(path_)) {
        site_ = new SiteIF(getBasePath(path_.GetString()) + u"/", CString());
        site_->addRef();
        ZynSiteMgr::openSite(site_);
        docUtil_.coreAdapter = this;
    }
    ~PageHost() override {
        docUtil_.coreAdapter = nullptr;
        // The page the load handed over is the host's to release, after its toolbox.
        domUtil_.reset();
        if (document_) document_->releaseRef();
        ZynSiteMgr::closeSite();
        site_->release();
    }
    PageHost(const PageHost&) = delete;
    PageHost& operator=(const PageHost&) = delete;

    bool load() { return docUtil_.loadHtmlDocument(url_, path_.GetString(), nullptr, false, false, false); }

    Document* getDocument() override { return document_; }
    DomUtil* getDomUtil() override { return domUtil_.get(); }
    CQelHTMLDocUtil* getDocUtil() override { return &docUtil_; }
    CString getPathName() override { return path_; }
    CString getmyabsurl() override { return url_; }
    SiteIF* getmysif() override { return site_; }
    SiteIF* getsif() override { return site_; }
    void setDocument(Document* document) override {
        if (document == document_) return;
        // The toolbox goes before the page it works on; a page the load replaces or
        // refuses is released by the load itself.
        domUtil_.reset();
        document_ = document;
        if (document_) domUtil_ = std::make_unique<DomUtil>(document_, nullptr);
    }
    // The load hands over the file's time; this host keeps none.
    int loadFileTime(SiteTimeIF* time) override {
        delete time;
        return 1;
    }
    void setCharset(int charset) override { charset_ = charset; }
    int getCharset() override { return charset_; }

private:
    CString path_;
    CString url_;
    SiteIF* site_ = nullptr;  // one reference held
    Document* document_ = nullptr;
    std::unique_ptr<DomUtil> domUtil_;
    CQelHTMLDocUtil docUtil_;
    int charset_ = 0;
};

// The first text node (in document order) holding `text`, and where.
Node* findText(Node* node, const std::u16string& text, int& offset) {
    for (; node; node = node->getNextSibling()) {
        if (node->getNodeType() == Node::TEXT_NODE) {
            const size_t at = static_cast<CharacterData*>(node)->data().find(text);
            if (at != std::u16string::npos) {
                offset = static_cast<int>(at);
                return node;
            }
        }
        if (Node* found = findText(node->getFirstChild(), text, offset)) return found;
    }
    return nullptr;
}

// The first line of `after` that differs from `before`.
std::u16string changedLine(const std::u16string& before, const std::u16string& after) {
    size_t at = 0;
    while (at < before.size() && at < after.size() && before[at] == after[at]) ++at;
    const size_t start = after.find_last_of(u'\n', at == 0 ? 0 : at - 1);
    const size_t from = start == std::u16string::npos || at == 0 ? 0 : start + 1;
    const size_t end = after.find_first_of(u"\r\n", at);
    return after.substr(from, end == std::u16string::npos ? std::u16string::npos : end - from);
}

// The element that holds a node, or null.
Element* holderOf(Node* node) {
    Node* parent = node ? node->getParentNode() : nullptr;
    return parent && parent->getNodeType() == Node::ELEMENT_NODE ? static_cast<Element*>(parent) : nullptr;
}

// Why the library's save wrote nothing, in a few words.
std::string saveFailure(const zyndoc::PageSaveResult& result) {
    using R = zyndoc::PageSaveResult;
    switch (result.failure) {
    case R::UNMAPPABLE: return std::to_string(result.unmappable.size()) + " characters have no form in that charset";
    case R::ILL_FORMED_BYTES: return "the page holds bytes that only the charset it was read in takes back";
    case R::IS_FOLDER: return "it is a folder";
    case R::NO_FOLDER: return "its folder does not exist";
    case R::NOT_REGULAR: return "it is " + result.unwritable + ", not a regular file";
    case R::WRITE_FAILED: return result.error ? std::strerror(result.error) : "the file could not be put in place";
    default: return "the save failed";
    }
}

// Opens `page`, makes the first `text` bold, prints the changed line and writes `out` in
// `charset` (a CodeConv code; 0: the charset the page was read in).
int edit(const char* page, const char* text, const char* out, int charset) {
    const CString path = CString::fromUtf8(page);
    if (!zynIsRegularFile(path.GetString())) {
        std::cerr << "zynedit-host: cannot open " << page << ": "
                  << (zynIsFolder(path.GetString()) ? "it is a folder" : "no such file") << "\n";
        return 1;
    }
    PageHost host(path);
    if (!host.load() || !host.getDocument()) {
        std::cerr << "zynedit-host: cannot open " << page << "\n";
        return 1;
    }
    DomUtil& toolbox = *host.getDomUtil();
    const std::u16string wanted = CString::fromUtf8(text).str();
    // The text as shown in the body first; the HEAD's texts (the TITLE) only when the body
    // has none, to tell why they cannot be made bold.
    int offset = 0;
    Document* document = host.getDocument();
    Element* body = document->getBODYElement();
    Node* node = wanted.empty() || !body ? nullptr : findText(body->getFirstChild(), wanted, offset);
    if (!node && !wanted.empty()) {
        if (Node* elsewhere = findText(document->getFirstChild(), wanted, offset)) {
            const Element* holder = holderOf(elsewhere);
            const std::string name = holder ? CString(holder->getTagName()).toUtf8() : std::string("HEAD");
            std::cerr << "zynedit-host: '" << text << "' is only in the " << name
                      << ", outside the body: its text is plain and cannot be made bold\n";
            return 1;
        }
    }
    if (!node) {
        std::cerr << "zynedit-host: '" << text << "' is not in the page\n";
        return 1;
    }

    const std::u16string before = toolbox.getSource(nullptr, false, false).str();
    toolbox.selection(node, offset, node, offset + static_cast<int>(wanted.size()), false);
    if (!toolbox.insertTag2Selection(EID_B, true)) {
        const Element* holder = holderOf(node);
        std::cerr << "zynedit-host: '" << text << "' could not be made bold: a B element may not stand in its "
                  << (holder ? CString(holder->getTagName()).toUtf8() : std::string("place")) << "\n";
        return 1;
    }
    const CString after = toolbox.getSource(nullptr, false, false);
    std::cout << CString(changedLine(before, after.str())).toUtf8() << "\n";

    // Written by the library's save: in the charset asked for, else the one it was read in,
    // its META and XML declaration rewritten to name it, whole or not at all.
    zyndoc::PageSaveRequest request;
    request.document = document;
    request.toolbox = &toolbox;
    request.path = CString::fromUtf8(out);
    request.charset = charset;
    // A page of no bytes is written in UTF-8.
    const int found = host.getCharset();
    request.pageCharset = CodeConv::IsCharsetCode(found) ? found : CodeConv::CHARSET_UTF8;
    request.readCharset = found;
    // Whether the page's bytes told that charset without a declaration: if not, a page left
    // declaring nothing declares the charset written.
    request.charsetInBytes = host.getDocUtil()->getLoadCharsetInBytes();
    zyndoc::PageSaveResult result;
    if (!zyndoc::savePage(request, result)) {
        std::cerr << "zynedit-host: cannot write " << out << ": " << saveFailure(result) << "\n";
        return 1;
    }
    for (const zyndoc::DeclarationRewrite& rewrite : result.declarations)
        std::cout << "declared: " << CString(rewrite.after).toUtf8() << "\n";
    std::cout << "written: " << out << "\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4 && argc != 5) {
        std::cerr << "usage: zynedit-host PAGE TEXT OUT [CHARSET]\n";
        return 2;
    }
    int charset = 0;
    if (argc == 5) {
        charset = CodeConv::CharsetName(CString::fromUtf8(argv[4]).GetString());
        if (!CodeConv::IsCharsetCode(charset)) {
            std::cerr << "zynedit-host: unknown charset " << argv[4] << "\n";
            return 2;
        }
    }
    setUpProcess();
#ifdef ZYNEDIT_RESOURCE_FILE
    CString error;
    if (!ZynResources::loadFile(CString::fromUtf8(ZYNEDIT_RESOURCE_FILE), &error)) {
        std::cerr << "zynedit-host: " << error.toUtf8() << "\n";
        return 1;
    }
    std::cout << "resources: " << ZYNEDIT_RESOURCE_FILE << "\n";
#endif
    const int result = edit(argv[1], argv[2], argv[3], charset);
    ZynProcessState::resetAll();
    return result;
}
