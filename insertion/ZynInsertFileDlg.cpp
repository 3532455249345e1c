/*
 * Picks the way a text file is inserted, from radios whose control ids double as insertion types.
 * OnInitDialog disables the radios that do not suit the file's kind and checks a default;
 * OnCommand then records each radio chosen in m_nInsertType.
 */
#include "insertion/ZynInsertFileDlg.h"

#include "platform/toolkit/TktUtil.h"

#include <vector>

namespace {
constexpr UINT kRadios[] = {CZynInsertFileDlg::kPreformatted, CZynInsertFileDlg::kTabTable,
                            CZynInsertFileDlg::kLineBreaks,   CZynInsertFileDlg::kCsvTable,
                            CZynInsertFileDlg::kParagraphs,   CZynInsertFileDlg::kMarkup,
                            CZynInsertFileDlg::kMarkupSecond, CZynInsertFileDlg::kMarkupBody};

// Looks the id up in the table because the ids are not one range: 23880 lies apart from 21068 to
// 21074.
bool isRadio(UINT id) {
    for (UINT radio : kRadios)
        if (radio == id) return true;
    return false;
}
}  // namespace

CZynInsertFileDlg::CZynInsertFileDlg(const CString& path, CWnd* pParent) : CDialog(IDD, pParent), m_strPath(path) {}

BOOL CZynInsertFileDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    std::vector<UINT> disabled;
    UINT checked = kPreformatted;
    switch (CZynTktUtil::whatKindOfFile(m_strPath, false)) {
    case TKT_HTML:
        disabled = {kCsvTable, kTabTable};
        checked = kMarkup;
        break;
    case TKT_TEXT:
        disabled = {kMarkup, kMarkupSecond, kMarkupBody};
        checked = kLineBreaks;
        break;
    case TKT_CSV:
        disabled = {kMarkup, kMarkupSecond, kMarkupBody};
        checked = kCsvTable;
        break;
    // For a kind not listed, every radio stays enabled and preformatted text is the default.
    default:
        break;
    }
    for (UINT id : disabled)
        if (CWnd* radio = GetDlgItem(id)) radio->EnableWindow(FALSE);
    for (UINT id : kRadios)
        if (GetDlgItem(id)) CheckDlgButton(id, id == checked ? BST_CHECKED : BST_UNCHECKED);
    // Checking a radio from code sends no click, so the default is recorded here by hand.
    m_nInsertType = static_cast<int>(checked);
    return TRUE;
}

BOOL CZynInsertFileDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    if (isRadio(id)) m_nInsertType = static_cast<int>(id);
    return CDialog::OnCommand(wParam, lParam);
}
