// A small reader of inline style text ("position: absolute; float: left") for the flags the
// tree keeps on elements; the CSS library does the real work on styles.
#pragma once

#include <string>
#include <string_view>

// The value of the last declaration of `property` in the style text (trimmed, without
// !important), empty when there is none. Property names are matched ignoring case.
std::u16string zynStyleValue(std::u16string_view style, std::u16string_view property);
// Whether that value equals `value`, ignoring case.
bool zynStyleValueIs(std::u16string_view style, std::u16string_view property, std::u16string_view value);
