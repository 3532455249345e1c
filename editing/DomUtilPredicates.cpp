// DomUtil: element predicates, nearest-element searches and CSS queries.
#include "editing/DomUtil.h"

#include "platform/css/CCSSBaseEngineer.h"
#include "platform/css/CCSSDataManager.h"
#include "platform/css/CCSSParser.h"
#include "platform/css/CCSSStyleAttribute.h"
#include "platform/css/CPropertyTable.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/dom/NodeCast.h"
#include "platform/domutil/VozAdoUtWebCamera.h"
#include "platform/scriptdata/CZynRollOverStatus.h"
#include "platform/scriptdata/CZynScrSlideShowData.h"

#include <iterator>
#include <memory>

namespace {

// The element's ID as the system's own elements are recognised: upper-cased (with
// `upper`) and without leading "_".
CString systemId(const Element* element, bool upper) {
    // With upper, __zyn_diary_1 becomes ZYN_DIARY_1; without it the case stays as the page has it.
    CString id(element->getAttribute(u"id"));
    if (upper) id.MakeUpper();
    id.TrimLeft(u'_');
    return id;
}

bool startsWith(const CString& text, const char16_t* prefix) {
    const std::u16string& s = text.str();
    const std::u16string_view p(prefix);
    return s.size() >= p.size() && std::u16string_view(s).substr(0, p.size()) == p;
}

// The ID must match whole and in exact case once the underscores are off: _ZYN_ELTESTDIV is found,
// zyn_eltestdiv is not.
bool isDivWithId(const Element* element, const char16_t* id) {
    return element && element->getElementID() == EID_DIV && systemId(element, false) == id;
}

using zyndom::asElement;

// A property the style sheets give an element, with the rule that gives it.
struct DefinedProperty {
    CRule* rule = nullptr;
    // Which of text and number holds the value depends on kind: getCssDiv() takes text as it
    // stands for CSSVALUE_TEXT and has ValueToString() build the string for the other kinds.
    CString text;
    double number = 0;
    int kind = 0;
    bool important = false;
};
// False covers a missing CSS manager, element or engineer as well as a property that is not
// defined, so callers cannot tell these apart.
bool definedProperty(CCSSDataManager* css, Element* element, const CString& property,
                     DefinedProperty& found) {
    if (!css || !element) return false;
    CCSSBaseEngineer* engineer = CCSSBaseEngineer::getInstance(false);
    if (!engineer) return false;
    CPropertyTable* table = nullptr;
    if (!css->getDefinedStyle(element, &table) || !table) return false;
    return table->Get(engineer->GetPropertyId(property), &found.rule, found.text, found.number, found.kind,
                      found.important);
}

}  // namespace

// ---- element predicates ----------------------------------------------------------------------

bool DomUtil::isHiddenInput(Element* element) const {
    return element && CString(element->getAttribute(u"type")).CompareNoCase(u"hidden") == 0;
}

bool DomUtil::isIPTitleDiv(Element* element) const {
    return element && element->getElementID() == EID_DIV &&
           startsWith(CString(element->getAttribute(u"name")), u"ZYNTITLE");
}

bool DomUtil::isZynElement(Element* element) const {
    // Any tag qualifies, and a diary item passes here too, as ZYN_DIARY_ begins with ZYN_.
    return element && startsWith(systemId(element, true), u"ZYN_");
}

bool DomUtil::isDiaryItem(Element* element) const {
    return element && startsWith(systemId(element, true), u"ZYN_DIARY_");
}

bool DomUtil::isTableLayout(Element* element) const {
    // Unlike in the two tests above, case counts here and the ID must match whole.
    return element && systemId(element, false) == u"ZYN_TABLE_LAYOUT";
}

bool DomUtil::isELQuestionnaireElement(Element* element) const {
    return isDivWithId(element, u"ZYN_ELQNRDIV");
}

bool DomUtil::isELLectureElement(Element* element) const {
    return isDivWithId(element, u"ZYN_ELLECTDIV");
}

bool DomUtil::isELTestElement(Element* element) const {
    return isDivWithId(element, u"ZYN_ELTESTDIV");
}

// PARAM names are compared ignoring case, the start of the value exactly. A FLASHVARS with another
// value does not end the search; a later one may still match.
bool DomUtil::isFlashContentsObject(Element* element) const {
    if (!element || element->getElementID() != EID_OBJECT) return false;
    ZynElementArray params;
    getChildElement(params, element, EID_PARAM);
    for (Element* param : params) {
        if (!param) continue;
        if (CString(param->getAttribute(u"name")).CompareNoCase(u"FLASHVARS") != 0) continue;
        if (startsWith(CString(param->getAttribute(u"value")), u"zynflcconfig=")) return true;
    }
    return false;
}

bool DomUtil::isRollOverLink(Element* element) const {
    if (!element || element->getElementID() != EID_A) return false;
    return CZynRollOverStatus(element->getOwnerDocument()).isRollOverSource(element);
}

// Goes by style alone: any tag whose position is absolute counts, DIV or not. Without a CSS
// manager the answer is false, and isSlideShowDiv() and isLayoutDivExist() then find nothing
// either.
bool DomUtil::isLayoutDiv(Element* element) const {
    if (!element || !cssManager) return false;
    CCSSStyleAttribute style;
    if (!style.Set(cssManager, element)) return false;
    CString position;
    style.GetStyle(u"position", position);
    return position.CompareNoCase(u"absolute") == 0;
}

// The ID is compared as written, without the trimming of systemId(). The caller supplies data, so
// a loop over many elements can share one object; the overload below builds a new one on each
// call.
bool DomUtil::isSlideShowDiv(Element* element, CZynScrSlideShowData* data) const {
    if (!element || !data) return false;
    CString id(element->getAttribute(u"id"));
    if (id.IsEmpty() || !isLayoutDiv(element)) return false;
    CStringArray ids;
    data->getSlideShowDivIDs(ids);
    for (const CString& one : ids)
        if (one == id) return true;
    return false;
}

bool DomUtil::isSlideShowDiv(Element* element) const {
    if (!element) return false;
    CZynScrSlideShowData data(getDocument());
    return isSlideShowDiv(element, &data);
}

// A DIV or CENTER is removable when no child with content passes the canContainUt() test for P.
// Empty text nodes and comments are skipped, so an empty DIV is removable.
bool DomUtil::isRemovableDiv(Node* node) const {
    Element* element = asElement(node);
    if (!element || (element->getElementID() != EID_DIV && element->getElementID() != EID_CENTER))
        return false;
    for (Node* child = element->getFirstChild(); child; child = child->getNextSibling()) {
        bool content = child->isElement() ||
                       (child->isText() && static_cast<Text*>(child)->getLength() > 0);
        if (content && canContainUt(child, EID_P, true)) return false;
    }
    return true;
}

bool DomUtil::isWebCameraImg(Node* node) const {
    if (!node) node = getLayoutCursor(nullptr);
    return CVozAdoUtWebCamera::isWebCameraImg(node);
}

bool DomUtil::canCopy(Node* node) const {
    if (node) return isNoWrapType(node, true);
    Node* caret = nullptr;
    int offset = 0;
    // The tests below rely on the caret that isSelection() leaves when it returns false.
    if (isSelection(&caret, offset)) return true;
    if (!caret) return false;
    if (isNoWrapType(caret, true)) return true;
    Element* element = asElement(caret);
    if (!element) return false;
    // These elements can be copied with just the caret on them, without a selection.
    return element->isLayoutMaterial() || element->getElementID() == EID_HR ||
           element->getElementID() == EID_BR;
}

// ---- nearest-element searches ------------------------------------------------------------

Element* DomUtil::getNearestParagraph(Node* node) const {
    static const int kParagraphs[] = {EID_ADDRESS, EID_BLOCKQUOTE, EID_H1, EID_H2, EID_H3,
                                      EID_H4,      EID_H5,         EID_H6, EID_P,  EID_PRE};
    if (!node) return nullptr;
    // DIV is not in the list, so text directly in a DIV has no paragraph of its own here. A null
    // node gives null; the layout cursor does not stand in for it as in the DIV searches below.
    return isTagExistEx(kParagraphs, int(std::size(kParagraphs)), node, true, false);
}

int DomUtil::getNearestPARAGRAPH(Node* node) const {
    Element* paragraph = getNearestParagraph(node);
    return paragraph ? paragraph->getElementID() : -1;
}

Element* DomUtil::isLayoutDivExist(Node* node) const {
    if (!node) node = getLayoutCursor(nullptr);
    // The walk starts at the node itself, so a layout DIV finds itself. Text nodes are passed over
    // on the way up.
    for (Node* n = node; n; n = n->getParentNode()) {
        Element* element = asElement(n);
        if (element && isLayoutDiv(element)) return element;
    }
    return nullptr;
}

Element* DomUtil::isCssDivExist(const CString& property, Node* node) const {
    if (!node) node = getLayoutCursor(nullptr);
    const bool backgroundImage = property.CompareNoCase(u"background-image") == 0;
    for (Node* n = node; n; n = n->getParentNode()) {
        Element* element = asElement(n);
        if (!element) continue;
        CString value;
        if (!getCssDiv(element, property, value, false)) continue;
        // The value none defines the property but shows no picture, so the search goes on to the
        // ancestors. This test needs the value, hence the false for existenceOnly above.
        if (backgroundImage && value.CompareNoCase(u"none") == 0) continue;
        return element;
    }
    return nullptr;
}

Element* DomUtil::getRollOverImg(Node* node) const {
    Element* img = node ? isTagExist(EID_IMG, node, true) : nullptr;
    // Only the IMG that isTagExist() returns is tested; when it is no rollover, the search does
    // not go on.
    return img && img->isRollOver() ? img : nullptr;
}

Element* DomUtil::getRollOverLink(Node* node) const {
    Element* link = node ? isTagExist(EID_A, node, true) : nullptr;
    // Asks the element itself, whereas isRollOverLink() asks CZynRollOverStatus, so a change to
    // one test does not reach the other.
    return link && link->isRollOver() ? link : nullptr;
}

// ---- CSS queries ---------------------------------------------------------------------------

bool DomUtil::IsStyleValueDefined(Element* element, CString property, CString value) const {
    if (!cssManager || !element || property.IsEmpty() || value.IsEmpty()) return false;
    return cssManager->IsOverwritePropertyDefined(element, property, value);
}

bool DomUtil::getCssDiv(Element* element, const CString& property, CString& value,
                        bool existenceOnly) const {
    // Emptied first, so no old value survives a false return. With existenceOnly, true comes back
    // with value still empty.
    value.Empty();
    DefinedProperty found;
    if (!definedProperty(cssManager, element, property, found)) return false;
    if (!existenceOnly)
        value = found.kind == CSSVALUE_TEXT ? found.text
                                            : CCSSParser(false).ValueToString(found.kind, found.number, found.text);
    return true;
}

CRule* DomUtil::getCssDivRule(Element* element, const CString& property) const {
    DefinedProperty found;
    return definedProperty(cssManager, element, property, found) ? found.rule : nullptr;
}
