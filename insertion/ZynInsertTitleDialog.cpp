/*
 * Asks for one line of text under a caption and label that the caller supplies through one of two
 * constructors. OnInitDialog applies them, and OnOK reads the text back before it closes the
 * dialog.
 */
#include "insertion/ZynInsertTitleDialog.h"

#include "platform/windows/DataExchange.h"
#include "platform/windows/Resources.h"

BEGIN_MESSAGE_MAP(CZynInsertTitleDialog, CDialog)
    ON_WM_HELPINFO()
END_MESSAGE_MAP()

CZynInsertTitleDialog::CZynInsertTitleDialog(const CString& caption, const CString& label, CWnd* pParent)
    : CDialog(IDD, pParent), m_strCaption(caption), m_strLabel(label) {}

// An unknown string id gives an empty caption, and the dialog then keeps the title of its
// template.
CZynInsertTitleDialog::CZynInsertTitleDialog(int value, UINT captionId, CWnd* pParent)
    : CDialog(IDD, pParent), m_nValue(value), m_strCaption(ZynResources::findString(captionId)
                                                               ? *ZynResources::findString(captionId)
                                                               : CString()) {}

void CZynInsertTitleDialog::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kTextId, m_textEdit);
    DDX_Text(pDX, kTextId, m_strText);
}

BOOL CZynInsertTitleDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    if (!m_strCaption.IsEmpty()) SetWindowText(m_strCaption);
    if (!m_strLabel.IsEmpty() && GetDlgItem(kLabelId)) SetDlgItemText(kLabelId, m_strLabel);
    UpdateData(FALSE);
    return TRUE;
}

BOOL CZynInsertTitleDialog::OnHelpInfo(HELPINFO*) { return TRUE; }

void CZynInsertTitleDialog::OnOK() {
    // A failed exchange leaves the dialog open with the user's text.
    if (!UpdateData(TRUE)) return;
    EndDialog(IDOK);
}
