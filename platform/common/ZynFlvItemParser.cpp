// The video player's parameter string, item by item.
#include "platform/common/ZynFlvItemParser.h"

namespace {

int hexDigit(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

CString trimmed(const CString& text) {
    CString out = text;
    out.Trim();
    return out;
}

}  // namespace

CZynFlvItemParser::CZynFlvItemParser(const CString& stream) {
    CString rest;
    const int question = stream.Find(u'?');
    if (question >= 0) {
        hasPlayer_ = hasQuestion_ = true;
        player_ = stream.Left(question);
        rest = stream.Mid(question + 1);
    } else if (stream.Find(u'=') < 0) {
        hasPlayer_ = !stream.IsEmpty();
        player_ = stream;
    } else {
        rest = stream;
    }
    if (rest.IsEmpty()) return;
    int start = 0;
    for (;;) {
        int end = rest.Find(u'&', start);
        if (end < 0) end = rest.GetLength();
        const CString piece = rest.Mid(start, end - start);
        const int equals = piece.Find(u'=');
        if (equals < 0)
            items_.push_back({piece, CString(), false});
        else
            items_.push_back({piece.Left(equals), piece.Mid(equals + 1), true});
        if (end == rest.GetLength()) break;
        start = end + 1;
    }
}

const CZynFlvItemParser::Item* CZynFlvItemParser::find(const CString& key) const {
    for (const Item& item : items_)
        if (item.keyed && trimmed(item.key).CompareNoCase(key.GetString()) == 0) return &item;
    return nullptr;
}

CZynFlvItemParser::Item* CZynFlvItemParser::find(const CString& key) {
    return const_cast<Item*>(static_cast<const CZynFlvItemParser*>(this)->find(key));
}

CString CZynFlvItemParser::itemUrl(const CString& written, bool player) {
    const CString value = trimmed(written);
    if (player) return value;
    const std::u16string& in = value.str();
    std::u16string out;
    out.reserve(in.size());
    for (std::size_t i = 0; i < in.size(); ++i) {
        const char16_t c = in[i];
        if (c == u'+') {
            out += u"%20";
            continue;
        }
        if (c == u'%' && i + 2 < in.size() && hexDigit(in[i + 1]) >= 0 && hexDigit(in[i + 2]) >= 0) {
            const char16_t byte = char16_t(hexDigit(in[i + 1]) * 16 + hexDigit(in[i + 2]));
            if (byte == u'+' || byte == u'&' || byte == u'=') {
                out += byte;
                i += 2;
                continue;
            }
            if (byte == u' ') {
                out += u"%20";
                i += 2;
                continue;
            }
        }
        out += c;
    }
    return CString(out);
}

CString CZynFlvItemParser::itemValue(const CString& url, bool player) {
    static constexpr char16_t hex[] = u"0123456789ABCDEF";
    std::u16string out;
    for (const char16_t c : url.str()) {
        const bool escape = player ? (c == u'&' || c == u'?')
                                   : (c == u'&' || c == u'+' || c == u'=' || c == u'#' || c == u'?' || c <= 0x20 ||
                                      c == 0x7F);
        if (!escape) {
            out += c;
            continue;
        }
        out += u'%';
        out += hex[(c >> 4) & 0xF];
        out += hex[c & 0xF];
    }
    return CString(out);
}

CString CZynFlvItemParser::getValue(const CString& key) const {
    if (key.IsEmpty()) return hasPlayer_ ? itemUrl(player_, true) : CString();
    const Item* item = find(key);
    return item ? itemUrl(item->value, false) : CString();
}

bool CZynFlvItemParser::hasItem(const CString& key) const { return key.IsEmpty() ? hasPlayer_ : find(key) != nullptr; }

void CZynFlvItemParser::setValue(const CString& key, const CString& value) {
    if (key.IsEmpty()) {
        player_ = itemValue(value, true);
        hasPlayer_ = true;
        return;
    }
    const CString written = itemValue(value, false);
    if (Item* item = find(key)) {
        item->value = written;
        return;
    }
    items_.push_back({key, written, true});
}

CString CZynFlvItemParser::getStream() const {
    CString out;
    if (hasPlayer_) out = player_;
    if (items_.empty()) return out;
    if (hasPlayer_ || hasQuestion_) out += u"?";
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (i) out += u"&";
        out += items_[i].key;
        if (items_[i].keyed) out += CString(u"=") + items_[i].value;
    }
    return out;
}
