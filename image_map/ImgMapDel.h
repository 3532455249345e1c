// CZynImgMapDel: removing the image map a picture uses, from the page (the client map's
// MAP, and USEMAP of every IMG that names it) or from the disk (the server map file, and
// MAPFILE and ISMAP of every IMG whose map file is that same file). A map file is resolved
// against the page's address and BASE before anything is removed, and only a regular file
// inside the page's site that reads as a map file is removed.
#pragma once

#include "platform/windows/ButtonCtrl.h"
#include "platform/windows/CString.h"
#include "platform/windows/Dialog.h"
#include "platform/windows/EditCtrl.h"
#include "platform/windows/ResourceIds.h"

#include <memory>

class CZynCoreAdapterIF;
class Document;
class DomUtil;
class Element;

class CZynImgMapDel : public CDialog {
public:
    static constexpr UINT IDD = IDD_IMAGE_MAP_DELETE;
    static constexpr UINT IDC_MAP = 21412;
    static constexpr UINT kStringNoMap = IDS_MAP_NONE_USED;

    // host: the page's host interface, through which a map file's address is resolved
    // (its document address, BASE and site); without it only an absolute MAPFILE resolves.
    CZynImgMapDel(Document* document, Element* image, CWnd* parent = nullptr, CZynCoreAdapterIF* host = nullptr);
    ~CZynImgMapDel() override;

    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* pDX) override;

    // The local path of the map file a MAPFILE value names, empty when it names none.
    CString ResolveMapFile(const CString& mapFile) const;

    CButton m_btnOK;
    CEdit m_editMap;
    Document* m_pDocument = nullptr;
    Element* m_pImage = nullptr;
    Element* m_pMap = nullptr;
    std::unique_ptr<DomUtil> m_pDomUtil;
    bool m_bClientMap = false;
    CString m_strMap;
    CZynCoreAdapterIF* m_pHost = nullptr;

private:
    void removeClientMap();
    // False (after telling the user) when the file may not or could not be removed.
    bool removeMapFile();
    CString m_strMapFile;  // the MAPFILE value as the page has it
};
