// CZynScriptInsertUtil: puts scripts into a page for the code that inserts, pastes and drops
// files: a script file's text imported as the code of a SCRIPT (at the caret or in HEAD,
// where the same code is not imported twice), or a SCRIPT that references a script file.
// Holds no state: every call takes the page's host interface.
#pragma once

#include "platform/windows/CString.h"

class CZynCoreAdapterIF;
class Element;

class CZynScriptInsertUtil {
public:
    CZynScriptInsertUtil() = default;
    virtual ~CZynScriptInsertUtil() = default;

    // Reads the script file at the local path (through the page's site) and stores its text
    // as the code of a new SCRIPT, at the caret or at the end of HEAD; with update the views
    // are refreshed. The SCRIPT, or null when the document type has no SRC on SCRIPT, without
    // the host's toolbox, when the file cannot be read, or when HEAD already holds a SCRIPT
    // with exactly that code.
    Element* importScript(CZynCoreAdapterIF* adapter, const CString& path, bool atCursor, bool update);
    Element* importScriptAtCursor(CZynCoreAdapterIF* adapter, const CString& path, bool update) {
        return importScript(adapter, path, true, update);
    }
    Element* importScriptToHead(CZynCoreAdapterIF* adapter, const CString& path, bool update) {
        return importScript(adapter, path, false, update);
    }
    // The SCRIPT of HEAD whose code is exactly `code`, or null.
    Element* isHeadScriptDataExist(CZynCoreAdapterIF* adapter, const CString& code, Element* head) const;
    // A SCRIPT that references src (CQelHTMLDocUtil::insertScript): at the caret, or in HEAD
    // where a SCRIPT referencing the same file is answered instead of a new one.
    Element* insertScript(CZynCoreAdapterIF* adapter, const CString& src, const CString& charset, bool atCursor,
                          bool update);
    Element* insertScriptAtCursor(CZynCoreAdapterIF* adapter, const CString& src, const CString& charset,
                                  bool update) {
        return insertScript(adapter, src, charset, true, update);
    }
    Element* insertScriptToHead(CZynCoreAdapterIF* adapter, const CString& src, const CString& charset,
                                bool update) {
        return insertScript(adapter, src, charset, false, update);
    }
};
