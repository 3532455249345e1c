/*
 * Runs the dialog that yields a count, a mode and a yes/no option. OnInitDialog turns the host's
 * flags into radio indexes, where true is 0 and false is 1, and OnOK turns them back. Between the
 * two, each click reads the controls into the members, changes one member and shows them all
 * again, so members and controls stay in step. Each mode keeps its own choice, and only the choice
 * of the mode in force reaches m_bOption.
 */
#include "tables_layers/CZynTblFreeDlg.h"

#include "platform/toolkit/ToolkitUi.h"
#include "platform/windows/DataExchange.h"
#include "platform/windows/Resources.h"

BEGIN_MESSAGE_MAP(CZynTblFreeDlg, CDialog)
    ON_BN_CLICKED(CZynTblFreeDlg::kFirstModeId, &CZynTblFreeDlg::OnFirstMode)
    ON_BN_CLICKED(CZynTblFreeDlg::kSecondModeId, &CZynTblFreeDlg::OnSecondMode)
    ON_BN_CLICKED(CZynTblFreeDlg::kFirstModeChoice1Id, &CZynTblFreeDlg::OnFirstModeChoice1)
    ON_BN_CLICKED(CZynTblFreeDlg::kFirstModeChoice2Id, &CZynTblFreeDlg::OnFirstModeChoice2)
    ON_BN_CLICKED(CZynTblFreeDlg::kSecondModeChoice1Id, &CZynTblFreeDlg::OnSecondModeChoice1)
    ON_BN_CLICKED(CZynTblFreeDlg::kSecondModeChoice2Id, &CZynTblFreeDlg::OnSecondModeChoice2)
END_MESSAGE_MAP()

CZynTblFreeDlg::CZynTblFreeDlg(bool alternativeCaption, bool firstMode, bool option, int count, CWnd* pParent)
    : CDialog(IDD, pParent),
      m_bAlternativeCaption(alternativeCaption),
      m_bFirstMode(firstMode),
      m_bOption(option),
      m_nCount(count),
      m_nMode(firstMode ? 0 : 1),
      m_nFirstModeChoice(option ? 0 : 1),
      m_nSecondModeChoice(option ? 0 : 1) {}

CZynTblFreeDlg::~CZynTblFreeDlg() = default;

void CZynTblFreeDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kCountId, m_countEdit);
    DDX_Control(pDX, kSpinId, m_spin);
    DDX_Control(pDX, kFirstModeId, m_firstModeButton);
    DDX_Control(pDX, kSecondModeId, m_secondModeButton);
    // The choices before the count: a refused count leaves them read.
    DDX_Radio(pDX, kFirstModeId, m_nMode);
    // Both choice groups are exchanged whichever mode is on, so a choice made in one mode is still
    // there after switching to the other and back.
    DDX_Radio(pDX, kFirstModeChoice1Id, m_nFirstModeChoice);
    DDX_Radio(pDX, kSecondModeChoice1Id, m_nSecondModeChoice);
    DDX_Text(pDX, kCountId, m_nCount);
    DDV_MinMaxInt(pDX, m_nCount, 1, 9999);
}

BOOL CZynTblFreeDlg::OnInitDialog() {
    // The base call comes first: its data exchange attaches the button and spin members to their
    // windows, which the icon and range calls below need.
    CDialog::OnInitDialog();
    m_hFirstModeIcon = zyn::loadIcon(kFirstModeIcon, kIconSize, kIconSize);
    m_hSecondModeIcon = zyn::loadIcon(kSecondModeIcon, kIconSize, kIconSize);
    m_firstModeButton.SetIcon(m_hFirstModeIcon, kIconSize, kIconSize);
    m_secondModeButton.SetIcon(m_hSecondModeIcon, kIconSize, kIconSize);
    m_spin.SetRange32(1, 1000);
    const CString* caption = ZynResources::findString(m_bAlternativeCaption ? kAlternativeCaption : kCaption);
    if (caption && !caption->IsEmpty()) SetWindowText(*caption);
    // Worked out again from the flags, so that values a host puts into these public fields after
    // construction still count.
    m_nMode = m_bFirstMode ? 0 : 1;
    m_nFirstModeChoice = m_bOption ? 0 : 1;
    m_nSecondModeChoice = m_bOption ? 0 : 1;
    applyMode(m_nMode);
    UpdateData(FALSE);
    return TRUE;
}

void CZynTblFreeDlg::applyMode(int mode) {
    // Any mode but 0 is taken as the second and stored as 1.
    const bool first = mode == 0;
    (first ? m_secondModeButton : m_firstModeButton).SetPush(false);
    (first ? m_firstModeButton : m_secondModeButton).SetPush(true);
    for (UINT id : {kFirstModeChoice1Id, kFirstModeChoice2Id})
        if (CWnd* control = GetDlgItem(id)) control->EnableWindow(first);
    for (UINT id : {kSecondModeChoice1Id, kSecondModeChoice2Id})
        if (CWnd* control = GetDlgItem(id)) control->EnableWindow(!first);
    m_nMode = first ? 0 : 1;
}

void CZynTblFreeDlg::OnFirstMode() {
    clicked([this] { applyMode(0); });
}

void CZynTblFreeDlg::OnSecondMode() {
    clicked([this] { applyMode(1); });
}

void CZynTblFreeDlg::OnFirstModeChoice1() {
    clicked([this] { m_nFirstModeChoice = 0; });
}

void CZynTblFreeDlg::OnFirstModeChoice2() {
    clicked([this] { m_nFirstModeChoice = 1; });
}

void CZynTblFreeDlg::OnSecondModeChoice1() {
    clicked([this] { m_nSecondModeChoice = 0; });
}

void CZynTblFreeDlg::OnSecondModeChoice2() {
    clicked([this] { m_nSecondModeChoice = 1; });
}

void CZynTblFreeDlg::OnOK() {
    // A count outside 1 to 9999 fails the exchange and the dialog stays open.
    if (!UpdateData(TRUE)) return;
    m_bFirstMode = m_nMode == 0;
    // With the second mode on and its second choice picked, the index is 1 and m_bOption becomes
    // false, whatever the first mode's choice says.
    m_bOption = (m_bFirstMode ? m_nFirstModeChoice : m_nSecondModeChoice) == 0;
    if (m_nCount <= 0 || m_nCount >= 10000) return;
    if (m_nCount >= kConfirmLimit) {
        CString text;
        text.Format(ZynResources::getString(kConfirmMessage).GetString(), kConfirmLimit);
        // 999 closes at once, 1000 asks. Any answer but Yes leaves the dialog open, and the next
        // OK derives both flags afresh.
        if (zyn::afxMessageBox(text, MB_YESNO | MB_ICONQUESTION, -1) != IDYES) return;
    }
    EndDialog(IDOK);
}
