/*
 * Keeps menus as plain data in one process-wide table keyed by handle, and builds CMenu and the
 * free menu functions on top of it. A CMenu holds a handle and an ownership flag; item operations
 * look the handle up when called, so a handle whose menu is gone ends in a failure result. Pop-ups
 * are menus of their own, linked from an item by handle. Tracking a menu lets the owner prepare
 * it, snapshots its items, takes one step from the script and reports the pick by return value or
 * message.
 */
#include "platform/windows/Menu.h"

#include "platform/windows/ProcessState.h"
#include "platform/windows/Resources.h"
#include "platform/windows/Script.h"

#include <map>
#include <memory>

namespace {

struct MenuData {
    std::vector<ZynMenuItem> items;
    bool popup = false;
    // A position in items, not a command id; 0xFFFFFFFF means no default.
    UINT defaultItem = 0xFFFFFFFF;
    // Made by the first FromHandle and reused, so repeated calls give the same pointer for as long
    // as the menu lives.
    std::unique_ptr<CMenu> temporary;  // FromHandle's wrapper
};

struct MenuTable {
    std::map<std::uintptr_t, std::unique_ptr<MenuData>> menus;
    // resetMenus leaves this counter alone, so a handle kept from before a reset does not match a
    // menu made after it.
    std::uintptr_t next = 1;
    ZynTrackedMenu last;
};

// Never destroyed: menus alive at exit must not be torn down after their wrappers.
MenuTable& table() {
    static MenuTable* t = new MenuTable;
    return *t;
}

// Moves the map out first, so the menus die while the table is already empty. The wrappers'
// handles are cleared because ~CMenu does nothing with a null handle.
void resetMenus() {
    auto menus = std::move(table().menus);
    table().menus.clear();
    table().last = ZynTrackedMenu();
    for (auto& [h, d] : menus)
        if (d->temporary) d->temporary->m_hMenu = nullptr;
}

// Null for an unknown or destroyed handle. The pointer is borrowed: it stays good while other
// menus come and go, but not past the end of this one.
MenuData* data(HMENU h) {
    auto it = table().menus.find(zynIndexFromHandle(h));
    return it == table().menus.end() ? nullptr : it->second.get();
}

HMENU make(bool popup) {
    ZynProcessState::registerReset(&resetMenus);
    auto d = std::make_unique<MenuData>();
    d->popup = popup;
    HMENU h = zynHandleFromIndex<HMENU>(table().next++);
    table().menus[zynIndexFromHandle(h)] = std::move(d);
    return h;
}

// Takes the entry out of the table before going into the pop-ups, so a menu that reaches itself
// through its own items is not found again and the recursion ends. An unknown handle is ignored.
void destroy(HMENU h) {
    auto it = table().menus.find(zynIndexFromHandle(h));
    if (it == table().menus.end()) return;
    std::unique_ptr<MenuData> d = std::move(it->second);
    table().menus.erase(it);
    for (ZynMenuItem& i : d->items)
        if (i.popup) destroy(i.popup);
    if (d->temporary) d->temporary->m_hMenu = nullptr;
}

// The item by command (searching pop-ups too) or by position; its menu and index.
ZynMenuItem* findItem(HMENU h, UINT which, UINT flags, HMENU* owner = nullptr, size_t* index = nullptr) {
    MenuData* d = data(h);
    if (!d) return nullptr;
    // By position, only h itself is searched. The pointer returned points into the items vector,
    // so inserting or erasing items there invalidates it.
    if (flags & MF_BYPOSITION) {
        if (which >= d->items.size()) return nullptr;
        if (owner) *owner = h;
        if (index) *index = which;
        return &d->items[which];
    }
    // Depth first, in item order, and the first match wins: with a pop-up holding id 5 followed by
    // a plain item 5, the one in the pop-up is found.
    for (size_t i = 0; i < d->items.size(); ++i) {
        ZynMenuItem& item = d->items[i];
        if (!(item.flags & MF_POPUP) && !(item.flags & MF_SEPARATOR) && item.id == which) {
            if (owner) *owner = h;
            if (index) *index = i;
            return &item;
        }
        if (item.popup)
            if (ZynMenuItem* found = findItem(item.popup, which, flags, owner, index)) return found;
    }
    return nullptr;
}

ZynMenuItem makeItem(UINT flags, UINT_PTR id, LPCTSTR text) {
    ZynMenuItem item;
    // Drops the bits that say how the call addresses an item or what it does, keeping the state:
    // MF_BYPOSITION | MF_GRAYED (0x401) is stored as 0x1.
    item.flags = flags & ~(MF_BYPOSITION | MF_CHANGE | MF_APPEND | MF_DELETE | MF_REMOVE);
    if (flags & MF_POPUP) item.popup = zynHandleFromIndex<HMENU>(id);
    else item.id = static_cast<UINT>(id);
    // For a bitmap or owner-drawn item the text argument need not point to a string, so it must
    // not be read as one.
    if (text && !(flags & (MF_SEPARATOR | MF_BITMAP | MF_OWNERDRAW))) item.text = text;
    return item;
}

// Each MF_POPUP template item becomes a separate menu in the table, built completely before the
// item that links to it is added.
HMENU build(const std::vector<ZynMenuTemplateItem>& items, bool popup) {
    HMENU h = make(popup);
    for (const ZynMenuTemplateItem& t : items) {
        ZynMenuItem item;
        item.id = t.id;
        item.text = t.text;
        item.flags = t.flags;
        if (t.flags & MF_POPUP) item.popup = build(t.children, true);
        data(h)->items.push_back(item);
    }
    return h;
}

void flatten(HMENU h, int depth, std::vector<ZynTrackedMenu::Item>& out) {
    MenuData* d = data(h);
    // The depth limit ends the walk for a menu that contains itself; levels 0 to 16 are listed.
    if (!d || depth > 16) return;
    for (const ZynMenuItem& i : d->items) {
        out.push_back({i.id, i.text, i.flags, depth});
        if (i.popup) flatten(i.popup, depth + 1, out);
    }
}

}  // namespace

// Wrappers from FromHandle start with owned_ false, so their end does not destroy the menu.
CMenu::~CMenu() {
    if (owned_ && m_hMenu) DestroyMenu();
}

// The wrapper belongs to the menu: callers must not delete it or keep it after the menu is
// destroyed.
CMenu* CMenu::FromHandle(HMENU h) {
    MenuData* d = data(h);
    if (!d) return nullptr;
    if (!d->temporary) {
        d->temporary = std::make_unique<CMenu>();
        d->temporary->m_hMenu = h;
    }
    return d->temporary.get();
}

// Takes ownership of a live menu, and refuses if this object already holds one, which would
// otherwise be lost.
BOOL CMenu::Attach(HMENU h) {
    if (m_hMenu || !data(h)) return FALSE;
    m_hMenu = h;
    owned_ = true;
    return TRUE;
}

// Gives up ownership too: the menu stays in the table until something destroys it by handle.
HMENU CMenu::Detach() {
    HMENU h = m_hMenu;
    m_hMenu = nullptr;
    owned_ = false;
    return h;
}

BOOL CMenu::CreateMenu() {
    if (m_hMenu) return FALSE;
    m_hMenu = make(false);
    owned_ = true;
    return TRUE;
}

BOOL CMenu::CreatePopupMenu() {
    if (m_hMenu) return FALSE;
    m_hMenu = make(true);
    owned_ = true;
    return TRUE;
}

HINSTANCE AfxFindResourceHandle(LPCTSTR, LPCTSTR) { return zynHandleFromIndex<HINSTANCE>(1); }

BOOL CMenu::LoadMenu(UINT id) {
    if (m_hMenu) return FALSE;
    // The resource module is the one the resources were loaded into.
    if (!AfxFindResourceHandle(nullptr, RT_MENU)) return FALSE;
    const ZynMenuTemplate* t = ZynResources::findMenu(id);
    if (!t) return FALSE;
    m_hMenu = build(t->items, false);
    owned_ = true;
    return TRUE;
}

BOOL CMenu::DestroyMenu() {
    if (!m_hMenu) return FALSE;
    HMENU h = m_hMenu;
    // When this object is the menu's own wrapper, destroying the menu deletes it. The members are
    // therefore cleared first, and nothing here touches them after the call.
    m_hMenu = nullptr;
    owned_ = false;
    return ::DestroyMenu(h);
}

BOOL DestroyMenu(HMENU h) {
    if (!data(h)) return FALSE;
    destroy(h);
    return TRUE;
}

BOOL IsMenu(HMENU h) { return data(h) != nullptr; }

BOOL CMenu::AppendMenu(UINT flags, UINT_PTR id, LPCTSTR text) {
    MenuData* d = data(m_hMenu);
    // With MF_POPUP, id carries a menu handle, which must be live. Destroying this menu later
    // destroys that one too; a CMenu that still owns the pop-up should be detached, or its
    // destructor leaves the item with a dead handle.
    if (!d || ((flags & MF_POPUP) && !data(zynHandleFromIndex<HMENU>(id)))) return FALSE;
    d->items.push_back(makeItem(flags, id, text));
    return TRUE;
}

BOOL CMenu::InsertMenu(UINT position, UINT flags, UINT_PTR id, LPCTSTR text) {
    MenuData* d = data(m_hMenu);
    if (!d || ((flags & MF_POPUP) && !data(zynHandleFromIndex<HMENU>(id)))) return FALSE;
    // The end is the fallback: with 3 items, position 1 inserts at 1, while 7 or 0xFFFFFFFF
    // appends at 3. A command id that is not found also appends to this menu.
    size_t at = d->items.size();
    HMENU owner = m_hMenu;
    if (flags & MF_BYPOSITION) {
        if (position != 0xFFFFFFFF && position < d->items.size()) at = position;
    } else if (findItem(m_hMenu, position, 0, &owner, &at)) {
        // The item found may sit in a pop-up; the new one goes before it, in that same pop-up.
        d = data(owner);
    }
    d->items.insert(d->items.begin() + static_cast<std::ptrdiff_t>(at), makeItem(flags, id, text));
    return TRUE;
}

// Replaces the whole item, so its data value returns to 0 and its check and gray states come from
// flags alone.
BOOL CMenu::ModifyMenu(UINT position, UINT flags, UINT_PTR id, LPCTSTR text) {
    ZynMenuItem* item = findItem(m_hMenu, position, flags);
    if (!item) return FALSE;
    *item = makeItem(flags, id, text);
    return TRUE;
}

BOOL CMenu::RemoveMenu(UINT position, UINT flags) {
    HMENU owner = nullptr;
    size_t index = 0;
    if (!findItem(m_hMenu, position, flags, &owner, &index)) return FALSE;
    auto& items = data(owner)->items;
    items.erase(items.begin() + static_cast<std::ptrdiff_t>(index));
    return TRUE;
}

BOOL CMenu::DeleteMenu(UINT position, UINT flags) {
    HMENU owner = nullptr;
    size_t index = 0;
    ZynMenuItem* item = findItem(m_hMenu, position, flags, &owner, &index);
    if (!item) return FALSE;
    // Read before the erase, which invalidates item.
    HMENU popup = item->popup;
    auto& items = data(owner)->items;
    items.erase(items.begin() + static_cast<std::ptrdiff_t>(index));
    if (popup) ::DestroyMenu(popup);
    return TRUE;
}

UINT CMenu::EnableMenuItem(UINT which, UINT enable) {
    ZynMenuItem* item = findItem(m_hMenu, which, enable);
    if (!item) return 0xFFFFFFFF;
    UINT old = item->flags & (MF_GRAYED | MF_DISABLED);
    // Only the two enable bits change: flags 0x9 (checked, grayed) with MF_ENABLED returns 0x1 and
    // leaves 0x8.
    item->flags = (item->flags & ~(MF_GRAYED | MF_DISABLED)) | (enable & (MF_GRAYED | MF_DISABLED));
    return old;
}

UINT CMenu::CheckMenuItem(UINT which, UINT check) {
    ZynMenuItem* item = findItem(m_hMenu, which, check);
    if (!item) return 0xFFFFFFFF;
    UINT old = item->flags & MF_CHECKED;
    item->flags = (item->flags & ~MF_CHECKED) | (check & MF_CHECKED);
    return old;
}

BOOL CMenu::CheckMenuRadioItem(UINT first, UINT last, UINT which, UINT flags) {
    bool found = false;
    // Guards against wrap-around when last is the highest UINT. Ids missing from the menu are
    // skipped; for 10 to 12 with 11 chosen, 10 and 12 lose their check and 11 gains 0x208.
    for (UINT id = first; id <= last && id >= first; ++id) {
        ZynMenuItem* item = findItem(m_hMenu, id, flags);
        if (!item) continue;
        if (id == which) {
            item->flags |= MF_CHECKED | MFT_RADIOCHECK;
            found = true;
        } else {
            item->flags &= ~MF_CHECKED;
        }
        if (id == last) break;
    }
    return found;
}

UINT CMenu::GetMenuState(UINT which, UINT flags) const {
    const ZynMenuItem* item = findItem(m_hMenu, which, flags);
    if (!item) return ZYN_MENU_NO_ITEM;
    if (item->popup) {
        MenuData* sub = data(item->popup);
        UINT count = sub ? static_cast<UINT>(sub->items.size()) : 0;
        // A pop-up answers with its item count above the low byte: 3 items and no other state give
        // 0x310.
        return (count << 8) | (item->flags & 0xFF) | MF_POPUP;
    }
    return item->flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_SEPARATOR | MF_MENUBREAK | MF_MENUBARBREAK | MF_HILITE | MF_OWNERDRAW);
}

int CMenu::GetMenuItemCount() const {
    MenuData* d = data(m_hMenu);
    return d ? static_cast<int>(d->items.size()) : -1;
}

UINT CMenu::GetMenuItemID(int pos) const {
    MenuData* d = data(m_hMenu);
    if (!d || pos < 0 || static_cast<size_t>(pos) >= d->items.size()) return 0;
    const ZynMenuItem& item = d->items[static_cast<size_t>(pos)];
    // A pop-up has no command, so it answers 0xFFFFFFFF; a separator or a bad position answers 0.
    if (item.popup) return 0xFFFFFFFF;
    return item.flags & MF_SEPARATOR ? 0 : item.id;
}

int CMenu::GetMenuString(UINT which, CString& out, UINT flags) const {
    const ZynMenuItem* item = findItem(m_hMenu, which, flags);
    out = item ? item->text : CString();
    return out.GetLength();
}

int CMenu::GetMenuString(UINT which, LPTSTR buffer, int maxCount, UINT flags) const {
    CString s;
    GetMenuString(which, s, flags);
    // Without a usable buffer the answer is the full length, without the terminator, so a caller
    // can size one.
    if (!buffer || maxCount <= 0) return s.GetLength();
    // Leaves room for the terminator: "Open" with maxCount 4 yields "Ope" and returns 3.
    int n = std::min(maxCount - 1, s.GetLength());
    std::copy_n(s.GetString(), n, buffer);
    buffer[n] = 0;
    return n;
}

CMenu* CMenu::GetSubMenu(int pos) const {
    MenuData* d = data(m_hMenu);
    if (!d || pos < 0 || static_cast<size_t>(pos) >= d->items.size()) return nullptr;
    HMENU sub = d->items[static_cast<size_t>(pos)].popup;
    return sub ? FromHandle(sub) : nullptr;
}

BOOL CMenu::SetDefaultItem(UINT item, BOOL byPos) {
    MenuData* d = data(m_hMenu);
    if (!d) return FALSE;
    if (item == 0xFFFFFFFF) {
        d->defaultItem = item;
        return TRUE;
    }
    size_t index = 0;
    HMENU owner = nullptr;
    // findItem also looks into pop-ups, but the default must be an item of this very menu, since
    // only an index is stored.
    if (!findItem(m_hMenu, item, byPos ? MF_BYPOSITION : 0, &owner, &index) || owner != m_hMenu) return FALSE;
    d->defaultItem = static_cast<UINT>(index);
    return TRUE;
}

UINT CMenu::GetDefaultItem(UINT, BOOL byPos) const {
    MenuData* d = data(m_hMenu);
    // The range check also covers 0xFFFFFFFF, the value for no default.
    if (!d || d->defaultItem >= d->items.size()) return 0xFFFFFFFF;
    return byPos ? d->defaultItem : d->items[d->defaultItem].id;
}

BOOL CMenu::SetMenuItemData(UINT which, std::uintptr_t value, BOOL byPosition) {
    ZynMenuItem* item = findItem(m_hMenu, which, byPosition ? MF_BYPOSITION : 0);
    if (!item) return FALSE;
    item->data = value;
    return TRUE;
}

// 0 can mean either a missing item or a stored 0.
std::uintptr_t CMenu::GetMenuItemData(UINT which, BOOL byPosition) const {
    const ZynMenuItem* item = findItem(m_hMenu, which, byPosition ? MF_BYPOSITION : 0);
    return item ? item->data : 0;
}

const std::vector<ZynMenuItem>* CMenu::zynItems() const {
    MenuData* d = data(m_hMenu);
    return d ? &d->items : nullptr;
}

BOOL CMenu::TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, LPCRECT) {
    if (!data(m_hMenu) || !owner || !IsWindow(owner->m_hWnd)) return FALSE;
    // Kept as a handle because the messages below run the owner's code, which may destroy the
    // window; it is tested with IsWindow again before later messages.
    HWND ownerHandle = owner->m_hWnd;
    bool notify = !(flags & TPM_NONOTIFY);
    ZynTrackedMenu shown;
    shown.flags = flags;
    shown.point = CPoint(x, y);
    shown.owner = ownerHandle;
    if (notify) ::SendMessage(ownerHandle, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(m_hMenu), 0);
    // The owner's handler may have destroyed the menu.
    if (!data(m_hMenu)) return FALSE;
    // The menu as shown is the one after the owner prepared it.
    flatten(m_hMenu, 0, shown.items);
    UINT picked = 0;
    ZynStep step;
    // No step, or one of another kind, counts as a cancel and leaves picked at 0.
    if (ZynScript::nextMenuStep(step) && step.kind == ZynStepKind::MenuPick) {
        const ZynMenuItem* item = findItem(m_hMenu, step.code, 0);
        if (!item) {
            ZynScript::noteUnapplied(step, u"not in the menu");
        } else if (item->flags & (MF_GRAYED | MF_DISABLED)) {
            ZynScript::noteUnapplied(step, u"grayed");
        } else {
            picked = item->id;
            if (notify && IsWindow(ownerHandle))
                ::SendMessage(ownerHandle, WM_MENUSELECT, MAKEWPARAM(static_cast<WORD>(picked), static_cast<WORD>(item->flags & 0xFFFF)),
                              reinterpret_cast<LPARAM>(m_hMenu));
        }
    }
    // The menu closes: its owner hears of it as a selection of nothing.
    if (notify && IsWindow(ownerHandle)) ::SendMessage(ownerHandle, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
    shown.picked = picked;
    // Recorded before either way of reporting, so the snapshot is there for cancelled and returned
    // picks too.
    table().last = shown;
    if (flags & TPM_RETURNCMD) return static_cast<BOOL>(picked);
    // Posted, not sent, so the command's handler runs after this call has returned.
    if (picked && IsWindow(ownerHandle)) ::PostMessage(ownerHandle, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(picked), 0), 0);
    return picked != 0;
}

const ZynTrackedMenu& zynLastTrackedMenu() { return table().last; }

// Pop-ups count as menus of their own.
int zynLiveMenuCount() { return static_cast<int>(table().menus.size()); }
