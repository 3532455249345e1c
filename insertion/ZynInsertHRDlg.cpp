/*
 * Collects the size, unit and optional picture of a horizontal rule. Typing in either size field
 * runs updateOkForSize, which enables OK only while both numbers are positive. The picture check
 * box switches the path field and its two buttons on, and both buttons deliver their path through
 * takePicture. OnOK reads the path and unit from the controls and stays open if the picture is
 * refused.
 */
#include "insertion/ZynInsertHRDlg.h"

#include "insertion/InsertPictureChoice.h"
#include "platform/windows/ComboBoxCtrl.h"
#include "platform/windows/DataExchange.h"
#include "platform/windows/Resources.h"

BEGIN_MESSAGE_MAP(CZynInsertHRDlg, CDialog)
    ON_EN_CHANGE(CZynInsertHRDlg::kHeightId, &CZynInsertHRDlg::onHeightChanged)
    ON_EN_CHANGE(CZynInsertHRDlg::kWidthId, &CZynInsertHRDlg::onWidthChanged)
    ON_BN_CLICKED(CZynInsertHRDlg::kPictureCheckId, &CZynInsertHRDlg::OnPictureCheck)
    ON_BN_CLICKED(CZynInsertHRDlg::kBrowseId, &CZynInsertHRDlg::OnBrowse)
    ON_BN_CLICKED(CZynInsertHRDlg::kMaterialId, &CZynInsertHRDlg::OnMaterial)
END_MESSAGE_MAP()

CZynInsertHRDlg::CZynInsertHRDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

void CZynInsertHRDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kHeightSpinId, m_heightSpin);
    DDX_Control(pDX, kWidthSpinId, m_widthSpin);
    DDX_Control(pDX, kHeightId, m_heightEdit);
    DDX_Control(pDX, kWidthId, m_widthEdit);
    DDX_Text(pDX, kHeightId, m_nHeight);
    DDX_Text(pDX, kWidthId, m_nWidth);
    DDX_Check(pDX, kPictureCheckId, m_nBGOption);
}

BOOL CZynInsertHRDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // The spins and edits are attached by the data exchange, so it has to run before the ranges
    // and buddies are set.
    UpdateData(FALSE);
    m_heightSpin.SetRange32(1, 1000);
    m_widthSpin.SetRange32(1, 1000);
    // The template gives the spins no buddy: each steps the number beside it.
    m_heightSpin.zynSetNumberBuddy(&m_heightEdit);
    m_widthSpin.zynSetNumberBuddy(&m_widthEdit);
    m_pPathEdit = GetDlgItem(kPathId);
    m_pBrowse = GetDlgItem(kBrowseId);
    m_pMaterial = GetDlgItem(kMaterialId);
    m_pUnitList = GetDlgItem(kUnitListId);
    m_pOK = GetDlgItem(IDOK);
    if (auto* units = dynamic_cast<CComboBox*>(m_pUnitList)) {
        units->ResetContent();
        for (UINT id : kUnitLabelIds) units->AddString(ZynResources::getString(id));
        // Index 1 is percent, in the order of kUnitLabelIds; with the initial width of 100 the
        // rule starts at 100 percent.
        units->SetCurSel(1);
    }
    enablePicture(false);
    UpdateData(FALSE);
    // Edit changes sent while the fields were being filled are ignored up to here, as
    // updateOkForSize returns early.
    m_bInitialized = true;
    return TRUE;
}

void CZynInsertHRDlg::enablePicture(bool on) {
    for (CWnd* control : {m_pPathEdit, m_pBrowse, m_pMaterial})
        if (control) control->EnableWindow(on ? TRUE : FALSE);
}

// While typing, a field that does not read as a number counts as 0: OK waits for both
// sizes to be positive, and nothing is said until OK is pressed.
void CZynInsertHRDlg::updateOkForSize() {
    if (!m_bInitialized) return;
    BOOL heightRead = FALSE, widthRead = FALSE;
    const int height = static_cast<int>(GetDlgItemInt(kHeightId, &heightRead, TRUE));
    const int width = static_cast<int>(GetDlgItemInt(kWidthId, &widthRead, TRUE));
    // A field that does not read leaves its member at the last good number: with "12" and an empty
    // width, m_nHeight becomes 12, m_nWidth stays as it was and OK is disabled.
    if (heightRead) m_nHeight = height;
    if (widthRead) m_nWidth = width;
    if (m_pOK) m_pOK->EnableWindow(heightRead && widthRead && height > 0 && width > 0 ? TRUE : FALSE);
}

void CZynInsertHRDlg::onHeightChanged() { updateOkForSize(); }

void CZynInsertHRDlg::onWidthChanged() { updateOkForSize(); }

void CZynInsertHRDlg::OnPictureCheck() {
    if (!UpdateData(TRUE)) return;
    enablePicture(m_nBGOption != 0);
    if (m_nBGOption != 0 && m_pPathEdit) GotoDlgCtrl(m_pPathEdit);
    UpdateData(FALSE);
}

void CZynInsertHRDlg::takePicture(const CString& path) {
    // An empty path leaves the earlier picture in place.
    if (path.IsEmpty()) return;
    m_strBGPath = path;
    if (m_pPathEdit) m_pPathEdit->SetWindowText(path);
    if (m_pOK) GotoDlgCtrl(m_pOK);
    UpdateData(FALSE);
}

void CZynInsertHRDlg::OnBrowse() {
    if (!UpdateData(TRUE)) return;
    takePicture(ZynPictureChoice::browse());
}

void CZynInsertHRDlg::OnMaterial() {
    if (!UpdateData(TRUE)) return;
    takePicture(ZynPictureChoice::material(kMaterialKind, this));
}

void CZynInsertHRDlg::OnOK() {
    if (!UpdateData(TRUE)) return;
    // The path may have been typed by hand, so the field counts here and not what takePicture
    // stored.
    if (m_pPathEdit) m_pPathEdit->GetWindowText(m_strBGPath);
    if (auto* units = dynamic_cast<CComboBox*>(m_pUnitList)) m_nUnit = units->GetCurSel();
    if (m_nBGOption == 1) {
        const UINT refusal =
            ZynPictureChoice::check(m_strBGPath, kNoPathMessage, kMissingFileMessage, kUnknownPictureMessage);
        // A nonzero result is the id of the message to show, and the dialog stays open for a
        // correction.
        if (refusal) {
            AfxMessageBox(refusal, MB_OK, static_cast<UINT>(-1));
            return;
        }
    }
    EndDialog(IDOK);
}
