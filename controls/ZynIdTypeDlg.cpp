/*
 * Asks what to do with an element's repeated ID and keeps the answer in idKind_ and id_.
 * OnInitDialog turns the requested kind into a checked radio button, and applyRadioRule enables
 * the ID box only while the own-ID button is checked. OnOK reads the buttons back and changes the
 * two fields only once the answer is settled.
 */
#include "controls/ZynIdTypeDlg.h"

#include "platform/windows/DataExchange.h"
#include "platform/windows/UiHandler.h"

BEGIN_MESSAGE_MAP(CZynIdTypeDlg, CDialog)
    ON_BN_CLICKED(CZynIdTypeDlg::kRemoveId, &CZynIdTypeDlg::OnRadio)
    ON_BN_CLICKED(CZynIdTypeDlg::kKeepId, &CZynIdTypeDlg::OnRadio)
    ON_BN_CLICKED(CZynIdTypeDlg::kOwnId, &CZynIdTypeDlg::OnRadio)
END_MESSAGE_MAP()

CZynIdTypeDlg::CZynIdTypeDlg(int idKind, const CString& message, bool noCancel, bool ownIdAllowed,
                             const CString& id, const CStringArray* idsInUse, CWnd* parent)
    : CDialog(IDD, parent),
      idKind_(idKind),
      message_(message),
      noCancel_(noCancel),
      ownIdAllowed_(ownIdAllowed),
      id_(id),
      idsInUse_(idsInUse) {}

CZynIdTypeDlg::~CZynIdTypeDlg() = default;

void CZynIdTypeDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kIdBoxId, idBox_);
}

BOOL CZynIdTypeDlg::OnInitDialog() {
    CDialog::OnInitDialog();

    idBox_.SetWindowText(id_.GetString());
    idBox_.ResetContent();
    if (idsInUse_) {
        for (int i = 0; i < idsInUse_->GetSize(); ++i) {
            const CString& used = (*idsInUse_)[i];
            const int index = idBox_.AddString(used, 0, 0);
            if (index >= 0 && used == id_) idBox_.SetCurSel(index);
        }
    }
    idBox_.AdjustDroppedWidth();

    int radio;
    switch (idKind_) {
    case ID_KEEP: radio = kKeepId; break;
    // A request for an own ID where none is allowed falls back to keeping, since that button is
    // hidden below. An unknown kind selects removal.
    case ID_OWN: radio = ownIdAllowed_ ? kOwnId : kKeepId; break;
    default: radio = kRemoveId; break;
    }
    // All buttons numbered from kRemoveId to kOwnId are cleared except the chosen one, so the
    // three control numbers have to stay consecutive.
    CheckRadioButton(kRemoveId, kOwnId, radio);
    if (CWnd* checked = GetDlgItem(radio)) SendMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(checked->m_hWnd), TRUE);

    if (noCancel_) {
        CWnd* cancel = GetDlgItem(IDCANCEL);
        CWnd* ok = GetDlgItem(IDOK);
        if (cancel) {
            cancel->EnableWindow(FALSE);
            cancel->ShowWindow(SW_HIDE);
            if (ok) {
                CRect place;
                cancel->GetWindowRect(&place);
                // GetWindowRect answers in screen coordinates while MoveWindow places a child in
                // its parent's client coordinates, so the rectangle is converted before OK takes
                // Cancel's place.
                ScreenToClient(&place);
                ok->MoveWindow(&place);
            }
        }
    }
    if (!ownIdAllowed_) {
        if (CWnd* own = GetDlgItem(kOwnId)) {
            own->EnableWindow(FALSE);
            own->ShowWindow(SW_HIDE);
        }
    }
    if (!message_.IsEmpty()) SetDlgItemText(kMessageId, message_.GetString());

    // Checking a button from code sends no click message, so the rule is applied by hand, after
    // the radio button is set.
    applyRadioRule();
    UpdateData(FALSE);
    return TRUE;
}

void CZynIdTypeDlg::applyRadioRule() {
    const BOOL own = IsDlgButtonChecked(kOwnId) == BST_CHECKED;
    if (CWnd* label = GetDlgItem(kOwnLabelId)) label->EnableWindow(own);
    if (CWnd* box = GetDlgItem(kIdBoxId)) box->EnableWindow(own);
}

void CZynIdTypeDlg::OnRadio() { applyRadioRule(); }

bool CZynIdTypeDlg::inUse(const CString& id) const {
    if (!idsInUse_) return false;
    for (int i = 0; i < idsInUse_->GetSize(); ++i)
        if ((*idsInUse_)[i] == id) return true;  // the page's IDs differ by case
    return false;
}

void CZynIdTypeDlg::OnOK() {
    if (IsDlgButtonChecked(kRemoveId) == BST_CHECKED) {
        idKind_ = ID_REMOVE;
        id_.Empty();
    } else if (IsDlgButtonChecked(kKeepId) == BST_CHECKED) {
        idKind_ = ID_KEEP;
    } else if (IsDlgButtonChecked(kOwnId) == BST_CHECKED) {
        // IDs are compared with case, so "Top" raises no question when only "top" is in use.
        // Answering no leaves the dialog open and both fields untouched.
        const CString typed = idBox_.GetEditText();
        if (inUse(typed) && AfxMessageBox(u"IDが重なりますが続行しますか？", MB_ICONQUESTION | MB_YESNO) != IDYES)
            return;  // everything stays as entered
        idKind_ = ID_OWN;
        id_ = typed;
    }
    CDialog::OnOK();
}
