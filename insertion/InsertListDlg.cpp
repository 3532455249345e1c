/*
 * Runs the dialog that picks either one of ten list styles or a picture file as the bullet. The
 * radio buttons decide which half is usable, and applyRadioStates turns their state into m_nMode,
 * which the double click and OnOK go by. Both picture buttons end in takePicture, which fills the
 * path box. OnOK reads the list and the path box afresh, and closes the dialog only when the
 * chosen half holds a usable answer.
 */
#include "insertion/InsertListDlg.h"

#include "insertion/InsertPictureChoice.h"
#include "platform/domutil/DomUtBase.h"
#include "platform/toolkit/Engineers.h"
#include "platform/windows/EditCtrl.h"
#include "platform/windows/ListCtrl.h"
#include "platform/windows/Resources.h"

BEGIN_MESSAGE_MAP(CInsertListDlg, CDialog)
    ON_BN_CLICKED(CInsertListDlg::kStyleRadioId, &CInsertListDlg::OnRadio)
    ON_BN_CLICKED(CInsertListDlg::kPictureRadioId, &CInsertListDlg::OnRadio)
    ON_BN_CLICKED(CInsertListDlg::kBrowseId, &CInsertListDlg::OnBrowse)
    ON_BN_CLICKED(CInsertListDlg::kMaterialId, &CInsertListDlg::OnMaterial)
    ON_NOTIFY(NM_DBLCLK, CInsertListDlg::kListViewId, &CInsertListDlg::OnListDoubleClick)
END_MESSAGE_MAP()

namespace {
void enable(CWnd* control, bool on) {
    if (control) control->EnableWindow(on ? TRUE : FALSE);
}
}  // namespace

CInsertListDlg::CInsertListDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

BOOL CInsertListDlg::updateControls(BOOL save) { return UpdateData(save); }

BOOL CInsertListDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_nListType = 0;
    // Loaded before the list is filled, since each item takes its text from here.
    for (int i = 0; i < 10; ++i) m_labels[i] = ZynResources::getString(kLabelIds[i]);

    m_pListView = GetDlgItem(kListViewId);
    m_pPathEdit = GetDlgItem(kPathId);
    m_pBrowse = GetDlgItem(kBrowseId);
    m_pMaterial = GetDlgItem(kMaterialId);
    m_pStyleRadio = GetDlgItem(kStyleRadioId);
    m_pPictureRadio = GetDlgItem(kPictureRadioId);
    m_pOK = GetDlgItem(IDOK);

    auto* listView = dynamic_cast<CListCtrl*>(m_pListView);
    // The bitmap is cut into pictures 32 pixels wide, with white as the transparent colour.
    if (listView && m_images.Create(kStylesBitmap, 32, 10, RGB(255, 255, 255))) {
        listView->SetImageList(&m_images, LVSIL_NORMAL);
        // At most ten, the size of m_labels; a shorter bitmap gives fewer items. Item, label and
        // image share one index, which later becomes the list type.
        const int pictures = std::min(m_images.GetImageCount(), 10);
        for (int i = 0; i < pictures; ++i) listView->InsertItem(i, m_labels[i], i);
    }
    m_nMode = 1;
    if (listView && listView->GetItemCount() > 0) listView->SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    CheckDlgButton(kStyleRadioId, BST_CHECKED);
    CheckDlgButton(kPictureRadioId, BST_UNCHECKED);

    // A document type whose lists take no style cannot show a picture bullet.
    CDOMEngineer* dom = CDOMEngineer::getInstance();
    DocumentType* dtd = dom ? dom->getTagChkDtd() : nullptr;
    if (dtd && !DomUtBase::isAttrDefined(dtd, u"UL", u"STYLE")) {
        enable(m_pPictureRadio, false);
        enable(m_pPathEdit, false);
        enable(m_pBrowse, false);
        enable(m_pMaterial, false);
    }
    applyRadioStates();
    return TRUE;
}

// Each block tests that the other choice is off. With one button checked just one block runs; with
// none checked both run, and the second leaves the dialog in style mode.
void CInsertListDlg::applyRadioStates() {
    if (IsDlgButtonChecked(kStyleRadioId) != BST_CHECKED) {
        if (m_pPathEdit) m_pPathEdit->SendMessage(EM_SETREADONLY, FALSE);
        enable(m_pBrowse, true);
        enable(m_pMaterial, true);
        enable(m_pListView, false);
        m_nMode = 0;
    }
    if (IsDlgButtonChecked(kPictureRadioId) != BST_CHECKED) {
        if (m_pPathEdit) m_pPathEdit->SendMessage(EM_SETREADONLY, TRUE);
        enable(m_pBrowse, false);
        enable(m_pMaterial, false);
        enable(m_pListView, true);
        m_nMode = 1;
    }
    updateControls(FALSE);
}

void CInsertListDlg::OnRadio() { applyRadioStates(); }

void CInsertListDlg::takePicture(const CString& path) {
    // An empty path means nothing was chosen, so the earlier picture stays.
    if (path.IsEmpty()) return;
    m_strImgPath = path;
    if (m_pPathEdit) m_pPathEdit->SetWindowText(path);
    if (m_pOK) GotoDlgCtrl(m_pOK);
    updateControls(FALSE);
}

void CInsertListDlg::OnBrowse() { takePicture(ZynPictureChoice::browse()); }

void CInsertListDlg::OnMaterial() { takePicture(ZynPictureChoice::material(kMaterialKind, this)); }

void CInsertListDlg::OnListDoubleClick(NMHDR*, LRESULT* result) {
    // A double click confirms like OK, but only in style mode.
    if (result) *result = 0;
    updateControls(TRUE);
    if (m_nMode == 1) OnOK();
}

void CInsertListDlg::OnOK() {
    if (!updateControls(TRUE)) return;
    auto* listView = dynamic_cast<CListCtrl*>(m_pListView);
    // The first selected item, or -1 when nothing is selected.
    m_nListType = listView ? listView->GetNextItem(-1, LVNI_SELECTED) : -1;
    if (m_pPathEdit) m_pPathEdit->GetWindowText(m_strImgPath);

    if (m_nMode != 1) {
        // Replaces the list's index, because the host recognises a picture bullet by this value.
        m_nListType = kPictureBullet;
        const UINT refusal =
            ZynPictureChoice::check(m_strImgPath, kNoPathMessage, kMissingFileMessage, kUnknownPictureMessage);
        if (refusal) {
            AfxMessageBox(refusal, MB_OK, static_cast<UINT>(-1));
            // An empty or missing path sends the user back to the path box. A file of unknown
            // format leaves the focus alone, and in each case the dialog stays open.
            if (refusal != kUnknownPictureMessage && m_pPathEdit) GotoDlgCtrl(m_pPathEdit);
            return;
        }
        EndDialog(IDOK);
        return;
    }
    // Refuses the -1 of an empty selection or a missing list view.
    if (m_nListType < 0 || m_nListType > kPictureBullet) {
        AfxMessageBox(kNoStyleMessage, MB_OK, static_cast<UINT>(-1));
        return;
    }
    EndDialog(IDOK);
}
