/*
 * Edits an address and a target, showing the four reserved target names under resource labels.
 * OnInitDialog turns a reserved name into its label and OnOK turns the selected label back, so the
 * caller gets "_blank" and not the label. kReservedTargets and kTargetLabelIds are paired by index
 * and must keep the same order.
 */
#include "insertion/ZynInsertBaseDialog.h"

#include "platform/windows/DataExchange.h"
#include "platform/windows/Resources.h"

namespace {
const char16_t* const kReservedTargets[4] = {u"_blank", u"_self", u"_parent", u"_top"};
}

CZynInsertBaseDialog::CZynInsertBaseDialog(const CStringArray* frameNames, CWnd* pParent)
    : CDialog(IDD, pParent), m_pFrameNames(frameNames) {}

void CZynInsertBaseDialog::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kTargetListId, m_targetList);
    DDX_Control(pDX, kAddressId, m_addressEdit);
    DDX_Text(pDX, kAddressId, m_strHref);
    DDX_Text(pDX, kTargetListId, m_strTarget);
}

BOOL CZynInsertBaseDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    m_targetList.ResetContent();
    m_targetList.AddStrings(kTargetLabelIds, 4);
    if (m_pFrameNames)
        for (int i = 0; i < m_pFrameNames->GetSize(); ++i)
            if (!m_pFrameNames->GetAt(i).IsEmpty()) m_targetList.AddString(m_pFrameNames->GetAt(i));

    if (!m_strTarget.IsEmpty()) {
        CString shown = m_strTarget;
        for (int i = 0; i < 4; ++i)
            if (shown.CompareNoCase(kReservedTargets[i]) == 0) shown = ZynResources::getString(kTargetLabelIds[i]);
        int at = m_targetList.FindEntry(-1, shown, 1, 1);
        // A target not yet in the list is added, so that it can be selected.
        if (at < 0) at = m_targetList.AddString(shown);
        m_targetList.SetCurSel(at);
        // UpdateData(FALSE) writes this member to the control, so it must hold the label by then.
        m_strTarget = shown;
    }
    UpdateData(FALSE);
    return TRUE;
}

void CZynInsertBaseDialog::OnOK() {
    if (!UpdateData(TRUE)) return;
    const UINT label = m_targetList.getSelectedResourceID();
    for (int i = 0; i < 4; ++i)
        if (label == kTargetLabelIds[i]) m_strTarget = kReservedTargets[i];
    EndDialog(IDOK);
}
