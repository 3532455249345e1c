/*
 * Edits a page's keywords, description, title and robots settings. loadPage reads them from
 * m_pDoc, keeps the values as read and fills the controls; the handlers then work on the list rows
 * and set change flags. At OK, applyToPage gathers rows and check boxes, and writeIntoPage writes
 * only the parts that differ from what was read. In file mode OnOpen replaces the page with one
 * the dialog owns, after applying the old page's changes and passing them through confirmSave,
 * which OnOK also uses.
 */
#include "insertion/ZynInsertKeywordsDialog.h"

#include "platform/files/FileStatus.h"
#include "controls/ZynOpenFileDialog.h"
#include "editing/DomUtil.h"
#include "insertion/Csv2html.h"
#include "insertion/ZynImportCSVKeywordsDlg.h"
#include "insertion/ZynRobotsWords.h"
#include "platform/dom/Document.h"
#include "platform/dom/Element.h"
#include "platform/dom/ZynHtmlData.h"
#include "platform/domutil/VozAdoUtHead.h"
#include "platform/site/SiteIF.h"
#include "platform/site/ZynSiteMgr.h"
#include "platform/toolkit/Engineers.h"
#include "platform/windows/CommonControls.h"
#include "platform/windows/DataExchange.h"
#include "platform/windows/UiHandler.h"

#include <filesystem>

BEGIN_MESSAGE_MAP(CZynInsertKeywordsDialog, CDialog)
    ON_EN_CHANGE(CZynInsertKeywordsDialog::kKeywordId, &CZynInsertKeywordsDialog::OnKeywordChange)
    ON_NOTIFY(LVN_ITEMCHANGED, CZynInsertKeywordsDialog::kListId, &CZynInsertKeywordsDialog::OnListItemChanged)
    ON_NOTIFY(UDN_DELTAPOS, CZynInsertKeywordsDialog::kArrowsId, &CZynInsertKeywordsDialog::OnArrows)
    ON_BN_CLICKED(CZynInsertKeywordsDialog::kAddId, &CZynInsertKeywordsDialog::OnAdd)
    ON_BN_CLICKED(CZynInsertKeywordsDialog::kChangeId, &CZynInsertKeywordsDialog::OnChange)
    ON_BN_CLICKED(CZynInsertKeywordsDialog::kDeleteId, &CZynInsertKeywordsDialog::OnDelete)
    ON_BN_CLICKED(CZynInsertKeywordsDialog::kClearId, &CZynInsertKeywordsDialog::OnClear)
    ON_BN_CLICKED(CZynInsertKeywordsDialog::kImportId, &CZynInsertKeywordsDialog::OnImport)
    ON_BN_CLICKED(CZynInsertKeywordsDialog::kNoIndexId, &CZynInsertKeywordsDialog::OnRobotsBox)
    ON_BN_CLICKED(CZynInsertKeywordsDialog::kNoFollowId, &CZynInsertKeywordsDialog::OnRobotsBox)
    ON_BN_CLICKED(CZynInsertKeywordsDialog::kNoArchiveId, &CZynInsertKeywordsDialog::OnRobotsBox)
    ON_BN_CLICKED(CZynInsertKeywordsDialog::kUseRobotsId, &CZynInsertKeywordsDialog::OnUseRobots)
    ON_BN_CLICKED(CZynInsertKeywordsDialog::kOpenId, &CZynInsertKeywordsDialog::OnOpen)
END_MESSAGE_MAP()

namespace {

const char16_t* const kSaveQuestion = u"ファイル(%s)は変更されています。\n変更を適応して保存しますか？";
const char16_t* const kNoKeywords = u"キーワードが見つかりませんでした。";
// Told when a changed page cannot be written back in its own charset (or at all); the file
// is left as it was.
const char16_t* const kSaveFailed = u"ファイル(%s)を保存できませんでした。";

// The ideographic space (0x3000) and the no-break space (0xA0) count as blank too, so a title made
// only of these is treated as missing.
bool isBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == 0x3000 || c == 0xA0; }

// Empty once runs of white space are compacted (and the ends trimmed).
bool blankText(const CString& text) {
    for (char16_t c : text.str())
        if (!isBlank(c)) return false;
    return true;
}

// The error_code form does not throw: a missing path, a directory or a failed query all answer
// false.
bool fileExists(const CString& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(std::filesystem::path(zynNativePath(path.GetString())), error);
}

// The open-file dialog of the editor over the outside site (released afterwards).
CString askForFile(int kind, CWnd* parent) {
    SiteIF* site = OutSMgr::findOutSite();
    CString path = CZynOpenFileDialog::GetOpenFile(kind, site, CString(), parent);
    if (site) site->release();
    return path;
}

}  // namespace

// The page passed in stays the caller's; only a page opened later through OnOpen belongs to the
// dialog, by way of m_pPageData.
CZynInsertKeywordsDialog::CZynInsertKeywordsDialog(UINT templateId, Document* page, CWnd* pParent)
    : CDialog(templateId, pParent), m_nTemplate(templateId), m_pDoc(page) {}

CZynInsertKeywordsDialog::~CZynInsertKeywordsDialog() { releasePageData(); }

void CZynInsertKeywordsDialog::releasePageData() {
    if (!m_pPageData) return;
    // m_pDoc may point into the data about to be destroyed, so it is cleared first. A page the
    // host passed in has no m_pPageData and is never touched here.
    if (m_pDoc == m_pPageData->GetDocument()) m_pDoc = nullptr;
    m_pPageData->DestroyNodeData();
    delete m_pPageData;
    m_pPageData = nullptr;
}

void CZynInsertKeywordsDialog::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    // The controls are attached before any text is exchanged, because writing the keyword text can
    // send a change notice whose handler uses m_keywordEdit and the buttons.
    DDX_Control(pDX, kKeywordId, m_keywordEdit);
    DDX_Control(pDX, kDescriptionId, m_descriptionEdit);
    DDX_Control(pDX, kTitleId, m_titleEdit);
    DDX_Control(pDX, kListId, m_keywordList);
    DDX_Control(pDX, kAddId, m_addButton);
    DDX_Control(pDX, kChangeId, m_changeButton);
    DDX_Control(pDX, kDeleteId, m_deleteButton);
    DDX_Control(pDX, kClearId, m_clearButton);
    DDX_Text(pDX, kKeywordId, m_strKeyword);
    DDX_Text(pDX, kDescriptionId, m_strDescription);
    DDX_Text(pDX, kTitleId, m_strTitle);
    DDX_Check(pDX, kNoIndexId, m_bNoIndex);
    DDX_Check(pDX, kNoFollowId, m_bNoFollow);
    DDX_Check(pDX, kNoArchiveId, m_bNoArchive);
    DDX_Check(pDX, kUseRobotsId, m_bUseRobots);
}

BOOL CZynInsertKeywordsDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    CRect client;
    m_keywordList.GetClientRect(&client);
    m_keywordList.InsertColumn(0, u"", LVCFMT_LEFT, client.Width() - 4);
    m_keywordList.SetExtendedStyle(m_keywordList.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    loadPage();
    // Until this is set, the two mark functions and the CSV import do nothing.
    m_bInitialized = true;
    return TRUE;
}

// ---- Loading a page ----------------------------------------------------------------------------

void CZynInsertKeywordsDialog::loadPage() {
    // Emptied first because the branch without a page does not set it.
    m_strPageTitle.Empty();
    if (m_pDoc) {
        CVozAdoUtHead head(m_pDoc);
        m_keywords = head.getMetaKeyWords();
        m_strPageDescription = head.getMetaDescription();
        head.getDocumentTitle(m_strPageTitle, false, nullptr);
        m_robots = head.getMetaRobotLists();
    } else {
        m_keywords.clear();
        m_robots.clear();
        m_strPageDescription.Empty();
    }
    // The counts as read let writeIntoPage tell a page whose keywords were all deleted, which must
    // be written, from one that never had any.
    m_nPageKeywords = int(m_keywords.size());
    m_nPageRobots = int(m_robots.size());
    m_pKeywords = &m_keywords;
    m_pRobots = &m_robots;
    // The m_strPage copies stay as read, while the fields edit the other pair; writeIntoPage
    // compares the two.
    m_strDescription = m_strPageDescription;
    m_strTitle = m_strPageTitle;

    // A page without a real title is offered one made from its text; being different from
    // what was read, it is written at OK.
    if (m_pDoc && blankText(m_strPageTitle)) {
        CString proposal;
        DomUtil(m_pDoc).createTitleString(proposal, nullptr);
        if (!proposal.IsEmpty()) m_strTitle = proposal;
    }

    using namespace ZynRobotsWords;
    if (!m_robots.empty()) {
        unsigned flags = flagsOf(m_robots);
        m_bUseRobots = TRUE;
        // The word for kNone stands for both restrictions: a page with only that word gets the
        // index and follow boxes checked and the archive box clear.
        m_bNoIndex = (flags & (kNoIndex | kNone)) ? TRUE : FALSE;
        m_bNoFollow = (flags & (kNoFollow | kNone)) ? TRUE : FALSE;
        m_bNoArchive = (flags & kNoArchive) ? TRUE : FALSE;
        normalise(m_robots, flags);
    } else {
        m_bUseRobots = m_bNoIndex = m_bNoFollow = m_bNoArchive = FALSE;
    }

    // The order matters: the check boxes must be written before enableRobotsBoxes reads one of
    // them, and the list must be filled before refreshButtons looks at its rows and selection.
    UpdateData(FALSE);
    fillKeywordList();
    refreshButtons();
    enableRobotsBoxes();
}

void CZynInsertKeywordsDialog::fillKeywordList() {
    m_keywordList.DeleteAllItems();
    // Empty words get no row, so a row number need not match an index in m_keywords. applyToPage
    // therefore rebuilds the vector from the rows.
    for (const std::u16string& word : m_keywords)
        if (!word.empty()) m_keywordList.InsertItem(m_keywordList.GetItemCount(), CString(word));
    if (m_keywordList.GetItemCount() > 0) selectItem(0);
}

// ---- The keyword list ----------------------------------------------------------------------------

int CZynInsertKeywordsDialog::selectedItem() const { return m_keywordList.GetNextItem(-1, LVNI_SELECTED); }

void CZynInsertKeywordsDialog::selectItem(int item) {
    // Callers may pass -1 for "no row"; anything out of range is ignored.
    if (item < 0 || item >= m_keywordList.GetItemCount()) return;
    // A row that becomes selected sends LVN_ITEMCHANGED, and OnListItemChanged copies its text
    // into the keyword field.
    m_keywordList.SetItemState(item, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_keywordList.EnsureVisible(item, FALSE);
}

// Does not look for duplicates; both callers search the list first.
int CZynInsertKeywordsDialog::appendKeyword(const CString& text) {
    int item = m_keywordList.InsertItem(m_keywordList.GetItemCount(), text);
    m_keywordList.EnsureVisible(item, FALSE);
    return item;
}

int CZynInsertKeywordsDialog::findKeyword(const CString& text) const {
    for (int i = 0; i < m_keywordList.GetItemCount(); ++i)
        if (m_keywordList.GetItemText(i, 0) == text) return i;  // case counts: "Key" and "key" are two
    return -1;
}

bool CZynInsertKeywordsDialog::addEditedKeyword() {
    CString text;
    m_keywordEdit.GetWindowText(text);
    // The page's keywords are read split at commas (and 、): a text typed with them is the
    // keywords they separate, each a row, as the page will hold them.
    int last = -1;
    // With rows "a" and "b" and the text "b,c", "b" is found at row 1 and "c" is appended as row
    // 2, which is then selected; the result is true. The text "a" alone only selects row 0 and
    // gives false.
    bool added = false;
    for (const std::u16string& word : CVozAdoUtHead::splitListWords(text.str())) {
        const int found = findKeyword(CString(word));
        if (found >= 0) {
            last = found;
            continue;
        }
        last = appendKeyword(CString(word));
        added = true;
    }
    // Nothing but separators or blanks in the field: the list and the selection stay as they are.
    if (last < 0) return false;
    selectItem(last);
    if (added) markKeywordsChanged();
    return added;
}

void CZynInsertKeywordsDialog::markKeywordsChanged() {
    if (m_bInitialized) m_bKeywordsChanged = true;
}

void CZynInsertKeywordsDialog::markRobotsChanged() {
    if (m_bInitialized) m_bRobotsChanged = true;
}

// ---- Control states ----------------------------------------------------------------------------

void CZynInsertKeywordsDialog::enableControl(UINT id, bool enable) {
    CWnd* control = GetDlgItem(int(id));
    if (!control) return;
    // A disabled window that kept the focus would swallow the keyboard, so the focus moves to OK
    // before the control is switched off.
    if (!enable && CWnd::GetFocus() == control) {
        if (CWnd* ok = GetDlgItem(IDOK)) GotoDlgCtrl(ok);
    }
    control->EnableWindow(enable ? TRUE : FALSE);
}

void CZynInsertKeywordsDialog::refreshButtons() {
    // An edit or list not yet attached to its window counts as empty.
    const bool hasText = m_keywordEdit.m_hWnd && m_keywordEdit.GetWindowTextLength() > 0;
    const bool selected = selectedItem() >= 0;
    const bool hasItems = m_keywordList.m_hWnd && m_keywordList.GetItemCount() > 0;
    enableControl(kAddId, hasText);
    enableControl(kClearId, hasText);
    // Change needs both a row to overwrite and a text to put there.
    enableControl(kChangeId, hasText && selected);
    enableControl(kDeleteId, selected);
    enableControl(kListId, hasItems);
    enableControl(kArrowsId, hasItems);
}

void CZynInsertKeywordsDialog::enableRobotsBoxes() {
    // Reads the button itself, since OnUseRobots calls this without UpdateData and m_bUseRobots
    // may still hold the old state.
    const bool on = IsDlgButtonChecked(kUseRobotsId) == BST_CHECKED;
    for (UINT id : {kNoIndexId, kNoFollowId, kNoArchiveId}) enableControl(id, on);
}

// ---- Handlers ------------------------------------------------------------------------------------

void CZynInsertKeywordsDialog::OnKeywordChange() {
    // Only this field is read again: the change may come while UpdateData is writing the
    // other fields, which must not be read back half written.
    m_keywordEdit.GetWindowText(m_strKeyword);
    refreshButtons();
}

void CZynInsertKeywordsDialog::OnListItemChanged(NMHDR* header, LRESULT* result) {
    if (result) *result = 0;
    auto* change = reinterpret_cast<NMLISTVIEW*>(header);
    // Only the step from unselected to selected copies the text. A row losing its selection or a
    // mere focus change leaves what the user typed alone.
    if (change && (change->uChanged & LVIF_STATE) && (change->uNewState & LVIS_SELECTED) &&
        !(change->uOldState & LVIS_SELECTED) && change->iItem >= 0)
        m_keywordEdit.SetWindowText(m_keywordList.GetItemText(change->iItem, 0));
    refreshButtons();
}

void CZynInsertKeywordsDialog::OnArrows(NMHDR* header, LRESULT* result) {
    if (result) *result = 0;
    auto* arrows = reinterpret_cast<NMUPDOWN*>(header);
    const int item = selectedItem();
    if (!arrows || item < 0 || arrows->iDelta == 0) return;
    // A negative delta moves the keyword up. With rows a, b, c and b selected, item is 1 and other
    // is 0, giving b, a, c; at either end of the list nothing moves.
    const int other = arrows->iDelta < 0 ? item - 1 : item + 1;
    if (other < 0 || other >= m_keywordList.GetItemCount()) return;
    CString moving = m_keywordList.GetItemText(item, 0);
    m_keywordList.SetItemText(item, 0, m_keywordList.GetItemText(other, 0));
    m_keywordList.SetItemText(other, 0, moving);
    // The texts are swapped before the selection moves, so the notice for the newly selected row
    // puts the moved keyword in the field, not its neighbour.
    m_keywordList.SetItemState(item, 0, LVIS_SELECTED | LVIS_FOCUSED);
    selectItem(other);
    markKeywordsChanged();
}

void CZynInsertKeywordsDialog::OnAdd() {
    COptionEngineer* options = COptionEngineer::getInstance();
    // A negative key state means Shift is down: with the option on, Shift and Add together start
    // the CSV import.
    if (options && options->keywordCsvImport && GetKeyState(VK_SHIFT) < 0) {
        runCsvImport();
        return;
    }
    addEditedKeyword();
    refreshButtons();
}

void CZynInsertKeywordsDialog::OnChange() {
    const int item = selectedItem();
    if (item < 0) return;
    CString text;
    m_keywordEdit.GetWindowText(text);
    // Split as an added text is: the row takes the first keyword, the others follow it.
    const std::vector<std::u16string> words = CVozAdoUtHead::splitListWords(text.str());
    if (words.empty()) return;
    m_keywordList.SetItemText(item, 0, CString(words.front()));
    int at = item;
    // With rows x, y and x selected, "p,q" gives p, q, y. A later word that already has a row is
    // skipped, and since the search sees rows just inserted, a word repeated in the text is added
    // once.
    for (std::size_t i = 1; i < words.size(); ++i)
        if (findKeyword(CString(words[i])) < 0) at = m_keywordList.InsertItem(at + 1, CString(words[i]));
    markKeywordsChanged();
    refreshButtons();
}

void CZynInsertKeywordsDialog::OnDelete() {
    const int item = selectedItem();
    if (item < 0) return;
    m_keywordList.DeleteItem(item);
    // Once the last row is gone the field has to be empty, or OnOK would add the deleted keyword
    // again. If rows remain, the selection below fills the field anew.
    m_keywordEdit.SetWindowText(u"");
    const int count = m_keywordList.GetItemCount();
    // The row that moved up into the gap is selected, or the new last one: deleting row 2 of 3
    // leaves count 2, so row 1 is selected.
    if (count > 0) selectItem(item < count ? item : count - 1);
    markKeywordsChanged();
    refreshButtons();
}

void CZynInsertKeywordsDialog::OnClear() {
    // Only the field is emptied; the rows stay.
    m_keywordEdit.SetWindowText(u"");
    refreshButtons();
}

void CZynInsertKeywordsDialog::OnImport() { runCsvImport(); }

void CZynInsertKeywordsDialog::OnRobotsBox() { markRobotsChanged(); }

void CZynInsertKeywordsDialog::OnUseRobots() {
    markRobotsChanged();
    enableRobotsBoxes();
}

// ---- CSV import ----------------------------------------------------------------------------------

void CZynInsertKeywordsDialog::runCsvImport() {
    if (!m_bInitialized) return;
    UpdateData(TRUE);
    CString path = askForFile(kCsvFileKind, this);
    if (path.IsEmpty() || !fileExists(path)) return;
    CStringList fields;
    Csv2html().getFileItem(path, fields);
    // A quoted field may hold commas; the page's keywords META is read split at them, so
    // the words are listed as the page will hold them.
    CStringList words;
    // Each word is kept once, in the order first met: the fields "a,b" and "b,c" give a, b, c.
    for (POSITION at = fields.GetHeadPosition(); at;)
        for (const std::u16string& word : CVozAdoUtHead::splitListWords(fields.GetNext(at).str()))
            if (!words.Find(CString(word))) words.AddTail(CString(word));
    if (words.IsEmpty()) {
        AfxMessageBox(kNoKeywords, MB_OK | MB_ICONINFORMATION);
        return;
    }
    CZynImportCSVKeywordsDlg choose(this);
    choose.SetKeywords(words);
    if (choose.DoModal() != IDOK) return;
    choose.GetCheckedKeywords(words);
    // The last new row is selected at the end, or, if every chosen word was already listed, the
    // last of those. With no word chosen both stay -1 and selectItem does nothing.
    int lastAppended = -1, lastPresent = -1;
    for (POSITION at = words.GetHeadPosition(); at;) {
        const CString word = words.GetNext(at);
        int found = -1;
        for (int i = 0; i < m_keywordList.GetItemCount() && found < 0; ++i)
            if (m_keywordList.GetItemText(i, 0) == word) found = i;
        if (found >= 0) {
            lastPresent = found;
            continue;
        }
        lastAppended = appendKeyword(word);
        markKeywordsChanged();
    }
    selectItem(lastAppended >= 0 ? lastAppended : lastPresent);
    refreshButtons();
}

// ---- OK, writing and saving ------------------------------------------------------------------------

void CZynInsertKeywordsDialog::OnOK() {
    UpdateData(TRUE);
    // A keyword still in the field is added first; the user sees it in the list before the
    // dialog closes.
    if (addEditedKeyword()) {
        refreshButtons();
        return;
    }
    const bool written = applyToPage();
    // Page mode changes only the document in memory. In file mode a cancelled question or a failed
    // save keeps the dialog open.
    if (written && m_nTemplate == IDD_FILE && !confirmSave()) return;
    // Also reached when nothing was written, so IDOK tells the caller that the dialog was
    // confirmed, not that the page changed.
    EndDialog(IDOK);
}

bool CZynInsertKeywordsDialog::applyToPage() {
    bool changed = m_bRobotsChanged;
    ZynRobotsWords::fromChecks(m_robots, m_bUseRobots != 0, m_bNoIndex != 0, m_bNoFollow != 0,
                               m_bNoArchive != 0, changed);
    m_bRobotsChanged = changed;
    // The rows are the current state of the keywords, so the vector is rebuilt from them in row
    // order, which also carries over moves made with the arrows.
    m_keywords.clear();
    for (int i = 0; i < m_keywordList.GetItemCount(); ++i) {
        CString text = m_keywordList.GetItemText(i, 0);
        if (!text.IsEmpty()) m_keywords.push_back(text.str());
    }
    return writeIntoPage();
}

bool CZynInsertKeywordsDialog::writeIntoPage() {
    if (!m_pDoc) return false;
    CVozAdoUtHead head(m_pDoc);
    bool written = false;
    // Deleting both of a page's two keywords still writes, as the count read was 2. If there were
    // none before and none now, the page is left alone even when the flag is set.
    if (m_bKeywordsChanged && (m_nPageKeywords > 0 || !m_keywords.empty())) {
        head.setMetaKeyWords(m_keywords);
        written = true;
    }
    // Compared by content, so a text changed and then restored is not written.
    if (m_strDescription != m_strPageDescription) {
        head.setMetaDescription(m_strDescription.str());
        written = true;
    }
    if (m_strTitle != m_strPageTitle) {
        head.setDocumentTitle(m_strTitle, true, nullptr);
        written = true;
    }
    // Same rule as for the keywords: an emptied set is written only if the page had robots words
    // when read.
    if (m_bRobotsChanged && (m_nPageRobots > 0 || !m_robots.empty())) {
        if (!m_robots.empty()) head.setMetaRobotLists(m_robots);
        else head.setMetaRobots(std::u16string());
        written = true;
    }
    if (written) {
        // The new HEAD content needs tags around it in the source: an element written
        // without its start tag gets both.
        for (Element* element : {m_pDoc->getHTMLElement(), m_pDoc->getHEADElement()})
            if (element && (!element->hasStartTag() || element->getStartSource().empty())) element->specifyTag();
    }
    // Cleared after the write, so that a page opened next does not inherit the changes made to
    // this one.
    m_bKeywordsChanged = false;
    m_bRobotsChanged = false;
    return written;
}

bool CZynInsertKeywordsDialog::confirmSave() {
    // The page is saved only to the file it was read from: the path field may hold a path
    // typed since, or one that failed to open.
    if (!m_pPageData || m_strPagePath.IsEmpty()) return true;
    CString question;
    question.Format(kSaveQuestion, m_strPagePath.GetString());
    const int answer = AfxMessageBox(question, MB_YESNOCANCEL | MB_ICONQUESTION);
    if (answer == IDCANCEL) return false;
    // After No the file stays as it was and the changes exist only in memory.
    if (answer != IDYES) return true;
    if (m_pPageData->WriteNodeData(m_strPagePath, 0, 0)) return true;
    CString failure;
    failure.Format(kSaveFailed, m_strPagePath.GetString());
    AfxMessageBox(failure, MB_OK | MB_ICONEXCLAMATION);
    return false;
}

// ---- Opening another page (file mode) ------------------------------------------------------------

void CZynInsertKeywordsDialog::OnOpen() {
    // The path field marks the form that can open pages; without it the handler does nothing.
    if (!GetDlgItem(kPathId)) return;
    UpdateData(TRUE);
    // This has to come before releasePageData below, which destroys the document holding the
    // changes.
    if (applyToPage() && !confirmSave()) return;
    CString path = askForFile(kPageFileKind, this);
    if (path.IsEmpty()) return;
    SetDlgItemText(kPathId, path);
    // A path that names no file leaves the current page loaded, and m_strPagePath still names that
    // page's own file.
    if (!fileExists(path)) return;
    releasePageData();
    m_strPagePath.Empty();
    m_pDoc = nullptr;
    m_pPageData = new CZynHtmlData(u"HTML");
    Node* root = m_pPageData->CreateNodeData(path);
    // If no document could be read, m_pDoc stays null and m_strPagePath empty: loadPage then shows
    // blank fields, and writeIntoPage and confirmSave find nothing to do. The page data object is
    // still owned and is freed by the next releasePageData.
    if (root && root->getNodeType() == Node::DOCUMENT_NODE) {
        m_pDoc = static_cast<Document*>(root);
        m_strPagePath = path;
    }
    loadPage();
}
