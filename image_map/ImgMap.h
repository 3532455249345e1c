// CZynImgMap: the modal image-map editor the host opens on one IMG of the page. Opening
// reads the picture and its size, the client map (the MAP's AREAs) or the server map file
// into the shape store and the area list in step (ImgMap.cpp); the area list follows the
// canvas through the editor's registered messages and the canvas follows the list
// (ImgMapAreaList.cpp). Nothing in the page changes until OK.
#pragma once

#include "image_map/ImgMapCoords.h"
#include "image_map/ImgMapFile.h"
#include "image_map/ImgMapList.h"
#include "image_map/ImgMapMessages.h"
#include "image_map/ImgMapTypes.h"
#include "image_map/ImgMapWnd.h"
#include "platform/windows/Arrays.h"
#include "platform/windows/ButtonCtrl.h"
#include "platform/windows/ComboBoxCtrl.h"
#include "platform/windows/CommonControls.h"
#include "platform/windows/Dialog.h"
#include "platform/windows/EditCtrl.h"
#include "platform/windows/ListCtrl.h"
#include "platform/windows/ResourceIds.h"
#include "platform/windows/StaticCtrl.h"

#include <memory>

class CMenu;
class CVozAdoUtImageMap;
class CZynCoreAdapterIF;
class Document;
class Element;
class NodeList;
class SiteIF;

// The file name of path (the text after its last "\" or "/"; the whole path when that is
// empty) and, in folder, the text before that separator (empty when there is none).
CString SplitFileName(const CString& path, CString& folder);

class CZynImgMap : public CDialog {
    DECLARE_MESSAGE_MAP()
public:
    static constexpr UINT IDD = IDD_IMAGE_MAP;

    // Control ids of template 1356.
    enum : UINT {
        IDC_BTN_POLY = 21051,
        IDC_BTN_CIRCLE = 21052,
        IDC_BTN_RECT = 21053,
        IDC_BTN_SELECT = 21054,
        IDC_BTN_DELETE = 21055,
        IDC_COMBO_TYPE = 21056,
        IDC_FRAME = 21057,
        IDC_LIST = 21058,
        IDC_SPIN = 21059,
        IDC_EDIT_MAPNAME = 21061,
        IDC_IMAGE_PATH = 21062,
        IDC_TOP_LINE = 21063,
        IDC_BTN_COPY = 21064,
        IDC_EDIT_ALT = 21075,
        IDC_LABEL_ALT = 21076,
        IDC_BTN_SHOWLIST = 21110,
        IDC_BTN_PROPERTIES = 21111,
        IDC_BTN_FILEDLG = 21371,
        IDC_BTN_DELMAP = 21375,
        IDC_HELP = 57670,
    };
    // Commands of the editor's menus.
    static constexpr UINT kCommandNewPoly = 31079;
    static constexpr UINT kCommandNewCircle = 31080;
    static constexpr UINT kCommandNewRect = 31081;
    static constexpr UINT kCommandEditPos = 31082;
    static constexpr UINT kCommandChooseColumn = 31083;
    static constexpr UINT kCommandBringForward = 31084;
    static constexpr UINT kCommandSendBackward = 31085;
    static constexpr UINT kCommandConf = 53379;
    static constexpr UINT kCommandCopy = 53380;
    static constexpr UINT kCommandDelete = 53381;
    static constexpr UINT kMenuList = IDR_IMAGE_MAP_LIST;
    static constexpr UINT kMenuEdit = IDR_IMAGE_MAP_EDIT;
    // Messages: the map was removed (go on?), no map-file path, a map of that name exists,
    // no map name, the map file is not open for editing (one "%s").
    static constexpr UINT kStringMapRemoved = IDS_MAP_REMOVED;
    static constexpr UINT kStringNoMapFile = IDS_MAP_NO_MAP_FILE;
    static constexpr UINT kStringNameTaken = IDS_MAP_NAME_TAKEN;
    static constexpr UINT kStringNoMapName = IDS_MAP_NO_NAME;
    static constexpr UINT kStringNotCheckedOut = IDS_FILE_NOT_CHECKED_OUT;
    // Bit of COptionEngineer::accessibilityFlags: OK checks the alternative texts.
    static constexpr DWORD kAccessibilityCheckAlt = 0x20;
    static constexpr UINT_PTR kReportTimer = 17188;
    static constexpr UINT kReportDelay = 55;
    static constexpr UINT kStringCoordsRepaired = IDS_MAP_COORDS_REPAIRED;
    static constexpr UINT kStringNoPicture = IDS_MAP_NO_PICTURE;

    // A dialog without a picture (for the map-file writer); it cannot be shown.
    CZynImgMap(CZynCoreAdapterIF* adapter, CWnd* parent);
    // The editor on img.
    CZynImgMap(Element* img, CZynCoreAdapterIF* adapter, CWnd* parent);
    ~CZynImgMap() override;

    // The virtuals, in the order of their slots.
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    // Shows message IDS_MAP_COORDS_REPAIRED when coordinates were repaired while opening.
    void notifyInitCoordsError();
    // Reads the server map file at the absolute URL into the store and the list: 1 for an
    // NCSA file (also for none), 0 for a CERN one.
    int GetAreaAttributeForSSIM(const CString& mapFileUrl);
    // The name for a new client map of the picture at imageUrl: its file name up to the
    // first ".", made free in the page.
    CString MakeMapname(const CString& imageUrl) const;

    // Forwarders to the coordinate functions.
    void initCoordsString(CString& coords) { ImgMapCoords::initCoordsString(coords, m_nCoordErrors); }
    static int getStringBlock(const CString& text, CStringArray& blocks) {
        return ImgMapCoords::getStringBlock(text, blocks);
    }
    CString MoveFig(const CString& kindLabel, const CString& coords, int d) const;

    // The area list.
    void PrepareListCtrl(CListCtrl* list, int d0, int d2, int d3, int d4);
    int AddListItem(int pos, const CString& label, const CString& coords, const CString& target, const CString& href,
                    const CString& alt, Element* area, int select);
    void setItemDataToList(int row, Element* area, Element* second);
    void AddDefault();
    void MoveDefault();
    void modifyAddPos(int& pos) const;
    int FindPosInList(const CString& label, const CString& coords) const;
    void ChangeSelectInList(int kind, CRect box, CRect box2, CString poly);
    void ResetSelectInList();
    void SelectInList(int kind, CRect box);
    void ButtonEnable();
    void OnListchanged();
    void DelSelection();
    void OnMenuitemDel();
    void OnImgmapButtonDel();
    // Pushing one tool button releases the other three.
    void SelectPolyButton();
    void SelectCircleButton();
    void SelectRectButton();
    void SelectSelButton();

    // Layout and tools.
    void SetBitmapButtons();
    void SetImgMapZynAppIcon();
    void AddToolTips();
    void SelectDefaultType();
    void drawCurrentsize(int unused);
    void SaveInitialSize();
    void MoveItem(CWnd* control, int left, int top, int right, int bottom, BOOL relative);
    void MoveElements(int dx, int dy, BOOL onSize);
    void OnImgmapButtonShowlist();
    void OnImgmapButtonPoly();
    void OnImgmapButtonCircle();
    void OnImgmapButtonRect();
    void OnImgmapButtonSel();
    void OnSelchangeImgmapComboType();
    void OnImgmapButtonFiledlg();
    void OnChangeImgmapEditMapname();
    // A map file for the picture: the one it had, else a free "<picture>.map" beside the
    // page (the argument is not used).
    CString MakeMapfile(int unused);

    // Area commands and menus.
    BOOL OnMenuitemNew(UINT id);
    void OnMenuitemCopy();
    void OnImgmapButtonCopy();
    void OnMenuitemEditpos();
    void moveListItem(int dir);
    void OnDeltaposImgmapSpinUpdown(NMHDR* pNMHDR, LRESULT* pResult);
    void OnMenuitemBringForward();
    void OnMenuitemSendBackward();
    void OnImgmapButtonConf();
    void OnMenuitemConf();
    void OnDblclkImgmapList(NMHDR* pNMHDR, LRESULT* pResult);
    void OnImgmapButtonDelmap();
    void OnRclickImgmapList(NMHDR* pNMHDR, LRESULT* pResult);
    void OnKeyDownImagemapList(NMHDR* pNMHDR, LRESULT* pResult);
    // The editing menu with the list menu's items merged after the coordinates command;
    // the pick.
    int trackPopupMenuForList(CMenu* listMenu, UINT flags, int x, int y, CWnd* owner);
    void OnMenuitemChooseColumn();
    void OnMenuSelect(UINT id, UINT flags, HMENU menu);

    // Writing the map (OK).
    void SetAreaAttributeValue();
    void setAreaAttribute(Element* area, int row);
    static Element* findDefaultElement(const NodeList& areas);
    bool isNoAltExists() const;
    void selectNoAltArea();
    int SetAreaAttributeForSSIM(const CString& mapFileUrl, int ncsa);
    int DataToFileNCSA(const CString& mapFileUrl);
    int DataToFileCERN(const CString& mapFileUrl);
    CString MakeStyleComment(int ncsa) const;
    // Rewrites the links inside the map file for a move from oldBase (in oldSite) to
    // newBase (in site) by the ConvPolicy; non-zero when the file was written.
    int SaveMapfilePath(const CString& mapFileUrl, SiteIF* site, const CString& newBase, SiteIF* oldSite,
                        const CString& oldBase, int policy);
    // The link of a map-file line (empty for none).
    static CString FindHref(const CString& line);

    // Read-back for the host and tests.
    CZynImgMapWnd* GetCanvas() const { return m_pCanvas.get(); }
    CListCtrl& GetList() { return m_list; }
    int GetCoordErrors() const { return m_nCoordErrors; }
    const CString& GetMapName() const { return m_strMapName; }
    Element* GetMapElement() const { return m_pMap; }
    bool CanReorder() const { return m_bCanReorder; }
    int GetCurKind() const { return m_nCurKind; }
    int GetCurTool() const { return m_nCurTool; }
    CSize GetImageSize() const { return CSize(m_szImage.cx, m_szImage.cy); }
    CSize GetDisplaySize() const { return CSize(m_szDisplay.cx, m_szDisplay.cy); }
    const CString& GetRowLabel(int kind) const;

    // The editing run.
    CString m_strImagePath;
    CString m_strMapName;
    int m_nCoordErrors = 0;
    bool m_bTimerStarted = false;
    Element* m_pMap = nullptr;
    CZynCoreAdapterIF* m_pAdapter = nullptr;
    Document* m_pDocument = nullptr;
    Element* m_pImage = nullptr;
    std::unique_ptr<CVozAdoUtImageMap> m_pImageMapUtil;
    CTypedPtrArray<CPtrArray, Element*> m_arrAreas;
    CSize m_szDisplay;
    int m_nCurTool = 0;
    CRect m_rcCurShape{-1, -1, -1, -1};
    CString m_strCurPoly;
    int m_nCurKind = IMGMAP_KIND_NONE;
    CString m_strRectLabel;
    CString m_strCircleLabel;
    CString m_strPolyLabel;
    CString m_strDefaultLabel;
    CString m_strOrgMapName;
    CString m_strOrgMapFileUrl;
    std::unique_ptr<CZynImgMapWnd> m_pCanvas;
    CZynImgMapMessages m_msgs;
    int m_nChangedRow = -1;
    CString m_strExistingMap;
    int m_bExistingClient = 1;
    CSize m_szImage;
    CString m_strDocUrl;
    CString m_strBaseHref;
    CString m_strStyleHeader{u"#%# Style:"};
    CString m_strStyleMarker{u"#%#"};
    CString m_strImageUrl;
    CString m_strMapFileUrl;
    bool m_bCanReorder = true;
    // Layout: metrics in pixels, the picture frame's size, the first layout still to
    // come, the list block's state, the rectangles recorded after the first layout, and
    // the minimum and base sizes of each list state ((0, 0): not known yet).
    int m_cxMargin = 0;
    int m_cxButtonGap = 0;
    int m_cyGapLarge = 0;
    int m_cyGapSmall = 0;
    int m_cyLabelOffset = 0;
    int m_cyFrame = 0;
    int m_cxInitWindow = 0;
    CSize m_szFrame;
    bool m_bFirstLayout = false;
    bool m_bListShown = true;
    CRect m_rcInitWindow, m_rcInitClient;
    CRect m_rcInitCanvas, m_rcInitFrame, m_rcInitSpin, m_rcInitList, m_rcInitAltLabel, m_rcInitAlt;
    CRect m_rcInitOK, m_rcInitCancel, m_rcInitHelp, m_rcInitTopLine;
    CSize m_sizeMinHidden, m_sizeMinShown;
    CSize m_sizeBaseHidden, m_sizeBaseShown;
    // Whether opening found no MAP, so that the type's consequences still have to run.
    bool m_bTypeFromOptions = false;
    // A row is being moved (deleted and inserted again): its AREA is not freed.
    bool m_bMovingRow = false;
    // Rows carrying the default label (one once opening is done), so that finding the
    // default row after every insertion does not search a long list in vain.
    int m_nDefaultRows = 0;

    // Controls.
    CListCtrl m_list;
    CComboBox m_comboType;
    CEdit m_editMapName;
    CEdit m_editAlt;
    CStatic m_stcFrame;
    CSpinButtonCtrl m_spin;
    CBitmapButton m_btnPoly;
    CBitmapButton m_btnCircle;
    CBitmapButton m_btnRect;
    CBitmapButton m_btnSelect;
    CBitmapButton m_btnCopy;
    CBitmapButton m_btnDelete;
    CBitmapButton m_btnProperties;
    CButton m_btnShowList;
    CButton m_btnFileDlg;
    CButton m_btnDelMap;
    CButton m_btnOK;
    CButton m_btnCancel;
    CButton m_btnHelp;
    CStatic m_stcAlt;
    CStatic m_stcTopLine;
    CToolTipCtrl m_toolTip;
    HICON m_hIconListShown = nullptr;
    HICON m_hIconListHidden = nullptr;

protected:
    void OnTimer(UINT_PTR nIDEvent);
    void OnPaint();
    void OnSize(UINT nType, int cx, int cy);
    void OnGetMinMaxInfo(MINMAXINFO* lpMMI);
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnItemchangedImgmapList(NMHDR* pNMHDR, LRESULT* pResult);
    void onItemchangedImgmapList();
    void OnItemDeletedImgmapList(NMHDR* pNMHDR, LRESULT* pResult);
    void OnChangeImgmapEditAlt();

private:
    void _initString();
    void construct();
    // Opening, step by step.
    void readPicture(std::vector<BYTE>& bytes, CString& localPath);
    void chooseDisplaySize();
    void readClientMap();
    void readServerMap();
    void readArea(Element* area, int position);
    void selectType(const CString& type);
    // Bytes of the file at url through the site, false when there are none.
    bool fetchFile(const CString& url, std::vector<BYTE>& bytes, CString* localPath);
    CString labelOf(int kind) const;
    int kindOfLabel(const CString& label) const;
    // The store text of entry index of kind, empty when there is none.
    CString storeText(int kind, int index) const;
    int selectedRow() const;
    // The default row: almost always the last, else the one before it, else searched.
    int findDefaultRow() const;
    void selectRow(int row);
    void handleListMessage(WPARAM wParam, LPARAM lParam);
    void handleSelMessage(WPARAM wParam, LPARAM lParam);
    void handlePosChangeMessage(WPARAM wParam, LPARAM lParam);
    void initLayoutMetrics();
    void chooseTool(int tool);
    void pushToolButton(CButton* pushed);
    void toolButtonDrawn(const DRAWITEMSTRUCT* item);
    bool preTranslateTab(MSG* pMsg);
    // The list block below the frame F (client coordinates), shown or hidden; the button
    // row right-aligned to the client's right edge.
    void arrangeListBlock(const CRect& frame, bool resizeWindow);
    // Commands.
    void _configUrl(bool focusSelectTool);
    void trackPopupMenu(int row);
    void enableMenuItem(CMenu* menu, CWnd* button, UINT id);
    void addToStore(int kind, const CString& text);
    bool isShapeLabel(const CString& label) const;
    // Writing.
    int dataToFile(const CString& mapFileUrl, bool ncsa);
    // The URL of a map-file path as typed (a full local path, or a URL or a path relative
    // to the page).
    CString mapPathToUrl(const CString& path);
    // Rows whose AREA is not part of the page free it; every row forgets its AREA.
    void dropRowAreas();
};
