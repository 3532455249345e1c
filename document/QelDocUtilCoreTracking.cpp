// CQelDocUtilCore: the access-analysis tracking code and the site's record of analysed pages.
#include "document/QelDocUtilCore.h"

#include "editing/DomUtil.h"
#include "document/ZynAccessAnalysisTrackingCode.h"
#include "platform/dom/Document.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/site/AccessAnalysisUtil.h"
#include "platform/site/SiteMgrOperation.h"
#include "platform/site/ZynSiteMgr.h"
#include "platform/toolkit/Engineers.h"

#include <vector>

namespace {

// The access-analysis site ID of the current site's profile; empty when it cannot be read.
CString currentSiteId() {
    // A profile that cannot be read gives an empty ID, which setTrackingCode takes as a reason to
    // insert nothing.
    SITE_INFOEX profile;
    if (!CZynSiteMgrOperation(nullptr).getSiteProfile(ZynSiteMgr::getCurrentSiteName(), profile)) return CString();
    return profile.accessAnalysisSiteId;
}

// Only the direct parent counts: an IMG wrapped in another element inside NOSCRIPT answers false.
bool isInNoScript(const Element* element) {
    const Node* parent = element ? element->getParentNode() : nullptr;
    return parent && parent->isElement() && static_cast<const Element*>(parent)->getElementID() == EID_NOSCRIPT;
}

// The walk starts at the parent, so a node is not its own ancestor.
bool isAncestor(const Node* ancestor, const Node* node) {
    for (const Node* n = node ? node->getParentNode() : nullptr; n; n = n->getParentNode())
        if (n == ancestor) return true;
    return false;
}

// Deletes the nodes, each once, leaving out those inside another node of the list (they go
// with it).
void deleteAll(Document* document, const std::vector<Node*>& nodes) {
    // The list is settled before anything is deleted, because the ancestor test needs the whole
    // tree intact. A script listed twice is kept once, and an IMG listed together with its
    // NOSCRIPT is left to go with it.
    std::vector<Node*> roots;
    for (Node* node : nodes) {
        if (!node) continue;
        bool covered = false;
        for (Node* other : nodes)
            if (other && other != node && isAncestor(other, node)) covered = true;
        for (Node* kept : roots)
            if (kept == node) covered = true;
        if (!covered) roots.push_back(node);
    }
    for (Node* node : roots) document->deleteNodes(node);
}

// A one-pixel tracking IMG with the image URL.
Element* makeTrackingImage(Document* document, const std::u16string& src) {
    // The new element belongs to no parent yet; the caller has to insert it or delete it.
    Element* img = document->createDefElement(EID_IMG);
    if (!img) return nullptr;
    img->setAttribute(u"width", u"1");
    img->setAttribute(u"height", u"1");
    img->setAttribute(u"alt", u"");
    img->setAttribute(u"src", src);
    return img;
}

}  // namespace

bool CQelDocUtilCore::removeTrackingCode(bool imageForm) {
    Document* document = getDocument();
    if (!document) return false;
    // The page URL, charset and site ID stay empty because this object is used only to find
    // elements, not to produce code.
    CZynAccessAnalysisTrackingCode code(document, CString(), CString(), CString());
    Element* element = code.findTrackingElement(imageForm);
    if (!element) return false;
    std::vector<Node*> doomed{element};
    // The script form has several parts: the configuration script, the tracking scripts and the
    // NOSCRIPT around the fallback image. An image outside NOSCRIPT is the image form and is left
    // alone here.
    if (!imageForm) {
        for (Node* script : code.getTrackingScriptElements()) doomed.push_back(script);
        Element* img = code.findTrackingElement(true);
        if (isInNoScript(img)) doomed.push_back(img->getParentNode());
    }
    deleteAll(document, doomed);
    return true;
}

bool CQelDocUtilCore::setTrackingCode(bool imageForm, bool replace, const CString& pageUrl, const CString& charset) {
    Document* document = getDocument();
    if (!document) return false;
    bool result = false;
    if (replace) {
        // The script form has to go first, since it takes its NOSCRIPT and the image inside along.
        // Removing the image first would leave that NOSCRIPT behind empty, as the script removal
        // finds it through the image.
        const bool scriptRemoved = removeTrackingCode(false);
        const bool imageRemoved = removeTrackingCode(true);
        // Kept for the exits below: without a site ID or BODY nothing is inserted, but a removal
        // has still changed the page.
        result = scriptRemoved || imageRemoved;
    } else {
        CZynAccessAnalysisTrackingCode present(document, CString(), CString(), CString());
        // Asking for the image form replaces a script form even without the replace flag.
        if (imageForm && present.findTrackingElement(false)) removeTrackingCode(false);
        if (present.findTrackingElement(imageForm)) {
            // An image already there is enough for the image form; the script form also needs its
            // image inside NOSCRIPT to count as whole.
            if (imageForm || isInNoScript(present.findTrackingElement(true))) return true;
            // An incomplete script form: put a whole one in its place rather than a second
            // configuration and tracking script next to the first.
            removeTrackingCode(false);
        }
    }

    const CString siteId = currentSiteId();
    if (siteId.IsEmpty()) return result;
    Element* body = document->getBODYElement(nullptr, true);
    if (!body) return result;
    CZynAccessAnalysisTrackingCode code(document, pageUrl, charset, siteId);

    if (imageForm) {
        Element* img = makeTrackingImage(document, code.getTrackingImageUrl());
        if (!img) return false;
        if (!body->insertBefore(img, body->getFirstChild())) {
            // A node that did not get into the tree has no parent to delete it with, so it is
            // deleted here.
            document->deleteNodes(img);
            return false;
        }
        return true;
    }

    Element* config = document->createDefElement(EID_SCRIPT);
    if (!config) return false;
    config->setAttribute(u"type", u"text/javascript");
    std::u16string text = code.getConfigScript();
    COptionEngineer* options = COptionEngineer::getInstance();
    // The script goes in bare only on a well-formed page whose options switch the wrapping off, or
    // when there are no options. Otherwise it is put inside comment marks, the closing one behind
    // // so that the script engine skips it.
    const bool unwrapped = document->isWellFormed() && (!options || options->commentWrapOff != 0);
    if (!unwrapped) text = u"<!--\r\n" + text + u"// -->\r\n";
    CDATASection* data = document->createCDATASection(text);
    if (!data || !config->appendChild(data) || !body->appendChild(config)) {
        // Data already appended goes with the configuration script; only data without a parent
        // needs its own deletion.
        if (data && !data->getParentNode()) document->deleteNodes(data);
        document->deleteNodes(config);
        return false;
    }

    if (Element* script = document->createDefElement(EID_SCRIPT)) {
        script->setAttribute(u"type", u"text/javascript");
        script->setAttribute(u"src", code.getTrackingScriptUrl());
        if (!body->appendChild(script)) document->deleteNodes(script);
    }
    // Looked up again in the page as it now is, so that a tracking image already inside NOSCRIPT
    // does not get a second one beside it.
    if (!isInNoScript(code.findTrackingElement(true))) {
        Element* noscript = document->createDefElement(EID_NOSCRIPT);
        Element* img = noscript ? makeTrackingImage(document, code.getTrackingImageUrl()) : nullptr;
        if (img && noscript->appendChild(img) && body->appendChild(noscript)) return true;
        // The same ownership rule as above: the image is deleted alone only if NOSCRIPT did not
        // take it.
        if (img && !img->getParentNode()) document->deleteNodes(img);
        if (noscript) document->deleteNodes(noscript);
    }
    return true;
}

bool CQelDocUtilCore::saveIsAnalysisObject(const CString& url, const int& value, const bool& flag) {
    CAccessAnalysisUrlset set;
    // The record is built from the URL and value first; if that fails, the site's database is not
    // touched.
    if (!CAccessAnalysisUtil::GetAccessAnalysisUrlset(url, value, set)) return false;
    return CAccessAnalysisUtil::saveSiteAccessAnalysisDB(set, flag);
}

bool CQelDocUtilCore::isAnalysisObject(const CString& url, int& value) const {
    return CAccessAnalysisUtil::isAnalysisObject(url, value);
}
