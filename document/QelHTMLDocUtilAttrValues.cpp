// CQelHTMLDocUtil: whether the toolkit's tag-check document type allows a value of an
// attribute. Where nothing can be asked (no DOM engineer, no names, no host toolbox for the
// kind form) the value is allowed, so that the attribute panels never refuse a value for
// want of a definition.
#include "document/QelHTMLDocUtil.h"

#include "platform/dom/Element.h"
#include "platform/domutil/DomUtBase.h"
#include "platform/toolkit/Engineers.h"

bool CQelHTMLDocUtil::isAttrValueDefined(const CString& tagName, const CString& attrName,
                                         const CString& value) const {
    CDOMEngineer* dom = CDOMEngineer::getInstance();
    if (!dom || tagName.IsEmpty() || attrName.IsEmpty()) return true;
    return DomUtBase::isAttrValueDefined(dom->getTagChkDtd(), tagName, attrName, value);
}

bool CQelHTMLDocUtil::isAttrValueDefined(const Element* element, const CString& attrName,
                                         const CString& value) const {
    if (!element) return false;
    return isAttrValueDefined(CString(element->getTagName()), attrName, value);
}

bool CQelHTMLDocUtil::isAttrValueDefined(int elementId, const CString& attrName,
                                         const CString& value) const {
    if (!getDomUtil()) return true;
    return isAttrValueDefined(DomUtBase::getElementName(elementId), attrName, value);
}
