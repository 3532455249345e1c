// CFLMConverter turns an ordinary page into free layout: the content of BODY is cut into
// runs of inline content and blocks, each moved into a new positioned DIV (a layer) placed
// where the layout engine shows it; borderless layout tables are dissolved into one layer per
// cell, keeping the cells' backgrounds; positioned elements buried in normal content are
// lifted to the level being converted; and z-indexes are renumbered so that the new layers
// lie above the page content and below the layers that had a z-index of 0 or more.
//
// Every position it writes comes from the laid-out page (LayLayouter); new layers are made by
// the host (CZynCoreAdapterIF::insertLayerExTopBottom) and named "Layer%u" with the first
// free numbers.
#pragma once

#include "platform/windows/Geometry.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

class CZynCoreAdapterIF;
class CQelHTMLDocUtil;
class Element;
class LayLayouter;
class Node;

namespace DivUtil {
class CZindexContext;
}

class CFLMConverter {
public:
    CFLMConverter(CZynCoreAdapterIF* adapter, LayLayouter* layouter);
    virtual ~CFLMConverter();
    CFLMConverter(const CFLMConverter&) = delete;
    CFLMConverter& operator=(const CFLMConverter&) = delete;

    // Converts the page. True when the conversion ran to its end; false (nothing changed)
    // without the interface, the layouter, the document or a root element.
    bool convertToFLM();
    // Sets BODY's STYLE attribute to the text.
    bool replaceBodyStyle(const std::u16string& style);
    // Writes "0px" into BODY's padding and margin on every side.
    bool setupBodyMarginPadding();

protected:
    void convertElement(Element* element);
    void convertFlow(const std::vector<Node*>& flow, Element* parent, int align);
    Element* createLayer(const CRect& rect, Element* parent);

private:
    Element* bodyOf() const;
    // The node's laid-out rectangle as the page was laid out before the conversion moved
    // anything (the layout of the page as the user saw it); false when it had none.
    bool laidOut(const Node* node, CRect& rect) const;
    CRect rectOf(const Node* node) const;
    void snapshotLayout(Node* root);
    void dissolveTable(Element* table, Element* parent);
    DivUtil::CZindexContext& contextOf(Element* element);

    CZynCoreAdapterIF* adapter_ = nullptr;
    LayLayouter* layouter_ = nullptr;
    CQelHTMLDocUtil* util_ = nullptr;  // for one conversion
    std::set<std::u16string> usedIds_;
    unsigned nextId_ = 1;
    std::unordered_map<const Node*, CRect> rects_;
    std::map<Element*, std::unique_ptr<DivUtil::CZindexContext>> zContexts_;
};
