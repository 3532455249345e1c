// The file dialogs of the thumbnail library: the file dialog of a file kind (with the
// character set of scripts and pages) and the picture dialog with its preview. Headless:
// each is handed to the installed UI handler (platform/windows/UiHandler.h), which answers
// for the user.
//
// CZynFileDialog runs as kind "file-open" or "file-save" (number: the file kind) with the
// inputs "kind" (decimal), "flags" (decimal OFN_* bits), "charset" (decimal
// CodeConv::Charset), "option" ("1" or "0") and, when set, "initialPath", "containerUrl",
// "text" and "siteFolder". With IDOK the handler answers "path" and may answer "charset".
//
// CPreviewFileDialog runs as kind "file-preview" with the inputs "charsetCombo" ("1" or
// "0"), "siteFolder" when there is a site, and "title", "filter" and "initialFolder" for the
// texts given; with IDOK the handler answers "path".
#pragma once

#include "platform/common/CodeConv.h"
#include "platform/windows/CString.h"
#include "platform/windows/Handles.h"
#include "platform/windows/ZynTypes.h"

class CWnd;
class SiteIF;

class CZynFileDialog {
public:
    // open: the open form (else save); kind: the file kind; initialPath may be null.
    CZynFileDialog(BOOL open, int kind, LPCTSTR initialPath, DWORD flags, CWnd* parent, SiteIF* site);
    virtual ~CZynFileDialog() = default;

    void setmysif(SiteIF* site) { site_ = site; }
    void setcontainerabsurl(const CString& url) { containerUrl_ = url; }
    // Runs the dialog; IDOK when a file was chosen. The arguments are taken for callers of
    // the wider dialog and not used.
    virtual int DoModal(int reserved, const CString& extra1, const CString& extra2);
    // The file chosen (empty before an IDOK).
    CString GetPathName() const { return path_; }

    // A text the dialog shows.
    CString m_text;
    // The character set offered first, and after IDOK the one the user chose.
    CodeConv::Charset m_charset = CodeConv::CHARSET_AUTO;
    // The dialog's one choice (scripts: read the file's charset from the page).
    bool m_option = false;

private:
    bool open_;
    int kind_;
    CString initialPath_;
    DWORD flags_;
    CWnd* parent_;
    SiteIF* site_;
    CString containerUrl_;
    CString path_;
};

class CPreviewFileDialog {
public:
    // The texts (title, filter, initial folder) may be null. explorer: the dialog's modern
    // form; taken for callers and not used.
    CPreviewFileDialog(SiteIF* site, HWND parent, LPCTSTR title, LPCTSTR filter, LPCTSTR initialFolder,
                       bool explorer);
    virtual ~CPreviewFileDialog() = default;

    void enableCharsetCombo(bool enable) { charsetCombo_ = enable; }
    virtual int DoModal();
    // The picture chosen (empty before an IDOK).
    LPCTSTR getFileName() const { return fileName_.GetString(); }

private:
    SiteIF* site_;
    HWND parent_;
    CString title_;
    CString filter_;
    CString initialFolder_;
    bool charsetCombo_ = true;
    CString fileName_;
};
