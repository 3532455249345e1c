/*
 * Moves the annotation text between its control and text_, and sends both ways of asking for help
 * through runHelpInfo before the CDialog handling.
 */
#include "controls/AnnotDlgs.h"

#include "controls/ZynHIMDlg.h"
#include "platform/toolkit/Engineers.h"
#include "platform/windows/DataExchange.h"

BEGIN_MESSAGE_MAP(CZynAnnotTextDlg, CDialog)
    ON_WM_HELPINFO()
    ON_COMMAND(ID_HELP, &CZynAnnotTextDlg::OnHelp)
END_MESSAGE_MAP()

void CZynAnnotTextDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, kTextId, text_);
}

bool CZynAnnotTextDlg::runHelpInfo() {
    CProgOptionEngineer* prog = CProgOptionEngineer::getInstance();
    // Without program options, or with helpInfoDialog off, the false result makes both callers
    // fall back to CDialog.
    if (!prog || !prog->helpInfoDialog) return false;
    CZynHIMDlg help(COptionEngineer::HELP_INFO_ANNOTATION, kHelpInfoTemplate, this);
    help.DoModal();
    return true;
}

BOOL CZynAnnotTextDlg::OnHelpInfo(HELPINFO* info) {
    if (runHelpInfo()) return TRUE;
    return CDialog::OnHelpInfo(info);
}

void CZynAnnotTextDlg::OnHelp() {
    if (!runHelpInfo()) CDialog::OnHelp();
}
