/*
 * Asks for the size and look of a new table and shows a live preview of it. The preview is a small
 * HTML document of the dialog's own: rebuildTable replaces its table from the controls, and
 * applyStyle sets the style classes, writes the document to a page file and has the preview window
 * load it. Edits of the two numbers go through numberCheck, which decides whether the preview, the
 * options and the OK button may follow. m_bInitialized keeps that check quiet while the code
 * itself fills the fields. OnOK applies the cell limits and takes the style's classes and id for
 * the host.
 */
#include "insertion/InsertTableDlg.h"

#include "insertion/TableStyleSheetCheck.h"

#include "editing/DomUtil.h"
#include "platform/common/AutoCodeConv.h"
#include "platform/common/PathFunctions.h"
#include "platform/common/VykCommon.h"
#include "platform/dom/DOMImpl.h"
#include "platform/dom/Document.h"
#include "platform/dom/Element.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/dom/ZynHtmlData.h"
#include "platform/domutil/DomUtBase.h"
#include "platform/files/FileStatus.h"
#include "platform/files/ZynTempFile.h"
#include "platform/scriptdata/CZynTableXmlData.h"
#include "platform/site/ZOZUtil.h"
#include "platform/thumbnail/CZynPreviewWnd2.h"
#include "platform/toolkit/Engineers.h"
#include "platform/windows/DataExchange.h"
#include "platform/windows/ListBoxCtrl.h"
#include "platform/windows/PaintDC.h"
#include "platform/windows/Resources.h"


#include <algorithm>
#include <filesystem>
#include <system_error>

BEGIN_MESSAGE_MAP(CInsertTableDlg, CDialog)
    ON_EN_CHANGE(CInsertTableDlg::kRowsId, &CInsertTableDlg::OnRowsChanged)
    ON_EN_CHANGE(CInsertTableDlg::kColsId, &CInsertTableDlg::OnColsChanged)
    ON_BN_CLICKED(CInsertTableDlg::kUseStyleId, &CInsertTableDlg::OnUseStyle)
    ON_BN_CLICKED(CInsertTableDlg::kHeaderRowId, &CInsertTableDlg::OnPreviewOption)
    ON_BN_CLICKED(CInsertTableDlg::kBorderId, &CInsertTableDlg::OnPreviewOption)
    ON_LBN_SELCHANGE(CInsertTableDlg::kStyleListId, &CInsertTableDlg::OnStyleSelected)
    ON_WM_PAINT()
END_MESSAGE_MAP()

namespace {

// Switched off together while a row or column number cannot be read.
constexpr UINT kOptionControls[] = {CInsertTableDlg::kCheck24153Id, CInsertTableDlg::kUseStyleId,
                                    CInsertTableDlg::kBorderId, CInsertTableDlg::kStyleListId,
                                    CInsertTableDlg::kHeaderRowId};

// The host's message text with the number put in ("%1" or "%d"), asked with its id.
int messageWithNumber(UINT id, int number, UINT type) {
    ZynMessageBoxRequest request;
    request.id = id;
    request.type = type;
    request.helpId = -1;
    CString value;
    value.Format(u"%d", number);
    // Only one kind of placeholder is filled: "%d" is looked for when the text has no "%1".
    CString text = ZynResources::getString(id);
    if (text.Find(u"%1") >= 0) text.Replace(u"%1", value);
    else if (text.Find(u"%d") >= 0) text.Replace(u"%d", value);
    request.text = text;
    return ZynUi::messageBox(request);
}

// A result of 0 can mean a typed 0 or unreadable text, and only ok tells them apart. The read is
// signed, so "-3" arrives as -3 and is refused by the range check, not as unreadable.
int readNumber(const CWnd& dialog, UINT id, bool& ok) {
    BOOL translated = FALSE;
    const int value = static_cast<int>(dialog.GetDlgItemInt(static_cast<int>(id), &translated, TRUE));
    ok = translated != FALSE;
    return value;
}

}  // namespace

CInsertTableDlg::CInsertTableDlg(CWnd* pParent) : CDialog(IDD, pParent), m_pPreviewDoc(DOMImpl::createDocument(u"HTML")) {}

CInsertTableDlg::~CInsertTableDlg() {
    delete m_pPreviewWnd;
    delete m_pStyleData;
    if (m_pPreviewDoc) DOMImpl::deleteDocument(m_pPreviewDoc);
    // Set only when the dialog made a folder of its own; a page in the host's temporary folder is
    // left there.
    if (!m_strOwnFolder.IsEmpty()) {
        // Only this user can write there: what is in it is the preview's.
        std::error_code ignored;
        // The error_code form reports failure without throwing, so a folder that cannot be removed
        // does not end the destructor with an exception.
        std::filesystem::remove_all(zynNativePath(m_strOwnFolder.GetString()), ignored);
    }
}

// Serves both directions: UpdateData(FALSE) shows the members and UpdateData(TRUE) reads the
// controls back. The style list is not among them and is read through selectedStyle.
void CInsertTableDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kRowsSpinId, m_rowsSpin);
    DDX_Control(pDX, kColsSpinId, m_colsSpin);
    DDX_Control(pDX, kRowsId, m_rowsEdit);
    DDX_Control(pDX, kColsId, m_colsEdit);
    DDX_Text(pDX, kRowsId, m_nRows);
    DDX_Text(pDX, kColsId, m_nCols);
    DDX_Check(pDX, kCheck24153Id, m_nCheck24153);
    DDX_Check(pDX, kBorderId, m_bBorder);
    DDX_Check(pDX, kHeaderRowId, m_bHeaderRow);
    DDX_Check(pDX, kUseStyleId, m_bUseStyle);
    DDX_Check(pDX, kCheck24565Id, m_nCheck24565);
}

// Without an engine or a document type the answer is false, and the dialog offers its full set of
// options.
bool CInsertTableDlg::ezwebMode() const {
    CDOMEngineer* dom = CDOMEngineer::getInstance();
    return dom && dom->getTagChkDtd() && DomUtBase::is_ezweb_mode(dom->getTagChkDtd());
}

// Answers -1 when no style is selected or the list is absent, so callers test for 0 or more before
// asking the catalogue.
int CInsertTableDlg::selectedStyle() const {
    auto* list = dynamic_cast<CListBox*>(GetDlgItem(kStyleListId));
    return list ? list->GetCurSel() : -1;
}

BOOL CInsertTableDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_rowsSpin.SetRange32(1, 1000);
    m_colsSpin.SetRange32(1, 1000);
    // The template gives the spins no buddy: each steps the number beside it.
    m_rowsSpin.zynSetNumberBuddy(&m_rowsEdit);
    m_colsSpin.zynSetNumberBuddy(&m_colsEdit);

    // The stored options go into the members only and reach the boxes with UpdateData(FALSE)
    // further down. Without the option engine the members keep the values they had.
    if (COptionEngineer* options = COptionEngineer::getInstance()) {
        m_bBorder = options->tableBorder == 1;
        m_nCheck24153 = options->tableCheck24153Default == 1;
        m_nCheck24565 = options->tableCheck24565Default == 1;
        m_bUseStyle = options->tableUseStyle == 1;
        m_bHeaderRow = options->tableHeaderRow == 1;
    }

    delete m_pPreviewWnd;
    m_pPreviewWnd = new CZynPreviewWnd2;
    CRect place(0, 0, 0, 0);
    // The placeholder only marks the spot: its screen rectangle is converted to the dialog's
    // coordinates and it is hidden. Without it the preview gets an empty rectangle.
    if (CWnd* placeholder = GetDlgItem(kPreviewId)) {
        placeholder->GetWindowRect(&place);
        ScreenToClient(&place);
        placeholder->ShowWindow(SW_HIDE);
    }
    m_pPreviewWnd->Create(place, this, kPreviewId);

    // Builds the page skeleton with a table of one cell in the body. rebuildTable works only when
    // it finds exactly one table there, so this first one has to exist.
    if (m_pPreviewDoc) {
        Element* html = m_pPreviewDoc->createElement(u"HTML");
        m_pPreviewDoc->appendChild(html);
        html->appendChild(m_pPreviewDoc->createElement(u"HEAD"));
        if (Element* body = m_pPreviewDoc->getBODYElement(html, true)) {
            DomUtil util(m_pPreviewDoc);
            if (Element* table = util.createTable(1, 1)) body->appendChild(table);
        }
    }

    // The preview page goes into a folder only this user can reach, under a fixed name: in
    // the host's temporary folder, else in a new one of the dialog's own.
    const CParamEngineer* param = CParamEngineer::getInstance();
    const CString hostFolder = param ? param->getTempDirectory() : CString();
    if (!hostFolder.IsEmpty()) {
        // If no private folder can be had here, the path is not set; with an empty path applyStyle
        // does nothing and the dialog works without a preview.
        const CString folder = ZynTempFile::privateFolder(hostFolder, u"zynedit-preview");
        if (!folder.IsEmpty()) m_strPreviewPath = folder + kPreviewFileName;
    } else if (m_strOwnFolder.IsEmpty()) {
        // Remembered in m_strOwnFolder so that the destructor can remove it and a later
        // initialisation can use it again.
        m_strOwnFolder = ZynTempFile::createPrivateTempFolder(u"zynedit-preview");
        if (!m_strOwnFolder.IsEmpty()) m_strPreviewPath = m_strOwnFolder + kPreviewFileName;
    } else {
        m_strPreviewPath = m_strOwnFolder + kPreviewFileName;
    }

    const CString productFolder = CVykCommon::getProductFolder(kProductFolder, 0);
    // Without a product folder the path stays empty, so that the bare file name is not looked up
    // in the current directory.
    const CString catalogue = productFolder.IsEmpty() ? CString() : productFolder + ZynResources::getString(kCatalogueName);
    m_pStyleData = new CZynTableXmlData(catalogue);
    if (!m_pStyleData->IsOK()) CVykCommon::reportMissingProductData(catalogue, u"the table dialog lists no table styles");
    if (m_pStyleData->IsOK() && !m_bNoDefaultCss) {
        // The catalogue names the styles; the sheet beside it draws them. The preview shows
        // what a damaged sheet still draws.
        const CString sheet = productFolder + ZynResources::getString(kStyleSheetName);
        CString fault;
        // Two outcomes are told apart: a false result is reported as a missing sheet, and a true
        // result with a text in fault as a damaged one.
        if (!zynCheckTableStyleSheet(sheet, *m_pStyleData, fault))
            CVykCommon::reportMissingProductData(sheet, u"the table dialog's preview shows its table styles unstyled");
        else if (!fault.IsEmpty())
            CVykCommon::reportDamagedProductData(sheet, fault,
                                                 u"the table dialog's preview shows table styles without their colours and borders");
    }
    if (m_pStyleData->IsOK()) {
        if (auto* list = dynamic_cast<CListBox*>(GetDlgItem(kStyleListId))) {
            // Added in catalogue order, because the selected index is later passed to the
            // catalogue as the style's number. A list that sorted its entries would break that
            // link.
            for (int i = 0; i < m_pStyleData->GetTblNumber(); ++i) list->AddString(m_pStyleData->GetNthTblName(i));
            if (list->GetCount() > 0) list->SetCurSel(0);
        }
    }

    // The members must reach the controls before the next call: its refresh reads the controls
    // back with UpdateData(TRUE) and would otherwise overwrite the options just loaded.
    UpdateData(FALSE);
    setStyleControlStates();

    // Cleared after the first preview was built, so that one may still show a border or style. The
    // refresh at the first paint reads the cleared boxes and draws the table without them.
    if (ezwebMode()) {
        for (UINT id : {kCheck24153Id, kUseStyleId, kBorderId}) {
            CheckDlgButton(static_cast<int>(id), BST_UNCHECKED);
            if (CWnd* box = GetDlgItem(id)) box->EnableWindow(FALSE);
        }
    }
    m_bInitialized = true;
    m_bRefreshOnPaint = true;
    return TRUE;
}

void CInsertTableDlg::setStyleControlStates() {
    CWnd* useStyle = GetDlgItem(kUseStyleId);
    CWnd* border = GetDlgItem(kBorderId);
    CWnd* list = GetDlgItem(kStyleListId);
    if (ezwebMode()) {
        for (CWnd* control : {useStyle, border, list})
            if (control) control->EnableWindow(FALSE);
    } else {
        // The border box and the style list exclude each other: a checked style box enables the
        // list and locks the border, an unchecked one does the reverse.
        const bool styled = IsDlgButtonChecked(kUseStyleId) == BST_CHECKED;
        if (border) border->EnableWindow(styled ? FALSE : TRUE);
        if (list) list->EnableWindow(styled ? TRUE : FALSE);
    }
    refreshPreview();
}

void CInsertTableDlg::enableOptionControls(bool enable) {
    for (UINT id : kOptionControls) {
        CWnd* control = GetDlgItem(id);
        if (!control) continue;
        bool on = enable;
        // The border box stays off while the table style draws the borders.
        if (enable && id == kBorderId) on = IsDlgButtonChecked(kUseStyleId) != BST_CHECKED;
        control->EnableWindow(on ? TRUE : FALSE);
    }
}

void CInsertTableDlg::OnRowsChanged() { numberCheck(kRowsId); }

void CInsertTableDlg::OnColsChanged() { numberCheck(kColsId); }

// Sorts an edit into three cases: both numbers good, which refreshes the preview; a number of 0 or
// less, which is reported and replaced by 1; and unreadable text, which locks the options and OK
// until it is corrected.
void CInsertTableDlg::numberCheck(UINT editedId) {
    // Filling the fields from code also sends change notices, which must not be checked as if
    // typed.
    if (!m_bInitialized) return;
    bool rowsRead = false, colsRead = false;
    const int rows = readNumber(*this, kRowsId, rowsRead);
    const int cols = readNumber(*this, kColsId, colsRead);
    const bool read = rowsRead && colsRead;
    if (read) {
        m_nRows = rows;
        m_nCols = cols;
        // The options come back only on the change from unreadable to readable, not at every
        // keystroke.
        if (m_bInputBad) {
            m_bInputBad = false;
            enableOptionControls(true);
        }
    }
    CWnd* ok = GetDlgItem(IDOK);
    // With 0 typed for the rows and 3 columns, the message appears, the rows become 1 and the
    // columns stay 3.
    if (read && (rows <= 0 || cols <= 0)) {
        AfxMessageBox(kBadNumberMessage, MB_OK, static_cast<UINT>(-1));
        // The field out of range takes 1, the one just typed first: a good number typed
        // while the other field still holds its 0 is kept.
        m_bInitialized = false;
        for (UINT id : {editedId, editedId == kRowsId ? kColsId : kRowsId}) {
            int& value = id == kRowsId ? m_nRows : m_nCols;
            if (value > 0) continue;
            value = 1;
            // Shown without coming back here: the field now reads 1.
            SetDlgItemInt(static_cast<int>(id), 1);
        }
        // The check is switched on again before the refresh, as both fields now hold values it
        // accepts.
        m_bInitialized = true;
        refreshPreview();
        if (ok) ok->EnableWindow(TRUE);
    } else if (read) {
        refreshPreview();
        if (ok) ok->EnableWindow(TRUE);
    } else {
        // No message here, since an emptied field is a normal moment while retyping a number.
        // rebuildTable also stops at this flag, so the old preview table stays.
        m_bInputBad = true;
        enableOptionControls(false);
        if (ok) ok->EnableWindow(FALSE);
    }
}

void CInsertTableDlg::OnUseStyle() { setStyleControlStates(); }

void CInsertTableDlg::OnPreviewOption() { refreshPreview(); }

void CInsertTableDlg::OnStyleSelected() { applyStyle(); }

void CInsertTableDlg::OnPaint() {
    // Constructed even when nothing is drawn, because it validates the window's update region;
    // without it Windows would keep sending WM_PAINT.
    CPaintDC dc(this);
    if (!m_bRefreshOnPaint) return;
    // Cleared before the refresh, so that a paint caused by the refresh does not start another
    // one.
    m_bRefreshOnPaint = false;
    setStyleControlStates();
}

// The order matters: applyStyle puts its classes on the table that rebuildTable has just made. A
// change of style alone calls only applyStyle, as the table's shape stays the same.
void CInsertTableDlg::refreshPreview() {
    rebuildTable();
    applyStyle();
}

void CInsertTableDlg::rebuildTable() {
    // The flag is tested first, so unreadable numbers are not read into the members.
    if (m_bInputBad || !UpdateData(TRUE)) return;
    Element* body = m_pPreviewDoc ? m_pPreviewDoc->getBODYElement() : nullptr;
    Element* old = nullptr;
    int tables = 0;
    for (Node* child = body ? body->getFirstChild() : nullptr; child; child = child->getNextSibling()) {
        auto* element = dynamic_cast<Element*>(child);
        if (element && element->getElementID() == EID_TABLE) {
            old = element;
            ++tables;
        }
    }
    // A page without a body, or with no table or several, is left as it is. The null pointer then
    // makes applyStyle skip the classes.
    if (!body || tables != 1) {
        m_pPreviewTable = nullptr;
        return;
    }
    DomUtil util(m_pPreviewDoc);
    util.deleteAllChild(old, true);
    // Only the preview is cut to kPreviewMax in each direction; m_nRows and m_nCols keep the full
    // numbers for OnOK.
    m_pPreviewTable = util.createTable(std::clamp(m_nRows, 0, kPreviewMax), std::clamp(m_nCols, 0, kPreviewMax));
    if (!m_pPreviewTable) return;
    if (m_bHeaderRow) util.changeTopRow(true, m_pPreviewTable, false);
    body->appendChild(m_pPreviewTable);
    // A styled table gets its borders from the sheet, so the attribute is 0 whatever m_bBorder
    // says.
    if (m_bUseStyle) {
        m_pPreviewTable->setAttribute(u"border", u"0");
        m_pPreviewTable->setAttribute(u"cellspacing", u"0");
        m_pPreviewTable->setAttribute(u"cellpadding", u"2");
    } else {
        m_pPreviewTable->setAttribute(u"border", m_bBorder ? u"1" : u"0");
    }
    m_pPreviewTable->setAttribute(u"width", u"100%");
    m_pPreviewTable->setAttribute(u"height", u"100%");
}

void CInsertTableDlg::applyStyle() {
    if (m_strPreviewPath.IsEmpty() || !m_pPreviewDoc) return;
    const int selected = selectedStyle();
    if (selected >= 0 && m_pStyleData && m_pPreviewTable) {
        m_pStyleData->GetAllTblClass(selected, m_tableClasses);
        DomUtil util(m_pPreviewDoc);
        // The classes of the style shown before go first, so that they do not mix with the new
        // ones. With the style box unchecked none are attached and the table stays plain.
        util.removeAllTableClass(m_pPreviewTable);
        if (IsDlgButtonChecked(kUseStyleId) == BST_CHECKED) util.attachTableStyleClass(m_pPreviewTable, m_tableClasses);
    }
    // Written whole or not at all; a preview that cannot be written shows the last one.
    CAutoCodeConv conv;
    zynWritePageFile(*m_pPreviewDoc, m_strPreviewPath, conv, CodeConv::CHARSET_UTF8, 0);
    if (!m_pPreviewWnd) return;
    m_pPreviewWnd->SetFile(m_strPreviewPath, true);
    CZynThumbNailBase* thumbnail = m_pPreviewWnd->GetThumbNail();
    if (!thumbnail) return;
    // Handed over from last to first, so sheet 0 is inserted after the other sheets, and the
    // default sheet below follows them all.
    for (int i = m_styleSheets.GetSize() - 1; i >= 0; --i) thumbnail->insertStyleLinkToHeadLast(m_styleSheets[i], CString());
    // The id marks the default sheet's link, so a page that already has it does not get a second
    // one.
    if (!m_bNoDefaultCss && !thumbnail->isHeadElementExist(u"LINK", u"ID", kDefaultCssId)) {
        CString css = CVykCommon::getProductFolder(kProductFolder, 0) + ZynResources::getString(kStyleSheetName);
        // A link needs a URL, so a full file path is converted; anything else is passed on
        // unchanged.
        if (is_full_path(css)) css = ZOZUtil::PCPathtoURL(css);
        thumbnail->insertStyleLinkToHeadLast(css, kDefaultCssId);
    }
    thumbnail->updateCss();
    thumbnail->setRenderSize(160, 120);
    m_pPreviewWnd->Invalidate();
}

void CInsertTableDlg::OnOK() {
    const BOOL read = UpdateData(TRUE);
    GetDlgItemText(kText21682Id, m_strText21682);
    if (!read || m_nRows <= 0 || m_nCols <= 0) return;
    // Multiplied in 64 bits: 50000 rows by 50000 columns make 2500000000 cells, more than an int
    // holds, and an overflow could slip under the limits.
    const long long cells = static_cast<long long>(m_nRows) * m_nCols;
    // A count equal to the limit is already refused. This test comes first, so the user is not
    // asked to confirm a table that would then be turned down.
    if (cells >= m_nRefuseLimit) {
        messageWithNumber(kRefuseMessage, m_nRefuseLimit, MB_OK);
        return;
    }
    const bool large = cells >= m_nConfirmLimit;
    if (large && messageWithNumber(kConfirmMessage, m_nConfirmLimit, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    // The chosen style's classes and id, for a large table confirmed as for any other.
    const int selected = selectedStyle();
    // Read again here because applyStyle leaves early when there is no preview path and would not
    // have filled the classes. They are taken whether or not the style box is checked; m_bUseStyle
    // carries that choice.
    if (selected >= 0 && m_pStyleData) {
        m_pStyleData->GetAllTblClass(selected, m_tableClasses);
        m_strTableId = m_pStyleData->GetTableID(selected);
    }
    EndDialog(IDOK);
}
