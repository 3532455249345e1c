/*
 * Answers questions about CSS properties from one constant table that holds name, number and
 * inheritance side by side. Lookups by name go through a hash map built over the table on first
 * use, while the way back from number to name walks the table itself. Names are lower-cased before
 * they are compared, so callers may pass them as the page wrote them. The mapping from HTML
 * attributes to properties stands apart from the table and is a plain chain of cases.
 */
#include "platform/css/CssProperties.h"

#include "platform/css/CssTokenizer.h"

#include <unordered_map>

namespace zyncss {

namespace {

// One row of the table. Names must be in lower case, because lookup lower-cases what it searches
// for and then compares exactly. Each id must belong to one row only, since propertyName stops at
// the first row that carries it.
struct PropertyInfo {
    const char16_t* name;
    int id;
    // Shorthands carry a flag of their own, as "font" (true) and "border" (false) do; it is not
    // worked out from their longhands.
    bool inherited;
};

// CSS 2.1 properties, then a few later ones that pages commonly carry.
const PropertyInfo kProperties[] = {
    {u"color", 1, true},
    {u"font", 2, true},
    {u"font-family", 3, true},
    {u"font-size", 4, true},
    {u"font-style", 5, true},
    {u"font-variant", 6, true},
    {u"font-weight", 7, true},
    {u"background", 8, false},
    {u"background-attachment", 9, false},
    {u"background-color", 10, false},
    {u"background-image", 11, false},
    {u"background-position", 12, false},
    {u"background-repeat", 13, false},
    {u"text-align", 14, true},
    {u"text-decoration", 15, false},
    {u"text-indent", 16, true},
    {u"text-transform", 17, true},
    {u"letter-spacing", 18, true},
    {u"word-spacing", 19, true},
    {u"line-height", 20, true},
    {u"vertical-align", 21, false},
    {u"white-space", 22, true},
    {u"direction", 23, true},
    {u"unicode-bidi", 24, false},
    {u"margin", 25, false},
    {u"margin-top", 26, false},
    {u"margin-right", 27, false},
    {u"margin-bottom", 28, false},
    {u"margin-left", 29, false},
    {u"padding", 30, false},
    {u"padding-top", 31, false},
    {u"padding-right", 32, false},
    {u"padding-bottom", 33, false},
    {u"padding-left", 34, false},
    {u"border", 35, false},
    {u"border-top", 36, false},
    {u"border-right", 37, false},
    {u"border-bottom", 38, false},
    {u"border-left", 39, false},
    {u"border-color", 40, false},
    {u"border-top-color", 41, false},
    {u"border-right-color", 42, false},
    {u"border-bottom-color", 43, false},
    {u"border-left-color", 44, false},
    {u"border-style", 45, false},
    {u"border-top-style", 46, false},
    {u"border-right-style", 47, false},
    {u"border-bottom-style", 48, false},
    {u"border-left-style", 49, false},
    {u"border-width", 50, false},
    {u"border-top-width", 51, false},
    {u"border-right-width", 52, false},
    {u"border-bottom-width", 53, false},
    {u"border-left-width", 54, false},
    {u"width", 55, false},
    {u"height", 56, false},
    {u"min-width", 57, false},
    {u"max-width", 58, false},
    {u"min-height", 59, false},
    {u"max-height", 60, false},
    {u"position", 61, false},
    {u"top", 62, false},
    {u"right", 63, false},
    {u"bottom", 64, false},
    {u"left", 65, false},
    {u"z-index", 66, false},
    {u"float", 67, false},
    {u"clear", 68, false},
    {u"display", 69, false},
    {u"visibility", 70, true},
    {u"overflow", 71, false},
    {u"clip", 72, false},
    {u"list-style", 73, true},
    {u"list-style-type", 74, true},
    {u"list-style-image", 75, true},
    {u"list-style-position", 76, true},
    {u"table-layout", 77, false},
    {u"border-collapse", 78, true},
    {u"border-spacing", 79, true},
    {u"caption-side", 80, true},
    {u"empty-cells", 81, true},
    {u"cursor", 82, true},
    {u"outline", 83, false},
    {u"outline-color", 84, false},
    {u"outline-style", 85, false},
    {u"outline-width", 86, false},
    {u"content", 87, false},
    {u"quotes", 88, true},
    {u"counter-increment", 89, false},
    {u"counter-reset", 90, false},
    {u"page-break-before", 91, false},
    {u"page-break-after", 92, false},
    {u"page-break-inside", 93, false},
    {u"orphans", 94, true},
    {u"widows", 95, true},
    {u"azimuth", 96, true},
    {u"cue", 97, false},
    {u"cue-after", 98, false},
    {u"cue-before", 99, false},
    {u"elevation", 100, true},
    {u"pause", 101, false},
    {u"pause-after", 102, false},
    {u"pause-before", 103, false},
    {u"pitch", 104, true},
    {u"pitch-range", 105, true},
    {u"play-during", 106, false},
    {u"richness", 107, true},
    {u"speak", 108, true},
    {u"speak-header", 109, true},
    {u"speak-numeral", 110, true},
    {u"speak-punctuation", 111, true},
    {u"speech-rate", 112, true},
    {u"stress", 113, true},
    {u"voice-family", 114, true},
    {u"volume", 115, true},
    {u"opacity", 116, false},
    {u"border-radius", 117, false},
    {u"box-shadow", 118, false},
    {u"text-shadow", 119, true},
    {u"box-sizing", 120, false},
    {u"src", 121, false},
    {u"size", 122, false},
    {u"marks", 123, false},
    {u"page", 124, false},
};

// The map is filled once, on the first call, and C++ makes that initialization happen once even
// when threads race for it. Its values point into kProperties, which lives as long as the program,
// so the pointers handed out stay valid.
const std::unordered_map<std::u16string, const PropertyInfo*>& byName() {
    static const std::unordered_map<std::u16string, const PropertyInfo*> map = [] {
        std::unordered_map<std::u16string, const PropertyInfo*> m;
        for (const auto& p : kProperties) m[p.name] = &p;
        return m;
    }();
    return map;
}

// Null for a name without a row; the callers turn that into CSSPROP_UNKNOWN or false.
const PropertyInfo* lookup(std::u16string_view name) {
    const auto& map = byName();
    auto it = map.find(toLowerAscii(name));
    return it == map.end() ? nullptr : it->second;
}

// Compares exactly, so both the name and the list must already be in lower case.
bool oneOf(std::u16string_view name, std::initializer_list<const char16_t*> names) {
    for (const char16_t* n : names)
        if (name == n) return true;
    return false;
}

}  // namespace

int propertyId(std::u16string_view name) {
    const PropertyInfo* p = lookup(name);
    return p ? p->id : CSSPROP_UNKNOWN;
}

// CSSPROP_UNKNOWN (0) has no row, so it gives an empty name like any other number outside the
// table.
std::u16string propertyName(int id) {
    for (const auto& p : kProperties)
        if (p.id == id) return p.name;
    return {};
}

// A property without a row counts as not inherited.
bool isInheritedProperty(std::u16string_view name) {
    const PropertyInfo* p = lookup(name);
    return p && p->inherited;
}

// Only the property's name is given; turning the attribute's value into a CSS value is left to the
// caller. The element matters where one attribute means different things: ALIGN on "img" gives
// "float", on "caption" "caption-side" and on "p" "text-align". Where an attribute is tied to
// certain elements, other elements get an empty string, so COLOR on "td" gives nothing.
std::u16string overwritePropertyFor(std::u16string_view elementName, std::u16string_view attribute) {
    const std::u16string e = toLowerAscii(elementName);
    const std::u16string a = toLowerAscii(attribute);
    if (a == u"bgcolor") return u"background-color";
    if (a == u"background") return u"background-image";
    if (a == u"text") return e == u"body" ? u"color" : u"";
    if (a == u"color") return oneOf(e, {u"font", u"basefont", u"hr"}) ? u"color" : u"";
    if (a == u"face") return oneOf(e, {u"font", u"basefont"}) ? u"font-family" : u"";
    if (a == u"size") return oneOf(e, {u"font", u"basefont"}) ? u"font-size" : u"";
    if (a == u"align") {
        // These boxes are moved to a side by ALIGN; their content is not aligned by it.
        if (oneOf(e, {u"img", u"object", u"applet", u"iframe", u"table", u"embed"})) return u"float";
        if (e == u"caption") return u"caption-side";
        return u"text-align";
    }
    // VALIGN, WIDTH and HEIGHT, like BGCOLOR and BACKGROUND above, are answered without looking at
    // the element.
    if (a == u"valign") return u"vertical-align";
    if (a == u"width") return u"width";
    if (a == u"height") return u"height";
    if (a == u"border") return oneOf(e, {u"table", u"img", u"object"}) ? u"border-width" : u"";
    if (a == u"nowrap") return oneOf(e, {u"td", u"th"}) ? u"white-space" : u"";
    if (a == u"clear") return e == u"br" ? u"clear" : u"";
    if (a == u"cellspacing") return e == u"table" ? u"border-spacing" : u"";
    if (a == u"type") return oneOf(e, {u"ol", u"ul", u"li"}) ? u"list-style-type" : u"";
    return {};
}

}  // namespace zyncss
