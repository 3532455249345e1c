/*
 * Fills a drop-down with document type declarations and runs the dialog that writes the chosen one
 * back to the page. The dialog reads the page's declaration through CVozAdoUtHead, passes it to
 * load with the XHTML or HTML choice, and keeps the mode label in step with selections and edits
 * through showMode. OnOK takes the text of the edit field, so a declaration that is not in the
 * list can be stored as well.
 */
#include "controls/ZynDocTypeComboBox.h"

#include "platform/dom/Document.h"
#include "platform/domutil/VozAdoUtHead.h"
#include "platform/toolkit/Engineers.h"
#include "platform/windows/DataExchange.h"
#include "platform/windows/UiHandler.h"

IMPLEMENT_DYNAMIC(CZynDocTypeComboBox, CZynComboBoxEx)
IMPLEMENT_DYNAMIC(CZynEditDocTypeDialog, CDialog)

BEGIN_MESSAGE_MAP(CZynDocTypeComboBox, CZynComboBoxEx)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CZynEditDocTypeDialog, CDialog)
    ON_WM_HELPINFO()
    ON_CBN_SELCHANGE(CZynEditDocTypeDialog::kDocTypeBoxId, &CZynEditDocTypeDialog::OnSelChange)
    ON_CBN_EDITCHANGE(CZynEditDocTypeDialog::kDocTypeBoxId, &CZynEditDocTypeDialog::OnEditChange)
END_MESSAGE_MAP()

const char16_t* const CZynDocTypeComboBox::kXhtmlDocTypes[kXhtmlCount] = {
    u"<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
    u"\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">",
    u"<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" \"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\">",
    u"<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Frameset//EN\" "
    u"\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-frameset.dtd\">",
    u"<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML Basic 1.0//EN\" \"http://www.w3.org/TR/xhtml-basic/xhtml-basic10.dtd\">",
    u"<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.1//EN\" \"http://www.w3.org/TR/xhtml11/DTD/xhtml11.dtd\">",
    u"<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\">",
    u"<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\">",
    u"<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Frameset//EN\">",
    u"<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.1//EN\">",
    u"<!DOCTYPE html PUBLIC \"-//WAPFORUM//DTD XHTML Mobile 1.0//EN\" \"http://www.wapforum.org/DTD/xhtml-mobile10.dtd\">",
};

// kHtmlCount must agree with the strings here: a larger count would leave null pointers at the
// end, and load turns each entry into a CString.
const char16_t* const CZynDocTypeComboBox::kHtmlDocTypes[kHtmlCount] = {
    u"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">",
    u"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\" \"http://www.w3.org/TR/html4/loose.dtd\">",
    u"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\" \"http://www.w3.org/TR/html4/strict.dtd\">",
    u"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Frameset//EN\">",
    u"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Frameset//EN\" \"http://www.w3.org/TR/html4/frameset.dtd\">",
};

// With reset false the list keeps what it holds and the new entries follow it. With an empty
// current no entry is added for the page and no selection is made here.
int CZynDocTypeComboBox::load(bool xhtml, const CString& current, bool reset) {
    if (reset) ResetContent();
    if (!current.IsEmpty()) {
        const int index = AddString(current, 1, 0);
        if (index >= 0) SetCurSel(index);
    }
    // The page's own declaration stays first even when it is one of the standard ones, so
    // the standard entries are added without looking for repeats.
    const char16_t* const* entries = xhtml ? kXhtmlDocTypes : kHtmlDocTypes;
    const int count = xhtml ? kXhtmlCount : kHtmlCount;
    for (int i = 0; i < count; ++i) CVykExpandComboBox::AddString(CString(entries[i]));
    AdjustDroppedWidth();
    return TRUE;
}

CZynEditDocTypeDialog::CZynEditDocTypeDialog(Document* document, CWnd* parent)
    : CDialog(IDD, parent), document_(document) {}

CZynEditDocTypeDialog::~CZynEditDocTypeDialog() = default;

void CZynEditDocTypeDialog::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kDocTypeBoxId, docTypeBox_);
}

// Without a document the answer is false, so the HTML declarations are listed and the HTML options
// apply.
bool CZynEditDocTypeDialog::isXhtml() const { return document_ && document_->isWellFormed(); }

CString CZynEditDocTypeDialog::modeText(const CString& declaration) {
    switch (Document::checkDocType(declaration)) {
    case 1: return CString(kStandardModeText);
    case 2: return CString(kQuirksModeText);
    default: return CString();
    }
}

BOOL CZynEditDocTypeDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    const CString current(CVozAdoUtHead(document_).getPI());
    docTypeBox_.load(isXhtml(), current, true);
    docTypeBox_.SelectString(-1, current, 1, 1);
    // Selecting an entry from code sends no selection message, so the label is brought up to date
    // by a direct call.
    OnSelChange();
    UpdateData(FALSE);
    return TRUE;
}

void CZynEditDocTypeDialog::showMode(const CString& declaration) {
    CWnd* label = GetDlgItem(kModeLabelId);
    if (!label || !document_) return;
    label->SetWindowText(modeText(declaration).GetString());
}

void CZynEditDocTypeDialog::OnSelChange() {
    CString text;
    // When CBN_SELCHANGE arrives the edit field still shows the old text, so the new one is
    // fetched from the list by its index. With nothing selected, the empty text is judged.
    const int selected = docTypeBox_.GetCurSel();
    if (selected >= 0) docTypeBox_.GetLBText(selected, text);
    showMode(text);
}

// By the time CBN_EDITCHANGE arrives the field holds the typed text, which need not match a list
// entry, so the field is read instead of the list.
void CZynEditDocTypeDialog::OnEditChange() { showMode(docTypeBox_.GetEditText()); }

BOOL CZynEditDocTypeDialog::OnHelpInfo(HELPINFO*) { return FALSE; }

void CZynEditDocTypeDialog::OnOK() {
    const bool xhtml = isXhtml();
    const CString text = docTypeBox_.GetEditText();
    if (const COptionEngineer* options = COptionEngineer::getInstance()) {
        // The warning needs both the save bit and a differing text, compared with case: a mask of
        // 0x41 contains 0x40 and can warn, 0x01 cannot. It only informs; the text is stored either
        // way.
        const DWORD mask = xhtml ? options->xhtmlDoctypeMask : options->htmlDoctypeMask;
        const CString& written = xhtml ? options->xhtmlDoctype : options->htmlDoctype;
        if ((mask & kOverwriteOnSaveBit) && text.Compare(written) != 0)
            AfxMessageBox(kOverwriteWarning, MB_OK | MB_ICONINFORMATION);
    }
    CVozAdoUtHead(document_).setPI(text, u"HTML");
    CDialog::OnOK();
}
