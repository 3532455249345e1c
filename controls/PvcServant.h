// eAttr::PvcServant: what the target DTD (the toolkit's tag-check DTD, read afresh at every
// call) allows an attribute dialog to write: element kinds, attributes and values, the
// writing of attributes only where it allows them, and dialog controls enabled to match.
// Without a tag-check DTD everything is allowed; with check off every test answers yes.
//
// eAttr::JspVersion: the JSP version pair (page, site) of the page a dialog edits.
#pragma once

#include <string>

class CQelHTMLDocUtil;
class CWnd;
class Document;
class DocumentType;
class Element;

namespace eAttr {

class PvcServant {
public:
    PvcServant(Document* document, bool check);
    ~PvcServant() = default;

    bool isTagDefined(int elementId) const;
    bool isAttrDefined(int elementId, const std::u16string& attribute) const;
    // An empty attribute name or value is never defined (with check on). "_rgb" in the
    // value list accepts "#" and exactly six hexadecimal digits.
    bool isAttrValueDefined(int elementId, const std::u16string& attribute, const std::u16string& value) const;
    // Writes the attribute (an empty value: minimised) when the target DTD knows it; false
    // when nothing was written (unknown attribute, or the value was already there).
    bool setAttr(Element* element, const std::u16string& attribute, const std::u16string& value) const;
    // As setAttr, but an empty value removes the attribute.
    bool setOrRemoveAttr(Element* element, const std::u16string& attribute, const std::u16string& value) const;
    // Enables the control when the kind and the attribute are defined; an empty attribute
    // name leaves the control as it is.
    void enableIfDefined(CWnd& control, int elementId, const std::u16string& attribute) const;

private:
    // The element name of the kind in the page's own DTD; empty when it has none.
    std::u16string elementName(int elementId) const;

    DocumentType* documentDtd_ = nullptr;
    bool check_ = true;
};

class JspVersion {
public:
    explicit JspVersion(CQelHTMLDocUtil& util) : util_(util) {}
    ~JspVersion() = default;

    bool IsJsp091() const;
    bool IsJsp10() const;
    bool IsJsp11() const;
    // JSP counts as enabled unless both the page and its site report version 0 (and when
    // there is no page).
    bool IsJspEnabled() const;

private:
    bool isPair(int siteVersion, int documentVersion) const;

    CQelHTMLDocUtil& util_;
};

}  // namespace eAttr
