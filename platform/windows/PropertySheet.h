// CPropertySheet and CPropertyPage: a dialog of pages behind tabs, modal (DoModal) or modeless
// (Create; a style without WS_VISIBLE keeps it unseen). Pages are made from their templates
// when first shown; leaving a page asks OnKillActive, showing one OnSetActive; OK and Apply
// run OnApply on every page made (a FALSE answer keeps the sheet open on that page), Cancel
// asks OnQueryCancel, then OnReset. SetModified enables Apply. The script picks pages with
// pickTab on the tab control (AFX_IDC_TAB_CONTROL) and works the pages' controls by id.
#pragma once

#include "platform/windows/Dialog.h"
#include "platform/windows/TabCtrl.h"

#include <vector>

constexpr UINT AFX_IDC_TAB_CONTROL = 0x3020;
constexpr DWORD PSH_NOAPPLYNOW = 0x80;
constexpr DWORD PSH_HASHELP = 0x200;
constexpr DWORD PSH_MODELESS = 0x400;
constexpr int PSBTN_BACK = 0;
constexpr int PSBTN_NEXT = 1;
constexpr int PSBTN_FINISH = 2;
constexpr int PSBTN_OK = 3;
constexpr int PSBTN_APPLYNOW = 4;
constexpr int PSBTN_CANCEL = 5;
constexpr int PSBTN_HELP = 6;

struct PROPSHEETHEADER {
    DWORD dwFlags = 0;
    CString caption;
    UINT nStartPage = 0;
};
struct PROPSHEETPAGE {
    DWORD dwFlags = 0;
    UINT templateId = 0;
    CString title;
};

class CPropertySheet;

class CPropertyPage : public CDialog {
    DECLARE_DYNAMIC(CPropertyPage)
public:
    explicit CPropertyPage(UINT nIDTemplate, UINT nIDCaption = 0);
    explicit CPropertyPage(LPCTSTR lpszTemplateName, UINT nIDCaption = 0);

    virtual BOOL OnSetActive();
    virtual BOOL OnKillActive();
    virtual BOOL OnApply();
    virtual void OnReset();
    virtual BOOL OnQueryCancel();
    void OnOK() override;
    void OnCancel() override;
    void SetModified(BOOL bChanged = TRUE);
    bool IsModified() const { return m_modified; }
    CPropertySheet* GetSheet() const { return m_sheet; }
    CString zynCaption() const;

    BOOL PreTranslateMessage(MSG* pMsg) override;

    PROPSHEETPAGE m_psp;

private:
    friend class CPropertySheet;
    CPropertySheet* m_sheet = nullptr;
    bool m_modified = false;
};

class CPropertySheet : public CDialog {
    DECLARE_DYNAMIC(CPropertySheet)
    DECLARE_MESSAGE_MAP()
public:
    CPropertySheet();
    explicit CPropertySheet(UINT nIDCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);
    explicit CPropertySheet(LPCTSTR pszCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);

    void AddPage(CPropertyPage* pPage);
    void RemovePage(CPropertyPage* pPage);
    void RemovePage(int nPage);
    int GetPageCount() const { return static_cast<int>(m_pages.size()); }
    CPropertyPage* GetPage(int nPage) const;
    int GetPageIndex(CPropertyPage* pPage) const;
    CPropertyPage* GetActivePage() const;
    int GetActiveIndex() const { return m_active; }
    BOOL SetActivePage(int nPage);
    BOOL SetActivePage(CPropertyPage* pPage) { return SetActivePage(GetPageIndex(pPage)); }
    void SetTitle(LPCTSTR lpszText, UINT nStyle = 0);
    CTabCtrl* GetTabControl() { return &m_tab; }
    BOOL PressButton(int nButton);
    // Enables Apply while a page is modified.
    void zynPageModified();

    INT_PTR DoModal() override;
    BOOL Create(CWnd* pParentWnd = nullptr, DWORD dwStyle = static_cast<DWORD>(-1), DWORD dwExStyle = 0);
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    PROPSHEETHEADER m_psh;

protected:
    void OnApplyNow();
    void OnTabChanging(NMHDR* pNMHDR, LRESULT* pResult);
    void OnTabChanged(NMHDR* pNMHDR, LRESULT* pResult);
    BOOL zynBuild(CWnd* parent, bool modal, bool visible = true);
    bool zynApplyAll();
    bool zynShowPage(int index);

    std::vector<CPropertyPage*> m_pages;
    int m_active = -1;
    CTabCtrl m_tab;
    std::vector<std::unique_ptr<CWnd>> m_buttons;
};
