// CVozAdoUtLinkMenu: the link menus of a page: navigation tables whose entries are links.
// A TABLE is a link menu when its ID begins, ignoring case, with "ZYNSITEMENUTABLE" (a site
// menu copied from the site's menu files) or, upper-cased and without leading "_", with
// "ZYN_LINKMENU" (a menu part placed by the editor).
#pragma once

class Document;
class Element;
class Node;

class CVozAdoUtLinkMenu {
public:
    static constexpr const char16_t* kSiteMenuMarker = u"ZYNSITEMENUTABLE";
    static constexpr const char16_t* kLinkMenuPrefix = u"ZYN_LINKMENU";

    explicit CVozAdoUtLinkMenu(Document* document) : doc_(document) {}
    virtual ~CVozAdoUtLinkMenu() = default;

    static bool isLinkMenuTable(const Element* table);
    // The nearest link-menu TABLE at or above the node; null when none.
    static Element* getLinkMenuTable(const Node* node);
    // The node lies in a link-menu TABLE (or is one).
    static bool isInLinkMenuTable(const Node* node);
    // The same for the caret (the layout cursor) of the document.
    bool isInLinkMenuTable() const;

private:
    Document* doc_;
};
