// The CSS properties the library knows by number, whether each is inherited, and which
// property takes the place of a presentational HTML attribute (BGCOLOR, ALIGN, ...).
#pragma once

#include <string>
#include <string_view>

namespace zyncss {

// Property ids (0: a property the library has no number for; it is still stored and looked
// up by name). The numbers are the library's own and stable.
enum CssPropertyId {
    CSSPROP_UNKNOWN = 0,
    CSSPROP_COLOR = 1,
    CSSPROP_FONT = 2,
    CSSPROP_FONT_FAMILY = 3,
    CSSPROP_FONT_SIZE = 4,
    CSSPROP_FONT_STYLE = 5,
    CSSPROP_FONT_VARIANT = 6,
    CSSPROP_FONT_WEIGHT = 7,
    CSSPROP_BACKGROUND = 8,
    CSSPROP_BACKGROUND_ATTACHMENT = 9,
    CSSPROP_BACKGROUND_COLOR = 10,
    CSSPROP_BACKGROUND_IMAGE = 11,
    CSSPROP_BACKGROUND_POSITION = 12,
    CSSPROP_BACKGROUND_REPEAT = 13,
    CSSPROP_POSITION = 61,
    CSSPROP_LEFT = 65,
    CSSPROP_TOP = 62,
    CSSPROP_WIDTH = 55,
    CSSPROP_HEIGHT = 56,
    CSSPROP_Z_INDEX = 66,
};

// The id of a property name (ASCII case ignored), CSSPROP_UNKNOWN when it has none.
int propertyId(std::u16string_view name);
// The name of an id in lower case; empty for an unknown id.
std::u16string propertyName(int id);
// Inherited properties pass from a parent to its children (color, font-*, text-align, ...).
bool isInheritedProperty(std::u16string_view name);
// The property that stands for a presentational attribute of an element ("td", "BGCOLOR"
// gives "background-color"); empty when there is none.
std::u16string overwritePropertyFor(std::u16string_view elementName, std::u16string_view attribute);

}  // namespace zyncss
