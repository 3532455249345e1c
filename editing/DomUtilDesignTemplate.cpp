// DomUtil: recognising a page's design template (an element whose ID begins with
// "ZYN_LAYOUTTABLE_", or with it after one underscore) and telling its name.
#include "editing/DomUtil.h"

namespace {

constexpr const char16_t* kTemplatePrefix = u"ZYN_LAYOUTTABLE_";
constexpr const char16_t* kTemplatePrefixUnderscore = u"_ZYN_LAYOUTTABLE_";

}  // namespace

Element* DomUtil::getDesignTemplate(Node* root) const {
    // Only an element limits the search; any other node searches the whole page.
    Node* scope = root && root->getNodeType() == Node::ELEMENT_NODE ? root : nullptr;
    ZynElementArray withId;
    if (getElementByAttributrName(withId, u"ID", scope) <= 0) return nullptr;
    for (Element* element : withId) {
        CString id(element->getAttribute(u"ID"));
        id.MakeUpper();
        if (id.Find(kTemplatePrefix) == 0 || id.Find(kTemplatePrefixUnderscore) == 0) return element;
    }
    return nullptr;
}

bool DomUtil::isDesignTemplate() const { return getDesignTemplate(nullptr) != nullptr; }

CString DomUtil::getDesignTemplateInfo() {
    Element* element = getDesignTemplate(nullptr);
    if (!element) return CString();
    CString id(element->getAttribute(u"ID"));
    id.TrimLeft(u'_');
    return id.Mid(CString(kTemplatePrefix).GetLength());
}
