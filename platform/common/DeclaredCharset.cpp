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

// The Encoding Standard's labels of the charsets the converter does not read (those it
// reads are CodeConv's names), in lower case.
constexpr std::u16string_view kOtherLabels[] = {
    u"866", u"cp866", u"csibm866", u"ibm866",
    u"csisolatin2", u"iso-8859-2", u"iso-ir-101", u"iso8859-2", u"iso88592", u"iso_8859-2", u"iso_8859-2:1987", u"l2",
    u"latin2",
    u"csisolatin3", u"iso-8859-3", u"iso-ir-109", u"iso8859-3", u"iso88593", u"iso_8859-3", u"iso_8859-3:1988", u"l3",
    u"latin3",
    u"csisolatin4", u"iso-8859-4", u"iso-ir-110", u"iso8859-4", u"iso88594", u"iso_8859-4", u"iso_8859-4:1988", u"l4",
    u"latin4",
    u"csisolatincyrillic", u"cyrillic", u"iso-8859-5", u"iso-ir-144", u"iso8859-5", u"iso88595", u"iso_8859-5",
    u"iso_8859-5:1988",
    u"arabic", u"asmo-708", u"csiso88596e", u"csiso88596i", u"csisolatinarabic", u"ecma-114", u"iso-8859-6",
    u"iso-8859-6-e", u"iso-8859-6-i", u"iso-ir-127", u"iso8859-6", u"iso88596", u"iso_8859-6", u"iso_8859-6:1987",
    u"csisolatingreek", u"ecma-118", u"elot_928", u"greek", u"greek8", u"iso-8859-7", u"iso-ir-126", u"iso8859-7",
    u"iso88597", u"iso_8859-7", u"iso_8859-7:1987", u"sun_eu_greek",
    u"csiso88598e", u"csisolatinhebrew", u"hebrew", u"iso-8859-8", u"iso-8859-8-e", u"iso-ir-138", u"iso8859-8",
    u"iso88598", u"iso_8859-8", u"iso_8859-8:1988", u"visual", u"csiso88598i", u"iso-8859-8-i", u"logical",
    u"csisolatin6", u"iso-8859-10", u"iso-ir-157", u"iso8859-10", u"iso885910", u"l6", u"latin6",
    u"iso-8859-13", u"iso8859-13", u"iso885913", u"iso-8859-14", u"iso8859-14", u"iso885914",
    u"csisolatin9", u"iso-8859-15", u"iso8859-15", u"iso885915", u"iso_8859-15", u"l9", u"iso-8859-16",
    u"cskoi8r", u"koi", u"koi8", u"koi8-r", u"koi8_r", u"koi8-ru", u"koi8-u",
    u"csmacintosh", u"mac", u"macintosh", u"x-mac-roman", u"x-mac-cyrillic", u"x-mac-ukrainian",
    u"dos-874", u"iso-8859-11", u"iso8859-11", u"iso885911", u"tis-620", u"windows-874",
    u"cp1250", u"windows-1250", u"x-cp1250", u"cp1251", u"windows-1251", u"x-cp1251",
    u"cp1253", u"windows-1253", u"x-cp1253",
    u"cp1254", u"csisolatin5", u"iso-8859-9", u"iso-ir-148", u"iso8859-9", u"iso88599", u"iso_8859-9",
    u"iso_8859-9:1989", u"l5", u"latin5", u"windows-1254", u"x-cp1254",
    u"cp1255", u"windows-1255", u"x-cp1255", u"cp1256", u"windows-1256", u"x-cp1256",
    u"cp1257", u"windows-1257", u"x-cp1257", u"cp1258", u"windows-1258", u"x-cp1258",
    u"big5", u"big5-hkscs", u"cn-big5", u"csbig5", u"x-x-big5",
    u"cseuckr", u"csksc56011987", u"euc-kr", u"iso-ir-149", u"korean", u"ks_c_5601-1987", u"ks_c_5601-1989",
    u"ksc5601", u"ksc_5601", u"windows-949",
    u"csiso2022kr", u"hz-gb-2312", u"iso-2022-cn", u"iso-2022-cn-ext", u"iso-2022-kr", u"replacement",
    u"x-user-defined",
};

}  // namespace

bool ZynDeclaredCharset::knownLabel(std::u16string_view name) {
    // Browsers take the label without the white space around it, in any case.
    while (!name.empty() && isBlank(name.front())) name.remove_prefix(1);
    while (!name.empty() && isBlank(name.back())) name.remove_suffix(1);
    if (name.empty() || name.size() > 32) return false;
    if (CodeConv::CharsetName(std::u16string(name).c_str()) != 0) return true;
    std::u16string lower(name);
    for (char16_t& c : lower) c = lowerAscii(c);
    return std::find(std::begin(kOtherLabels), std::end(kOtherLabels), lower) != std::end(kOtherLabels);
}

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
    const bool contentTypeCounts = knownLabel(contentType), charsetMetaCounts = knownLabel(charsetMeta);
    if (contentTypeCounts && charsetMetaCounts) return charsetMetaFirst ? CHARSET_META : CONTENT_TYPE_META;
    if (contentTypeCounts) return CONTENT_TYPE_META;
    if (charsetMetaCounts) return CHARSET_META;
    if (xmlDeclaration && (xmlEncoding.empty() || knownLabel(xmlEncoding))) return XML_DECLARATION;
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
        if (!knownLabel(*named)) continue;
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
            std::u16string name = valueAfter(head, "charset", charset, end);
            // A META naming a label browsers do not know is passed over, as they pass it.
            if (!knownLabel(name)) name.clear();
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
    // The bytes are looked through once for it and for the evidence below.
    const ZynCharsetDetector::ByteSurvey survey = ZynCharsetDetector::survey(bytes, length);
    if (survey.binary) return true;
    const int bom = ZynCharsetDetector::bomCharset(bytes, length, nullptr);
    if (bom) return bom != declared;
    // Escapes in 7-bit bytes, which every other charset reads too, and well-formed UTF-8
    // beyond ASCII, which bytes of another charset hardly ever are, outweigh any name (the
    // content is then what detection finds).
    for (int plain : {CodeConv::CHARSET_UTF8, CodeConv::CHARSET_ISO2022JP})
        if (declared != plain && ZynCharsetDetector::plainlyIn(bytes, length, plain, &survey)) return true;
    // Mostly kana and common kanji outweigh only a declared windows-1252, which every byte
    // fits: fitting the bytes of another legacy charset is evidence of its own.
    if (declared != CodeConv::CHARSET_WINDOWS1252) return false;
    const int found = find();
    return found != declared && CodeConv::IsCharsetCode(found) &&
           ZynCharsetDetector::plainlyIn(bytes, length, found, &survey);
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
    const ZynCharsetDetector::ByteSurvey survey = ZynCharsetDetector::survey(bytes, length);
    if (survey.binary || ZynCharsetDetector::bomCharset(bytes, length, nullptr)) return find();
    for (int plain : {CodeConv::CHARSET_UTF8, CodeConv::CHARSET_ISO2022JP})
        if (ZynCharsetDetector::plainlyIn(bytes, length, plain, &survey)) return find();
    const bool ascii = survey.firstNonAscii == length && survey.firstEscape == length;
    return ascii ? CodeConv::CHARSET_ASCII : CodeConv::CHARSET_NONE;
}
