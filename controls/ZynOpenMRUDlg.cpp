/*
 * Fills a two-column list with recent file paths and their document titles, and keeps the chosen
 * row copied in two strings. OnInitDialog builds the list and selects the first row; after that,
 * selection changes and double-clicks go through takeSelection, which reads the list again and
 * sets the OK button. Because the strings are copies, they can be read once the list window is
 * gone.
 */
#include "controls/ZynOpenMRUDlg.h"

#include "editing/ZynUtil.h"
#include "platform/toolkit/Engineers.h"
#include "platform/windows/DataExchange.h"
#include "platform/windows/Resources.h"
#include "platform/windows/Services.h"

BEGIN_MESSAGE_MAP(CZynOpenMRUDlg, CDialog)
    ON_WM_HELPINFO()
    ON_NOTIFY(LVN_ITEMCHANGED, CZynOpenMRUDlg::kListId, &CZynOpenMRUDlg::OnItemChanged)
    ON_NOTIFY(NM_DBLCLK, CZynOpenMRUDlg::kListId, &CZynOpenMRUDlg::OnDoubleClick)
END_MESSAGE_MAP()

namespace {
constexpr int kPathColumnWidth = 300;
constexpr int kTitleColumnWidth = 150;
}  // namespace

CZynOpenMRUDlg::CZynOpenMRUDlg(CWnd* parent) : CDialog(IDD, parent) {}

void CZynOpenMRUDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kListId, list_);
}

BOOL CZynOpenMRUDlg::OnInitDialog() {
    // The base call comes first: it runs DoDataExchange, which attaches list_ to its control, and
    // the calls below need that window.
    CDialog::OnInitDialog();
    list_.InsertColumn(0, ZynResources::getString(kPathHeading), LVCFMT_LEFT, kPathColumnWidth);
    list_.InsertColumn(1, ZynResources::getString(kTitleHeading), LVCFMT_LEFT, kTitleColumnWidth);
    list_.SetExtendedStyle(list_.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    list_.ModifyStyle(0, LVS_SINGLESEL | LVS_SHOWSELALWAYS);

    if (CZynAppEngineer* app = CZynAppEngineer::getInstance()) {
        CStringList files;
        app->getRecentFileList(files);
        CWaitCursor wait;
        int row = 0;
        for (POSITION pos = files.GetHeadPosition(); pos;) {
            const CString path = files.GetNext(pos);
            // An empty path uses up no row number: "a", "", "b" fill rows 0 and 1.
            if (path.IsEmpty()) continue;
            const int inserted = list_.InsertItem(row++, path);
            CString title;
            CZynUtil::getDocumentTitle(path.GetString(), title, false);
            if (!title.IsEmpty()) list_.SetItemText(inserted, 1, title);
        }
    }
    if (list_.GetItemCount() > 0)
        list_.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    // Called directly because an empty list gets no selection change, and OK must still end up
    // disabled.
    takeSelection();
    return TRUE;
}

void CZynOpenMRUDlg::OnOK() { CDialog::OnOK(); }

BOOL CZynOpenMRUDlg::OnHelpInfo(HELPINFO*) { return TRUE; }

void CZynOpenMRUDlg::takeSelection() {
    const int row = list_.GetNextItem(-1, LVNI_SELECTED);
    if (row < 0) {
        filename_.Empty();
    } else {
        filename_ = list_.GetItemText(row, 0);
        filetitle_ = list_.GetItemText(row, 1);
    }
    if (CWnd* ok = GetDlgItem(IDOK)) ok->EnableWindow(!filename_.IsEmpty());
}

// Also arrives for changes other than selection, which is harmless because takeSelection reads the
// current state instead of the notification.
void CZynOpenMRUDlg::OnItemChanged(NMHDR*, LRESULT* result) {
    takeSelection();
    if (result) *result = 0;
}

void CZynOpenMRUDlg::OnDoubleClick(NMHDR*, LRESULT* result) {
    takeSelection();
    // A double-click on the empty part of the list can leave no row selected; the dialog then
    // stays open.
    if (!filename_.IsEmpty()) OnOK();
    if (result) *result = 0;
}
