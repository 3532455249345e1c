// CDialog: dialogs built from the resources' templates, modal (DoModal, the owner
// disabled meanwhile, driven by the script) or modeless (Create); the default button,
// Enter, Escape and closing; moving the focus between controls; help. The transfer of
// values in and out is in DataExchange.h.
#pragma once

#include "platform/windows/Resources.h"
#include "platform/windows/Script.h"
#include "platform/windows/Wnd.h"

class CDialog : public CWnd {
    DECLARE_DYNAMIC(CDialog)
    DECLARE_MESSAGE_MAP()
public:
    CDialog();
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    explicit CDialog(LPCTSTR lpszTemplateName, CWnd* pParentWnd = nullptr);
    ~CDialog() override;

    // Runs the dialog until it ends: its result, IDCANCEL when the script runs out, -1
    // when its template is missing or its window cannot be made.
    virtual INT_PTR DoModal();
    // A modeless dialog.
    virtual BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    virtual BOOL Create(LPCTSTR lpszTemplateName, CWnd* pParentWnd = nullptr);
    BOOL CreateIndirect(const ZynDialogTemplate& dialogTemplate, CWnd* pParentWnd = nullptr);
    void EndDialog(int nResult);

    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    virtual void OnSetFont(CFont* pFont) { (void)pFont; }

    DWORD GetDefID() const;
    void SetDefID(UINT nID);
    void NextDlgCtrl() const;
    void PrevDlgCtrl() const;
    void GotoDlgCtrl(CWnd* pWndCtrl);
    void MapDialogRect(LPRECT lpRect) const { CWnd::MapDialogRect(lpRect); }
    void SetHelpID(UINT nIDR) { m_nIDHelp = nIDR; }

    BOOL PreTranslateMessage(MSG* pMsg) override;
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // The template the dialog was made from (null before), whether it runs modally and
    // the result it ended with.
    UINT GetTemplateId() const { return m_nIDTemplate; }
    bool IsModal() const { return m_bModal; }
    INT_PTR GetModalResult() const { return m_nModalResult; }
    // How many times OnInitDialog ran (tests check a dialog is set up once).
    int zynInitCount() const { return m_initCount; }
    // The key the script knows this dialog by.
    ZynLoopKey zynLoopKey() const;

    CWnd* m_pParentWnd = nullptr;
    UINT m_nIDHelp = 0;
    LPCTSTR m_lpszTemplateName = nullptr;
    UINT m_nIDTemplate = 0;

    const ZynDialogTemplate* zynFindTemplate() const;
    // Creates the dialog window and its controls from a template, as a child window of
    // pParent when asChild (property pages).
    BOOL zynCreateFromTemplate(const ZynDialogTemplate& t, CWnd* pParent, bool asChild);

protected:
    // One modal run of a dialog or a property sheet, held for the run's length: from its start
    // the owner is disabled (when it was enabled) and the dialog is modal with no result yet;
    // at its end, however the run ends (a handler's exception included), the owner is enabled
    // and made active again, the dialog's window (still there) hidden and destroyed, and the
    // dialog no longer modal.
    class ModalScope {
    public:
        ModalScope(CDialog& dialog, CWnd* owner);
        ~ModalScope();
        ModalScope(const ModalScope&) = delete;
        ModalScope& operator=(const ModalScope&) = delete;

    private:
        CDialog& dialog_;
        HWND owner_ = nullptr;
        bool ownerDisabled_ = false;
    };

    LRESULT HandleInitDialog(WPARAM wParam, LPARAM lParam);
    // Runs the modal loop until EndDialog; for CPropertySheet too.
    INT_PTR zynRunModal(const ZynLoopKey& key);

    bool m_bModal = false;
    bool m_bEnded = false;
    INT_PTR m_nModalResult = -1;
    UINT m_defId = 0;
    int m_initCount = 0;
    CString m_templateName;
};

// Help asked through WinHelp / OnHelp: the window, the command and its data.
struct ZynHelpRequest {
    HWND hwnd = nullptr;
    UINT command = 0;
    std::uintptr_t data = 0;
};
const CArray<ZynHelpRequest>& zynHelpRequests();
