// CZynSrcManager: the map between the source text that the editor's source view shows and
// the nodes of the page. It builds a table of rows, one per piece of source (the opening of
// a node, the end tag of an element), with positions in a source from which every line feed
// has been removed, and answers in both directions. The page's CQelHTMLDocUtil owns one
// (made by _initSrcMgr); the host keeps the tables and passes them to every call.
#pragma once

#include "platform/windows/Arrays.h"
#include "platform/windows/CString.h"

class Document;
class DomUtil;
class Element;
class Node;

// One row: the piece of `node` from `start` to `end` (positions of UTF-16 characters);
// isStartTag is false only for an element's end tag.
struct ZYNSRCMGRINFO_EX {
    Node* node = nullptr;
    long start = 0;
    long end = 0;
    bool isStartTag = true;
};

using ZynSrcNodeArray = CTypedPtrArray<CPtrArray, Node*>;
using ZynSrcRowArray = CArray<ZYNSRCMGRINFO_EX, ZYNSRCMGRINFO_EX&>;

class CZynSrcManager {
public:
    // Keeps the page (not owned) and makes a toolbox over it (none for a null page).
    explicit CZynSrcManager(Document* document);
    ~CZynSrcManager();
    CZynSrcManager(const CZynSrcManager&) = delete;
    CZynSrcManager& operator=(const CZynSrcManager&) = delete;

    Document* getDocument() const { return document; }

    // Rebuilds both tables for the subtree under root (the page with null). Every node in
    // `nodes` carries one reference until detachHtml.
    void updateSrcInfo(ZynSrcNodeArray& nodes, ZynSrcRowArray& rows, Node* root);
    // The same, answering the whole source too.
    CString getHtmlSource(ZynSrcNodeArray& nodes, ZynSrcRowArray& rows, Node* root) const;
    // The node of the row that holds the position, searched from row `index`.
    Node* getNode(const ZynSrcRowArray& rows, long position, int index) const;
    // The source range of the node's opening piece (of an element's end tag with endTag).
    bool getPositionEx(const ZynSrcRowArray& rows, Node* node, bool endTag, long& start,
                       long& end, int index) const;
    // The row index of the node's piece (the opening one with startTag), or -1.
    int getArrayExPos(ZynSrcRowArray& rows, Node* node, bool startTag, int index) const;
    // The layout cursor (node and offset) of a source position.
    Node* getLayoutCursor(int position, int& offset, Node* root) const;

    static CString getNodeSource(const Node* node);
    static CString getEndSource(const Element* element);
    // addRef `delta` times (releaseRef for a negative delta).
    static void ChangeRef(Node* node, int delta, bool flag);
    // Releases the nodes of the list and empties it.
    static void detachHtml(ZynSrcNodeArray& nodes);

private:
    Document* document = nullptr;  // not owned
    DomUtil* domUtil = nullptr;    // owned
};
