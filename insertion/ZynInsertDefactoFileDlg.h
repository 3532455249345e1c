// The de-facto file dialog: the open chooser with a panel of two radios below it (template
// IDD_FILE_CHOICE_PANEL) for a two-way choice the host gives its meaning to. The panel is made before the
// chooser is asked, so steps keyed by its template id (IDD_FILE_CHOICE_PANEL) act on its radios; the UI
// handler's "file-open" request carries the panel's template and the choice. The caller
// reads GetPathName() and m_nChoice (0: radio 24011, 1: radio 24012).
#pragma once

#include "platform/windows/FileDialog.h"
#include "platform/windows/ResourceIds.h"

class CZynInsertDefactoFileDlg : public CFileDialog {
    DECLARE_DYNAMIC(CZynInsertDefactoFileDlg)
    DECLARE_MESSAGE_MAP()
public:
    static constexpr UINT kPanelTemplate = IDD_FILE_CHOICE_PANEL;
    static constexpr UINT kFirstRadioId = 24011;
    static constexpr UINT kSecondRadioId = 24012;
    static constexpr UINT kTitleString = IDS_INSERT_FILE_TITLE;
    // The site manager's slot of the folder the chooser starts in.
    static constexpr int kInitialFolder = 0;

    // choice: the radio checked first; firstAvailable: radio 24011 may be chosen.
    CZynInsertDefactoFileDlg(const wchar_t* filter, int choice, int firstAvailable);
    CZynInsertDefactoFileDlg(const char16_t* filter, int choice, int firstAvailable);

    INT_PTR DoModal() override;
    BOOL OnInitDialog() override;

    int m_nChoice;
    int m_bFirstAvailable;
    CString m_strInitialDir;
    CString m_strTitle;

protected:
    void OnRadio();
};
