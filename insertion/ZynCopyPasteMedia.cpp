// Drops that put media into the page rather than a link: images (with the selected image's
// photo-box treatment), background sounds, videos and other plug-in media with their size
// from the media-information module, style sheets, scripts and the page icon.
#include "insertion/ZynCopyPaste.h"

#include "document/QelHTMLDocUtil.h"
#include "document/ZynScriptInsertUtil.h"
#include "document/ZynStyleUtil.h"
#include "editing/DomUtil.h"
#include "insertion/QelHTMLInsFile.h"
#include "platform/common/PathFunctions.h"
#include "platform/dom/Document.h"
#include "platform/dom/Element.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/domutil/VozAdoUtHead.h"
#include "platform/host/CZynCoreAdapterIF.h"
#include "platform/host/ViewHints.h"
#include "platform/layout/LayLayouter.h"
#include "platform/site/ZOZUtil.h"
#include "platform/toolkit/Engineers.h"
#include "platform/toolkit/MediaInfo.h"
#include "platform/toolkit/TktUtil.h"

#include <memory>

namespace {

// Turns the URL or path of a dropped file into page content. Images go through CQelHTMLInsFile,
// while sounds and embedded media are built as loose elements, filled in, shown in the insert
// dialog on some paths, and then put in by insertAtCaret. A loose element belongs to the code that
// holds it until the page takes it, so a refused or cancelled one is deleted through discard. The
// notify flag decides whether views are told of the change, which lets a caller pass false inward
// and refresh once itself.
constexpr LPARAM kEditHint = VIEWHINT_EDIT | VIEWHINT_CONTENT;

void redraw(CZynCoreAdapterIF* adapter) {
    if (adapter) adapter->updateAllViews(nullptr, kEditHint, nullptr);
}

bool isFlv(const CString& path) { return getBaseExt(path.GetString()).CompareNoCase(u"flv") == 0; }

// An element that was made and never put into the page goes again.
void discard(Element* element) {
    // The parent test protects the page: an element that already sits somewhere in the tree is
    // left alone, and null is accepted.
    if (element && !element->getParentNode())
        if (Document* document = element->getOwnerDocument()) document->deleteNodes(element);
}

// Puts a new element in at the caret; one the page does not take goes again.
Element* insertAtCaret(Element* element, bool notify, CZynCoreAdapterIF* adapter) {
    // The adapter is used unchecked here, so callers must have ruled out null first.
    CQelHTMLDocUtil* docUtil = adapter->getDocUtil();
    // Callers must go on with the returned element, since the one passed in may be deleted below.
    Element* inserted = docUtil ? docUtil->insertElement(element, false, nullptr) : nullptr;
    if (!inserted) {
        discard(element);
        return nullptr;
    }
    if (notify) redraw(adapter);
    return inserted;
}

// SRC, TYPE by the extension and the video's size of a new EMBED.
void fillEmbed(const CZynCopyPaste& service, Element* embed, const CString& path, CZynCoreAdapterIF* adapter) {
    embed->setAttribute(u"SRC", path.str());
    CQelHTMLInsFile insertion(adapter);
    insertion.setTypeByExtension(embed, path);
    // The result is ignored on purpose of the flow: media that is no video, or whose size can't be
    // read, simply stays without width and height.
    service.setSizeFromVideo(embed, path);
}

}  // namespace

bool CZynCopyPaste::passInsertDialog(Element* element, CZynCoreAdapterIF* adapter) {
    // True means the element may be used. After false the caller must not touch it again, because
    // a loose element has been deleted by then.
    if (!element) return false;
    const COptionEngineer* options = COptionEngineer::getInstance();
    // With no options, the option switched off or no adapter there is nobody to ask, and the
    // element passes as it is.
    if (!options || !options->dialogOnInsert || !adapter) return true;
    if (adapter->openInsertedElementDialog(element)) return true;
    discard(element);
    return false;
}

// ---- Images ------------------------------------------------------------------------------------

CString CZynCopyPaste::photoBoxSource(const CString& url, CZynCoreAdapterIF* adapter) {
    const COptionEngineer* options = COptionEngineer::getInstance();
    // Each way out that finds nothing to treat gives back the plain url, so callers can use the
    // result without a check.
    if (!options || !options->photoBoxImages) return url;
    CQelHTMLInsFile insertion(adapter);
    Element* selected = insertion.getSingleSelectedImage();
    if (!selected) return url;
    // The treatment is worked out on a shallow copy, so the selected image stays as it is.
    Node* copied = selected->cloneNode(false);
    if (!copied || !copied->isElement()) {
        // A copy that is no element can't go to discard, which takes elements only, so it is
        // deleted here through its own document.
        if (copied && copied->getOwnerDocument()) copied->getOwnerDocument()->deleteNodes(copied);
        return url;
    }
    auto* copy = static_cast<Element*>(copied);
    // The copy has to carry the new picture before handlePhotoBoxClass runs, since the result is
    // read back from this same attribute.
    copy->setAttribute(u"src", url.str());
    CString src = url;
    if (insertion.handlePhotoBoxClass(copy)) {
        const CString treated(copy->getAttribute(u"src"));
        if (!treated.IsEmpty()) src = treated;
    }
    // The copy never gets a parent, so discard really deletes it; src has been taken from it
    // before that.
    discard(copy);
    return src;
}

bool CZynCopyPaste::insertDroppedImage(const CString& url, bool notify, bool asBackground, CZynCoreAdapterIF* adapter) {
    if (!adapter) return false;
    CQelHTMLInsFile insertion(adapter);
    if (asBackground) {
        insertion.insertBGIMGByPath(url, false);
    } else {
        // Worked out ahead of the insertion, while the image whose treatment is to be carried over
        // is still the selected one.
        const CString src = photoBoxSource(url, adapter);
        bool replaceAny = true;
        bool fit = false;
        if (insertion.getNoSrcImg(false)) {
            // An image placeholder without a picture takes this one.
            replaceAny = false;
            fit = true;
        } else if (Element* selected = insertion.getNoSrcImg(true)) {
            // A selected image near a layout part keeps the part's room: the new picture is
            // fitted to the image's displayed size.
            if (LayLayouter* layouter = adapter->getLayouter()) {
                // Without a layouter the position can't be tested and fit stays false.
                CRect box;
                layouter->getNodeRect(selected, &box);
                fit = layouter->getIconPointOfNearestLayoutMaterial(box.TopLeft(), false) != nullptr;
            }
        }
        insertion.insertImage(src, 0, false, replaceAny, fit);
    }
    if (notify) redraw(adapter);
    return true;
}

bool CZynCopyPaste::replaceDroppedImage(const CString& url, bool notify, bool asBackground,
                                        CZynCoreAdapterIF* adapter) {
    if (!adapter) return false;
    CQelHTMLInsFile insertion(adapter);
    if (asBackground)
        insertion.insertBGIMGByPath(url, false);
    else
        insertion.insertImage(photoBoxSource(url, adapter), 0, false, true, true);
    // Unlike insertDroppedImage, a picture here is put in with replacing and fitting both on,
    // without looking for placeholders or layout parts first.
    if (notify) redraw(adapter);
    return true;
}

// ---- Sounds ------------------------------------------------------------------------------------

bool CZynCopyPaste::dropSound(const CString& url, bool notify, CZynCoreAdapterIF* adapter) {
    if (!allowInSiteMode(true)) return false;
    // False is passed inward so that the refresh is left to the next line.
    insertBackgroundSound(url, false, adapter);
    if (notify) updateViewsIfChanged(adapter, nullptr, kEditHint, nullptr);
    return true;
}

Element* CZynCopyPaste::insertBackgroundSound(const CString& url, bool notify, CZynCoreAdapterIF* adapter) {
    if (!adapter || !adapter->getDocument()) return nullptr;
    CQelHTMLInsFile insertion(adapter);
    Element* sound = insertion.createBGM(url);
    // When the dialog is cancelled, passInsertDialog has already deleted the sound, so there is
    // nothing to clean up here.
    if (!sound || !passInsertDialog(sound, adapter)) return nullptr;
    return insertAtCaret(sound, notify, adapter);
}

// ---- Videos and plug-in media ------------------------------------------------------------------

bool CZynCopyPaste::dropVideo(const CString& url, bool notify, CZynCoreAdapterIF* adapter) {
    Element* video = insertVideoByPath(url, notify, adapter);
    if (video && notify) updateViewsIfChanged(adapter, nullptr, kEditHint, nullptr);
    return video != nullptr;
}

Element* CZynCopyPaste::insertVideoByPath(const CString& path, bool notify, CZynCoreAdapterIF* adapter) {
    // FLV files take their own route before any EMBED is made. Other paths become an EMBED without
    // passing the insert dialog, which insertEmbedPlugin does go through.
    if (isFlv(path)) {
        CQelHTMLInsFile insertion(adapter);
        return insertion.insertFLVByPath(path, notify);
    }
    Document* document = adapter ? adapter->getDocument() : nullptr;
    if (path.IsEmpty() || !document) return nullptr;
    Element* embed = document->createDefElement(EID_EMBED);
    if (!embed) return nullptr;
    fillEmbed(*this, embed, path, adapter);
    return insertAtCaret(embed, notify, adapter);
}

Element* CZynCopyPaste::createEmbedPlugin(const CString& path, CZynCoreAdapterIF* adapter) {
    DomUtil* toolbox = adapter ? adapter->getDomUtil() : nullptr;
    if (!toolbox) return nullptr;
    Element* embed = toolbox->createElementbyId(EID_EMBED);
    if (!embed) return nullptr;
    // An empty path is allowed and gives an EMBED without SRC, TYPE or size, which still goes on
    // to passInsertDialog.
    if (!path.IsEmpty()) fillEmbed(*this, embed, path, adapter);
    return passInsertDialog(embed, adapter) ? embed : nullptr;
}

Element* CZynCopyPaste::insertEmbedPlugin(const CString& path, bool notify, CZynCoreAdapterIF* adapter) {
    Element* embed = createEmbedPlugin(path, adapter);
    if (!embed) return nullptr;
    return insertAtCaret(embed, notify, adapter);
}

bool CZynCopyPaste::setSizeFromVideo(Element* element, const CString& path) const {
    CSize size(0, 0);
    // Both sides must be positive, otherwise the element keeps the attributes it had. A video of
    // 320 by 240 gets width "320" and height "240"; one reported as 320 by 0 gets neither.
    if (!element || !getVideoSize(size, path, true) || size.cx <= 0 || size.cy <= 0) return false;
    CString width, height;
    width.Format(u"%d", static_cast<int>(size.cx));
    height.Format(u"%d", static_cast<int>(size.cy));
    element->setAttribute(u"width", width.str());
    element->setAttribute(u"height", height.str());
    return true;
}

bool CZynCopyPaste::getVideoSize(CSize& out, const CString& path, bool checkKind) const {
    const CString local = ZOZUtil::localPathOrUrl(path);
    // With checkKind on, an FLV file is turned down too, because isVideoFile is asked with
    // allowFlv false.
    if (checkKind && !isVideoFile(local, false)) {
        out = CSize(0, 0);
        return false;
    }
    std::unique_ptr<CZynMediaIF> media(ZynMediaModule::getMediaIF());
    // Here out keeps the caller's value, so a caller should set it beforehand, as setSizeFromVideo
    // does with 0 by 0.
    if (!media) return false;
    out = media->size(local);
    // True says that the media module was asked, not that the size is usable; the caller has to
    // test the numbers.
    return true;
}

bool CZynCopyPaste::getMediaDuration(double& out, const CString& path, bool checkKind) const {
    const CString local = ZOZUtil::localPathOrUrl(path);
    // Sounds pass here as well as videos, since both have a duration, whereas getVideoSize accepts
    // videos only.
    if (checkKind && !isVideoFile(local, false) && !isSoundFile(local)) {
        out = 0;
        return false;
    }
    std::unique_ptr<CZynMediaIF> media(ZynMediaModule::getMediaIF());
    if (!media) return false;
    out = media->duration(local);
    return true;
}

bool CZynCopyPaste::isVideoFile(const CString& path, bool allowFlv) {
    // The extension alone decides for FLV, in upper or lower case: "clip.FLV" gives back allowFlv
    // and whatKindOfFile is not consulted.
    if (isFlv(path)) return allowFlv;
    return CZynTktUtil::whatKindOfFile(path, false) == TKT_VIDEO;
}

bool CZynCopyPaste::isSoundFile(const CString& path) { return CZynTktUtil::whatKindOfFile(path, false) == TKT_SOUND; }

// ---- Style sheets, scripts and the page icon ---------------------------------------------------

bool CZynCopyPaste::dropStyleSheet(const CString& url, bool notify, CZynCoreAdapterIF* adapter) {
    if (!allowInSiteMode(true)) return false;
    CZynStyleUtil styles;
    styles.insertStyleLink(url, adapter, CZynStyleUtil::kStyleSheet);
    // Only sheets addressed by http or https are reported to the adapter; a sheet with a local
    // path is linked without this call.
    if (adapter && (is_protocol(url.GetString(), u"http") || is_protocol(url.GetString(), u"https")))
        adapter->notifyRemoteStyleLink();
    if (notify) redraw(adapter);
    return true;
}

bool CZynCopyPaste::dropScript(const CString& path, bool notify, CZynCoreAdapterIF* adapter) {
    if (!allowInSiteMode(true)) return false;
    CZynScriptInsertUtil scripts;
    scripts.importScriptAtCursor(adapter, path, false);
    // redraw does nothing without an adapter, so no check is needed here.
    if (notify) redraw(adapter);
    return true;
}

bool CZynCopyPaste::dropIcon(const CString& url, bool notify, CZynCoreAdapterIF* adapter) {
    if (!allowInSiteMode(true)) return false;
    Document* document = adapter ? adapter->getDocument() : nullptr;
    if (!document) return false;
    CVozAdoUtHead head(document);
    // Both icon forms are set in one call, and if it fails the drop reports false without a
    // redraw.
    if (!head.setIcon(CVozAdoUtHead::ICON_SHORTCUT | CVozAdoUtHead::ICON_PLAIN, url)) return false;
    if (notify) redraw(adapter);
    return true;
}
