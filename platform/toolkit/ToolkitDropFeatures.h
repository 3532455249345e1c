// The toolkit's optional features that the drop handling calls by number through
// CZynDllFunctionEngineer: each may be missing (a null address), and the caller then falls
// back to its own handling. The adapter is the page's host interface.
#pragma once

#include "platform/windows/CString.h"

class CZynCoreAdapterIF;

// Dialog 106: takes a dropped file of the kind it serves (25) into the page; true when it
// did.
constexpr int ZYN_DIALOG_DROP_FILE = 106;
using ZynDropFileDialog = bool (*)(CZynCoreAdapterIF* adapter, const CString& url, bool notify);

// Dialog 113: inserts a word-processor document's content into the page; true when it did.
constexpr int ZYN_DIALOG_OFFICE_CONTENT = 113;
using ZynOfficeContentDialog = bool (*)(CZynCoreAdapterIF* adapter, const CString& url);

// Function 40060: the markup of a tab-text file (kind 22) for the page; false when nothing is
// to be inserted. The last argument is true when the file is opened into the page.
constexpr int ZYN_FUNCTION_TAB_TEXT_HTML = 40060;
using ZynTabTextHtmlFunction = bool (*)(CZynCoreAdapterIF* adapter, const CString& path, CString& html, bool open);

// Function 40165: puts a snippet file (a local path) into the page; its answer is the drop's.
constexpr int ZYN_FUNCTION_INSERT_SNIPPET = 40165;
using ZynInsertSnippetFunction = bool (*)(CZynCoreAdapterIF* adapter, const CString& path, bool notify);

// Function 40198: handles a document of kind 34 itself; ZYN_HANDLE_DOCUMENT_LINK asks the
// caller to link it instead.
constexpr int ZYN_FUNCTION_HANDLE_DOCUMENT = 40198;
constexpr int ZYN_HANDLE_DOCUMENT_LINK = 2;
using ZynHandleDocumentFunction = int (*)(CZynCoreAdapterIF* adapter, const CString& path);

// Function 40212: makes a word converter (deleted by its caller), or null.
class CZynWordConverterIF {
public:
    virtual ~CZynWordConverterIF() = default;
    // The document at source as markup; `styled` keeps its character formatting.
    virtual bool toHtml(const CString& source, bool styled, CString& out) = 0;
    // The document's text alone.
    virtual bool toText(const CString& source, CString& out) = 0;
};
constexpr int ZYN_FUNCTION_WORD_CONVERTER = 40212;
using ZynCreateWordConverterFunction = CZynWordConverterIF* (*)();
