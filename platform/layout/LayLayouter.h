// LayLayouter: the layout engine of a page view. The host keeps one per view over the view's
// Document and hands it out through CZynCoreAdapterIF::getLayouter; the library asks it where
// a node was laid out, how tall the page is, and to put the caret somewhere safe.
//
// Being headless it draws nothing: it computes a small, deterministic layout of the page,
// enough for the code that places, moves and measures things by their laid-out boxes (layer
// trees, free-layout conversion, table transforms, drops). The layout is redone on the first
// question after the document changed (Document::getChangeCount) or after the view width
// changed. Its rules, in page pixels with BODY's top-left at (0, 0):
//
//   - BODY is kDefaultViewWidth wide (setViewWidth changes it) and as tall as its content;
//     HTML has BODY's box.
//   - Blocks (P, DIV, H1-H6, lists and their items, ...) take their container's whole width
//     and stack downwards; a block is as tall as its content (0 when empty).
//   - Inline content (text, inline elements, images, BR) is set in line boxes kLineHeight
//     tall across the container's width; a line grows to its tallest image. Text advances
//     kCharAdvance per character after runs of white space were collapsed to one space;
//     a line that would overflow wraps at any character (at least one per line). A text
//     of white space only has no box at the start of a line. An inline element's box is the
//     bounding box of its content's boxes (an empty one: a zero-wide box on its line).
//   - IMG and the other replaced objects are their WIDTH and HEIGHT attributes in pixels
//     (kDefaultObjectSize for a missing one).
//   - TABLE is as wide as its WIDTH (pixels, or a percentage of its container) or else its
//     container. Its cells stand on a matrix of slots, as in HTML: each row group (THEAD,
//     TBODY, TFOOT, or rows straight in the TABLE) is its own matrix, and a cell takes the
//     first free slot of its row and holds COLSPAN columns and ROWSPAN rows (cut at the
//     group's end), so a cell never lies over one that spans into its row. The grid's
//     columns divide the table's width: a column takes the largest WIDTH (pixels or a
//     percentage of the table) of a cell that stands in it alone, the others share what is
//     left evenly (the last one takes the odd pixels). Rows stack downwards; a row is as
//     tall as its tallest one-row cell, at least kLineHeight or its HEIGHT, and a cell over
//     several rows makes its last row taller when they are too short for it; a row that no
//     cell stands in has no height. A cell's box covers its columns and rows.
//   - An element whose inline "position" is absolute or fixed leaves the flow and is placed
//     at its inline left and top (whole pixels; a missing value or "auto" is 0) from the
//     top-left of the enclosing positioned element, or of BODY. Its inline width is pixels or
//     a percentage of that element's width, and without one it reaches that element's right
//     edge; its inline height is pixels (or a percentage of an enclosing element of known
//     height), and without one it is the height of its own content. Its content is laid out
//     inside it.
//   - HEAD and its content, SCRIPT, STYLE, NOSCRIPT, MAP, AREA, PARAM, comments and elements
//     whose inline "display" is none have no box.
//
// A host (or a test) may set a node's rectangle with setNodeRect; that rectangle is
// answered for the node in place of the computed one until it is cleared.
#pragma once

#include "platform/dom/Node.h"
#include "platform/windows/Geometry.h"

#include <map>
#include <unordered_map>
#include <vector>

class Document;

class LayLayouter {
public:
    static constexpr int kDefaultViewWidth = 800;  // BODY's width unless the host sets one
    static constexpr int kLineHeight = 20;         // one line box
    static constexpr int kCharAdvance = 8;         // one character of text, whichever it is
    static constexpr int kDefaultObjectSize = 32;  // an image's missing WIDTH or HEIGHT
    static constexpr int kCaretWidth = 1;

    explicit LayLayouter(Document* document = nullptr);
    ~LayLayouter();
    LayLayouter(const LayLayouter&) = delete;
    LayLayouter& operator=(const LayLayouter&) = delete;

    // The document laid out (not owned). Changing it drops the rectangles the host set.
    void setDocument(Document* document);
    Document* getDocument() const { return document_; }

    // BODY's width in pixels; a width below 0 counts as 0.
    void setViewWidth(int width);
    int getViewWidth() const { return viewWidth_; }

    // The origin of the drawing area in page pixels (where the view is scrolled to);
    // (0, 0) unless the host sets it. Drawing coordinates are page pixels less it.
    void setDrawAreaOrg(const CPoint& origin) { drawAreaOrg_ = origin; }
    CPoint getDrawAreaOrg() const { return drawAreaOrg_; }

    // The node's laid-out rectangle in page pixels: 0 and the rectangle, or -1 and an empty
    // rectangle when the node has no box (null, not in the document's tree, hidden, white
    // space only). `rect` may be null.
    int getNodeRect(const Node* node, CRect* rect);
    // The height of the laid-out page: the lowest bottom of any box; 0 without a document.
    int getHeight();

    // Puts the document's layout cursor at (node, offset). "Safely": a node outside the
    // document's tree (or null) is refused (false, nothing moves), and an offset outside the
    // node is clamped to it with `clampOffset`, refused without. With `caretRect` the
    // caret's rectangle in page pixels is answered (empty when the node has no box).
    bool setCursorSafely(Node* node, int offset, bool clampOffset, CRect* caretRect);

    // The icon point of the layout part (Element::isLayoutMaterial) nearest to `point` (page
    // pixels): the top-left corner of the part's box, where the view draws the part's icon.
    // With `insideOnly` only a part whose box holds the point answers. Parts without a box
    // are passed over; of parts at the same distance the later one in the page wins (a part
    // inside another before it). Null when no part
    // answers; the point answered stays valid until the next question.
    const CPoint* getIconPointOfNearestLayoutMaterial(const CPoint& point, bool insideOnly);

    // Rectangles set by the host win over the computed ones. The node is kept alive while
    // its rectangle is set.
    void setNodeRect(Node* node, const CRect& rect);
    void clearNodeRect(const Node* node);
    void clearNodeRects();

    // The engine's data block, which the CSS library is handed as it stands, and the colour
    // depth (bits per pixel) the view draws with: 0 until the host sets it.
    struct Data {
        int usedColorSize = 0;
    };
    Data* getData() { return &data_; }
    int GetUsedColorSize() const { return data_.usedColorSize; }
    void SetUsedColorSize(int bits) { data_.usedColorSize = bits; }

    // Forgets the layout, so that the next question lays the page out again.
    void invalidate() { valid_ = false; }
    // How many times the page was laid out (to tell a relayout from a cached answer).
    int getLayoutCount() const { return layoutCount_; }

private:
    struct Flow;
    struct Base;

    void ensureLayout();
    void layout();
    void placeChildren(Node* container, Flow& flow, const Base& base);
    void placeNode(Node* node, Flow& flow, const Base& base);
    void placeBlock(Element* element, Flow& flow, const Base& base);
    void placeInlineElement(Element* element, Flow& flow, const Base& base);
    void placeText(Node* text, Flow& flow);
    void placeObject(Element* element, Flow& flow);
    struct TableGroup;
    void placeTable(Element* table, Flow& flow, const Base& base);
    int placeRowGroup(const TableGroup& group, const std::vector<int>& colLefts, int left, int top, int width,
                      const Base& base);
    void placePositioned(Element* element, const Base& base);
    void closeLine(Flow& flow);
    void record(const Node* node, const CRect& rect);

    Document* document_ = nullptr;
    int viewWidth_ = kDefaultViewWidth;
    CPoint drawAreaOrg_;
    bool valid_ = false;
    unsigned long layoutStamp_ = 0;  // the document's change count when laid out
    int layoutCount_ = 0;
    int height_ = 0;
    std::unordered_map<const Node*, CRect> rects_;
    struct HostRect {
        NodeRef node;
        CRect rect;
    };
    std::map<const Node*, HostRect> hostRects_;
    Data data_;
    CPoint iconPoint_;  // the answer of getIconPointOfNearestLayoutMaterial
};
