#include "platform/common/JsFile.h"

#include "platform/common/IcuI18n.h"
#include "platform/common/JsString.h"

#include <array>

namespace {

// Extensions of the files a script names that travel with a page: pages, pictures, sounds
// and movies, style sheets, scripts and data files. A word after a dot that is none of
// these ("window.location") is code, not a file.
constexpr std::array<const char16_t*, 46> kFileExtensions = {
    u"html", u"htm",  u"shtml", u"xhtml", u"php", u"asp",  u"aspx", u"jsp",  u"cgi", u"gif",
    u"jpg",  u"jpeg", u"png",   u"bmp",   u"webp", u"svg", u"ico",  u"css",  u"js",  u"json",
    u"xml",  u"rss",  u"rdf",   u"cdf",   u"swf", u"flv",  u"mp3",  u"mp4",  u"m4a", u"m4v",
    u"wav",  u"mid",  u"midi",  u"ogg",   u"webm", u"mov", u"avi",  u"wmv",  u"txt", u"csv",
    u"pdf",  u"zip",  u"lzh",   u"jar",   u"class", u"cur"};

char16_t lower(char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; }

bool knownExtension(const std::u16string& ext) {
    for (const char16_t* e : kFileExtensions) {
        std::u16string_view known(e);
        if (known.size() != ext.size()) continue;
        bool same = true;
        for (std::size_t i = 0; i < ext.size() && same; ++i) same = lower(ext[i]) == known[i];
        if (same) return true;
    }
    return false;
}

}  // namespace

CZynJsFile::CZynJsFile() = default;
CZynJsFile::~CZynJsFile() = default;

bool CZynJsFile::isFileNameValue(const std::u16string& value) {
    if (value.empty()) return false;
    for (char16_t c : value)
        if (c <= u' ' || c == u'"' || c == u'\'' || c == u'<' || c == u'>' || c == u'\\' ||
            c == u'`' || c == u'{' || c == u'}' || c == u'(' || c == u')' || c == u'+' ||
            c == 0x2028 || c == 0x2029)
            return false;
    std::u16string path = value.substr(0, value.find_first_of(u"?#"));
    const std::size_t slash = path.rfind(u'/');
    const std::u16string name = slash == std::u16string::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.rfind(u'.');
    if (dot == std::u16string::npos || dot == 0 || dot + 1 >= name.size()) return false;
    return knownExtension(name.substr(dot + 1));
}

bool CZynJsFile::parse(const std::u16string& text, const std::string& /*bytes*/) {
    // One pattern finds the next comment, template literal or quoted literal, so that a
    // quote inside a comment or a template never starts a literal.
    static const char16_t* const kPattern =
        u"//[^\\n\\r]*"
        u"|/\\*[\\s\\S]*?\\*/"
        u"|`(?:[^`\\\\]|\\\\[\\s\\S])*`"
        u"|\"((?:[^\"\\\\\\n\\r]|\\\\[\\s\\S])*)\""
        u"|'((?:[^'\\\\\\n\\r]|\\\\[\\s\\S])*)'";
    const ZynIcuRegex regex = zynIcuRegexOpen(kPattern, -1, 0);
    if (!regex) return false;
    const ZynIcuI18n& icu = *zynIcuI18n();
    UErrorCode status = U_ZERO_ERROR;
    // The expression reads the text in place.
    icu.regexSetText(regex.get(), text.data(), static_cast<int32_t>(text.size()), &status);
    if (U_FAILURE(status)) return false;
    while (icu.regexFindNext(regex.get(), &status) && U_SUCCESS(status)) {
        for (int group : {1, 2}) {
            const int32_t start = icu.regexStart(regex.get(), group, &status);
            if (U_FAILURE(status) || start < 0) continue;
            const int32_t end = icu.regexEnd(regex.get(), group, &status);
            if (U_FAILURE(status)) return false;
            const std::u16string_view body(text.data() + start, static_cast<std::size_t>(end - start));
            std::u16string value;
            if (!zynJsUnescape(body, value) || !isFileNameValue(value)) continue;
            Item item;
            item.start = static_cast<std::size_t>(start);
            item.length = body.size();
            item.value = CString(value);
            item.current = item.value;
            item.quote = group == 1 ? u'"' : u'\'';
            items_.push_back(std::move(item));
        }
    }
    return U_SUCCESS(status);
}

std::u16string CZynJsFile::encodeValue(const Item& /*item*/, const CString& value) const {
    // A browser reads a script without a byte-order mark in the charset its page (or its
    // SCRIPT element) names, which may be any: a name goes in as ASCII escapes there.
    return hasBom() ? zynJsEscape(value.str()) : zynJsEscapeAscii(value.str());
}
