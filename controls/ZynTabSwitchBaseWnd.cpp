// CZynTabSwitchBaseWnd: making pages on first use, switching them and laying them out.
#include "controls/ZynTabSwitchBaseWnd.h"

#include "platform/windows/Exceptions.h"
#include "platform/windows/GdiConstants.h"
#include "platform/windows/GdiObjects.h"
#include "platform/windows/PaintDC.h"
#include "platform/windows/TabCtrl.h"

#include <algorithm>

BEGIN_MESSAGE_MAP(CZynTabSwitchBaseWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_NOTIFY(TCN_SELCHANGE, CZynTabSwitchBaseWnd::kTabCtrlId, &CZynTabSwitchBaseWnd::OnSelchange)
END_MESSAGE_MAP()

CZynTabSwitchBaseWnd::CZynTabSwitchBaseWnd() = default;

// Pages are freed by _destroyWnd during WM_DESTROY, not here; only the tab control is.
CZynTabSwitchBaseWnd::~CZynTabSwitchBaseWnd() {
    delete m_pTabCtrl;
    m_pTabCtrl = nullptr;
    m_tabWnds.RemoveAll();
}

// Without a selection GetCurSel gives -1, which the cast turns into 4294967295; _getWnd then
// throws for it, as it lies beyond the table.
unsigned CZynTabSwitchBaseWnd::_getCurTabCurSel() const {
    return m_pTabCtrl ? static_cast<unsigned>(m_pTabCtrl->GetCurSel()) : 0;
}

CWnd* CZynTabSwitchBaseWnd::_getWnd(unsigned index) const {
    if (index >= static_cast<unsigned>(m_tabWnds.GetSize())) throw CInvalidArgException();
    return m_tabWnds[static_cast<int>(index)];
}

int CZynTabSwitchBaseWnd::OnCreate(LPCREATESTRUCT create) {
    if (CWnd::OnCreate(create) == -1) return -1;
    // One empty slot per tab has to be there before _setupTabCtrl runs, because its last step,
    // _changeTab, throws for an index outside the table.
    for (int i = 0, count = getTabCount(); i < count; ++i) m_tabWnds.Add(nullptr);
    _setupTabCtrl();
    // Until this is set OnSize returns early, so size messages arriving during creation do not lay
    // out a half-built window.
    m_bCreated = true;
    return 0;
}

void CZynTabSwitchBaseWnd::_setupTabCtrl() {
    if (m_pTabCtrl) return;
    m_pTabCtrl = new CTabCtrl;
    m_pTabCtrl->Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(0, 0, 200, 500), this, kTabCtrlId);
    m_pTabCtrl->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), TRUE);
    m_pTabCtrl->ModifyStyleEx(0, WS_EX_CLIENTEDGE);
    if (m_bTabsOnTop) m_pTabCtrl->ModifyStyle(TCS_BOTTOM, 0);
    else m_pTabCtrl->ModifyStyle(0, TCS_BOTTOM);
    m_pTabCtrl->DeleteAllItems();
    for (int i = 0; i < getTabCount(); ++i) {
        // The caption goes through a fixed buffer: a longer one is cut, never overrun.
        CString caption = getTabText(i).Left(kCaptionBuffer - 1);
        TCITEM item{};
        item.mask = TCIF_TEXT;
        item.pszText = const_cast<LPTSTR>(caption.GetString());
        m_pTabCtrl->InsertItem(i, &item);
    }
    const int initial = getInitialTab();
    m_pTabCtrl->SetCurSel(initial);
    // SetCurSel sends no TCN_SELCHANGE, so the first page needs this direct call; onTabChanged is
    // not told.
    _changeTab(static_cast<unsigned>(initial));
}

// When createTabWnd returns null the slot stays null: the other pages are hidden, none is shown,
// and the next choice of that tab tries again.
void CZynTabSwitchBaseWnd::_changeTab(unsigned index) {
    if (index >= static_cast<unsigned>(m_tabWnds.GetSize())) throw CInvalidArgException();
    const int chosen = static_cast<int>(index);
    if (!m_tabWnds[chosen]) {
        if (CWnd* page = createTabWnd(chosen)) m_tabWnds[chosen] = page;
    }
    // onShowTabWnd runs for each page already made, not just for the two that change. With pages 0
    // and 2 made and tab 2 chosen, page 0 is reported hidden, page 2 shown, and tab 1 is skipped.
    for (int i = 0; i < m_tabWnds.GetSize(); ++i) {
        CWnd* page = m_tabWnds[i];
        if (!page) continue;
        const bool shown = i == chosen;
        page->ShowWindow(shown ? SW_SHOW : SW_HIDE);
        onShowTabWnd(page, i, shown);
    }
    _layout();
}

int CZynTabSwitchBaseWnd::rowHeight() const {
    CRect tab(0, 0, 0, 0);
    if (!m_pTabCtrl || !m_pTabCtrl->GetItemRect(0, &tab)) return 0;
    return tab.bottom - tab.top;
}

void CZynTabSwitchBaseWnd::_layout() {
    CRect client;
    GetClientRect(&client);
    if (client.IsRectEmpty() || !m_pTabCtrl) return;
    const int pageTop = rowHeight() + kPageGap;
    m_pTabCtrl->MoveWindow(client.left, client.top, client.Width(), pageTop - client.top, TRUE);
    // Hidden pages are moved too, so a later switch finds them at the right size. With a 20-pixel
    // row pageTop is 26, and a client area 300 high leaves 274 for the page.
    for (int i = 0; i < m_tabWnds.GetSize(); ++i) {
        CWnd* page = m_tabWnds[i];
        if (page && ::IsWindow(page->m_hWnd))
            page->MoveWindow(client.left, pageTop, client.Width(), client.bottom - pageTop, TRUE);
    }
}

void CZynTabSwitchBaseWnd::OnSelchange(NMHDR* /*header*/, LRESULT* result) {
    const int selected = m_pTabCtrl ? m_pTabCtrl->GetCurSel() : -1;
    if (selected < 0) return;
    _changeTab(static_cast<unsigned>(selected));
    onTabChanged(selected);
    if (result) *result = 0;
}

void CZynTabSwitchBaseWnd::OnSize(UINT /*type*/, int /*cx*/, int /*cy*/) {
    if (!m_bCreated) return;
    _layout();
    Invalidate(TRUE);
}

void CZynTabSwitchBaseWnd::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    const int row = rowHeight();
    dc.FillSolidRect(client.left, row, client.Width(), kPageGap, GetSysColor(COLOR_BTNFACE));
}

BOOL CZynTabSwitchBaseWnd::OnEraseBkgnd(CDC* dc) { return CWnd::OnEraseBkgnd(dc); }

void CZynTabSwitchBaseWnd::OnDestroy() {
    CWnd::OnDestroy();
    _destroyWnd();
}

// The table owns what createTabWnd returned, so a page must come from new and must not delete
// itself. Slots of tabs never opened are null, which delete accepts.
void CZynTabSwitchBaseWnd::_destroyWnd() {
    for (int i = 0; i < m_tabWnds.GetSize(); ++i) delete m_tabWnds[i];
    m_tabWnds.RemoveAll();
}
