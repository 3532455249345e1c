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

// The charset name that follows "charset" or "encoding" at pos (after "=" and quotes).
std::u16string valueAfter(const std::string& text, std::size_t pos, std::size_t end) {
    std::size_t i = pos;
    while (i < end && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r' || text[i] == '\n')) ++i;
    if (i >= end || text[i] != '=') return {};
    ++i;
    while (i < end && (text[i] == ' ' || text[i] == '\t' || text[i] == '"' || text[i] == '\'')) ++i;
    const std::size_t start = i;
    while (i < end && (std::isalnum(static_cast<unsigned char>(text[i])) || text[i] == '-' || text[i] == '_' ||
                       text[i] == '.' || text[i] == ':'))
        ++i;
    return std::u16string(text.begin() + static_cast<std::ptrdiff_t>(start), text.begin() + static_cast<std::ptrdiff_t>(i));
}

}  // namespace

ZynDeclaredCharset::Source ZynDeclaredCharset::source() const {
    if (bom) return BYTE_ORDER_MARK;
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
            if (encoding != std::string::npos) found.xmlEncoding = valueAfter(head, encoding + 8, end);
        }
    }
    // METAs: <meta http-equiv="Content-Type" content="...; charset=..."> or <meta charset="...">,
    // the first of each form.
    std::size_t pos = 0;
    while ((pos = findNoCase(head, "<meta", pos, head.size())) != std::string::npos) {
        const std::size_t end = head.find('>', pos);
        if (end == std::string::npos) break;
        const std::size_t charset = findNoCase(head, "charset", pos, end);
        if (charset != std::string::npos) {
            const std::u16string name = valueAfter(head, charset + 7, end);
            const bool httpEquiv = findNoCase(head, "http-equiv", pos, end) != std::string::npos;
            std::u16string& into = httpEquiv ? found.contentType : found.charsetMeta;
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
