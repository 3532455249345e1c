// LayerTreeAdapter builds the layer tree of a page, keeps it in step with the DOM after edits
// (reading the DOM's per-node change words), refreshes the layers' rectangles from the layout
// engine, answers hit tests, finds layers and tidies group and united layers by rewriting
// their CSS geometry. It owns nothing: the tree's root belongs to the host.
//
// CZindexContext holds the children of one layer level as a z-ordered list with a marker for
// the level's own plane (z-index 0) and writes compact z-index numbers back into the page.
#pragma once

#include "tables_layers/LayerTree.h"

#include <vector>

class CCSSDataManager;
class CQelHTMLDoc;
class LayLayouter;

namespace DivUtil {

// Builds the layers of the subtree of `node` into `tree`, each under the layer of its nearest
// positioned ancestor (or `tree`): the record goes into `children` by z-index and into the
// other two lists by document order and page order. True when a layer was found.
bool _getElementAbs(LayerTree* tree, Node* node, CQelHTMLDoc* document, LayLayouter* layouter,
                    bool firstOnly, bool skipSelf);

class LayerTreeAdapter {
public:
    LayerTreeAdapter(LayerTree& tree, CQelHTMLDoc& doc, LayLayouter* layouter)
        : tree_(tree), doc_(doc), layouter_(layouter) {}

    CQelHTMLDoc& getDoc() const { return doc_; }

    // Adds the layers of the subtree of `node` under the root.
    bool createTree(Node* node) { return createTree(&tree_, node, false); }
    // Follows the DOM edits since the last refresh.
    bool updateTree() { return updateTree(&tree_, true); }

    LayerDat* hitTest(const CPoint& point, bool deep);
    LayerDat* hitTest(LayerTree* node, const CPoint& point, bool deep);
    // The node's rectangle united with its children's container rectangles, recursively.
    static CRect getContainerRect(const LayerTree* node);

    LayerTree* find(const Node* node, bool deep) const { return tree_.find(node, deep); }
    LayerDat* findDat(const Node* node, bool deep) const {
        LayerTree* found = tree_.find(node, deep);
        return found ? &found->data : nullptr;
    }
    LayerTree* findID(const char16_t* id, bool deep) const { return tree_.findID(id, deep); }

    // Fits group layers around their children; the group's rectangle.
    CRect formatGroupRect(LayerTree* node, bool* changed);
    CRect formatGroupRect(Node* node, bool* changed);
    // Drops the size of united layers; true when a layer was written.
    bool formatUnited(Node* node);

protected:
    bool createTree(LayerTree* node, Node* from, bool skipSelf);
    bool updateTree(LayerTree* node, bool skipSelf);
    bool updateRect(LayerTree* node, bool skipSelf);

private:
    // The layer's rectangle in drawing coordinates; empty without layouter or box.
    CRect readRect(Node* node) const;
    Node* nodeOf(const LayerTree* layer);

    LayerTree& tree_;
    CQelHTMLDoc& doc_;
    LayLayouter* layouter_ = nullptr;
};

class CZindexContext {
public:
    struct divInfo {
        Element* element = nullptr;
        int zIndex = 0;
    };
    using Entries = std::vector<divInfo>;

    CZindexContext() = default;
    explicit CZindexContext(const LayerTree* node) { input(node); }
    CZindexContext(const CZindexContext&) = default;
    CZindexContext& operator=(const CZindexContext&) = default;
    ~CZindexContext() = default;

    // Appends the node's children in z order, with the marker before the first child of
    // negative (or no) z-index, or last.
    void input(const LayerTree* node);
    int find(const Element* element) const;
    Entries::iterator findIt(const Element* element);
    // Writes r - i to entry i (r: the marker's index) where it differs from the entry's
    // z-index, or everywhere with `force`. False without a marker.
    bool flash(CCSSDataManager* manager, bool force);

    Entries& entries() { return entries_; }
    const Entries& entries() const { return entries_; }

protected:
    int findRoot() const { return find(nullptr); }

private:
    Entries entries_;
};

}  // namespace DivUtil
