// CZynEnumObj: an element's event handler (the attribute named by the event, "OnLoad" as
// ONLOAD) read and written as a list of statements. A handler's text is split at each ";"
// that stands outside string literals, comments, parentheses and braces; each statement is
// trimmed and ends with ";" ("a(); b('x;y')" gives "a();" and "b('x;y');"), and empty
// statements are dropped. Written back, the statements are joined with one blank between.
// Built over one document for one operation; the BODY forms work on the page's BODY.
#pragma once

#include "platform/windows/Arrays.h"
#include "platform/windows/CString.h"

#include <string>

class Document;
class Element;

class CZynEnumObj {
public:
    explicit CZynEnumObj(Document* document) : doc_(document) {}
    virtual ~CZynEnumObj() = default;

    // The statements of the element's handler for the event ("OnClick"); statements is
    // emptied first; an absent handler gives none. False for a null element or event.
    bool getEventActionData(Element* element, const CString& event, CStringArray& statements) const;
    // Writes the statements as the handler (no statement: the handler is removed). False for
    // a null element or an empty event.
    bool setEventActionData(Element* element, const CString& event, const CStringArray& statements) const;
    bool removeEventActionData(Element* element, const CString& event) const;

    // The same on the page's BODY (made by a write when the page has none).
    bool getBodyEventData(const CString& event, CStringArray& statements) const;
    bool setBodyEventData(const CString& event, const CStringArray& statements) const;
    bool removeBodyEventData(const CString& event) const;

    // The elements of the page whose roll-over handlers call `name` (document order);
    // sources is emptied first. Answers their number.
    int getRovrSourceInfo(const CString& name, CTypedPtrArray<CPtrArray, Element*>& sources) const;

    // The split and join of handler text.
    static void splitStatements(const std::u16string& text, CStringArray& statements);
    static std::u16string joinStatements(const CStringArray& statements);
    // The attribute name of an event on an element: upper case, lower case in a
    // well-formed (XHTML) page.
    static std::u16string attributeName(const Element* element, const CString& event);

private:
    Element* body(bool create) const;

    Document* doc_;
};
