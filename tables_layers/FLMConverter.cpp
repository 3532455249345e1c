/*
 * Rebuilds a page as positioned layers, working from rectangles recorded before any node moves.
 * convertToFLM fills the shared state (rectangles, ids in use, z-index contexts), then
 * convertElement handles one level at a time: it lifts buried layers, lists the existing ones by
 * z-index, lets convertFlow move the remaining content into new layers, and descends into the
 * layers that were there before. convertFlow and dissolveTable call each other for nested content,
 * and both get their layers from createLayer. The rectangles and contexts are keyed by node
 * address, so they are valid for one conversion only.
 */
#include "tables_layers/FLMConverter.h"

#include "document/QelHTMLDocUtil.h"
#include "editing/DomUtil.h"
#include "platform/dom/CharacterData.h"
#include "platform/dom/Document.h"
#include "platform/dom/Element.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/host/CZynCoreAdapterIF.h"
#include "platform/layout/LayLayouter.h"
#include "platform/windows/Services.h"
#include "tables_layers/DivUtil.h"
#include "tables_layers/LayerTreeAdapter.h"

namespace {

bool isId(const Node* node, int id) {
    return node && node->getNodeType() == Node::ELEMENT_NODE &&
           static_cast<const Element*>(node)->getElementID() == id;
}

bool isBlankText(const Node* node) {
    return node->getNodeType() == Node::TEXT_NODE && static_cast<const Text*>(node)->isSpaceText();
}

// A block: an element other than HR whose group has bit 0 set.
bool isBlock(const Node* node) {
    const Element* e = node && node->getNodeType() == Node::ELEMENT_NODE ? static_cast<const Element*>(node) : nullptr;
    // HR is not counted as a block, so a rule joins the run of inline content around it instead of
    // getting a layer of its own.
    return e && e->getElementID() != EID_HR && (e->getElementGroup() & 1u);
}

// 2 centre, 3 right, 1 any other alignment, 0 none.
int alignmentOf(const Element* e) {
    if (!e) return 0;
    if (e->getElementID() == EID_CENTER) return 2;
    CString align(e->getAttribute(u"align"));
    if (align.IsEmpty()) return 0;
    if (align.CompareNoCase(u"center") == 0) return 2;
    if (align.CompareNoCase(u"right") == 0) return 3;
    // Values such as "left" give 1, not 0: dissolveTable stops its upward search at any non-zero
    // result, so an explicit left on a cell hides the centre of its row.
    return 1;
}

// Values 0 and 1 write nothing, so an "align" the layer already has stays as it is.
void setAlign(Element* layer, int align) {
    if (align == 2) layer->setAttribute(u"align", u"center");
    else if (align == 3) layer->setAttribute(u"align", u"right");
}

bool hasBackground(const Element* e) {
    if (!e->getAttribute(u"bgcolor").empty() || !e->getAttribute(u"background").empty()) return true;
    CString style(e->getAttribute(u"style"));
    style.MakeLower();
    return style.Find(u"background-image") >= 0 || style.Find(u"background-color") >= 0;
}

}  // namespace

CFLMConverter::CFLMConverter(CZynCoreAdapterIF* adapter, LayLayouter* layouter)
    : adapter_(adapter), layouter_(layouter) {}

CFLMConverter::~CFLMConverter() = default;

Element* CFLMConverter::bodyOf() const {
    Document* document = adapter_ && layouter_ ? adapter_->getDocument() : nullptr;
    return document ? document->getBODYElement(nullptr, false) : nullptr;
}

void CFLMConverter::snapshotLayout(Node* root) {
    rects_.clear();
    for (Node* n = root; n; n = n->nextInTree(nullptr)) {
        CRect rect;
        // Only nodes for which the layouter returns 0 get an entry. A missing entry is how laidOut
        // later knows that a node had no rectangle.
        if (layouter_->getNodeRect(n, &rect) == 0) rects_[n] = rect;
    }
}

bool CFLMConverter::laidOut(const Node* node, CRect& rect) const {
    auto at = rects_.find(node);
    if (at != rects_.end()) {
        rect = at->second;
        return true;
    }
    rect.SetRectEmpty();
    return false;
}

// A node without a recorded rectangle gives the empty one at 0,0. Where that must be told apart
// from a real position, laidOut is the one to call.
CRect CFLMConverter::rectOf(const Node* node) const {
    CRect rect;
    laidOut(node, rect);
    return rect;
}

// The context is made on first use and then shared: convertElement and createLayer add to the same
// list for a given parent. It sits behind a pointer in a map, so a reference to it stays valid
// while other contexts are added.
DivUtil::CZindexContext& CFLMConverter::contextOf(Element* element) {
    auto& slot = zContexts_[element];
    if (!slot) slot = std::make_unique<DivUtil::CZindexContext>();
    return *slot;
}

bool CFLMConverter::replaceBodyStyle(const std::u16string& style) {
    Element* body = bodyOf();
    if (!body) return false;
    // The whole attribute is replaced, so inline declarations BODY had before are lost unless the
    // text repeats them.
    body->setAttribute(u"style", style);
    return true;
}

bool CFLMConverter::setupBodyMarginPadding() {
    Element* body = bodyOf();
    CQelHTMLDocUtil* util = body ? adapter_->getDocUtil() : nullptr;
    if (!util) return false;
    for (const char16_t* property : {u"padding-top", u"padding-left", u"padding-right", u"padding-bottom",
                                     u"margin-top", u"margin-left", u"margin-right", u"margin-bottom"})
        util->setCssValue(body, property, u"0px");
    return true;
}

bool CFLMConverter::convertToFLM() {
    CWaitCursor wait;
    Document* document = adapter_ && layouter_ ? adapter_->getDocument() : nullptr;
    if (!document) return false;
    Element* root = document->getBODYElement(nullptr, true);
    // Without BODY the conversion starts at HTML or the document element. convertElement then cuts
    // up the flow of that root only if it also holds layers, since only BODY is converted
    // unconditionally.
    if (!root) root = document->getHTMLElement(true);
    if (!root) root = document->getDocumentElement();
    if (!root) return false;
    // The returns with false all lie above this call, so the host is told only of a conversion
    // that goes ahead.
    adapter_->onConvertToFLM();
    util_ = adapter_->getDocUtil();
    // Layers are placed where the page showed their content before anything moved.
    snapshotLayout(document);

    usedIds_.clear();
    nextId_ = 1;
    if (DomUtil* toolbox = adapter_->getDomUtil()) {
        ZynElementArray divs;
        toolbox->getTagUnderBody(divs, EID_DIV);
        for (Element* div : divs) {
            std::u16string id = div->getAttribute(u"ID");
            if (!id.empty()) usedIds_.insert(id);
        }
    }

    convertElement(root);

    adapter_->setScrollPos(0, 0);
    // Nodes have been moved and some blocks deleted, so the caret is put at the start of BODY
    // rather than left at a position that may be gone.
    layouter_->setCursorSafely(document->getBODYElement(), 0, true, nullptr);
    zContexts_.clear();
    rects_.clear();
    util_ = nullptr;
    return true;
}

void CFLMConverter::convertElement(Element* element) {
    if (!element) return;
    Document* document = element->getOwnerDocument();
    std::vector<Node*> flow;
    // Blank text, MAP elements, comments and layers that are already direct children are not flow
    // and keep their place under the element.
    for (Node* child = element->getFirstChild(); child; child = child->getNextSibling()) {
        if (child->getNodeType() == Node::TEXT_NODE) {
            if (!isBlankText(child)) flow.push_back(child);
        } else if (child->getNodeType() == Node::ELEMENT_NODE && !child->isAbsolute() && !isId(child, EID_MAP)) {
            flow.push_back(child);
        }
    }

    // Positioned elements buried in the flow go up to this level, where they are shown.
    const CRect levelRect = rectOf(element);
    for (Node* node : flow) {
        std::vector<Element*> buried;
        // The layers are gathered first and moved afterwards, because moving a node during the
        // walk would break the step to the next one. A layer inside a gathered layer is not listed
        // itself and travels with it.
        for (Node* n = node->getFirstChild(); n;) {
            if (n->getNodeType() == Node::ELEMENT_NODE && n->isAbsolute()) {
                buried.push_back(static_cast<Element*>(n));
                n = n->nextInTree(node, true);
            } else {
                n = n->nextInTree(node);
            }
        }
        for (Element* layer : buried) {
            CRect rect;
            // Positions are relative to the level: a layer shown at 150,90 in a level at 10,20 is
            // written as 140,70. A layer without a rectangle is still lifted but keeps the
            // position it has.
            if (laidOut(layer, rect) && util_)
                util_->setLayoutPos(layer, CPoint(rect.left - levelRect.left, rect.top - levelRect.top));
            element->appendChild(layer);
        }
    }

    // Read after the lifting, so that lifted layers are included, and before convertFlow, so that
    // new layers are not.
    std::vector<Element*> layers;
    for (Node* child = element->getFirstChild(); child; child = child->getNextSibling())
        if (child->getNodeType() == Node::ELEMENT_NODE && child->isAbsolute())
            layers.push_back(static_cast<Element*>(child));

    DivUtil::CZindexContext& context = contextOf(element);
    auto& entries = context.entries();
    for (Element* layer : layers) {
        int z = DivUtil::_getDivZindex(util_, layer);
        if (z == DivUtil::kNoZindex || z < 0) continue;  // they keep their z-index
        // Keeps the list in descending z-index, with a later layer ahead of an earlier one of
        // equal value. Layers A, B and C with 5, 2 and 5 end up as C, A, B.
        auto at = std::find_if(entries.begin(), entries.end(),
                               [z](const DivUtil::CZindexContext::divInfo& e) { return e.zIndex <= z; });
        entries.insert(at, {layer, z});
    }

    // Outside BODY only mixed content is cut up. A layer holding just text stays whole, while text
    // beside a nested layer is moved into a layer of its own.
    if (isId(element, EID_BODY) || (!layers.empty() && !flow.empty())) convertFlow(flow, element, 0);

    // The entry without a layer must come last, behind the layers createLayer has just added, so
    // it is pushed after convertFlow and before flash processes the list.
    contextOf(element).entries().push_back({nullptr, DivUtil::kNoZindex});
    contextOf(element).flash(adapter_->getCssDataManager(), false);
    (void)document;

    // The new layers need no visit: positioned elements in their content were lifted out before it
    // was moved.
    for (Element* layer : layers) convertElement(layer);
}

// The rectangle must already be relative to the parent. On null nothing has been registered, and
// the caller must not move content.
Element* CFLMConverter::createLayer(const CRect& rect, Element* parent) {
    if (!parent) return nullptr;
    CRect place = rect;
    Element* layer = adapter_->insertLayerExTopBottom(&place, true, false, false);
    if (!layer) return nullptr;
    // Ids are only ever added, so the smallest free number never goes down: the search
    // goes on from where the last one stopped.
    CString id;
    // With Layer1 and Layer3 in use, the first new layer becomes Layer2 and the next one Layer4.
    for (;; ++nextId_) {
        id.Format(u"Layer%u", nextId_);
        if (!usedIds_.count(id.str())) break;
    }
    layer->setAttribute(u"ID", id.str());
    usedIds_.insert(id.str());
    contextOf(parent).entries().push_back({layer, DivUtil::kNoZindex});
    layer->setAbsolute(true);
    parent->appendChild(layer);
    return layer;
}

// Consecutive nodes that are not blocks share one layer, and a block ends the run. The alignment
// comes from the enclosing block or cell that is being taken apart, and 0 or 1 leaves the layers
// without one.
void CFLMConverter::convertFlow(const std::vector<Node*>& flow, Element* parent, int align) {
    const bool isBody = isId(parent, EID_BODY);
    const CRect origin = rectOf(parent);
    auto relative = [&origin](CRect r) {
        r.OffsetRect(-origin.left, -origin.top);
        return r;
    };
    std::vector<Node*> run;
    CRect runRect;
    auto closeRun = [&]() {
        if (run.empty()) return;
        if (Element* layer = createLayer(relative(runRect), parent)) {
            setAlign(layer, align);
            for (Node* node : run) layer->appendChild(node);
        }
        run.clear();
    };

    for (Node* node : flow) {
        CRect rect = rectOf(node);
        if (!isBlock(node)) {
            // The first node replaces the rectangle left from the previous run; later ones widen
            // it. 10,10,50,30 joined with 50,10,90,40 gives 10,10,90,40.
            if (run.empty()) runRect = rect;
            else {
                CRect both;
                both.UnionRect(runRect, rect);
                runRect = both;
            }
            run.push_back(node);
            continue;
        }
        closeRun();
        Element* block = static_cast<Element*>(node);
        const int own = alignmentOf(block);
        if (isBody && block->getElementID() == EID_TABLE) {
            CString border(block->getAttribute(u"border"));
            int width = 0;
            // A table with no border or a border of 0 is treated as page layout and dissolved;
            // border="1" keeps it whole. The parent is still BODY when dissolveTable calls back
            // here, so a borderless table nested in a split cell is dissolved too.
            if (border.IsEmpty() || (CQelHTMLDocUtil::getCssIntValue(border.str(), width) && width == 0)) {
                dissolveTable(block, parent);
                if (Document* document = block->getOwnerDocument()) document->deleteNodes(block);
                continue;
            }
        }
        if (isBody && (own == 2 || own == 3)) {
            std::vector<Node*> children;
            for (Node* c = block->getFirstChild(); c; c = c->getNextSibling())
                if (!isBlankText(c)) children.push_back(c);
            // The block's own alignment replaces the one passed in and is written on each layer
            // made from its children. The block may be deleted only after this call has moved them
            // out.
            convertFlow(children, parent, own);
            if (Document* document = block->getOwnerDocument()) document->deleteNodes(block);
            continue;
        }
        CString blockAlign(block->getAttribute(u"align"));
        Element* cell = block->getParentElement();
        // Aligned content needs a width to align within, so its layer keeps the full rectangle.
        // Otherwise only the corner counts: 20,40,300,60 becomes 20,40,20,40. The parent cell is
        // looked up before the block is moved, while it is still the original one.
        bool sized = (!blockAlign.IsEmpty() && blockAlign.CompareNoCase(u"left") != 0) ||
                     ((isId(cell, EID_TD) || isId(cell, EID_TH)) && cell->hasAttribute(u"width")) ||
                     align == 2 || align == 3;
        CRect layerRect = sized ? rect : CRect(rect.left, rect.top, rect.left, rect.top);
        if (Element* layer = createLayer(relative(layerRect), parent)) {
            setAlign(layer, align);
            layer->appendChild(block);
        }
    }
    // Content after the last block is still waiting in the run and would otherwise stay
    // unconverted.
    closeRun();
}

void CFLMConverter::dissolveTable(Element* table, Element* parent) {
    std::vector<Element*> cells;
    // Cells are listed before any content moves. The walk does not enter a cell, so cells of a
    // nested table are not listed and stay part of the outer cell's content.
    for (Node* n = table->getFirstChild(); n;) {
        if (isId(n, EID_TD) || isId(n, EID_TH) || isId(n, EID_CAPTION)) {
            cells.push_back(static_cast<Element*>(n));
            n = n->nextInTree(table, true);
        } else {
            n = n->nextInTree(table);
        }
    }
    const CRect origin = rectOf(parent);
    for (Element* cell : cells) {
        int cellAlign = 0;
        // The nearest alignment from the cell up through its row and section applies. The table's
        // own is left out, as it places the table and not the text in its cells.
        for (Element* e = cell; e && e != table; e = e->getParentElement())
            if ((cellAlign = alignmentOf(e)) != 0) break;
        std::vector<Node*> content;
        bool holdsBlock = false;
        for (Node* c = cell->getFirstChild(); c; c = c->getNextSibling())
            if (!isBlankText(c)) {
                content.push_back(c);
                holdsBlock = holdsBlock || isBlock(c);
            }
        const bool ownBackground = hasBackground(cell);
        bool background = cell->getElementID() != EID_CAPTION && ownBackground;
        for (Element* e = cell->getParentElement(); !background && e; e = e->getParentElement()) {
            background = hasBackground(e);
            if (e == table) break;
        }
        // Without a background to keep, mixed content such as text and a P gets separate layers.
        // With one on the cell, row or table, the content stays together in a layer of the cell's
        // size, which can carry the background.
        if (!background && holdsBlock && content.size() > 1) {
            convertFlow(content, parent, cellAlign);
            continue;
        }
        const bool hasChild = cell->hasChildNodes();
        CRect rect = rectOf(cell);
        if (!hasChild && !ownBackground && !(rect.top == 0 && rect.bottom == 0)) continue;
        rect.OffsetRect(-origin.left, -origin.top);
        Element* layer = createLayer(rect, parent);
        if (!layer) continue;
        std::u16string colour, image;
        // Colour and image are looked up separately, and the nearest value wins: a row's bgcolor
        // and the table's background can end up on the same layer. They must be copied because the
        // caller deletes the table.
        for (Element* e = cell; e; e = e->getParentElement()) {
            if (colour.empty()) colour = e->getAttribute(u"bgcolor");
            if (image.empty()) image = e->getAttribute(u"background");
            if (e == table) break;
        }
        if (util_) {
            if (!colour.empty()) util_->setCssBgColor(layer, CString(colour));
            CString cssImage;
            if (!image.empty()) util_->setCssBgImage(layer, CString(image));
            else if (util_->getCssBgImage(cell, cssImage) && !cssImage.IsEmpty() && cssImage.CompareNoCase(u"none") != 0)
                util_->setCssBgImage(layer, cssImage);
        }
        setAlign(layer, cellAlign);
        // A cell's own "align" wins; without one the alignment it inherited stays.
        if (hasChild && cell->hasAttribute(u"align")) layer->setAttribute(u"align", cell->getAttribute(u"align"));
        if (hasChild)
            for (Node* c : content) layer->appendChild(c);
    }
}
