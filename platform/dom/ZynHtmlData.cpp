// CZynHtmlData and the shared page-file reading and writing steps.
#include "platform/dom/ZynHtmlData.h"

#include "platform/dom/DOMImpl.h"
#include "platform/dom/Document.h"
#include "platform/files/AtomicFile.h"
#include "platform/files/FileRun.h"
#include "platform/files/FileStatus.h"
#include "platform/files/MappedFile.h"

#include <climits>
#include <cstdint>
#include <cstring>
#include <string>

// The document is filled only at the end, after opening and conversion have succeeded, so each
// earlier failure leaves it as it was given.
bool zynReadPageFile(Document& document, const char16_t* path, CodeConv& conv) {
    if (!path || !*path) return false;
    MappedFile file;
    if (file.open(path, 0) != 0) return false;
    if (file.getSize() == 0) {
        // Nothing to parse, but nothing was missed either; the converter learns that the
        // data had no bytes.
        conv.Import("", 0, CodeConv::CHARSET_AUTO, true);
        return true;
    }
    // Has to be set before Import, which makes the text the parser reads.
    conv.SetMarkCodePlaces(true);
    const char16_t* text = conv.Import(file.getData(), file.getSize(), CodeConv::CHARSET_AUTO, true);
    // createNodes takes an int length; a longer text is refused here, which makes the cast below
    // exact.
    if (!text || conv.GetLength() > static_cast<unsigned long>(INT_MAX)) return false;
    // The parser keeps the places the text marks (CodeConv::SetMarkCodePlaces).
    document.setCodeChoices(conv.GetCodeChoices());
    document.createNodes(text, static_cast<int>(conv.GetLength()), nullptr, true);
    return true;
}

namespace {

// The file at path is a regular file of exactly these bytes.
bool fileHolds(const char16_t* path, const ZynFileStatus& status, const char* bytes, unsigned long size) {
    // Type and size are compared first, so that a file of another length is never opened. The size
    // is checked again on the opened file, as it may have changed since the status was taken, and
    // memcmp must not read past it.
    if (!status.isRegular || status.size != static_cast<std::int64_t>(size)) return false;
    MappedFile file;
    if (file.open(path, 0) != 0 || file.getSize() != size) return false;
    return size == 0 || std::memcmp(file.getData(), bytes, size) == 0;
}

// Shared by both writers; keepSameFile is their only difference. All refusals and the conversion
// come before the write, so a page that cannot be converted leaves the target untouched.
bool writePage(const Document& document, const char16_t* path, CodeConv& conv, int charset, int newline,
               bool keepSameFile) {
    if (!path || !*path) return false;
    // A read-only page stays as it is, as it would if it were opened for writing: the
    // whole-file writer alone would rename over it.
    ZynFileStatus status;
    const bool exists = zyn_stat(path, &status);
    if (exists && (status.isDirectory || status.isReadOnly)) return false;
    const std::u16string source = document.getSource();
    const char* bytes = conv.Export(source.c_str(), static_cast<long>(source.size()), charset, newline);
    if (!bytes) return false;
    const unsigned long size = conv.GetExportLength();
    // Inside a write run the comparison is skipped and the page goes to the writer even if its
    // bytes are the same.
    if (keepSameFile && exists && !ZynFileRun::current() && fileHolds(path, status, bytes, size)) return true;
    return zynWriteFileAtomic(path, bytes, size);
}

}  // namespace

bool zynWritePageFile(const Document& document, const char16_t* path, CodeConv& conv,
                      int charset, int newline) {
    return writePage(document, path, conv, charset, newline, false);
}

bool zynUpdatePageFile(const Document& document, const char16_t* path, CodeConv& conv,
                       int charset, int newline) {
    return writePage(document, path, conv, charset, newline, true);
}

CZynHtmlData::CZynHtmlData(const CString& kind) : kind_(kind) {}

CZynHtmlData::~CZynHtmlData() { DestroyNodeData(); }

// The old document goes first and document_ is set only after a successful read, so a failure
// leaves the object without a document and WriteNodeData then refuses to write.
Node* CZynHtmlData::CreateNodeData(const CString& path) {
    DestroyNodeData();
    Document* document = DOMImpl::createDocument(kind_.GetString());
    if (!document) return nullptr;
    if (!zynReadPageFile(*document, path.GetString(), conv_)) {
        DOMImpl::deleteDocument(document);
        return nullptr;
    }
    document_ = document;
    return document_;
}

// Null or too long text is refused before anything is destroyed, so the present document survives
// it. With a parent, the nodes belong to the parent's document, and document_ and conv_ stay as
// they are.
Node* CZynHtmlData::CreateNodeDataFromData(const char16_t* text, int length, Node* parent) {
    if (!text) return nullptr;
    const std::size_t size = length < 0 ? std::char_traits<char16_t>::length(text)
                                        : static_cast<std::size_t>(length);
    if (size > static_cast<std::size_t>(INT_MAX)) return nullptr;
    if (parent) {
        Document* owner = parent->getOwnerDocument();
        if (!owner) return nullptr;
        return owner->createNodes(text, static_cast<int>(size), parent, true);
    }
    DestroyNodeData();
    Document* document = DOMImpl::createDocument(kind_.GetString());
    if (!document) return nullptr;
    document->createNodes(text, static_cast<int>(size), nullptr, true);
    // No Import ran for this text, so its newline kind is found here; writing with newline 0 then
    // uses it.
    conv_.SetNewline(CodeConv::FindNewline(text, size));
    document_ = document;
    return document_;
}

void CZynHtmlData::DestroyNodeData() {
    if (!document_) return;
    DOMImpl::deleteDocument(document_);
    // Cleared so that a second call, or the destructor after an explicit call, does not delete the
    // document again.
    document_ = nullptr;
}

Node* CZynHtmlData::GetRootNode() const { return document_; }

bool CZynHtmlData::WriteNodeData(const CString& path, int charset, int newline) {
    if (!document_) return false;
    return zynWritePageFile(*document_, path.GetString(), conv_, charset, newline);
}
