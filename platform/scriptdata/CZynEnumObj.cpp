/*
 * Turns the text of an event attribute into a list of statements and back. Reads go from the
 * attribute through splitStatements, writes go through joinStatements to the attribute, and
 * attributeName picks the spelling both ways, so a handler written here is found again. The BODY
 * forms fetch the element and hand over to the element forms. The only state is the document
 * pointer; the element forms do not use it but ask the element for its document.
 */
#include "platform/scriptdata/CZynEnumObj.h"

#include "platform/dom/Document.h"
#include "platform/dom/Element.h"
#include "platform/scriptdata/RollOverScript.h"
#include "platform/scriptdata/ScriptCalls.h"

namespace {

bool isBlank(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\f' || c == u'\v';
}

// The range from..to leaves out the ";" itself. Trimming comes first, so that blanks between two
// semicolons vanish instead of becoming a lone ";".
void addStatement(const std::u16string& text, size_t from, size_t to, CStringArray& out) {
    while (from < to && isBlank(text[from])) ++from;
    while (to > from && isBlank(text[to - 1])) --to;
    if (from == to) return;
    out.Add(CString(text.substr(from, to - from) + u";"));
}

}  // namespace

// Walks the text once; start marks the first character after the last separator. In "a('x;y');b()"
// the literal is jumped whole, the ";" at index 8 stands at depth 0 and closes "a('x;y');", and
// the rest from index 9 becomes "b();" after the loop. A block ends no statement by itself:
// "if(x){a();} b()" stays one entry.
void CZynEnumObj::splitStatements(const std::u16string& text, CStringArray& statements) {
    statements.RemoveAll();
    size_t start = 0;
    int depth = 0;
    const size_t n = text.size();
    for (size_t i = 0; i < n; ++i) {
        const char16_t c = text[i];
        if (c == u'\'' || c == u'"' || c == u'`') {
            // A string or template literal, whole (the loop steps past its closing quote).
            i = zynscr::skipLiteral(text, i) - 1;
        } else if (c == u'/' && i + 1 < n && text[i + 1] == u'/') {
            while (i < n && text[i] != u'\n' && text[i] != u'\r') ++i;
        } else if (c == u'/' && i + 1 < n && text[i + 1] == u'*') {
            const size_t close = text.find(u"*/", i + 2);
            // An unclosed comment runs to the end of the text; otherwise i lands on the closing
            // "/" and the loop steps past it.
            i = close == std::u16string::npos ? n : close + 1;
        } else if (c == u'(' || c == u'{' || c == u'[') {
            ++depth;
        } else if (c == u')' || c == u'}' || c == u']') {
            // Without the test a stray closing bracket would take depth to -1, and the top-level
            // ";" after it would no longer split.
            if (depth > 0) --depth;
        } else if (c == u';' && depth == 0) {
            addStatement(text, start, i, statements);
            start = i + 1;
        }
    }
    if (start < n) addStatement(text, start, n, statements);
}

std::u16string CZynEnumObj::joinStatements(const CStringArray& statements) {
    std::u16string out;
    for (const CString& s : statements) {
        if (s.IsEmpty()) continue;
        if (!out.empty()) out += u' ';
        out += s.str();
    }
    return out;
}

std::u16string CZynEnumObj::attributeName(const Element* element, const CString& event) {
    CString name = event;
    // A null element, or one without a document, gets the upper-case form.
    const Document* doc = element ? element->getOwnerDocument() : nullptr;
    if (doc && doc->isWellFormed())
        name.MakeLower();
    else
        name.MakeUpper();
    return name.str();
}

bool CZynEnumObj::getEventActionData(Element* element, const CString& event,
                                     CStringArray& statements) const {
    statements.RemoveAll();
    if (!element || event.IsEmpty()) return false;
    splitStatements(element->getAttribute(attributeName(element, event)), statements);
    return true;
}

bool CZynEnumObj::setEventActionData(Element* element, const CString& event,
                                     const CStringArray& statements) const {
    if (!element || event.IsEmpty()) return false;
    const std::u16string text = joinStatements(statements);
    if (text.empty()) return removeEventActionData(element, event);
    element->setAttribute(attributeName(element, event), text);
    return true;
}

bool CZynEnumObj::removeEventActionData(Element* element, const CString& event) const {
    if (!element || event.IsEmpty()) return false;
    element->removeAttribute(attributeName(element, event));
    return true;
}

bool CZynEnumObj::getBodyEventData(const CString& event, CStringArray& statements) const {
    statements.RemoveAll();
    if (!doc_ || event.IsEmpty()) return false;
    // A read must not make a BODY: a page without one has no handlers, which counts as success
    // with an empty list.
    Element* b = body(false);
    return b ? getEventActionData(b, event, statements) : true;
}

bool CZynEnumObj::setBodyEventData(const CString& event, const CStringArray& statements) const {
    return setEventActionData(body(true), event, statements);
}

bool CZynEnumObj::removeBodyEventData(const CString& event) const {
    if (!doc_ || event.IsEmpty()) return false;
    Element* b = body(false);
    return b ? removeEventActionData(b, event) : true;
}

Element* CZynEnumObj::body(bool create) const {
    return doc_ ? doc_->getBODYElement(nullptr, create) : nullptr;
}

int CZynEnumObj::getRovrSourceInfo(const CString& name, CTypedPtrArray<CPtrArray, Element*>& sources) const {
    sources.RemoveAll();
    if (!doc_ || name.IsEmpty()) return 0;
    for (Element* source : zynscr::swapSources(doc_))
        for (const std::u16string& n : zynscr::swapNames(source))
            if (n == name.str()) {
                sources.Add(source);
                // One match is enough, so a source whose two handlers both call the name is listed
                // once.
                break;
            }
    return sources.GetSize();
}
