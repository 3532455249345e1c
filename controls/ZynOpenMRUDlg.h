// CZynOpenMRUDlg: the files the user opened last, each with its page title; the chosen
// row's path and title are read after OK.
#pragma once

#include "platform/windows/Dialog.h"
#include "platform/windows/ListCtrl.h"
#include "platform/windows/ResourceIds.h"

class CZynOpenMRUDlg : public CDialog {
public:
    enum { IDD = IDD_RECENT_FILES, kListId = 21422, kPathHeading = IDS_RECENT_FILE_NAME, kTitleHeading = IDS_RECENT_TITLE };

    explicit CZynOpenMRUDlg(CWnd* parent = nullptr);

    CString getFilename() const { return filename_; }
    CString getFiletitle() const { return filetitle_; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

    BOOL OnHelpInfo(HELPINFO* info);
    void OnItemChanged(NMHDR* header, LRESULT* result);
    void OnDoubleClick(NMHDR* header, LRESULT* result);

    DECLARE_MESSAGE_MAP()

private:
    // The selected row becomes the choice; OK is enabled exactly when a file is chosen.
    void takeSelection();

    CListCtrl list_;
    CString filename_;
    CString filetitle_;
};
