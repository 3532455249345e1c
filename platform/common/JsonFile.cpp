/*
 * Finds the string values of a JSON text and gives each an offset, a decoded value and a key path.
 * parse() records every value in found_; choose() then builds the item list from it by the
 * registered selectors. Registering a path later runs choose() again on the same found_, so the
 * text is not walked twice. items_ and itemPaths_ run in parallel: one index serves both.
 */
#include "platform/common/JsonFile.h"

#include "platform/common/CodeConv.h"

#include <nlohmann/json.hpp>

namespace {

// The value of one JSON string token (quotes included), decoded by the JSON parser itself.
bool decodeToken(const std::u16string& token, CString& value) {
    const std::string utf8 = zynUtf16ToUtf8(token);
    // With exceptions switched off, a bad token gives a discarded value instead of a throw.
    nlohmann::json j = nlohmann::json::parse(utf8, nullptr, false);
    if (j.is_discarded() || !j.is_string()) return false;
    value = CString::fromUtf8(j.get_ref<const std::string&>());
    return true;
}

bool isBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; }

}  // namespace

CZynJsonFile::CZynJsonFile() = default;
CZynJsonFile::~CZynJsonFile() = default;

int CZynJsonFile::charsetOf(const std::string& /*bytes*/) const { return CodeConv::CHARSET_UTF8; }

bool CZynJsonFile::parse(const std::u16string& text, const std::string& bytes) {
    found_.clear();
    std::size_t skip = 0;
    if (bytes.size() >= 3 && static_cast<unsigned char>(bytes[0]) == 0xEF &&
        static_cast<unsigned char>(bytes[1]) == 0xBB && static_cast<unsigned char>(bytes[2]) == 0xBF)
        skip = 3;
    // Validity is judged on the raw bytes, but the walk below runs over text, so the offsets it
    // stores count UTF-16 units, not bytes.
    if (!nlohmann::json::accept(bytes.begin() + static_cast<std::ptrdiff_t>(skip), bytes.end()))
        return false;

    // The text is valid JSON: walk its tokens and note where each string value stands.
    struct Frame {
        bool object = false;
        bool expectKey = false;
        std::u16string key;
    };
    std::vector<Frame> stack;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (isBlank(c)) continue;
        if (c == u'{' || c == u'[') {
            stack.push_back(Frame{c == u'{', c == u'{', {}});
        } else if (c == u'}' || c == u']') {
            if (!stack.empty()) stack.pop_back();
        } else if (c == u',') {
            // A comma in an object announces a key; in an array it announces another value, so the
            // flag stays false there.
            if (!stack.empty() && stack.back().object) stack.back().expectKey = true;
        } else if (c == u'"') {
            // An escape is skipped as a pair, so the quote in \" does not end the token.
            std::size_t end = i + 1;
            while (end < text.size() && text[end] != u'"') end += text[end] == u'\\' ? 2 : 1;
            if (end >= text.size()) return false;
            const std::u16string token = text.substr(i, end - i + 1);
            CString value;
            if (!decodeToken(token, value)) return false;
            if (!stack.empty() && stack.back().object && stack.back().expectKey) {
                stack.back().key = value.str();
                stack.back().expectKey = false;
            } else {
                // In {"a":[{"b":"x"}]} the frames are object, array, object with the keys a, none
                // and b; the array is passed over and x gets "a/b".
                std::u16string path;
                for (const Frame& f : stack) {
                    if (!f.object) continue;
                    if (!path.empty()) path += u'/';
                    path += f.key;
                }
                Found f;
                f.item.start = i;
                f.item.length = token.size();
                f.item.value = value;
                f.item.current = value;
                f.item.quote = u'"';
                f.path = std::move(path);
                found_.push_back(std::move(f));
            }
            i = end;
        }
        // ':' and the letters of numbers, true, false and null need nothing.
    }
    choose();
    return true;
}

bool CZynJsonFile::selected(const std::u16string& path) const {
    if (selectors_.empty()) return true;
    for (const Selector& s : selectors_) {
        if (path == s.path) return true;
        // The slash test keeps to whole keys: "items" takes "items/url" but not "items2/url".
        if (s.below && path.size() > s.path.size() && path.compare(0, s.path.size(), s.path) == 0 &&
            path[s.path.size()] == u'/')
            return true;
    }
    return false;
}

void CZynJsonFile::choose() {
    // Values stored so far follow their items by place.
    std::vector<Item> kept;
    // Old items are matched by start offset, which is unique within one text. An item that a
    // narrower choice dropped loses its stored value and comes back with the one read from the
    // text.
    kept.swap(items_);
    itemPaths_.clear();
    for (const Found& f : found_) {
        if (!selected(f.path)) continue;
        Item item = f.item;
        for (const Item& k : kept)
            if (k.start == item.start) item.current = k.current;
        items_.push_back(std::move(item));
        itemPaths_.push_back(f.path);
    }
}

void CZynJsonFile::addJsonItem(const CString& path, bool below) {
    selectors_.push_back(Selector{path.str(), below});
    choose();
}

CString CZynJsonFile::getItemPath(int index) const {
    if (index < 0 || index >= static_cast<int>(itemPaths_.size())) return CString();
    return CString(itemPaths_[static_cast<std::size_t>(index)]);
}

// The result includes the surrounding quotes, matching item.length, which counts them too.
std::u16string CZynJsonFile::encodeValue(const Item& /*item*/, const CString& value) const {
    // The serializer escapes quotes, backslashes and control characters as JSON asks.
    return zynUtf8ToUtf16(nlohmann::json(value.toUtf8()).dump());
}
