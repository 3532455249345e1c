// The video player's parameter string, item by item.
#include "platform/common/ZynFlvItemParser.h"

namespace {

CString escaped(const CString& value, const char16_t* from, const char16_t* to) {
    CString out = value;
    out.Replace(from, to);
    return out;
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

CString CZynFlvItemParser::getValue(const CString& key) const {
    if (key.IsEmpty()) return hasPlayer_ ? trimmed(player_) : CString();
    const Item* item = find(key);
    return item ? trimmed(item->value) : CString();
}

void CZynFlvItemParser::setValue(const CString& key, const CString& value) {
    if (key.IsEmpty()) {
        player_ = escaped(value, u"?", u"%3F");
        hasPlayer_ = true;
        return;
    }
    const CString written = escaped(value, u"&", u"%26");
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
