// CZynRegExpIF: the regular-expression engine that the DOM-utility base's find and replace
// take when the user asks for a pattern search. The toolkit hands one out through a numbered
// feature (its own CZynIcuRegExp); the caller owns it and deletes it after the search.
// Without an engine a pattern is searched as plain text.
#pragma once

#include <string>

class CZynRegExpIF {
public:
    virtual ~CZynRegExpIF() = default;

    // Finds `pattern` in `text`. Forward: the first match that starts at or after `from`;
    // backward: the last match that ends at or before `from`. True with the match's start
    // and length (a pattern may match an empty run only when it cannot match more).
    virtual bool find(const std::u16string& pattern, const std::u16string& text, int from,
                      bool matchCase, bool backward, int& matchStart, int& matchLength) = 0;
};
