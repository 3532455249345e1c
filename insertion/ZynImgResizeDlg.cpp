/*
 * Runs the choice among three radio buttons, holding the chosen button's control ID in choice. The
 * caller sets canLink and, if wanted, choice before the dialog opens, and reads the results after
 * it closes.
 */
#include "insertion/ZynImgResizeDlg.h"

#include "platform/windows/ButtonCtrl.h"

CZynImgResizeDlg::CZynImgResizeDlg(bool remember, CWnd* parent) : CDialog(IDD, parent), showRemember(remember) {}

void CZynImgResizeDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
}

BOOL CZynImgResizeDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    CheckDlgButton(kRememberId, BST_UNCHECKED);
    if (!showRemember)
        if (CWnd* box = GetDlgItem(kRememberId)) {
            box->EnableWindow(FALSE);
            box->ShowWindow(SW_HIDE);
        }
    // A negative choice means the caller preset none.
    if (choice < 0) choice = kResizedCopy;
    if (!canLink) {
        if (CWnd* link = GetDlgItem(kResizedCopyWithLink)) link->EnableWindow(FALSE);
        // Moved off the disabled button before the loop below checks the radio that matches
        // choice.
        if (choice == kResizedCopyWithLink) choice = kResizedCopy;
    }
    for (int id : {kResizedCopy, kResizedCopyWithLink, kKeepFile})
        CheckDlgButton(static_cast<UINT>(id), id == choice ? BST_CHECKED : BST_UNCHECKED);
    return TRUE;
}

BOOL CZynImgResizeDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int id = static_cast<int>(wParam & 0xFFFF);
    if (id == kResizedCopy || id == kResizedCopyWithLink || id == kKeepFile) choice = id;
    return CDialog::OnCommand(wParam, lParam);
}

void CZynImgResizeDlg::OnOK() {
    if (!UpdateData(TRUE)) return;
    // Otherwise rememberedChoice keeps its earlier value.
    if (IsDlgButtonChecked(kRememberId) == BST_CHECKED) rememberedChoice = choice;
    EndDialog(IDOK);
}
