// The url() references of a page's own style data, in document order: those inside STYLE
// elements (and their @import addresses), the HREF of LINK elements that name style sheets,
// and those inside STYLE attributes. Each reference has a spot (which owner, which
// reference in it) by which a later walk finds it again to rewrite it.
#pragma once

#include "platform/css/CCSSStyleSheet.h"
#include "platform/css/CssFileIO.h"

#include <functional>
#include <string>

class Document;
class Element;

namespace zyncss {

enum UrlOwnerKind {
    OWNER_STYLE_ELEMENT = 1,    // the n-th STYLE element of the page
    OWNER_LINK_ELEMENT = 2,     // the n-th LINK element naming a style sheet
    OWNER_STYLE_ATTRIBUTE = 3,  // the n-th element with a STYLE attribute
    OWNER_SHEET_FILE = 4,       // the n-th linked or imported sheet of the manager
};

enum UrlType {
    URL_IN_STYLE = 0,      // url() in a style sheet
    URL_IMPORT = 1,        // @import address
    URL_LINK = 2,          // HREF of a LINK
    URL_IN_ATTRIBUTE = 3,  // url() in a STYLE attribute
};

struct UrlSpot {
    int ownerKind = 0;
    int ownerIndex = 0;
    int refIndex = 0;
    int type = URL_IN_STYLE;
};

// Answers true with a replacement to rewrite the reference.
using UrlVisitor = std::function<bool(const UrlSpot& spot, const std::u16string& url, std::u16string& replacement)>;

// Walks the page's references. STYLE elements use the sheet `sheetFor` gives (changes then
// stay in that sheet for its owner to write), or one parsed for the walk whose changes go
// straight into the element. Answers the number of references rewritten.
int walkDocumentUrls(Document* document, const std::function<CCSSStyleSheet*(Element* style)>& sheetFor,
                     const UrlVisitor& visit);
// Walks the references of one sheet, as owner `spot.ownerKind` / `spot.ownerIndex`.
int walkSheetUrls(CCSSStyleSheet& sheet, int ownerKind, int ownerIndex, const UrlVisitor& visit);

// Walks the references of a style-sheet file read in `encoding`, as owner
// OWNER_SHEET_FILE / `ownerIndex`: each replacement is written as the file can carry it
// (referenceForSheetFile).
int walkSheetFileUrls(CCSSStyleSheet& sheet, const FileEncoding& encoding, int ownerIndex, const UrlVisitor& visit);

// True for a STYLE element the library reads (TYPE empty or text/css) and for a LINK whose
// REL names a style sheet (alternate ones too).
bool isCssStyleElement(const Element* element);
bool isStyleSheetLink(const Element* element, bool* alternate = nullptr);

}  // namespace zyncss
