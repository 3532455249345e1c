// Attributes that hold a list of URLs: the ARCHIVE of an OBJECT, the PING of a link and the
// PROFILE of a HEAD (URLs separated by blanks), a SRCSET or a LINK's IMAGESRCSET (image
// candidates separated by commas, each a URL followed by its width or density), and the
// CONTENT of a refresh META, which holds one URL after its time ("0; URL=next.html"). The scan records each URL of the list on its own; the writer puts each new URL
// back in its place, the separators and descriptors as they were.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zynlinks {

// Where one URL of a list stands: [begin, end).
struct UrlSpan {
    std::size_t begin = 0;
    std::size_t end = 0;
};

// The attribute (by name, ignoring case) holds a list of URLs.
bool isUrlListAttribute(std::u16string_view name);
// The URLs of the attribute's value, in order.
std::vector<UrlSpan> urlListSpans(std::u16string_view name, std::u16string_view value);
// The value with its index-th URL replaced by url; the value as it was when there is none.
std::u16string replaceListUrl(std::u16string_view name, std::u16string_view value, int index,
                              std::u16string_view url);

}  // namespace zynlinks
