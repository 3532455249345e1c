// CZynPartsItemPreviewDlg: a modal preview of one element of a page on its own, with the
// page's HEAD so that its styles apply, in the frame of its enclosing elements (their tags
// and attributes only). The container box widens the preview step by step to the enclosing
// parts items ("レイアウト コンテナ1" the element, then each container outwards). The host
// gives its own dialog template: control 23700 marks where the preview window (23702) goes,
// 23701 is the container box. The page is only read.
#pragma once

#include "platform/common/ZynComboBoxEx.h"
#include "platform/windows/Dialog.h"

class CVozAdoUtPartsItem;
class CZynPreviewWnd2;
class CZynThumbNailBase;
class Element;
class SiteIF;

class CZynPartsItemPreviewDlg : public CDialog {
public:
    enum {
        kPlaceholderId = 23700,
        kContainerBoxId = 23701,
        kPreviewWindowId = 23702,
    };

    // partsItem: the page's parts-item commands (null: no containers offered); element: the
    // element to preview (null previews a fixed text); basePath: the page's location, the
    // base of its URLs when the page has no BASE. None of them is owned.
    CZynPartsItemPreviewDlg(UINT templateId, CVozAdoUtPartsItem* partsItem, Element* element,
                            const CString& basePath, SiteIF* site, CWnd* parent);
    ~CZynPartsItemPreviewDlg() override;

    // The element shown now, the preview window (null without placeholder or before the
    // dialog opens) and the page it shows.
    Element* getPreviewElement() const { return element_; }
    CZynPreviewWnd2* getPreviewWnd() const { return previewWnd_; }
    CZynThumbNailBase* getThumbNail() const { return thumbnail_; }

    // The preview page of an element: "<html>", the page's HEAD and "<body>" with the element
    // inside copies of its enclosing elements below BODY, "</body></html>", URLs absolute
    // against the page's BASE (else basePath). "<html><body>プレビュー</body></html>" for a
    // null element or one outside any document.
    static CString previewText(Element* element, const CString& basePath, SiteIF* site);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnSelChangeContainer();

    DECLARE_MESSAGE_MAP()

private:
    void createPreviewWindow();
    void fillContainers();
    void updatePreview();

    CZynComboBoxEx containers_{false, false};
    CZynPreviewWnd2* previewWnd_ = nullptr;
    CZynThumbNailBase* thumbnail_ = nullptr;
    Element* element_;
    CString basePath_;
    SiteIF* site_;
    CVozAdoUtPartsItem* partsItem_;
};
