// CQelHTMLDocUtil: refusal of framesets whose frames load each other in a circle.
//
// The search walks the FRAME pages depth first, keeping the absolute URLs of the pages on
// the current path. A frame whose URL is already on the path closes a loop. Frame pages are
// loaded through the host (createAbsURL), but only local files of the page's site (or,
// without a site, of the page's own folder) are ever asked for: a frame that names a page on
// the network or elsewhere on the disk is not followed.
#include "document/QelHTMLDocUtil.h"

#include "platform/common/PathFunctions.h"
#include "platform/common/Url.h"
#include "platform/dom/Document.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/files/FileStatus.h"
#include "platform/site/SiteIF.h"
#include "platform/site/ZOZUtil.h"
#include "platform/windows/ResourceIds.h"
#include "platform/windows/Resources.h"
#include "platform/windows/UiHandler.h"

namespace {

constexpr UINT kMessageFrameLoop = IDS_FRAME_LOOP;
// Frame pages nested deeper than this are not followed (a chain of distinct pages this long
// is no loop the editor need refuse, and the search must not exhaust the stack).
constexpr int kMaxFrameDepth = 64;

bool isOnPath(const CStringArray& path, const CString& url) {
    for (int i = 0; i < path.GetSize(); ++i)
        if (ZOZUtil::CompareURLs(url, path.GetAt(i)) == 0) return true;
    return false;
}

// The file URL of the local file a frame URL names, when the search may open it: a regular
// file inside the site (without a site: inside the folder of the page being checked).
// Empty when it may not be opened.
CString openableFrameFile(const CString& url, SiteIF* site, const CString& pagePath) {
    CString local = Url::toLocalPath(url);
    if (local.IsEmpty() && site && !site->isNullSite()) local = site->localPathOf(url);
    if (local.IsEmpty()) return CString();
    local = ZynGetLongPathName(local);
    if (!zynIsRegularFile(local)) return CString();
    if (site && !site->isNullSite()) {
        if (!site->contains(local)) return CString();
    } else {
        CString folder = pagePath.IsEmpty() ? CString() : getBasePath(ZynGetLongPathName(pagePath));
        if (folder.IsEmpty() || !under_root_p(local, folder)) return CString();
    }
    return ZOZUtil::PCPathtoURL(local);
}

}  // namespace

bool CQelHTMLDocUtil::checkInfinityLoop(const CString& url, Document* doc) {
    CString from, to;
    bool created = false;
    Document* document = doc;
    CString own = getmyabsurl();
    // Without the page's document the URL is only resolved here; the search loads the page
    // under the same rule as the frame pages (a local file of the site).
    CString absolute = doc ? _createAbsURL(own, url, &created, &document)
                           : (own.IsEmpty() ? url : Url::resolve(own, url));
    bool loop = false;
    if (!absolute.IsEmpty() || document) {
        CStringArray path;
        if (!own.IsEmpty()) path.Add(own);
        // The page itself is on the path even when the host knows no URL for it yet.
        if (!absolute.IsEmpty() && !isOnPath(path, absolute)) path.Add(absolute);
        loop = _checkLoopLoc(absolute, document, path, from, to);
        if (created && document && document != doc) _destroyDocument(document);
    }
    if (loop) {
        CString text;
        text.Format(ZynResources::getString(kMessageFrameLoop).GetString(), from, to, from, to);
        AfxMessageBox(text, 0, 0);
    }
    return loop;
}

bool CQelHTMLDocUtil::_checkLoopLoc(const CString& url, Document* doc, CStringArray& path,
                                    CString& from, CString& to) const {
    bool created = false;
    if (!doc) {
        if (path.GetSize() > kMaxFrameDepth) return false;
        CString file = openableFrameFile(url, getmysif(), getPathName());
        if (file.IsEmpty()) return false;
        _createAbsURL(CString(), file, &created, &doc);
    }
    bool loop = false;
    if (doc) {
        NodeList frames = doc->getFamilyElementsByID(EID_FRAME);
        for (int i = 0; i < frames.getLength() && !loop; ++i) {
            auto* frame = static_cast<Element*>(frames.item(i));
            CString src(frame->getAttribute(u"SRC"));
            if (src.IsEmpty()) continue;
            bool frameCreated = false;
            Document* frameDoc = doc;
            CString frameUrl = _createAbsURL(url, src, &frameCreated, &frameDoc);
            if (!frameUrl.IsEmpty()) {
                if (isOnPath(path, frameUrl)) {
                    from = url;
                    to = frameUrl;
                    frame->setAttribute(u"SRC", u"");
                    loop = true;
                } else {
                    path.Add(frameUrl);
                    loop = _checkLoopLoc(frameUrl, nullptr, path, from, to);
                    path.RemoveAt(path.GetSize() - 1);
                }
            }
            if (frameCreated && frameDoc && frameDoc != doc) _destroyDocument(frameDoc);
        }
    }
    if (created && doc) _destroyDocument(doc);
    return loop;
}
