// CZynOpenFileDialog: lets the user pick a file of a kind for a site, through the file
// dialogs of the thumbnail library (platform/thumbnail/ZynFileDialog.h, answered by the
// installed UI handler).
#pragma once

#include "platform/common/CodeConv.h"
#include "platform/windows/CString.h"
#include "platform/windows/FileDialogFlags.h"
#include "platform/windows/Handles.h"
#include "platform/windows/ZynTypes.h"

class CWnd;
class SiteIF;

class CZynOpenFileDialog {
public:
    // File kinds of the dialogs that the selectors below use.
    enum { KIND_HTML = 0, KIND_SCRIPT = 9 };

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
    // A picture chosen in the preview dialog (without its charset choice), or empty.
    static CString selectImgFile(SiteIF* site, HWND parent);
    // A script (flag: the dialog's option) or a page, with its charset. On IDOK the path
    // (as the dialog gave it) and the charset are set; otherwise both stay as they were.
    // Answers the dialog's result.
    static int selectJS(CString& path, CodeConv::Charset& charset, SiteIF* site, bool flag,
                        const CString& containerUrl, CWnd* parent);
    static int selectHTML(CString& path, CodeConv::Charset& charset, SiteIF* site,
                          const CString& containerUrl, CWnd* parent);
};
