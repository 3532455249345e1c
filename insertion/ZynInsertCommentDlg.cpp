#include "insertion/ZynInsertCommentDlg.h"

#include "platform/dom/CharacterData.h"
#include "platform/windows/DataExchange.h"
#include "platform/windows/EditCtrl.h"

CZynInsertCommentDlg::CZynInsertCommentDlg(CWnd* pParent, int choice, int format)
    : CDialog(IDD, pParent), m_bJspChoice(choice == 1), m_bJspFormat(format == 1) {}

void CZynInsertCommentDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, kTextId, m_strComment);
}

BOOL CZynInsertCommentDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    if (m_strComment.Left(2) == u"--") m_strComment = m_strComment.Mid(2);
    if (m_strComment.Right(2) == u"--") m_strComment = m_strComment.Left(m_strComment.GetLength() - 2);
    for (UINT id : {kPlainRadioId, kJspRadioId})
        if (CWnd* radio = GetDlgItem(id)) radio->ShowWindow(m_bJspChoice ? SW_SHOW : SW_HIDE);
    CheckDlgButton(kJspRadioId, m_bJspFormat ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(kPlainRadioId, m_bJspFormat ? BST_UNCHECKED : BST_CHECKED);
    UpdateData(FALSE);
    return TRUE;
}

void CZynInsertCommentDlg::OnOK() {
    if (!UpdateData(TRUE)) return;
    // The close text of the form the user chose: a plain comment holding "-->" would end
    // early and leave the rest of its text as markup, whatever else the page offers.
    const bool jsp = m_bJspChoice && IsDlgButtonChecked(kPlainRadioId) != BST_CHECKED &&
                     IsDlgButtonChecked(kJspRadioId) == BST_CHECKED;
    const CString close = jsp ? Comment::JSP_CLOSE_TAG : Comment::CLOSE_TAG;
    const int at = m_strComment.Find(close);
    if (at >= 0) {
        AfxMessageBox(kCloseTextMessage, MB_OK, static_cast<UINT>(-1));
        if (CWnd* text = GetDlgItem(kTextId)) {
            text->SendMessage(EM_SETSEL, static_cast<WPARAM>(at), at + close.GetLength());
            text->SendMessage(EM_SCROLLCARET);
            // The focus alone: moving to it as by Tab would select the whole text.
            text->SetFocus();
        }
        return;
    }
    m_bJspFormat = jsp;
    EndDialog(IDOK);
}
