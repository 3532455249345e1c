/*
 * Shows keywords in a list with check boxes and keeps the ones the user checks. One member list
 * serves as input and output: SetKeywords fills it before the dialog opens, OnInitDialog makes a
 * row from each word, and OnOK replaces it with the checked rows. Until OK is pressed,
 * GetCheckedKeywords therefore returns the whole list handed in.
 */
#include "insertion/ZynImportCSVKeywordsDlg.h"

#include "platform/windows/DataExchange.h"

IMPLEMENT_DYNAMIC(CZynImportCSVKeywordsDlg, CDialog)

BEGIN_MESSAGE_MAP(CZynImportCSVKeywordsDlg, CDialog)
    ON_NOTIFY(NM_CLICK, CZynImportCSVKeywordsDlg::kListId, &CZynImportCSVKeywordsDlg::OnListClick)
    ON_BN_CLICKED(CZynImportCSVKeywordsDlg::kCheckAllId, &CZynImportCSVKeywordsDlg::OnCheckAll)
    ON_BN_CLICKED(CZynImportCSVKeywordsDlg::kClearAllId, &CZynImportCSVKeywordsDlg::OnClearAll)
END_MESSAGE_MAP()

namespace {

// The target is emptied first, so from and to must be different lists.
void copyList(const CStringList& from, CStringList& to) {
    to.RemoveAll();
    for (POSITION at = from.GetHeadPosition(); at;) to.AddTail(from.GetNext(at));
}

}  // namespace

CZynImportCSVKeywordsDlg::CZynImportCSVKeywordsDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

int CZynImportCSVKeywordsDlg::SetKeywords(const CStringList& words) {
    copyList(words, m_keywords);
    return int(m_keywords.GetCount());
}

int CZynImportCSVKeywordsDlg::GetCheckedKeywords(CStringList& out) const {
    copyList(m_keywords, out);
    return int(out.GetCount());
}

void CZynImportCSVKeywordsDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kListId, m_list);
}

BOOL CZynImportCSVKeywordsDlg::OnInitDialog() {
    // Must come first: the base class runs DoDataExchange, which binds m_list to its control.
    CDialog::OnInitDialog();
    CRect client;
    m_list.GetClientRect(&client);
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT |
                            LVS_EX_LABELTIP);
    // Ten pixels narrower than the client area: a width of 300 gives a column of 290.
    m_list.InsertColumn(0, u"項目", LVCFMT_LEFT, client.Width() - 10);
    for (POSITION at = m_keywords.GetHeadPosition(); at;) {
        // GetNext also moves at on to the next word, which ends the loop after the last.
        int row = m_list.InsertItem(m_list.GetItemCount(), m_keywords.GetNext(at));
        m_list.SetCheck(row, FALSE);
    }
    return TRUE;
}

void CZynImportCSVKeywordsDlg::OnListClick(NMHDR* header, LRESULT* result) {
    if (result) *result = 0;
    auto* click = reinterpret_cast<NMITEMACTIVATE*>(header);
    if (!click) return;
    UINT flags = 0;
    // The hit test tells the check box from the rest of the row; a click below the last row gives
    // -1.
    const int row = m_list.HitTest(click->ptAction, &flags);
    // The check box toggles itself; a click elsewhere on the row toggles it too.
    if (row < 0 || (flags & LVHT_ONITEMSTATEICON)) return;
    m_list.SetCheck(row, !m_list.GetCheck(row));
    m_list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

void CZynImportCSVKeywordsDlg::OnCheckAll() {
    for (int i = 0; i < m_list.GetItemCount(); ++i) m_list.SetCheck(i, TRUE);
}

void CZynImportCSVKeywordsDlg::OnClearAll() {
    for (int i = 0; i < m_list.GetItemCount(); ++i) m_list.SetCheck(i, FALSE);
}

// The words are read back from the rows before EndDialog, while the list control still exists.
void CZynImportCSVKeywordsDlg::OnOK() {
    m_keywords.RemoveAll();
    for (int i = 0; i < m_list.GetItemCount(); ++i)
        if (m_list.GetCheck(i)) m_keywords.AddTail(m_list.GetItemText(i, 0));
    EndDialog(IDOK);
}
