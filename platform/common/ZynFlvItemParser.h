// CZynFlvItemParser: the parameter string of a video player ("player.swf?file=movie.flv&
// image=still.jpg", or the keyed items alone as in a FLASHVARS value). The item under the
// empty key is the player movie (the part before "?", or the whole of a string without
// "?" and "="); the others are "key=value" items joined by "&", keys matched ignoring case
// and blanks around them. getStream writes the string again with the items in their order,
// unknown items and pieces without "=" kept as they were.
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

    // The value of the item, blanks around it removed (empty key: the player movie); empty
    // when absent.
    CString getValue(const CString& key) const;
    // Changes the item's value, adding the item at the end when it is absent. A "&" in a
    // keyed value is written "%26", a "?" in the player movie "%3F", so that the string
    // keeps its items.
    void setValue(const CString& key, const CString& value);
    CString getStream() const;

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
