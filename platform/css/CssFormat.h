// The layout of a re-formatted style sheet: every rule starts on a line of its own, each
// declaration of a block stands on its own line indented by `indent` spaces per level, and
// the closing brace gets a line of its own. Only white space changes: every other token
// (comments, strings, url(), hacks the parser does not understand) is written as it was, and
// runs of white space between tokens become one space. Formatting formatted text changes
// nothing. The line break is the sheet's own ("\r\n" or "\n"); `newline` when it has none
// (the page's, for a sheet in a page).
#pragma once

#include <string>
#include <string_view>

namespace zyncss {

std::u16string formatSheetText(std::u16string_view text, int indent, std::u16string_view newline = u"\r\n");

}  // namespace zyncss
