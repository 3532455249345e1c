// CZynRdfUtil: collects a page's RDF metadata elements (or any elements of one tag name),
// also those hidden in comments, as pages carry them to keep old browsers from showing them.
// An RDF block found in a comment is parsed and its elements are put into the page right
// after the comment; a comment whose elements were put out before (by an earlier call) is
// not opened again, so repeated calls find the same elements and leave the page as it was.
#pragma once

#include "platform/windows/Arrays.h"
#include "platform/windows/CString.h"

class Comment;
class Document;
class Element;
class Node;

class CZynRdfUtil {
public:
    explicit CZynRdfUtil(Document* document) : document(document) {}
    virtual ~CZynRdfUtil() = default;

    // Appends to `found`, in document order, every element under `start` (start included;
    // the whole document for null) whose tag name equals tagName ignoring case; with
    // lookInComments comments holding tagName are opened too. Answers the size of `found`.
    int getRDFElements(Node* start, const CString& tagName, bool lookInComments,
                       CTypedPtrArray<CPtrArray, Element*>& found) const;

    Document* document;
    // False: elements found in a comment are moved out of it into the page.
    bool keepInComments = false;

private:
    void collect(Node* node, const CString& tagName, bool lookInComments,
                 CTypedPtrArray<CPtrArray, Element*>& found) const;
    void openComment(Comment* comment, const CString& tagName, CTypedPtrArray<CPtrArray, Element*>& found) const;
};
