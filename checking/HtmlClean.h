// CHtmlClean: the clean operations the host carries out on a page after the clean-up check
// (HtmlCleanCheck.h): deleting style sheets, STYLE elements, style declarations and
// attributes by name, unwrapping elements (a P leaves line breaks), and telling which
// tag.class selectors a page uses. The host picks the operations and their names; they
// change the tree directly, record no undo step and refresh no view (the host does both).
#pragma once

#include "platform/windows/Arrays.h"
#include "platform/windows/CString.h"

class Document;
class Node;

class CHtmlClean {
public:
    CHtmlClean() = default;
    virtual ~CHtmlClean() = default;

    // The pieces of the comma-separated list of the form tag.class that an element of the
    // page uses (its "class" equal to the class ignoring case), as written, joined by ", ".
    CString getUsedStyleSelector(Document* doc, const CString& selectors) const;
    // Deletes the LINKs whose "rel" is "stylesheet", and with `alsoAlternate` those whose
    // "rel" is "alternate stylesheet" (both ignoring case).
    void deleteExternStyleSheets(Document* doc, bool alsoAlternate);
    // Deletes every STYLE element.
    void deleteHeadStyle(Document* doc);
    // The style text, lower-cased, without the declarations that contain one of the names
    // (so "color" takes "background-color" too); each kept declaration followed by "; ".
    CString deleteStyleStringByNameArray(CString style, CStringArray& names);
    // The same on the node's "style" attribute (removed when nothing is left).
    void deleteStyleFromNodeByNameArray(Node* node, CStringArray& names);
    // The same on every element of the page.
    void deleteStyleByNameArray(Document* doc, CStringArray& names);
    // Removes every named attribute from every element.
    void deleteAttributesByNameArray(Document* doc, CStringArray& names);
    void deleteAttributesByName(Document* doc, const CString& name);
    // Puts the element's content in its place (a P leaves line breaks before and after it as
    // the text around it needs) and answers its former parent; null, changing nothing, for
    // no node, no document or a node without a parent.
    Node* deleteElement(Document* doc, Node* node);
    // Unwraps every element of that name (nested ones too).
    void deleteElementsByName(Document* doc, const CString& name);

private:
    void deleteElementsByNameArray(Document* doc, CStringArray& names);
};
