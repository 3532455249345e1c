/*
 * Shows an open-file chooser together with a panel of two radios. DoModal creates the panel as a
 * modeless window, lets the steps keyed for it act on the radios, passes the resulting choice on
 * as request input and only then opens the chooser. m_nChoice carries the choice throughout: the
 * constructor sets it, OnInitDialog corrects it and radio clicks change it.
 */
#include "insertion/ZynInsertDefactoFileDlg.h"

#include "platform/site/ZynSiteMgr.h"
#include "platform/windows/Resources.h"

IMPLEMENT_DYNAMIC(CZynInsertDefactoFileDlg, CFileDialog)

BEGIN_MESSAGE_MAP(CZynInsertDefactoFileDlg, CFileDialog)
    ON_BN_CLICKED(CZynInsertDefactoFileDlg::kFirstRadioId, &CZynInsertDefactoFileDlg::OnRadio)
    ON_BN_CLICKED(CZynInsertDefactoFileDlg::kSecondRadioId, &CZynInsertDefactoFileDlg::OnRadio)
END_MESSAGE_MAP()

namespace {
// The chooser's own panel template: OFN_EXPLORER with OFN_ENABLETEMPLATE.
constexpr DWORD kPanelFlags = 0x80040;

// Widens character by character up to the first NUL; a null filter gives an empty text.
CString filterText(const wchar_t* filter) {
    CString text;
    for (const wchar_t* c = filter; c && *c; ++c) text += static_cast<char16_t>(*c);
    return text;
}
}  // namespace

CZynInsertDefactoFileDlg::CZynInsertDefactoFileDlg(const char16_t* filter, int choice, int firstAvailable)
    : CFileDialog(TRUE, nullptr, nullptr, OFN_FILEMUSTEXIST | OFN_ENABLESIZING, filter, nullptr),
      m_nChoice(choice),
      m_bFirstAvailable(firstAvailable),
      m_strInitialDir(ZynSiteMgr::getInitDir(kInitialFolder, false)),
      m_strTitle(ZynResources::getString(kTitleString)) {
    m_ofn.Flags |= kPanelFlags;
    // m_ofn keeps bare pointers into these two members, so neither string may be changed while the
    // chooser can still read them.
    m_ofn.lpstrInitialDir = m_strInitialDir;
    m_ofn.lpstrTitle = m_strTitle;
    zynSetRequestInput(u"template", u"1491");
}

CZynInsertDefactoFileDlg::CZynInsertDefactoFileDlg(const wchar_t* filter, int choice, int firstAvailable)
    : CZynInsertDefactoFileDlg(filterText(filter).GetString(), choice, firstAvailable) {}

BOOL CZynInsertDefactoFileDlg::OnInitDialog() {
    CFileDialog::OnInitDialog();
    if (!m_bFirstAvailable) {
        if (CWnd* first = GetDlgItem(kFirstRadioId)) first->EnableWindow(FALSE);
        // An unavailable first radio overrides the caller: choice 0 with firstAvailable 0 becomes
        // 1, so the second radio is checked.
        m_nChoice = 1;
    }
    CheckDlgButton(kFirstRadioId, m_nChoice == 0 ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(kSecondRadioId, m_nChoice == 0 ? BST_UNCHECKED : BST_CHECKED);
    return TRUE;
}

void CZynInsertDefactoFileDlg::OnRadio() { m_nChoice = IsDlgButtonChecked(kFirstRadioId) == BST_CHECKED ? 0 : 1; }

INT_PTR CZynInsertDefactoFileDlg::DoModal() {
    // The panel lives while the chooser is open: made from its template (which runs
    // OnInitDialog), it takes the steps keyed for it, then the chooser is asked.
    const bool panel = CDialog::Create(kPanelTemplate, m_pParentWnd) != FALSE;
    if (panel) {
        ZynLoopKey key;
        key.templateId = kPanelTemplate;
        key.className = u"CZynInsertDefactoFileDlg";
        ZynScript::runLoop(this, key, [] { return false; });
    } else {
        // Without its template the panel's rule still holds.
        if (!m_bFirstAvailable) m_nChoice = 1;
    }
    // Set after the panel's steps have run and before the chooser is asked, so the request carries
    // the final choice.
    zynSetRequestInput(u"choice", m_nChoice == 0 ? u"0" : u"1");
    const INT_PTR result = CFileDialog::DoModal();
    if (panel && m_hWnd) DestroyWindow();
    return result;
}
