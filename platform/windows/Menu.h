// CMenu: menus built in code or loaded from the resources, as data: items with ids, texts,
// grayed, disabled and checked states, separators and pop-ups, addressed by command or by
// position (MF_BYPOSITION). TrackPopupMenu runs the pick from the script: the script
// picks a command or cancels; a grayed or disabled item cannot be picked; with
// TPM_RETURNCMD the pick is returned, otherwise it reaches the owner as WM_COMMAND. The
// menu as shown is kept for tests (zynLastTrackedMenu).
#pragma once

#include "platform/windows/Wnd.h"

#include <vector>

constexpr UINT MF_INSERT = 0x0;
constexpr UINT MF_CHANGE = 0x80;
constexpr UINT MF_APPEND = 0x100;
constexpr UINT MF_DELETE = 0x200;
constexpr UINT MF_REMOVE = 0x1000;
constexpr UINT MF_BYCOMMAND = 0x0;
constexpr UINT MF_BYPOSITION = 0x400;
constexpr UINT MF_SEPARATOR = 0x800;
constexpr UINT MF_ENABLED = 0x0;
constexpr UINT MF_GRAYED = 0x1;
constexpr UINT MF_DISABLED = 0x2;
constexpr UINT MF_UNCHECKED = 0x0;
constexpr UINT MF_CHECKED = 0x8;
constexpr UINT MF_STRING = 0x0;
constexpr UINT MF_BITMAP = 0x4;
constexpr UINT MF_OWNERDRAW = 0x100;
constexpr UINT MF_POPUP = 0x10;
constexpr UINT MF_MENUBARBREAK = 0x20;
constexpr UINT MF_MENUBREAK = 0x40;
constexpr UINT MF_HILITE = 0x80;
constexpr UINT MF_DEFAULT = 0x1000;
constexpr UINT MF_MOUSESELECT = 0x8000;
constexpr UINT MFT_RADIOCHECK = 0x200;
constexpr UINT TPM_LEFTBUTTON = 0x0;
constexpr UINT TPM_RIGHTBUTTON = 0x2;
constexpr UINT TPM_LEFTALIGN = 0x0;
constexpr UINT TPM_CENTERALIGN = 0x4;
constexpr UINT TPM_RIGHTALIGN = 0x8;
constexpr UINT TPM_TOPALIGN = 0x0;
constexpr UINT TPM_VCENTERALIGN = 0x10;
constexpr UINT TPM_BOTTOMALIGN = 0x20;
constexpr UINT TPM_NONOTIFY = 0x80;
constexpr UINT TPM_RETURNCMD = 0x100;
// GetMenuState's answer for an item that is not there.
constexpr UINT ZYN_MENU_NO_ITEM = 0xFFFFFFFF;

struct ZynMenuItem {
    UINT id = 0;
    CString text;
    UINT flags = 0;            // MF_GRAYED, MF_DISABLED, MF_CHECKED, MF_SEPARATOR, MF_POPUP, ...
    HMENU popup = nullptr;
    std::uintptr_t data = 0;
};

// A menu as TrackPopupMenu showed it: its items (pop-ups expanded) and what came of it.
struct ZynTrackedMenu {
    struct Item {
        UINT id;
        CString text;
        UINT flags;
        int depth;
    };
    std::vector<Item> items;
    UINT flags = 0;
    CPoint point;
    HWND owner = nullptr;
    UINT picked = 0;
};

class CMenu : public CObject {
public:
    CMenu() = default;
    ~CMenu() override;
    CMenu(const CMenu&) = delete;
    CMenu& operator=(const CMenu&) = delete;

    HMENU m_hMenu = nullptr;
    HMENU GetSafeHmenu() const { return m_hMenu; }
    operator HMENU() const { return m_hMenu; }
    static CMenu* FromHandle(HMENU hMenu);
    BOOL Attach(HMENU hMenu);
    HMENU Detach();

    BOOL CreateMenu();
    BOOL CreatePopupMenu();
    // From the resources' menu template; pop-ups become sub-menus.
    BOOL LoadMenu(UINT nIDResource);
    BOOL DestroyMenu();

    BOOL AppendMenu(UINT nFlags, UINT_PTR nIDNewItem = 0, LPCTSTR lpszNewItem = nullptr);
    BOOL InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem = 0, LPCTSTR lpszNewItem = nullptr);
    BOOL ModifyMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem = 0, LPCTSTR lpszNewItem = nullptr);
    // Takes the item out; a pop-up stays alive (RemoveMenu) or goes with it (DeleteMenu).
    BOOL RemoveMenu(UINT nPosition, UINT nFlags);
    BOOL DeleteMenu(UINT nPosition, UINT nFlags);
    // The previous state (MF_ENABLED, MF_GRAYED, MF_DISABLED), or -1 for no such item.
    UINT EnableMenuItem(UINT nIDEnableItem, UINT nEnable);
    // The previous check state, or -1 for no such item.
    UINT CheckMenuItem(UINT nIDCheckItem, UINT nCheck);
    BOOL CheckMenuRadioItem(UINT nIDFirst, UINT nIDLast, UINT nIDItem, UINT nFlags);
    UINT GetMenuState(UINT nID, UINT nFlags) const;
    int GetMenuItemCount() const;
    UINT GetMenuItemID(int nPos) const;
    int GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const;
    int GetMenuString(UINT nIDItem, LPTSTR lpString, int nMaxCount, UINT nFlags) const;
    CMenu* GetSubMenu(int nPos) const;
    BOOL SetDefaultItem(UINT uItem, BOOL fByPos = FALSE);
    UINT GetDefaultItem(UINT gmdiFlags, BOOL fByPos = FALSE) const;
    BOOL SetMenuItemData(UINT nItem, std::uintptr_t data, BOOL byPosition = FALSE);
    std::uintptr_t GetMenuItemData(UINT nItem, BOOL byPosition = FALSE) const;

    // The pick (TPM_RETURNCMD) or whether a command was picked; 0 when cancelled.
    BOOL TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT lpRect = nullptr);
    // The items of this menu.
    const std::vector<ZynMenuItem>* zynItems() const;

private:
    bool owned_ = false;
};

BOOL DestroyMenu(HMENU hMenu);
BOOL IsMenu(HMENU hMenu);
HINSTANCE AfxFindResourceHandle(LPCTSTR lpszName, LPCTSTR lpszType);
constexpr LPCTSTR RT_MENU = u"#4";
const ZynTrackedMenu& zynLastTrackedMenu();
// Menus alive, for tests that check nothing leaks.
int zynLiveMenuCount();
