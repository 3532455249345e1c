// CFileDialog: the open and save dialogs and the folder chooser, answered by the installed
// UI handler as request kinds "file-open" and "file-save" (the folder chooser is a
// "file-open" with "pickFolders" "1"). The request carries "defaultExtension",
// "fileName", "flags" (decimal OFN_* bits), "filter" (the "|"-separated pairs),
// "filterIndex", "title" and "initialDir"; the handler answers "path" (for several files
// "paths", one per line) and may answer "filterIndex". An open dialog with
// OFN_FILEMUSTEXIST takes an answer naming a file that does not exist as a cancel.
#pragma once

#include "platform/windows/Dialog.h"
#include "platform/windows/FileDialogFlags.h"
#include "platform/windows/Lists.h"

#include <vector>

struct OPENFILENAME {
    DWORD Flags = 0;
    DWORD nFilterIndex = 1;
    LPCTSTR lpstrInitialDir = nullptr;
    LPCTSTR lpstrTitle = nullptr;
    LPCTSTR lpstrDefExt = nullptr;
};

class CFileDialog : public CDialog {
    DECLARE_DYNAMIC(CFileDialog)
public:
    explicit CFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt = nullptr, LPCTSTR lpszFileName = nullptr,
                         DWORD dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCTSTR lpszFilter = nullptr,
                         CWnd* pParentWnd = nullptr);

    INT_PTR DoModal() override;
    CString GetPathName() const;
    CString GetFileName() const;
    CString GetFileExt() const;
    CString GetFileTitle() const;
    CString GetFolderPath() const;
    POSITION GetStartPosition() const;
    CString GetNextPathName(POSITION& pos) const;
    // The request as handed to the UI handler at the last DoModal.
    const ZynDialogRequest& zynRequest() const { return m_request; }
    // An input of the request beyond the chooser's own ("preview", a panel's state), handed
    // on at every DoModal.
    void zynSetRequestInput(const CString& key, const CString& value) { m_extraIn[key] = value; }

    OPENFILENAME m_ofn;

private:
    bool m_open;
    CString m_defExt;
    CString m_fileName;
    CString m_filter;
    CString m_initialDir;
    CString m_title;
    std::vector<CString> m_paths;
    ZynDialogRequest m_request;
    std::map<CString, CString> m_extraIn;
};

// The folder chooser: true with the folder chosen.
bool ZynChooseFolder(CWnd* owner, const CString& title, const CString& initialFolder, CString& folder);

// The file's name without its folder (0 on success; the size needed when the buffer is
// too small; -1 for a bad name).
short GetFileTitle(LPCTSTR lpszFile, LPTSTR lpszTitle, WORD cbBuf);
