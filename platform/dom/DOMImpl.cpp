/*
 * Makes and releases documents, passes type lookups on, and holds the one format option of the
 * process. Each document made here gets its own arena and goes out with one reference, which
 * deleteDocument gives back. The option is built on first use, and getFormatOption also registers
 * its reset.
 */
#include "platform/dom/DOMImpl.h"

#include "platform/dom/Document.h"
#include "platform/dom/DocumentType.h"
#include "platform/dom/NodeArena.h"
#include "platform/windows/ProcessState.h"

namespace {

FormatOption& formatOption() {
    static FormatOption option;
    return option;
}

void resetFormatOption() { formatOption() = FormatOption(); }

}  // namespace

Document* DOMImpl::createDocument(const std::u16string& type, int jspVersion) {
    if (type.empty()) return nullptr;
    if (jspVersion != JSP_091 && jspVersion != JSP_100) jspVersion = JSP_NONE;
    try {
        // The document stands at the head of its own arena, where its nodes find it.
        auto* arena = new ZynNodeArena();
        Document* doc = nullptr;
        try {
            doc = new (*arena) Document(type, jspVersion);
        } catch (...) {
            // No document took over the arena, so it is given up here before the outer catch
            // answers null.
            arena->abandon();
            throw;
        }
        doc->addRef();  // the caller's reference
        return doc;
    } catch (...) {
        return nullptr;
    }
}

void DOMImpl::deleteDocument(Document* document) {
    if (document) document->releaseRef();
}

DocumentType* DOMImpl::getDocumentType(const std::u16string& name) { return zynFindDocumentType(name); }

FormatOption* DOMImpl::getFormatOption() {
    static const bool registered = (ZynProcessState::registerReset(&resetFormatOption), true);
    (void)registered;
    return &formatOption();
}

DOM* DOM::getDOM() {
    static DOM dom;
    return &dom;
}
