/*
 * Turns positioned DOM elements into a tree of layer records and then follows DOM edits by reading
 * the nodes' update flags. Building and updating share one recursive builder, which reads z-index,
 * id and rectangle and files a new layer in all three child lists. Record rectangles include the
 * draw area origin, and hit tests shift the point the same way before comparing. Group and united
 * layers are written back through the document utility, while the z-index context renumbers one
 * level through the CSS data manager. The update counts tell a caller which layers were touched.
 */
#include "tables_layers/LayerTreeAdapter.h"

#include "document/QelHTMLDocUtil.h"
#include "platform/dom/Document.h"
#include "platform/dom/Element.h"
#include "platform/layout/LayLayouter.h"
#include "platform/toolkit/QelAdapter.h"
#include "tables_layers/DivUtil.h"

namespace DivUtil {

namespace {

CRect layoutRect(Node* node, LayLayouter* layouter) {
    CRect rect;
    if (!layouter || !node) return rect;
    // A nonzero result counts as failure, and a fresh empty rectangle is returned so that nothing
    // half written gets out.
    if (layouter->getNodeRect(node, &rect) != 0) return CRect();
    rect.OffsetRect(layouter->getDrawAreaOrg());
    return rect;
}

// Places a new record into the document-order and page-order lists. The lists are kept in
// those orders as layers are added, so the place is found from the end, where the layers of
// a page read in order go; this keeps building a level of many layers linear.
template <class Greater>
void placeInto(LayerTree::List& list, LayerTree* child, Greater greater) {
    // A child that compares equal to the last entry stays behind it. With tops 10, 20, 20 and a
    // new layer at 15, the place moves past both 20s and stops after the 10.
    size_t at = list.size();
    while (at > 0 && greater(child, list[at - 1])) --at;
    list.insert(list.begin() + long(at), child);
}

bool build(LayerTree* tree, Node* node, CQelHTMLDoc* document, CQelHTMLDocUtil* util,
           LayLayouter* layouter, bool firstOnly, bool skipSelf, bool skipHeld) {
    // `level` is where layers found below this node go: the new layer when the node is positioned,
    // otherwise the level passed in. Plain elements therefore add no depth to the tree. `skipSelf`
    // holds for the starting node only, as the recursion passes false.
    if (!node || !tree) return false;
    LayerTree* level = tree;
    bool found = false;
    if (!skipSelf && node->getNodeType() == Node::ELEMENT_NODE && node->isAbsolute()) {
        // A layer the level already holds keeps its record (and its nested layers).
        if (skipHeld && tree->find(node, false)) return false;
        Element* element = static_cast<Element*>(node);
        if (util) {
            CRect rect = layoutRect(node, layouter);
            LayerDat record(element, _getDivZindex(util, node), _getDivID(node).GetString(), &rect);
            // addChildByZ fills `children` only, so the next two calls must follow, or walks over
            // the document and page orders would miss this layer.
            level = tree->addChildByZ(record);
            placeInto(tree->domChildren, level, LayerDatDomGreater());
            placeInto(tree->posChildren, level, LayerDatPositionGreater());
        } else {
            // Without a document utility the record carries the element alone, and addChild
            // appends it to all three lists in the order of discovery.
            level = tree->addChild(LayerDat(element, kNoZindex, u"", nullptr));
        }
        if (firstOnly) return true;
        found = true;
        // The layer just made has no children yet, so there is nothing below it to look up as
        // already held.
        skipHeld = false;
    }
    for (Node* child = node->getFirstChild(); child; child = child->getNextSibling()) {
        if (build(level, child, document, util, layouter, firstOnly, false, skipHeld)) {
            found = true;
            if (firstOnly) break;
        }
    }
    return found;
}

}  // namespace

bool _getElementAbs(LayerTree* tree, Node* node, CQelHTMLDoc* document, LayLayouter* layouter,
                    bool firstOnly, bool skipSelf) {
    if (!node) return false;
    // A null document is allowed and yields bare records, without z-index, id or rectangle.
    CQelHTMLDocUtil* util = document ? CQelAdapter::getDocUtil(document) : nullptr;
    return build(tree, node, document, util, layouter, firstOnly, skipSelf, false);
}

// ---- LayerTreeAdapter ------------------------------------------------------------------------

CRect LayerTreeAdapter::readRect(Node* node) const { return layoutRect(node, layouter_); }

Node* LayerTreeAdapter::nodeOf(const LayerTree* layer) {
    // The root record has no node and stands for BODY, which is looked up here; the result is null
    // when there is no document.
    if (layer->data.node) return layer->data.node;
    Document* document = CQelAdapter::getDocument(doc_);
    return document ? document->getBODYElement(nullptr, true) : nullptr;
}

bool LayerTreeAdapter::createTree(LayerTree* node, Node* from, bool skipSelf) {
    if (!node) return false;
    // Raised even when the walk finds no layer, since the level was read again.
    ++node->data.updateCount;
    return _getElementAbs(node, from, &doc_, layouter_, false, skipSelf);
}

// The return value says only that this layer's own z-index changed, so that the level above must
// sort again. Other changes show in the update count, which the caller compares before and after.
bool LayerTreeAdapter::updateTree(LayerTree* layer, bool skipSelf) {
    if (!layer) return false;
    Node* node = nodeOf(layer);
    if (!node) return false;
    const unsigned flags = node->getUpdateFlags();
    // A node without flags ends the descent, so the layers below it are not visited.
    if (flags == 0) return false;
    bool changed = false;
    bool result = false;

    if (!layer->children.empty() && (flags & Node::UPDATE_CHILD_REMOVED)) {
        // Iterates over a copy, because removeChild erases from `children` and would invalidate
        // the iterators.
        LayerTree::List held = layer->children;
        for (LayerTree* child : held)
            if (child->data.node && (child->data.node->getUpdateFlags() & Node::UPDATE_REMOVED)) {
                layer->removeChild(child, true);
                changed = true;
            }
    }

    if (!skipSelf && (flags & (Node::UPDATE_ATTRIBUTE_MODIFIED | Node::UPDATE_STYLE_CHANGED))) {
        int z = _getDivZindex(doc_, node);
        if (z != layer->data.zIndex) {
            layer->data.zIndex = z;
            result = true;
            changed = true;
        }
        CString id = _getDivID(node);
        if (id != layer->data.id) {
            layer->data.id = id;
            changed = true;
        }
    }

    if (!skipSelf && layouter_) {
        CRect rect = readRect(node);
        if (rect != layer->data.rect) {
            layer->data.rect = rect;
            // Nested layers can move along with this one. Without the child flag the block below
            // does not run, so their rectangles are read again here.
            if (!(flags & Node::UPDATE_CHILD_MODIFIED)) updateRect(layer, true);
            changed = true;
        }
    }

    if (flags & Node::UPDATE_CHILD_MODIFIED) {
        bool resort = false;
        LayerTree::List held = layer->children;
        for (LayerTree* child : held) {
            Node* childNode = child->data.node;
            // Children with no flags, or with nothing but the added flag, have no edit to follow
            // here.
            if (!childNode || !(childNode->getUpdateFlags() & ~unsigned(Node::UPDATE_ADDED))) continue;
            // A layer whose element left the page (taken out below a plain element, so that
            // this level saw no removal of its own) goes with it, like one no longer positioned.
            bool gone = (childNode->getUpdateFlags() & Node::UPDATE_REMOVED) &&
                        !childNode->getAncestorDocument();
            // Removal deletes the record with its nested layers, hence the `continue`: the child
            // must not be touched afterwards.
            if (!childNode->isAbsolute() || gone) {
                layer->removeChild(child, true);
                changed = true;
                continue;
            }
            // The count reveals changes that the return value leaves out, such as a new id or
            // rectangle. Since this level then raises its own count, a change deep down carries up
            // to the root.
            uint32_t before = child->data.updateCount;
            if (updateTree(child, false)) resort = true;
            if (child->data.updateCount != before) changed = true;
        }
        CQelHTMLDocUtil* util = CQelAdapter::getDocUtil(doc_);
        for (Node* c = node->getFirstChild(); c; c = c->getNextSibling()) {
            const unsigned g = c->getUpdateFlags();
            const bool positioned = c->getNodeType() == Node::ELEMENT_NODE && c->isAbsolute();
            // A positioned element that this level lacks may be new, or may have become positioned
            // through an attribute change. A plain element is entered when something below it
            // changed, because its layers belong to this level.
            bool rebuild = (positioned && (g & Node::UPDATE_ADDED) && !layer->find(c, false)) ||
                           (positioned && (g & Node::UPDATE_ATTRIBUTE_MODIFIED) && !layer->find(c, false)) ||
                           (!positioned && (g & Node::UPDATE_CHILD_MODIFIED));
            if (!rebuild) continue;
            // Comparing sizes shows whether this level itself gained a layer; layers nested in a
            // new one are stored under it.
            size_t count = layer->children.size();
            // Layers this level already holds are kept: building below a plain element adds
            // only the layers that are new there.
            build(layer, c, &doc_, util, layouter_, false, false, true);
            if (layer->children.size() != count) {
                changed = true;
                resort = true;
            }
        }
        // Sorting waits until the building is done: a child's changed z-index may have left the
        // list out of order while addChildByZ was choosing places in it.
        if (resort) layer->sortChildren(false);
    }

    if (changed) ++layer->data.updateCount;
    return result;
}

bool LayerTreeAdapter::updateRect(LayerTree* layer, bool skipSelf) {
    if (!layer) return false;
    if (!skipSelf) {
        // Raised whether or not the rectangle turns out different; here the count marks a re-read.
        ++layer->data.updateCount;
        if (layouter_) {
            Node* node = nodeOf(layer);
            if (node) {
                CRect rect = readRect(node);
                if (rect != layer->data.rect) layer->data.rect = rect;
            }
        }
    }
    for (LayerTree* child : layer->children) updateRect(child, false);
    return true;
}

LayerDat* LayerTreeAdapter::hitTest(const CPoint& point, bool deep) {
    CPoint at = point;
    // Brings the point into the coordinates of the stored rectangles. The overload taking a node
    // expects a point already shifted, so the origin must be added just once.
    if (layouter_) at = at + layouter_->getDrawAreaOrg();
    for (LayerTree* child : tree_.children)
        if (LayerDat* hit = hitTest(child, at, deep)) return hit;
    return nullptr;
}

LayerDat* LayerTreeAdapter::hitTest(LayerTree* node, const CPoint& point, bool deep) {
    // Testing the container rectangle lets a point reach a nested layer that sticks out of its
    // parent. When no child answers, or `deep` is false, the layer itself is the hit.
    if (!node || !getContainerRect(node).PtInRect(point)) return nullptr;
    if (deep)
        for (LayerTree* child : node->children) {
            // Children below zero lie behind their parent's own plane, so the parent wins over
            // them. The list runs from highest to lowest, so the first negative value ends the
            // search; a layer without z-index counts as negative too.
            if (child->data.zIndex < 0) break;
            if (LayerDat* hit = hitTest(child, point, deep)) return hit;
        }
    return &node->data;
}

CRect LayerTreeAdapter::getContainerRect(const LayerTree* node) {
    CRect rect;
    if (!node) return rect;
    rect = node->data.rect;
    for (const LayerTree* child : node->children) {
        CRect both;
        // An empty rectangle adds nothing to a union. A layer at (0, 0, 100, 50) with a child at
        // (80, 40, 150, 90) gives (0, 0, 150, 90).
        both.UnionRect(rect, getContainerRect(child));
        rect = both;
    }
    return rect;
}

// Works from the inside out: nested groups are fitted first, and their results enter the union.
// The result is in drawing coordinates, and empty for a layer that is not a group. `changed` may
// be null and is only ever set to true, so the caller must start it at false.
CRect LayerTreeAdapter::formatGroupRect(LayerTree* layer, bool* changed) {
    CQelHTMLDocUtil* util = CQelAdapter::getDocUtil(doc_);
    if (!layer || !util || _divStat(layer->data.node) != DIVSTAT_GROUP) return CRect();
    CRect united;
    for (LayerTree* child : layer->children) {
        CRect part = _divStat(child->data.node) == DIVSTAT_GROUP ? formatGroupRect(child, changed)
                                                                  : child->data.rect;
        CRect both;
        both.UnionRect(united, part);
        united = both;
    }
    // The element is written relative to its parent layer. A union starting at (130, 80) in a
    // parent at (100, 50) becomes (30, 30); a layer directly under the root keeps its drawing
    // coordinates.
    CRect group = united;
    if (layer->parent && layer->parent != &tree_ && layer->parent->data.node)
        group.OffsetRect(-layer->parent->data.rect.left, -layer->parent->data.rect.top);

    // When the group's corner moves, its children need new offsets to stay where they are on the
    // page. With the union's left edge at 130, a child at 150 gets the offset 20.
    if (united.TopLeft() != layer->data.rect.TopLeft()) {
        for (LayerTree* child : layer->children) {
            CPoint place(child->data.rect.left - united.left, child->data.rect.top - united.top);
            CRect current;
            util->getLayoutRect(child->data.node, current);
            if (current.TopLeft() != place) {
                util->setLayoutPos(child->data.node, place);
                if (changed) *changed = true;
            }
        }
    }
    CRect current;
    util->getLayoutRect(layer->data.node, current);
    if (current != group) {
        util->setLayerDivRect(layer->data.node, group);
        if (changed) *changed = true;
        // The record keeps the drawing coordinates, not the parent-relative rectangle written to
        // the element, so that an enclosing group can unite it with its other children.
        layer->data.rect = united;
    }
    return united;
}

CRect LayerTreeAdapter::formatGroupRect(Node* node, bool* changed) {
    // With a node only that layer is fitted, and a node that is no layer gives an empty rectangle.
    // With null, all top-level layers are united and the groups among them fitted.
    if (node) return formatGroupRect(tree_.find(node, true), changed);
    CRect all;
    for (LayerTree* child : tree_.children) {
        CRect part = _divStat(child->data.node) == DIVSTAT_GROUP ? formatGroupRect(child, changed)
                                                                  : child->data.rect;
        CRect both;
        both.UnionRect(all, part);
        all = both;
    }
    return all;
}

bool LayerTreeAdapter::formatUnited(Node* node) {
    CQelHTMLDocUtil* util = CQelAdapter::getDocUtil(doc_);
    if (!util) return false;
    LayerTree* start = node ? tree_.find(node, true) : nullptr;
    // A null node, or one that is no layer, means the whole tree.
    if (!start) start = &tree_;
    bool written = false;
    std::vector<LayerTree*> stack{start};
    while (!stack.empty()) {
        LayerTree* layer = stack.back();
        stack.pop_back();
        // Pushed in reverse so that the first child is popped first, which gives a pre-order walk
        // without recursion.
        for (auto it = layer->children.rbegin(); it != layer->children.rend(); ++it) stack.push_back(*it);
        int state = _divStat(layer->data.node);
        if (state != DIVSTAT_UNITED && state != DIVSTAT_TABLE) continue;
        CRect rect;
        util->getLayoutRect(layer->data.node, rect);
        // A layer with no area is left alone, so one already collapsed is not written again.
        if (rect.IsRectEmpty()) continue;
        // The corner stays and the size goes: (40, 30, 240, 130) becomes (40, 30, 40, 30).
        rect.right = rect.left;
        rect.bottom = rect.top;
        if (util->setLayerDivRect(layer->data.node, rect)) written = true;
    }
    return written;
}

// ---- CZindexContext --------------------------------------------------------------------------

void CZindexContext::input(const LayerTree* node) {
    if (!node) return;
    bool marked = false;
    for (const LayerTree* child : node->children) {
        // Depends on `children` being sorted from highest to lowest. Values 5, 2, -1 give the
        // entries 5, 2, marker, -1. A level without children still gets its marker, so flash can
        // run on it.
        if (!marked && child->data.zIndex < 0) {
            entries_.push_back({nullptr, 0});
            marked = true;
        }
        entries_.push_back({child->data.getElement(), child->data.zIndex});
    }
    if (!marked) entries_.push_back({nullptr, 0});
}

// Passing null finds the marker, which is how findRoot gets its index.
int CZindexContext::find(const Element* element) const {
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].element == element) return int(i);
    return -1;
}

CZindexContext::Entries::iterator CZindexContext::findIt(const Element* element) {
    return std::find_if(entries_.begin(), entries_.end(),
                        [element](const divInfo& e) { return e.element == element; });
}

bool CZindexContext::flash(CCSSDataManager* manager, bool force) {
    int root = findRoot();
    if (root < 0) return false;
    for (size_t i = 0; i < entries_.size(); ++i) {
        const divInfo& entry = entries_[i];
        if (!entry.element) continue;
        // Distance from the marker becomes the new number. For A 5, B 2, marker, C -1 the marker's
        // index is 2, so A gets 2, B gets 1 and C stays at -1, written only with `force`. Entries
        // after the marker come out negative, including those that had no z-index.
        int z = root - int(i);
        if (force || z != entry.zIndex) _setDivZindex(manager, entry.element, z);
    }
    return true;
}

}  // namespace DivUtil
