/*
 * Loads an element's event-handler attributes into a list, lets callers edit the script texts
 * there and writes them back on request. A fixed table supplies the event ids and names: loading
 * matches it against the element's attribute names, and the name kept with each entry later yields
 * the attribute to write or remove. Edits stay in the list until a save carries them to the
 * remembered element. Texts can also go through a split and a join that work on single statements.
 */
#include "document/ZynEvtNodeData.h"

#include "platform/dom/Document.h"
#include "platform/dom/Element.h"
#include "platform/domutil/DomUtBase.h"
#include "platform/scriptdata/CZynEnumObj.h"
#include "platform/scriptdata/ScriptCalls.h"
#include "platform/windows/Exceptions.h"

#include <string>
#include <string_view>
#include <vector>

namespace {

// Rows are found by position, so row 2 is OnClick with description 1720; inserting or moving a row
// changes the ids of those after it.
struct EventRow {
    unsigned descriptionId;
    const char16_t* name;
};

// The event table: the row number is the event id.
constexpr EventRow kEvents[CZynEvtNodeData::kEventCount] = {
    {1718, u"OnLoad"},     {1719, u"OnUnload"},    {1720, u"OnClick"},
    {1721, u"OnDblClick"}, {1722, u"OnMouseDown"}, {1723, u"OnMouseUp"},
    {1724, u"OnMouseOver"}, {1725, u"OnMouseMove"}, {1726, u"OnMouseOut"},
    {1727, u"OnFocus"},    {1728, u"OnBlur"},      {1729, u"OnKeyPress"},
    {1730, u"OnKeyDown"},  {1731, u"OnKeyUp"},     {1732, u"OnSubmit"},
    {1733, u"OnReset"},    {1734, u"OnSelect"},    {1735, u"OnChange"},
};

bool equalsNoCase(const std::u16string& a, const char16_t* b) {
    return CString(a).CompareNoCase(b) == 0;
}

// The position of the first ";" that stands outside a string or template literal ('...',
// "..." or `...` with its ${...} parts); -1 when there is none. A ";" inside one is part of
// the statement: splitting there would change the script when the statements are joined
// again.
int statementEnd(const CString& text) {
    const std::u16string_view t(text.str());
    for (std::size_t i = 0; i < t.size();) {
        const char16_t c = t[i];
        if (c == u'\'' || c == u'"' || c == u'`') {
            // The scan resumes at the index skipLiteral gives back, so quoted semicolons are never
            // tested: for a(';');b() the answer is 6, not 3.
            i = zynscr::skipLiteral(t, i);
        } else if (c == u';') {
            return static_cast<int>(i);
        } else {
            ++i;
        }
    }
    return -1;
}

}  // namespace

CZynEvtNodeData::CZynEvtNodeData() = default;

// Defined here, where DomUtBase is a complete type, because the header only declares it and the
// owning pointer must be able to delete it.
CZynEvtNodeData::~CZynEvtNodeData() { zynEvdDestroyEvtData(); }

int CZynEvtNodeData::zynEvdCreateEvtData(Document* document, Element* element, DocumentType* dtd) {
    if (!document || !element) return 0;
    // Comes after the null check, so a refused call keeps the earlier list.
    zynEvdDestroyEvtData();
    const std::vector<std::u16string> candidates =
        dtd ? DomUtBaseCore::getAllAttributeName(dtd, element)
            : DomUtBaseCore::getAllAttributeName(element, true);
    // The table drives the outer loop, which gives table order whatever the attribute order. List
    // index and event id therefore differ: an element with only onclick and onload yields index 0
    // for id 0 and index 1 for id 2.
    for (unsigned id = 0; id < kEventCount; ++id) {
        for (const std::u16string& candidate : candidates) {
            if (!equalsNoCase(candidate, kEvents[id].name)) continue;
            tagZynEvtActAssocData data;
            data.eventId = id;
            data.eventName = kEvents[id].name;
            data.actionText = element->getAttribute(attributeNameOf(element, data.eventName));
            assocs_.Add(data);
        }
    }
    // Remembered even when no event matched; the result is then still 1, with an empty list.
    element_.reset(element);
    return 1;
}

void CZynEvtNodeData::zynEvdDestroyEvtData() {
    assocs_.RemoveAll();
    domUtBase_.reset();
}

int CZynEvtNodeData::zynEvdGetAssocDataCount() const { return assocs_.GetSize(); }

bool CZynEvtNodeData::zynEvdIsValidIndex(int index) const {
    return index >= 0 && index < assocs_.GetSize();
}

unsigned CZynEvtNodeData::zynEvdGetEventDescResID(unsigned eventId) const {
    // 0 can stand for "no such event" because the table's description ids start at 1718.
    return eventId < kEventCount ? kEvents[eventId].descriptionId : 0;
}

CString CZynEvtNodeData::zynEvdGetElementName() const {
    Element* e = element();
    return e ? DomUtBase::getTagName(e) : CString();
}

CString CZynEvtNodeData::eventNameOf(unsigned eventId) {
    return eventId < kEventCount ? CString(kEvents[eventId].name) : CString();
}

unsigned CZynEvtNodeData::zynEvdGetAssocEventID(int index) const {
    checkIndex(index);
    return assocs_[index].eventId;
}

void CZynEvtNodeData::zynEvdGetAssocEventName(int index, CString& out) const {
    checkIndex(index);
    out = assocs_[index].eventName;
}

void CZynEvtNodeData::zynEvdGetAssocActionData(int index, CString& out) const {
    checkIndex(index);
    out = assocs_[index].actionText;
}

void CZynEvtNodeData::zynEvdSetAssocActionData(int index, const CString& text) {
    checkIndex(index);
    assocs_[index].actionText = text;
}

// Splits afresh on each call, so changes to out reach the list only through
// zynEvdSetAssocActionDataArray.
void CZynEvtNodeData::zynEvdGetAssocActionDataArray(int index, CStringArray& out) const {
    checkIndex(index);
    splitStatements(assocs_[index].actionText, out);
}

void CZynEvtNodeData::zynEvdSetAssocActionDataArray(int index, const CStringArray& statements) {
    checkIndex(index);
    assocs_[index].actionText = joinStatements(statements);
}

void CZynEvtNodeData::zynEvdSaveAssocData(int index) {
    if (index != -1) checkIndex(index);
    Element* e = element();
    if (!e) return;
    const int first = index == -1 ? 0 : index;
    // For -1 on an empty list last becomes -1, and the loop does not run.
    const int last = index == -1 ? assocs_.GetSize() - 1 : index;
    for (int i = first; i <= last; ++i) {
        const tagZynEvtActAssocData& data = assocs_[i];
        e->setAttribute(attributeNameOf(e, data.eventName), data.actionText);
    }
}

void CZynEvtNodeData::zynEvdRemoveAssocAttr(int index) {
    checkIndex(index);
    if (Element* e = element()) e->removeAttribute(attributeNameOf(e, assocs_[index].eventName));
}

void CZynEvtNodeData::zynEvdResetDocAssocData() {
    Element* e = element();
    if (!e) return;
    for (const tagZynEvtActAssocData& data : assocs_)
        if (!data.actionText.IsEmpty()) e->removeAttribute(attributeNameOf(e, data.eventName));
}

void CZynEvtNodeData::zynEvdRemoveAssocData() { assocs_.RemoveAll(); }

void CZynEvtNodeData::zynEvdAddAssocData(unsigned eventId, const CString& eventName,
                                         const CString& actionText) {
    tagZynEvtActAssocData data;
    data.eventId = eventId;
    data.eventName = eventName;
    data.actionText = actionText;
    assocs_.Add(data);
}

// Splitting and joining normalises the text: "a();b()" gives "a();" and "b();", which join to
// "a(); b();".
void CZynEvtNodeData::splitStatements(const CString& text, CStringArray& out) {
    out.RemoveAll();
    CString rest = text;
    while (!rest.IsEmpty()) {
        // Trimmed before the search, since the semicolon's position must count from the start of
        // the trimmed text for Left and Mid to cut correctly.
        rest.TrimLeft();
        const int semicolon = statementEnd(rest);
        if (semicolon < 0) {
            out.Add(rest + u";");
            break;
        }
        out.Add(rest.Left(semicolon + 1));
        rest = rest.Mid(semicolon + 1);
    }
}

// Adds blanks but no semicolons, so each statement has to bring its own.
CString CZynEvtNodeData::joinStatements(const CStringArray& statements) {
    CString joined;
    for (const CString& statement : statements) {
        joined += statement;
        joined += u" ";
    }
    joined.TrimRight();
    return joined;
}

void CZynEvtNodeData::checkIndex(int index) const {
    if (!zynEvdIsValidIndex(index)) throw CInvalidArgException();
}

// The reference holds a plain Node, so the type is checked before the cast; callers treat null as
// nothing to read or write.
Element* CZynEvtNodeData::element() const {
    Node* node = element_.get();
    return node && node->isElement() ? static_cast<Element*>(node) : nullptr;
}

// Loading, saving and removing all get the name here, which keeps them on the same attribute.
std::u16string CZynEvtNodeData::attributeNameOf(const Element* element, const CString& eventName) {
    return CZynEnumObj::attributeName(element, eventName);
}

CZynEvtNodeDataEx::CZynEvtNodeDataEx(Document* document, Element* element) {
    zynEvdCreateEvtData(document, element, nullptr);
}

// The base destructor empties the data again, which does nothing on an empty list and a null
// pointer.
CZynEvtNodeDataEx::~CZynEvtNodeDataEx() { zynEvdDestroyEvtData(); }
