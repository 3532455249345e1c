// CZynOpenFileDialog: lets the user pick a file of a kind for a site. Headless: the file
// dialog is handed to the installed UI handler as kind "file-open" or "file-save" with the
// inputs "kind" (decimal file kind; 2 images), "initialPath", "containerUrl", "text",
// "flags" (decimal OFN_* bits) and "siteFolder"; the handler answers the chosen path as
// "path" with IDOK.
#pragma once

#include "platform/windows/CString.h"
#include "platform/windows/FileDialogFlags.h"
#include "platform/windows/ZynTypes.h"

class CWnd;
class SiteIF;

class CZynOpenFileDialog {
public:
    CZynOpenFileDialog() = default;
    virtual ~CZynOpenFileDialog() = default;

    // The chosen file in long form, or empty when the user cancels.
    static CString GetOpenFile(int kind, SiteIF* site, const CString& containerUrl, CWnd* parent);
    // As GetOpenFile, in open or save form, with a text for the dialog and an initial path.
    // The initial path is offered only when it names an existing file that lies in the
    // user's folder or, failing that, outside the product's own folder 8. Flags 0 take the
    // defaults of the form.
    static CString GetOpenFileEx(int kind, SiteIF* site, const CString& containerUrl,
                                 const CString& text, const CString& initialPath, bool open,
                                 DWORD flags, CWnd* parent);
};
