// CZynTabSwitchBaseWnd: a child window with a strip of tabs along its top and, below it, one
// page window per tab, of which only the selected one is visible. Pages are made the first
// time their tab is chosen and live until the window is destroyed. The host's subclasses
// give the tabs, their captions, the first tab and the pages, and are told when a page is
// shown or hidden and when the user picks another tab.
#pragma once

#include "platform/windows/Arrays.h"
#include "platform/windows/CString.h"
#include "platform/windows/MessageMap.h"
#include "platform/windows/Wnd.h"

class CTabCtrl;

class CZynTabSwitchBaseWnd : public CWnd {
public:
    // The tab control's id among this window's children.
    static constexpr UINT kTabCtrlId = 2000;
    // The gap between the tab row and the pages.
    static constexpr int kPageGap = 6;
    // Captions are handed over through a buffer of this many characters (NUL included).
    static constexpr int kCaptionBuffer = 256;

    CZynTabSwitchBaseWnd();
    ~CZynTabSwitchBaseWnd() override;

    // The subclass's part, in this order.
    virtual CString getTabText(int index) = 0;
    // Makes the page of the tab as a child of this window; null when it cannot.
    virtual CWnd* createTabWnd(int index) = 0;
    virtual int getTabCount() = 0;
    virtual int getInitialTab() = 0;
    virtual void onShowTabWnd(CWnd* page, int index, bool shown) = 0;
    virtual void onTabChanged(int index) = 0;

protected:
    // The tab control's selection; 0 before it exists.
    unsigned _getCurTabCurSel() const;
    // The page of a tab, null until made; an index outside the table throws
    // CInvalidArgException.
    CWnd* _getWnd(unsigned index) const;

    int OnCreate(LPCREATESTRUCT create);
    void OnDestroy();
    void OnSize(UINT type, int cx, int cy);
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* dc);
    void OnSelchange(NMHDR* header, LRESULT* result);

    CTypedPtrArray<CPtrArray, CWnd*> m_tabWnds;
    CTabCtrl* m_pTabCtrl = nullptr;
    bool m_bCreated = false;
    bool m_bTabsOnTop = true;

    DECLARE_MESSAGE_MAP()

private:
    void _setupTabCtrl();
    void _changeTab(unsigned index);
    void _layout();
    void _destroyWnd();
    // The height of the tab row: tab 0's rectangle, 0 without tabs.
    int rowHeight() const;
};
