// The one-line text dialog: a page title or any caption the host asks for, with the
// window title and label the host gives. After IDOK the host reads m_strText and the value
// it kept with the dialog, m_nValue.
#pragma once

#include "platform/windows/Dialog.h"
#include "platform/windows/EditCtrl.h"
#include "platform/windows/ResourceIds.h"

class CZynInsertTitleDialog : public CDialog {
    DECLARE_MESSAGE_MAP()
public:
    static constexpr UINT IDD = IDD_INSERT_TITLE;
    static constexpr UINT kTextId = 21158;
    static constexpr UINT kLabelId = 21157;

    // m_nValue -1; the caption and label are shown when not empty.
    CZynInsertTitleDialog(const CString& caption, const CString& label, CWnd* pParent = nullptr);
    // The caption from a string resource, no label.
    CZynInsertTitleDialog(int value, UINT captionId, CWnd* pParent = nullptr);

    CEdit m_textEdit;
    CString m_strText;
    int m_nValue = -1;
    CString m_strCaption;
    CString m_strLabel;

    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    // The dialog has no help page: F1 is taken and nothing is shown.
    BOOL OnHelpInfo(HELPINFO* pHelpInfo);
};
