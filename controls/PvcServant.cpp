/*
 * Answers whether a tag, attribute or value may be written, and writes attributes on that basis.
 * An element id is first turned into a name through the page's own DTD, and that name is then
 * looked up in the target DTD, so the two need not share ids. The page's DTD is taken once at
 * construction and must outlive the object, while the target is fetched at each test. The second
 * class compares the JSP versions of the page and its site with fixed pairs.
 */
#include "controls/PvcServant.h"

#include "document/QelHTMLDocUtil.h"
#include "editing/FreeDom.h"
#include "platform/dom/AttrType.h"
#include "platform/dom/Document.h"
#include "platform/dom/DocumentType.h"
#include "platform/dom/Element.h"
#include "platform/dom/ElementType.h"
#include "platform/site/ZOZUtil.h"
#include "platform/toolkit/Engineers.h"
#include "platform/windows/Wnd.h"

#include <cwctype>

namespace {

// Null, with no engineer or no DTD set, is read by the callers as no restriction.
DocumentType* targetDtd() {
    CDOMEngineer* engineer = CDOMEngineer::getInstance();
    return engineer ? engineer->getTagChkDtd() : nullptr;
}

// Compares one UTF-16 unit at a time.
bool equalsNoCase(const std::u16string& a, const std::u16string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::towlower(static_cast<wint_t>(a[i])) != std::towlower(static_cast<wint_t>(b[i]))) return false;
    return true;
}

}  // namespace

namespace eAttr {

// Without a document there are no element names, so with check on each test answers false, even
// when no target DTD is set.
PvcServant::PvcServant(Document* document, bool check)
    : documentDtd_(document ? document->getDocumentType() : nullptr), check_(check) {}

std::u16string PvcServant::elementName(int elementId) const {
    const ElementType* declared = documentDtd_ ? documentDtd_->getDefElementType(elementId) : nullptr;
    return declared ? declared->getName() : std::u16string();
}

// The name test comes before the target test: a kind unknown to the page's DTD is refused even
// without a target.
bool PvcServant::isTagDefined(int elementId) const {
    if (!check_) return true;
    const std::u16string name = elementName(elementId);
    if (name.empty()) return false;
    const DocumentType* target = targetDtd();
    return !target || target->getElementType(name) != nullptr;
}

bool PvcServant::isAttrDefined(int elementId, const std::u16string& attribute) const {
    if (!check_) return true;
    const std::u16string name = elementName(elementId);
    if (name.empty()) return false;
    const DocumentType* target = targetDtd();
    if (!target) return true;
    const ElementType* element = target->getElementType(name);
    return element && element->getAttrType(attribute) != nullptr;
}

bool PvcServant::isAttrValueDefined(int elementId, const std::u16string& attribute,
                                    const std::u16string& value) const {
    if (!check_) return true;
    if (attribute.empty() || value.empty()) return false;
    const std::u16string name = elementName(elementId);
    if (name.empty()) return false;
    const DocumentType* target = targetDtd();
    if (!target) return true;
    const ElementType* element = target->getElementType(name);
    const AttrType* type = element ? element->getAttrType(attribute) : nullptr;
    if (!type) return false;
    const std::vector<std::u16string>& values = type->getValues();
    // An attribute declared without a value list accepts any non-empty value.
    if (values.empty()) return true;
    for (const std::u16string& entry : values) {
        // With entries "left" and "_rgb", "LEFT" passes by the comparison without case and
        // "#FF0000" by the colour test, while "#F00" fails both.
        if (entry.empty()) continue;
        // The DOM library's own colour test: "#" and exactly six hexadecimal digits.
        if (entry == u"_rgb" && AttrType::isRgbColour(value)) return true;
        if (equalsNoCase(entry, value)) return true;
    }
    return false;
}

// Only the attribute is checked, not the value; a caller that wants the value tested must ask
// isAttrValueDefined first.
bool PvcServant::setAttr(Element* element, const std::u16string& attribute, const std::u16string& value) const {
    if (!element || attribute.empty() || !isAttrDefined(element->getElementID(), attribute)) return false;
    if (!value.empty()) return Zovede::eDom::SetAttrValue(element, attribute, value);
    return Zovede::eDom::SetNullAttr(element, attribute);
}

bool PvcServant::setOrRemoveAttr(Element* element, const std::u16string& attribute,
                                 const std::u16string& value) const {
    if (!element || attribute.empty() || !isAttrDefined(element->getElementID(), attribute)) return false;
    if (!value.empty()) return Zovede::eDom::SetAttrValue(element, attribute, value);
    Zovede::eDom::RemoveAttr(element, attribute);
    // True even when the attribute was not there to remove, so this result does not prove a
    // change.
    return true;
}

// Disables as well as enables, so a control switched off for one element kind comes back when
// called for a kind that allows the attribute.
void PvcServant::enableIfDefined(CWnd& control, int elementId, const std::u16string& attribute) const {
    if (attribute.empty()) return;
    control.EnableWindow(isTagDefined(elementId) && isAttrDefined(elementId, attribute) ? TRUE : FALSE);
}

// Both versions must match. Without a page no pair matches, which is why IsJspEnabled, a negated
// test, answers true then.
bool JspVersion::isPair(int siteVersion, int documentVersion) const {
    Document* document = util_.getDocument();
    if (!document) return false;
    const int pageVersion = document->getJSPVersion();
    const int site = ZOZUtil::getJSPVersion(util_.getmysif(), nullptr);
    return pageVersion == documentVersion && site == siteVersion;
}

bool JspVersion::IsJsp091() const { return isPair(1, 91); }
bool JspVersion::IsJsp10() const { return isPair(2, 100); }
bool JspVersion::IsJsp11() const { return isPair(3, 100); }
// Page version 0 with site version 2 still counts as enabled, although none of the three tests
// above matches it.
bool JspVersion::IsJspEnabled() const { return !isPair(0, 0); }

}  // namespace eAttr
