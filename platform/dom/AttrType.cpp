/*
 * Holds the declaration of one attribute and checks values against it. The constructor stores what
 * it is given, and allowsValue later tests a value against the stored list, with isRgbColour
 * covering the colour entry. The two data type functions translate between names and numbers
 * through one shared table.
 */
#include "platform/dom/AttrType.h"

#include "platform/dom/dtd/NameCompare.h"

#include <array>
#include <utility>

namespace {

// The position of a name is its DataType number, for example "uri" at 10 for TYPE_URI, so the
// order must follow the enum and a new type needs its name at the same index.
constexpr std::array<std::u16string_view, 26> kTypeNames = {
    u"cdata",   u"enumerated", u"boolean",     u"id",           u"idref",     u"idrefs",
    u"name",    u"nmtoken",    u"number",      u"text",         u"uri",       u"color",
    u"length",  u"multilength", u"pixels",     u"charset",      u"contenttype", u"languagecode",
    u"character", u"script",   u"stylesheet",  u"datetime",     u"mediadesc", u"linktypes",
    u"frametarget", u"coords",
};

bool isHexDigit(char16_t c) {
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

}  // namespace

AttrType::AttrType(std::u16string name, int dataType, std::vector<std::u16string> values,
                   bool required)
    : name_(std::move(name)), dataType_(dataType), values_(std::move(values)), required_(required) {}

bool AttrType::isRgbColour(std::u16string_view value) {
    // The length test admits "#FF8000" and refuses the short form "#F80".
    if (value.size() != 7 || value[0] != u'#') return false;
    for (size_t i = 1; i < value.size(); ++i) {
        if (!isHexDigit(value[i])) return false;
    }
    return true;
}

bool AttrType::allowsValue(std::u16string_view value) const {
    if (values_.empty()) return true;
    for (const std::u16string& entry : values_) {
        // Empty entries match nothing, so an empty value is refused whenever the list has entries.
        if (entry.empty()) continue;
        if (zyndtd::equalsNoCase(entry, u"_rgb") && isRgbColour(value)) return true;
        if (zyndtd::equalsNoCase(entry, value)) return true;
    }
    return false;
}

int AttrType::dataTypeFromName(std::u16string_view name) {
    for (size_t i = 0; i < kTypeNames.size(); ++i) {
        if (zyndtd::equalsNoCase(kTypeNames[i], name)) return static_cast<int>(i);
    }
    return -1;
}

std::u16string_view AttrType::dataTypeName(int dataType) {
    if (dataType < 0 || dataType >= static_cast<int>(kTypeNames.size())) return {};
    return kTypeNames[static_cast<size_t>(dataType)];
}
