// DomUtil: the text direction (the DIR attribute) of elements, and the direction step that
// the selection's DIR commands run on each node (the counterpart of modify font).
#include "editing/DomUtil.h"
#include "editing/FontSupport.h"

#include "platform/dom/Attr.h"

using namespace zyn_fmt;

namespace {

const std::u16string kDir = u"DIR";

}  // namespace

bool DomUtil::setDirAttr(Element* element, const std::u16string& dir) {
    return _setDirAttr(element, kDir, dir);
}

bool DomUtil::_setDirAttr(Element* element, const std::u16string& name, const std::u16string& value) {
    if (!element || !isAttributeDefined(element, name)) return false;
    if (!value.empty()) {
        element->setAttribute(name, value);
    } else if (!(isKind(element, EID_BDO) && equalsNoCase(name, kDir))) {
        // A BDO means nothing without its DIR: it keeps it.
        element->removeAttribute(name);
    }
    return true;
}

bool DomUtil::_canSetAttribute(const Element* element, const std::u16string& name,
                               const std::u16string& /*value*/) const {
    return element && isAttributeDefined(element, name);
}

bool DomUtil::canSetDirAttr(const Element* element) const { return _canSetAttribute(element, kDir, u"LTR"); }

bool DomUtil::_changeDirAttr(Node* node, int elementId, Element* model, bool create, Element* removeModel) {
    if (!node || !model) return false;
    Element* element = asElement(node);

    // The model fits an element that may carry every one of its attributes.
    bool fits = false;
    if (element) {
        const std::vector<Attr*> attrs = model->getAttrNodes();
        fits = !attrs.empty();
        for (Attr* attr : attrs)
            if (attr->getName().empty() || !_canSetAttribute(element, attr->getName(), attr->getValue()))
                fits = false;
    }

    if (element && (isKind(element, elementId) || fits)) {
        const bool bdo = isKind(element, EID_BDO);
        if (create || bdo)
            copyAttribute(model, element, false, true);
        else
            removeAttribute(model, element);
        if (removeModel) {
            if (bdo && removeModel->getAttributeNode(kDir))
                element->setAttribute(kDir, u"ltr");  // a BDO keeps a direction
            else
                removeAttribute(removeModel, element);
        }
        Node* parent = element->getParentNode();
        if (element->hasChildNodes() && parent && canContainUt(parent, elementId, false) &&
            canContainUt(element, elementId, true)) {
            Element* preceding = asElement(precedingContentNode(element));
            if (preceding && preceding->getElementID() == element->getElementID() &&
                isSameAttribute(preceding, element)) {
                moveNodeParent(preceding, element->getFirstChild(), nullptr, true);
                deleteNodes(element);
            } else if (preceding && preceding->getElementID() != element->getElementID() && !bdo &&
                       (preceding->getUpdateFlags() & Node::UPDATE_CREATED) &&
                       carriesAttributes(preceding, model)) {
                // A wrapper made by this edit already gives the direction: the element joins
                // it and drops its own copy of the attributes.
                if (moveNodeParent(preceding, element, element, true)) removeAttribute(model, element);
            }
        }
        return true;
    }
    if (!create) return false;

    WrapRules rules;
    rules.wantedId = elementId;
    rules.comparedId = model->getElementID();
    rules.matches = [model](Element* preceding) { return isSameAttribute(preceding, model); };
    rules.makeWrapper = [&]() { return asElement(copyNode(model, false, nullptr, nullptr)); };
    return wrapOrJoin(*this, node, rules);
}

bool DomUtil::_changeDirAttrInChildElements(Element* element, int elementId, Element* model,
                                            Element* removeModel, bool create) {
    if (!element || !element->hasChildNodes()) return false;
    return walkChildElements(
        element, [](Element*, bool&) { return true; },
        [&](Element* child, bool, bool below) {
            const bool changed = _changeDirAttr(child, elementId, model, create, removeModel);
            // Still in place (not merged into the element before it), and left plain.
            if (changed && child->getParentNode() && isKind(child, elementId) && !hasAttributes(child))
                deleteOnlySpecifiedNode(child, true);
            return changed || below;
        });
}
