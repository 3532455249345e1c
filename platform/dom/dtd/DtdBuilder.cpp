/*
 * Fills a DocumentType that the builder owns, then finish() removes duplicates, indexes it and
 * gives it away. Until then child names are plain strings, so an element may name children that
 * are declared later. Attribute types are const and owned by the type being built or by a built-in
 * base; elements hold only pointers to them. After finish() the builder holds no type, so nothing
 * more may be called on it.
 */
#include "platform/dom/dtd/DtdBuilder.h"

#include "platform/dom/dtd/NameCompare.h"

#include <algorithm>
#include <unordered_map>

ZynDtdBuilder::ZynDtdBuilder(std::u16string name) : type_(new DocumentType()) {
    type_->name_ = std::move(name);
}

ZynDtdBuilder::ZynDtdBuilder(std::u16string name, const DocumentType& base) : ZynDtdBuilder(std::move(name)) {
    type_->publicId_ = base.publicId_;
    type_->systemId_ = base.systemId_;
    type_->xml_ = base.xml_;
    type_->family_ = base.family_;
    type_->imageFormats_ = base.imageFormats_;
    type_->maxImageWidth_ = base.maxImageWidth_;
    type_->maxImageHeight_ = base.maxImageHeight_;
    // A built-in base lives as long as the process, so its attribute types can be shared;
    // those of any other base are copied into the new type.
    std::unordered_map<const AttrType*, const AttrType*> copies;
    // Attribute types shared from a built-in base do not enter pool_, so makeAttr() creates its
    // own object even for an equal one.
    for (const auto& element : base.elements_) {
        auto copy = std::make_unique<ElementType>(*element);
        if (!base.builtIn_) {
            for (const AttrType*& attr : copy->attrs_) {
                // An attribute type used by several elements of the base is copied once, and the
                // copies share it in the same way.
                auto found = copies.find(attr);
                if (found == copies.end()) {
                    found = copies.emplace(attr, makeAttr(attr->getName(), attr->getDataType(),
                                                          attr->getValues(), attr->isRequired())).first;
                }
                attr = found->second;
            }
            // The copied element was indexed for the base's attribute pointers, which have just
            // been replaced.
            copy->reindex();
        }
        type_->elements_.push_back(std::move(copy));
    }
}

void ZynDtdBuilder::setIds(std::u16string publicId, std::u16string systemId) {
    type_->publicId_ = std::move(publicId);
    type_->systemId_ = std::move(systemId);
}

void ZynDtdBuilder::setImageMaxSize(int width, int height) {
    // Negative sizes are stored as 0: (640, -1) becomes 640 and 0.
    type_->maxImageWidth_ = width > 0 ? width : 0;
    type_->maxImageHeight_ = height > 0 ? height : 0;
}

ElementType* ZynDtdBuilder::findElement(std::u16string_view name) {
    // A linear search, because the sorted index exists only after finish().
    for (auto& element : type_->elements_) {
        if (zyndtd::equalsNoCase(element->name_, name)) return element.get();
    }
    return nullptr;
}

// The reference stays valid while more elements are added, since growing the list moves the owning
// pointers and not the elements. Removing the element ends it.
ElementType& ZynDtdBuilder::element(std::u16string_view name) {
    if (ElementType* found = findElement(name)) return *found;
    type_->elements_.push_back(std::make_unique<ElementType>(std::u16string(name)));
    return *type_->elements_.back();
}

std::vector<ElementType*> ZynDtdBuilder::allElements() {
    std::vector<ElementType*> out;
    for (auto& element : type_->elements_) out.push_back(element.get());
    return out;
}

// Destroys the element, so pointers from findElement() or allElements() to it must not be used
// again. Other elements may go on naming it as a child until finish() drops the name.
bool ZynDtdBuilder::removeElement(std::u16string_view name) {
    auto& list = type_->elements_;
    auto it = std::find_if(list.begin(), list.end(),
                           [&](const auto& e) { return zyndtd::equalsNoCase(e->name_, name); });
    if (it == list.end()) return false;
    list.erase(it);
    return true;
}

const AttrType* ZynDtdBuilder::makeAttr(std::u16string_view name, int dataType,
                                        std::vector<std::u16string> values, bool required) {
    // Copies the values before they are moved into the new attribute. The spelling of the name is
    // part of the key, so "LANG" and "lang" are two attribute types.
    auto key = std::make_tuple(std::u16string(name), dataType, values, required);
    auto found = pool_.find(key);
    if (found != pool_.end()) return found->second;
    type_->attrPool_.push_back(
        std::make_unique<AttrType>(std::u16string(name), dataType, std::move(values), required));
    const AttrType* made = type_->attrPool_.back().get();
    pool_.emplace(std::move(key), made);
    return made;
}

void ZynDtdBuilder::addAttr(ElementType& element, const AttrType* attr) {
    if (!attr) return;
    for (const AttrType*& existing : element.attrs_) {
        if (zyndtd::equalsNoCase(existing->getName(), attr->getName())) {
            // Keeps the place in the list and changes this element only; others that share the old
            // attribute type still have it.
            existing = attr;
            return;
        }
    }
    element.attrs_.push_back(attr);
}

bool ZynDtdBuilder::removeAttr(ElementType& element, std::u16string_view name) {
    auto& list = element.attrs_;
    auto it = std::find_if(list.begin(), list.end(), [&](const AttrType* a) {
        return zyndtd::equalsNoCase(a->getName(), name);
    });
    if (it == list.end()) return false;
    // Only the pointer goes; the attribute type itself stays with its owner for other elements.
    list.erase(it);
    return true;
}

ZynDtdBuilder::Content ZynDtdBuilder::contentOf(const ElementType& element) {
    Content c;
    c.children = element.children_;
    c.inclusions = element.inclusions_;
    c.exclusions = element.exclusions_;
    c.text = element.text_;
    c.empty = element.empty_;
    c.rawText = element.rawText_;
    return c;
}

// Keeps the flags consistent: empty overrides the other two, and raw text implies text. For
// example {text=false, rawText=true} gives text_ = true, while adding empty=true turns both off.
void ZynDtdBuilder::setContent(ElementType& element, Content content) {
    element.empty_ = content.empty;
    element.rawText_ = !content.empty && content.rawText;
    element.text_ = !content.empty && (content.text || content.rawText);
    // Such an element can hold no child elements, so both lists of allowed names are dropped; the
    // exclusions are kept.
    if (content.empty || content.rawText) {
        content.children.clear();
        content.inclusions.clear();
    }
    element.children_ = std::move(content.children);
    element.inclusions_ = std::move(content.inclusions);
    element.exclusions_ = std::move(content.exclusions);
}

void ZynDtdBuilder::setTags(ElementType& element, bool startOmissible, bool endOmissible) {
    element.startOmissible_ = startOmissible;
    element.endOmissible_ = endOmissible;
}

std::unique_ptr<DocumentType> ZynDtdBuilder::finish(bool builtIn) {
    DocumentType& type = *type_;
    type.builtIn_ = builtIn;
    // A renamed element may have met another of its new name: the later one stands.
    auto& all = type.elements_;
    for (size_t i = 0; i < all.size(); ++i) {
        for (size_t j = i + 1; j < all.size(); ++j) {
            if (zyndtd::equalsNoCase(all[i]->name_, all[j]->name_)) {
                all.erase(all.begin() + static_cast<std::ptrdiff_t>(i));
                // The next element has moved into slot i, so it is looked at again. With [A, B,
                // a], A is erased at i = 0; the unsigned index wraps and ++i brings it back to 0,
                // now B.
                --i;
                break;
            }
        }
    }
    type.order_.clear();
    for (auto& element : type.elements_) type.order_.push_back(element.get());
    // Filled after duplicates are gone, so no two entries of the sorted index compare equal.
    type.index_ = type.order_;
    std::sort(type.index_.begin(), type.index_.end(), [](const ElementType* a, const ElementType* b) {
        return zyndtd::compareNoCase(a->getName(), b->getName()) < 0;
    });
    // Asks the type itself, so order_ and index_ have to be filled before the filtering below
    // starts.
    auto declared = [&](const std::u16string& name) { return type.getElementType(name) != nullptr; };
    for (auto& element : type.elements_) {
        auto& kids = element->children_;
        kids.erase(std::remove_if(kids.begin(), kids.end(), [&](const auto& n) { return !declared(n); }),
                   kids.end());
        auto& incl = element->inclusions_;
        incl.erase(std::remove_if(incl.begin(), incl.end(), [&](const auto& n) { return !declared(n); }),
                   incl.end());
        element->reindex();
    }
    // The pool points at attribute types owned by the type that is about to leave.
    pool_.clear();
    return std::move(type_);
}
