// DomUtil: modify font (the attributes of FONT or SPAN elements taken from a model element)
// and colour attributes.
#include "editing/DomUtil.h"
#include "editing/FontSupport.h"

#include "platform/css/CCSSDataManager.h"
#include "platform/css/CCSSStyleAttribute.h"
#include "platform/dom/Attr.h"

using namespace zyn_fmt;

namespace {

struct AttrCopy {
    std::u16string name;
    std::u16string value;
};

// The attributes of an element as plain texts (the element may change while they are used).
std::vector<AttrCopy> attributesOf(const Element* element) {
    std::vector<AttrCopy> out;
    if (!element) return out;
    for (Attr* attr : element->getAttrNodes()) out.push_back({attr->getName(), attr->getValue()});
    return out;
}

}  // namespace

bool DomUtil::modifyFontLocal(Node* node, int elementId, Element* model, bool create,
                              Element* removeModel) {
    if (!node) return false;
    // Inside an element that already carries exactly the model's attributes there is
    // nothing to add. Only then is the enclosing element looked for: the climb to it is a
    // path to the root, for every node of the selection.
    if (removeModel && !removeModel->hasAttributes() && model) {
        Element* enclosing = isTagExist(elementId, node, false);
        if (enclosing && isSameAttribute(enclosing, model)) return false;
    }

    if (isKind(node, elementId)) {
        auto* element = static_cast<Element*>(node);
        if (model) {
            if (create)
                copyAttribute(model, element, false, true);
            else
                removeAttribute(model, element);
        }
        if (removeModel) removeAttribute(removeModel, element);
        Node* parent = element->getParentNode();
        if (element->hasChildNodes() && parent && canContainUt(parent, elementId, false) &&
            canContainUt(element, elementId, true)) {
            Element* preceding = asElement(precedingContentNode(element));
            if (preceding && preceding->getElementID() == element->getElementID() &&
                isSameAttribute(preceding, element)) {
                // The same formatting twice in a row becomes one element.
                moveNodeParent(preceding, element->getFirstChild(), nullptr, true);
                deleteNodes(element);
            }
        }
        return true;
    }
    if (!create || !model) return false;

    WrapRules rules;
    rules.wantedId = elementId;
    rules.comparedId = model->getElementID();
    rules.brJoinOnly = true;
    rules.matches = [model](Element* preceding) { return isSameAttribute(preceding, model); };
    rules.makeWrapper = [&]() { return asElement(copyNode(model, false, nullptr, nullptr)); };
    return wrapOrJoin(*this, node, rules);
}

bool DomUtil::modifyChildFont(Element* element, int elementId, Element* model, Element* removeModel,
                              bool create) {
    if (!element || fontSizeByBigSmall || !element->hasChildNodes()) return false;
    return walkChildElements(
        element,
        [&](Element* child, bool& changed) {
            changed = modifyFontLocal(child, elementId, model, create, removeModel);
            // Merged into the element before it: the child is gone from the page.
            return child->getParentNode() != nullptr;
        },
        [&](Element* child, bool self, bool below) {
            const bool changed = self || below;
            if (changed && child->getParentNode() && isKind(child, elementId) && !hasAttributes(child))
                deleteOnlySpecifiedNode(child, true);
            return changed;
        });
}

bool DomUtil::modifyFont(Element* model, Element* removeModel) {
    if (!model) return false;
    const int elementId = model->getElementID() == EID_SPAN ? EID_SPAN : EID_FONT;

    if (cssMirroringOn(cssManager)) {
        CCSSStyleAttribute style;
        if (style.Set(cssManager, model)) {
            for (const AttrCopy& attr : attributesOf(model)) {
                const CString property = cssManager->GetOverwritePropertyNameIfStyleDefined(model, attr.name);
                if (property.IsEmpty()) continue;
                if (property.CompareNoCase(u"font-size") == 0)
                    style.SetStyle(property, _convertFontAttrSizeToStyleSize(attr.value));
                else
                    style.SetStyle(property, attr.value);
            }
            style.UpdateElement(true);
        }
        if (removeModel) {
            CCSSStyleAttribute removed;
            if (removed.Set(cssManager, removeModel)) {
                for (const AttrCopy& attr : attributesOf(removeModel)) {
                    const CString property = cssManager->GetOverwritePropertyName(removeModel, attr.name);
                    if (property.IsEmpty()) continue;
                    removed.SetStyle(property, attr.value.empty() ? std::u16string(u"inherit") : attr.value);
                }
                removed.UpdateElement(true);
            }
        }
    }
    return selectFunc(FUNC_MODIFY_FONT, true, elementId, true, ALIGN_CLEAR_VERTICAL, true, model,
                      removeModel);
}

void DomUtil::setOrRemoveColor(Element* element, const CString& attrName, unsigned long colour) {
    if (!element) return;
    static const char16_t kHex[] = u"0123456789abcdef";
    std::u16string text = u"#";
    for (int shift = 0; shift <= 16; shift += 8) {  // red (low byte), green, blue
        const unsigned byte = (colour >> shift) & 0xFF;
        text += kHex[byte >> 4];
        text += kHex[byte & 0xF];
    }
    setOrRemoveAttr(element, attrName, text);
}
