// The video player's parameter string, item by item.
#include "platform/common/ZynFlvItemParser.h"

namespace {

// The character a form-data escape at text[at] ("%2B", "%26", "%3D" or "%20", either case)
// stands for; 0 for any other.
char16_t formEscape(const std::u16string& text, std::size_t at) {
    // Two characters must follow the percent sign, so a cut-off "%2" at the end of the text counts
    // as plain text.
    if (at + 2 >= text.size() || text[at] != u'%') return 0;
    const char16_t high = text[at + 1];
    // Only the second digit needs its case folded, since the first digit of each escape in the
    // table is a decimal one.
    const char16_t low = char16_t(text[at + 2] >= u'a' && text[at + 2] <= u'z' ? text[at + 2] - 32 : text[at + 2]);
    static constexpr struct {
        char16_t high, low, c;
    } kEscapes[] = {{u'2', u'B', u'+'}, {u'2', u'6', u'&'}, {u'3', u'D', u'='}, {u'2', u'0', u' '}};
    for (const auto& e : kEscapes)
        if (high == e.high && low == e.low) return e.c;
    return 0;
}

CString trimmed(const CString& text) {
    CString out = text;
    out.Trim();
    return out;
}

}  // namespace

// Splits at the first "?", then at each "&": "a.swf?file=b.flv&x" gives the player "a.swf", the
// keyed item file with "b.flv", and the unkeyed piece "x".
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
        // Only the first "=" separates, so "a=b=c" has the key "a" and the value "b=c".
        const int equals = piece.Find(u'=');
        if (equals < 0)
            items_.push_back({piece, CString(), false});
        else
            items_.push_back({piece.Left(equals), piece.Mid(equals + 1), true});
        // The end is tested only after the piece is stored, so "a=1&" also yields an empty unkeyed
        // piece, and getStream writes the closing "&" back.
        if (end == rest.GetLength()) break;
        start = end + 1;
    }
}

const CZynFlvItemParser::Item* CZynFlvItemParser::find(const CString& key) const {
    // With duplicate keys the first one wins, for reading and for setValue alike. A bare piece
    // "file" does not match, so setValue then adds a keyed item beside it.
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
        const char16_t escaped = formEscape(in, i);
        // A decoded blank goes out as "%20" again, because the result is URL text and not plain
        // text.
        if (escaped == u' ') {
            out += u"%20";
            // Together with the loop's own step this passes all three characters of the escape.
            i += 2;
            continue;
        }
        if (escaped) {
            out += escaped;
            i += 2;
            continue;
        }
        out += c;
    }
    return CString(out);
}

CString CZynFlvItemParser::itemValue(const CString& url, bool player) {
    static constexpr char16_t hex[] = u"0123456789ABCDEF";
    std::u16string out;
    for (const char16_t c : url.str()) {
        // The percent sign is in neither set, so "a%20b" is not escaped a second time. Each
        // character listed is below 0x80, so two hex digits hold it: "&" is 0x26 and becomes
        // "%26".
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
        // The item keeps its place and its key as first spelled; only the value changes.
        item->value = written;
        return;
    }
    items_.push_back({key, written, true});
}

CString CZynFlvItemParser::getStream() const {
    CString out;
    if (hasPlayer_) out = player_;
    if (items_.empty()) return out;
    // Items alone, as in "file=a.flv", are written without a "?" in front; once setValue has set a
    // player movie, the "?" joins the two.
    if (hasPlayer_ || hasQuestion_) out += u"?";
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (i) out += u"&";
        out += items_[i].key;
        if (items_[i].keyed) out += CString(u"=") + items_[i].value;
    }
    return out;
}
