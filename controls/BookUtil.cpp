// eAttr::BookUtil: the target predicates of the attribute books; the layer states come from
// the layer model (DivUtil).
#include "controls/BookUtil.h"

#include "platform/css/CCSSStyleAttribute.h"
#include "platform/dom/Document.h"
#include "platform/dom/Element.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/dom/ProcessingInstruction.h"
#include "platform/scriptdata/CZynRollOverStatus.h"
#include "platform/toolkit/Engineers.h"
#include "tables_layers/DivUtil.h"

namespace {

const CString kPosition(u"position");
const CString kAbsolute(u"absolute");

// The prefix has to be given in lower case: only the text's A to Z are folded, so a capital in the
// prefix could never match. "<?PHP echo" matches u"<?php", and a text shorter than the prefix is
// refused before it is indexed.
bool startsWithNoCase(const std::u16string& text, std::u16string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char16_t c = text[i];
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

// Accepts null, which counts as no source, so callers can pass a target or a united child without
// testing it first.
bool isRollOverSourceOf(Element* element) {
    Document* document = element ? element->getOwnerDocument() : nullptr;
    if (!document) return false;
    const CZynRollOverStatus status(document);
    return status.isRollOverSource(element);
}

}  // namespace

namespace eAttr {

bool BookUtil::isComment(HTMLRange range) { return range.getTargetComment() != nullptr; }

bool BookUtil::isProcessingInstruction(HTMLRange range) {
    return range.getTargetProcessingInstruction() != nullptr;
}

bool BookUtil::isPHPNode(HTMLRange range) {
    const ProcessingInstruction* instruction = range.getTargetProcessingInstruction();
    return instruction && startsWithNoCase(instruction->getSource(), u"<?php");
}

bool BookUtil::isActiveX(HTMLRange range) {
    const Element* element = range.getTargetElement();
    return element && element->isActiveX();
}

bool BookUtil::isDTC(HTMLRange range) {
    const Element* element = range.getTargetElement();
    return element && element->isDTC();
}

bool BookUtil::isRollover(HTMLRange range) {
    const Element* element = range.getTargetElement();
    return element && element->isRollOver();
}

bool BookUtil::isRolloverSource(HTMLRange range) { return isRollOverSourceOf(range.getTargetElement()); }

bool BookUtil::isScript(HTMLRange range) {
    const Element* element = range.getTargetElement();
    if (!element) return false;
    switch (element->getElementID()) {
    case EID_SCRIPT:
    case EID_SRV_SCRIPTLET:
    case EID_SRV_EXPRESSION:
    case EID_SRV_SERVER:
        return true;
    default:
        return false;
    }
}

bool BookUtil::isMobileWebTag(HTMLRange range) {
    // Asked before the element, so a mobile tag already in the page is not reported while the
    // option is off.
    if (!isMWInstalled()) return false;
    const Element* element = range.getTargetElement();
    return element && element->getElementID() == EID_ZYN_MOBILE;
}

bool BookUtil::isMWInstalled() {
    const COptionEngineer* options = COptionEngineer::getInstance();
    return options && options->mwInstalled != 0;
}

CString BookUtil::getStyleValue(Element* element, const CString& property) const {
    CCSSStyleAttribute style;
    style.Set(manager_, element);
    // Starts empty, so a property for which GetStyle writes nothing compares unequal to
    // "absolute".
    CString value;
    style.GetStyle(property, value);
    return value;
}

bool BookUtil::isLayerElement(Element* element) const {
    // The element ID is tested first, so the inline style is read for DIVs only.
    return element && element->getElementID() == EID_DIV &&
           getStyleValue(element, kPosition).CompareNoCase(kAbsolute) == 0;
}

bool BookUtil::isLayer(HTMLRange range) const { return isLayerElement(range.getTargetElement()); }

// Climbs from the target itself towards the root, so with one layer nested in another the inner
// one is returned. The node type is tested before the cast because a parent need not be an
// element; the document node at the top is not.
Element* BookUtil::findLayer(const HTMLRange& range) const {
    for (Node* node = range.getTargetElement(); node; node = node->getParentNode())
        if (node->getNodeType() == Node::ELEMENT_NODE && isLayerElement(static_cast<Element*>(node)))
            return static_cast<Element*>(node);
    return nullptr;
}

// Judges by the innermost layer only. When that layer is united, the place of the target inside it
// does not matter; when it holds a table, the loop climbs from the target to decide. A target TD
// goes by way of TR and TBODY to TABLE and is compared there, while an INPUT in that TD meets the
// default case at once and gives false.
bool BookUtil::isComboLayer(HTMLRange range) const {
    Element* layer = findLayer(range);
    if (!layer) return false;
    const int state = DivUtil::_divStat(layer);
    if (state == DivUtil::DIVSTAT_UNITED) return true;
    if (state != DivUtil::DIVSTAT_TABLE) return false;
    // Only the table itself, reached through its sections, rows and cells, belongs to the
    // combination; a form control or anything else inside a cell does not.
    for (Element* element = range.getTargetElement(); element;) {
        switch (element->getElementID()) {
        case EID_TBODY:
        case EID_TD:
        case EID_TFOOT:
        case EID_TH:
        case EID_THEAD:
        case EID_TR: {
            Node* parent = element->getParentNode();
            // The loop casts the parent to Element, so a table part detached from the tree or
            // placed directly under a non-element ends the climb here.
            if (!parent || parent->getNodeType() != Node::ELEMENT_NODE) return false;
            element = static_cast<Element*>(parent);
            break;
        }
        case EID_TABLE:
            // The climb stops at the nearest table. For a target in a table nested within a cell,
            // it is the inner table that is compared, not the outer one.
            return element == DivUtil::_getDivUnitedChildTarget(layer);
        default:
            return false;
        }
    }
    return false;
}

// Accepts the same two states as isComboLayer but does not look at where in a table layer the
// target lies: for a form control inside a cell this still asks for the united child, although
// isComboLayer answers false.
Element* BookUtil::unitedChildOfComboLayer(const HTMLRange& range) const {
    Element* layer = findLayer(range);
    if (!layer) return nullptr;
    const int state = DivUtil::_divStat(layer);
    if (state != DivUtil::DIVSTAT_UNITED && state != DivUtil::DIVSTAT_TABLE) return nullptr;
    return DivUtil::_getDivUnitedChild(layer);
}

bool BookUtil::isRolloverSourceInLayer(HTMLRange range) const {
    return isRollOverSourceOf(unitedChildOfComboLayer(range));
}

bool BookUtil::isRolloverInLayer(HTMLRange range) const {
    const Element* child = unitedChildOfComboLayer(range);
    return child && child->isRollOver();
}

}  // namespace eAttr
