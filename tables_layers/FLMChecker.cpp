/*
 * Walks the page from BODY downwards: check reads the top level, readLevel scans the direct
 * children of one level and gathers its positioned elements, and checkLayer repeats this for each
 * gathered layer. The first child that does not belong in free layout ends the whole walk with
 * false.
 */
#include "tables_layers/FLMChecker.h"

#include "platform/dom/CharacterData.h"
#include "platform/dom/Document.h"
#include "platform/dom/Element.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/host/CZynCoreAdapterIF.h"
#include "tables_layers/DivUtil.h"

#include <vector>

namespace {

// The children of a level in free layout: positioned elements (collected), MAP elements,
// blank text and other non-element nodes. False at the first anything else.
bool readLevel(Node* level, std::vector<Element*>& layers) {
    for (Node* child = level->getFirstChild(); child; child = child->getNextSibling()) {
        if (child->getNodeType() == Node::ELEMENT_NODE) {
            Element* element = static_cast<Element*>(child);
            if (element->isAbsolute()) layers.push_back(element);
            else if (element->getElementID() != EID_MAP) return false;
        } else if (child->getNodeType() == Node::TEXT_NODE) {
            if (!static_cast<Text*>(child)->isSpaceText()) return false;
        }
    }
    return true;
}

bool checkLayer(Element* layer) {
    ZynElementArray nested;
    // A layer without a positioned element at any depth is a leaf and may hold any content. The
    // search looks below the direct children: a layer whose P holds a positioned element is not a
    // leaf, and readLevel then returns false at that P.
    if (!DivUtil::_getElementAbs(nested, layer, true, true)) return true;
    std::vector<Element*> layers;
    if (!readLevel(layer, layers)) return false;
    for (Element* child : layers)
        if (!checkLayer(child)) return false;
    return true;
}

}  // namespace

bool CFLMChecker::check() {
    Document* document = adapter_ ? adapter_->getDocument() : nullptr;
    Element* body = document ? document->getBODYElement(nullptr, true) : nullptr;
    if (!body) return false;
    std::vector<Element*> layers;
    if (!readLevel(body, layers)) return false;
    for (Element* layer : layers)
        if (!checkLayer(layer)) return false;
    return true;
}
