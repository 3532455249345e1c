// Removing a picture's image map from the page or from the disk (a map file of the site
// only).
#include "image_map/ImgMapDel.h"

#include "platform/files/FileStatus.h"
#include "editing/DomUtil.h"
#include "editing/FreeDom.h"
#include "image_map/ImgMapFile.h"
#include "platform/common/PathFunctions.h"
#include "platform/common/Url.h"
#include "platform/dom/Element.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/host/CZynCoreAdapterIF.h"
#include "platform/scriptdata/ZynBPassword.h"
#include "platform/site/ZOZUtil.h"
#include "platform/toolkit/Engineers.h"
#include "platform/windows/DataExchange.h"
#include "platform/windows/Resources.h"
#include "platform/windows/UiHandler.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Deletes either a MAP element in the page or a map file on disk, then takes the matching
// references off the pictures. OnInitDialog chooses the case from the image's attributes and
// leaves the map name or resolved path in m_strMap, which OnOK and the two removal methods rely
// on. ResolveMapFile turns a MAPFILE value into a local path, both for the chosen picture and for
// comparing the others with it.
CString attributeOf(const Element* element, const char16_t* name) {
    return element ? CString(element->getAttribute(name).c_str()) : CString();
}

fs::path pathOf(const CString& text) { return fs::path(zynNativePath(text.GetString())); }

bool isMapFile(const fs::path& path) { return ImgMapFile::isMapFileAt(zynFromNativePath(path.string())); }

}  // namespace

CZynImgMapDel::CZynImgMapDel(Document* document, Element* image, CWnd* parent, CZynCoreAdapterIF* host)
    : CDialog(IDD, parent), m_pDocument(document), m_pImage(image), m_pHost(host) {
    // Without a document there is no helper, so its users test the pointer first.
    if (document) m_pDomUtil = std::make_unique<DomUtil>(document, nullptr);
}

CZynImgMapDel::~CZynImgMapDel() = default;

void CZynImgMapDel::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDOK, m_btnOK);
    DDX_Control(pDX, IDC_MAP, m_editMap);
}

// Gives the local path a MAPFILE value names, or an empty string. The host, when present, first
// makes the value absolute; then a file address is converted to a path, and an http address gives
// nothing.
CString CZynImgMapDel::ResolveMapFile(const CString& mapFile) const {
    if (mapFile.IsEmpty()) return CString();
    CString url = mapFile;
    if (m_pHost) {
        url = ZOZUtil::getAbsUrl(m_pHost->getmysif(), mapFile, m_pHost->getmyabsurl(), m_pHost->getBaseHref(), 0,
                                 const_cast<CZynImgMapDel*>(this));
    }
    Url parsed(url);
    if (parsed.get_element(zyn::URL_SCHEME).CompareNoCase(u"file") == 0) return ZOZUtil::URLtoPCPath(url);
    // A full local path stands for itself; a relative one without the page's address, or
    // an address on a server, names no file here.
    if (!parsed.hasScheme() && !url.IsEmpty() && url[0] == u'/') {
        CString path = strip_file_colon(url.GetString());
        conv_pc_path(path);
        return path;
    }
    return CString();
}

BOOL CZynImgMapDel::OnInitDialog() {
    CDialog::OnInitDialog();
    UpdateData(TRUE);
    // USEMAP wins when both attributes are present. A missing image takes the client branch, finds
    // no name and ends with OK disabled.
    const bool server = m_pImage && m_pImage->hasAttribute(u"ISMAP") && !m_pImage->hasAttribute(u"USEMAP");
    CString shown;
    if (server) {
        m_bClientMap = false;
        m_strMapFile = attributeOf(m_pImage, u"MAPFILE");
        m_strMap = ResolveMapFile(m_strMapFile);
        // A value that names no local file is shown as written; OK then explains.
        shown = m_strMap.IsEmpty() ? m_strMapFile : m_strMap;
    } else {
        m_bClientMap = true;
        m_strMap = attributeOf(m_pImage, u"USEMAP");
        // "#menu" is kept as "menu"; removeClientMap puts the sign back when it searches for
        // users.
        if (!m_strMap.IsEmpty() && m_strMap[0] == u'#') m_strMap = m_strMap.Mid(1);
        shown = m_strMap;
    }
    if (shown.IsEmpty()) {
        m_editMap.SetWindowText(ZynResources::getString(kStringNoMap).GetString());
        m_btnOK.EnableWindow(FALSE);
    } else {
        m_editMap.SetWindowText(shown.GetString());
    }
    UpdateData(FALSE);
    return TRUE;
}

// An empty client map name leaves the dialog open. A map file that was not removed ends it with
// IDCANCEL, so the caller keeps its rows.
void CZynImgMapDel::OnOK() {
    if (m_bClientMap) {
        if (m_strMap.IsEmpty()) return;
        removeClientMap();
    } else if (!removeMapFile()) {
        EndDialog(IDCANCEL);
        return;
    }
    CZynBPassword::DeletePasswordJs(m_pDocument);
    EndDialog(IDOK);
}

void CZynImgMapDel::removeClientMap() {
    m_pMap = m_pDomUtil ? m_pDomUtil->getMapElement(m_strMap, false, nullptr) : nullptr;
    // With no such MAP in the page, the USEMAP attributes stay as they are.
    if (!m_pMap) return;
    m_pDomUtil->deleteNodes(m_pMap);
    ZynElementArray users;
    // The pictures are collected before the loop changes the attribute they were found by.
    m_pDomUtil->getElementByAttributrNameAndValue(users, u"USEMAP", (CString(u"#") + m_strMap).GetString(), false, nullptr);
    for (int i = 0; i < users.GetSize(); ++i) Zovede::eDom::RemoveAttr(users[i], u"USEMAP");
}

bool CZynImgMapDel::removeMapFile() {
    if (m_strMap.IsEmpty()) {
        AfxMessageBox(u"マップファイルの場所がわからないため、削除できません。", MB_ICONEXCLAMATION | MB_OK);
        return false;
    }
    const fs::path path = pathOf(m_strMap);
    std::error_code ec;
    // symlink_status looks at a link itself, so a link whose target is gone still counts as
    // present and can be removed.
    const bool present = fs::exists(fs::symlink_status(path, ec));
    if (present) {
        // Only the site's own files are the editor's to remove.
        SiteIF* site = m_pHost ? m_pHost->getmysif() : nullptr;
        const CString docUrl = m_pHost ? m_pHost->getmyabsurl() : CString();
        // The place and then the kind of the file are checked before the deletion, which cannot be
        // undone; each refusal returns false with the pictures untouched.
        if (!ZOZUtil::InSite(site, ZOZUtil::PCPathtoURL(m_strMap), docUrl, this, false)) {
            AfxMessageBox(u"サイトの外にあるマップファイルは削除しません。", MB_ICONEXCLAMATION | MB_OK);
            return false;
        }
        if (!isMapFile(path)) {
            AfxMessageBox(u"指定されたファイルはマップファイルではないため、削除しません。", MB_ICONEXCLAMATION | MB_OK);
            return false;
        }
        // remove answers false when nothing was there to delete and sets ec on an error; both
        // count as failure.
        if (!fs::remove(path, ec) || ec) {
            AfxMessageBox(u"マップファイルを削除できませんでした。", MB_ICONEXCLAMATION | MB_OK);
            return false;
        }
    }
    // A file already gone counts as removed: the pictures still lose their reference.
    if (!m_pDomUtil) return true;
    ZynElementArray images;
    m_pDomUtil->getElementByTagId(images, EID_IMG, false, nullptr);
    for (int i = 0; i < images.GetSize(); ++i) {
        Element* img = images[i];
        // Resolved paths are compared, not the attribute texts, so a relative value and a full one
        // naming the same file both match, whatever their letter case.
        const CString resolved = ResolveMapFile(attributeOf(img, u"MAPFILE"));
        if (resolved.IsEmpty() || resolved.CompareNoCase(m_strMap.GetString()) != 0) continue;
        Zovede::eDom::RemoveAttr(img, u"MAPFILE");
        Zovede::eDom::RemoveAttr(img, u"ISMAP");
    }
    return true;
}
