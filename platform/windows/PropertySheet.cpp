/*
 * Runs a dialog whose pages are child dialogs laid over one tab control. A page becomes current
 * through zynShowPage, which makes its window when needed, asks OnSetActive and only then hides
 * the old page and moves m_active; the tab notifications, SetActivePage, RemovePage and zynBuild
 * lead there. OK and Apply go through zynApplyAll, which asks the current page's OnKillActive
 * before OnApply on the pages that have windows. m_active is -1 while no page is current.
 */
#include "platform/windows/PropertySheet.h"

#include "platform/windows/ButtonCtrl.h"
#include "platform/windows/ControlFactory.h"
#include "platform/windows/WindowRecord.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CPropertyPage, CDialog)
IMPLEMENT_DYNAMIC(CPropertySheet, CDialog)

BEGIN_MESSAGE_MAP(CPropertySheet, CDialog)
    ON_COMMAND(ID_APPLY_NOW, &CPropertySheet::OnApplyNow)
    ON_NOTIFY(TCN_SELCHANGING, AFX_IDC_TAB_CONTROL, &CPropertySheet::OnTabChanging)
    ON_NOTIFY(TCN_SELCHANGE, AFX_IDC_TAB_CONTROL, &CPropertySheet::OnTabChanged)
END_MESSAGE_MAP()

// Pages.
CPropertyPage::CPropertyPage(UINT nIDTemplate, UINT nIDCaption) : CDialog(nIDTemplate) {
    m_psp.templateId = nIDTemplate;
    if (nIDCaption) m_psp.title = ZynResources::getString(nIDCaption);
}

CPropertyPage::CPropertyPage(LPCTSTR name, UINT nIDCaption) : CDialog(name) {
    if (nIDCaption) m_psp.title = ZynResources::getString(nIDCaption);
}

CString CPropertyPage::zynCaption() const {
    if (!m_psp.title.IsEmpty()) return m_psp.title;
    const ZynDialogTemplate* t = zynFindTemplate();
    return t ? t->caption : CString();
}

BOOL CPropertyPage::OnSetActive() { return TRUE; }
// Moves the controls' values into the members; a value that fails validation gives FALSE, which
// keeps the page current.
BOOL CPropertyPage::OnKillActive() { return UpdateData(TRUE); }
// Goes through the virtual OnOK, so a page that overrides just OnOK has it run for Apply too.
BOOL CPropertyPage::OnApply() {
    OnOK();
    return TRUE;
}
void CPropertyPage::OnReset() { OnCancel(); }
BOOL CPropertyPage::OnQueryCancel() { return TRUE; }
// A page's OK and Cancel end nothing: the sheet ends.
void CPropertyPage::OnOK() { m_modified = false; }
void CPropertyPage::OnCancel() {}

void CPropertyPage::SetModified(BOOL changed) {
    m_modified = changed != FALSE;
    if (m_sheet) m_sheet->zynPageModified();
}

BOOL CPropertyPage::PreTranslateMessage(MSG*) {
    // Keys in a page are the sheet's: Enter is its OK, Escape its Cancel.
    return FALSE;
}

// The sheet.
CPropertySheet::CPropertySheet() = default;

CPropertySheet::CPropertySheet(UINT nIDCaption, CWnd* parent, UINT selectPage) {
    m_pParentWnd = parent;
    // 0 names no string: the sheet has no caption of its own.
    if (nIDCaption) m_psh.caption = ZynResources::getString(nIDCaption);
    m_psh.nStartPage = selectPage;
}

CPropertySheet::CPropertySheet(LPCTSTR caption, CWnd* parent, UINT selectPage) {
    m_pParentWnd = parent;
    m_psh.caption = caption ? CString(caption) : CString();
    m_psh.nStartPage = selectPage;
}

// The sheet keeps the bare pointer and does not delete the page, so the page must outlive its
// place in m_pages. Null and a page already listed are ignored. On an open sheet the new page gets
// its tab at once, its window when it is first shown.
void CPropertySheet::AddPage(CPropertyPage* page) {
    if (!page || std::find(m_pages.begin(), m_pages.end(), page) != m_pages.end()) return;
    page->m_sheet = this;
    m_pages.push_back(page);
    if (m_tab.m_hWnd) m_tab.InsertItem(static_cast<int>(m_pages.size()) - 1, page->zynCaption());
}

void CPropertySheet::RemovePage(CPropertyPage* page) { RemovePage(GetPageIndex(page)); }

void CPropertySheet::RemovePage(int index) {
    if (index < 0 || index >= GetPageCount()) return;
    CPropertyPage* page = m_pages[static_cast<size_t>(index)];
    if (page->m_hWnd) page->DestroyWindow();
    page->m_sheet = nullptr;
    m_pages.erase(m_pages.begin() + index);
    if (m_tab.m_hWnd) m_tab.DeleteItem(index);
    // With three pages and page 1 current, removing 1 shows the former page 2, now at index 1;
    // removing the last page shows the one before it. m_active is -1 first, so a refusal by the
    // next page leaves none current.
    if (m_active == index) {
        m_active = -1;
        if (!m_pages.empty() && m_hWnd) zynShowPage(std::min(index, GetPageCount() - 1));
    } else if (m_active > index) {
        --m_active;
    }
}

CPropertyPage* CPropertySheet::GetPage(int index) const {
    return index >= 0 && index < GetPageCount() ? m_pages[static_cast<size_t>(index)] : nullptr;
}

int CPropertySheet::GetPageIndex(CPropertyPage* page) const {
    auto it = std::find(m_pages.begin(), m_pages.end(), page);
    return it == m_pages.end() ? -1 : static_cast<int>(it - m_pages.begin());
}

CPropertyPage* CPropertySheet::GetActivePage() const {
    if (!m_hWnd) return GetPage(static_cast<int>(m_psh.nStartPage));
    return GetPage(m_active);
}

void CPropertySheet::SetTitle(LPCTSTR text, UINT) {
    m_psh.caption = text ? CString(text) : CString();
    if (m_hWnd) SetWindowText(m_psh.caption);
}

void CPropertySheet::zynPageModified() {
    bool any = std::any_of(m_pages.begin(), m_pages.end(), [](CPropertyPage* p) { return p->IsModified(); });
    if (CWnd* apply = m_hWnd ? GetDlgItem(ID_APPLY_NOW) : nullptr) apply->EnableWindow(any);
}

bool CPropertySheet::zynShowPage(int index) {
    CPropertyPage* page = GetPage(index);
    if (!page) return false;
    // Making the page or its controls may run code that closes the sheet; the saved handle tells
    // whether that happened.
    HWND self = m_hWnd;
    if (!page->m_hWnd) {
        const ZynDialogTemplate* t = page->zynFindTemplate();
        if (!t || !page->zynCreateFromTemplate(*t, this, true)) return false;
        // Tab and the arrow keys reach the page's controls as if they were the sheet's.
        page->ModifyStyleEx(0, WS_EX_CONTROLPARENT);
        // The tab's rectangle goes from screen to sheet coordinates, as page and tab are both
        // children of the sheet, and AdjustRect narrows it to the area inside the tab control. The
        // page keeps its template size and goes on top, or the tab control could cover it.
        CRect area;
        m_tab.GetWindowRect(&area);
        ScreenToClient(&area);
        m_tab.AdjustRect(FALSE, &area);
        page->SetWindowPos(&CWnd::wndTop, area.left, area.top, 0, 0, SWP_NOSIZE);
    }
    if (!IsWindow(self)) return false;
    // Asked before the old page is hidden, so that a refusal leaves that page visible and current.
    if (!page->OnSetActive()) return false;
    if (CPropertyPage* old = GetPage(m_active); old && old != page && old->m_hWnd) old->ShowWindow(SW_HIDE);
    m_active = index;
    m_tab.SetCurSel(index);
    page->ShowWindow(SW_SHOW);
    return true;
}

BOOL CPropertySheet::SetActivePage(int index) {
    if (index < 0 || index >= GetPageCount()) return FALSE;
    if (!m_hWnd) {
        m_psh.nStartPage = static_cast<UINT>(index);
        return TRUE;
    }
    CPropertyPage* old = GetPage(m_active);
    if (old && old->m_hWnd && index != m_active && !old->OnKillActive()) return FALSE;
    return zynShowPage(index);
}

void CPropertySheet::OnTabChanging(NMHDR*, LRESULT* result) {
    CPropertyPage* old = GetPage(m_active);
    // The page being left may keep the focus (a refused value).
    *result = old && old->m_hWnd && !old->OnKillActive();
}

void CPropertySheet::OnTabChanged(NMHDR*, LRESULT*) {
    int wanted = m_tab.GetCurSel();
    // The tab control has already moved to the new tab; if the page refuses, the selection returns
    // to the page still current.
    if (!zynShowPage(wanted)) m_tab.SetCurSel(m_active);
}

// Stops at the first refusal: pages before it have already been applied, and the sheet turns to
// the refusing one. Pages without a window have no controls to take values from and are passed
// over.
bool CPropertySheet::zynApplyAll() {
    CPropertyPage* active = GetPage(m_active);
    if (active && active->m_hWnd && !active->OnKillActive()) return false;
    for (int i = 0; i < GetPageCount(); ++i) {
        CPropertyPage* page = m_pages[static_cast<size_t>(i)];
        if (!page->m_hWnd) continue;
        if (!page->OnApply()) {
            SetActivePage(i);
            return false;
        }
        page->m_modified = false;
    }
    zynPageModified();
    return true;
}

void CPropertySheet::OnApplyNow() { zynApplyAll(); }

void CPropertySheet::OnOK() {
    if (zynApplyAll()) EndDialog(IDOK);
}

// Only the current page can veto; each page with a window is then reset.
void CPropertySheet::OnCancel() {
    CPropertyPage* active = GetPage(m_active);
    if (active && active->m_hWnd && !active->OnQueryCancel()) return;
    for (CPropertyPage* page : m_pages)
        if (page->m_hWnd) page->OnReset();
    EndDialog(IDCANCEL);
}

// Posts the command, so its handler runs from the message loop after this returns. Back, Next and
// Finish give FALSE.
BOOL CPropertySheet::PressButton(int button) {
    switch (button) {
    case PSBTN_OK: PostMessage(WM_COMMAND, IDOK); return TRUE;
    case PSBTN_CANCEL: PostMessage(WM_COMMAND, IDCANCEL); return TRUE;
    case PSBTN_APPLYNOW: PostMessage(WM_COMMAND, ID_APPLY_NOW); return TRUE;
    case PSBTN_HELP: PostMessage(WM_COMMAND, IDHELP); return TRUE;
    }
    return FALSE;
}

BOOL CPropertySheet::OnInitDialog() { return TRUE; }

// The sheet's window: the tab control over the pages' area, and the buttons below.
BOOL CPropertySheet::zynBuild(CWnd* parent, bool modal, bool visible) {
    // Width and height are maximised apart: pages of 200x100 and 150x180 pixels need 200x180.
    CRect page(0, 0, 0, 0);
    for (CPropertyPage* p : m_pages)
        if (const ZynDialogTemplate* t = p->zynFindTemplate()) {
            CRect r = t->rect;
            MapDialogRect(&r);
            page.right = std::max(page.right, r.Width());
            page.bottom = std::max(page.bottom, r.Height());
        }
    const int margin = 7;
    CRect tabRect(margin, margin, margin + page.Width() + 4, margin + page.Height() + 4 + ZYN_TAB_HEIGHT);
    int buttonsTop = tabRect.bottom + margin;
    int width = tabRect.right + margin;
    int height = buttonsTop + 23 + margin;
    DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | (modal ? 0 : WS_VISIBLE);
    CRect frame(0, 0, width + 6, height + 6 + 19);
    // Made hidden in either mode; the sheet appears at ShowWindow below, when its controls and
    // first page are in place.
    if (!CreateEx(WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT, u"#32770", m_psh.caption, style & ~WS_VISIBLE, frame, parent, 0))
        return FALSE;
    HWND self = m_hWnd;
    m_tab.Create(WS_VISIBLE | WS_TABSTOP, tabRect, this, AFX_IDC_TAB_CONTROL);
    for (int i = 0; i < GetPageCount(); ++i) m_tab.InsertItem(i, m_pages[static_cast<size_t>(i)]->zynCaption());
    struct ButtonSpec {
        UINT id;
        const char16_t* text;
        bool shown;
    };
    const ButtonSpec specs[] = {
        {IDOK, u"OK", true},
        {IDCANCEL, u"キャンセル", true},
        {ID_APPLY_NOW, u"適用(&A)", !(m_psh.dwFlags & PSH_NOAPPLYNOW)},
        {IDHELP, u"ヘルプ", (m_psh.dwFlags & PSH_HASHELP) != 0},
    };
    int x = width - margin;
    std::vector<const ButtonSpec*> shown;
    for (const ButtonSpec& b : specs)
        if (b.shown) shown.push_back(&b);
    // Right-aligns the row: buttons are 74 wide at steps of 80, and the last needs no gap after
    // it. For pages 300 wide, width is 318 and x is 311; three buttons take 234, so they start at
    // 77 and end at 311, level with the tab control.
    x -= static_cast<int>(shown.size()) * 80 - 6;
    for (const ButtonSpec* b : shown) {
        std::unique_ptr<CWnd> button = zynCreateControlObject(u"Button");
        DWORD bs = WS_VISIBLE | WS_TABSTOP | (b->id == IDOK ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
        if (b->id == ID_APPLY_NOW) bs |= WS_DISABLED;
        if (button->CreateEx(0, u"Button", b->text, bs | WS_CHILD, CRect(x, buttonsTop, x + 74, buttonsTop + 23), this, b->id))
            m_buttons.push_back(std::move(button));
        x += 80;
    }
    m_defId = IDOK;
    SendMessage(WM_INITDIALOG);
    if (!IsWindow(self)) return FALSE;
    // A start page past the end becomes the last one; with no pages start is -1 and none is shown.
    int start = std::min(static_cast<int>(m_psh.nStartPage), GetPageCount() - 1);
    if (start >= 0) zynShowPage(start);
    CenterWindow();
    // A sheet made without WS_VISIBLE works unseen and leaves the focus where it is.
    if (!visible) return IsWindow(self);
    ShowWindow(SW_SHOWNORMAL);
    if (CPropertyPage* active = GetPage(m_active))
        if (CWnd* first = active->GetNextDlgTabItem(nullptr)) first->SetFocus();
    return IsWindow(self);
}

INT_PTR CPropertySheet::DoModal() {
    if (m_hWnd || m_pages.empty()) return -1;
    BOOL built = FALSE;
    {
        CWnd* owner = GetSafeOwner_(m_pParentWnd);
        ModalScope modal(*this, owner);
        built = zynBuild(owner, true);
        // A handler may have ended the dialog while it was being built; the loop is then not
        // entered.
        if (built && !m_bEnded) zynRunModal(zynLoopKey());
    }
    m_buttons.clear();
    m_active = -1;
    return built ? m_nModalResult : -1;
}

BOOL CPropertySheet::Create(CWnd* parent, DWORD style, DWORD) {
    if (m_hWnd) return FALSE;
    m_bModal = false;
    if (parent) m_pParentWnd = parent;
    const bool visible = style == static_cast<DWORD>(-1) || (style & WS_VISIBLE);
    if (!zynBuild(m_pParentWnd, false, visible)) return FALSE;
    // The default style -1 has every bit set, so it must be excluded before WS_DISABLED is tested.
    if (style != static_cast<DWORD>(-1) && (style & WS_DISABLED)) EnableWindow(FALSE);
    return TRUE;
}
