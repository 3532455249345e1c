/*
 * Two independent helpers. One lets the user pick an image path, through a popup menu of sources
 * when that is offered and otherwise straight from the image chooser. The other reduces markup to
 * text by parsing it into a scratch document and reading the text back from the nodes.
 */
#include "insertion/ZynFileSelectUtil.h"

#include "platform/common/VykIconMenu.h"
#include "platform/dom/Document.h"
#include "platform/dom/DocumentFragment.h"
#include "platform/dom/Element.h"
#include "platform/dom/ZynHtmlData.h"
#include "platform/domutil/DomUtBase.h"
#include "platform/host/CZynCoreAdapterIF.h"
#include "platform/toolkit/Engineers.h"
#include "platform/windows/ButtonCtrl.h"

namespace {

bool offersMenu() {
    COptionEngineer* options = COptionEngineer::getInstance();
    if (options && options->imageSourceMenu != 0) return true;
    CZynAppEngineer* app = CZynAppEngineer::getInstance();
    return app && app->isVariantMode();
}

}  // namespace

bool CZynFileSelectUtil::selectImageMenu(CButton& button, CString& path, const CString& text, int sampleKind,
                                         CWnd* parent) {
    if (!adapter_) return false;
    // Preset so that without the menu the image chooser opens at once.
    UINT command = kImageFileCommand;
    if (offersMenu()) {
        CVykIconMenu menu;
        if (!menu.LoadMenu(kSourceMenu)) return false;
        CMenu* sources = menu.GetSubMenu(0);
        if (!sources) return false;
        CRect rect;
        button.GetWindowRect(&rect);
        // TPM_RETURNCMD makes the call return the chosen command instead of sending it to the
        // button. A dismissed menu returns 0, which matches neither command below and ends in
        // false. The menu opens just under the button: left 100 and bottom 50 give the point 102,
        // 52.
        command = static_cast<UINT>(sources->TrackPopupMenu(TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON,
                                                            rect.left + 2, rect.bottom + 2, &button));
    }
    CString chosen;
    if (command == kImageFileCommand)
        chosen = adapter_->GetImageFile(adapter_->getmysif(), adapter_->getmyabsurl(), CString(), text, parent);
    else if (command == kSampleCommand)
        chosen = adapter_->GetSampleFile(sampleKind, parent);
    else
        return false;
    // A chooser that returns nothing leaves path as it was.
    if (chosen.IsEmpty()) return false;
    path = chosen;
    return true;
}

CString CZynHtmlUtil::removeHtmlTag(const CString& html, bool fragment) {
    CZynHtmlData scratch(u"HTML");
    static const char16_t kSkeleton[] = u"<html><body></body></html>\n";
    scratch.CreateNodeDataFromData(kSkeleton, -1, nullptr);
    Document* document = scratch.GetDocument();
    // Without a document nothing can be parsed: a fragment gives an empty string, other markup
    // comes back with its tags.
    if (!document) return fragment ? CString() : html;
    document->enableRecord(false);
    DomUtBase util(document);
    CString text;
    if (fragment) {
        DocumentFragment* holder = document->createDocumentFragment();
        if (!html.IsEmpty()) document->createNodes(html.GetString(), html.GetLength(), holder, true);
        text = DomUtBase::getOnlyTextUnderElement(holder, true);
        // The fragment is not part of the document's tree, so it is deleted separately, after its
        // text is taken.
        document->deleteNodes(holder);
    } else if (Element* body = document->getBODYElement()) {
        util.deleteAllChild(body, false);
        if (!html.IsEmpty()) util.createNodesUt(html.GetString(), static_cast<unsigned>(html.GetLength()), body);
        text = CString(body->getText());
    } else {
        text = html;
    }
    // The text is already copied out, so the nodes can go.
    scratch.DestroyNodeData();
    return text;
}
