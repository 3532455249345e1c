// CVozAdoUtDoc: documents made from the bytes of a page.
#include "editing/VozAdoUtDoc.h"

#include "platform/dom/TagLibIF.h"
#include "platform/common/AutoCodeConv.h"
#include "platform/dom/DOMImpl.h"
#include "platform/dom/Document.h"
#include "platform/files/MappedFile.h"

#include <climits>

// Turns the raw bytes of a page into a parsed Document and disposes of it again. The path overload
// maps the file and passes its bytes to the byte overload, which decodes them to UTF-16 and lets
// the new document build its nodes from that text. Creation goes through the static DOMImpl
// factory; deletion goes through dom_ when one was given.
CVozAdoUtDoc::CVozAdoUtDoc(DOM* dom) : dom_(dom) {}

CVozAdoUtDoc::~CVozAdoUtDoc() = default;

std::u16string CVozAdoUtDoc::decodePage(const void* bytes, unsigned long length) {
    if (!bytes || length == 0) return std::u16string();
    CAutoCodeConv conv;
    if (const char16_t* text = conv.Import(bytes, length, CodeConv::CHARSET_NONE, true))
        return std::u16string(text, conv.GetLength());
    // Nothing detected: the bytes are read in the default charset, as the editor writes
    // pages that name none.
    CodeConv fallback;
    if (const char16_t* text = fallback.Import(bytes, length, CodeConv::GetDefaultCharset(), true))
        return std::u16string(text, fallback.GetLength());
    return std::u16string();
}

Document* CVozAdoUtDoc::getDocument(const void* bytes, unsigned long length,
                                    TagLibIF* tagLibs) {
    if (!bytes || length == 0) return nullptr;
    Document* document = DOMImpl::createDocument(u"HTML");
    if (!document) return nullptr;
    if (tagLibs) document->setTagLibIF(tagLibs);
    std::u16string text = decodePage(bytes, length);
    // createNodes takes its length as an int, so a longer text is refused before the cast, and the
    // document made above is deleted instead of leaked.
    if (text.size() > size_t(INT_MAX)) {
        deleteDocument(document);
        return nullptr;
    }
    document->createNodes(text.c_str(), int(text.size()), nullptr, true);
    return document;
}

Document* CVozAdoUtDoc::getDocument(const CString& path, TagLibIF* tagLibs) {
    MappedFile file;
    if (file.open(path.GetString(), 0) != 0) return nullptr;
    Document* document = getDocument(file.getData(), file.getSize(), tagLibs);
    // decodePage returned its own copy of the text, so the mapping can go while the document lives
    // on.
    file.close();
    return document;
}

void CVozAdoUtDoc::deleteDocument(Document* document) {
    if (!document) return;
    if (dom_) dom_->deleteDocument(document);
    else DOMImpl::deleteDocument(document);
}
