// CZynFlvItemParser: the parameter string of a video player ("player.swf?file=movie.flv&
// image=still.jpg", or the keyed items alone as in a FLASHVARS value). The item under the
// empty key is the player movie (the part before "?", or the whole of a string without
// "?" and "="); the others are "key=value" items joined by "&", keys matched ignoring case
// and blanks around them. getStream writes the string again with the items in their order,
// unknown items and pieces without "=" kept as they were.
//
// The player reads its keyed items as form data: "+" is a blank and "%2B" a plus. An item's
// value is therefore held as URL text (what the player loads) and written back escaped for
// form data by the one pair below, which the page rewriter, insertion and conversion share:
// "media/a%2Bb.flv" reads as the URL "media/a+b.flv" and is written "media/a%2Bb.flv" again.
#pragma once

#include "platform/windows/CString.h"

#include <vector>

class CZynFlvItemParser {
public:
    explicit CZynFlvItemParser(const CString& stream);

    // The four named keys of the player's items.
    const CString fileKey = CString(u"file");
    const CString imageKey = CString(u"image");
    const CString captionsKey = CString(u"captions");
    const CString skinKey = CString(u"skin");

    // The URL an item's value names (itemUrl), blanks around it removed (empty key: the
    // player movie); empty when absent.
    CString getValue(const CString& key) const;
    // The item is there (with or without a value).
    bool hasItem(const CString& key) const;
    // Changes the item's value to the URL given, written with itemValue; adds the item at
    // the end when it is absent.
    void setValue(const CString& key, const CString& value);
    CString getStream() const;

    // The URL text that an item's value as written names. A keyed item is form data: "+"
    // is a blank (read "%20"), and "%2B", "%26", "%3D" and "%20" are the plus, "&", "=" and
    // blank they stand for; every other escape stays, so the URL keeps its meaning ("%3F" a
    // "?" of the name, not a query). The player movie (the part before "?") is a URL as it
    // stands.
    static CString itemUrl(const CString& written, bool player);
    // The value to write for a URL: in a keyed item "&", "+", "=", "#", "?", blanks and
    // control characters are escaped, so that the value stays one item and reads back as
    // the same URL; in the player movie "&" and "?". Escapes already in the URL stay.
    static CString itemValue(const CString& url, bool player);

private:
    struct Item {
        CString key;    // as written
        CString value;  // as written (escaped)
        bool keyed = true;  // false: a piece without "=", kept as it is
    };
    Item* find(const CString& key);
    const Item* find(const CString& key) const;

    bool hasPlayer_ = false;
    bool hasQuestion_ = false;
    CString player_;
    std::vector<Item> items_;
};
