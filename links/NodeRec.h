// Node records: one place in a document where a URL occurs, kept under the URL's record
// (links/UrlRec.h). A node record points at the element, attribute or linked file that
// holds the URL and never owns it.
#pragma once

#include "platform/windows/CString.h"
#include "platform/windows/ZynTypes.h"

#include <memory>

class Element;
class Attr;
class CZynJsFile;
class CZynJsonFile;

// Where a node record's URL sits.
enum NodeRecKind {
    NODE_ATTRIBUTE = 0,     // an attribute value, or the text of an XML element
    NODE_CSS_FIRST = 1,     // a url() of a CSS URL object of the first set (object index kept)
    NODE_CSS_SECOND = 2,    // ... of the second set
    NODE_ROLLOVER = 3,      // one of the three image URLs of a rollover target
    NODE_EVENT = 4,         // a URL inside an event handler's text (its number kept)
    NODE_PASSWORD = 5,      // the target of a password-protected link (the ONCLICK)
    NODE_FEED = 6,          // the HREF of a feed LINK
    NODE_FLV_ITEM = 7,      // an FLV player item inside an attribute value (item type kept)
    NODE_SCRIPT_ITEM = 8,   // an item of a linked script file
    NODE_JSON_ITEM = 9,     // an item of a linked JSON file
    NODE_LIST_ITEM = 10,    // one URL of an attribute that lists several (its place in the list kept)
};

class CNodeRec {
public:
    // An attribute (or, with a null attribute, the element's text).
    CNodeRec(Element* element, Attr* attribute);
    CNodeRec();
    // An item of a linked script or JSON file; the adder sets the kind afterwards.
    CNodeRec(int itemIndex, CZynJsFile* file);
    CNodeRec(int itemIndex, CZynJsonFile* file);
    virtual ~CNodeRec();

    Element* element = nullptr;  // for an XML node, the element whose text holds the URL
    Attr* attribute = nullptr;   // null when the URL is the element's text
    int kind = NODE_ATTRIBUTE;
    int itemIndex = -1;          // -1 when the node is no file item
    CZynJsonFile* jsonFile = nullptr;
    CZynJsFile* jsFile = nullptr;

    // The linked file the place is in (its URL as the file was read); empty for a place in
    // the rewriter's own document. A URL of a linked file is written relative to the
    // linked file's new place, not the document's.
    CString ownerPath;
    // The converted forms for this place when it lies in a linked file (ConvertAllUrl);
    // null: the record's own forms apply (as they do for every place of the document).
    struct Forms {
        CString rootRel;
        CString docRel;
        CString site;
    };
    std::unique_ptr<Forms> ownForms;
};

// A node record of an HTML page.
class CHtmlNodeRec : public CNodeRec {
public:
    // An attribute place. The kind is that of the first index that is not negative, in
    // this order: targetIndex (rollover), eventIndex (event), passwordIndex (password
    // link), feedIndex (feed), itemType (FLV item); a plain attribute when all are
    // negative. passwordIndex and feedIndex only choose the kind.
    CHtmlNodeRec(Element* element, Attr* attribute, int targetIndex, int eventIndex,
                 int passwordIndex, int feedIndex, int itemType);
    // A url() of the CSS URL object objectIndex of the first or the second set.
    CHtmlNodeRec(UINT objectIndex, bool firstSet);
    ~CHtmlNodeRec() override;

    UINT objectIndex = 0;
    int listIndex = -1;  // NODE_LIST_ITEM: the URL's place in the attribute's list
    int targetIndex = -1;
    int eventIndex = -1;
    int itemType = -1;
};
