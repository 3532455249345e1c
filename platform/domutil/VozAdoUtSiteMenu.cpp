/*
 * Recognises site-menu and link-parts elements by ID and class, derives a menu's file name from
 * its ID, and reads the level of menu entries. The collectors walk the tree with the same
 * predicates that callers can use on single elements. Class parsing runs in three steps: classesOf
 * splits the attribute, menuClassEnd checks the menu part and tells where it ends, and
 * levelFromClasses reads the suffix and number from there.
 */
#include "platform/domutil/VozAdoUtSiteMenu.h"

#include "platform/dom/Document.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/domutil/DomUtStatic.h"
#include "platform/domutil/VozAdoUtLinkMenu.h"

#include <string_view>

namespace {
using S = DomUtStatic;

// The ID must be longer than the marker, so the bare marker does not count. Callers check e for
// null first.
bool idHasMarker(const Element* e, std::u16string_view marker) {
    std::u16string id = e->getAttribute(u"ID");
    return id.size() > marker.size() && S::startsWithNoCase(id, marker);
}

bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// The classes of the element, split at blanks.
std::vector<std::u16string> classesOf(const Element* e) {
    std::vector<std::u16string> out;
    std::u16string all = e->getAttribute(u"CLASS");
    size_t i = 0;
    while (i < all.size()) {
        while (i < all.size() && (all[i] == u' ' || all[i] == u'\t' || all[i] == u'\r' || all[i] == u'\n')) ++i;
        size_t start = i;
        while (i < all.size() && !(all[i] == u' ' || all[i] == u'\t' || all[i] == u'\r' || all[i] == u'\n')) ++i;
        if (i > start) out.push_back(all.substr(start, i - start));
    }
    return out;
}

// "zyn-" + "v" or "h" + "menu" + digits; answers the position after the digits, or npos.
size_t menuClassEnd(std::u16string_view cls) {
    // Nine characters are the prefix (4), the direction letter (1) and "menu" (4); checking the
    // length first keeps cls[4] and the substr below in range.
    if (!S::startsWithNoCase(cls, u"zyn-") || cls.size() < 9) return std::u16string_view::npos;
    char16_t d = cls[4];
    if (d != u'v' && d != u'h' && d != u'V' && d != u'H') return std::u16string_view::npos;
    if (!S::equalsNoCase(cls.substr(5, 4), u"menu")) return std::u16string_view::npos;
    size_t i = 9;
    if (i >= cls.size() || !isDigit(cls[i])) return std::u16string_view::npos;
    while (i < cls.size() && isDigit(cls[i])) ++i;
    // For "zyn-vmenu12-link3" this is 11, the index of the second hyphen; for "zyn-vmenu12" it
    // equals the length.
    return i;
}

// The level written in a class "zyn-<d>menu<n><suffix><level>"; -1 when none.
int levelFromClasses(const Element* e, std::u16string_view suffix) {
    for (const auto& cls : classesOf(e)) {
        std::u16string_view c(cls);
        size_t at = menuClassEnd(c);
        if (at == std::u16string_view::npos || !S::startsWithNoCase(c.substr(at), suffix)) continue;
        size_t i = at + suffix.size();
        // A suffix without a number, as in "zyn-vmenu1-link", gives no level; without this test
        // the loop would not run and the answer would be 0.
        if (i >= c.size()) continue;
        int level = 0;
        for (; i < c.size(); ++i) {
            if (!isDigit(c[i])) { level = -1; break; }
            level = level * 10 + (c[i] - u'0');
            // A level above 100000 rejects the class, which also keeps the multiplication from
            // overflowing; the search goes on with the next class.
            if (level > 100000) { level = -1; break; }
        }
        if (level >= 0) return level;
    }
    return -1;
}
}  // namespace

bool CVozAdoUtSiteMenu::isSiteMenuTable(const Element* element) {
    if (!element || element->getElementID() != EID_TABLE) return false;
    if (idHasMarker(element, kMenuMarker)) return true;
    if (element->getAttribute(u"ID").empty()) return false;
    // Only a class that ends right after its digits marks the table: "zyn-vmenu3" does,
    // "zyn-vmenu3-link1" does not.
    for (const auto& cls : classesOf(element))
        if (menuClassEnd(cls) == cls.size()) return true;
    return false;
}

bool CVozAdoUtSiteMenu::isSiteMenuDiv(const Element* element) {
    return element && element->getElementID() == EID_DIV && idHasMarker(element, kMenuMarker);
}

bool CVozAdoUtSiteMenu::isSiteLinkPartsDiv(const Element* element) {
    return element && element->getElementID() == EID_DIV && idHasMarker(element, kLinkPartsMarker);
}

int CVozAdoUtSiteMenu::getSiteLinkPartsDiv(CTypedPtrArray<CPtrArray, Element*>& out) const {
    out.RemoveAll();
    S::collect(doc_, [](const Element* e) { return isSiteLinkPartsDiv(e); }, out);
    return out.GetSize();
}

int CVozAdoUtSiteMenu::getSiteMenuDiv(CTypedPtrArray<CPtrArray, Element*>& out) const {
    out.RemoveAll();
    S::collect(doc_, [](const Element* e) { return isSiteMenuDiv(e); }, out);
    return out.GetSize();
}

int CVozAdoUtSiteMenu::getSiteMenuBlock(CTypedPtrArray<CPtrArray, Element*>& out, const Node* root) {
    out.RemoveAll();
    S::collect(root, [](const Element* e) { return isSiteMenuTable(e); }, out);
    return out.GetSize();
}

bool CVozAdoUtSiteMenu::getSiteMenuFilename(CString& name, const Element* block) {
    name.Empty();
    if (!block) return false;
    std::u16string id = block->getAttribute(u"ID");
    size_t colon = id.find(u':');
    // "news:Top page" is cut to "news" and gives "news.html"; cutting before the checks lets the
    // title hold characters that a file name cannot.
    if (colon != std::u16string::npos) id.resize(colon);
    id = S::trimBlanks(id);
    if (id.empty() || id == u"." || id.find(u"..") != std::u16string::npos) return false;
    for (char16_t c : id) {
        if (c < 0x20 || c == u'\\' || c == u'/' || c == u'<' || c == u'>' || c == u'"' || c == u'|' ||
            c == u'?' || c == u'*')
            return false;
    }
    name = CString(id + u".html");
    return true;
}

bool CVozAdoUtSiteMenu::isLinkMenuLink(const Element* link) {
    if (!link || link->getElementID() != EID_A) return false;
    if (S::trimBlanks(link->getAttribute(u"HREF")).empty()) return false;
    return CVozAdoUtLinkMenu::isInLinkMenuTable(link);
}

int CVozAdoUtSiteMenu::getLinkLevel(const Element* link) const {
    if (!isLinkMenuLink(link)) return -1;
    int level = levelFromClasses(link, u"-link");
    if (level >= 0) return level;
    // The link's own class wins, even with level 0; the enclosing TD or TH is asked only when the
    // link gives none.
    const Element* cell = S::findAncestor(link, [](const Element* e) {
        return e->getElementID() == EID_TD || e->getElementID() == EID_TH;
    });
    if (cell) level = levelFromClasses(cell, u"-idle");
    return level >= 0 ? level : 0;
}
