// The image-map editor's number dialogs: typing a rectangle's, a circle's or one polygon
// vertex's values (one dialog class on three templates) and editing a polygon's vertex
// list, with the free functions that turn a store coordinate text into dialog values and
// back. The removal of a whole map is in ImgMapDel.h.
#pragma once

#include "platform/windows/ButtonCtrl.h"
#include "platform/windows/CString.h"
#include "platform/windows/Dialog.h"
#include "platform/windows/ListCtrl.h"
#include "platform/windows/ResourceIds.h"

#include <vector>

class CZynImgMapValueDlg : public CDialog {
public:
    static constexpr UINT IDD_RECT = IDD_IMAGE_MAP_RECT;
    static constexpr UINT IDD_CIRCLE = IDD_IMAGE_MAP_CIRCLE;
    static constexpr UINT IDD_VERTEX = IDD_IMAGE_MAP_VERTEX;
    // The four value controls, in the order of m_nValue.
    static constexpr UINT kControls[4] = {21158, 21580, 21581, 21124};

    CZynImgMapValueDlg(UINT templateId, CWnd* parent = nullptr);
    // Each value whose control the template holds; checked against its range only when
    // the range is not empty (min <= max).
    void DoDataExchange(CDataExchange* pDX) override;

    int m_nValue[4] = {0, 0, 0, 0};
    int m_nMax[4] = {-1, -1, -1, -1};
    int m_nMin[4] = {0, 0, 0, 0};
};

class CZynImgMapPolygonDlg : public CDialog {
    DECLARE_MESSAGE_MAP()
public:
    static constexpr UINT IDD = IDD_IMAGE_MAP_POLYGON;
    static constexpr UINT IDC_VERTICES = 21270;
    static constexpr UINT IDC_ADD = 20907;
    static constexpr UINT IDC_DELETE = 20909;
    static constexpr UINT IDC_EDIT = 21269;

    explicit CZynImgMapPolygonDlg(CWnd* parent = nullptr);

    void SetVertices(const POINT* points, int count);
    // A malloc'd copy of the vertices; the caller frees it.
    POINT* GetVertices(int* count) const;
    void SelectRow(int row);
    void UpdateButtons();

    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* pDX) override;

    std::vector<POINT> m_vertices;
    CListCtrl m_listVertices;
    CButton m_btnAdd;
    CButton m_btnDeleteVertex;
    CButton m_btnEdit;

protected:
    void OnAddVertex();
    void OnDeleteVertex();
    void OnEditVertex();
    void OnVertexListChanged(NMHDR* pNMHDR, LRESULT* pResult);

private:
    int selectedRow() const;
};

// The value dialogs, run modally without a parent; on IDOK the values go back (the
// vertex dialog gives back x and y only). Each answers the dialog's result.
int EditRectValues(int* left, int* top, int* right, int* bottom);
int EditCircleValues(int* cx, int* cy, int* radius);
int EditVertexValues(int* index, int* x, int* y);

// A store coordinate text edited through its dialog; the text changes only on IDOK.
int EditRectPosition(CString& coords);
// The circle's box is shown as centre and radius (half the width); values confirmed
// unchanged leave the text as it was.
int EditCirclePosition(CString& coords);
int EditPolygonPosition(CString& coords);
