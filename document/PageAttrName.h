// The name under which the document facade writes a new attribute into a page: as given
// (upper case) in an HTML page, lower case in a well-formed (XHTML) page, where attribute
// names are case-sensitive and lower case.
#pragma once

#include "platform/dom/Document.h"

#include <string>

inline std::u16string pageAttrName(const Document* document, const char16_t* upper) {
    std::u16string name(upper);
    if (document && document->isWellFormed())
        for (char16_t& c : name)
            if (c >= u'A' && c <= u'Z') c = char16_t(c + 32);
    return name;
}
