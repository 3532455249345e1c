// Media lists: which ones the editor's view counts. The view is a screen, so a list counts
// when it is empty or names "all" or "screen" (a media query counts by its media type;
// "only" is ignored, "not" turns the query round).
#pragma once

#include <string_view>

namespace zyncss {

bool mediaApplies(std::u16string_view mediaList);

}  // namespace zyncss
