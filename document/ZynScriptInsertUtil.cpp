// CZynScriptInsertUtil: script files imported into a page, and script references.
#include "document/ZynScriptInsertUtil.h"

#include "document/QelHTMLDocUtil.h"
#include "editing/DomUtil.h"
#include "platform/common/FileEngineer.h"
#include "platform/dom/Document.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/host/CZynCoreAdapterIF.h"
#include "platform/host/ViewHints.h"
#include "platform/scriptdata/CZynScrCodeDataEx.h"
#include "platform/site/FileProperty.h"
#include "platform/site/ZOZUtil.h"

#include <memory>

namespace {

// The file's text, read through the site; false when the file cannot be reached.
bool readScriptFile(CZynCoreAdapterIF* adapter, const CString& path, CString& code) {
    BasePropertyIF* property =
        ZOZUtil::getPropertyIF(adapter->getmysif(), ZOZUtil::PCPathtoURL(path), adapter->getmyabsurl(), nullptr);
    if (!property) return false;
    const unsigned long size = property->getSize(nullptr);
    // Takes ownership of the buffer, which is freed on return. The conversion uses it together
    // with the size read before.
    std::unique_ptr<char[]> bytes(property->getData(nullptr));
    if (bytes) code = CFileEngineer::convertToUnicode(bytes.get(), size, 0);
    // Reached with or without data, so the property obtained above is released on both paths.
    property->release();
    return bytes != nullptr;
}

}  // namespace

// Puts the file's code itself into the page, at the cursor or by way of the head. Every check that
// needs no file comes first, and null is returned before the page changes if one fails.
Element* CZynScriptInsertUtil::importScript(CZynCoreAdapterIF* adapter, const CString& path, bool atCursor,
                                            bool update) {
    DomUtil* toolbox = adapter ? adapter->getDomUtil() : nullptr;
    CQelHTMLDocUtil* docUtil = adapter ? adapter->getDocUtil() : nullptr;
    Document* document = toolbox ? toolbox->getDocument() : nullptr;
    // A non-null docUtil also proves the adapter non-null, which readScriptFile relies on.
    if (!docUtil || !document) return nullptr;
    if (!docUtil->isAttrDefined(EID_SCRIPT, u"SRC")) return nullptr;
    CString code;
    if (!readScriptFile(adapter, path, code)) return nullptr;
    // Stays null on the head path, where zynScdAddScriptCode gets no element to fill.
    Element* script = nullptr;
    if (atCursor) {
        script = toolbox->createElementbyId(EID_SCRIPT);
        if (!script) return nullptr;
        // The empty SCRIPT goes into the page first and receives its code below. If it cannot be
        // inserted, it belongs to no tree and is deleted here.
        if (!docUtil->insertElement(script, false, nullptr)) {
            document->deleteNodes(script);
            return nullptr;
        }
    } else {
        Element* head = document->getHEADElement(nullptr, true);
        // Code the head already holds is not added twice; the caller then gets null, the same
        // answer as for a failure.
        if (isHeadScriptDataExist(adapter, code, head)) return nullptr;
    }
    Element* result = CZynScrCodeDataEx(document).zynScdAddScriptCode(code, script);
    // The early returns above skip this, so views are refreshed only once the code has been handed
    // over for adding.
    if (update) adapter->updateAllViews(nullptr, VIEWHINT_EDIT | VIEWHINT_CONTENT, nullptr);
    return result;
}

// Null means either that no match was found or that there was no adapter or document utility to
// ask.
Element* CZynScriptInsertUtil::isHeadScriptDataExist(CZynCoreAdapterIF* adapter, const CString& code,
                                                     Element* head) const {
    CQelHTMLDocUtil* docUtil = adapter ? adapter->getDocUtil() : nullptr;
    return docUtil ? docUtil->isHeadElementExist(code, EID_SCRIPT, head) : nullptr;
}

Element* CZynScriptInsertUtil::insertScript(CZynCoreAdapterIF* adapter, const CString& src, const CString& charset,
                                            bool atCursor, bool update) {
    CQelHTMLDocUtil* docUtil = adapter ? adapter->getDocUtil() : nullptr;
    return docUtil ? docUtil->insertScript(src, charset, atCursor, update) : nullptr;
}
