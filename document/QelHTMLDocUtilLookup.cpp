// CQelHTMLDocUtil: element lookup by kind and ID, and the e-learning parts of the page.
#include "document/QelHTMLDocUtil.h"

#include "editing/DomUtil.h"
#include "platform/dom/Element.h"
#include "platform/dom/ElementIDDef.h"

// Answers element look-ups by having DomUtil collect the elements of one kind and scanning them in
// list order until the first match. One search wants an equal ID, the other only a text contained
// in a value; the e-learning tests reduce the equal-ID search to yes or no. Null means either no
// match or no DomUtil.
Element* CQelHTMLDocUtil::findElementbyID(int kind, const CString& id) const {
    DomUtil* domUtil = getDomUtil();
    if (!domUtil) return nullptr;
    ZynElementArray list;
    domUtil->getElementByTagId(list, kind, false, nullptr);
    for (int i = 0; i < list.GetSize(); ++i) {
        Element* e = list.GetAt(i);
        if (e && CString(e->getAttribute(u"ID")) == id) return e;
    }
    return nullptr;
}

Element* CQelHTMLDocUtil::findLikeElementbyAttrID(int kind, const CString& needle,
                                                  const CString& attrName) const {
    DomUtil* domUtil = getDomUtil();
    if (!domUtil) return nullptr;
    ZynElementArray list;
    domUtil->getElementByTagId(list, kind, false, nullptr);
    // An empty needle is found at position 0 of any text, so the first non-null element of the
    // kind is then returned.
    const std::u16string& wanted = needle;
    for (int i = 0; i < list.GetSize(); ++i) {
        Element* e = list.GetAt(i);
        if (!e) continue;
        // Without an attribute name the node value is searched instead.
        std::u16string text = attrName.IsEmpty() ? e->getNodeValue() : e->getAttribute(attrName);
        if (text.find(wanted) != std::u16string::npos) return e;
    }
    return nullptr;
}

// ---- E-learning parts, told by the ids their markers are written with ---------------------

bool CQelHTMLDocUtil::doesELQuestionnaireExist() const {
    return findElementbyID(EID_DIV, u"ZYN_ELQNRDIV") != nullptr;
}

bool CQelHTMLDocUtil::doesELLectureExist() const {
    return findElementbyID(EID_OBJECT, u"ZYN_eLBPlayer") != nullptr;
}

bool CQelHTMLDocUtil::doesELTestExist() const {
    return findElementbyID(EID_DIV, u"ZYN_ELT_QUESTION") != nullptr;
}
