#include "platform/common/DeclaredCharset.h"

#include "platform/common/CharsetCodec.h"
#include "platform/common/CharsetDetector.h"
#include "platform/common/CodeConv.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

namespace {

// Case-insensitive search of an ASCII word (given in lower case) in bytes.
std::size_t findNoCase(const std::string& hay, const char* needle, std::size_t from, std::size_t end) {
    const std::size_t n = std::strlen(needle);
    for (std::size_t i = from; i + n <= end; ++i) {
        std::size_t k = 0;
        while (k < n && std::tolower(static_cast<unsigned char>(hay[i + k])) == needle[k]) ++k;
        if (k == n) return i;
    }
    return std::string::npos;
}

// The charset name that follows "charset" or "encoding" at `key` in the bytes of a tag,
// which ends before `end`.
std::u16string valueAfter(const std::string& text, const char* key, std::size_t pos, std::size_t end) {
    std::u16string tag(end - pos, u'\0');
    for (std::size_t i = pos; i < end; ++i) tag[i - pos] = static_cast<unsigned char>(text[i]);
    std::size_t at = 0, length = 0;
    return ZynDeclaredCharset::findValue(tag, std::u16string(key, key + std::strlen(key)), at, length)
               ? tag.substr(at, length)
               : std::u16string();
}

char16_t lowerAscii(char16_t c) { return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c; }

bool isBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\f'; }

}  // namespace

bool ZynDeclaredCharset::findValue(std::u16string_view text, std::u16string_view key, std::size_t& at,
                                   std::size_t& length) {
    for (std::size_t pos = 0; pos + key.size() <= text.size(); ++pos) {
        std::size_t k = 0;
        while (k < key.size() && lowerAscii(text[pos + k]) == key[k]) ++k;
        if (k < key.size()) continue;
        std::size_t p = pos + key.size();
        while (p < text.size() && isBlank(text[p])) ++p;
        if (p >= text.size() || text[p] != u'=') continue;
        ++p;
        while (p < text.size() && isBlank(text[p])) ++p;
        char16_t quote = 0;
        if (p < text.size() && (text[p] == u'"' || text[p] == u'\'')) quote = text[p++];
        std::size_t end = p;
        while (end < text.size() && (quote ? text[end] != quote
                                           : !isBlank(text[end]) && text[end] != u';' && text[end] != u'?' &&
                                                 text[end] != u'>' && text[end] != u'"' && text[end] != u'\''))
            ++end;
        at = p;
        length = end - p;
        return true;
    }
    return false;
}

ZynDeclaredCharset::Source ZynDeclaredCharset::source() const {
    if (bom) return BYTE_ORDER_MARK;
    if (!contentType.empty() && !charsetMeta.empty()) return charsetMetaFirst ? CHARSET_META : CONTENT_TYPE_META;
    if (!contentType.empty()) return CONTENT_TYPE_META;
    if (!charsetMeta.empty()) return CHARSET_META;
    if (xmlDeclaration) return XML_DECLARATION;
    return NONE;
}

std::u16string ZynDeclaredCharset::name() const {
    switch (source()) {
    case BYTE_ORDER_MARK: return CodeConv::CharsetName(bom).str();
    case CONTENT_TYPE_META: return contentType;
    case CHARSET_META: return charsetMeta;
    case XML_DECLARATION: return xmlEncoding.empty() ? std::u16string(u"UTF-8") : xmlEncoding;
    default: return std::u16string();
    }
}

int ZynDeclaredCharset::charset() const {
    if (bom) return bom;
    const std::u16string named = name();
    return named.empty() ? 0 : CodeConv::CharsetName(named.c_str());
}

std::vector<int> ZynDeclaredCharset::codes() const {
    std::vector<int> found;
    const auto add = [&found](int code) {
        if (code != 0 && std::find(found.begin(), found.end(), code) == found.end()) found.push_back(code);
    };
    const auto named = [](const std::u16string& name) { return name.empty() ? 0 : CodeConv::CharsetName(name.c_str()); };
    add(charset());
    add(bom);
    add(named(charsetMetaFirst ? charsetMeta : contentType));
    add(named(charsetMetaFirst ? contentType : charsetMeta));
    if (xmlDeclaration) add(xmlEncoding.empty() ? int(CodeConv::CHARSET_UTF8) : named(xmlEncoding));
    return found;
}

int ZynDeclaredCharset::agreed() const {
    int code = bom;
    for (const std::u16string* named : {&contentType, &charsetMeta, &xmlEncoding}) {
        if (named->empty()) continue;
        const int one = CodeConv::CharsetName(named->c_str());
        if (one == 0 || (code != 0 && one != code)) return -1;
        code = one;
    }
    return code;
}

ZynDeclaredCharset ZynDeclaredCharset::ofBytes(const char* bytes, std::size_t length) {
    ZynDeclaredCharset found;
    if (!bytes || length == 0) return found;
    std::size_t bomLength = 0;
    found.bom = ZynCharsetDetector::bomCharset(bytes, length, &bomLength);
    if (found.bom == CodeConv::CHARSET_UTF16LE || found.bom == CodeConv::CHARSET_UTF16BE) return found;
    const std::string head(bytes + bomLength, std::min<std::size_t>(length - bomLength, 4096));
    // XML declaration: only at the very start (white space allowed before it).
    const std::size_t start = head.find_first_not_of(" \t\r\n");
    if (start != std::string::npos && head.compare(start, 5, "<?xml") == 0 && start + 5 < head.size() &&
        std::isspace(static_cast<unsigned char>(head[start + 5]))) {
        const std::size_t end = head.find("?>", start);
        if (end != std::string::npos) {
            found.xmlDeclaration = true;
            const std::size_t encoding = findNoCase(head, "encoding", start, end);
            if (encoding != std::string::npos) found.xmlEncoding = valueAfter(head, "encoding", encoding, end);
        }
    }
    // METAs: <meta http-equiv="Content-Type" content="...; charset=..."> or <meta charset="...">,
    // the first of each form, and which of them comes first.
    std::size_t pos = 0;
    while ((pos = findNoCase(head, "<meta", pos, head.size())) != std::string::npos) {
        const std::size_t end = head.find('>', pos);
        if (end == std::string::npos) break;
        const std::size_t charset = findNoCase(head, "charset", pos, end);
        if (charset != std::string::npos) {
            const std::u16string name = valueAfter(head, "charset", charset, end);
            const bool httpEquiv = findNoCase(head, "http-equiv", pos, end) != std::string::npos;
            std::u16string& into = httpEquiv ? found.contentType : found.charsetMeta;
            if (!name.empty() && found.contentType.empty() && found.charsetMeta.empty()) found.charsetMetaFirst = !httpEquiv;
            if (into.empty()) into = name;
        }
        pos = end;
    }
    return found;
}

bool ZynDeclaredCharset::givesWay(const char* bytes, std::size_t length, int declared, int found) {
    return givesWay(bytes, length, declared, [found] { return found; });
}

bool ZynDeclaredCharset::givesWay(const char* bytes, std::size_t length, int declared,
                                  const std::function<int()>& find) {
    // Bytes of an ASCII-compatible charset are no UTF-16 text, whatever they say.
    if (declared == CodeConv::CHARSET_UTF16LE || declared == CodeConv::CHARSET_UTF16BE)
        return ZynCharsetDetector::bomCharset(bytes, length, nullptr) != declared;
    // What binary data holds is no declaration; windows-1252 would read every byte of it.
    if (ZynCharsetDetector::looksBinary(bytes, length)) return true;
    const int bom = ZynCharsetDetector::bomCharset(bytes, length, nullptr);
    if (bom) return bom != declared;
    // Escapes in 7-bit bytes, which every other charset reads too, and well-formed UTF-8
    // beyond ASCII, which bytes of another charset hardly ever are, outweigh any name (the
    // content is then what detection finds).
    for (int plain : {CodeConv::CHARSET_UTF8, CodeConv::CHARSET_ISO2022JP})
        if (declared != plain && ZynCharsetDetector::plainlyIn(bytes, length, plain)) return true;
    // Mostly kana and common kanji outweigh only a declared windows-1252, which every byte
    // fits: fitting the bytes of another legacy charset is evidence of its own.
    if (declared != CodeConv::CHARSET_WINDOWS1252) return false;
    const int found = find();
    return found != declared && CodeConv::IsCharsetCode(found) && ZynCharsetDetector::plainlyIn(bytes, length, found);
}

int ZynDeclaredCharset::settle(const char* bytes, std::size_t length, int declared, int found) {
    return settle(bytes, length, declared, [found] { return found; });
}

int ZynDeclaredCharset::settle(const char* bytes, std::size_t length, int declared, const std::function<int()>& find) {
    if (!CodeConv::IsCharsetCode(declared) || !bytes) return find();
    if (givesWay(bytes, length, declared, find)) return find();
    std::size_t bomLength = 0;
    if (ZynCharsetDetector::bomCharset(bytes, length, &bomLength) != declared) bomLength = 0;
    std::u16string text;
    int invalid = 0;
    if (!ZynCharsetCodec::decode(declared, bytes + bomLength, length - bomLength, text, &invalid, true)) return find();
    return CodeConv::FewIllFormed(invalid, static_cast<unsigned long>(length)) ? declared : find();
}

int ZynDeclaredCharset::settleUnread(const char* bytes, std::size_t length, const std::function<int()>& find) {
    if (!bytes || length == 0) return find();
    if (ZynCharsetDetector::looksBinary(bytes, length) || ZynCharsetDetector::bomCharset(bytes, length, nullptr))
        return find();
    for (int plain : {CodeConv::CHARSET_UTF8, CodeConv::CHARSET_ISO2022JP})
        if (ZynCharsetDetector::plainlyIn(bytes, length, plain)) return find();
    const bool ascii = std::none_of(bytes, bytes + length, [](char c) {
        return static_cast<unsigned char>(c) >= 0x80 || c == 0x1B;
    });
    return ascii ? CodeConv::CHARSET_ASCII : CodeConv::CHARSET_NONE;
}
