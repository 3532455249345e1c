// The page's background image (the BODY's BACKGROUND, converted to a web format where the
// options ask) and its background sound (a hidden looping EMBED, or the mobile background-
// sound element in the EZweb mode).
#include "insertion/QelHTMLInsFile.h"

#include "document/QelHTMLDocUtil.h"
#include "editing/DomUtil.h"
#include "insertion/ZynElemFunc.h"
#include "platform/dom/Document.h"
#include "platform/dom/Element.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/domutil/DomUtBase.h"
#include "platform/files/FileStatus.h"
#include "platform/host/CZynCoreAdapterIF.h"
#include "platform/host/ViewHints.h"
#include "platform/site/FileProperty.h"
#include "platform/site/ZOZUtil.h"
#include "platform/toolkit/Engineers.h"
#include "platform/toolkit/MainWindow.h"

#include <memory>

namespace {

// Lets the user pick a background picture or sound from the samples or the host's chooser, turns
// the pick into a URL and writes it into the page. A picked picture goes through
// insertBGIMGByPath, which may swap it for a converted copy, to the URL form of insertBGIMG, which
// sets the BODY attribute. A picked sound goes from chooseSound to the URL form of insertBGM,
// which has createBGM build the element and docUtil place it. An empty path or URL from a chooser
// ends either path with a null result and an untouched page.
constexpr int kSampleBackgroundImage = 1;
constexpr int kSampleBackgroundSound = 2;
constexpr int kFileKindSound = 3;
constexpr int kFileKindMobileSound = 22;

struct PropertyRelease {
    // Property objects are given back with release() and not with delete, so a plain unique_ptr
    // would destroy them the wrong way.
    void operator()(BasePropertyIF* property) const {
        if (property) property->release();
    }
};
using PropertyHold = std::unique_ptr<BasePropertyIF, PropertyRelease>;

// Chosen paths are taken in their long form (at most 1024 characters, as the host's
// choosers give them).
CString longPath(const CString& path) {
    CString longer = ZynGetLongPathName(path.GetString());
    // A path with no long form is kept as it came, so a non-empty path never turns empty here.
    if (longer.IsEmpty()) longer = path;
    return longer.GetLength() > 1024 ? longer.Left(1024) : longer;
}

// The mode follows the DTD set for tag checking and is read again on each call. Without the
// engineer a null DTD is passed on.
bool ezwebMode() {
    const CDOMEngineer* dom = CDOMEngineer::getInstance();
    return DomUtBase::is_ezweb_mode(dom ? dom->getTagChkDtd() : nullptr);
}

}  // namespace

CWnd* CQelHTMLInsFile::chooserParent() const {
    CWnd* parent = adapter ? adapter->getParentWnd() : nullptr;
    return parent ? parent : zyn::afxGetMainWnd();
}

// ---- Background image -------------------------------------------------------------------------

Element* CQelHTMLInsFile::insertBGIMG(bool fromSamples, bool update) {
    CWnd* parent = chooserParent();
    CString path;
    if (fromSamples) {
        if (docUtil) path = docUtil->GetSampleFile(kSampleBackgroundImage, parent);
    } else if (adapter) {
        // The chooser opens on the current background.
        CString current;
        // A missing document, body, attribute or property leaves current empty, and the chooser is
        // still opened, only without a starting picture.
        if (Document* doc = adapter->getDocument()) {
            if (Element* body = doc->getBODYElement(nullptr, false)) {
                const CString reference(body->getAttribute(u"background"));
                if (!reference.IsEmpty()) {
                    PropertyHold property(ZOZUtil::getPropertyIF(adapter->getmysif(), reference,
                                                                 adapter->getmyabsurl(), adapter->getBaseHref(),
                                                                 parent));
                    // The page holds a reference that may be relative, while the chooser gets a
                    // full PC path, hence the way through the property object.
                    if (property) current = property->getFullPCPath(parent);
                }
            }
        }
        path = adapter->GetImageFile(adapter->getmysif(), adapter->getmyabsurl(), CString(), current, parent);
    }
    // Empty stands for a chooser that gave nothing as well as for a missing docUtil or adapter.
    if (path.IsEmpty()) return nullptr;
    return insertBGIMGByPath(path, update);
}

Element* CQelHTMLInsFile::insertBGIMGByPath(const CString& path, bool update) {
    CString url = ZOZUtil::PCPathtoURL(longPath(path));
    if (url.IsEmpty()) url = path;
    SiteIF* site = adapter ? adapter->getmysif() : nullptr;
    // The hold releases the property on leaving the function. The converted image below is a
    // second object with its own release.
    PropertyHold property(ZOZUtil::getPropertyIF(site, url, CString()));
    if (property) {
        if (BasePropertyIF* converted = CZynElemFunc::convertImageFormat(site, property.get(), true, CString())) {
            // The URL has to be read before release(), since the converted object may be gone
            // afterwards.
            url = ZOZUtil::normalizeURL(site, converted->getUrl());
            converted->release();
        }
    } else {
        // Without a property for the URL, the path goes into the page as it was given, not in the
        // long form tried above.
        url = path;
    }
    return insertBGIMG(url, update);
}

Element* CQelHTMLInsFile::insertBGIMG(const CString& url, bool update) {
    if (!domUtil || url.IsEmpty()) return nullptr;
    Document* doc = domUtil->getDocument();
    Element* body = doc ? doc->getBODYElement(nullptr, true) : nullptr;
    if (!body) return nullptr;
    // The attribute is written only where the document's tag definitions know it. The body is
    // returned in either case, so a non-null result means that a body was found, not that the
    // attribute was set.
    if (docUtil && docUtil->isAttrDefined(body, u"BACKGROUND")) body->setAttribute(u"BACKGROUND", pageLink(url).str());
    if (update) {
        // The wallpaper test mode is left before the views are refreshed, so that they redraw with
        // the mode already off. With update false neither step is taken.
        if (docUtil) docUtil->exitWallpaperTestMode();
        if (adapter) adapter->updateAllViews(nullptr, VIEWHINT_EDIT | VIEWHINT_CONTENT, nullptr);
    }
    return body;
}

// ---- Background sound --------------------------------------------------------------------------

CString CQelHTMLInsFile::chooseSound(bool fromSamples) {
    CWnd* parent = chooserParent();
    CString path;
    if (fromSamples) {
        if (docUtil) path = longPath(docUtil->GetSampleFile(kSampleBackgroundSound, parent));
    } else if (adapter) {
        // The mode decides which kind of sound file is offered, to match the element that
        // createBGM will build for it.
        const int kind = ezwebMode() ? kFileKindMobileSound : kFileKindSound;
        path = adapter->GetFile(kind, adapter->getmysif(), adapter->getmyabsurl(), parent);
    }
    if (path.IsEmpty()) return CString();
    const CString url = ZOZUtil::PCPathtoURL(path);
    // A path that cannot be turned into a URL is still used as it is, so empty means only that
    // nothing was picked.
    return url.IsEmpty() ? path : url;
}

Element* CQelHTMLInsFile::createBGM(bool fromSamples) {
    const CString url = chooseSound(fromSamples);
    return url.IsEmpty() ? nullptr : createBGM(url);
}

// Builds the element without placing it in the page; insertBGM does that. The mode is read here
// again and picks the element, so the caller does not pass it.
Element* CQelHTMLInsFile::createBGM(const CString& url) {
    if (!domUtil) return nullptr;
    const bool ezweb = ezwebMode();
    if (ezweb) {
        if (url.IsEmpty()) return nullptr;
        Element* sound = domUtil->createElementbyId(EID_BGSOUND);
        if (!sound) return nullptr;
        sound->setAttribute(u"SRC", pageLink(url).str());
        sound->setAttribute(u"LOOP", u"infinite");
        return sound;
    }
    Element* embed = domUtil->createElementbyId(EID_EMBED);
    if (!embed) return nullptr;
    SiteIF* site = adapter ? adapter->getmysif() : nullptr;
    embed->setAttribute(u"SRC", pageLink(ZOZUtil::normalizeURL(site, url)).str());
    // Each of the three is set only if the tag definitions list it for EMBED. Without docUtil none
    // counts as defined, and the element carries SRC alone.
    for (const char16_t* attr : {u"AUTOSTART", u"HIDDEN", u"LOOP"})
        if (attrDefined(EID_EMBED, attr)) embed->setAttribute(attr, u"true");
    return embed;
}

Element* CQelHTMLInsFile::insertBGM(bool fromSamples, bool update) {
    const CString url = chooseSound(fromSamples);
    return url.IsEmpty() ? nullptr : insertBGM(url, update);
}

Element* CQelHTMLInsFile::insertBGMByPath(const CString& path, bool update) {
    CString url = ZOZUtil::PCPathtoURL(longPath(path));
    if (url.IsEmpty()) url = path;
    return insertBGM(url, update);
}

Element* CQelHTMLInsFile::insertBGM(const CString& url, bool update) {
    const bool ezweb = ezwebMode();
    // Outside the EZweb mode only EMBED counts; inside it either element will do. This and the
    // docUtil test come before createBGM, so that no element is made that could not be placed.
    const bool allowed = (ezweb && attrDefined(EID_BGSOUND, u"SRC")) || attrDefined(EID_EMBED, u"SRC");
    if (!allowed || !docUtil) return nullptr;
    Element* element = createBGM(url);
    if (!element) return nullptr;
    // The caller gets what insertElement returns, which takes the place of the element made above.
    element = docUtil->insertElement(element, false, nullptr);
    if (update && adapter) adapter->updateAllViews(nullptr, VIEWHINT_EDIT | VIEWHINT_CONTENT, nullptr);
    return element;
}

bool CQelHTMLInsFile::attrDefined(int elementId, const char16_t* attr) const {
    return docUtil && docUtil->isAttrDefined(elementId, attr);
}
