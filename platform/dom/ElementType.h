// ElementType: one element that a document type declares: its name, the attributes it may
// carry and the content it may hold. Names are looked up without regard to case.
#pragma once

#include "platform/dom/AttrType.h"

#include <string>
#include <string_view>
#include <vector>

class ElementType {
public:
    explicit ElementType(std::u16string name);

    const std::u16string& getName() const { return name_; }

    // The attribute of that name (case ignored), null when the element does not declare it.
    const AttrType* getAttrType(std::u16string_view name) const;
    // Every declared attribute, in declaration order.
    const std::vector<const AttrType*>& getAttrTypeList() const { return attrs_; }

    // Content. An empty element (BR, IMG) holds nothing and has no end tag; a raw-text
    // element (SCRIPT, STYLE) holds only unparsed text.
    bool isEmpty() const { return empty_; }
    bool isRawText() const { return rawText_; }
    bool canContainText() const { return text_; }
    // Whether an element of that name may be a child (case ignored): listed among the
    // children or the inclusions and not excluded.
    bool canContain(std::u16string_view childName) const;
    bool canContain(int elementId) const;
    // The element names it may hold directly, sorted.
    const std::vector<std::u16string>& getChildNames() const { return children_; }
    // Elements allowed (inclusions) or forbidden (exclusions) anywhere inside it, at any
    // depth (INS and DEL inside BODY; no A inside an A; no FORM inside a FORM).
    bool includes(std::u16string_view name) const;
    bool excludes(std::u16string_view name) const;
    const std::vector<std::u16string>& getInclusions() const { return inclusions_; }
    const std::vector<std::u16string>& getExclusions() const { return exclusions_; }

    // Tags that the markup may leave out (HTML's implied HTML, HEAD, BODY and TBODY, the end
    // tags of P, LI, TD, ...).
    bool isStartTagOmissible() const { return startOmissible_; }
    bool isEndTagOmissible() const { return endOmissible_; }

private:
    friend class ZynDtdBuilder;

    void reindex();

    std::u16string name_;
    std::vector<const AttrType*> attrs_;
    std::vector<const AttrType*> attrIndex_;  // attrs_ sorted by name, case ignored
    std::vector<std::u16string> children_;
    std::vector<std::u16string> inclusions_;
    std::vector<std::u16string> exclusions_;
    bool empty_ = false;
    bool rawText_ = false;
    bool text_ = false;
    bool startOmissible_ = false;
    bool endOmissible_ = false;
};
