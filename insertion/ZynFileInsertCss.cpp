// URL conversion of what needs its own parser: the document's style data, the style sheets
// a file links, one style sheet for a destination, and event handlers with roll-over images.
#include "insertion/ZynFileInsert.h"

#include "editing/DomUtil.h"
#include "links/HtmlUrlManipulator.h"
#include "platform/common/PathFunctions.h"
#include "platform/css/CCSSBaseEngineer.h"
#include "platform/css/CCSSControl.h"
#include "platform/css/CCSSStyleAdapter.h"
#include "platform/dom/Attr.h"
#include "platform/dom/Document.h"
#include "platform/dom/Element.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/scriptdata/CZynEventUrl.h"
#include "platform/scriptdata/CZynScrCodeDataHd.h"
#include "platform/toolkit/TktUtil.h"

#include <memory>
#include <vector>

namespace {

// Null when the engineer or its control is not to be had; both callers then return 0 before
// touching a URL.
CCSSControl* cssControl() {
    CCSSBaseEngineer* engineer = CCSSBaseEngineer::getInstance(true);
    return engineer ? engineer->getControl() : nullptr;
}

bool isPage(const CString& path) {
    return CZynTktUtil::whatKindOfFile(strip_file_colon(path.GetString()), false) == TKT_HTML;
}

// Both sets of a file's URL objects handed back, the non-empty ones.
void handBack(CCSSControl* control, SiteIF* site, const CString& file, const std::vector<CCSSUrlObject>& first,
              const std::vector<CCSSUrlObject>& second) {
    // The number after the set repeats the third argument of the GetUrls call that filled it, 0
    // for first and 1 for second, so the two sets must not be swapped.
    if (!first.empty()) control->SetUrls(site, nullptr, file, first, 0, 0, 0, 0);
    if (!second.empty()) control->SetUrls(site, nullptr, file, second, 1, 0, 0, 0);
}

// A prefix test in either letter case: "onclick" and "ONLOAD" pass, and so would any other name
// that begins with these two letters.
bool beginsWithOn(const std::u16string& name) {
    return name.size() >= 2 && (name[0] == u'o' || name[0] == u'O') && (name[1] == u'n' || name[1] == u'N');
}

}  // namespace

// Returns how many URLs were given a new value. The new values are set on the adapter one by one
// and go to the document together in Update.
int CZynFileInsert::convertCssPath(Document* doc, const CString& src, bool absolute) {
    if (!doc) return 0;
    CCSSStyleAdapter adapter(doc, nullptr, src);
    if (adapter.GetCount() == 0) return 0;
    CString base;
    DomUtil(doc, nullptr).getBaseURL(base, nullptr);
    int count = 0;
    for (int i = 0; i < adapter.GetCount(); ++i) {
        // Linked style sheets are the business of convertCssFiles.
        if (adapter.GetKind(i) == CCSSControl::Type_Link) continue;
        const CString url = adapter.GetUrl(i);
        CString out;
        // A URL that convertPath refuses keeps its written form and is not counted.
        if (!convertPath(src, base, url, out, absolute, nullptr)) continue;
        // A result that differs just in letter case counts as unchanged: "IMG/a.gif" turned into
        // "img/a.gif" leaves the style data as it was.
        if (out.CompareNoCase(url.GetString()) == 0) continue;
        adapter.SetNewUrl(i, out);
        ++count;
    }
    // With nothing changed the document's style data is not written back.
    if (count > 0) adapter.Update();
    return count;
}

// Unlike convertCssPath this does not call convertPath: it marks the URL objects of both sets with
// an action and leaves the change to the control. The count takes in every object of the sets,
// whether or not its address ends up different.
int CZynFileInsert::convertCssFiles(const CString& src, bool /*unused*/) {
    CCSSControl* control = cssControl();
    if (!control) return 0;
    std::vector<CCSSUrlObject> first = control->GetUrls(nullptr, src, 0, 1, CString());
    std::vector<CCSSUrlObject> second = control->GetUrls(nullptr, src, 1, 0, CString());
    int count = 0;
    for (std::vector<CCSSUrlObject>* set : {&first, &second}) {
        for (CCSSUrlObject& object : *set) {
            // The choice is made for each object by its owner. One written in an HTML page gets
            // its absolute address in both forms; one written elsewhere, such as in a style sheet,
            // is marked for a path change and gets no new address here.
            if (isPage(object.ownerPath)) {
                object.newUrl = object.absUrl;
                object.newRelUrl = object.absUrl;
                object.action = CCSSControl::action_change;
            } else {
                object.action = CCSSControl::action_changepath;
            }
            ++count;
        }
    }
    handBack(control, site, src, first, second);
    return count;
}

// Works like convertCssFiles, but the kind of dest decides for the whole run, so the objects of
// one call all get the same action.
int CZynFileInsert::convertCssEx(const CString& cssFile, const CString& dest, bool /*unused*/) {
    CCSSControl* control = cssControl();
    if (!control) return 0;
    std::vector<CCSSUrlObject> first = control->GetUrls(nullptr, cssFile, 0, 1, CString());
    std::vector<CCSSUrlObject> second = control->GetUrls(nullptr, cssFile, 1, 0, CString());
    const bool destIsPage = isPage(dest);
    int count = 0;
    for (std::vector<CCSSUrlObject>* set : {&first, &second}) {
        for (CCSSUrlObject& object : *set) {
            if (destIsPage) {
                CString out;
                // The address as written is tried first, converted for dest with an empty base.
                // When convertPath refuses it or gives an empty result, the object's absolute
                // address is used, so a page does not receive an empty URL.
                const CString target =
                    convertPath(dest, CString(), object.writtenUrl, out, true, nullptr) && !out.IsEmpty()
                        ? out
                        : object.absUrl;
                object.newUrl = target;
                object.newRelUrl = target;
                object.action = CCSSControl::action_change;
            } else {
                object.action = CCSSControl::action_changepath;
            }
            ++count;
        }
    }
    handBack(control, site, cssFile, first, second);
    return count;
}

// Returns the number of URLs found in the handlers it reads, changed or not; roll-over images are
// not in the count. A null scope means the whole document.
int CZynFileInsert::convertEventUrls(const CString& src, Document* doc, CCSSDataManager* css, bool absolute,
                                     Node* scope) {
    if (!doc) return 0;
    const int libraryElements = CZynScrCodeDataHd(doc).zynScdGetZynScrLibElement();
    CString base;
    DomUtil(doc, nullptr).getBaseURL(base, nullptr);
    if (!scope) scope = doc;
    {
        // Roll-over images are made absolute in either mode.
        CHtmlUrlManipulator manipulator(*siteAdapter, src, base, css, doc, 0);
        manipulator.convRolloverUrlsToAbsUrl(site);
    }

    // A page without the script library's elements runs no handler before its first
    // SCRIPT: those handlers are not the library's and keep their text.
    bool handlersOn = libraryElements > 0;
    std::unique_ptr<CZynEventUrl> events;
    int count = 0;
    for (Node* node = doc->findNextNode(scope, scope, false, false); node;
         node = doc->findNextNode(node, scope, false, false)) {
        if (node->getNodeType() != Node::ELEMENT_NODE) continue;
        auto* element = static_cast<Element*>(node);
        const int kind = element->getElementID();
        if (kind == 0 || kind == EID_ZYN_MOBILE) continue;
        // Set before the test below, so the SCRIPT element's own handlers are read too, and it
        // stays set for the rest of the walk. Without library elements, in A, SCRIPT, IMG order
        // the handler on A is skipped and the one on IMG is converted.
        if (kind == EID_SCRIPT) handlersOn = true;
        if (!handlersOn) continue;
        for (int a = 0; a < element->getAttributeCount(); ++a) {
            Attr* attr = element->getAttributeAt(a);
            if (!attr || !beginsWithOn(attr->getName())) continue;
            const CString handler(attr->getValue());
            if (handler.IsEmpty()) continue;
            // The parser is made at the first handler that has text and is reused; setEventString
            // gives it the next handler.
            if (!events) events = std::make_unique<CZynEventUrl>();
            events->setEventString(handler);
            bool replaced = false;
            CString url;
            // Indexes run from 0 until getUrl answers false. Replacing a URL does not shift the
            // index, so the loop goes on with the next one.
            for (int index = 0; events->getUrl(index, url); ++index) {
                ++count;
                CString out;
                if (convertPath(src, base, url, out, absolute, nullptr) && !out.IsEmpty() && out != url) {
                    events->setUrl(index, out);
                    replaced = true;
                }
            }
            // A handler with no replaced URL is not written back, so its text stays exactly as the
            // page has it.
            if (!replaced) continue;
            const CString text = events->getEventString();
            const std::u16string name = attr->getName();
            // An empty text from the parser does not overwrite the handler.
            if (!text.IsEmpty()) element->setAttribute(name, text.str());
        }
    }
    return count;
}
