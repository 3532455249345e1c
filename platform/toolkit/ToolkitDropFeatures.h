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
