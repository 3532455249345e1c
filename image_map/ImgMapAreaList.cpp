// The image-map dialog's area list: its rows (label, coordinates, TARGET, HREF, ALT and the
// AREA as item data, with the default row always last), how the list follows the canvas's
// messages, how the canvas follows the list's selection, deleting rows and the ALT edit.
#include "image_map/ImgMap.h"

#include "image_map/CoordStrings.h"
#include "platform/dom/Element.h"
#include "platform/domutil/DomUtBase.h"
#include "platform/windows/ResourceIds.h"
#include "platform/windows/Resources.h"

namespace {

// Coordinate text handed to the canvas when no row is selected. Its four -1 values match the "no
// shape" state of m_rcCurShape.
constexpr const char16_t* kNoShape = u"-1,-1,-1,-1";

}  // namespace

// Every kind other than the three shapes, IMGMAP_KIND_NONE included, gets the default label. The
// result refers to a member, so it follows later changes of that label.
const CString& CZynImgMap::GetRowLabel(int kind) const {
    switch (kind) {
    case IMGMAP_KIND_RECT: return m_strRectLabel;
    case IMGMAP_KIND_CIRCLE: return m_strCircleLabel;
    case IMGMAP_KIND_POLY: return m_strPolyLabel;
    default: return m_strDefaultLabel;
    }
}

CString CZynImgMap::labelOf(int kind) const { return GetRowLabel(kind); }

// Inverse of GetRowLabel, by exact comparison. A label that matches no shape counts as the default
// row, so the result is never IMGMAP_KIND_NONE.
int CZynImgMap::kindOfLabel(const CString& label) const {
    if (label == m_strRectLabel) return IMGMAP_KIND_RECT;
    if (label == m_strCircleLabel) return IMGMAP_KIND_CIRCLE;
    if (label == m_strPolyLabel) return IMGMAP_KIND_POLY;
    return IMGMAP_KIND_DEFAULT;
}

// The index counts within the store of that one kind; it is not a list row. The two differ as soon
// as the list mixes kinds.
CString CZynImgMap::storeText(int kind, int index) const {
    CString text;
    if (kind == IMGMAP_KIND_RECT) theImgMapList.GetRectText(index, text);
    else if (kind == IMGMAP_KIND_CIRCLE) theImgMapList.GetCircleText(index, text);
    else if (kind == IMGMAP_KIND_POLY) theImgMapList.GetPolyText(index, text);
    return text;
}

// PrepareListCtrl makes the list single-selection, so the first selected row is the only one; -1
// when there is none.
int CZynImgMap::selectedRow() const { return m_list.GetNextItem(-1, LVNI_SELECTED); }

// Focus moves along with the selection, so keyboard input continues from this row. A real change
// of state makes the control notify the dialog, which ends in OnListchanged.
void CZynImgMap::selectRow(int row) {
    m_list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

void CZynImgMap::PrepareListCtrl(CListCtrl* list, int d0, int d2, int d3, int d4) {
    if (!list || !::IsWindow(list->m_hWnd)) return;
    // The sort styles must be off: a sorting list control ignores the insert position, and the
    // default row could not be kept last.
    list->ModifyStyle(LVS_TYPEMASK | LVS_SORTASCENDING | LVS_SORTDESCENDING,
                      LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOSORTHEADER);
    CRect window;
    list->GetWindowRect(&window);
    const int base = window.Width() / 4 - 3;
    // The coordinates column has width 0: the user does not see it, but its text is the key that
    // ties a row to its store entry. The others get about a quarter of the window each: at 412
    // pixels the base is 412 / 4 - 3 = 100, plus the caller's correction.
    const int widths[5] = {base + d0, 0, base + d2, base + d3, base + d4};
    // Shape, coordinates, target, link and alternative text.
    static constexpr UINT kHeadingIds[5] = {IDS_MAP_HEADING_SHAPE, IDS_MAP_HEADING_COORDS, IDS_MAP_HEADING_TARGET, IDS_MAP_HEADING_LINK,
                                            IDS_MAP_HEADING_ALT};
    for (int i = 0; i < 5; ++i)
        list->InsertColumn(i, ZynResources::getString(kHeadingIds[i]).GetString(), LVCFMT_LEFT, widths[i]);
}

// Inserts a complete row and then restores the default row to the end. Returns the position used
// for the insertion, or -1 when the control refuses the row.
int CZynImgMap::AddListItem(int pos, const CString& label, const CString& coords, const CString& target,
                            const CString& href, const CString& alt, Element* area, int select) {
    const int row = m_list.InsertItem(pos, label.GetString());
    if (row < 0) return -1;
    // Has to precede MoveDefault, because findDefaultRow gives up at once while this count is 0.
    if (label == m_strDefaultLabel) ++m_nDefaultRows;
    m_list.SetItemText(row, 1, coords.GetString());
    m_list.SetItemText(row, 2, target.GetString());
    m_list.SetItemText(row, 3, href.GetString());
    m_list.SetItemText(row, 4, alt.GetString());
    setItemDataToList(row, area, nullptr);
    // Selection comes after the texts, since OnListchanged reads label, coordinates and ALT from
    // the row. It comes before MoveDefault, which can shift the row away from this index.
    if ((select || m_nCurTool == IMGMAP_TOOL_SELECT) && row < m_list.GetItemCount()) {
        selectRow(row);
        m_list.EnsureVisible(row, FALSE);
    }
    MoveDefault();
    return row;
}

// The row keeps the bare AREA pointer, null for a row that has no element yet.
// OnItemDeletedImgmapList gets it back when the row goes.
void CZynImgMap::setItemDataToList(int row, Element* area, Element* /*second*/) {
    m_list.SetItemData(row, reinterpret_cast<std::uintptr_t>(area));
}

namespace {

// The control compares the whole first-column text without regard to case; starting after -1
// includes row 0.
int findLabel(const CListCtrl& list, const CString& label) {
    LVFINDINFO find;
    find.flags = LVFI_STRING;
    find.psz = label.GetString();
    return list.FindItem(&find, -1);
}

}  // namespace

// Looks at the last two rows first: an insertion at the end leaves the default row second to last
// until MoveDefault runs. The comparison ignores case so that it agrees with the control's own
// search in findLabel.
int CZynImgMap::findDefaultRow() const {
    if (m_nDefaultRows <= 0) return -1;
    const int count = m_list.GetItemCount();
    for (int row = count - 1; row >= 0 && row >= count - 2; --row)
        if (m_list.GetItemText(row, 0).CompareNoCase(m_strDefaultLabel.GetString()) == 0) return row;
    return findLabel(m_list, m_strDefaultLabel);
}

// Does nothing when a default row exists, which keeps it unique. The new row has empty texts and
// no AREA.
void CZynImgMap::AddDefault() {
    if (findDefaultRow() >= 0) return;
    const int row = m_list.InsertItem(m_list.GetItemCount(), m_strDefaultLabel.GetString());
    if (row < 0) return;
    ++m_nDefaultRows;
    setItemDataToList(row, nullptr, nullptr);
}

// Moves the default row by copying its five texts and its item data, deleting it and inserting it
// again. Its selection state is not carried over.
void CZynImgMap::MoveDefault() {
    const int row = findDefaultRow();
    const int count = m_list.GetItemCount();
    if (row < 0 || row == count - 1) return;
    CString texts[5];
    for (int i = 0; i < 5; ++i) texts[i] = m_list.GetItemText(row, i);
    const std::uintptr_t data = m_list.GetItemData(row);
    // The row moves; its AREA stays the row's and must not be freed on the way.
    m_bMovingRow = true;
    m_list.DeleteItem(row);
    m_bMovingRow = false;
    // count was taken before the deletion, so count - 1 is now the end: with 4 rows and the
    // default at 2, three remain and it goes in at 3.
    const int moved = m_list.InsertItem(count - 1, texts[0].GetString());
    if (moved < 0) return;
    // Makes up for the decrement that OnItemDeletedImgmapList did during the deletion above.
    ++m_nDefaultRows;
    for (int i = 1; i < 5; ++i) m_list.SetItemText(moved, i, texts[i].GetString());
    m_list.SetItemData(moved, data);
}

// When rows cannot be reordered, a new one goes directly before the default row: with two shapes
// and the default, pos becomes 2 and the default slides to 3. This relies on the default row being
// present and last.
void CZynImgMap::modifyAddPos(int& pos) const {
    if (!m_bCanReorder) pos = m_list.GetItemCount() - 1;
}

// Compares the texts exactly, so the coordinates must be written just as the store writes them. Of
// identical shapes the topmost row is returned.
int CZynImgMap::FindPosInList(const CString& label, const CString& coords) const {
    const int count = m_list.GetItemCount();
    for (int row = 0; row < count; ++row)
        if (m_list.GetItemText(row, 0) == label && m_list.GetItemText(row, 1) == coords) return row;
    return -1;
}

// Selects the row of a shape picked on the canvas. kind picks the label, but m_nCurKind decides
// how coordinates are compared, so callers must set m_nCurKind first. Without a match the present
// selection stays.
void CZynImgMap::ChangeSelectInList(int kind, CRect box, CRect /*box2*/, CString poly) {
    if (kind == IMGMAP_KIND_NONE) {
        // No shape picked means the rest of the picture, which the default row represents.
        const int row = findDefaultRow();
        if (row >= 0) selectRow(row);
        return;
    }
    const CString& label = GetRowLabel(kind);
    const int count = m_list.GetItemCount();
    for (int row = 0; row < count; ++row) {
        if (m_list.GetItemText(row, 0) != label) continue;
        const CString coords = m_list.GetItemText(row, 1);
        // Rectangles and circles are compared as numbers, polygons as text.
        const bool match = (m_nCurKind == IMGMAP_KIND_RECT || m_nCurKind == IMGMAP_KIND_CIRCLE)
                               ? StringToRect(coords) == box
                               : m_nCurKind == IMGMAP_KIND_POLY && coords == poly;
        if (match) {
            selectRow(row);
            return;
        }
    }
}

// Selection and focus are separate states in a list control, so each is looked up and cleared by
// itself.
void CZynImgMap::ResetSelectInList() {
    const int selected = selectedRow();
    if (selected >= 0) m_list.SetItemState(selected, 0, LVIS_SELECTED);
    const int focused = m_list.GetNextItem(-1, LVNI_FOCUSED);
    if (focused >= 0) m_list.SetItemState(focused, 0, LVIS_FOCUSED);
}

// Unlike ChangeSelectInList this clears the selection first, so a box that matches no row leaves
// nothing selected.
void CZynImgMap::SelectInList(int kind, CRect box) {
    ResetSelectInList();
    const CString& label = GetRowLabel(kind);
    const int count = m_list.GetItemCount();
    for (int row = 0; row < count; ++row) {
        if (m_list.GetItemText(row, 0) == label && StringToRect(m_list.GetItemText(row, 1)) == box) {
            selectRow(row);
            return;
        }
    }
}

// ---- The selection's follow-up.

void CZynImgMap::OnItemchangedImgmapList(NMHDR*, LRESULT* pResult) {
    onItemchangedImgmapList();
    if (pResult) *pResult = 0;
}

// Brings the buttons and the canvas into line with the current selection. The window checks let it
// run while the controls do not exist.
void CZynImgMap::onItemchangedImgmapList() {
    const int row = selectedRow();
    const bool shapeRow = row >= 0 && m_list.GetItemText(row, 0) != m_strDefaultLabel;
    if (::IsWindow(m_btnCopy.m_hWnd)) m_btnCopy.EnableWindow(shapeRow);
    if (::IsWindow(m_btnDelete.m_hWnd)) m_btnDelete.EnableWindow(shapeRow);
    // Properties also works on the default row, which can have a link; copying and deleting need a
    // real shape.
    if (::IsWindow(m_btnProperties.m_hWnd)) m_btnProperties.EnableWindow(row >= 0);
    ButtonEnable();
    OnListchanged();
}

void CZynImgMap::ButtonEnable() {
    if (!::IsWindow(m_spin.m_hWnd)) return;
    const int row = selectedRow();
    const bool shapeRow = row >= 0 && m_list.GetItemText(row, 0) != m_strDefaultLabel;
    // The default row does not count, as it cannot change places: two shapes plus the default give
    // 3 - 1 = 2 and enable the spin button, one shape plus the default does not.
    const int shapeRows = m_list.GetItemCount() - (findDefaultRow() >= 0 ? 1 : 0);
    m_spin.EnableWindow(m_bCanReorder && shapeRow && shapeRows >= 2);
}

// Passes the list's selection on to the canvas and records it as the current shape.
void CZynImgMap::OnListchanged() {
    if (!m_pCanvas || !::IsWindow(m_pCanvas->m_hWnd)) return;
    const int row = selectedRow();
    if (row < 0) {
        // m_rcCurShape, m_nCurKind and m_strCurPoly stay as they were. DelSelection depends on
        // that, because OnMenuitemDel removes the row before the store entry is looked up.
        m_pCanvas->SelectShape(m_nCurKind, kNoShape);
        return;
    }
    m_nCurTool = IMGMAP_TOOL_SELECT;
    SelectSelButton();
    m_pCanvas->SetTool(IMGMAP_TOOL_SELECT);
    const CString coords = m_list.GetItemText(row, 1);
    // Set for polygons as well, since DelSelection refuses to work while the top is -1.
    m_rcCurShape = StringToRect(coords);
    m_nCurKind = kindOfLabel(m_list.GetItemText(row, 0));
    if (::IsWindow(m_editAlt.m_hWnd)) m_editAlt.SetWindowText(m_list.GetItemText(row, 4).GetString());
    if (m_nCurKind == IMGMAP_KIND_POLY) m_strCurPoly = coords;
    m_pCanvas->SelectShape(m_nCurKind, coords);
}

// ---- Deleting.

void CZynImgMap::DelSelection() {
    if (m_rcCurShape.top == -1) return;
    // An index into the store of the current kind, despite the name not a list row.
    int row = -1;
    if (m_nCurKind == IMGMAP_KIND_POLY) {
        row = theImgMapList.FindPoly(-1, m_strCurPoly);
        if (row < 0) return;
        theImgMapList.DeletePoly(row);
        m_strCurPoly.Empty();
    } else if (m_nCurKind == IMGMAP_KIND_RECT || m_nCurKind == IMGMAP_KIND_CIRCLE) {
        // The store is searched by text, so the rectangle is turned back into its coordinate
        // string.
        const CString key = RectToString(m_rcCurShape.left, m_rcCurShape.top, m_rcCurShape.right, m_rcCurShape.bottom);
        const bool circle = m_nCurKind == IMGMAP_KIND_CIRCLE;
        row = circle ? theImgMapList.FindCircle(-1, key) : theImgMapList.FindRect(-1, key);
        if (row < 0) return;
        if (circle) theImgMapList.DeleteCircle(row);
        else theImgMapList.DeleteRect(row);
    } else {
        return;
    }
    // Marks that there is no current shape, so a repeated call returns at the first check.
    m_rcCurShape.SetRect(-1, -1, -1, -1);
    if (::IsWindow(m_btnDelete.m_hWnd)) m_btnDelete.EnableWindow(FALSE);
    if (::IsWindow(m_btnProperties.m_hWnd)) m_btnProperties.EnableWindow(FALSE);
    m_stcFrame.Invalidate();
    m_stcFrame.UpdateWindow();
    if (m_pCanvas && ::IsWindow(m_pCanvas->m_hWnd)) {
        m_pCanvas->Invalidate();
        m_pCanvas->UpdateWindow();
    }
}

// Shared by the menu, the delete button and the canvas's delete message. The row goes first, then
// the store entry.
void CZynImgMap::OnMenuitemDel() {
    const int row = selectedRow();
    // The default row stands for the rest of the picture; it is never deleted.
    if (row < 0 || m_list.GetItemText(row, 0) == m_strDefaultLabel) return;
    m_list.DeleteItem(row);
    DelSelection();
}

void CZynImgMap::OnImgmapButtonDel() { OnMenuitemDel(); }

// Runs for every row that leaves the list, including the temporary deletion in MoveDefault. The
// label is read by index, so the row must still exist at this point.
void CZynImgMap::OnItemDeletedImgmapList(NMHDR* pNMHDR, LRESULT* pResult) {
    if (pResult) *pResult = 0;
    if (!pNMHDR) return;
    auto* info = reinterpret_cast<NMLISTVIEW*>(pNMHDR);
    // Stands before the check for a moving row because MoveDefault adds the row to the count
    // again.
    if (m_list.GetItemText(info->iItem, 0) == m_strDefaultLabel) --m_nDefaultRows;
    if (m_bMovingRow) return;
    auto* area = reinterpret_cast<Element*>(info->lParam);
    // An AREA outside the page belongs to its row alone and is freed with it. One that is in the
    // page stays, as the page must not change until OK.
    if (area && !area->getAncestorDocument()) DomUtBase(m_pDocument).deleteNodes(area);
}

// The ALT column holds the text being edited, so each change in the edit field is copied to the
// selected row at once.
void CZynImgMap::OnChangeImgmapEditAlt() {
    const int row = selectedRow();
    if (row < 0) return;
    CString text;
    m_editAlt.GetWindowText(text);
    m_list.SetItemText(row, 4, text.GetString());
}

// ---- Messages of the canvas.

LRESULT CZynImgMap::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // The editor's message numbers are members known only at run time, so they are compared one by
    // one instead of in a switch. Each message then goes on to the base class, handled here or
    // not.
    if (message == WM_DRAWITEM) toolButtonDrawn(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
    else if (CZynImgMapMessages::is(message, m_msgs.listSel)) handleSelMessage(wParam, lParam);
    else if (CZynImgMapMessages::is(message, m_msgs.list)) handleListMessage(wParam, lParam);
    else if (CZynImgMapMessages::is(message, m_msgs.listPosChange)) handlePosChangeMessage(wParam, lParam);
    else if (CZynImgMapMessages::is(message, m_msgs.listDel)) OnMenuitemDel();
    else if (CZynImgMapMessages::is(message, m_msgs.listAttr)) _configUrl(false);
    return CDialog::WindowProc(message, wParam, lParam);
}

// The user picked something on the canvas: wParam is the kind, lParam the index in that kind's
// store. An index of -1 for a shape leaves the recorded shape and the list unchanged.
void CZynImgMap::handleSelMessage(WPARAM wParam, LPARAM lParam) {
    m_nCurTool = IMGMAP_TOOL_SELECT;
    SelectSelButton();
    const int index = static_cast<int>(lParam);
    const CRect none(-1, -1, -1, -1);
    switch (wParam) {
    case IMGMAP_KIND_POLY: {
        if (index == -1) return;
        const CString text = storeText(IMGMAP_KIND_POLY, index);
        // The kind has to be current before ChangeSelectInList, which chooses its comparison by
        // it.
        m_nCurKind = IMGMAP_KIND_POLY;
        m_strCurPoly = text;
        m_rcCurShape = none;
        ChangeSelectInList(IMGMAP_KIND_POLY, none, none, text);
        break;
    }
    case IMGMAP_KIND_CIRCLE:
    case IMGMAP_KIND_RECT: {
        if (index == -1) return;
        const int kind = static_cast<int>(wParam);
        const CRect box = StringToRect(storeText(kind, index));
        m_nCurKind = kind;
        if (kind == IMGMAP_KIND_CIRCLE) m_rcCurShape = box;
        m_strCurPoly.Empty();
        ChangeSelectInList(kind, box, box, CString());
        break;
    }
    case IMGMAP_KIND_NONE:
        m_nCurKind = IMGMAP_KIND_NONE;
        m_rcCurShape = none;
        m_strCurPoly.Empty();
        ChangeSelectInList(IMGMAP_KIND_NONE, none, none, CString());
        break;
    default:
        break;
    }
}

// Here lParam carries the kind and wParam the event; 0 reports a new shape that is already in the
// store. A polygon move only updates the current kind.
void CZynImgMap::handleListMessage(WPARAM wParam, LPARAM lParam) {
    const int kind = static_cast<int>(lParam);
    if (wParam == IMGMAP_EVENT_POLY_MOVE) {
        if (kind != -1) m_nCurKind = kind;
        return;
    }
    if (wParam != 0 || kind < IMGMAP_KIND_POLY || kind > IMGMAP_KIND_RECT) return;
    m_nCurKind = kind;
    const int n = kind == IMGMAP_KIND_RECT     ? theImgMapList.GetRectCount()
                  : kind == IMGMAP_KIND_CIRCLE ? theImgMapList.GetCircleCount()
                                               : theImgMapList.GetPolyCount();
    CString text;
    if (n > 0) {
        // The newest shape is the last entry of its store.
        text = storeText(kind, n - 1);
        if (kind == IMGMAP_KIND_POLY) {
            m_strCurPoly = text;
            m_rcCurShape.SetRect(-1, -1, -1, -1);
        } else {
            m_rcCurShape = StringToRect(text);
        }
    }
    // Counts shapes of this kind only. For the first rectangle in a list holding just the default
    // row, n is 1, so the new row lands behind the default and MoveDefault then puts the default
    // last again.
    int pos = n;
    modifyAddPos(pos);
    AddListItem(pos, GetRowLabel(kind), text, CString(), CString(), CString(), nullptr, 1);
    // A new shape asks for its link at once.
    _configUrl(true);
}

// A move or resize arrives in two steps. The first names the shape while its stored text still
// equals the row's, and the row is remembered; the closing event writes the new text there. For
// example, the row holding "10,10,50,50" is found first and later receives "20,10,60,50", which
// could not have been found by searching.
void CZynImgMap::handlePosChangeMessage(WPARAM wParam, LPARAM lParam) {
    const int index = static_cast<int>(lParam);
    if (index == -1) return;
    if (wParam >= IMGMAP_KIND_POLY && wParam <= IMGMAP_KIND_RECT) {
        const int kind = static_cast<int>(wParam);
        m_nCurKind = kind;
        const int row = FindPosInList(GetRowLabel(kind), storeText(kind, index));
        if (row >= 0) m_nChangedRow = row;
        return;
    }
    if (wParam != IMGMAP_EVENT_CHANGE_END) return;
    const CString text = storeText(m_nCurKind, index);
    if (m_nChangedRow >= 0 && m_nChangedRow < m_list.GetItemCount()) {
        m_list.SetItemText(m_nChangedRow, 1, text.GetString());
        // Selecting a row that is already selected changes nothing and sends no notification.
        // Clearing it first makes OnListchanged run again and take over the new coordinates.
        ResetSelectInList();
        selectRow(m_nChangedRow);
    }
    // Forgets the row, so a closing event without a preceding start changes no row.
    m_nChangedRow = -1;
}
