// The image-map dialog's OK: the checks of the map name or map-file path and of the
// alternative texts, then the rows written as a MAP with AREAs referred to by USEMAP, or as
// an NCSA or CERN map file referred to by MAPFILE and ISMAP. Also the map-file proposal's
// neighbour, the rewriting of the links inside a map file after a move.
#include "image_map/ImgMap.h"

#include "platform/files/FileStatus.h"
#include "image_map/CoordStrings.h"
#include "platform/common/LinkForm.h"
#include "platform/common/PathFunctions.h"
#include "platform/dom/Document.h"
#include "platform/dom/Element.h"
#include "platform/dom/NodeList.h"
#include "platform/domutil/DomUtBase.h"
#include "platform/domutil/DomUtBaseCore.h"
#include "platform/domutil/VozAdoUtImageMap.h"
#include "platform/host/CZynCoreAdapterIF.h"
#include "platform/scriptdata/ZynBPassword.h"
#include "platform/site/FileProperty.h"
#include "platform/site/SiteIF.h"
#include "platform/site/ZOZUtil.h"
#include "platform/site/ZynSiteMgr.h"
#include "platform/toolkit/Engineers.h"
#include "platform/windows/Resources.h"
#include "platform/windows/UiHandler.h"

#include <filesystem>
#include <system_error>
#include <unordered_set>
#include <vector>

namespace {

// Compared with the text of the type list. A text equal to neither of these two, or no selection
// at all, takes the CERN way in OnOK.
constexpr const char16_t* kTypeClient = u"CSIM";
constexpr const char16_t* kTypeNcsa = u"NCSA";
constexpr int kAreaElement = 6;
constexpr int kContentMapFile = 24;
constexpr const char16_t* kAskNoAlt = u"代替テキストが指定されていないリンクがあります。よろしいですか？";

// Drops a single leading "#", so "#nav" gives "nav" and "#" gives an empty string. OnOK therefore
// tests the stripped name as well as the typed one.
CString withoutHash(const CString& name) { return !name.IsEmpty() && name[0] == u'#' ? name.Mid(1) : name; }

// Code page for the bytes of map files, 932 when there is no options object. dataToFile and
// SaveMapfilePath both take it from here, so a file is read back in the code page it was written
// in as long as the option stays the same.
unsigned systemCodePage() {
    COptionEngineer* options = COptionEngineer::getInstance();
    return options ? options->defaultCodePage : 932;
}

}  // namespace

// ---- OK.

void CZynImgMap::OnOK() {
    UpdateData(TRUE);
    CString type;
    const int selected = m_comboType.GetCurSel();
    if (selected >= 0) m_comboType.GetLBText(selected, type);
    const bool client = type == kTypeClient;
    const bool ncsa = type == kTypeNcsa;

    // The checks work on a copy. m_strMapName takes the checked name only after they have all
    // passed.
    CString copy = m_strMapName;
    if (!client) {
        // A bare file name or a bare folder names no place for the file.
        const int slash = std::max(copy.ReverseFind(u'\\'), copy.ReverseFind(u'/'));
        // For "..\maps\a.map" the last slash is at 7 and the last character at 12, so the path
        // stays. "a.map" gives -1, and in "C:\maps\" the slash is the last character, so both are
        // emptied and refused further down.
        if (slash < 0 || slash == copy.GetLength() - 1) copy.Empty();
    }
    copy.Trim();
    UpdateData(FALSE);

    SiteIF* site = m_pAdapter ? m_pAdapter->getmysif() : nullptr;
    CString mapFileUrl;
    if (client) {
        if (copy.IsEmpty() || withoutHash(copy).IsEmpty()) {
            AfxMessageBox(kStringNoMapName, MB_OK, static_cast<UINT>(-1));
            if (CWnd* field = GetDlgItem(IDC_EDIT_MAPNAME)) field->SetFocus();
            return;
        }
        // The name the dialog opened with is this map's own, in whatever case or with "#".
        if (m_pImageMapUtil && m_pImageMapUtil->FindMapname(copy) &&
            withoutHash(copy).CompareNoCase(withoutHash(m_strOrgMapName).GetString()) != 0) {
            AfxMessageBox(kStringNameTaken, MB_OK, static_cast<UINT>(-1));
            return;
        }
        COptionEngineer* options = COptionEngineer::getInstance();
        // The order of the tests matters: the question appears only if the option asks for the
        // check and a row really lacks its text. Answering No leaves the dialog open with that row
        // selected.
        if (options && (options->accessibilityFlags & kAccessibilityCheckAlt) != 0 && isNoAltExists() &&
            AfxMessageBox(kAskNoAlt, MB_ICONEXCLAMATION | MB_YESNO, 0) == IDNO) {
            // The list has to be showing before selectNoAltArea scrolls to the row and gives the
            // list the focus.
            if (!m_bListShown) OnImgmapButtonShowlist();
            selectNoAltArea();
            return;
        }
    } else {
        if (copy.IsEmpty()) {
            AfxMessageBox(kStringNoMapFile, MB_OK, static_cast<UINT>(-1));
            if (CWnd* field = GetDlgItem(IDC_EDIT_MAPNAME)) field->SetFocus();
            return;
        }
        mapFileUrl = mapPathToUrl(copy);
        // Only a URL that InSite answers with 1 can lead to the check-out question. Other targets
        // go straight to the test for an existing file.
        if (ZOZUtil::InSite(site, mapFileUrl, m_strDocUrl, this, true) == 1) {
            if (BasePropertyIF* property = ZOZUtil::getPropertyIF(site, mapFileUrl, m_strDocUrl, this)) {
                bool stop = false;
                if (!property->isEdited(this)) {
                    CString question;
                    question.Format(ZynResources::getString(kStringNotCheckedOut).GetString(), copy.GetString());
                    stop = AfxMessageBox(question.GetString(), MB_YESNO | MB_ICONQUESTION, 0) == IDNO;
                }
                // Released before the answer is acted on, so that both ways out give the property
                // back.
                property->release();
                if (stop) return;
            }
        }
        // The path may point anywhere; it may replace a map file, never another file.
        const CString local = ZOZUtil::URLtoPCPath(mapFileUrl);
        std::error_code ec;
        // symlink_status looks at the link itself and not at its target, so a link that leads
        // nowhere still counts as an existing file. When the URL has no local path the test is
        // skipped.
        if (!local.IsEmpty() && std::filesystem::exists(std::filesystem::symlink_status(zynNativePath(local.GetString()), ec)) &&
            !ImgMapFile::isMapFileAt(local)) {
            CString message;
            message.Format(u"%s は既にあり、マップファイルではないため、上書きしません。", local.GetString());
            AfxMessageBox(message.GetString(), MB_ICONEXCLAMATION | MB_OK, 0);
            return;
        }
    }
    UpdateData(TRUE);

    DomUtBase remover(m_pDocument);
    CString mapFileValue;
    if (client) {
        // The name as checked, without the blanks around it.
        m_strMapName = copy;
        // Looked up before the new name is resolved. If the name has not changed, both lookups can
        // yield the same element, which the comparison before the deletion keeps alive.
        Element* old = m_pImageMapUtil && !m_strOrgMapName.IsEmpty()
                           ? m_pImageMapUtil->getMapElement(m_strOrgMapName, false, nullptr)
                           : nullptr;
        m_pMap = m_pImageMapUtil ? m_pImageMapUtil->getMapElement(m_strMapName, true, m_pImage) : nullptr;
        if (!m_pMap) {
            CString message;
            message.Format(u"マップ %s を作成できませんでした。", m_strMapName.GetString());
            AfxMessageBox(message.GetString(), MB_ICONEXCLAMATION | MB_OK, 0);
            return;
        }
        SetAreaAttributeValue();
        // Must come after SetAreaAttributeValue, which moves the rows' AREAs out of the old MAP.
        // Deleting it earlier would take those elements along and leave the list with dangling
        // pointers.
        if (old && old != m_pMap) remover.deleteNodes(old);
        // USEMAP refers to a MAP as "#name". Reading the first character is valid because an empty
        // name was refused above.
        if (m_strMapName[0] != u'#') m_strMapName = u"#" + m_strMapName;
        if (m_pImage) m_pImage->removeAttribute(u"ISMAP");
    } else {
        // The file is stored before anything on the page is touched. On failure the dialog stays
        // open, and the image still has its old map.
        if (SetAreaAttributeForSSIM(mapFileUrl, ncsa ? 1 : 0) == 0) return;
        // The rows' AREAs are about to go with their MAP, or were never part of the page.
        dropRowAreas();
        if (m_pImageMapUtil && !m_strOrgMapName.IsEmpty())
            if (Element* old = m_pImageMapUtil->getMapElement(m_strOrgMapName, false, nullptr))
                remover.deleteNodes(old);
        // The elements behind these pointers may just have been deleted, so none of them may be
        // kept.
        m_arrAreas.RemoveAll();
        m_pMap = nullptr;
        // Escaped where the image's MAPFILE was, or where the page's charset cannot hold the
        // file's name.
        mapFileValue = zynlink::inFormOf(mapFileUrl, m_pImage ? CString(m_pImage->getAttribute(u"MAPFILE")) : CString(),
                                         m_pAdapter ? m_pAdapter->getCharset() : 0);
        m_strMapName.Empty();
        if (m_pImage && !m_pImage->hasAttribute(u"ISMAP")) m_pImage->setAttribute(u"ISMAP", u"");
    }
    if (m_pImage) {
        // At most one of the two strings holds a value here: mapFileValue is still empty for a
        // client map, and m_strMapName was emptied for a map file. The image thus does not end up
        // referring to both kinds of map.
        DomUtBaseCore::setOrRemoveAttr(m_pImage, u"USEMAP", m_strMapName.GetString());
        DomUtBaseCore::setOrRemoveAttr(m_pImage, u"MAPFILE", mapFileValue.GetString());
    }
    CZynBPassword::DeletePasswordJs(m_pDocument);
    UpdateData(FALSE);
    // Reached only when the map has been written. Each refusal above returns without it and so
    // leaves the dialog open for correction.
    EndDialog(IDOK);
}

// A full path that is not relative to the document root is converted directly. Anything else is
// normalised in a copy and resolved against the page's URL and base.
CString CZynImgMap::mapPathToUrl(const CString& path) {
    if (is_full_path(path.GetString()) && !is_docroot_path(path.GetString())) return ZOZUtil::PCPathtoURL(path);
    CString standard = path;
    conv_std_path(standard);
    SiteIF* site = m_pAdapter ? m_pAdapter->getmysif() : nullptr;
    return ZOZUtil::getAbsUrl(site, standard, m_strDocUrl, m_strBaseHref, 0, this);
}

// Clears the element pointer of each row, then deletes only those AREAs that are in no document.
// An AREA inside the page is left to its MAP, which the caller deletes next. Deleting it here too
// would free it twice.
void CZynImgMap::dropRowAreas() {
    const int count = m_list.GetItemCount();
    for (int row = 0; row < count; ++row) {
        // The item data of a row is its AREA's address, or null for a row that has no element yet.
        auto* area = reinterpret_cast<Element*>(m_list.GetItemData(row));
        setItemDataToList(row, nullptr, nullptr);
        if (area && !area->getAncestorDocument()) DomUtBase(m_pDocument).deleteNodes(area);
    }
}

// ---- Client maps.

Element* CZynImgMap::findDefaultElement(const NodeList& areas) {
    // Gives the first AREA whose SHAPE is "default" in any case, or null if there is none.
    for (Node* node : areas)
        if (auto* area = dynamic_cast<Element*>(node))
            if (CString(area->getAttribute(u"SHAPE").c_str()).CompareNoCase(u"default") == 0) return area;
    return nullptr;
}

// Brings the MAP in line with the list in three steps: each row gets an AREA, reused or new, and
// its attributes; AREAs without a row are deleted; then the order is settled. The deletion has to
// wait until all rows are known.
void CZynImgMap::SetAreaAttributeValue() {
    if (!m_pMap) return;
    const NodeList areas = m_pMap->getChildElementsByName(u"AREA");
    Element* defaultArea = nullptr;
    Node* before = nullptr;
    if (!areas.empty()) {
        defaultArea = findDefaultElement(areas);
        // Remembers where the AREAs began, so that a reordered set can go back to the same place
        // among the MAP's other children. It is null when an AREA is the first child.
        before = areas.item(0)->getPreviousSibling();
    }
    // With no AREAs defaultArea is null, so the index -1 is never used.
    const bool defaultLast = defaultArea && defaultArea == areas.item(areas.getLength() - 1);
    const int count = m_list.GetItemCount();
    std::vector<Element*> rowAreas;
    rowAreas.reserve(static_cast<size_t>(count));
    for (int row = 0; row < count; ++row) {
        auto* area = reinterpret_cast<Element*>(m_list.GetItemData(row));
        // A row's AREA from another MAP (the map was renamed) comes into this one whatever
        // the order rules, or it would go with the MAP it came from.
        if (!area || !area->getAncestorDocument() || area->getParentNode() != m_pMap) {
            // Only a row without an element gets a new one. A detached or foreign AREA is moved
            // instead, which keeps attributes the dialog does not show.
            if (!area && m_pDocument) area = m_pDocument->createDefElement(kAreaElement);
            if (!area) continue;
            if (Node* parent = area->getParentNode()) parent->removeChild(area);
            // New AREAs go in front of a closing default. The second test prevents the default,
            // just taken out of its parent, from being inserted before itself.
            if (defaultLast && area != defaultArea) m_pMap->insertBefore(area, defaultArea);
            else m_pMap->appendChild(area);
            // The row has to remember a newly made element, or a later pass would create another
            // one for it.
            setItemDataToList(row, area, nullptr);
        }
        setAreaAttribute(area, row);
        rowAreas.push_back(area);
    }
    // If the MAP held A, B and C and the rows now stand for A, C and a new D, the set is A, C, D
    // and only B is deleted.
    const std::unordered_set<Element*> kept(rowAreas.begin(), rowAreas.end());
    DomUtBase remover(m_pDocument);
    for (Node* node : areas)
        if (auto* area = dynamic_cast<Element*>(node); area && !kept.count(area)) remover.deleteNodes(area);
    if (m_bCanReorder) {
        // Each AREA is taken out and put behind the one before it, starting at the remembered
        // sibling. Without that sibling the first goes to the end of the MAP and the rest follow
        // it.
        Node* previous = before && before->getParentNode() == m_pMap ? before : nullptr;
        for (Element* area : rowAreas) {
            m_pMap->removeChild(area);
            if (previous) m_pMap->insertAfter(area, previous);
            else m_pMap->appendChild(area);
            previous = area;
        }
    } else if (defaultArea && kept.count(defaultArea)) {
        // The order is otherwise left alone, but the default must stand last: where areas overlap
        // the earliest AREA wins, and a default covers the whole image. The children are fetched
        // again because rows may have been added or removed.
        const NodeList now = m_pMap->getChildElementsByName(u"AREA");
        if (now.item(now.getLength() - 1) != defaultArea) {
            m_pMap->removeChild(defaultArea);
            m_pMap->appendChild(defaultArea);
        }
    }
}

// Writes one row into its AREA. The columns are 0 shape label, 1 coordinates, 2 target, 3 link and
// 4 alternative text.
void CZynImgMap::setAreaAttribute(Element* area, int row) {
    if (!area) return;
    const int kind = kindOfLabel(m_list.GetItemText(row, 0));
    const CString coords = m_list.GetItemText(row, 1);
    const CRect box = StringToRect(coords);
    CString shape;
    CString value;
    switch (kind) {
    case IMGMAP_KIND_RECT:
        shape = u"rect";
        value.Format(u"%d,%d %d,%d", box.left, box.top, box.right, box.bottom);
        break;
    case IMGMAP_KIND_CIRCLE: {
        shape = u"circle";
        // The radius comes from the width alone; the height is not looked at. A box with left 10,
        // top 20 and right 111 has w = 101 and w / 2 = 50, giving "60,70,50". The wider type keeps
        // the subtraction from overflowing with extreme coordinates.
        const long long w = static_cast<long long>(box.right) - box.left;
        value.Format(u"%lld,%lld,%lld", box.left + w / 2, box.top + w / 2, w / 2);
        break;
    }
    case IMGMAP_KIND_POLY:
        shape = u"poly";
        value = coords;
        break;
    default: shape = u"default"; break;
    }
    area->setAttribute(u"SHAPE", shape.GetString());
    // A default has no outline, so COORDS left from an earlier shape must go.
    if (kind == IMGMAP_KIND_DEFAULT) area->removeAttribute(u"COORDS");
    else area->setAttribute(u"COORDS", value.GetString());
    DomUtBaseCore::setOrRemoveAttr(area, u"TARGET", m_list.GetItemText(row, 2).GetString());
    const CString href = m_list.GetItemText(row, 3);
    // HREF and NOHREF exclude each other, so setting one always removes the other.
    if (!href.IsEmpty()) {
        area->removeAttribute(u"NOHREF");
        area->setAttribute(u"HREF", href.GetString());
    } else {
        area->removeAttribute(u"HREF");
        area->setAttribute(u"NOHREF", u"");
    }
    DomUtBaseCore::setOrRemoveAttr(area, u"ALT", m_list.GetItemText(row, 4).GetString());
}

// Default rows are exempt. Only a completely empty text counts as missing; one made of blanks
// passes.
bool CZynImgMap::isNoAltExists() const {
    const int count = m_list.GetItemCount();
    for (int row = 0; row < count; ++row)
        if (m_list.GetItemText(row, 0) != m_strDefaultLabel && m_list.GetItemText(row, 4).IsEmpty()) return true;
    return false;
}

// Applies the same condition as isNoAltExists and stops at the first match. The two must stay in
// step, or OnOK could return without showing which row it objected to.
void CZynImgMap::selectNoAltArea() {
    const int count = m_list.GetItemCount();
    for (int row = 0; row < count; ++row) {
        if (m_list.GetItemText(row, 0) == m_strDefaultLabel || !m_list.GetItemText(row, 4).IsEmpty()) continue;
        // Clears the earlier selection first, so that the found row is the only one selected.
        ResetSelectInList();
        selectRow(row);
        m_list.EnsureVisible(row, FALSE);
        if (::IsWindow(m_list.m_hWnd)) m_list.SetFocus();
        OnListchanged();
        return;
    }
}

// ---- Server map files.

int CZynImgMap::SetAreaAttributeForSSIM(const CString& mapFileUrl, int ncsa) {
    // An empty URL counts as a failure, on which OnOK returns without changing the page.
    if (mapFileUrl.IsEmpty()) return 0;
    return ncsa ? DataToFileNCSA(mapFileUrl) : DataToFileCERN(mapFileUrl);
}

int CZynImgMap::DataToFileNCSA(const CString& mapFileUrl) { return dataToFile(mapFileUrl, true); }

int CZynImgMap::DataToFileCERN(const CString& mapFileUrl) { return dataToFile(mapFileUrl, false); }

CString CZynImgMap::MakeStyleComment(int ncsa) const {
    return m_strStyleHeader + (ncsa ? u"NCSA" : u"CERN") + u"\r\n";
}

// Turns the rows into map-file text, the text into bytes and stores them. The result is 0 on
// failure, after a message, and nonzero on success.
int CZynImgMap::dataToFile(const CString& mapFileUrl, bool ncsa) {
    const int count = m_list.GetItemCount();
    // An empty list counts as success without a file being written, so OnOK goes on to set
    // MAPFILE.
    if (count == 0) return 1;
    std::vector<ImgMapFileArea> areas;
    areas.reserve(static_cast<size_t>(count));
    for (int row = 0; row < count; ++row) {
        ImgMapFileArea area;
        // The cast requires the values from kindOfLabel and ImgMapShapeKind to agree. The target
        // in column 2 is not handed on to the file.
        area.kind = static_cast<ImgMapShapeKind>(kindOfLabel(m_list.GetItemText(row, 0)));
        area.coords = m_list.GetItemText(row, 1);
        area.href = m_list.GetItemText(row, 3);
        area.alt = m_list.GetItemText(row, 4);
        areas.push_back(area);
    }
    const CString text = ImgMapFile::write(areas, ncsa, m_strStyleHeader);
    std::string bytes;
    CString unmappable;
    // Text that the code page cannot hold is refused before anything is stored, so an existing
    // file keeps its content. The message names the characters concerned.
    if (!ImgMapFile::encode(text, systemCodePage(), bytes, unmappable)) {
        CString message;
        message.Format(u"次の文字はマップファイルに書き込めません: %s", unmappable.GetString());
        AfxMessageBox(message.GetString(), MB_ICONEXCLAMATION | MB_OK, 0);
        return 0;
    }
    SiteIF* site = m_pAdapter ? m_pAdapter->getmysif() : nullptr;
    SiteIF* outSite = OutSMgr::findOutSite();
    CString stored;
    const int result = ZOZUtil::storeData(site, outSite, mapFileUrl, bytes.data(), static_cast<unsigned long>(bytes.size()),
                                          kContentMapFile, 0, 1, 1, 0, stored, this);
    if (outSite) outSite->release();
    if (!result) {
        CString message;
        message.Format(u"マップファイル %s を保存できませんでした。", mapFileUrl.GetString());
        AfxMessageBox(message.GetString(), MB_ICONEXCLAMATION | MB_OK, 0);
    }
    return result;
}

CString CZynImgMap::FindHref(const CString& line) {
    CString href;
    int position = -1;
    ImgMapFile::findHref(line, href, position);
    return href;
}

// Reads the map file, converts the link of each line from the old base to the new one and stores
// the file again. It returns 0 if the file cannot be read or encoded, and also if no link needed
// changing.
int CZynImgMap::SaveMapfilePath(const CString& mapFileUrl, SiteIF* site, const CString& newBase, SiteIF* oldSite,
                                const CString& oldBase, int policy) {
    BasePropertyIF* property = ZOZUtil::getPropertyIF(site, mapFileUrl, oldBase, nullptr);
    if (!property) return 0;
    char* data = property->getData(nullptr);
    const unsigned long size = data ? property->getSize(nullptr) : 0;
    CString text;
    const bool read = data && size > 0 && ImgMapFile::decode(data, size, systemCodePage(), text);
    // The buffer is ours to free, and the text has been decoded by now. Deleting null is harmless
    // if there was no data.
    delete[] data;
    if (!read) {
        property->release();
        return 0;
    }
    std::vector<CString> lines;
    bool changed = false;
    const char16_t* at = text.GetString();
    const char16_t* end = at + text.GetLength();
    int length = 0;
    for (const char16_t* next; (next = ImgMapFile::NextLine(at, end, &length)) != nullptr; at = next) {
        // A line is not null-terminated inside the text, so it is copied by its length.
        CString line(std::u16string(at, static_cast<size_t>(length)).c_str());
        CString href;
        int position = -1;
        if (ImgMapFile::findHref(line, href, position)) {
            // First the link is made absolute as seen from the old place, then expressed for the
            // new one. Resolving it against the new base straight away would point a relative link
            // at a different file.
            const CString absolute = ZOZUtil::getAbsUrl(oldSite, href, oldBase, CString(), 0, nullptr);
            const CString moved = ZOZUtil::convUrl(site, href, absolute, newBase, CString(), policy, nullptr);
            // Replaced where the reader found the link, never at an earlier look-alike.
            if (!moved.IsEmpty() && moved != href) {
                // In "rect a.html 1,1 5,5" the link starts at 5 and is 6 long. With "../a.html" as
                // the new link, Left(5) and Mid(11) keep both sides and give "rect ../a.html 1,1
                // 5,5".
                line = line.Left(position) + moved + line.Mid(position + href.GetLength());
                changed = true;
            }
        }
        lines.push_back(line);
    }
    int written = 0;
    // A file whose links all stay the same is neither checked out nor stored.
    if (changed) {
        CString joined;
        // The last line gets a line end too, whether or not it had one.
        for (const CString& line : lines) joined += line + u"\r\n";
        std::string bytes;
        CString unmappable;
        // If a character cannot be encoded, nothing is stored and the result stays 0.
        if (ImgMapFile::encode(joined, systemCodePage(), bytes, unmappable)) {
            // The check-out comes after the encoding, so a file that cannot be written is not
            // checked out for nothing.
            if (!property->isEdited(nullptr)) property->checkout(nullptr);
            written = property->storeData(bytes.data(), static_cast<unsigned long>(bytes.size()), 1, nullptr);
        }
    }
    property->release();
    return written;
}
