// CVozAdoUtSiteMenuUtil: the site-menu tables of a page (TABLEs whose ID is the marker
// "ZYNSITEMENUTABLE" followed by the menu's file id and title), their entry links, the CSS
// classes that give a menu its look ("zyn-<v|h>menu<n>" on the TABLE, "...-idle<level>" on
// an entry's cell, "...-link<level>" on its link), and turning every menu of the page
// between horizontal and vertical: the table is given a quarter turn, mirrored, and its
// classes are written for the new direction.
//
// Built over one document for one operation. Like every page feature it changes the tree
// directly, records no undo step of its own and refreshes no view; the caller does both.
#pragma once

#include "platform/windows/Arrays.h"
#include "platform/windows/CString.h"

class CVozAdoUtSiteMenu;
class Document;
class DomUtil;
class Element;

class CVozAdoUtSiteMenuUtil {
public:
    static constexpr const char16_t* kMarker = u"ZYNSITEMENUTABLE";

    explicit CVozAdoUtSiteMenuUtil(Document* document) : document_(document) {}
    virtual ~CVozAdoUtSiteMenuUtil();
    CVozAdoUtSiteMenuUtil(const CVozAdoUtSiteMenuUtil&) = delete;
    CVozAdoUtSiteMenuUtil& operator=(const CVozAdoUtSiteMenuUtil&) = delete;

    // Whether a new menu of the type (a number as text) runs down a column.
    static bool isVerticalMenu(const CString& menuType);
    // Replace the whole "class" value.
    static void setupTable(Element* table, bool vertical, int menuNumber);
    static void setupTd(Element* cell, bool vertical, int menuNumber, int linkLevel);
    static void setupLink(Element* link, bool vertical, int menuNumber, int linkLevel);

    // The entry's level; -1 without a site-menu object or for a link that is no entry.
    int getLinkLevel(Element* link);
    // The site-menu tables of the document, in document order.
    int getSiteMenuTable(CTypedPtrArray<CPtrArray, Element*>& out);
    // The entry links under the table, in document order.
    int getLinkUnderSiteMenu(CTypedPtrArray<CPtrArray, Element*>& out, Element* table);
    // Turns every menu that has the other direction; true when one was turned.
    bool changeSiteMenuDirection(bool toVertical);

private:
    CVozAdoUtSiteMenu* siteMenu();
    DomUtil* domUtil();
    // The direction and menu number that the TABLE's classes tell.
    static bool readDirection(const Element* table, int& menuNumber);
    void writeClasses(Element* table, bool vertical);

    Document* document_ = nullptr;
    CVozAdoUtSiteMenu* siteMenu_ = nullptr;
    DomUtil* domUtil_ = nullptr;
};
