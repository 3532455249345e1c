/*
 * Runs two modal dialogs that fill a combo box from the caller's list, take a name and a
 * description beside it, and refuse OK without an id. Both exchange their controls through one
 * helper. The synchronise dialog ties each entry to its part through item data, so the part is
 * found from the selected index; the register dialog works with plain id strings. In both, the
 * base OnInitDialog must run before the box is filled, because its data exchange attaches the box
 * to its control.
 */
#include "layouts/CSSLayoutSharedPartsDlg.h"

#include "platform/windows/DataExchange.h"
#include "platform/windows/UiHandler.h"

namespace {

constexpr const char16_t* kNoIdMessage = u"IDを指定してください。";

// No id chosen: says so and puts the user back at the id box.
void askForId(CDialog& dialog, CWnd& idBox) {
    AfxMessageBox(kNoIdMessage, MB_ICONINFORMATION);
    // With TRUE as the last argument this message takes a window handle, and unlike a bare
    // SetFocus it keeps the dialog's default button in step.
    dialog.SendMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(idBox.m_hWnd), TRUE);
}

void exchangeTexts(CDataExchange* pDX, CWnd& idBox, CString& id, CString& name, CString& desc) {
    DDX_Control(pDX, CZynSharedPartsDlgIds::kIdBoxId, idBox);
    DDX_CBString(pDX, CZynSharedPartsDlgIds::kIdBoxId, id);
    DDX_Text(pDX, CZynSharedPartsDlgIds::kNameId, name);
    DDX_Text(pDX, CZynSharedPartsDlgIds::kDescId, desc);
}

}  // namespace

// ---- Synchronise -------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CZynCSSLayoutSyncSharedPartsDlg, CDialog)
    ON_CBN_SELCHANGE(CZynSharedPartsDlgIds::kIdBoxId, &CZynCSSLayoutSyncSharedPartsDlg::OnSelChangeId)
END_MESSAGE_MAP()

CZynCSSLayoutSyncSharedPartsDlg::CZynCSSLayoutSyncSharedPartsDlg(const CSTDShareIdArray* parts, CWnd* parent)
    : CDialog(IDD, parent), parts_(parts) {}

CZynCSSLayoutSyncSharedPartsDlg::~CZynCSSLayoutSyncSharedPartsDlg() = default;

void CZynCSSLayoutSyncSharedPartsDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    exchangeTexts(pDX, idBox_, id_, name_, desc_);
}

CSTDShareId* CZynCSSLayoutSyncSharedPartsDlg::partAt(int index) const {
    // A combo box without a selection reports -1, which becomes null here; OnOK relies on that to
    // see that no part is chosen.
    if (index < 0 || index >= idBox_.GetCount()) return nullptr;
    return static_cast<CSTDShareId*>(idBox_.GetItemDataPtr(index));
}

BOOL CZynCSSLayoutSyncSharedPartsDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    idBox_.ResetContent();
    if (parts_) {
        for (int i = 0; i < parts_->GetSize(); ++i) {
            CSTDShareId* part = parts_->GetAt(i);
            if (!part) continue;
            const int index = idBox_.AddString(part->getId(), 0, 0);
            // The index comes from AddString, not from i, because skipped null entries make the
            // two differ. An entry that could not be added gets no pointer.
            if (index >= 0) idBox_.SetItemDataPtr(index, part);
        }
    }
    // Reached for a null list, an empty one or one of null entries alone; DoModal then returns as
    // cancelled.
    if (idBox_.GetCount() == 0) {
        OnCancel();
        return FALSE;
    }
    idBox_.AdjustDroppedWidth();
    idBox_.SetCurSel(0);
    // Setting the selection from code sends no change notification, so the handler is called
    // directly to fill in the first part's texts.
    OnSelChangeId();
    if (idBox_.GetCount() == 1) idBox_.EnableWindow(FALSE);
    UpdateData(FALSE);
    return TRUE;
}

void CZynCSSLayoutSyncSharedPartsDlg::OnSelChangeId() {
    const int index = idBox_.GetCurSel();
    CSTDShareId* part = partAt(index);
    if (!part) return;
    UpdateData(TRUE);
    id_ = part->getId();
    name_ = part->getName();
    desc_ = part->getDesc();
    UpdateData(FALSE);
    // Writing the id selects the first entry that starts with it, which may be another.
    idBox_.SetCurSel(index);
}

void CZynCSSLayoutSyncSharedPartsDlg::OnOK() {
    // Reads the texts as the user left them, so the getters return edited values rather than the
    // part's own. A failed exchange keeps the dialog open.
    if (!UpdateData(TRUE)) return;
    chosen_ = partAt(idBox_.GetCurSel());
    if (!chosen_) {
        askForId(*this, idBox_);
        return;
    }
    EndDialog(IDOK);
}

// ---- Register ------------------------------------------------------------------------------

CZynCSSLayoutRegistSharedPartsDlg::CZynCSSLayoutRegistSharedPartsDlg(const CStringArray* ids, CWnd* parent)
    : CDialog(IDD, parent), ids_(ids) {}

CZynCSSLayoutRegistSharedPartsDlg::~CZynCSSLayoutRegistSharedPartsDlg() = default;

void CZynCSSLayoutRegistSharedPartsDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    exchangeTexts(pDX, idBox_, id_, name_, desc_);
}

BOOL CZynCSSLayoutRegistSharedPartsDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    idBox_.ResetContent();
    if (ids_)
        for (int i = 0; i < ids_->GetSize(); ++i) idBox_.AddString((*ids_)[i], 0, 0);
    if (idBox_.GetCount() == 0) {
        OnCancel();
        return FALSE;
    }
    idBox_.AdjustDroppedWidth();
    idBox_.SetCurSel(0);
    if (idBox_.GetCount() == 1) {
        // The one id there is: nothing to choose.
        idBox_.EnableWindow(FALSE);
        if (CWnd* label = GetDlgItem(kIdLabelId)) label->EnableWindow(FALSE);
    }
    UpdateData(FALSE);
    return TRUE;
}

void CZynCSSLayoutRegistSharedPartsDlg::OnOK() {
    if (!UpdateData(TRUE)) return;
    // Tests the text read from the box, where the synchronise dialog tests the selected entry.
    if (id_.IsEmpty()) {
        askForId(*this, idBox_);
        return;
    }
    EndDialog(IDOK);
}
