// DocumentType: a document type that tag and attribute questions are asked of: the element
// declarations of HTML or XHTML, or of a target such as a mobile telephone, together with
// what the target is (its mobile family) and the images it shows (formats, largest size).
//
// Built-in types live as long as the process (zynFindDocumentType). Types read from
// tag-check definition files (platform/dom/dtd/TagCheckDefinition.h) are counted: whoever
// keeps one beyond the current call holds a reference (addRef / releaseRef, or a
// DocumentTypeRef); the last release deletes it.
#pragma once

#include "platform/dom/ElementType.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class DocumentType {
public:
    // The target family a document type is written for.
    enum MobileFamily {
        MOBILE_NONE = 0,
        MOBILE_I_MODE = 1,
        MOBILE_EZWEB = 2,
        MOBILE_J_SKY = 3,
        MOBILE_IPHONE = 4,
        MOBILE_IPAD = 5,
        MOBILE_WEB = 6,  // an ordinary page written for the mobile-site conversion service
    };

    DocumentType(const DocumentType&) = delete;
    DocumentType& operator=(const DocumentType&) = delete;
    virtual ~DocumentType();

    const std::u16string& getName() const { return name_; }
    // The DOCTYPE identifiers of the type, empty when it has none.
    const std::u16string& getPublicId() const { return publicId_; }
    const std::u16string& getSystemId() const { return systemId_; }
    // XML syntax (XHTML): lower-case names, every tag written, boolean attributes written in
    // full (checked="checked").
    bool isXml() const { return xml_; }
    bool isBuiltIn() const { return builtIn_; }

    MobileFamily getMobileFamily() const { return family_; }
    bool isIMode() const { return family_ == MOBILE_I_MODE; }
    bool isEzweb() const { return family_ == MOBILE_EZWEB; }
    bool isJSky() const { return family_ == MOBILE_J_SKY; }
    bool isIPhone() const { return family_ == MOBILE_IPHONE; }
    bool isIPad() const { return family_ == MOBILE_IPAD; }
    bool isMobileWeb() const { return family_ == MOBILE_WEB; }
    // One of the Japanese mobile-telephone families (i-mode, EZweb, J-Sky).
    bool isMobilePhone() const { return isIMode() || isEzweb() || isJSky(); }

    // The element of that name (case ignored); null when the type does not declare it.
    const ElementType* getElementType(std::u16string_view name) const;
    // The element of a DOM element kind (ElementIDDef); null when unknown or undeclared.
    const ElementType* getDefElementType(int elementId) const;
    // Every declared element, in declaration order.
    const std::vector<const ElementType*>& getElementTypes() const { return order_; }

    // Shorthands of the questions tag checks ask.
    bool isTagDefined(std::u16string_view tag) const { return getElementType(tag) != nullptr; }
    bool isAttrDefined(std::u16string_view tag, std::u16string_view attr) const;
    // The element declares the attribute and the attribute allows the value
    // (AttrType::allowsValue; an empty value passes only where any value does).
    bool isAttrValueDefined(std::u16string_view tag, std::u16string_view attr,
                            std::u16string_view value) const;

    // The image formats the target shows ("GIF", "ANIMGIF", "JPEG", "PNG", ...), in order
    // of preference; empty when the type says nothing about images.
    const std::vector<std::u16string>& getAvailableImageFormats() const { return imageFormats_; }
    // The largest image the target shows, in pixels; 0 where there is no limit.
    int getImageMaxWidth() const { return maxImageWidth_; }
    int getImageMaxHeight() const { return maxImageHeight_; }

    // References. Built-in types ignore them (they are never deleted).
    void addRef() const;
    void releaseRef() const;
    int getRefCount() const { return refs_; }

private:
    friend class ZynDtdBuilder;
    DocumentType() = default;

    std::u16string name_;
    std::u16string publicId_;
    std::u16string systemId_;
    bool xml_ = false;
    bool builtIn_ = false;
    MobileFamily family_ = MOBILE_NONE;
    std::vector<std::u16string> imageFormats_;
    int maxImageWidth_ = 0;
    int maxImageHeight_ = 0;

    std::vector<std::unique_ptr<ElementType>> elements_;      // declaration order
    std::vector<const ElementType*> order_;                   // the same, for callers
    std::vector<const ElementType*> index_;                   // sorted by name, case ignored
    std::vector<std::unique_ptr<AttrType>> attrPool_;         // attribute types made for it
    mutable int refs_ = 0;
};

// A counted reference to a document type (built-in or read from a file).
class DocumentTypeRef {
public:
    DocumentTypeRef() = default;
    explicit DocumentTypeRef(const DocumentType* type) : type_(type) { if (type_) type_->addRef(); }
    DocumentTypeRef(const DocumentTypeRef& other) : DocumentTypeRef(other.type_) {}
    DocumentTypeRef(DocumentTypeRef&& other) noexcept : type_(other.type_) { other.type_ = nullptr; }
    DocumentTypeRef& operator=(DocumentTypeRef other) noexcept {
        std::swap(type_, other.type_);
        return *this;
    }
    ~DocumentTypeRef() { if (type_) type_->releaseRef(); }

    DocumentType* get() const { return const_cast<DocumentType*>(type_); }
    DocumentType* operator->() const { return get(); }
    DocumentType& operator*() const { return *get(); }
    explicit operator bool() const { return type_ != nullptr; }

private:
    const DocumentType* type_ = nullptr;
};

// The built-in document type of that name (case ignored), alive for the whole process; null
// when unknown. Names:
//   "HTML 4.01 Strict", "HTML 4.01 Transitional", "HTML 4.01 Frameset",
//   "XHTML 1.0 Strict", "XHTML 1.0 Transitional", "XHTML 1.0 Frameset",
//   "HTML"  - every element the DOM reads: HTML 4.01 Frameset with the extensions of its era
//             (EMBED, BLINK, MARQUEE, NOBR, ruby, ...); the type of the DOM's documents,
//   "XHTML" - the same in XML syntax,
//   "i-mode", "EZweb", "J-Sky" - the Japanese mobile-telephone targets,
//   "iPhone", "iPad", "mobile web" - the smartphone and conversion-service targets.
DocumentType* zynFindDocumentType(const std::u16string& name);
// The built-in type whose DOCTYPE public identifier is `publicId` (case ignored); null when
// none is.
DocumentType* zynFindDocumentTypeByPublicId(const std::u16string& publicId);
// The names above, in that order.
std::vector<std::u16string> zynBuiltInDocumentTypeNames();
