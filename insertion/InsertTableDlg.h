// The table dialog: size and look of a new table (rows, columns, border, header row, a
// style from the product's catalogue, and two options only handed back) with a live
// preview of at most 10 by 10 cells. It does not touch the page: after IDOK the host reads
// m_nRows, m_nCols, m_bBorder, m_bHeaderRow, m_bUseStyle, m_nCheck24153, m_nCheck24565,
// m_tableClasses, m_strTableId and m_strText21682, and inserts the table itself.
//
// The preview page is written into a folder of the temporary folder that only this user
// can reach, so no one else can point its fixed name elsewhere.
#pragma once

#include "platform/guicontrols/VykIMOffEdit.h"
#include "platform/windows/Arrays.h"
#include "platform/windows/CommonControls.h"
#include "platform/windows/Dialog.h"
#include "platform/windows/ResourceIds.h"

class CZynPreviewWnd2;
class CZynTableXmlData;
class Document;
class Element;

class CInsertTableDlg : public CDialog {
    DECLARE_MESSAGE_MAP()
public:
    static constexpr UINT IDD = IDD_INSERT_TABLE;
    static constexpr UINT kRowsSpinId = 20813;
    static constexpr UINT kColsSpinId = 20811;
    static constexpr UINT kRowsId = 20812;
    static constexpr UINT kColsId = 20810;
    static constexpr UINT kCheck24153Id = 24153;
    static constexpr UINT kBorderId = 24155;
    static constexpr UINT kHeaderRowId = 24544;
    static constexpr UINT kUseStyleId = 24533;
    static constexpr UINT kCheck24565Id = 24565;
    static constexpr UINT kStyleListId = 24496;
    static constexpr UINT kPreviewId = 24497;
    static constexpr UINT kText21682Id = 21682;
    static constexpr UINT kBadNumberMessage = IDS_TABLE_BAD_SIZE;
    static constexpr UINT kConfirmMessage = IDS_TABLE_MANY_CELLS;
    static constexpr UINT kRefuseMessage = IDS_TABLE_TOO_MANY_CELLS;
    // File names in product folder 44: the style catalogue and the tables' style sheet.
    static constexpr UINT kCatalogueName = IDS_TABLE_STYLES_FILE;
    static constexpr UINT kStyleSheetName = IDS_TABLE_STYLES_SHEET;
    static constexpr int kProductFolder = 44;
    static constexpr const char16_t* kPreviewFileName = u"_table_sty.html";
    static constexpr const char16_t* kDefaultCssId = u"ZYN_TABLE_CSS_ID_";
    // The preview shows at most this many rows and columns.
    static constexpr int kPreviewMax = 10;

    explicit CInsertTableDlg(CWnd* pParent = nullptr);
    ~CInsertTableDlg() override;

    BOOL OnInitDialog() override;
    void OnOK() override;

    CSpinButtonCtrl m_rowsSpin;
    CSpinButtonCtrl m_colsSpin;
    CVykIMOffEdit m_rowsEdit;
    CVykIMOffEdit m_colsEdit;
    int m_nRows = 0;
    int m_nCols = 0;
    int m_nCheck24153 = 0;
    int m_bBorder = 1;
    CStringArray m_tableClasses;
    // Input: style sheets the preview links.
    CStringArray m_styleSheets;
    int m_bHeaderRow = 1;
    int m_bUseStyle = 1;
    int m_nCheck24565 = 0;
    CString m_strTableId;
    CString m_strText21682;
    // Input: the preview does not link the product's table style sheet.
    bool m_bNoDefaultCss = false;
    int m_nRefuseLimit = 10000;
    int m_nConfirmLimit = 2000;

    // What the preview shows (null before OnInitDialog) and where its page is written.
    CZynPreviewWnd2* previewWindow() const { return m_pPreviewWnd; }
    const CString& previewPath() const { return m_strPreviewPath; }
    Element* previewTable() const { return m_pPreviewTable; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnRowsChanged();
    void OnColsChanged();
    void OnUseStyle();
    void OnPreviewOption();
    void OnStyleSelected();
    void OnPaint();

private:
    void numberCheck(UINT editedId);
    void setStyleControlStates();
    void enableOptionControls(bool enable);
    void refreshPreview();
    void rebuildTable();
    void applyStyle();
    bool ezwebMode() const;
    int selectedStyle() const;

    bool m_bInitialized = false;
    CZynTableXmlData* m_pStyleData = nullptr;
    CZynPreviewWnd2* m_pPreviewWnd = nullptr;
    Document* m_pPreviewDoc = nullptr;
    CString m_strPreviewPath;
    // The folder the dialog made for its preview when the host set no temporary folder;
    // removed with the dialog.
    CString m_strOwnFolder;
    Element* m_pPreviewTable = nullptr;
    bool m_bInputBad = false;
    bool m_bRefreshOnPaint = false;
};
