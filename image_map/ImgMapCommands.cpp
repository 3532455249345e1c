// The image-map dialog's area commands: new shapes, copies, numeric coordinates, moving
// rows, the link attributes through the host's element dialog, removing the existing map,
// and the list's pop-up menu (with the editing menu merged in) by mouse or Shift+F10.
#include "image_map/ImgMap.h"

#include "image_map/CoordStrings.h"
#include "image_map/ImgMapDel.h"
#include "image_map/ImgMapValueDlg.h"
#include "platform/dom/Document.h"
#include "platform/dom/Element.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/domutil/DomUtBase.h"
#include "platform/domutil/DomUtBaseCore.h"
#include "platform/host/CZynCoreAdapterIF.h"
#include "platform/toolkit/ListColumnAccUtil.h"
#include "platform/windows/Menu.h"
#include "platform/windows/Resources.h"
#include "platform/windows/UiHandler.h"

namespace {

// Handlers for the dialog's buttons and menus, working mainly on the selected list row. A row
// holds the shape label, coordinates, TARGET, HREF and ALT in columns 0 to 4, and its AREA
// element, or null, as item data. The coordinate texts are also kept in theImgMapList, so adding
// or editing a shape has to change both. The spin button and the forward and backward commands
// meet in moveListItem, and both ways of opening the pop-up meet in trackPopupMenuForList.
constexpr const char16_t* kNewPoly = u"0,0,50,0,50,50,0,50";
constexpr const char16_t* kNewBox = u"0,0,50,50";
constexpr const char16_t* kTypeClient = u"CSIM";
constexpr int kAreaElement = 6;  // the AREA kind of the DOM's element ids

}  // namespace

// Cuts at the last slash of either kind: "maps/a.map" gives folder "maps" and name "a.map".
// Without a slash the folder is emptied and the whole path is the name; "maps/" leaves no name, so
// the whole path is returned there too. folder must not be the same object as path, because it is
// written before path is read again.
CString SplitFileName(const CString& path, CString& folder) {
    const int slash = std::max(path.ReverseFind(u'\\'), path.ReverseFind(u'/'));
    folder = slash < 0 ? CString() : path.Left(slash);
    CString name = slash < 0 ? CString() : path.Mid(slash + 1);
    if (name.IsEmpty()) name = path;
    return name;
}

bool CZynImgMap::isShapeLabel(const CString& label) const {
    return label.CompareNoCase(m_strCircleLabel.GetString()) == 0 ||
           label.CompareNoCase(m_strRectLabel.GetString()) == 0 ||
           label.CompareNoCase(m_strPolyLabel.GetString()) == 0;
}

// A kind other than these three adds nothing.
void CZynImgMap::addToStore(int kind, const CString& text) {
    if (kind == IMGMAP_KIND_RECT) theImgMapList.AddRect(text);
    else if (kind == IMGMAP_KIND_CIRCLE) theImgMapList.AddCircle(text);
    else if (kind == IMGMAP_KIND_POLY) theImgMapList.AddPoly(text);
}

// ---- New shapes and copies.

BOOL CZynImgMap::OnMenuitemNew(UINT id) {
    // Any id other than the polygon and circle commands makes a rectangle.
    const int kind = id == kCommandNewPoly ? IMGMAP_KIND_POLY : id == kCommandNewCircle ? IMGMAP_KIND_CIRCLE
                                                                                        : IMGMAP_KIND_RECT;
    // A circle is kept as four numbers like a rectangle, so both start from the same box.
    const CString text = kind == IMGMAP_KIND_POLY ? kNewPoly : kNewBox;
    addToStore(kind, text);
    int pos = 0;
    modifyAddPos(pos);
    AddListItem(pos, GetRowLabel(kind), text, CString(), CString(), CString(), nullptr, 1);
    return TRUE;
}

// The copy takes over the shape but not the links: its link columns are empty and its item data is
// null, so _configUrl makes an AREA for it when first needed.
void CZynImgMap::OnMenuitemCopy() {
    const int row = selectedRow();
    if (row < 0) return;
    const CString label = m_list.GetItemText(row, 0);
    // The default row stands for the rest of the picture; there is only ever one.
    if (!isShapeLabel(label)) return;
    CString text = m_list.GetItemText(row, 1);
    // Seven pixels right and down keep the copy from hiding its original: a rectangle "0,0,50,50"
    // becomes "7,7,57,57" on a large enough canvas.
    if (!text.IsEmpty()) text = MoveFig(label, text, 7);
    addToStore(kindOfLabel(label), text);
    int pos = 0;
    modifyAddPos(pos);
    AddListItem(pos, label, text, CString(), CString(), CString(), nullptr, 1);
}

void CZynImgMap::OnImgmapButtonCopy() { OnMenuitemCopy(); }

// ---- Numeric coordinates.

void CZynImgMap::OnMenuitemEditpos() {
    // The store is searched by text, so each branch looks up the old coordinates before the edit
    // changes them. Deleting and inserting at the same index keeps the shape's place in the store.
    // When the old text is not found, the list row alone takes the new value.
    const int row = selectedRow();
    if (row < 0) return;
    const CString label = m_list.GetItemText(row, 0);
    CString text = m_list.GetItemText(row, 1);
    const CString old = text;
    if (label.CompareNoCase(m_strPolyLabel.GetString()) == 0) {
        const int index = theImgMapList.FindPoly(-1, old);
        EditPolygonPosition(text);
        if (index >= 0) {
            theImgMapList.DeletePoly(index);
            theImgMapList.InsertPoly(index, text);
        }
    } else if (label.CompareNoCase(m_strCircleLabel.GetString()) == 0) {
        const int index = theImgMapList.FindCircle(-1, old);
        EditCirclePosition(text);
        if (index >= 0) {
            theImgMapList.DeleteCircle(index);
            theImgMapList.InsertCircle(index, text);
        }
    } else if (label.CompareNoCase(m_strRectLabel.GetString()) == 0) {
        const int index = theImgMapList.FindRect(-1, old);
        EditRectPosition(text);
        if (index >= 0) {
            theImgMapList.DeleteRect(index);
            theImgMapList.InsertRect(index, text);
        }
    } else {
        // The default row has no shape to edit, so the row and the selection stay as they are.
        return;
    }
    m_list.SetItemText(row, 1, text.GetString());
    ResetSelectInList();
    selectRow(row);
}

// ---- Moving rows.

void CZynImgMap::moveListItem(int dir) {
    const int row = selectedRow();
    // The last row is taken to be the default row, which shapes must not pass. With 4 rows the
    // limit downwards is 2: row 1 may move to 2, but rows 2 and 3 stay.
    const int limit = dir < 0 ? 0 : m_list.GetItemCount() - 2;
    if (row < 0 || row == limit || (dir > 0 && row > limit)) return;
    const int other = row + (dir < 0 ? -1 : 1);
    for (int column = 0; column < 5; ++column) {
        const CString mine = m_list.GetItemText(row, column);
        m_list.SetItemText(row, column, m_list.GetItemText(other, column).GetString());
        m_list.SetItemText(other, column, mine.GetString());
    }
    // The item data has to travel with the texts, or the row would edit the AREA element of its
    // neighbour.
    const std::uintptr_t data = m_list.GetItemData(row);
    m_list.SetItemData(row, m_list.GetItemData(other));
    m_list.SetItemData(other, data);
    ResetSelectInList();
    selectRow(other);
    m_list.EnsureVisible(other, FALSE);
    drawCurrentsize(0);
}

void CZynImgMap::OnDeltaposImgmapSpinUpdown(NMHDR* pNMHDR, LRESULT* pResult) {
    const auto* updown = reinterpret_cast<const NMUPDOWN*>(pNMHDR);
    // A positive delta moves the row down, any other up.
    if (m_bCanReorder && updown) moveListItem(updown->iDelta > 0 ? 1 : -1);
    if (pResult) *pResult = 0;
}

// Reuses the spin handler, so the m_bCanReorder test holds here as well. Passing the address of
// hdr works because it is the first member of NMUPDOWN, and iDelta is the one field the handler
// reads.
void CZynImgMap::OnMenuitemBringForward() {
    NMUPDOWN updown;
    updown.iDelta = -1;
    LRESULT result = 0;
    OnDeltaposImgmapSpinUpdown(&updown.hdr, &result);
}

void CZynImgMap::OnMenuitemSendBackward() {
    NMUPDOWN updown;
    updown.iDelta = 1;
    LRESULT result = 0;
    OnDeltaposImgmapSpinUpdown(&updown.hdr, &result);
}

// ---- Link attributes.

void CZynImgMap::_configUrl(bool focusSelectTool) {
    const int row = selectedRow();
    if (row >= 0) {
        auto* area = reinterpret_cast<Element*>(m_list.GetItemData(row));
        bool made = false;
        if (!area && m_pDocument) {
            // A row without an element gets a new one for the dialog; made records that it belongs
            // to this call until the row takes it over.
            area = m_pDocument->createDefElement(kAreaElement);
            made = area != nullptr;
        }
        CString target = m_list.GetItemText(row, 2);
        CString href = m_list.GetItemText(row, 3);
        CString alt = m_list.GetItemText(row, 4);
        if (area) {
            // The row's texts go into the element first, so the dialog starts from what the list
            // shows.
            DomUtBaseCore::setOrRemoveAttr(area, u"TARGET", target.GetString());
            DomUtBaseCore::setOrRemoveAttr(area, u"HREF", href.GetString());
            DomUtBaseCore::setOrRemoveAttr(area, u"ALT", alt.GetString());
        }
        if (alt.IsEmpty() && ::IsWindow(m_editAlt.m_hWnd)) {
            m_editAlt.SetWindowText(u"");
            m_editAlt.UpdateWindow();
        }
        // Without an element or a host the answer is 0, which is handled like a cancelled dialog.
        const int answer = area && m_pAdapter ? m_pAdapter->openElementDialog(area, nullptr) : 0;
        if (answer == 1) {
            // From here the row refers to the new element, so later calls reuse it.
            if (made) setItemDataToList(row, area, nullptr);
            target = area->getAttribute(u"TARGET").c_str();
            href = area->getAttribute(u"HREF").c_str();
            alt = area->getAttribute(u"ALT").c_str();
        } else if (made) {
            // Not accepted: the new element is deleted again, and the row keeps the link texts
            // read before the dialog.
            DomUtBase(m_pDocument).deleteNodes(area);
        }
        // The row keeps its own shape; only its link columns come from the element.
        m_list.SetItemText(row, 2, target.GetString());
        m_list.SetItemText(row, 3, href.GetString());
        m_list.SetItemText(row, 4, alt.GetString());
        if (::IsWindow(m_editAlt.m_hWnd)) m_editAlt.SetWindowText(alt.GetString());
        if (::IsWindow(m_list.m_hWnd)) m_list.SetFocus();
    }
    SelectSelButton();
    if (focusSelectTool && ::IsWindow(m_btnSelect.m_hWnd)) m_btnSelect.SetFocus();
    m_nCurTool = IMGMAP_TOOL_SELECT;
    if (m_pCanvas && ::IsWindow(m_pCanvas->m_hWnd)) m_pCanvas->SetTool(m_nCurTool);
    if (row >= 0) selectRow(row);
}

void CZynImgMap::OnImgmapButtonConf() { _configUrl(true); }

void CZynImgMap::OnMenuitemConf() { _configUrl(true); }

void CZynImgMap::OnDblclkImgmapList(NMHDR*, LRESULT* pResult) {
    // A double click does what the properties button would, so it is ignored while that button is
    // disabled. Passing false leaves the focus in the list.
    if (::IsWindow(m_btnProperties.m_hWnd) && m_btnProperties.IsWindowEnabled()) _configUrl(false);
    if (pResult) *pResult = 0;
}

// ---- Removing the existing map.

void CZynImgMap::OnImgmapButtonDelmap() {
    // Runs the removal dialog and, once it answers IDOK, drops what this dialog still remembers of
    // the map.
    UpdateData(TRUE);
    CString type;
    const int selected = m_comboType.GetCurSel();
    // With nothing selected type stays empty, and the rows are then left alone.
    if (selected >= 0) m_comboType.GetLBText(selected, type);
    CZynImgMapDel removal(m_pDocument, m_pImage, m_pAdapter ? m_pAdapter->getParentWnd() : nullptr, m_pAdapter);
    UpdateData(FALSE);
    if (removal.DoModal() != IDOK) return;
    UpdateData(TRUE);
    if (type == kTypeClient) {
        // The AREAs went with their MAP: no row may use or free them again.
        const int count = m_list.GetItemCount();
        for (int row = 0; row < count; ++row) setItemDataToList(row, nullptr, nullptr);
        // The default row is not counted, so it survives: 4 rows with a default give 3 removals.
        const int shapes = count - (findDefaultRow() >= 0 ? 1 : 0);
        for (int i = 0; i < shapes; ++i) {
            ResetSelectInList();
            // Row 0 is deleted each time because the rows below move up; counting upwards would
            // skip every second one.
            selectRow(0);
            OnListchanged();
            OnMenuitemDel();
        }
    }
    if (m_pCanvas && ::IsWindow(m_pCanvas->m_hWnd)) {
        m_pCanvas->Invalidate();
        m_pCanvas->UpdateWindow();
    }
    m_strMapName.Empty();
    m_strOrgMapFileUrl.Empty();
    m_strOrgMapName.Empty();
    m_arrAreas.RemoveAll();
    // The MAP element may just have been deleted, so the pointer must not outlive this step.
    m_pMap = nullptr;
    UpdateData(FALSE);
    OnChangeImgmapEditMapname();
    // Answering no closes the dialog as Cancel does; otherwise it stays open for a new map.
    if (AfxMessageBox(kStringMapRemoved, MB_YESNO | MB_ICONQUESTION, 0) == IDNO) OnCancel();
}

// ---- Menus.

void CZynImgMap::enableMenuItem(CMenu* menu, CWnd* button, UINT id) {
    if (!menu) return;
    const bool enabled = button && ::IsWindow(button->m_hWnd) && button->IsWindowEnabled();
    menu->EnableMenuItem(id, MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
}

void CZynImgMap::OnRclickImgmapList(NMHDR*, LRESULT* pResult) {
    // Set before the early returns, so the result is defined on each path.
    if (pResult) *pResult = 0;
    if (selectedRow() < 0) return;
    CMenu menu;
    if (!menu.LoadMenu(kMenuList)) return;
    CMenu* list = menu.GetSubMenu(0);
    if (!list) return;
    enableMenuItem(list, &m_btnCopy, kCommandCopy);
    enableMenuItem(list, &m_btnDelete, kCommandDelete);
    enableMenuItem(list, &m_btnProperties, kCommandConf);
    CPoint cursor;
    GetCursorPos(&cursor);
    trackPopupMenuForList(list, TPM_LEFTBUTTON, cursor.x, cursor.y, this);
}

void CZynImgMap::OnKeyDownImagemapList(NMHDR* pNMHDR, LRESULT* pResult) {
    const auto* key = reinterpret_cast<const NMLVKEYDOWN*>(pNMHDR);
    // The high bit of GetKeyState means the key is down. With no row selected trackPopupMenu gets
    // a negative row and returns.
    if (key && key->wVKey == VK_F10 && (GetKeyState(VK_SHIFT) & 0x8000) != 0) trackPopupMenu(selectedRow());
    if (pResult) *pResult = 0;
}

void CZynImgMap::trackPopupMenu(int row) {
    if (row < 0) return;
    CRect bounds;
    if (!m_list.GetItemRect(row, &bounds, LVIR_BOUNDS)) return;
    // GetItemRect answers in the list's client coordinates, while the menu is placed in screen
    // coordinates.
    m_list.ClientToScreen(&bounds);
    CMenu menu;
    if (!menu.LoadMenu(kMenuList)) return;
    CMenu* list = menu.GetSubMenu(0);
    if (!list) return;
    enableMenuItem(list, &m_btnCopy, kCommandCopy);
    enableMenuItem(list, &m_btnDelete, kCommandDelete);
    enableMenuItem(list, &m_btnProperties, kCommandConf);
    // The keyboard gives no cursor position, so the middle of the row is used.
    const CPoint centre = bounds.CenterPoint();
    trackPopupMenuForList(list, TPM_LEFTBUTTON, centre.x, centre.y, this);
}

// Inserts the list menu's items into the editing menu just after the coordinates command, then
// shows the result. Gives 0 when the editing menu cannot be loaded.
int CZynImgMap::trackPopupMenuForList(CMenu* listMenu, UINT flags, int x, int y, CWnd* owner) {
    CMenu menu;
    if (!menu.LoadMenu(kMenuEdit)) return 0;
    CMenu* edit = menu.GetSubMenu(0);
    if (!edit) return 0;
    int at = -1;
    for (int i = 0; i < edit->GetMenuItemCount(); ++i)
        if (edit->GetMenuItemID(i) == kCommandEditPos) at = i;
    if (at >= 0 && listMenu) {
        // The position advances with each insertion to keep the items in order: with the command
        // at 2, the separator goes to 3 and the first item to 4.
        UINT position = static_cast<UINT>(at + 1);
        edit->InsertMenu(position++, MF_BYPOSITION | MF_SEPARATOR);
        for (int i = 0; i < listMenu->GetMenuItemCount(); ++i) {
            // A separator has the id 0, which is how it is told from a command below.
            const UINT id = listMenu->GetMenuItemID(i);
            CString text;
            listMenu->GetMenuString(static_cast<UINT>(i), text, MF_BYPOSITION);
            // Carries over the graying that enableMenuItem set on the list menu.
            const UINT state = listMenu->GetMenuState(static_cast<UINT>(i), MF_BYPOSITION);
            const UINT kind = id == 0 ? MF_SEPARATOR : MF_STRING;
            edit->InsertMenu(position++, MF_BYPOSITION | kind | (state & (MF_GRAYED | MF_DISABLED)), id,
                             text.GetString());
        }
    }
    const int row = selectedRow();
    const int count = m_list.GetItemCount();
    const bool shape = row >= 0 && isShapeLabel(m_list.GetItemText(row, 0));
    edit->EnableMenuItem(kCommandEditPos, MF_BYCOMMAND | (shape ? MF_ENABLED : MF_GRAYED));
    edit->EnableMenuItem(kCommandBringForward, MF_BYCOMMAND | (shape && row != 0 ? MF_ENABLED : MF_GRAYED));
    // The same limit as in moveListItem: with 4 rows, rows 0 and 1 can go down and row 2 cannot.
    edit->EnableMenuItem(kCommandSendBackward, MF_BYCOMMAND | (shape && row + 2 < count ? MF_ENABLED : MF_GRAYED));
    return edit->TrackPopupMenu(flags, x, y, owner);
}

void CZynImgMap::OnMenuitemChooseColumn() {
    CZynListColumnAccUtil chooser;
    chooser.setColumnSize(&m_list, nullptr);
}

void CZynImgMap::OnMenuSelect(UINT id, UINT flags, HMENU menu) {
    CDialog::OnMenuSelect(id, flags, menu);
    if (m_pAdapter) m_pAdapter->OnMenuSelect(id, flags, menu);
}
