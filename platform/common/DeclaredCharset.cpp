#include "platform/common/DeclaredCharset.h"

#include "platform/common/CharsetCodec.h"
#include "platform/common/CharsetDetector.h"
#include "platform/common/CodeConv.h"
#include "platform/common/IcuData.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <iterator>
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
// reads are CodeConv's names), in lower case and apart by a space, after the name iconv
// knows the charset by and the ICU converter that reads its bytes as browsers read them
// (EUC-KR is windows-949, Big5 takes HKSCS, TIS-620 is windows-874, ISO-8859-9 is
// windows-1254); null where ICU has none, or where browsers read nothing of the page (the
// "replacement" charsets) or every byte (x-user-defined).
struct OtherCharset {
    const char* name;
    const char* icuName;
    std::u16string_view labels;
};

constexpr OtherCharset kOtherCharsets[] = {
    {"IBM866", "ibm-866", u"866 cp866 csibm866 ibm866"},
    {"ISO-8859-2", "ISO-8859-2", u"csisolatin2 iso-8859-2 iso-ir-101 iso8859-2 iso88592 iso_8859-2 iso_8859-2:1987 "
                                 u"l2 latin2"},
    {"ISO-8859-3", "ISO-8859-3", u"csisolatin3 iso-8859-3 iso-ir-109 iso8859-3 iso88593 iso_8859-3 iso_8859-3:1988 "
                                 u"l3 latin3"},
    {"ISO-8859-4", "ISO-8859-4", u"csisolatin4 iso-8859-4 iso-ir-110 iso8859-4 iso88594 iso_8859-4 iso_8859-4:1988 "
                                 u"l4 latin4"},
    {"ISO-8859-5", "ISO-8859-5", u"csisolatincyrillic cyrillic iso-8859-5 iso-ir-144 iso8859-5 iso88595 iso_8859-5 "
                                 u"iso_8859-5:1988"},
    {"ISO-8859-6", "ISO-8859-6", u"arabic asmo-708 csiso88596e csiso88596i csisolatinarabic ecma-114 iso-8859-6 "
                                 u"iso-8859-6-e iso-8859-6-i iso-ir-127 iso8859-6 iso88596 iso_8859-6 "
                                 u"iso_8859-6:1987"},
    {"ISO-8859-7", "ISO-8859-7", u"csisolatingreek ecma-118 elot_928 greek greek8 iso-8859-7 iso-ir-126 iso8859-7 "
                                 u"iso88597 iso_8859-7 iso_8859-7:1987 sun_eu_greek"},
    {"ISO-8859-8", "ISO-8859-8", u"csiso88598e csisolatinhebrew hebrew iso-8859-8 iso-8859-8-e iso-ir-138 iso8859-8 "
                                 u"iso88598 iso_8859-8 iso_8859-8:1988 visual csiso88598i iso-8859-8-i logical"},
    {"ISO-8859-10", "ISO-8859-10", u"csisolatin6 iso-8859-10 iso-ir-157 iso8859-10 iso885910 l6 latin6"},
    {"ISO-8859-13", "ISO-8859-13", u"iso-8859-13 iso8859-13 iso885913"},
    {"ISO-8859-14", "ISO-8859-14", u"iso-8859-14 iso8859-14 iso885914"},
    {"ISO-8859-15", "ISO-8859-15", u"csisolatin9 iso-8859-15 iso8859-15 iso885915 iso_8859-15 l9"},
    {"ISO-8859-16", nullptr, u"iso-8859-16"},
    {"KOI8-R", "KOI8-R", u"cskoi8r koi koi8 koi8-r koi8_r"},
    {"KOI8-U", "KOI8-U", u"koi8-ru koi8-u"},
    {"MACINTOSH", "macintosh", u"csmacintosh mac macintosh x-mac-roman"},
    {"MAC-CYRILLIC", "x-mac-cyrillic", u"x-mac-cyrillic x-mac-ukrainian"},
    {"windows-874", "windows-874", u"dos-874 iso-8859-11 iso8859-11 iso885911 tis-620 windows-874"},
    {"windows-1250", "windows-1250", u"cp1250 windows-1250 x-cp1250"},
    {"windows-1251", "windows-1251", u"cp1251 windows-1251 x-cp1251"},
    {"windows-1253", "windows-1253", u"cp1253 windows-1253 x-cp1253"},
    {"windows-1254", "windows-1254", u"cp1254 csisolatin5 iso-8859-9 iso-ir-148 iso8859-9 iso88599 iso_8859-9 "
                                     u"iso_8859-9:1989 l5 latin5 windows-1254 x-cp1254"},
    {"windows-1255", "windows-1255", u"cp1255 windows-1255 x-cp1255"},
    {"windows-1256", "windows-1256", u"cp1256 windows-1256 x-cp1256"},
    {"windows-1257", "windows-1257", u"cp1257 windows-1257 x-cp1257"},
    {"windows-1258", "windows-1258", u"cp1258 windows-1258 x-cp1258"},
    {"Big5", "Big5-HKSCS", u"big5 big5-hkscs cn-big5 csbig5 x-x-big5"},
    {"EUC-KR", "windows-949", u"cseuckr csksc56011987 euc-kr iso-ir-149 korean ks_c_5601-1987 ks_c_5601-1989 ksc5601 "
                              u"ksc_5601 windows-949"},
    {"ISO-2022-KR", nullptr, u"csiso2022kr iso-2022-kr"},
    {"ISO-2022-CN", nullptr, u"iso-2022-cn iso-2022-cn-ext"},
    {"HZ-GB-2312", nullptr, u"hz-gb-2312"},
    {"replacement", nullptr, u"replacement"},
    {"x-user-defined", nullptr, u"x-user-defined"},
};

// The charset of the converter's others that a label (in lower case) names; null for none.
const OtherCharset* otherCharsetOf(std::u16string_view lower) {
    if (lower.empty() || lower.find(u' ') != std::u16string_view::npos) return nullptr;
    for (const OtherCharset& other : kOtherCharsets)
        for (std::size_t at = other.labels.find(lower); at != std::u16string_view::npos;
             at = other.labels.find(lower, at + 1)) {
            const std::size_t end = at + lower.size();
            if ((at == 0 || other.labels[at - 1] == u' ') && (end == other.labels.size() || other.labels[end] == u' '))
                return &other;
        }
    return nullptr;
}

// A label as browsers compare it: without the white space around it, in lower case; empty
// for one no charset has (nor any longer one).
std::u16string labelKey(std::u16string_view name) {
    while (!name.empty() && isBlank(name.front())) name.remove_prefix(1);
    while (!name.empty() && isBlank(name.back())) name.remove_suffix(1);
    if (name.size() > 32) return std::u16string();
    std::u16string lower(name);
    for (char16_t& c : lower) c = lowerAscii(c);
    return lower;
}

// Counts the ill-formed and unmapped sequences ICU's converter meets (read as U+FFFD).
void countIllFormed(const void* context, UConverterToUnicodeArgs* args, const char*, int32_t,
                    UConverterCallbackReason reason, UErrorCode* err) {
    if (reason > UCNV_IRREGULAR) return;
    ++*static_cast<int*>(const_cast<void*>(context));
    *err = U_ZERO_ERROR;
    const UChar replacement = 0xFFFD;
    ucnv_cbToUWriteUChars(args, &replacement, 1, 0, err);
}

bool isUtf16(int code) { return code == CodeConv::CHARSET_UTF16LE || code == CodeConv::CHARSET_UTF16BE; }

}  // namespace

bool ZynDeclaredCharset::knownLabel(std::u16string_view name) {
    // Browsers take the label without the white space around it, in any case.
    const std::u16string lower = labelKey(name);
    if (lower.empty()) return false;
    if (CodeConv::CharsetName(lower.c_str()) != 0) return true;
    return otherCharsetOf(lower) != nullptr;
}

std::string ZynDeclaredCharset::unreadCharsetName(std::u16string_view name) {
    const std::u16string lower = labelKey(name);
    if (lower.empty() || CodeConv::CharsetName(lower.c_str()) != 0) return std::string();
    const OtherCharset* other = otherCharsetOf(lower);
    return other ? other->name : std::string();
}

bool ZynDeclaredCharset::otherCharsetReads(std::u16string_view name, const char* bytes, std::size_t length) {
    const std::u16string lower = labelKey(name);
    if (lower.empty() || CodeConv::CharsetName(lower.c_str()) != 0) return false;
    const OtherCharset* charset = otherCharsetOf(lower);
    if (!charset) return false;
    // Without a converter nothing tells otherwise: the page stays the declaration's.
    if (!charset->icuName || !bytes || length == 0 || !zynIcuDataReady()) return true;
    UErrorCode status = U_ZERO_ERROR;
    UConverter* converter = ucnv_open(charset->icuName, &status);
    if (U_FAILURE(status)) {
        if (converter) ucnv_close(converter);
        return true;
    }
    int invalid = 0;
    ucnv_setToUCallBack(converter, countIllFormed, &invalid, nullptr, nullptr, &status);
    // Read a piece at a time into one small block: only the count is wanted.
    UChar block[4096];
    const char* source = bytes;
    const char* const end = bytes + length;
    while (U_SUCCESS(status)) {
        UChar* target = block;
        ucnv_toUnicode(converter, &target, block + std::size(block), &source, end, nullptr, true, &status);
        if (status == U_BUFFER_OVERFLOW_ERROR) status = U_ZERO_ERROR;
        else break;
    }
    ucnv_close(converter);
    return U_SUCCESS(status) && CodeConv::FewIllFormed(invalid, static_cast<unsigned long>(length));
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

std::vector<std::u16string> ZynDeclaredCharset::declarationNames() const {
    std::vector<std::u16string> found;
    if (bom) found.push_back(CodeConv::CharsetName(bom).str());
    if (!metas.empty()) {
        found.insert(found.end(), metas.begin(), metas.end());
    } else {
        // A record filled without the list: the first META of each form.
        const std::u16string* order[] = {&contentType, &charsetMeta};
        if (charsetMetaFirst) std::swap(order[0], order[1]);
        for (const std::u16string* named : order)
            if (knownLabel(*named)) found.push_back(*named);
    }
    if (xmlDeclaration && (xmlEncoding.empty() || knownLabel(xmlEncoding)))
        found.push_back(xmlEncoding.empty() ? std::u16string(u"UTF-8") : xmlEncoding);
    return found;
}

std::vector<int> ZynDeclaredCharset::codes() const {
    std::vector<int> found;
    const auto add = [&found](int code) {
        if (code != 0 && std::find(found.begin(), found.end(), code) == found.end()) found.push_back(code);
    };
    add(charset());
    for (const std::u16string& named : declarationNames()) add(CodeConv::CharsetName(named.c_str()));
    return found;
}

int ZynDeclaredCharset::namedIn(int code, const char* bytes, std::size_t length) {
    if (!isUtf16(code)) return code;
    return bytes && ZynCharsetDetector::bomCharset(bytes, length, nullptr) == code ? code : int(CodeConv::CHARSET_UTF8);
}

bool ZynDeclaredCharset::reads(std::u16string_view name, const char* bytes, std::size_t length) {
    if (!bytes || length == 0) return true;
    const int named = CodeConv::CharsetName(std::u16string(name).c_str());
    if (named == 0) return otherCharsetReads(name, bytes, length);
    const int code = namedIn(named, bytes, length);
    std::size_t bomLength = 0;
    if (ZynCharsetDetector::bomCharset(bytes, length, &bomLength) != code) bomLength = 0;
    int invalid = 0;
    return ZynCharsetCodec::decodeInPieces(code, bytes + bomLength, length - bomLength, true,
                                           [](std::u16string_view) { return true; }, &invalid) &&
           CodeConv::FewIllFormed(invalid, static_cast<unsigned long>(length));
}

std::u16string ZynDeclaredCharset::followed(const char* bytes, std::size_t length) const {
    const std::vector<std::u16string> named = declarationNames();
    if (named.empty()) return std::u16string();
    for (const std::u16string& one : named)
        if (reads(one, bytes, length)) return one;
    return named.front();
}

std::u16string ZynDeclaredCharset::unreadFollowed() const {
    if (!followedOther.empty()) return followedOther;
    return unread() ? name() : std::u16string();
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
            if (!name.empty()) found.metas.push_back(name);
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
    declared = namedIn(declared, bytes, length);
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
