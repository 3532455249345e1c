// The image-map editor's number dialogs and the position editors built on them.
#include "image_map/ImgMapValueDlg.h"

#include "image_map/CoordStrings.h"
#include "image_map/ImgMapTypes.h"
#include "platform/windows/DataExchange.h"
#include "platform/windows/ResourceIds.h"
#include "platform/windows/Resources.h"
#include "platform/windows/Services.h"
#include "platform/windows/WideNumbers.h"

#include <cstdlib>

// Lets the user type a shape's position as numbers. The Edit...Values functions load a value
// dialog with numbers and ranges, run it modally and write back through the caller's pointers only
// on IDOK. The Edit...Position functions wrap this for coordinate strings: parse, edit, format
// again. The polygon dialog works on the rows of its list control while it is open; m_vertices
// only fills those rows at the start and is rebuilt from them in OnOK, so SetVertices must come
// before DoModal and GetVertices after it.
CZynImgMapValueDlg::CZynImgMapValueDlg(UINT templateId, CWnd* parent) : CDialog(templateId, parent) {}

void CZynImgMapValueDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    for (int i = 0; i < 4; ++i) {
        // A template may lack some of the four controls; such a slot is skipped and keeps its
        // value.
        if (!GetDlgItem(static_cast<int>(kControls[i]))) continue;
        DDX_Text(pDX, static_cast<int>(kControls[i]), m_nValue[i]);
        // A minimum above the maximum switches the range check off for that slot. The check has to
        // follow the exchange of the same control directly, because it refers to the control
        // exchanged last.
        if (m_nMin[i] <= m_nMax[i]) DDV_MinMaxInt(pDX, m_nValue[i], m_nMin[i], m_nMax[i]);
    }
}

namespace {

void setRange(CZynImgMapValueDlg& dlg, int i, int min, int max) {
    dlg.m_nMin[i] = min;
    dlg.m_nMax[i] = max;
}

}  // namespace

int EditRectValues(int* left, int* top, int* right, int* bottom) {
    // A null pointer counts as a cancel, and no dialog opens.
    if (!left || !top || !right || !bottom) return IDCANCEL;
    CZynImgMapValueDlg dlg(CZynImgMapValueDlg::IDD_RECT);
    int* values[4] = {left, top, right, bottom};
    for (int i = 0; i < 4; ++i) {
        dlg.m_nValue[i] = *values[i];
        setRange(dlg, i, IMGMAP_COORD_MIN, IMGMAP_COORD_MAX);
    }
    const int result = static_cast<int>(dlg.DoModal());
    if (result == IDOK)
        for (int i = 0; i < 4; ++i) *values[i] = dlg.m_nValue[i];
    return result;
}

int EditCircleValues(int* cx, int* cy, int* radius) {
    if (!cx || !cy || !radius) return IDCANCEL;
    CZynImgMapValueDlg dlg(CZynImgMapValueDlg::IDD_CIRCLE);
    dlg.m_nValue[0] = *cx;
    dlg.m_nValue[1] = *cy;
    dlg.m_nValue[2] = *radius;
    setRange(dlg, 0, IMGMAP_COORD_MIN, IMGMAP_COORD_MAX);
    setRange(dlg, 1, IMGMAP_COORD_MIN, IMGMAP_COORD_MAX);
    // The radius starts at 1, not 0. A box one unit wide arrives here with radius 0, and OK
    // refuses that until it is raised.
    setRange(dlg, 2, 1, IMGMAP_COORD_MAX);
    const int result = static_cast<int>(dlg.DoModal());
    if (result == IDOK) {
        *cx = dlg.m_nValue[0];
        *cy = dlg.m_nValue[1];
        *radius = dlg.m_nValue[2];
    }
    return result;
}

int EditVertexValues(int* index, int* x, int* y) {
    if (!index || !x || !y) return IDCANCEL;
    CZynImgMapValueDlg dlg(CZynImgMapValueDlg::IDD_VERTEX);
    dlg.m_nValue[0] = *index;
    dlg.m_nValue[1] = *x;
    dlg.m_nValue[2] = *y;
    setRange(dlg, 1, IMGMAP_COORD_MIN, IMGMAP_COORD_MAX);
    setRange(dlg, 2, IMGMAP_COORD_MIN, IMGMAP_COORD_MAX);
    const int result = static_cast<int>(dlg.DoModal());
    if (result == IDOK) {
        // The index is shown for orientation only; a vertex keeps its place.
        *x = dlg.m_nValue[1];
        *y = dlg.m_nValue[2];
    }
    return result;
}

int EditRectPosition(CString& coords) {
    CRect r = StringToRect(coords);
    int left = r.left, top = r.top, right = r.right, bottom = r.bottom;
    const int result = EditRectValues(&left, &top, &right, &bottom);
    // OK rewrites the string even when no number was changed, whereas EditCirclePosition leaves an
    // unchanged one alone.
    if (result == IDOK) coords = RectToString(left, top, right, bottom);
    return result;
}

int EditCirclePosition(CString& coords) {
    CRect box = StringToRect(coords);
    // Half the width, as the writers put a circle's radius; the centre from the same half
    // so that a box confirmed unchanged comes back where it was.
    const long long half = (static_cast<long long>(box.right) - box.left) / 2;
    const int cx0 = static_cast<int>(box.left + half);
    // In a box that is not square this is not the middle of the height: (0, 0, 10, 20) shows the
    // centre (5, 5).
    const int cy0 = static_cast<int>(box.top + half);
    const int radius0 = static_cast<int>(half);
    int cx = cx0, cy = cy0, radius = radius0;
    const int result = EditCircleValues(&cx, &cy, &radius);
    // Rebuilding a box of odd width would shrink it: (10, 20, 31, 41) shows centre (20, 30) and
    // radius 10, which would give (10, 20, 30, 40). The string is therefore rewritten only when a
    // number differs.
    if (result == IDOK && (cx != cx0 || cy != cy0 || radius != radius0)) {
        const long long r = radius;
        CRect square(static_cast<LONG>(cx - r), static_cast<LONG>(cy - r), static_cast<LONG>(cx + r),
                     static_cast<LONG>(cy + r));
        // Centre and radius are each in range, but their sum need not be: 32000 with radius 1000
        // puts the right edge at 33000.
        NormalizeClampRect(&square);
        coords = RectToString(square.left, square.top, square.right, square.bottom);
    }
    return result;
}

int EditPolygonPosition(CString& coords) {
    CZynImgMapPolygonDlg dlg;
    int n = 0;
    POINT* points = StringToPoints(coords, &n);
    // A string that yields no points opens the dialog with an empty list.
    dlg.SetVertices(points, points ? n : 0);
    // SetVertices has copied the points, so the parsed block can go before the dialog runs.
    std::free(points);
    const int result = static_cast<int>(dlg.DoModal());
    if (result == IDOK) {
        int count = 0;
        POINT* vertices = dlg.GetVertices(&count);
        coords = PointsToString(vertices, count);
        std::free(vertices);
    }
    return result;
}

// ---- The polygon dialog.

BEGIN_MESSAGE_MAP(CZynImgMapPolygonDlg, CDialog)
    ON_BN_CLICKED(CZynImgMapPolygonDlg::IDC_ADD, &CZynImgMapPolygonDlg::OnAddVertex)
    ON_BN_CLICKED(CZynImgMapPolygonDlg::IDC_DELETE, &CZynImgMapPolygonDlg::OnDeleteVertex)
    ON_BN_CLICKED(CZynImgMapPolygonDlg::IDC_EDIT, &CZynImgMapPolygonDlg::OnEditVertex)
    ON_NOTIFY(LVN_ITEMCHANGED, CZynImgMapPolygonDlg::IDC_VERTICES, &CZynImgMapPolygonDlg::OnVertexListChanged)
END_MESSAGE_MAP()

CZynImgMapPolygonDlg::CZynImgMapPolygonDlg(CWnd* parent) : CDialog(IDD, parent) {}

void CZynImgMapPolygonDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_VERTICES, m_listVertices);
    DDX_Control(pDX, IDC_ADD, m_btnAdd);
    DDX_Control(pDX, IDC_DELETE, m_btnDeleteVertex);
    DDX_Control(pDX, IDC_EDIT, m_btnEdit);
}

// Replaces the earlier vertices with copies; null points leave the list empty.
void CZynImgMapPolygonDlg::SetVertices(const POINT* points, int count) {
    m_vertices.clear();
    if (!points) return;
    for (int i = 0; i < count; ++i) m_vertices.push_back(points[i]);
}

// The caller owns the returned block and releases it with std::free. One spare element is
// allocated so that an empty list still asks for a real block; null then means that the allocation
// failed, and count is 0.
POINT* CZynImgMapPolygonDlg::GetVertices(int* count) const {
    if (count) *count = static_cast<int>(m_vertices.size());
    auto* block = static_cast<POINT*>(std::malloc(sizeof(POINT) * (m_vertices.size() + 1)));
    if (!block) {
        if (count) *count = 0;
        return nullptr;
    }
    for (size_t i = 0; i < m_vertices.size(); ++i) block[i] = m_vertices[i];
    return block;
}

// Answers -1 when no row is selected, which the callers test before using it.
int CZynImgMapPolygonDlg::selectedRow() const { return m_listVertices.GetNextItem(-1, LVNI_SELECTED); }

void CZynImgMapPolygonDlg::SelectRow(int row) {
    // The list is single-selection, so selecting this row also deselects the previous one.
    m_listVertices.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

namespace {

CString number(int value) {
    CString text;
    text.Format(u"%d", value);
    return text;
}

}  // namespace

BOOL CZynImgMapPolygonDlg::OnInitDialog() {
    // The base call runs DoDataExchange, which binds the list and the buttons; the lines below
    // need them bound.
    CDialog::OnInitDialog();
    // The columns need the report view. LVS_SHOWSELALWAYS keeps the selected row visible while the
    // focus is on a button.
    m_listVertices.ModifyStyle(LVS_TYPEMASK, LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOSORTHEADER);
    CRect client;
    m_listVertices.GetClientRect(&client);
    // Room for a vertical scroll bar is set aside, so the columns still fit when many rows bring
    // it up. A w of 200 gives widths of 100, 50 and 50.
    const int w = client.Width() - GetSystemMetrics(SM_CXVSCROLL);
    m_listVertices.InsertColumn(0, ZynResources::getString(IDS_MAP_VERTEX_NUMBER).GetString(), LVCFMT_LEFT, w / 2);
    m_listVertices.InsertColumn(1, ZynResources::getString(IDS_MAP_VERTEX_X).GetString(), LVCFMT_LEFT, w / 4);
    m_listVertices.InsertColumn(2, ZynResources::getString(IDS_MAP_VERTEX_Y).GetString(), LVCFMT_LEFT, w / 4);
    m_listVertices.SetExtendedStyle(m_listVertices.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    for (size_t i = 0; i < m_vertices.size(); ++i) {
        const int row = m_listVertices.InsertItem(static_cast<int>(i), number(static_cast<int>(i)).GetString());
        m_listVertices.SetItemText(row, 1, number(m_vertices[i].x).GetString());
        m_listVertices.SetItemText(row, 2, number(m_vertices[i].y).GetString());
    }
    if (!m_vertices.empty()) SelectRow(0);
    UpdateButtons();
    return TRUE;
}

void CZynImgMapPolygonDlg::UpdateButtons() {
    const int row = selectedRow();
    m_btnAdd.EnableWindow(TRUE);
    // Delete is available from four rows on, so that three remain afterwards.
    m_btnDeleteVertex.EnableWindow(row >= 0 && m_listVertices.GetItemCount() > 3);
    m_btnEdit.EnableWindow(row >= 0);
}

void CZynImgMapPolygonDlg::OnAddVertex() {
    // Numbering starts at 0, so the count is both the new row's place and its label: after rows 0
    // to 3 comes row 4. The new vertex starts at (0, 0) and is selected, ready for Edit.
    const int n = m_listVertices.GetItemCount();
    const int row = m_listVertices.InsertItem(n, number(n).GetString());
    m_listVertices.SetItemText(row, 1, u"0");
    m_listVertices.SetItemText(row, 2, u"0");
    SelectRow(row);
    UpdateButtons();
}

void CZynImgMapPolygonDlg::OnDeleteVertex() {
    const int row = selectedRow();
    // Three vertices are the least an outline has; the button is off then, and a click
    // that reaches here anyway changes nothing.
    if (row >= 0 && m_listVertices.GetItemCount() > 3) {
        m_listVertices.DeleteItem(row);
        const int count = m_listVertices.GetItemCount();
        // The row that moved up takes over the selection, or the new last row if the last was
        // deleted: deleting row 3 of four selects row 2.
        SelectRow(row < count ? row : count - 1);
        // Renumbering closes the gap, so each label matches its row again.
        for (int i = 0; i < count; ++i) m_listVertices.SetItemText(i, 0, number(i).GetString());
    }
    UpdateButtons();
}

void CZynImgMapPolygonDlg::OnEditVertex() {
    const int row = selectedRow();
    if (row < 0) return;
    // The cells hold the current numbers as decimal text; m_vertices may be out of date by now.
    int index = _wtoi(m_listVertices.GetItemText(row, 0).GetString());
    int x = _wtoi(m_listVertices.GetItemText(row, 1).GetString());
    int y = _wtoi(m_listVertices.GetItemText(row, 2).GetString());
    if (EditVertexValues(&index, &x, &y) != IDOK) return;
    m_listVertices.SetItemText(row, 1, number(x).GetString());
    m_listVertices.SetItemText(row, 2, number(y).GetString());
}

// Selection changes arrive here, by mouse or keyboard as well as from SelectRow, and the buttons
// follow them.
void CZynImgMapPolygonDlg::OnVertexListChanged(NMHDR*, LRESULT* pResult) {
    UpdateButtons();
    if (pResult) *pResult = 0;
}

// The cells become the vertices in row order. Cancel does not come through here, so m_vertices
// then keeps what SetVertices stored.
void CZynImgMapPolygonDlg::OnOK() {
    m_vertices.clear();
    const int count = m_listVertices.GetItemCount();
    for (int i = 0; i < count; ++i) {
        POINT p;
        p.x = _wtoi(m_listVertices.GetItemText(i, 1).GetString());
        p.y = _wtoi(m_listVertices.GetItemText(i, 2).GetString());
        m_vertices.push_back(p);
    }
    EndDialog(IDOK);
}
