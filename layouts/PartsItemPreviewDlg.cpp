/*
 * Renders one page element, or a container around it, as a small page of its own inside a dialog.
 * Opening the dialog creates the preview window, fills the container box and draws once; a later
 * selection repeats only the drawing. Each drawing takes the chosen element into element_, has
 * previewText build markup from clones, and wraps that in a new thumbnail. The dialog owns both
 * thumbnail and window, and the window merely shows the thumbnail, so it must let go before a
 * replacement.
 */
#include "layouts/PartsItemPreviewDlg.h"

#include "editing/DomUtil.h"
#include "editing/VozAdoUtPartsItem.h"
#include "insertion/ZynFileInsert.h"
#include "platform/dom/Document.h"
#include "platform/dom/Element.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/site/UrlManSiteAdapter.h"
#include "platform/thumbnail/CZynPreviewWnd2.h"
#include "platform/thumbnail/CZynThumbNailBase.h"
#include "platform/windows/DataExchange.h"

BEGIN_MESSAGE_MAP(CZynPartsItemPreviewDlg, CDialog)
    ON_CBN_SELCHANGE(CZynPartsItemPreviewDlg::kContainerBoxId, &CZynPartsItemPreviewDlg::OnSelChangeContainer)
END_MESSAGE_MAP()

CZynPartsItemPreviewDlg::CZynPartsItemPreviewDlg(UINT templateId, CVozAdoUtPartsItem* partsItem, Element* element,
                                                 const CString& basePath, SiteIF* site, CWnd* parent)
    : CDialog(templateId, parent), element_(element), basePath_(basePath), site_(site), partsItem_(partsItem) {}

// The window goes first: it may still show the page.
CZynPartsItemPreviewDlg::~CZynPartsItemPreviewDlg() {
    delete previewWnd_;
    delete thumbnail_;
}

void CZynPartsItemPreviewDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kContainerBoxId, containers_);
}

BOOL CZynPartsItemPreviewDlg::OnInitDialog() {
    // Runs first because the base call triggers DoDataExchange, which attaches containers_; the
    // steps below test its handle.
    CDialog::OnInitDialog();
    createPreviewWindow();
    fillContainers();
    updatePreview();
    UpdateData(FALSE);
    return TRUE;
}

void CZynPartsItemPreviewDlg::createPreviewWindow() {
    CWnd* placeholder = GetDlgItem(kPlaceholderId);
    if (!placeholder) return;
    placeholder->EnableWindow(FALSE);
    placeholder->ShowWindow(SW_HIDE);
    CRect rect;
    placeholder->GetWindowRect(&rect);
    // GetWindowRect answers in screen coordinates, but a child window is placed in its parent's
    // client coordinates.
    ScreenToClient(&rect);
    previewWnd_ = new CZynPreviewWnd2;
    if (!previewWnd_->Create(rect, this, kPreviewWindowId)) {
        delete previewWnd_;
        // Back to null, so that updatePreview and the destructor pass over the failed window.
        previewWnd_ = nullptr;
        return;
    }
    // In the tab order where the placeholder stands.
    previewWnd_->SetWindowPos(placeholder, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOREDRAW | SWP_NOACTIVATE);
}

void CZynPartsItemPreviewDlg::fillContainers() {
    if (!containers_.GetSafeHwnd()) return;
    containers_.ResetContent();
    int number = 1;
    auto add = [&](Element* element) {
        CString label;
        label.Format(u"レイアウト コンテナ%d", number++);
        const int index = containers_.AddString(label, 0, 0);
        // The entry carries the element pointer itself, which updatePreview casts back.
        if (index >= 0) containers_.SetItemDataPtr(index, element);
        return index;
    };
    // The given element becomes entry 0 and the first selection, even when it is null.
    containers_.SetCurSel(add(element_));
    // From the inner container outwards.
    if (partsItem_ && element_) {
        for (Node* node = element_->getParentNode(); node;) {
            Element* container = partsItem_->getParentPartsItem(node);
            if (!container) break;
            add(container);
            // The search resumes above the container just found, so it moves outwards; two
            // containers give entries 1, 2 and 3 in all.
            node = container->getParentNode();
        }
    }
    containers_.AdjustDroppedWidth();
    if (containers_.GetCount() <= 1) {
        containers_.EnableWindow(FALSE);
        // Hidden, the box still has its handle and selection, so updatePreview goes on reading
        // entry 0.
        containers_.ShowWindow(SW_HIDE);
    }
}

void CZynPartsItemPreviewDlg::OnSelChangeContainer() { updatePreview(); }

void CZynPartsItemPreviewDlg::updatePreview() {
    // Without the container box (a template without it) the element given is shown.
    if (containers_.GetSafeHwnd()) {
        const int index = containers_.GetCurSel();
        // With no selection the picture and element_ stay as they are.
        if (index < 0) return;
        element_ = static_cast<Element*>(containers_.GetItemDataPtr(index));
    }
    // The window must drop the old thumbnail before it is deleted, or it would hold a dangling
    // pointer.
    if (previewWnd_) previewWnd_->ResetThumbNail();
    delete thumbnail_;
    thumbnail_ = nullptr;
    thumbnail_ = new CZynThumbNailBase(previewText(element_, basePath_, site_), false, false, false, nullptr, nullptr,
                                       false, true, true);
    if (previewWnd_) {
        previewWnd_->SetThumbNail(thumbnail_, false, true);
        previewWnd_->redraw();
    }
}

CString CZynPartsItemPreviewDlg::previewText(Element* element, const CString& basePath, SiteIF* site) {
    Document* page = element ? element->getOwnerDocument() : nullptr;
    if (!page) return u"<html><body>プレビュー</body></html>";
    CZynUrlManSiteAdapter adapter;
    CZynFileInsert insert(adapter, site);
    CString base;
    DomUtil(page, nullptr).getBaseURL(base, nullptr);
    if (base.IsEmpty()) base = basePath;
    // Copies only: the page itself is never touched.
    auto markupOf = [&](Node* copy) {
        // URLs are converted before the markup is read, and the copy is deleted afterwards, so
        // callers must not use it again.
        insert.convertPath(true, page, nullptr, base, copy, false, false, false);
        const CString markup(copy->getMarkup());
        page->deleteNodes(copy);
        return markup;
    };
    CString text = u"<html>";
    if (Element* head = page->getHEADElement(nullptr, false))
        if (Node* copy = head->cloneNode(true)) text += markupOf(copy);
    if (Node* copy = element->cloneNode(true)) {
        // The enclosing elements below BODY, each with its tag and attributes only.
        for (Node* parent = element->getParentNode(); parent && parent->isElement();
             parent = parent->getParentNode()) {
            if (static_cast<Element*>(parent)->getElementID() == EID_BODY) break;
            Node* frame = parent->cloneNode(false);
            // If a frame can't be cloned, the frames built so far are still used.
            if (!frame) break;
            frame->appendChild(copy);
            // The frame becomes the new outermost copy: a P in a DIV ends as DIV holding P, and
            // markupOf then deletes the whole nest.
            copy = frame;
        }
        text += u"<body>" + markupOf(copy) + u"</body>";
    }
    return text + u"</html>";
}
