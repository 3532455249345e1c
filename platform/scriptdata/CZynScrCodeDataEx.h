// CZynScrCodeDataEx: SCRIPT elements that reference an outside script file, placed in a
// page by the script library.
#pragma once

#include "platform/windows/CString.h"

class Document;
class Element;

class CZynScrCodeDataEx {
public:
    explicit CZynScrCodeDataEx(Document* document) : doc_(document) {}
    virtual ~CZynScrCodeDataEx() = default;

    // Adds a SCRIPT of type "text/javascript" that references address, with the charset when
    // one is given. after: the element it follows; null puts it at the end of the HEAD (made
    // when missing). The new SCRIPT, or null without a document, for an empty address or
    // when it could not be placed.
    Element* zynScdAddExtScrData(Element* after, const CString& address, const CString& charset) const;

private:
    Document* doc_;
};
