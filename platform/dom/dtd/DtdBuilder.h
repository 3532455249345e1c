// ZynDtdBuilder: makes a DocumentType, from nothing or as a copy of another, for the
// built-in tables and the tag-check definition files. Only the builder changes a type; once
// finished, a type never changes.
#pragma once

#include "platform/dom/DocumentType.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

class ZynDtdBuilder {
public:
    explicit ZynDtdBuilder(std::u16string name);
    // A copy of `base`: its elements, attributes, family, syntax and image profile.
    ZynDtdBuilder(std::u16string name, const DocumentType& base);

    void setIds(std::u16string publicId, std::u16string systemId);
    void setXml(bool xml) { type_->xml_ = xml; }
    void setFamily(DocumentType::MobileFamily family) { type_->family_ = family; }
    void setImageFormats(std::vector<std::u16string> formats) { type_->imageFormats_ = std::move(formats); }
    void setImageMaxSize(int width, int height);
    const DocumentType& current() const { return *type_; }

    // The element of that name, made (empty, attribute-less, tags required) when missing.
    ElementType& element(std::u16string_view name);
    ElementType* findElement(std::u16string_view name);
    bool removeElement(std::u16string_view name);
    // Every element so far, in declaration order.
    std::vector<ElementType*> allElements();
    void renameElement(ElementType& element, std::u16string name) { element.name_ = std::move(name); }

    // An attribute type owned by the type being built (equal ones are shared).
    const AttrType* makeAttr(std::u16string_view name, int dataType,
                             std::vector<std::u16string> values, bool required);
    // Adds the attribute, replacing one of the same name (case ignored).
    void addAttr(ElementType& element, const AttrType* attr);
    bool removeAttr(ElementType& element, std::u16string_view name);
    std::vector<const AttrType*>& attrs(ElementType& element) { return element.attrs_; }

    struct Content {
        std::vector<std::u16string> children;
        std::vector<std::u16string> inclusions;
        std::vector<std::u16string> exclusions;
        bool text = false;
        bool empty = false;
        bool rawText = false;
    };
    static Content contentOf(const ElementType& element);
    void setContent(ElementType& element, Content content);
    void setTags(ElementType& element, bool startOmissible, bool endOmissible);

    // Finishes the type: indexes every element, drops child names the type does not
    // declare, and hands the type over. The builder is empty afterwards.
    std::unique_ptr<DocumentType> finish(bool builtIn);

private:
    std::unique_ptr<DocumentType> type_;
    std::map<std::tuple<std::u16string, int, std::vector<std::u16string>, bool>, const AttrType*> pool_;
};
