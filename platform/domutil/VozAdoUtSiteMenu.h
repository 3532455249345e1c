// CVozAdoUtSiteMenu: the site parts of a page whose content lives in files of the site's
// "ZynSitemenu" folder, and the entries of site menus.
//
//   - Site-menu TABLE: a copy of a menu file's TABLE. Its ID begins, ignoring case, with
//     "ZYNSITEMENUTABLE" followed by more text, or it carries a menu class ("zyn-vmenu<n>"
//     or "zyn-hmenu<n>") and a non-empty ID. The ID reads "<file id>:<file title>".
//   - Site-menu DIV: a place holder for a menu, a DIV whose ID begins, ignoring case, with
//     "ZYNSITEMENUTABLE" followed by more text.
//   - Site-link-parts DIV: a DIV whose ID begins, ignoring case, with "ZYNSITELINKPARTS"
//     followed by more text.
//   - Menu entry: an A with a non-empty HREF inside a link-menu TABLE (CVozAdoUtLinkMenu).
//     Its level is the number in its class "zyn-<v|h>menu<n>-link<level>", else in the
//     class "...-idle<level>" of its cell, else 0.
//
// The collectors fill the caller's array (emptied first) in document order and answer its
// size.
#pragma once

#include "platform/windows/Arrays.h"
#include "platform/windows/CString.h"

class Document;
class Element;
class Node;

class CVozAdoUtSiteMenu {
public:
    static constexpr const char16_t* kMenuMarker = u"ZYNSITEMENUTABLE";
    static constexpr const char16_t* kLinkPartsMarker = u"ZYNSITELINKPARTS";

    explicit CVozAdoUtSiteMenu(Document* document) : doc_(document) {}
    virtual ~CVozAdoUtSiteMenu() = default;

    // The site-link-parts DIVs and the site-menu DIVs of the document.
    int getSiteLinkPartsDiv(CTypedPtrArray<CPtrArray, Element*>& out) const;
    int getSiteMenuDiv(CTypedPtrArray<CPtrArray, Element*>& out) const;
    // The site-menu TABLEs under `root` (a document or any node; null gives 0).
    static int getSiteMenuBlock(CTypedPtrArray<CPtrArray, Element*>& out, const Node* root);

    static bool isSiteMenuTable(const Element* element);
    static bool isSiteMenuDiv(const Element* element);
    static bool isSiteLinkPartsDiv(const Element* element);

    // The file name of a block inside the "ZynSitemenu" folder: its ID up to the first ":"
    // followed by ".html". False (name emptied) for a block without ID, and for an ID that
    // would name anything but a plain file of that folder (path separators, "..", drive
    // letters or characters that file names cannot hold).
    static bool getSiteMenuFilename(CString& name, const Element* block);

    // The A element is an entry of a link menu.
    static bool isLinkMenuLink(const Element* link);
    // The entry's level; -1 for a null element or one that is no menu entry.
    int getLinkLevel(const Element* link) const;

private:
    Document* doc_;
};
