// The HTML clipboard format read within its own offsets.
#include "platform/common/ZynMimeUtility.h"

#include <optional>
#include <string>

namespace {

// The value of header line `name` ("Name:value" up to the line end) among the lines before
// the first "<"; nullopt when absent.
std::optional<std::string_view> headerValue(std::string_view data, std::string_view name) {
    // Stopping at the first "<" keeps text inside the HTML that looks like a header line from
    // being read as one. Without a "<" the whole data is searched.
    const std::size_t headerEnd = std::min(data.find('<'), data.size());
    std::size_t at = 0;
    while (at < headerEnd) {
        std::size_t end = data.find_first_of("\r\n", at);
        if (end == std::string_view::npos || end > headerEnd) end = headerEnd;
        std::string_view line = data.substr(at, end - at);
        if (line.size() > name.size() && line.substr(0, name.size()) == name && line[name.size()] == ':')
            return line.substr(name.size() + 1);
        // After "\r\n" this lands on the "\n" and gives an empty line, which cannot match a name,
        // so either style of line end works.
        at = end + 1;
    }
    return std::nullopt;
}

// A byte offset: optional sign, digits only, at most 10 of them. -1 stands for "none".
bool parseOffset(std::string_view text, long long& out) {
    bool negative = false;
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    // Ten digits at most keep v far inside the range of long long; leading zeros count, so
    // "0000000105" just fits.
    if (i == text.size() || text.size() - i > 10) return false;
    long long v = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        v = v * 10 + (text[i] - '0');
    }
    out = negative ? -v : v;
    return true;
}

// An absent optional offset reads as -1, the same as one written "-1". An offset that is present
// but malformed fails even when it is optional.
bool offsetOf(std::string_view data, std::string_view name, long long& out, bool required) {
    const auto value = headerValue(data, name);
    if (!value) {
        out = -1;
        return !required;
    }
    return parseOffset(*value, out);
}

}  // namespace

bool CZynMimeUtility::getSelectedString(std::string_view data, CString& fragment, CString& sourceUrl,
                                        CString& document) {
    fragment.Empty();
    sourceUrl.Empty();
    document.Empty();
    long long startHtml = -1, endHtml = -1, startFragment = -1, endFragment = -1;
    if (!offsetOf(data, "StartFragment", startFragment, true) || !offsetOf(data, "EndFragment", endFragment, true) ||
        !offsetOf(data, "StartHTML", startHtml, false) || !offsetOf(data, "EndHTML", endHtml, false))
        return false;
    const auto size = static_cast<long long>(data.size());
    // These checks must precede the casts to size_t below, where a negative offset would turn into
    // a huge position.
    if (startFragment < 0 || endFragment < startFragment || endFragment > size) return false;
    // One HTML offset without the other is refused by the next test, not taken as "no document".
    const bool withDocument = startHtml >= 0 || endHtml >= 0;
    if (withDocument &&
        (startHtml < 0 || endHtml < startHtml || endHtml > size || startFragment < startHtml || endFragment > endHtml))
        return false;
    fragment = CString::fromUtf8(data.substr(static_cast<std::size_t>(startFragment),
                                             static_cast<std::size_t>(endFragment - startFragment)));
    if (const auto url = headerValue(data, "SourceURL")) sourceUrl = CString::fromUtf8(*url);
    if (withDocument) {
        std::string around(data.substr(static_cast<std::size_t>(startHtml),
                                       static_cast<std::size_t>(startFragment - startHtml)));
        // With StartHTML 100, StartFragment 140, EndFragment 150 and EndHTML 200 the document is
        // 40 bytes from before the fragment joined to 50 from after it.
        around += data.substr(static_cast<std::size_t>(endFragment), static_cast<std::size_t>(endHtml - endFragment));
        document = CString::fromUtf8(around);
    }
    return true;
}
