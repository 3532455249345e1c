// CZynTagCheckDlg: opening (definitions, columns, the automatic modes), the list and its
// commands, showing a finding and the layout on resizing.
#include "checking/ZynTagCheckDlg.h"

#include "editing/VozAdoUtMbl.h"
#include "checking/ZynTagCheck.h"
#include "document/QelHTMLDocUtil.h"
#include "platform/common/PathFunctions.h"
#include "platform/common/VykCommon.h"
#include "platform/css/CCSSBaseEngineer.h"
#include "platform/dom/Document.h"
#include "platform/host/CZynCoreAdapterIF.h"
#include "platform/host/HostDocuments.h"
#include "platform/host/HostViews.h"
#include "platform/host/ViewHints.h"
#include "platform/toolkit/Engineers.h"
#include "platform/toolkit/MobileOptions.h"
#include "platform/toolkit/QelAdapter.h"
#include "platform/toolkit/ToolkitUi.h"
#include "platform/windows/DataExchange.h"
#include "platform/windows/Resources.h"

#include <algorithm>
#include <cstdint>

// The three list notifications and the buttons lead to the same few routines: fix, showPosition
// and updateSelectionButtons.
BEGIN_MESSAGE_MAP(CZynTagCheckDlg, CDialog)
    ON_BN_CLICKED(CZynTagCheckDlg::kShowPositionId, &CZynTagCheckDlg::OnShowPosition)
    ON_BN_CLICKED(CZynTagCheckDlg::kFixAllId, &CZynTagCheckDlg::OnFixAll)
    ON_BN_CLICKED(CZynTagCheckDlg::kFixSelectedId, &CZynTagCheckDlg::OnFixSelected)
    ON_CBN_SELCHANGE(CZynTagCheckDlg::kDefinitionId, &CZynTagCheckDlg::OnDefinitionChange)
    ON_NOTIFY(LVN_ITEMCHANGED, CZynTagCheckDlg::kFindingsId, &CZynTagCheckDlg::OnItemChanged)
    ON_NOTIFY(NM_DBLCLK, CZynTagCheckDlg::kFindingsId, &CZynTagCheckDlg::OnDoubleClick)
    ON_NOTIFY(LVN_KEYDOWN, CZynTagCheckDlg::kFindingsId, &CZynTagCheckDlg::OnListKeyDown)
    ON_WM_SIZE()
    ON_WM_GETMINMAXINFO()
    ON_WM_HELPINFO()
    ON_COMMAND(ID_HELP, &CZynTagCheckDlg::OnHelp)
END_MESSAGE_MAP()

namespace {

// Narrowest width of the node and attribute columns.
constexpr int kMinColumnWidth = 70;
// Added to the measured heading text, so that the column is wider than the bare words.
constexpr int kHeadMargin = 20;
// Both values are Windows virtual key codes, the form in which wVKey reports a key.
constexpr WORD kDeleteKey = 46;
constexpr WORD kSpaceKey = 32;

// The host's HTML document a view shows; null without a view or document.
CQelHTMLDoc* htmlDocumentOf(const CQelView* view) {
    return view ? dynamic_cast<CQelHTMLDoc*>(view->GetDocument()) : nullptr;
}

CQelView* activeView() {
    CZynTktDialogEngineer* dialogs = CZynTktDialogEngineer::getInstance();
    return dialogs ? dialogs->getQelActiveView(true) : nullptr;
}

// Moves a child control of the dialog by (dx, dy); with stretch only its right and bottom.
void moveChild(CWnd& dialog, CWnd& child, int dx, int dy, bool stretch) {
    // A control not yet attached to a window is left alone.
    if (!child.GetSafeHwnd()) return;
    CRect r;
    child.GetWindowRect(&r);
    // GetWindowRect answers in screen coordinates while MoveWindow on a child expects those of the
    // parent's client area.
    dialog.ScreenToClient(&r);
    // With dx 30 and dy 10, a 200x100 control grows to 230x110 in place; without stretch it keeps
    // its size and shifts by the same amounts.
    if (stretch) {
        r.right += dx;
        r.bottom += dy;
    } else {
        r.OffsetRect(dx, dy);
    }
    child.MoveWindow(&r);
}

}  // namespace

// ---- The view refresher ---------------------------------------------------------------------

void CZynTagCheckDlg::CZynTagCheck::refreshCss() {
    // This class is nested in the dialog and shares its name with the one in ZynTagCheck.h. Inside
    // the dialog's members the plain name means this one. Without a document utility both of its
    // methods do nothing.
    if (m_pDocUtil) m_pDocUtil->updateCss(true);
}

void CZynTagCheckDlg::CZynTagCheck::redraw(bool structureChanged) {
    if (!m_pDocUtil) return;
    // Views are told of a format change if nodes were restructured, and of a mere content change
    // otherwise.
    const LPARAM hint = VIEWHINT_EDIT | (structureChanged ? VIEWHINT_FORMAT : VIEWHINT_CONTENT);
    m_pDocUtil->updateAllViews(nullptr, static_cast<long>(hint), nullptr);
}

// ---- Construction ---------------------------------------------------------------------------

CZynTagCheckDlg::CZynTagCheckDlg(Document* document, CQelView* view, CWnd* parent)
    : CDialog(IDD, parent), m_pDocument(document) {
    init(view);
}

CZynTagCheckDlg::CZynTagCheckDlg(CZynCoreAdapterIF* adapter, CQelView* view, CWnd* parent)
    : CDialog(IDD, parent), m_pAdapter(adapter) {
    init(view);
}

// Shared by both constructors, which differ in the page source they store: a document or an
// adapter. A null view is replaced by the active one, and if that has no HTML document the
// refresher gets null.
void CZynTagCheckDlg::init(CQelView* view) {
    if (!view) view = activeView();
    CQelHTMLDoc* viewDocument = htmlDocumentOf(view);
    m_pRefresher = new CZynTagCheck(viewDocument ? CQelAdapter::getDocUtil(viewDocument) : nullptr);
    // Only a starting value: runTagCheck overwrites it after construction and before the dialog
    // opens.
    if (const COptionEngineer* options = COptionEngineer::getInstance()) m_strDefinition = options->tagCheckDefinition;
}

// Reloading m_strDefinition undoes a choice in the combo box because OnDefinitionChange loads the
// chosen file without storing it in that member.
CZynTagCheckDlg::~CZynTagCheckDlg() {
    // A definition picked in the combo box lasts only while the dialog is open.
    if (CDOMEngineer* dom = CDOMEngineer::getInstance()) dom->loadTagChkDtd(m_strDefinition, false);
    delete m_pRefresher;
}

// A document given directly wins; otherwise the adapter is asked anew on each call. The result can
// be null.
Document* CZynTagCheckDlg::getCheckedDocument() const {
    if (m_pDocument) return m_pDocument;
    return m_pAdapter ? m_pAdapter->getDocument() : nullptr;
}

void CZynTagCheckDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kDefinitionId, m_cbDefinition);
    DDX_Control(pDX, IDOK, m_btnOK);
    DDX_Control(pDX, IDCANCEL, m_btnCancel);
    DDX_Control(pDX, kFixAllId, m_btnFixAll);
    DDX_Control(pDX, kShowPositionId, m_btnShowPosition);
    DDX_Control(pDX, kFixSelectedId, m_btnFixSelected);
    DDX_Control(pDX, kHelpId, m_btnHelp);
    DDX_Control(pDX, kFindingsId, m_lcFindings);
}

// The minimum sizes are filled in by OnInitDialog after the controls are attached and the columns
// inserted, so they double as the sign that layout code may run. Size messages sent while the
// window is being created are turned away by this.
bool CZynTagCheckDlg::isInitialised() const {
    return (m_nMinWidth != 0 || m_nMinHeight != 0) && GetSafeHwnd() && ::IsWindow(GetSafeHwnd());
}

// ---- Opening --------------------------------------------------------------------------------

BOOL CZynTagCheckDlg::OnInitDialog() {
    // The base call runs DoDataExchange, which ties the control members to their windows. Nothing
    // below may touch a control before it.
    CDialog::OnInitDialog();
    if (const CZynAppEngineer* app = CZynAppEngineer::getInstance())
        if (HICON icon = app->getAppIcon()) SetIcon(icon, TRUE);

    fillDefinitions();
    CDOMEngineer* dom = CDOMEngineer::getInstance();
    // Has to come before listFindings, which takes the definition to check against from the DOM
    // engineer.
    if (dom) dom->loadTagChkDtd(m_strDefinition, false);

    layoutColumns(true);
    m_lcFindings.SetExtendedStyle(m_lcFindings.GetExtendedStyle() | LVS_EX_FULLROWSELECT);

    if (!m_btnCancel.IsWindowVisible()) {
        CRect cancel;
        m_btnCancel.GetWindowRect(&cancel);
        ScreenToClient(&cancel);
        m_btnOK.MoveWindow(&cancel);
    }

    CRect window;
    GetWindowRect(&window);
    // The size at opening becomes the smallest size allowed in OnGetMinMaxInfo, and from here on
    // isInitialised can be true.
    m_nMinWidth = window.Width();
    m_nMinHeight = window.Height();

    const int count = listFindings();
    // The automatic modes finish inside OnInitDialog, so the dialog ends without waiting for
    // input. They return before m_bCloseWhenClean is looked at.
    if (m_bAutoFix) {
        int answer = IDOK;
        if (m_bAskBeforeFix) {
            CString question;
            question.Format(static_cast<UINT>(kAskFixAll), count);
            answer = zyn::afxMessageBox(question, MB_OKCANCEL, 0);
        }
        // Cancel skips only the repair; the dialog still ends with IDOK, so tagCheck returns true
        // in that case too.
        if (answer != IDCANCEL) fix(true);
        EndDialog(IDOK);
        return TRUE;
    }
    if (count == 0 && m_bCloseWhenClean) EndDialog(IDOK);
    return TRUE;
}

void CZynTagCheckDlg::layoutColumns(bool atOpening) {
    if (atOpening) {
        const CString heads[3] = {ZynResources::getString(kNodeHeading), ZynResources::getString(kAttributeHeading),
                                  ZynResources::getString(kMessageHeading)};
        int widths[3];
        for (int c = 0; c < 3; ++c) widths[c] = m_lcFindings.GetStringWidth(heads[c].GetString()) + kHeadMargin;
        widths[0] = std::max(widths[0], kMinColumnWidth);
        widths[1] = std::max(widths[1], kMinColumnWidth);
        CRect list;
        m_lcFindings.GetWindowRect(&list);
        // The message column takes what the other two leave. With a list 600 wide and columns of
        // 70 and 90 it gets 600 - 70 - 90 - 4 = 436, unless its heading needs more.
        widths[2] = std::max(widths[2], list.Width() - widths[0] - widths[1] - 4);
        for (int c = 0; c < 3; ++c) m_lcFindings.InsertColumn(c, heads[c].GetString(), LVCFMT_LEFT, widths[c]);
        return;
    }
    // The message column widens with the list, never narrows.
    CRect list;
    m_lcFindings.GetWindowRect(&list);
    // Uses the current column widths, not those from opening, so columns the user has dragged are
    // respected.
    const int rest = list.Width() - m_lcFindings.GetColumnWidth(0) - m_lcFindings.GetColumnWidth(1) - 4;
    if (rest > 0 && rest > m_lcFindings.GetColumnWidth(2)) m_lcFindings.SetColumnWidth(2, rest);
}

// Each combo item carries the index of its path in m_arrDefinitionPaths as item data. Item
// positions cannot serve for that, since files with the same shown name share one item.
void CZynTagCheckDlg::fillDefinitions() {
    m_arrDefinitionPaths.RemoveAll();
    CVykCommon::getProductFilePathAll(m_arrDefinitionPaths, 11, u"EAL", 3, true);
    CVykCommon::getProductFilePathAll(m_arrDefinitionPaths, 22, u"EAL", 1, false);

    CMobileEngineer* mobile = CMobileEngineer::getInstance();
    const CZynMobileOption* options =
        CCSSBaseEngineer::getInstance(false) && mobile ? &mobile->mobileOptions : nullptr;
    for (int i = 0; i < m_arrDefinitionPaths.GetSize(); ++i) {
        const CString fileName = getBaseName(m_arrDefinitionPaths[i].GetString());
        // The shown name is the configured title, else the file name without its extension, else
        // the whole file name, so an item does not end up blank.
        CString name = options ? options->GetFileTitle(fileName) : CString();
        if (name.IsEmpty()) name = getBaseFname(fileName.GetString());
        if (name.IsEmpty()) name = fileName;
        // One item per shown name, pointing at the file found last. The whole name must match:
        // a name that only begins another's would take that item from its own file.
        int item = m_cbDefinition.FindEntry(-1, name, 1, 0);
        if (item < 0) item = m_cbDefinition.AddString(name, 0, 0);
        if (item >= 0) m_cbDefinition.SetItemData(item, static_cast<std::uintptr_t>(i));
    }

    const CString none = ZynResources::getString(kNoDefinition);
    m_nNoneItem = m_cbDefinition.AddString(none, 1, 1);
    // Stored as -1 and cast back to a signed value in OnDefinitionChange, where a negative index
    // yields an empty path.
    if (m_nNoneItem >= 0) m_cbDefinition.SetItemData(m_nNoneItem, static_cast<std::uintptr_t>(-1));
    m_arrDefinitionPaths.Add(CString());

    if (!m_strDefinition.IsEmpty()) {
        // Searched from the end because the last file with a given name owns the item. If the
        // current definition lost its item to a later file, no item matches and the entry for no
        // definition is selected instead.
        for (int i = m_arrDefinitionPaths.GetSize() - 1; i >= 0; --i) {
            if (m_arrDefinitionPaths[i] != m_strDefinition) continue;
            for (int item = 0; item < m_cbDefinition.GetCount(); ++item) {
                if (m_cbDefinition.GetItemData(item) == static_cast<std::uintptr_t>(i)) {
                    m_cbDefinition.SetCurSel(item);
                    return;
                }
            }
            break;
        }
    }
    m_cbDefinition.SelectString(-1, none, 1, 1);
}

// ---- The list -------------------------------------------------------------------------------

int CZynTagCheckDlg::listFindings() {
    VozAdoUtMbl toolbox(getCheckedDocument());
    if (CDOMEngineer* dom = CDOMEngineer::getInstance()) toolbox.setDocumentType(dom->getTagChkDtd());
    toolbox.m_strElementFormat = ZynResources::getString(kElementFormat);
    toolbox.m_strAttributeFormat = ZynResources::getString(kAttributeFormat);
    toolbox.m_strValueFormat = ZynResources::getString(kValueFormat);
    m_lcFindings.DeleteAllItems();
    rowNodes_.clear();
    toolbox.listNonMobileTag(&m_lcFindings, nullptr, false, true);
    const int count = m_lcFindings.GetItemCount();
    for (int row = 0; row < count; ++row) {
        Node* node = reinterpret_cast<Node*>(m_lcFindings.GetItemData(row));
        // A node with several findings appears in several rows but is entered once, as emplace
        // ignores a key already there. nodeOfRow accepts a row's pointer only if it is found in
        // this map.
        if (node) rowNodes_.emplace(node, NodeRef(node));
    }
    // Selecting a row here makes the list send LVN_ITEMCHANGED, so OnItemChanged can run in the
    // middle of this method.
    if (count > 0) m_lcFindings.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    if (!m_bAutoFix) updateSelectionButtons();
    return count;
}

Node* CZynTagCheckDlg::nodeOfRow(int row) const {
    Node* node = reinterpret_cast<Node*>(m_lcFindings.GetItemData(row));
    // This test must come before the pointer is followed.
    if (!node || !rowNodes_.count(node)) return nullptr;
    // Repairing one row can take other nodes out of the page. A node whose topmost ancestor is no
    // longer the checked document is reported as null, so it is neither repaired nor shown.
    Node* top = node;
    while (top->getParentNode()) top = top->getParentNode();
    return top == getCheckedDocument() ? node : nullptr;
}

void CZynTagCheckDlg::updateSelectionButtons() {
    const bool selected = m_lcFindings.GetSelectedCount() > 0;
    const CQelView* view = activeView();
    // Without a view the mode counts as 0, so the selection alone decides about the button;
    // showPosition does its own check for a view.
    const int mode = view ? view->getViewMode() : 0;
    m_btnShowPosition.EnableWindow(mode != 3 && mode != 7 && selected);
    m_btnFixSelected.EnableWindow(selected);
    // Fix all mends every row: with none there is nothing for it to do.
    m_btnFixAll.EnableWindow(m_lcFindings.GetItemCount() > 0);
}

void CZynTagCheckDlg::OnDefinitionChange() {
    const int item = m_cbDefinition.GetCurSel();
    const auto index = item >= 0 ? static_cast<std::intptr_t>(m_cbDefinition.GetItemData(item)) : -1;
    const CString path =
        index >= 0 && index < m_arrDefinitionPaths.GetSize() ? m_arrDefinitionPaths[static_cast<int>(index)] : CString();
    // The engineer's definition is shared: listFindings and fix both read it from there. The rows
    // have to be listed again afterwards, as they were found under the previous definition.
    if (CDOMEngineer* dom = CDOMEngineer::getInstance()) dom->loadTagChkDtd(path, false);
    listFindings();
}

void CZynTagCheckDlg::fix(bool all) {
    VozAdoUtMbl toolbox(getCheckedDocument());
    if (CDOMEngineer* dom = CDOMEngineer::getInstance()) toolbox.setDocumentType(dom->getTagChkDtd());
    bool structureChanged = false;
    // From the last row up, so that a node is repaired before the nodes that enclose it.
    for (int row = m_lcFindings.GetItemCount() - 1; row >= 0; --row) {
        if (!all && !(m_lcFindings.GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED)) continue;
        // The text of column 1, the attribute column, tells the toolbox which finding of the node
        // is meant. A row whose node has left the page is dropped without a repair.
        if (Node* node = nodeOfRow(row)) toolbox.fixNonMobileTag(node, m_lcFindings.GetItemText(row, 1));
        // Going upwards also keeps the remaining indexes right: with rows 1 and 3 selected,
        // deleting 3 leaves row 1 where it was.
        m_lcFindings.DeleteItem(row);
        // Collected over all rows, so one structural repair is enough to ask for the stronger
        // redraw.
        structureChanged = structureChanged || toolbox.isStructureChanged();
    }
    if (!m_bAutoFix) updateSelectionButtons();
    if (m_pRefresher) {
        // Done once after the loop, styles first, so that the views redraw with the updated CSS.
        m_pRefresher->refreshCss();
        m_pRefresher->redraw(structureChanged);
    }
}

void CZynTagCheckDlg::OnFixAll() {
    fix(true);
    // fix(true) deletes each row it passes, repaired or not, so an empty list closes the dialog.
    // Fixing only the selected rows leaves it open even if none remain.
    if (m_lcFindings.GetItemCount() == 0) EndDialog(IDOK);
}

void CZynTagCheckDlg::OnFixSelected() { fix(false); }

void CZynTagCheckDlg::OnShowPosition() { showPosition(); }

void CZynTagCheckDlg::showPosition() {
    CZynTktDialogEngineer* dialogs = CZynTktDialogEngineer::getInstance();
    if (!dialogs) return;
    CQelView* view = dialogs->getQelActiveView(true);
    CQelHTMLDoc* viewDocument = htmlDocumentOf(view);
    // A document found here also means that view is not null, which the code below relies on.
    if (!viewDocument) return;
    // With several rows selected, the topmost one is shown.
    const int row = m_lcFindings.GetNextItem(-1, LVNI_SELECTED);
    Node* node = row >= 0 ? nodeOfRow(row) : nullptr;
    if (!node) return;
    if (view->getViewMode() == 2) {
        CQelAdapter::showErrorPosition(view, *node);
    } else {
        Document* document = CQelAdapter::getDocument(viewDocument);
        if (!document) return;
        // The cursor is placed before the views are updated, so that they refresh with the new
        // position.
        document->setSourceCursor(node, 0);
        viewDocument->UpdateAllViews(nullptr, VIEWHINT_CONTENT, nullptr);
        dialogs->cursorMoved(1, 0, 1);
    }
    dialogs->dispCaret(*this, view->getCaretPoint());
}

void CZynTagCheckDlg::OnItemChanged(NMHDR*, LRESULT* result) {
    // Runs for changes made by code as well as by the user. In the automatic modes the buttons are
    // not used, so the work is skipped.
    if (!m_bAutoFix) updateSelectionButtons();
    if (result) *result = 0;
}

void CZynTagCheckDlg::OnDoubleClick(NMHDR*, LRESULT* result) {
    if (isInitialised()) showPosition();
    if (result) *result = 0;
}

void CZynTagCheckDlg::OnListKeyDown(NMHDR* header, LRESULT* result) {
    if (result) *result = 0;
    if (!isInitialised() || !header) return;
    // The cast holds because the message map sends only LVN_KEYDOWN here, and that notification
    // carries an NMLVKEYDOWN.
    const WORD key = reinterpret_cast<const NMLVKEYDOWN*>(header)->wVKey;
    // Delete repairs the selected findings, just like the button; it does not merely remove the
    // rows.
    if (key == kDeleteKey) fix(false);
    else if (key == kSpaceKey) showPosition();
}

// ---- Layout ---------------------------------------------------------------------------------

void CZynTagCheckDlg::OnSize(UINT type, int cx, int cy) {
    CDialog::OnSize(type, cx, cy);
    const int dx = cx - m_nLastCx;
    const int dy = cy - m_nLastCy;
    // Stored before the check below, so sizes reported during creation still count. If the window
    // was created with 400x300 and is later dragged to 430x310, the controls move by 30 and 10,
    // not by the full size.
    m_nLastCx = cx;
    m_nLastCy = cy;
    if (!isInitialised()) return;
    // These three follow the bottom right corner, the next three only the right edge, and the list
    // fills the space gained.
    for (CWnd* button : {static_cast<CWnd*>(&m_btnOK), static_cast<CWnd*>(&m_btnCancel), static_cast<CWnd*>(&m_btnHelp)})
        moveChild(*this, *button, dx, dy, false);
    for (CWnd* button :
         {static_cast<CWnd*>(&m_btnFixAll), static_cast<CWnd*>(&m_btnShowPosition), static_cast<CWnd*>(&m_btnFixSelected)})
        moveChild(*this, *button, dx, 0, false);
    moveChild(*this, m_lcFindings, dx, dy, true);
    // Comes last because it measures the list after its new size is set.
    layoutColumns(false);
}

void CZynTagCheckDlg::OnGetMinMaxInfo(MINMAXINFO* info) {
    CDialog::OnGetMinMaxInfo(info);
    // Until OnInitDialog has measured the window both values are 0 and the system's own limits
    // stand.
    if (info && m_nMinWidth != 0 && m_nMinHeight != 0) info->ptMinTrackSize = CPoint(m_nMinWidth, m_nMinHeight);
}

// ---- The entries of CZynTagCheck ------------------------------------------------------------

namespace {

// One body for both kinds of page: the type of the pointer picks the matching dialog constructor.
template <typename Page>
bool runTagCheck(Page* page, const CString& definition, int type, bool closeWhenClean, CQelView* view,
                 CWnd* parent) {
    if (!page) return false;
    CZynTagCheckDlg dialog(page, view, parent);
    // The settings are made between construction and DoModal, because OnInitDialog reads them and
    // the constructor has already put the stored option into m_strDefinition.
    dialog.m_bAutoFix = type == 2 || type == 3;
    dialog.m_bAskBeforeFix = type == 3;
    dialog.m_bCloseWhenClean = closeWhenClean;
    dialog.m_strDefinition = definition;
    return dialog.DoModal() == IDOK;
}

}  // namespace

// Here the name means the class from ZynTagCheck.h, not the dialog's nested one. It is defined in
// this place because it needs the dialog.
bool CZynTagCheck::tagCheck(Document* doc, const CString& definition, int type, bool closeWhenClean, CQelView* view,
                            CWnd* parent) {
    return runTagCheck(doc, definition, type, closeWhenClean, view, parent);
}

bool CZynTagCheck::tagCheck(CZynCoreAdapterIF* adapter, const CString& definition, int type, bool closeWhenClean,
                            CQelView* view, CWnd* parent) {
    return runTagCheck(adapter, definition, type, closeWhenClean, view, parent);
}
