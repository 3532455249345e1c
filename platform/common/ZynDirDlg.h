// CZynDirDlg: the folder chooser. Headless: it is a dialog of kind "folder" handed to the
// installed UI handler, with the inputs "initialDir", "text" (a line shown above the tree,
// when given) and "mode" (decimal); the handler answers IDOK and the chosen folder as "path".
#pragma once

#include "platform/windows/CString.h"
#include "platform/windows/UiHandler.h"

class CWnd;

class CZynDirDlg {
public:
    // mode: how the chooser presents itself (1: the plain folder tree); handed on as is.
    CZynDirDlg(const CString& initialDir, const CString& text, int mode);
    virtual ~CZynDirDlg() = default;

    // 1 with a folder chosen, 0 when the user cancelled or chose nothing.
    virtual int DoModal(CWnd* parent);
    CString GetDirPath() const { return m_dirPath; }
    // The request as handed to the UI handler at the last DoModal.
    const ZynDialogRequest& zynRequest() const { return m_request; }

private:
    CString m_initialDir;
    CString m_text;
    int m_mode;
    CString m_dirPath;
    ZynDialogRequest m_request;
};
