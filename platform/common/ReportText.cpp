// The words a report gives a charset and a place in a text.
#include "platform/common/ReportText.h"

#include "platform/common/CodeConv.h"
#include "platform/windows/CString.h"

std::size_t ZynTextPlace::step(std::u16string_view text, std::size_t i) {
    const char16_t c = text[i];
    if (c == u'\r' || c == u'\n') {
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
        ++line;
        column = 1;
        return i + 1;
    }
    // The mark of a character's code (DuplicateCodes.h) is no character of the page.
    if (ZynCharsetCodec::isCodePlaceMark(c)) return i + 1;
    ++column;
    // A pair is one character; a low half standing alone is a kept byte.
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF)
        return i + 2;
    return i + 1;
}

std::string ZynTextPlace::text() const {
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

std::string zynPlaceOf(std::u16string_view text, std::size_t index) {
    ZynTextPlace place;
    for (std::size_t i = 0; i < index && i < text.size();) i = place.step(text, i);
    return place.text();
}

std::string zynCharsetLabel(int charset) {
    // The registered names as they are usually written; the converter's own name of
    // ISO-2022-JP is the lower-case one pages declare.
    if (charset == CodeConv::CHARSET_ISO2022JP) return "ISO-2022-JP";
    const CString name = CodeConv::CharsetName(charset);
    if (!name.IsEmpty()) return name.toUtf8();
    if (charset == CodeConv::CHARSET_EMPTY) return "none (empty file)";
    return "charset " + std::to_string(charset);
}
