/*
 * Finds the site-menu tables of a document, reads their direction from their classes and turns
 * those that face the other way. changeSiteMenuDirection() drives the work: it collects the
 * tables, rotates and mirrors each one that needs it, then has writeClasses() restyle the table,
 * its entry links and their cells. The two helper objects are created on first use, kept for later
 * calls and deleted with this object.
 */
#include "page_features/VozAdoUtSiteMenuUtil.h"

#include "editing/DomUtil.h"
#include "platform/dom/Element.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/domutil/VozAdoUtSiteMenu.h"
#include "tables_layers/CZynTableLayoutUtil.h"

#include <string>

namespace {

// The integer value of the text as the C run-time's _wtoi reads it: leading blanks, an
// optional sign, digits up to the first other character; 0 when there are none.
int leadingNumber(const std::u16string& text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == u' ' || (text[i] >= u'\t' && text[i] <= u'\r'))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
    // Digits are taken in only while the value is below 100000000, so it never exceeds nine digits
    // and fits an int: "1234567890" gives 123456789.
    long long value = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
        if (value < 100000000) value = value * 10 + (text[i] - u'0');
    return static_cast<int>(negative ? -value : value);
}

char16_t upper(char16_t ch) { return ch >= u'a' && ch <= u'z' ? char16_t(ch - u'a' + u'A') : ch; }

// Builds the class from the format, so vertical, number 2 and level 1 with the cell format give
// "zyn-vmenu2-idle1". Without withLevel the format must have no third placeholder, and level is
// ignored.
void setClass(Element* element, const char16_t* format, bool vertical, int number, int level, bool withLevel) {
    if (!element) return;
    CString value;
    if (withLevel) value.Format(format, vertical ? u"v" : u"h", number, level);
    else value.Format(format, vertical ? u"v" : u"h", number);
    element->setAttribute(u"class", value.str());
}

}  // namespace

CVozAdoUtSiteMenuUtil::~CVozAdoUtSiteMenuUtil() {
    delete siteMenu_;
    siteMenu_ = nullptr;
    delete domUtil_;
    domUtil_ = nullptr;
}

// Stays null when there is no document, so callers check the result. The object belongs to this
// class.
CVozAdoUtSiteMenu* CVozAdoUtSiteMenuUtil::siteMenu() {
    if (!siteMenu_ && document_) siteMenu_ = new CVozAdoUtSiteMenu(document_);
    return siteMenu_;
}

DomUtil* CVozAdoUtSiteMenuUtil::domUtil() {
    if (!domUtil_ && document_) domUtil_ = new DomUtil(document_, nullptr);
    return domUtil_;
}

// Types outside the horizontal list are vertical, including empty text and text without a leading
// number, which reads as 0. So "12" is horizontal and "13" vertical.
bool CVozAdoUtSiteMenuUtil::isVerticalMenu(const CString& menuType) {
    if (menuType.IsEmpty()) return true;
    const int type = leadingNumber(menuType.str());
    const bool horizontal = type == 5 || type == 8 || type == 11 || type == 12 || (type >= 19 && type <= 34) || type == 37;
    return !horizontal;
}

void CVozAdoUtSiteMenuUtil::setupTable(Element* table, bool vertical, int menuNumber) {
    setClass(table, u"zyn-%smenu%d", vertical, menuNumber, 0, false);
}

void CVozAdoUtSiteMenuUtil::setupTd(Element* cell, bool vertical, int menuNumber, int linkLevel) {
    setClass(cell, u"zyn-%smenu%d-idle%d", vertical, menuNumber, linkLevel, true);
}

void CVozAdoUtSiteMenuUtil::setupLink(Element* link, bool vertical, int menuNumber, int linkLevel) {
    setClass(link, u"zyn-%smenu%d-link%d", vertical, menuNumber, linkLevel, true);
}

int CVozAdoUtSiteMenuUtil::getLinkLevel(Element* link) {
    CVozAdoUtSiteMenu* menu = siteMenu();
    return menu ? menu->getLinkLevel(link) : -1;
}

int CVozAdoUtSiteMenuUtil::getSiteMenuTable(CTypedPtrArray<CPtrArray, Element*>& out) {
    out.RemoveAll();
    DomUtil* util = domUtil();
    if (!util) return 0;
    ZynElementArray tables;
    util->getElementByTagId(tables, EID_TABLE, true, nullptr);
    const std::u16string marker(kMarker);
    for (int i = 0; i < tables.GetSize(); ++i) {
        const std::u16string id = tables[i]->getAttribute(u"ID");
        if (id.size() < marker.size()) continue;
        bool same = true;
        // Only the ID's letters are raised to upper case, so the marker itself must be upper case.
        // "ZynSiteMenuTable12" matches on its first 16 characters.
        for (std::size_t k = 0; k < marker.size() && same; ++k) same = upper(id[k]) == marker[k];
        if (!same) continue;
        // What follows the marker must be more than the marker's own letters.
        const std::size_t rest = id.find_first_not_of(marker);
        if (rest == std::u16string::npos) continue;
        out.Add(tables[i]);
    }
    return out.GetSize();
}

int CVozAdoUtSiteMenuUtil::getLinkUnderSiteMenu(CTypedPtrArray<CPtrArray, Element*>& out, Element* table) {
    out.RemoveAll();
    DomUtil* util = domUtil();
    if (!util || !table) return 0;
    ZynElementArray links;
    util->getElementByTagId(links, EID_A, false, table);
    CVozAdoUtSiteMenu* menu = siteMenu();
    for (int i = 0; i < links.GetSize(); ++i)
        if (menu && CVozAdoUtSiteMenu::isLinkMenuLink(links[i])) out.Add(links[i]);
    return out.GetSize();
}

// The classes are tested in this order and the first hit decides. A table with none of the three
// reads as vertical with number 1.
bool CVozAdoUtSiteMenuUtil::readDirection(const Element* table, int& menuNumber) {
    if (table->isClassDefined(u"zyn-vmenu1")) {
        menuNumber = 1;
        return true;
    }
    if (table->isClassDefined(u"zyn-hmenu1")) {
        menuNumber = 1;
        return false;
    }
    if (table->isClassDefined(u"zyn-hmenu2")) {
        menuNumber = 2;
        return false;
    }
    menuNumber = 1;
    return true;
}

void CVozAdoUtSiteMenuUtil::writeClasses(Element* table, bool vertical) {
    int number = 1;
    // The number has to be read before setupTable(), which replaces the class it is read from. The
    // direction returned here is the old one and is ignored.
    readDirection(table, number);
    setupTable(table, vertical, number);
    ZynElementArray links;
    getLinkUnderSiteMenu(links, table);
    static constexpr int kCellKinds[] = {EID_TH, EID_TD};
    for (int i = 0; i < links.GetSize(); ++i) {
        Element* link = links[i];
        const int level = getLinkLevel(link);
        setupLink(link, vertical, number, level);
        // A link with no TH or TD found for it still gets its own class; only the cell's is left
        // out.
        if (Element* cell = DomUtil::isTagExistEx(kCellKinds, 2, link, true, false)) setupTd(cell, vertical, number, level);
    }
}

bool CVozAdoUtSiteMenuUtil::changeSiteMenuDirection(bool toVertical) {
    siteMenu();
    DomUtil* util = domUtil();
    if (!util) return false;
    CZynTableLayoutUtil layout(nullptr, document_);
    ZynElementArray tables;
    getSiteMenuTable(tables);
    bool changed = false;
    for (int i = 0; i < tables.GetSize(); ++i) {
        Element* table = tables[i];
        // A table without columns or rows has no first cell to start the rotation from.
        if (util->getTableColCount(table, true) <= 0 || util->getTableRowCount(table, false) <= 0) continue;
        Element* first = util->TdNode(table, 0, 0);
        if (!first) continue;
        int number = 1;
        // Skipping menus that already face the wanted way makes a repeated call harmless to them;
        // a second quarter turn would undo the layout.
        if (readDirection(table, number) == toVertical) continue;
        // When the rotation fails, the classes stay as they were, so the table still reads as
        // having its old direction and doesn't count as changed.
        if (!layout.rotateTable(first, toVertical, false)) continue;
        layout.mirrorTable(table, toVertical, false);
        writeClasses(table, toVertical);
        changed = true;
    }
    return changed;
}
