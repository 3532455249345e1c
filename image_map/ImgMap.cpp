// The image-map dialog as the host sees it: construction, and opening, which reads the
// picture, its display size and the existing map (the MAP's AREAs or a server map file)
// into the shape store and the area list, and reports repaired coordinates once after the
// first paint. The area list and the canvas messages are in ImgMapAreaList.cpp.
#include "image_map/ImgMap.h"

#include "image_map/CoordStrings.h"
#include "platform/common/Url.h"
#include "platform/dom/Document.h"
#include "platform/dom/Element.h"
#include "platform/dom/NodeList.h"
#include "platform/domutil/VozAdoUtImageMap.h"
#include "platform/host/CZynCoreAdapterIF.h"
#include "platform/site/FileProperty.h"
#include "platform/site/ZOZUtil.h"
#include "platform/toolkit/Engineers.h"
#include "platform/windows/DataExchange.h"
#include "platform/windows/PaintDC.h"
#include "platform/windows/ResourceIds.h"
#include "platform/windows/Resources.h"
#include "platform/windows/Services.h"
#include "platform/windows/UiHandler.h"
#include "platform/windows/WideNumbers.h"

#include <algorithm>

namespace {

// selectType looks these names up as combo box entries, so each has to equal the text of the
// matching IDS_MAP_FORMAT string that OnInitDialog adds.
constexpr const char16_t* kTypeClient = u"CSIM";
constexpr const char16_t* kTypeNcsa = u"NCSA";
constexpr const char16_t* kTypeCern = u"CERN";

// A null element gives an empty string, just like a missing attribute, so the readers below also
// work when the dialog has no image: numbers come out as 0 and names as empty.
CString attributeOf(const Element* element, const char16_t* name) {
    return element ? CString(element->getAttribute(name).c_str()) : CString();
}

}  // namespace

// The ON_COMMAND_RANGE entry sends every command id from kCommandNewPoly up to kCommandNewRect to
// OnMenuitemNew, so no unrelated command may get an id between those two.
BEGIN_MESSAGE_MAP(CZynImgMap, CDialog)
    ON_WM_PAINT()
    ON_BN_CLICKED(CZynImgMap::IDC_BTN_DELETE, &CZynImgMap::OnImgmapButtonDel)
    ON_WM_SETCURSOR()
    ON_BN_CLICKED(CZynImgMap::IDC_BTN_SHOWLIST, &CZynImgMap::OnImgmapButtonShowlist)
    ON_EN_CHANGE(CZynImgMap::IDC_EDIT_ALT, &CZynImgMap::OnChangeImgmapEditAlt)
    ON_NOTIFY(LVN_ITEMCHANGED, CZynImgMap::IDC_LIST, &CZynImgMap::OnItemchangedImgmapList)
    ON_NOTIFY(LVN_DELETEITEM, CZynImgMap::IDC_LIST, &CZynImgMap::OnItemDeletedImgmapList)
    ON_WM_MOUSEMOVE()
    ON_WM_KEYDOWN()
    ON_CBN_SELCHANGE(CZynImgMap::IDC_COMBO_TYPE, &CZynImgMap::OnSelchangeImgmapComboType)
    ON_BN_CLICKED(CZynImgMap::IDC_BTN_FILEDLG, &CZynImgMap::OnImgmapButtonFiledlg)
    ON_EN_CHANGE(CZynImgMap::IDC_EDIT_MAPNAME, &CZynImgMap::OnChangeImgmapEditMapname)
    ON_WM_SIZE()
    ON_WM_GETMINMAXINFO()
    ON_WM_TIMER()
    ON_COMMAND(CZynImgMap::kCommandDelete, &CZynImgMap::OnMenuitemDel)
    ON_COMMAND_RANGE(CZynImgMap::kCommandNewPoly, CZynImgMap::kCommandNewRect, &CZynImgMap::OnMenuitemNew)
    ON_COMMAND(CZynImgMap::kCommandCopy, &CZynImgMap::OnMenuitemCopy)
    ON_BN_CLICKED(CZynImgMap::IDC_BTN_COPY, &CZynImgMap::OnImgmapButtonCopy)
    ON_COMMAND(CZynImgMap::kCommandEditPos, &CZynImgMap::OnMenuitemEditpos)
    ON_NOTIFY(UDN_DELTAPOS, CZynImgMap::IDC_SPIN, &CZynImgMap::OnDeltaposImgmapSpinUpdown)
    ON_COMMAND(CZynImgMap::kCommandBringForward, &CZynImgMap::OnMenuitemBringForward)
    ON_COMMAND(CZynImgMap::kCommandSendBackward, &CZynImgMap::OnMenuitemSendBackward)
    ON_BN_CLICKED(CZynImgMap::IDC_BTN_PROPERTIES, &CZynImgMap::OnImgmapButtonConf)
    ON_COMMAND(CZynImgMap::kCommandConf, &CZynImgMap::OnMenuitemConf)
    ON_NOTIFY(NM_DBLCLK, CZynImgMap::IDC_LIST, &CZynImgMap::OnDblclkImgmapList)
    ON_BN_CLICKED(CZynImgMap::IDC_BTN_DELMAP, &CZynImgMap::OnImgmapButtonDelmap)
    ON_NOTIFY(NM_RCLICK, CZynImgMap::IDC_LIST, &CZynImgMap::OnRclickImgmapList)
    ON_NOTIFY(LVN_KEYDOWN, CZynImgMap::IDC_LIST, &CZynImgMap::OnKeyDownImagemapList)
    ON_COMMAND(CZynImgMap::kCommandChooseColumn, &CZynImgMap::OnMenuitemChooseColumn)
    ON_WM_MENUSELECT()
END_MESSAGE_MAP()

CZynImgMap::CZynImgMap(CZynCoreAdapterIF* adapter, CWnd* parent) : CDialog(IDD, parent), m_pAdapter(adapter) {
    construct();
    if (m_pAdapter) m_pDocument = m_pAdapter->getDocument();
}

// The adapter's document takes precedence, and the image's owner document is used only when there
// is no adapter. The map helper exists only if a document was found, so readClientMap and
// MakeMapname test it before use.
CZynImgMap::CZynImgMap(Element* img, CZynCoreAdapterIF* adapter, CWnd* parent)
    : CDialog(IDD, parent), m_pAdapter(adapter), m_pImage(img) {
    construct();
    if (m_pAdapter) m_pDocument = m_pAdapter->getDocument();
    else if (img) m_pDocument = img->getOwnerDocument();
    if (m_pDocument) m_pImageMapUtil = std::make_unique<CVozAdoUtImageMap>(m_pDocument);
}

CZynImgMap::~CZynImgMap() {
    // The canvas's window goes before the object that handles it.
    if (m_pCanvas && ::IsWindow(m_pCanvas->m_hWnd)) m_pCanvas->DestroyWindow();
    // Released in the destructor's body, which runs before any member is destroyed, so the canvas
    // is gone while the things it was given, such as the address of theImgMapList, still exist.
    m_pCanvas.reset();
    m_pImageMapUtil.reset();
}

void CZynImgMap::construct() {
    _initString();
    m_arrAreas.RemoveAll();
}

// The labels are more than display text. readArea and the server map reader put them into the rows
// as the area's kind, and MoveFig is told the kind by label, so they have to be loaded before the
// first area is read and stay the same afterwards.
void CZynImgMap::_initString() {
    m_strRectLabel = ZynResources::getString(IDS_MAP_RECT);
    m_strCircleLabel = ZynResources::getString(IDS_MAP_CIRCLE);
    m_strPolyLabel = ZynResources::getString(IDS_MAP_POLYGON);
    m_strDefaultLabel = ZynResources::getString(IDS_MAP_DEFAULT);
}

// Runs in both directions: UpdateData(TRUE) reads the two text fields into their members and
// UpdateData(FALSE) writes them out. The first pass, made by the base class's OnInitDialog, also
// attaches the control members to their windows.
void CZynImgMap::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_EDIT_MAPNAME, m_editMapName);
    DDX_Control(pDX, IDC_BTN_DELMAP, m_btnDelMap);
    DDX_Control(pDX, IDC_BTN_FILEDLG, m_btnFileDlg);
    DDX_Control(pDX, IDC_BTN_SHOWLIST, m_btnShowList);
    DDX_Control(pDX, IDC_COMBO_TYPE, m_comboType);
    DDX_Control(pDX, IDC_EDIT_ALT, m_editAlt);
    DDX_Control(pDX, IDC_FRAME, m_stcFrame);
    DDX_Control(pDX, IDC_LIST, m_list);
    DDX_Control(pDX, IDC_SPIN, m_spin);
    DDX_Control(pDX, IDC_BTN_POLY, m_btnPoly);
    DDX_Control(pDX, IDC_BTN_CIRCLE, m_btnCircle);
    DDX_Control(pDX, IDC_BTN_RECT, m_btnRect);
    DDX_Control(pDX, IDC_BTN_SELECT, m_btnSelect);
    DDX_Control(pDX, IDC_BTN_COPY, m_btnCopy);
    DDX_Control(pDX, IDC_BTN_DELETE, m_btnDelete);
    DDX_Control(pDX, IDC_BTN_PROPERTIES, m_btnProperties);
    DDX_Control(pDX, IDOK, m_btnOK);
    DDX_Control(pDX, IDCANCEL, m_btnCancel);
    DDX_Control(pDX, IDC_HELP, m_btnHelp);
    DDX_Control(pDX, IDC_LABEL_ALT, m_stcAlt);
    DDX_Control(pDX, IDC_TOP_LINE, m_stcTopLine);
    DDX_Text(pDX, IDC_EDIT_MAPNAME, m_strMapName);
    DDX_Text(pDX, IDC_IMAGE_PATH, m_strImagePath);
}

void CZynImgMap::OnCancel() { CDialog::OnCancel(); }

// ---- Opening.

BOOL CZynImgMap::OnInitDialog() {
    // Has to come first, because the control members have no window until this call has run the
    // data exchange, and nearly everything below uses them.
    CDialog::OnInitDialog();
    initLayoutMetrics();
    SetImgMapZynAppIcon();
    UpdateData(TRUE);
    SetBitmapButtons();

    // Starting state with no area selected and no map known. readServerMap shows the file button
    // when there is a MAPFILE, and both map readers enable the delete-map button once they find
    // the image naming a map.
    m_btnFileDlg.ShowWindow(SW_HIDE);
    m_spin.EnableWindow(FALSE);
    m_btnDelete.EnableWindow(FALSE);
    m_btnProperties.EnableWindow(FALSE);
    m_btnCopy.EnableWindow(FALSE);
    m_btnDelMap.ShowWindow(SW_SHOW);
    m_btnDelMap.EnableWindow(FALSE);
    CRect window;
    GetWindowRect(&window);
    m_cxInitWindow = window.Width();

    // Created before the canvas, which receives its address, and before the map readers, which add
    // their shapes to it.
    theImgMapList.Create(this);
    m_hIconListShown = LoadIcon(nullptr, IDI_MAP_LIST_SHOWN);
    m_hIconListHidden = LoadIcon(nullptr, IDI_MAP_LIST_HIDDEN);
    m_btnShowList.SetIcon(m_hIconListShown);

    if (m_pAdapter) {
        m_strDocUrl = m_pAdapter->getmyabsurl();
        m_strBaseHref = m_pAdapter->getBaseHref();
    }
    SiteIF* site = m_pAdapter ? m_pAdapter->getmysif() : nullptr;
    m_strImageUrl = ZOZUtil::getAbsUrl(site, attributeOf(m_pImage, u"SRC"), m_strDocUrl, m_strBaseHref, 0, this);
    // A file URL, its scheme compared without regard to case, is shown as a PC path; an address
    // with another scheme is shown as it is.
    m_strImagePath = Url(m_strImageUrl).get_element(zyn::URL_SCHEME).CompareNoCase(u"file") == 0
                         ? ZOZUtil::URLtoPCPath(m_strImageUrl)
                         : m_strImageUrl;
    // Shown in its field at once: the map name's change handler reads every field back
    // while the members are first written, and would take an empty path field for the path.
    SetDlgItemText(IDC_IMAGE_PATH, m_strImagePath.GetString());

    // After readPicture at most one of the two is filled: localPath for a picture on disk, bytes
    // for one that has no local path. Both are empty when the picture could not be read, and the
    // canvas is then built from the size alone.
    std::vector<BYTE> bytes;
    CString localPath;
    readPicture(bytes, localPath);
    // Works from m_szImage, which readPicture has just set, so the two calls cannot change places.
    chooseDisplaySize();
    CRect frame;
    m_stcFrame.GetWindowRect(&frame);
    m_szFrame = CSize(frame.Width(), frame.Height());

    // The canvas gets the full picture size, not the display size. The byte buffer belongs to this
    // function and is cleared right after, so the pointer is good only during construction.
    m_pCanvas = std::make_unique<CZynImgMapWnd>(localPath, bytes.empty() ? nullptr : bytes.data(),
                                                static_cast<int>(bytes.size()), &theImgMapList, m_szImage.cx,
                                                m_szImage.cy);
    m_msgs.registerAll();
    bytes.clear();
    // Until the layout places it, the canvas lies on the picture frame at its display size.
    CRect place = frame;
    // GetWindowRect gave screen coordinates, but a child window is placed in its parent's client
    // coordinates.
    ScreenToClient(&place);
    // Leaves room for a scroll bar beside the picture: a display width of 300 with a scroll bar 17
    // wide gives 300 + 2 + 17 = 319.
    place.right = place.left + m_szDisplay.cx + 2 + GetSystemMetrics(SM_CXVSCROLL);
    place.bottom = place.top + m_szDisplay.cy + 2 + GetSystemMetrics(SM_CYHSCROLL);
    m_pCanvas->CreateCanvas(this, place);
    m_pCanvas->SetWindowText(ZynResources::getString(IDS_MAP_CANVAS).GetString());
    m_pCanvas->SetTool(m_nCurTool);
    m_pCanvas->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
    // Right behind the frame that it lies on; the frame lets the mouse through to it.
    m_pCanvas->SetWindowPos(&m_stcFrame, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);

    PrepareListCtrl(&m_list, -10, 0, 80, 100);
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    m_toolTip.Create(this, TTS_ALWAYSTIP);
    m_toolTip.Activate(TRUE);

    m_comboType.ResetContent();
    // A format whose string is not found is left out of the box; selecting it later then leaves
    // the box with no selection.
    for (UINT id : {IDS_MAP_FORMAT_CSIM, IDS_MAP_FORMAT_NCSA, IDS_MAP_FORMAT_CERN})
        if (const CString* type = ZynResources::findString(id)) m_comboType.AddString(type->GetString());

    // USEMAP wins: an image with both ISMAP and USEMAP is read as a client map, and so is an image
    // with neither, or no image at all.
    const bool server = m_pImage && m_pImage->hasAttribute(u"ISMAP") && !m_pImage->hasAttribute(u"USEMAP");
    if (server) readServerMap();
    else readClientMap();

    AddDefault();
    m_bFirstLayout = true;
    // Writes the map name and path found by the readers into their fields. It has to precede the
    // type handler below, so that the fields already hold the members' values when that runs.
    UpdateData(FALSE);
    // Set when no MAP was found and the format came from SelectDefaultType. A selection made by
    // code sends no CBN_SELCHANGE, so the handler is called directly.
    if (m_bTypeFromOptions) OnSelchangeImgmapComboType();
    return TRUE;
}

// Gets a file's bytes from the local file when the property has a PC path, and from the property
// itself otherwise. Returns false for an empty URL, no property or no data. localPath may be set
// even when the result is false, so callers have to check the result first. An empty file can give
// true with no bytes.
bool CZynImgMap::fetchFile(const CString& url, std::vector<BYTE>& bytes, CString* localPath) {
    bytes.clear();
    if (url.IsEmpty()) return false;
    SiteIF* site = m_pAdapter ? m_pAdapter->getmysif() : nullptr;
    BasePropertyIF* property = ZOZUtil::getPropertyIF(site, url, m_strDocUrl, this);
    if (!property) return false;
    const CString path = property->getFullPCPath(nullptr);
    if (localPath) *localPath = path;
    char* data = nullptr;
    unsigned long size = 0;
    if (!path.IsEmpty()) {
        FileProperty file(site, ZOZUtil::PCPathtoURL(path));
        data = file.getData(nullptr);
        size = data ? file.getSize(nullptr) : 0;
    } else {
        data = property->getData(nullptr);
        size = data ? property->getSize(nullptr) : 0;
    }
    // getData hands over a buffer that this function frees, so the contents are copied before the
    // delete. When data is null, bytes stays empty from the clear at the top.
    if (data) bytes.assign(reinterpret_cast<BYTE*>(data), reinterpret_cast<BYTE*>(data) + size);
    delete[] data;
    property->release();
    return data != nullptr;
}

// Settles the picture's size from three sources, the later ones overriding: the WIDTH and HEIGHT
// attributes, the picture's own size for a side that is 0, and the size the host reports. Sides
// are filled in separately without keeping proportions: a 200 by 100 picture with only WIDTH 50
// becomes 50 by 100.
void CZynImgMap::readPicture(std::vector<BYTE>& bytes, CString& localPath) {
    // Only the leading integer counts, so "50%" reads as 50, and a missing attribute reads as 0,
    // which below means that no size was given.
    int height = _wtoi(attributeOf(m_pImage, u"HEIGHT").GetString());
    int width = _wtoi(attributeOf(m_pImage, u"WIDTH").GetString());
    picoImage picture;
    bool read = false;
    if (fetchFile(m_strImageUrl, bytes, &localPath)) {
        read = !localPath.IsEmpty() ? picture.read(localPath.GetString())
                                    : picture.read(bytes.data(), static_cast<int>(bytes.size()));
        // The canvas reads a picture with a local path from there.
        if (!localPath.IsEmpty()) bytes.clear();
    }
    if (!read) {
        // An unreadable picture does not stop the dialog: the title says so, and the size stays
        // what the attributes gave, possibly 0, unless the host reports one.
        CString title;
        GetWindowText(title);
        SetWindowText((title + ZynResources::getString(kStringNoPicture)).GetString());
        localPath.Empty();
        bytes.clear();
    } else if (height == 0 && width == 0) {
        height = picture.height();
        width = picture.width();
    } else {
        if (height == 0) height = picture.height();
        if (width == 0) width = picture.width();
    }
    CSize shown;
    // The host's answer replaces both sides, even where attributes were given or the picture could
    // not be read.
    if (m_pAdapter && m_pAdapter->getImageSize(m_pImage, &shown)) {
        width = shown.cx;
        height = shown.cy;
    }
    m_szImage = CSize(width, height);
}

// Limits the shown size to the canvas maximum and widens the other side by up to 20 for the scroll
// bar. Supposing limits of 600 by 400, a 300 by 900 picture is shown at 320 by 400, and a 900 by
// 300 one at 600 by 320.
void CZynImgMap::chooseDisplaySize() {
    int width = m_szImage.cx;
    int height = m_szImage.cy;
    const bool heightReduced = height > CZynImgMapWnd::kMaxCanvasHeight;
    const bool widthReduced = width > CZynImgMapWnd::kMaxCanvasWidth;
    height = std::min(height, CZynImgMapWnd::kMaxCanvasHeight);
    width = std::min(width, CZynImgMapWnd::kMaxCanvasWidth);
    // Room for the scroll bar the reduced side brings.
    if (heightReduced && width < CZynImgMapWnd::kMaxCanvasWidth)
        width = std::min(width + 20, CZynImgMapWnd::kMaxCanvasWidth);
    // The widthReduced test matters for a picture exactly as wide as the limit: it needs no
    // horizontal scroll bar, so it gets no extra height.
    if (height < CZynImgMapWnd::kMaxCanvasHeight && width == CZynImgMapWnd::kMaxCanvasWidth && widthReduced)
        height = std::min(height + 20, CZynImgMapWnd::kMaxCanvasHeight);
    m_szDisplay = CSize(width, height);
}

void CZynImgMap::selectType(const CString& type) {
    // Searches the whole list. Without a match the index is -1, and setting that clears the
    // selection.
    int index = m_comboType.FindStringExact(-1, type.GetString());
    m_comboType.SetCurSel(index);
}

// Finds the map's name, then the MAP element, then reads its AREAs in document order, which
// becomes the row order. A name already in m_strMapName is kept and only loses a leading "#".
void CZynImgMap::readClientMap() {
    if (m_strMapName.IsEmpty()) {
        m_strMapName = attributeOf(m_pImage, u"USEMAP");
        if (m_strMapName.IsEmpty()) m_strMapName = MakeMapname(m_strImageUrl);
        // The "#" marks a reference to a map in the page: USEMAP "#menu" gives the name "menu" and
        // counts as an existing map that can be deleted. A name without it is used for the lookup
        // but not recorded as existing.
        if (!m_strMapName.IsEmpty() && m_strMapName[0] == u'#') {
            m_strMapName = m_strMapName.Mid(1);
            m_strExistingMap = m_strMapName;
            m_bExistingClient = 1;
            m_btnDelMap.EnableWindow(TRUE);
        }
    } else if (m_strMapName[0] == u'#') {
        m_strMapName = m_strMapName.Mid(1);
    }
    m_strOrgMapName = m_strMapName;
    m_pMap = m_pImageMapUtil ? m_pImageMapUtil->getMapElement(m_strMapName, false, nullptr) : nullptr;
    // Reached also when USEMAP names a map the document does not have. The list then gets no areas
    // from here, and the format handler has to be run at the end of opening.
    if (!m_pMap) {
        SelectDefaultType();
        m_bTypeFromOptions = true;
        return;
    }
    // A MAP with children beyond the expected ones is not open to reordering.
    m_bCanReorder = !m_pMap->hasUnexpectedChild();
    NodeList areas = m_pMap->getChildElementsByName(u"AREA");
    for (int i = 0; i < areas.getLength(); ++i)
        if (Element* area = dynamic_cast<Element*>(areas.item(i))) readArea(area, i);
    selectType(kTypeClient);
}

// Enters one AREA in up to three places: the element array, the shape store and the list. The
// store and the row get the same canonical text. A default area has a row but no shape, so row
// numbers and shape numbers need not agree.
void CZynImgMap::readArea(Element* area, int position) {
    m_arrAreas.Add(area);
    const CString shape = attributeOf(area, u"SHAPE");
    CString coords = attributeOf(area, u"COORDS");
    const CString href = attributeOf(area, u"HREF");
    const CString alt = attributeOf(area, u"ALT");
    const CString target = attributeOf(area, u"TARGET");
    initCoordsString(coords);

    CString label;
    CString text;
    if (shape.CompareNoCase(u"poly") == 0) {
        label = m_strPolyLabel;
        text = ImgMapFile::canonicalCoords(IMGMAP_KIND_POLY, coords, m_nCoordErrors);
        theImgMapList.AddPoly(text);
    } else if (shape.CompareNoCase(u"circle") == 0) {
        label = m_strCircleLabel;
        CRect centre = StringToRect(coords);  // x, y and the radius in the first three
        // The AREA gives centre and radius, while the store takes the enclosing box: "50,40,10"
        // becomes "40,30,60,50". A missing radius reads as 0 and gives a box of no size. The sums
        // are made in long long because a centre and radius near the int limits would overflow an
        // int.
        const long long x = centre.left, y = centre.top, r = centre.right;
        CString box;
        box.Format(u"%lld,%lld,%lld,%lld", x - r, y - r, x + r, y + r);
        text = ImgMapFile::canonicalCoords(IMGMAP_KIND_CIRCLE, box, m_nCoordErrors);
        theImgMapList.AddCircle(text);
    } else if (shape.CompareNoCase(u"default") == 0) {
        // Covers the whole picture, so it has no coordinates: text stays empty and nothing goes
        // into the shape store.
        label = m_strDefaultLabel;
    } else {
        // An empty SHAPE is a rectangle, as in HTML; so is a shape nothing here knows,
        // which is reported with the repaired coordinates.
        if (!shape.IsEmpty() && shape.CompareNoCase(u"rect") != 0) m_nCoordErrors |= IMGMAP_COORD_ERR_CHARACTER;
        label = m_strRectLabel;
        text = ImgMapFile::canonicalCoords(IMGMAP_KIND_RECT, coords, m_nCoordErrors);
        theImgMapList.AddRect(text);
    }
    AddListItem(position, label, text, target, href, alt, area, 1);
}

// Resolves MAPFILE to an absolute URL and reads the areas from that file. Without a MAPFILE the
// list gets no areas and the format is NCSA.
void CZynImgMap::readServerMap() {
    SiteIF* site = m_pAdapter ? m_pAdapter->getmysif() : nullptr;
    const CString mapFile = attributeOf(m_pImage, u"MAPFILE");
    if (!mapFile.IsEmpty()) {
        m_strMapFileUrl = ZOZUtil::getAbsUrl(site, mapFile, m_strDocUrl, m_strBaseHref, 0, this);
        m_strMapName = Url(m_strMapFileUrl).get_element(zyn::URL_SCHEME).CompareNoCase(u"file") == 0
                           ? ZOZUtil::URLtoPCPath(m_strMapFileUrl)
                           : m_strMapFileUrl;
        // Only a map file inside the site is checked out; one elsewhere is still read below.
        if (ZOZUtil::InSite(site, m_strMapFileUrl, m_strDocUrl, this, true) == 1) {
            if (BasePropertyIF* property = ZOZUtil::getPropertyIF(site, m_strMapFileUrl, m_strDocUrl, this)) {
                property->checkout(nullptr);
                property->release();
            }
        }
        m_btnFileDlg.ShowWindow(SW_SHOW);
        // Holds a URL here but a map name in readClientMap; m_bExistingClient tells which of the
        // two it is.
        m_strExistingMap = m_strMapFileUrl;
        m_bExistingClient = 0;
        m_btnDelMap.EnableWindow(TRUE);
    }
    m_strOrgMapFileUrl = m_strMapFileUrl;
    // The call does more than choose the format: it also reads the file and fills the shape store
    // and the list.
    selectType(GetAreaAttributeForSSIM(m_strMapFileUrl) == 1 ? kTypeNcsa : kTypeCern);
}

// Returns 0 for a CERN file and 1 for NCSA. An empty URL and a file that is unreadable, empty or
// cannot be decoded also give 1, so NCSA is the fallback, with no rows added.
int CZynImgMap::GetAreaAttributeForSSIM(const CString& mapFileUrl) {
    if (mapFileUrl.IsEmpty()) return 1;
    std::vector<BYTE> bytes;
    if (!fetchFile(mapFileUrl, bytes, nullptr) || bytes.empty()) return 1;
    COptionEngineer* options = COptionEngineer::getInstance();
    CString text;
    if (!ImgMapFile::decode(bytes.data(), static_cast<unsigned long>(bytes.size()),
                            options ? options->defaultCodePage : 932, text))
        return 1;
    const ImgMapFileContent content = ImgMapFile::read(text);
    // The flags are added to those already collected, so that one message can report them all.
    m_nCoordErrors |= content.errors;
    // New rows follow those already in the list.
    int position = m_list.GetItemCount();
    for (const ImgMapFileArea& area : content.areas) {
        if (area.kind == IMGMAP_KIND_POLY) theImgMapList.AddPoly(area.coords);
        else if (area.kind == IMGMAP_KIND_RECT) theImgMapList.AddRect(area.coords);
        else if (area.kind == IMGMAP_KIND_CIRCLE) theImgMapList.AddCircle(area.coords);
        // Rows from a map file have no AREA element behind them and no target, hence the null
        // pointer and the empty string. An area of any other kind gets a row but no shape.
        AddListItem(position++, labelOf(area.kind), area.coords, CString(), area.href, area.alt, nullptr, 0);
    }
    return content.cern ? 0 : 1;
}

CString CZynImgMap::MakeMapname(const CString& imageUrl) const {
    CString name = Url(imageUrl).get_element(zyn::URL_FILENAME);
    if (name.IsEmpty()) name = imageUrl;
    // Cuts at the first dot, not the last: "top.menu.gif" gives "top". If the URL has no file
    // name, the whole URL is cut the same way.
    int dot = name.Find(u'.');
    if (dot >= 0) name = name.Left(dot);
    return m_pImageMapUtil ? m_pImageMapUtil->CheckMapname(name) : name;
}

CString CZynImgMap::MoveFig(const CString& kindLabel, const CString& coords, int d) const {
    // Filled by position, so the order rectangle, circle, polygon has to match the members of
    // ImgMapKindLabels.
    ImgMapKindLabels labels{m_strRectLabel, m_strCircleLabel, m_strPolyLabel};
    // Copies are kept touching the canvas, the picture at the size it is shown.
    return ImgMapCoords::MoveFig(labels, kindLabel, coords, d, CSize(m_szDisplay.cx, m_szDisplay.cy));
}

// ---- Painting and the report of repaired coordinates.

void CZynImgMap::OnPaint() {
    // Constructing it validates the window's update region; without that, WM_PAINT would keep
    // coming.
    CPaintDC dc(this);
    drawCurrentsize(0);
    // Later paints must not start the timer again, or the report would be repeated.
    if (!m_bTimerStarted) {
        m_bTimerStarted = true;
        SetTimer(kReportTimer, kReportDelay);
    }
}

void CZynImgMap::OnTimer(UINT_PTR id) {
    if (id != kReportTimer) {
        CDialog::OnTimer(id);
        return;
    }
    // Stopped before the report, because a message box runs its own message loop, in which a live
    // timer would fire again and open further boxes.
    KillTimer(kReportTimer);
    notifyInitCoordsError();
}

void CZynImgMap::notifyInitCoordsError() {
    if (m_nCoordErrors != 0) AfxMessageBox(kStringCoordsRepaired, MB_ICONEXCLAMATION | MB_OK, static_cast<UINT>(-1));
}
