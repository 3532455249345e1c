// LayLayouter: the page's deterministic layout (the rules are in LayLayouter.h).
#include "platform/layout/LayLayouter.h"

#include "platform/dom/Document.h"
#include "platform/dom/Element.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/dom/ElementTable.h"
#include "platform/dom/InlineStyle.h"

#include <algorithm>
#include <vector>

// The line being filled and the block it is filled in.
struct LayLayouter::Flow {
    int left = 0;    // the container's left edge
    int width = 0;   // the container's width
    int y = 0;       // the top of the next line or block
    int x = 0;       // where the next inline box starts on the open line
    int lineHeight = 0;
    bool lineOpen = false;

    int right() const { return int(std::min<long long>(static_cast<long long>(left) + width, 2000000000LL)); }
    void openLine() {
        if (lineOpen) return;
        lineOpen = true;
        x = left;
        lineHeight = kLineHeight;
    }
};

// The box that positioned elements are placed against: BODY, or the nearest enclosing
// positioned element. A height of -1 is not known (BODY's, while it is laid out).
struct LayLayouter::Base {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = -1;
};

namespace {

// Coordinates are held within a billion pixels either way, so that the sums of extreme
// lengths in deeply positioned pages cannot overflow.
constexpr long long kCoordLimit = 1000000000LL;
int sat(long long value) { return int(std::clamp(value, -kCoordLimit, kCoordLimit)); }

// The leading whole number of a value ("120px" 120, "50%" 50, "-4px" -4); false when the
// text starts with no number. `percent` tells a trailing '%'.
bool leadingNumber(const std::u16string& text, int& out, bool* percent = nullptr) {
    size_t i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) negative = text[i++] == u'-';
    if (i >= text.size() || text[i] < u'0' || text[i] > u'9') return false;
    long long value = 0;
    while (i < text.size() && text[i] >= u'0' && text[i] <= u'9') {
        value = std::min<long long>(value * 10 + (text[i] - u'0'), kCoordLimit);
        ++i;
    }
    while (i < text.size() && (text[i] == u'.' || (text[i] >= u'0' && text[i] <= u'9'))) ++i;
    if (percent) *percent = text.find(u'%', i) != std::u16string::npos;
    out = int(negative ? -value : value);
    return true;
}

// A length against a reference size: pixels, or a percentage of `whole` (only when whole is
// known). False when the text gives no usable length.
bool lengthOf(const std::u16string& text, int whole, int& out) {
    bool percent = false;
    int value = 0;
    if (!leadingNumber(text, value, &percent)) return false;
    if (percent) {
        if (whole < 0) return false;
        out = sat(static_cast<long long>(whole) * value / 100);
    } else {
        out = value;
    }
    return true;
}

std::u16string styleOf(const Element* element, std::u16string_view property) {
    return zynStyleValue(element->getAttribute(u"STYLE"), property);
}

bool isPositioned(const Element* element) {
    std::u16string style = element->getAttribute(u"STYLE");
    return zynStyleValueIs(style, u"position", u"absolute") ||
           zynStyleValueIs(style, u"position", u"fixed");
}

bool isHidden(const Element* element) {
    switch (element->getElementID()) {
    case EID_HEAD:
    case EID_SCRIPT:
    case EID_STYLE:
    case EID_NOSCRIPT:
    case EID_MAP:
    case EID_AREA:
    case EID_PARAM:
    case EID_COL:
    case EID_COLGROUP:
        return true;
    default:
        break;
    }
    if (zynElementTypeClass(element->getElementID()) & ELEMTYPE_HEAD) return true;
    return zynStyleValueIs(element->getAttribute(u"STYLE"), u"display", u"none");
}

bool isBlock(const Element* element) {
    int id = element->getElementID();
    return id == EID_TABLE || id == EID_HTML || id == EID_BODY ||
           (zynElementGroup(id) & ELEMGROUP_BLOCK) != 0;
}

bool isObject(const Element* element) {
    return (zynElementGroup(element->getElementID()) & ELEMGROUP_REPLACED) != 0;
}

bool isRowGroup(int id) { return id == EID_THEAD || id == EID_TBODY || id == EID_TFOOT; }

bool isWhite(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f'; }

// The node is part of the document's tree (not detached, not of another page).
bool inTree(const Document* document, const Node* node) {
    for (const Node* n = node; n; n = n->getParentNode())
        if (n == document) return true;
    return false;
}

}  // namespace

LayLayouter::LayLayouter(Document* document) : document_(document) {}

LayLayouter::~LayLayouter() = default;

void LayLayouter::setDocument(Document* document) {
    if (document == document_) return;
    document_ = document;
    hostRects_.clear();
    rects_.clear();
    valid_ = false;
}

void LayLayouter::setViewWidth(int width) {
    width = std::max(width, 0);
    if (width == viewWidth_) return;
    viewWidth_ = width;
    valid_ = false;
}

void LayLayouter::setNodeRect(Node* node, const CRect& rect) {
    if (!node) return;
    hostRects_[node] = HostRect{NodeRef(node), rect};
}

void LayLayouter::clearNodeRect(const Node* node) { hostRects_.erase(node); }

void LayLayouter::clearNodeRects() { hostRects_.clear(); }

int LayLayouter::getNodeRect(const Node* node, CRect* rect) {
    if (rect) rect->SetRectEmpty();
    if (!node) return -1;
    auto host = hostRects_.find(node);
    if (host != hostRects_.end()) {
        if (rect) *rect = host->second.rect;
        return 0;
    }
    if (!document_) return -1;
    ensureLayout();
    auto found = rects_.find(node);
    if (found == rects_.end()) return -1;
    if (rect) *rect = found->second;
    return 0;
}

int LayLayouter::getHeight() {
    if (!document_) return 0;
    ensureLayout();
    return height_;
}

bool LayLayouter::setCursorSafely(Node* node, int offset, bool clampOffset, CRect* caretRect) {
    if (caretRect) caretRect->SetRectEmpty();
    if (!document_ || !node || node == document_ || !inTree(document_, node)) return false;
    int length = node->getNodeType() == Node::TEXT_NODE
                     ? int(static_cast<CharacterData*>(node)->getLength())
                     : node->getChildLength();
    if (offset < 0 || offset > length) {
        if (!clampOffset) return false;
        offset = std::clamp(offset, 0, length);
    }
    if (!document_->setLayoutCursor(node, offset)) return false;
    if (caretRect) {
        CRect box;
        if (getNodeRect(node, &box) == 0) {
            // Text: after `offset` characters of the box's first line (wrapped lines are not
            // followed); an element: at its left edge.
            int x = box.left;
            if (node->getNodeType() == Node::TEXT_NODE)
                x = std::min<long long>(box.left + static_cast<long long>(offset) * kCharAdvance,
                                        std::max(box.right, box.left));
            caretRect->SetRect(x, box.top, x + kCaretWidth, box.top + kLineHeight);
        }
    }
    return true;
}

const CPoint* LayLayouter::getIconPointOfNearestLayoutMaterial(const CPoint& point, bool insideOnly) {
    if (!document_) return nullptr;
    bool found = false;
    long long best = 0;
    std::vector<Node*> pending{document_};
    while (!pending.empty()) {
        Node* node = pending.back();
        pending.pop_back();
        for (Node* child = node->getLastChild(); child; child = child->getPreviousSibling()) pending.push_back(child);
        if (!node->isElement() || !static_cast<Element*>(node)->isLayoutMaterial()) continue;
        CRect box;
        if (getNodeRect(node, &box) != 0) continue;
        if (insideOnly && !box.PtInRect(point)) continue;
        // The distance from the point to the box (0 inside it), squared.
        const long long dx = point.x < box.left ? box.left - point.x : point.x >= box.right ? point.x - box.right + 1 : 0;
        const long long dy = point.y < box.top ? box.top - point.y : point.y >= box.bottom ? point.y - box.bottom + 1 : 0;
        const long long distance = dx * dx + dy * dy;
        if (!found || distance <= best) {
            found = true;
            best = distance;
            iconPoint_ = box.TopLeft();
        }
    }
    return found ? &iconPoint_ : nullptr;
}

void LayLayouter::ensureLayout() {
    if (valid_ && layoutStamp_ == document_->getChangeCount()) return;
    layout();
}

void LayLayouter::record(const Node* node, const CRect& rect) {
    rects_[node] = rect;
    height_ = std::max<int>(height_, rect.bottom);
}

void LayLayouter::layout() {
    rects_.clear();
    height_ = 0;
    ++layoutCount_;
    valid_ = true;
    layoutStamp_ = document_->getChangeCount();
    Element* body = document_->getBODYElement(nullptr, false);
    if (!body || !inTree(document_, body)) return;
    Base base;
    base.width = viewWidth_;
    Flow flow;
    flow.width = viewWidth_;
    placeChildren(body, flow, base);
    closeLine(flow);
    CRect bodyRect(0, 0, viewWidth_, flow.y);
    record(body, bodyRect);
    if (Element* html = body->getParentElement()) record(html, bodyRect);
}

void LayLayouter::closeLine(Flow& flow) {
    if (!flow.lineOpen) return;
    flow.y = sat(static_cast<long long>(flow.y) + flow.lineHeight);
    flow.lineOpen = false;
    flow.x = flow.left;
}

void LayLayouter::placeChildren(Node* container, Flow& flow, const Base& base) {
    for (Node* child = container->getFirstChild(); child; child = child->getNextSibling())
        placeNode(child, flow, base);
}

void LayLayouter::placeNode(Node* node, Flow& flow, const Base& base) {
    if (node->getNodeType() == Node::TEXT_NODE || node->getNodeType() == Node::CDATA_SECTION_NODE) {
        placeText(node, flow);
        return;
    }
    if (node->getNodeType() != Node::ELEMENT_NODE) return;
    auto* element = static_cast<Element*>(node);
    if (isHidden(element)) return;
    if (isPositioned(element)) {
        placePositioned(element, base);
        return;
    }
    if (element->getElementID() == EID_TABLE) {
        placeTable(element, flow, base);
    } else if (isBlock(element)) {
        placeBlock(element, flow, base);
    } else if (element->getElementID() == EID_BR) {
        flow.openLine();
        record(element, CRect(flow.x, flow.y, flow.x, flow.y + kLineHeight));
        closeLine(flow);
    } else if (isObject(element)) {
        placeObject(element, flow);
    } else {
        placeInlineElement(element, flow, base);
    }
}

void LayLayouter::placeBlock(Element* element, Flow& flow, const Base& base) {
    closeLine(flow);
    Flow inner;
    inner.left = flow.left;
    inner.width = flow.width;
    inner.y = flow.y;
    placeChildren(element, inner, base);
    closeLine(inner);
    record(element, CRect(flow.left, flow.y, flow.right(), inner.y));
    flow.y = inner.y;
}

void LayLayouter::placeInlineElement(Element* element, Flow& flow, const Base& base) {
    flow.openLine();
    CRect start(flow.x, flow.y, flow.x, flow.y + kLineHeight);
    placeChildren(element, flow, base);
    // The bounding box of the children's boxes (zero-wide ones count too, so no UnionRect).
    CRect box = start;
    bool any = false;
    for (Node* child = element->getFirstChild(); child; child = child->getNextSibling()) {
        if (child->isElement() && isPositioned(static_cast<Element*>(child))) continue;
        auto found = rects_.find(child);
        if (found == rects_.end()) continue;
        const CRect& r = found->second;
        if (!any) box = r;
        else box.SetRect(std::min(box.left, r.left), std::min(box.top, r.top),
                         std::max(box.right, r.right), std::max(box.bottom, r.bottom));
        any = true;
    }
    record(element, box);
}

void LayLayouter::placeText(Node* node, Flow& flow) {
    std::u16string data = static_cast<CharacterData*>(node)->getData();
    // Characters after white space was collapsed; leading white space at a line's start
    // takes no room.
    int count = 0;
    bool lastWhite = !flow.lineOpen || flow.x == flow.left;
    bool any = false;
    for (char16_t c : data) {
        if (isWhite(c)) {
            if (lastWhite) continue;
            lastWhite = true;
        } else {
            lastWhite = false;
            any = true;
        }
        ++count;
    }
    if (!any && !flow.lineOpen) return;
    if (count == 0) return;
    flow.openLine();
    CRect box(flow.x, flow.y, flow.x, flow.y + kLineHeight);
    while (count > 0) {
        int room = (flow.right() - flow.x) / kCharAdvance;
        if (room <= 0) {
            if (flow.x > flow.left) {
                closeLine(flow);
                flow.openLine();
                continue;
            }
            room = 1;  // a container narrower than one character still takes one per line
        }
        int n = std::min(room, count);
        int end = flow.x + n * kCharAdvance;
        box.SetRect(std::min<int>(box.left, flow.x), box.top, std::max<int>(box.right, end),
                    flow.y + kLineHeight);
        flow.x = end;
        count -= n;
        if (count > 0) {
            closeLine(flow);
            flow.openLine();
        }
    }
    record(node, box);
}

void LayLayouter::placeObject(Element* element, Flow& flow) {
    int width = kDefaultObjectSize;
    int height = kDefaultObjectSize;
    std::u16string w = element->getAttribute(u"WIDTH");
    std::u16string h = element->getAttribute(u"HEIGHT");
    if (!w.empty() && !lengthOf(w, flow.width, width)) width = kDefaultObjectSize;
    if (!h.empty() && !leadingNumber(h, height)) height = kDefaultObjectSize;
    width = std::max(width, 0);
    height = std::max(height, 0);
    flow.openLine();
    if (flow.x > flow.left && static_cast<long long>(flow.x) + width > flow.right()) {
        closeLine(flow);
        flow.openLine();
    }
    record(element, CRect(flow.x, flow.y, sat(static_cast<long long>(flow.x) + width),
                          sat(static_cast<long long>(flow.y) + height)));
    flow.x = sat(static_cast<long long>(flow.x) + width);
    flow.lineHeight = std::max(flow.lineHeight, height);
}

// One row group of a table on its cell matrix: a THEAD, TBODY or TFOOT, or a run of rows
// straight in the TABLE. Each cell holds the slots from its origin over its spans.
struct LayLayouter::TableGroup {
    struct Cell {
        Element* element;
        int row;
        int col;
        int rowSpan;
        int colSpan;
    };
    Element* element = nullptr;  // the row-group element; null for rows straight in the TABLE
    std::vector<Element*> rows;
    std::vector<Cell> cells;  // in row order, each row's cells left to right
    int colCount = 0;

    // Gives every cell its slots: the first column free in its row (slots held by a cell
    // above with a ROWSPAN, or to the left with a COLSPAN, are passed over).
    void buildMatrix() {
        std::vector<std::vector<bool>> taken(rows.size());
        const int rowCount = int(rows.size());
        for (int r = 0; r < rowCount; ++r) {
            int col = 0;
            for (Node* child = rows[r]->getFirstChild(); child; child = child->getNextSibling()) {
                if (child->getNodeType() != Node::ELEMENT_NODE) continue;
                auto* cell = static_cast<Element*>(child);
                const int id = cell->getElementID();
                if ((id != EID_TD && id != EID_TH) || isHidden(cell)) continue;
                while (col < int(taken[r].size()) && taken[r][col]) ++col;
                const int colSpan = spanOf(cell, u"COLSPAN", kMaxColSpan);
                // A ROWSPAN reaches no further than the group's last row.
                const int rowSpan = std::min(spanOf(cell, u"ROWSPAN", kMaxRowSpan), rowCount - r);
                for (int rr = r; rr < r + rowSpan; ++rr) {
                    if (int(taken[rr].size()) < col + colSpan) taken[rr].resize(col + colSpan, false);
                    for (int cc = col; cc < col + colSpan; ++cc) taken[rr][cc] = true;
                }
                cells.push_back({cell, r, col, rowSpan, colSpan});
                col += colSpan;
                colCount = std::max(colCount, col);
            }
        }
    }

    // HTML's limits of a span; a missing, bad or smaller value is 1.
    static constexpr int kMaxColSpan = 1000;
    static constexpr int kMaxRowSpan = 65534;
    static int spanOf(const Element* cell, const char16_t* name, int limit) {
        int span = 1;
        if (!leadingNumber(cell->getAttribute(name), span) || span < 1) return 1;
        return std::min(span, limit);
    }
};

void LayLayouter::placeTable(Element* table, Flow& flow, const Base& base) {
    closeLine(flow);
    int width = flow.width;
    std::u16string w = table->getAttribute(u"WIDTH");
    if (!w.empty() && !lengthOf(w, flow.width, width)) width = flow.width;
    width = std::max(width, 0);

    // The table's captions and row groups, in the order they stand.
    std::vector<TableGroup> groups;
    std::vector<Element*> captions;
    std::vector<int> order;  // >= 0: a group index; < 0: caption -1 - index
    for (Node* child = table->getFirstChild(); child; child = child->getNextSibling()) {
        if (child->getNodeType() != Node::ELEMENT_NODE) continue;
        auto* part = static_cast<Element*>(child);
        if (isHidden(part)) continue;
        const int id = part->getElementID();
        if (id == EID_CAPTION) {
            captions.push_back(part);
            order.push_back(-int(captions.size()));
        } else if (id == EID_TR) {
            // Rows straight in the TABLE, one after another, make one group.
            if (order.empty() || order.back() < 0 || groups[order.back()].element) {
                groups.emplace_back();
                order.push_back(int(groups.size()) - 1);
            }
            groups.back().rows.push_back(part);
        } else if (isRowGroup(id)) {
            TableGroup group;
            group.element = part;
            for (Node* row = part->getFirstChild(); row; row = row->getNextSibling())
                if (row->getNodeType() == Node::ELEMENT_NODE && static_cast<Element*>(row)->getElementID() == EID_TR)
                    group.rows.push_back(static_cast<Element*>(row));
            groups.push_back(std::move(group));
            order.push_back(int(groups.size()) - 1);
        }
    }

    // The grid's columns over every group: a column takes the largest WIDTH of a cell that
    // stands in it alone; the others share what is left evenly (the last one takes the odd
    // pixels).
    int colCount = 0;
    for (TableGroup& group : groups) {
        group.buildMatrix();
        colCount = std::max(colCount, group.colCount);
    }
    std::vector<int> colWidths(colCount, -1);
    for (const TableGroup& group : groups) {
        for (const TableGroup::Cell& cell : group.cells) {
            if (cell.colSpan != 1) continue;
            const std::u16string given = cell.element->getAttribute(u"WIDTH");
            int value = 0;
            if (!given.empty() && lengthOf(given, width, value))
                colWidths[cell.col] = std::max(colWidths[cell.col], std::max(value, 0));
        }
    }
    long long given = 0;
    int unsized = 0;
    for (int c = 0; c < colCount; ++c) {
        if (colWidths[c] >= 0) given += colWidths[c];
        else ++unsized;
    }
    const int rest = sat(std::max<long long>(width - given, 0));
    const int share = unsized ? rest / unsized : 0;
    int lastUnsized = -1;
    for (int c = 0; c < colCount; ++c)
        if (colWidths[c] < 0) {
            colWidths[c] = share;
            lastUnsized = c;
        }
    if (lastUnsized >= 0) colWidths[lastUnsized] += rest - share * unsized;
    std::vector<int> colLefts(colCount + 1, flow.left);
    for (int c = 0; c < colCount; ++c) colLefts[c + 1] = sat(static_cast<long long>(colLefts[c]) + colWidths[c]);

    const int top = flow.y;
    int y = top;
    for (int entry : order) {
        if (entry < 0) {
            Element* caption = captions[-1 - entry];
            Flow inner;
            inner.left = flow.left;
            inner.width = width;
            inner.y = y;
            placeChildren(caption, inner, base);
            closeLine(inner);
            record(caption, CRect(flow.left, y, flow.left + width, inner.y));
            y = inner.y;
            continue;
        }
        const TableGroup& group = groups[entry];
        const int groupTop = y;
        y = placeRowGroup(group, colLefts, flow.left, y, width, base);
        if (group.element) record(group.element, CRect(flow.left, groupTop, flow.left + width, y));
    }
    record(table, CRect(flow.left, top, sat(static_cast<long long>(flow.left) + width), y));
    flow.y = y;
}

int LayLayouter::placeRowGroup(const TableGroup& group, const std::vector<int>& colLefts, int left, int top,
                               int width, const Base& base) {
    const int rowCount = int(group.rows.size());
    // A row is as tall as its tallest cell, at least a line or its HEIGHT; a row no cell
    // stands in (not even one from above) has no height.
    std::vector<int> heights(rowCount, 0);
    std::vector<bool> held(rowCount, false);
    for (const TableGroup::Cell& cell : group.cells)
        for (int r = cell.row; r < cell.row + cell.rowSpan; ++r) held[r] = true;
    for (int r = 0; r < rowCount; ++r) {
        if (!held[r]) continue;
        heights[r] = kLineHeight;
        int rowHeight = 0;
        if (leadingNumber(group.rows[r]->getAttribute(u"HEIGHT"), rowHeight)) heights[r] = std::max(heights[r], rowHeight);
    }

    // Row by row: the cells that start in a row are laid out at its top; a cell over several
    // rows makes its last row taller when the rows it covers are too short for it.
    std::vector<int> rowTops(rowCount + 1, top);
    std::vector<int> needed(group.cells.size(), 0);
    size_t next = 0;
    for (int r = 0; r < rowCount; ++r) {
        for (; next < group.cells.size() && group.cells[next].row == r; ++next) {
            const TableGroup::Cell& cell = group.cells[next];
            Flow inner;
            inner.left = colLefts[cell.col];
            inner.width = colLefts[cell.col + cell.colSpan] - colLefts[cell.col];
            inner.y = rowTops[r];
            placeChildren(cell.element, inner, base);
            closeLine(inner);
            int height = inner.y - rowTops[r];
            int cellHeight = 0;
            if (leadingNumber(cell.element->getAttribute(u"HEIGHT"), cellHeight)) height = std::max(height, cellHeight);
            needed[next] = height;
            if (cell.rowSpan == 1) heights[r] = std::max(heights[r], height);
        }
        for (size_t i = 0; i < next; ++i) {
            const TableGroup::Cell& cell = group.cells[i];
            if (cell.rowSpan == 1 || cell.row + cell.rowSpan - 1 != r) continue;
            long long covered = 0;
            for (int k = cell.row; k <= r; ++k) covered += heights[k];
            if (needed[i] > covered) heights[r] = sat(heights[r] + (needed[i] - covered));
        }
        rowTops[r + 1] = sat(static_cast<long long>(rowTops[r]) + heights[r]);
    }

    for (const TableGroup::Cell& cell : group.cells)
        record(cell.element, CRect(colLefts[cell.col], rowTops[cell.row], colLefts[cell.col + cell.colSpan],
                                   rowTops[cell.row + cell.rowSpan]));
    for (int r = 0; r < rowCount; ++r)
        record(group.rows[r], CRect(left, rowTops[r], sat(static_cast<long long>(left) + width), rowTops[r + 1]));
    return rowTops[rowCount];
}

void LayLayouter::placePositioned(Element* element, const Base& base) {
    int left = 0;
    int top = 0;
    leadingNumber(styleOf(element, u"left"), left);
    leadingNumber(styleOf(element, u"top"), top);
    int x = sat(static_cast<long long>(base.left) + left);
    int y = sat(static_cast<long long>(base.top) + top);
    int width = 0;
    if (!lengthOf(styleOf(element, u"width"), base.width, width))
        width = sat(static_cast<long long>(base.width) - left);
    width = std::max(width, 0);
    int height = -1;
    if (lengthOf(styleOf(element, u"height"), base.height, height)) height = std::max(height, 0);
    else height = -1;

    Base inner;
    inner.left = x;
    inner.top = y;
    inner.width = width;
    inner.height = height;
    Flow flow;
    flow.left = x;
    flow.width = width;
    flow.y = y;
    placeChildren(element, flow, inner);
    closeLine(flow);
    if (height < 0) height = flow.y - y;
    record(element, CRect(x, y, sat(static_cast<long long>(x) + width),
                          sat(static_cast<long long>(y) + height)));
}
