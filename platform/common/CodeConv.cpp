#include "platform/common/CodeConv.h"

#include "platform/common/CharsetCodec.h"
#include "platform/common/CharsetDetector.h"
#include "platform/windows/ProcessState.h"

#include <cstring>
#include <string_view>

namespace {

struct ProcessCharsets {
    int importCharset = CodeConv::CHARSET_AUTO;
    int defaultCharset = CodeConv::CHARSET_SHIFT_JIS;
};

ProcessCharsets& processCharsets() {
    static ProcessCharsets settings;
    return settings;
}

void resetProcessCharsets() { processCharsets() = ProcessCharsets(); }

bool isCharsetCode(int c) {
    return (c >= CodeConv::CHARSET_SHIFT_JIS && c <= CodeConv::CHARSET_GB18030) ||
           c == CodeConv::CHARSET_UTF16LE || c == CodeConv::CHARSET_UTF16BE;
}

struct NameEntry {
    const char16_t* name;
    int code;
};

// Names and aliases, compared without case.
const NameEntry kNames[] = {
    {u"shift_jis", 1}, {u"shift-jis", 1}, {u"x-sjis", 1}, {u"sjis", 1}, {u"windows-31j", 1},
    {u"cp932", 1}, {u"ms932", 1}, {u"ms_kanji", 1}, {u"csshiftjis", 1}, {u"x-ms-cp932", 1},
    {u"windows-932", 1}, {u"csWindows31J", 1},
    {u"iso-2022-jp", 2}, {u"csiso2022jp", 2}, {u"jis", 2}, {u"jis_encoding", 2},
    {u"x-windows-50220", 2}, {u"x-windows-50221", 2}, {u"cp50220", 2}, {u"cp50221", 2},
    {u"euc-jp", 3}, {u"x-euc-jp", 3}, {u"eucjp", 3}, {u"ujis", 3}, {u"x-euc", 3},
    {u"cseucpkdfmtjapanese", 3}, {u"cp51932", 3}, {u"eucjp-ms", 3}, {u"eucjp-win", 3},
    {u"utf-8", 4}, {u"utf8", 4}, {u"unicode-1-1-utf-8", 4}, {u"x-unicode20utf8", 4},
    {u"gb18030", 5}, {u"gb2312", 5}, {u"gbk", 5}, {u"x-gbk", 5}, {u"euc-cn", 5},
    {u"x-euc-cn", 5}, {u"cp936", 5}, {u"csgb2312", 5}, {u"chinese", 5}, {u"gb_2312-80", 5},
    {u"utf-16le", 8}, {u"utf-16", 8}, {u"unicode", 8}, {u"utf-16be", 9}, {u"unicodefffe", 9},
};

}  // namespace

int CodeConv::GetImportCharset() { return processCharsets().importCharset; }

void CodeConv::SetImportCharset(int charset) {
    ZynProcessState::registerReset(&resetProcessCharsets);
    processCharsets().importCharset = charset;
}

int CodeConv::GetDefaultCharset() { return processCharsets().defaultCharset; }

void CodeConv::SetDefaultCharset(int charset) {
    if (!isCharsetCode(charset)) return;
    ZynProcessState::registerReset(&resetProcessCharsets);
    processCharsets().defaultCharset = charset;
}

int CodeConv::CharsetName(const char16_t* name) {
    if (!name) return 0;
    CString n(name);
    n.Trim();
    if (n.GetLength() >= 2 && (n[0] == u'"' || n[0] == u'\'')) {
        n = n.Mid(1, n.GetLength() - 2);
        n.Trim();
    }
    for (const NameEntry& e : kNames)
        if (n.CompareNoCase(e.name) == 0) return e.code;
    return 0;
}

CString CodeConv::CharsetName(int charset) {
    switch (charset) {
        case CHARSET_SHIFT_JIS: return u"Shift_JIS";
        case CHARSET_ISO2022JP: return u"iso-2022-jp";
        case CHARSET_EUC_JP: return u"EUC-JP";
        case CHARSET_UTF8: return u"UTF-8";
        case CHARSET_GB18030: return u"GB18030";
        case CHARSET_UTF16LE: return u"UTF-16LE";
        case CHARSET_UTF16BE: return u"UTF-16BE";
        default: return CString();
    }
}

int CodeConv::FindNewline(const char16_t* text, std::size_t length) {
    if (!text) return NEWLINE_OWN;
    for (std::size_t i = 0; i < length; ++i) {
        if (text[i] == u'\n') return NEWLINE_LF;
        if (text[i] == u'\r') return i + 1 < length && text[i + 1] == u'\n' ? NEWLINE_CRLF : NEWLINE_CR;
    }
    return NEWLINE_OWN;
}

namespace {

// text with every line end turned into the kind (1-3); map, when given, receives for each
// character of the result the index of the character of text it comes from.
std::u16string convertNewlinesMapped(std::u16string_view text, int newline, std::vector<long>* map) {
    const char16_t* end;
    switch (newline) {
        case CodeConv::NEWLINE_CRLF: end = u"\r\n"; break;
        case CodeConv::NEWLINE_LF: end = u"\n"; break;
        case CodeConv::NEWLINE_CR: end = u"\r"; break;
        default: end = nullptr; break;
    }
    std::u16string out;
    out.reserve(text.size() + text.size() / 16);
    if (!map) {
        // Runs between line ends go across whole.
        if (!end) return std::u16string(text);
        std::size_t i = 0;
        while (i < text.size()) {
            const std::size_t at = text.find_first_of(u"\r\n", i);
            if (at == std::u16string_view::npos) {
                out.append(text.substr(i));
                break;
            }
            out.append(text.substr(i, at - i));
            out += end;
            i = at + (text[at] == u'\r' && at + 1 < text.size() && text[at + 1] == u'\n' ? 2 : 1);
        }
        return out;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::size_t from = i;
        const std::size_t before = out.size();
        char16_t c = text[i];
        if (end && (c == u'\r' || c == u'\n')) {
            out += end;
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
        } else {
            out += c;
        }
        map->insert(map->end(), out.size() - before, static_cast<long>(from));
    }
    return out;
}

}  // namespace

std::u16string CodeConv::ConvertNewlines(const std::u16string& text, int newline) {
    return convertNewlinesMapped(text, newline, nullptr);
}

int CodeConv::detectCharset(const char* bytes, std::size_t length) {
    return ZynCharsetDetector::detect(bytes, length, GetDefaultCharset());
}

const char16_t* CodeConv::Import(const void* bytes, unsigned long length, int charset,
                                 bool detectNewline) {
    text_.clear();
    invalid_ = 0;
    bom_ = false;
    const char* data = static_cast<const char*>(bytes);
    if (!data || length == 0) {
        charset_ = CHARSET_EMPTY;
        return text_.c_str();
    }
    int use = charset;
    if (use == CHARSET_AUTO && isCharsetCode(GetImportCharset())) use = GetImportCharset();
    const bool detected = !isCharsetCode(use);
    if (detected) use = detectCharset(data, length);
    charset_ = use;
    if (!isCharsetCode(use)) return nullptr;

    auto decodeIn = [&](int code, std::u16string& out, int& invalid, bool& bom) {
        std::size_t bomLength = 0;
        const char* from = data;
        unsigned long count = length;
        bom = ZynCharsetDetector::bomCharset(data, length, &bomLength) == code;
        if (bom) {
            from += bomLength;
            count -= static_cast<unsigned long>(bomLength);
        }
        return ZynCharsetCodec::decode(code, from, count, out, &invalid, true);
    };
    if (!decodeIn(use, text_, invalid_, bom_)) {
        text_.clear();
        return nullptr;
    }
    if (detected && invalid_ > 0) {
        // Detection judged a sample; a charset that fails further on is chosen again from
        // the whole page, and the better reading kept.
        const int again = ZynCharsetDetector::detect(data, length, GetDefaultCharset(), nullptr, 0);
        std::u16string text;
        int invalid = 0;
        bool bom = false;
        if (isCharsetCode(again) && again != use && decodeIn(again, text, invalid, bom) && invalid < invalid_) {
            charset_ = use = again;
            text_.swap(text);
            invalid_ = invalid;
            bom_ = bom;
        }
    }
    if (detectNewline) newline_ = FindNewline(text_.data(), text_.size());
    return text_.c_str();
}

const char* CodeConv::Export(const char16_t* text, long length, int charset, int newline) {
    bytes_.clear();
    unmappable_.clear();
    if (!text) return nullptr;
    std::size_t len = length < 0 ? std::char_traits<char16_t>::length(text)
                                 : static_cast<std::size_t>(length);
    int use = (charset == CHARSET_AUTO || charset == CHARSET_NONE) ? charset_ : charset;
    if (!isCharsetCode(use)) use = GetDefaultCharset();
    int nl = (newline == NEWLINE_OWN || newline == NEWLINE_AS_SET) ? newline_ : newline;

    // The text is encoded where it stands unless its line ends change.
    const std::u16string_view source(text, len);
    const bool changesLines = nl == NEWLINE_CRLF || nl == NEWLINE_LF || nl == NEWLINE_CR;
    std::u16string converted;
    std::u16string_view encoded = source;
    if (changesLines) {
        converted = convertNewlinesMapped(source, nl, nullptr);
        encoded = converted;
    }
    std::vector<long> positions;
    std::string out;
    bool ok = ZynCharsetCodec::encode(use, encoded.data(), encoded.size(), asReference_, out, &positions);
    if (!positions.empty() && changesLines) {
        // Positions are reported in the text as given, before its line ends changed.
        std::vector<long> map;
        convertNewlinesMapped(source, nl, &map);
        for (long& p : positions)
            if (p >= 0 && static_cast<std::size_t>(p) < map.size()) p = map[static_cast<std::size_t>(p)];
    }
    unmappable_ = positions;
    if (!ok || (!positions.empty() && !asReference_)) return nullptr;

    bool textHasBom = !encoded.empty() && encoded[0] == 0xFEFF;
    const char* mark = "";
    if (use == CHARSET_UTF8 && bom_ && !textHasBom) mark = "\xEF\xBB\xBF";
    if (use == CHARSET_UTF16LE && !textHasBom) mark = "\xFF\xFE";
    if (use == CHARSET_UTF16BE && !textHasBom) mark = "\xFE\xFF";
    if (*mark) {
        bytes_ = mark;
        bytes_ += out;
    } else {
        bytes_ = std::move(out);
    }
    return bytes_.c_str();
}
