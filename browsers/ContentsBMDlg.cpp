// The bookmark dialog: the list of registered folders with its buttons, moving rows with the
// up-down control, the folder chooser, and loading and saving the list.
#include "browsers/ContentsBMDlg.h"

#include "browsers/ContentsBookmarkFilters.h"
#include "platform/common/Registry.h"
#include "platform/common/ZynDirDlg.h"
#include "platform/toolkit/ToolkitUi.h"
#include "platform/windows/DataExchange.h"
#include "platform/windows/Resources.h"
#include "platform/windows/WindowMessages.h"

// Edits a bookmark list whose working copy is the rows of the list view, each holding title, path
// and filter label as plain text. Opening attaches the controls, fills the filter combo box and
// then loads the stored entries, in that order because a loaded row takes its label from the
// filter texts. Selecting a row raises a list notification that copies it into the edits and the
// combo box; Add and Replace carry the texts the other way. Labels turn back into stored indexes
// only in saveBookmarks, which both OK and a confirmed close go through.
BEGIN_MESSAGE_MAP(CContentsBMDlg, CDialog)
    ON_BN_CLICKED(CContentsBMDlg::kAddId, &CContentsBMDlg::OnAdd)
    ON_BN_CLICKED(CContentsBMDlg::kReplaceId, &CContentsBMDlg::OnReplace)
    ON_BN_CLICKED(CContentsBMDlg::kDeleteId, &CContentsBMDlg::OnDelete)
    ON_BN_CLICKED(CContentsBMDlg::kBrowseId, &CContentsBMDlg::OnBrowse)
    ON_EN_CHANGE(CContentsBMDlg::kPathEditId, &CContentsBMDlg::OnEditChanged)
    ON_EN_CHANGE(CContentsBMDlg::kTitleEditId, &CContentsBMDlg::OnEditChanged)
    ON_NOTIFY(LVN_INSERTITEM, CContentsBMDlg::kListId, &CContentsBMDlg::OnListCountChanged)
    ON_NOTIFY(LVN_DELETEITEM, CContentsBMDlg::kListId, &CContentsBMDlg::OnListCountChanged)
    ON_NOTIFY(NM_CLICK, CContentsBMDlg::kListId, &CContentsBMDlg::OnListSelect)
    ON_NOTIFY(LVN_ITEMCHANGED, CContentsBMDlg::kListId, &CContentsBMDlg::OnListSelect)
    ON_NOTIFY(UDN_DELTAPOS, CContentsBMDlg::kSpinId, &CContentsBMDlg::OnSpinDelta)
END_MESSAGE_MAP()

namespace {
constexpr int kTitleColumn = 0;
constexpr int kPathColumn = 1;
constexpr int kFilterColumn = 2;
// Has to equal the fileKind of the all-files entry in kContentsBookmarkFilters, since filterTextAt
// looks that entry up by it.
constexpr int kAllFilesKind = 7;
}  // namespace

CContentsBMDlg::CContentsBMDlg(const CString& initialPath, int initialFileKind, CWnd* parent)
    : CDialog(IDD, parent), m_initialPath(initialPath), m_initialFileKind(initialFileKind) {}

// Ties each control member to its window by id. The members are unusable before this has run, so
// OnInitDialog calls the base class first and touches the controls afterwards.
void CContentsBMDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kHelpId, m_helpButton);
    DDX_Control(pDX, kFilterComboId, m_filterCombo);
    DDX_Control(pDX, kBrowseId, m_browseButton);
    DDX_Control(pDX, kTitleEditId, m_titleEdit);
    DDX_Control(pDX, kPathEditId, m_pathEdit);
    DDX_Control(pDX, kDeleteId, m_deleteButton);
    DDX_Control(pDX, kReplaceId, m_replaceButton);
    DDX_Control(pDX, kAddId, m_addButton);
    DDX_Control(pDX, kListId, m_bookmarkList);
    DDX_Control(pDX, kSpinId, m_spin);
}

BOOL CContentsBMDlg::OnInitDialog() {
    CDialog::OnInitDialog();

    // The view type bits are cleared as a group so that LVS_REPORT is the one left. LVS_SINGLESEL
    // matters beyond looks: selectedRow returns the first selected row and the handlers treat it
    // as the whole selection.
    m_bookmarkList.ModifyStyle(LVS_TYPEMASK, LVS_REPORT | LVS_SINGLESEL | LVS_NOSORTHEADER);
    CRect window;
    m_bookmarkList.GetWindowRect(&window);
    // A third of the list less a small margin, with 50 pixels moved from the title to the path. A
    // list 309 wide gives width 100 and columns of 50, 150 and 100, together 9 less than the list.
    const int width = window.Width() / 3 - 3;
    m_bookmarkList.InsertColumn(kTitleColumn, ZynResources::getString(kTitleColumnString), LVCFMT_LEFT, width - 50);
    m_bookmarkList.InsertColumn(kPathColumn, ZynResources::getString(kPathColumnString), LVCFMT_LEFT, width + 50);
    m_bookmarkList.InsertColumn(kFilterColumn, ZynResources::getString(kFilterColumnString), LVCFMT_LEFT, width);
    m_bookmarkList.SetExtendedStyle(m_bookmarkList.GetExtendedStyle() | LVS_EX_FULLROWSELECT);

    fillFilterList();
    // From here updateButtons does its work. It is set before loading, so the notifications raised
    // by the inserted rows already find the filter list filled and the buttons usable.
    m_bInitialized = true;
    updateButtons();
    loadBookmarks();
    // The edits are filled after loading because each inserted row is selected, and OnListSelect
    // then writes that row's title and path into them.
    m_pathEdit.SetWindowText(m_initialPath);
    m_titleEdit.SetWindowText(m_initialPath);
    keepFilterSelection();

    // The dialog opens with no row selected, whatever loading left selected or focused.
    int row = m_bookmarkList.GetNextItem(-1, LVNI_SELECTED);
    if (row < 0) row = m_bookmarkList.GetNextItem(-1, LVNI_FOCUSED);
    // A state of 0 under this mask clears both bits. The notification that follows finds no
    // selected row, so OnListSelect returns before it touches the edits and the initial path stays
    // in them.
    if (row >= 0) m_bookmarkList.SetItemState(row, 0, LVIS_SELECTED | LVIS_FOCUSED);
    updateButtons();
    return TRUE;
}

// ---- Filters -------------------------------------------------------------------------------

void CContentsBMDlg::fillFilterList() {
    for (const ContentsBookmarkFilter& filter : contentsBookmarkFilters()) addFilter(filter.stringId, filter.fileKind);
}

void CContentsBMDlg::addFilter(UINT stringId, int fileKind) {
    const CString text = ZynResources::getString(stringId);
    // The text is kept even if the combo box refuses it, so a position in m_filterTexts stays
    // equal to the filter's index in contentsBookmarkFilters, which is what the registry stores.
    m_filterTexts.AddTail(text);
    const int at = m_filterCombo.AddString(text);
    if (at >= 0 && fileKind == m_initialFileKind) {
        m_filterCombo.SetCurSel(at);
        m_initialFilter = at;
    }
}

// Loading selects each row, and with it the row's filter; the dialog opens with the filter of
// the initial file kind again, or with none when that kind has no filter.
void CContentsBMDlg::keepFilterSelection() { m_filterCombo.SetCurSel(m_initialFilter); }

CString CContentsBMDlg::filterTextAt(int index) const {
    const int count = int(m_filterTexts.GetCount());
    // A stored index with no filter under the current option lists all files.
    if (index < 0 || index >= count) index = ZynContentsBMDoooShiyomonai::getFileTypeIndex(kAllFilesKind);
    // Reached with a bad index only if the fallback is outside the list too, as when no filter
    // texts have been added; the label is then empty.
    if (index < 0 || index >= count) return CString();
    POSITION pos = m_filterTexts.FindIndex(index);
    return pos ? m_filterTexts.GetAt(pos) : CString();
}

// Rows carry the label rather than the combo box position, so the label is what is returned; it is
// empty when no filter is selected.
CString CContentsBMDlg::selectedFilterText() const {
    const int selection = m_filterCombo.GetCurSel();
    if (selection < 0) return CString();
    CString text;
    m_filterCombo.GetLBText(selection, text);
    return text;
}

int CContentsBMDlg::filterIndexOf(const CString& text) const {
    int index = 0;
    // GetNext moves pos on as it reads, and index is raised after each miss, so the two stay in
    // step: a match on the third text returns 2. With equal labels the first one wins.
    for (POSITION pos = m_filterTexts.GetHeadPosition(); pos; ++index)
        if (m_filterTexts.GetNext(pos) == text) return index;
    return -1;
}

// ---- Rows and buttons ----------------------------------------------------------------------

CString CContentsBMDlg::editText(CEdit& edit) const {
    CString text;
    edit.GetWindowText(text);
    return text;
}

// The search starts before the first row, and the result is -1 when no row is selected; callers
// test for that before using it as an index.
int CContentsBMDlg::selectedRow() const { return m_bookmarkList.GetNextItem(-1, LVNI_SELECTED); }

void CContentsBMDlg::selectRow(int row) {
    // State and mask are the same, so both bits are set and no other state is touched. The change
    // raises LVN_ITEMCHANGED, through which OnListSelect copies the row into the edits.
    m_bookmarkList.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_bookmarkList.EnsureVisible(row, FALSE);
}

void CContentsBMDlg::insertRow(int row, const CString& title, const CString& path, const CString& filter) {
    const int at = m_bookmarkList.InsertItem(row, title);
    if (at < 0) return;
    // The path and filter columns are written before the row is selected, because the selection
    // makes OnListSelect read them back; selecting first would put blank text in the path edit.
    // The index used is the one the control returned, not the one asked for.
    m_bookmarkList.SetItemText(at, kPathColumn, path);
    m_bookmarkList.SetItemText(at, kFilterColumn, filter);
    selectRow(at);
}

void CContentsBMDlg::updateButtons() {
    // Notifications can arrive while the dialog is still being set up; until OnInitDialog sets the
    // flag they are ignored here.
    if (!m_bInitialized) return;
    const int count = m_bookmarkList.GetItemCount();
    const int row = selectedRow();
    const bool movable = count >= 2 && row >= 0 && (row != 0 || row != count - 1);
    m_spin.EnableWindow(movable ? TRUE : FALSE);
    // Add depends on both edits having text, while Replace and Delete depend on a selected row.
    // That is why edit changes, list changes and selections all lead to this method.
    const bool filled = !editText(m_titleEdit).IsEmpty() && !editText(m_pathEdit).IsEmpty();
    m_addButton.EnableWindow(filled ? TRUE : FALSE);
    m_replaceButton.EnableWindow(row >= 0 ? TRUE : FALSE);
    m_deleteButton.EnableWindow(row >= 0 ? TRUE : FALSE);
}

void CContentsBMDlg::OnEditChanged() { updateButtons(); }

void CContentsBMDlg::OnListCountChanged(NMHDR*, LRESULT* result) {
    if (result) *result = 0;
    updateButtons();
}

void CContentsBMDlg::OnListSelect(NMHDR*, LRESULT* result) {
    if (result) *result = 0;
    updateButtons();
    const int row = selectedRow();
    // A deselection also arrives here; it refreshes the buttons but leaves the edits and the combo
    // box as they are.
    if (row < 0) return;
    m_titleEdit.SetWindowText(m_bookmarkList.GetItemText(row, kTitleColumn));
    m_pathEdit.SetWindowText(m_bookmarkList.GetItemText(row, kPathColumn));
    const CString filter = m_bookmarkList.GetItemText(row, kFilterColumn);
    // The filter is found by its label. If no entry has the same text, the combo box keeps its
    // former selection.
    for (int i = 0; i < m_filterCombo.GetCount(); ++i) {
        CString text;
        m_filterCombo.GetLBText(i, text);
        if (text == filter) {
            m_filterCombo.SetCurSel(i);
            break;
        }
    }
}

void CContentsBMDlg::OnAdd() {
    const CString title = editText(m_titleEdit);
    const CString path = editText(m_pathEdit);
    if (m_filterCombo.GetCurSel() < 0) return;
    // The item count is the index just past the last row, so the new bookmark goes to the end and
    // becomes the selected row.
    insertRow(m_bookmarkList.GetItemCount(), title, path, selectedFilterText());
}

void CContentsBMDlg::OnReplace() {
    const int row = selectedRow();
    if (row < 0) return;
    m_bookmarkList.DeleteItem(row);
    const CString title = editText(m_titleEdit);
    const CString path = editText(m_pathEdit);
    if (m_filterCombo.GetCurSel() >= 0) insertRow(row, title, path, selectedFilterText());
}

void CContentsBMDlg::OnDelete() {
    // The selected index is taken before anything changes, as the deletion removes the selection
    // along with the row.
    const int row = selectedRow();
    if (row < 0) return;
    m_titleEdit.SetWindowText(u"");
    m_pathEdit.SetWindowText(u"");
    m_bookmarkList.DeleteItem(row);
    const int count = m_bookmarkList.GetItemCount();
    // The row that moved up into the gap is selected, or the new last one when the end was
    // deleted: after deleting row 2 of rows 0 to 2, count is 2 and row 1 is selected. Selecting
    // refills the edits cleared above; with an empty list they stay blank.
    if (count > 0) selectRow(row < count ? row : count - 1);
    updateButtons();
}

void CContentsBMDlg::OnSpinDelta(NMHDR* header, LRESULT* result) {
    if (result) *result = 0;
    const auto* change = reinterpret_cast<const NMUPDOWN*>(header);
    const int row = selectedRow();
    if (!change || row < 0) return;
    // A zero or negative delta moves the row up, a positive one down.
    const int target = change->iDelta <= 0 ? row - 1 : row + 1;
    if (target < 0 || target >= m_bookmarkList.GetItemCount()) return;
    // The texts are copied out first because the move is a deletion followed by an insertion. The
    // target needs no correction for the missing row: with A, B, C, D, moving B down gives target
    // 2; once B is gone the rows are A, C, D, and inserting at 2 gives A, C, B, D.
    const CString title = m_bookmarkList.GetItemText(row, kTitleColumn);
    const CString path = m_bookmarkList.GetItemText(row, kPathColumn);
    const CString filter = m_bookmarkList.GetItemText(row, kFilterColumn);
    m_bookmarkList.DeleteItem(row);
    m_titleEdit.SetWindowText(u"");
    m_pathEdit.SetWindowText(u"");
    // Inserting selects the row at its new place, which refills the edits and lets the next click
    // on the up-down control move the same bookmark again.
    insertRow(target, title, path, filter);
}

void CContentsBMDlg::OnBrowse() {
    CZynDirDlg chooser(editText(m_pathEdit), CString(), 1);
    // Only the path edit changes; the list takes the chosen folder when the user presses Add or
    // Replace.
    if (chooser.DoModal(this) == 1) m_pathEdit.SetWindowText(chooser.GetDirPath());
}

// ---- Loading and saving --------------------------------------------------------------------

void CContentsBMDlg::loadBookmarks() {
    for (int n = 1;; ++n) {
        CRegistryBase entry(contentsBookmarkEntryKey(n), HKEY_CURRENT_USER, 1, 1, 0);
        const CString title = entry.GetValueString(u"Title", CString(), 1);
        const CString path = entry.GetValueString(u"Path", CString(), 1);
        const int filter = entry.GetValueInt(u"Filter", 0, 1);
        // There is no stored count: the first entry without a path ends the list. Numbers
        // therefore have to run without gaps, since with File1 and File3 present only File1 would
        // be loaded.
        if (path.IsEmpty()) break;
        // Entry numbers start at 1 and rows at 0. The stored index is turned into a label under
        // the current server option.
        insertRow(n - 1, title, path, filterTextAt(filter));
    }
}

// The new entries are written before the ones past them are removed, so a write that fails
// leaves the stored list as it was where it was not yet overwritten, never empty.
bool CContentsBMDlg::saveBookmarks() {
    const int count = m_bookmarkList.GetItemCount();
    CString failedKey;
    // The loop ends at the first entry with a value that cannot be written, and failedKey then
    // also keeps the removal below from running.
    for (int i = 0; i < count && failedKey.IsEmpty(); ++i) {
        const CString key = contentsBookmarkEntryKey(i + 1);
        CRegistryBase entry(key, HKEY_CURRENT_USER, 1, 1, 0);
        int index = filterIndexOf(m_bookmarkList.GetItemText(i, kFilterColumn));
        // A label that is not among the current filter texts is stored as index 0, the first
        // filter.
        if (index < 0) index = 0;
        if (!entry.SetValueString(u"Title", m_bookmarkList.GetItemText(i, kTitleColumn)) ||
            !entry.SetValueString(u"Path", m_bookmarkList.GetItemText(i, kPathColumn)) ||
            !entry.SetValueInt(u"Filter", index))
            failedKey = key;
    }
    if (failedKey.IsEmpty()) {
        CRegistryBase bookmarks(contentsBookmarkKey(), HKEY_CURRENT_USER, 1, 1, 0);
        CStringArray names;
        // The names are collected before any key is deleted, so the deletions do not disturb the
        // enumeration.
        bookmarks.GetSubKeyNames(names);
        for (int i = 0; i < names.GetSize(); ++i) {
            bool kept = false;
            // A sub-key stays if its name is File1 up to File<count>, compared without regard to
            // case as registry key names are. With two rows and keys File1 to File4, File3 and
            // File4 go; with no rows, all sub-keys go.
            for (int n = 1; n <= count && !kept; ++n) {
                CString name = u"File";
                name.AppendFormat(u"%d", n);
                kept = names[i].CompareNoCase(name) == 0;
            }
            if (kept) continue;
            CRegistryBase surplus(contentsBookmarkKey() + u"\\" + names[i], HKEY_CURRENT_USER, 1, 1, 0);
            // A failed deletion does not stop the loop; the remaining surplus keys are still
            // tried, and the message names the last one that failed.
            if (!surplus.DeleteKey()) failedKey = surplus.GetKey();
        }
    }
    if (failedKey.IsEmpty()) return true;
    CString message = u"ブックマークを保存できませんでした。レジストリに書き込めません: ";
    message += failedKey;
    zyn::afxMessageBox(message, MB_OK | MB_ICONERROR, -1);
    return false;
}

// ---- Closing -------------------------------------------------------------------------------

void CContentsBMDlg::OnOK() {
    // The base class ends the dialog, so it is called only after the list has been stored;
    // otherwise the rows stay on screen for another try.
    if (!saveBookmarks()) return;
    CDialog::OnOK();
}

bool CContentsBMDlg::confirmSaveOnClose() {
    return zyn::afxMessageBox(ZynResources::getString(kSaveOnCloseString), MB_YESNO | MB_ICONQUESTION, 0) == IDYES;
}

// Yes saves through the OK path, so the caller sees IDOK and re-reads its list; when the
// save failed the dialog stays open. No closes as Cancel does.
LRESULT CContentsBMDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // Windows uses the low four bits of the command itself, so they are masked off before
    // comparing: 0xF063 becomes 0xF060, which is SC_CLOSE. The question comes last in the
    // condition, so it is asked for no other message.
    if (message == WM_SYSCOMMAND && (wParam & 0xFFF0) == SC_CLOSE && confirmSaveOnClose()) {
        OnOK();
        return 0;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}
