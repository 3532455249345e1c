// CVykPreviewFileDialog: the open and save chooser with a preview panel of the chosen
// picture. Headless, it is the window layer's file chooser whose request to the UI handler
// also carries "preview" "1", so that a host can show the picture beside the list.
#pragma once

#include "platform/windows/FileDialog.h"

class CVykPreviewFileDialog : public CFileDialog {
    DECLARE_DYNAMIC(CVykPreviewFileDialog)
public:
    explicit CVykPreviewFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt = nullptr,
                                   LPCTSTR lpszFileName = nullptr,
                                   DWORD dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                                   LPCTSTR lpszFilter = nullptr, CWnd* pParentWnd = nullptr)
        : CFileDialog(bOpenFileDialog, lpszDefExt, lpszFileName, dwFlags, lpszFilter, pParentWnd) {}
    ~CVykPreviewFileDialog() override = default;

    INT_PTR DoModal() override;
};
