/*
 * Reads a page's style-sheet LINKs and answers questions about the theme they carry. The queries
 * that scan HEAD hand a lambda to forEachHeadLink, whose answer stops or continues the walk, and
 * bring their results out through captured variables. getThemeId supplies the test behind
 * isPageEffectApplied, which isCssmanApplied asks before its own scan. getCSSFilePathByLinkId
 * instead looks the ID up through the page.
 */
#include "document/PeUtil.h"

#include "platform/dom/Document.h"
#include "platform/dom/ElementIDDef.h"

namespace {

constexpr const char16_t* kThemePrefix = u"zyn9tm";
constexpr const char16_t* kCssmanPrefix = u"zyn_cssman_";
constexpr const char16_t* kCssmanLargeTitle = u"zyn_cssman_alt_l";

bool startsWith(const std::u16string& text, const char16_t* prefix) {
    // Searching backwards from position 0 can match only at the very start, so the rest of the
    // text is never scanned.
    return text.rfind(prefix, 0) == 0;
}

bool relIs(const Element* link, const char16_t* rel) {
    // The whole value is compared, ignoring case: "StyleSheet" matches "stylesheet", while
    // "alternate stylesheet" does not, which keeps the two kinds of LINK apart.
    return CString(link->getAttribute(u"REL")).CompareNoCase(rel) == 0;
}

// Calls f(link) for each direct LINK child of HEAD until it answers true; false without a
// page or a HEAD.
template <typename F>
bool forEachHeadLink(Document* page, F f) {
    if (!page) return false;
    Element* head = page->getHEADElement(nullptr, false);
    if (!head) return false;
    for (Node* n = head->getFirstChild(); n; n = n->getNextSibling()) {
        if (n->getNodeType() != Node::ELEMENT_NODE) continue;
        auto* e = static_cast<Element*>(n);
        if (e->getElementID() == EID_LINK && f(e)) break;
    }
    // True says that HEAD was walked, not that f accepted a LINK; callers learn that from what f
    // captured.
    return true;
}

}  // namespace

CString CPeUtil::getThemeId() const {
    CString themeId;
    forEachHeadLink(page, [&](Element* link) {
        std::u16string id = link->getAttribute(u"ID");
        if (!relIs(link, u"stylesheet") || !startsWith(id, kThemePrefix)) return false;
        themeId = id;
        return true;
    });
    return themeId;
}

CString CPeUtil::getCSSFilePathByLinkId(const CString& id) const {
    if (!page || id.IsEmpty()) return CString();
    Element* e = page->getElementByID(id);
    return e ? CString(e->getAttribute(u"HREF")) : CString();
}

void CPeUtil::getStyleLinkFileList(CStringList& list) const {
    if (!page || !page->getHEADElement(nullptr, false)) return;
    list.RemoveAll();
    forEachHeadLink(page, [&](Element* link) {
        if (relIs(link, u"stylesheet")) list.AddHead(CString(link->getAttribute(u"HREF")));
        return false;
    });
}

Element* CPeUtil::getCssmanLargeCss(CString& href) const {
    Element* found = nullptr;
    forEachHeadLink(page, [&](Element* link) {
        if (!relIs(link, u"alternate stylesheet") || link->getAttribute(u"TITLE") != kCssmanLargeTitle)
            return false;
        found = link;
        return true;
    });
    // The caller's href is overwritten only on a match.
    if (found) href = found->getAttribute(u"HREF");
    return found;
}

bool CPeUtil::isCssmanApplied() const {
    if (!isPageEffectApplied()) return false;
    bool mainLink = false;
    bool alternateLink = false;
    bool hasHead = forEachHeadLink(page, [&](Element* link) {
        std::u16string title = link->getAttribute(u"TITLE");
        // One LINK must meet all three conditions; a marker LINK without the title prefix does not
        // count.
        if (relIs(link, u"stylesheet") && startsWith(link->getAttribute(u"ID"), kThemePrefix) &&
            startsWith(title, kCssmanPrefix))
            mainLink = true;
        if (relIs(link, u"alternate stylesheet") && startsWith(title, kCssmanPrefix))
            alternateLink = true;
        // The walk never stops early, because the two LINKs may come in either order.
        return false;
    });
    return hasHead && mainLink && alternateLink;
}
