// CZynEvtNodeData: the intrinsic event handlers of one element as a list of associations:
// which of the eighteen events of the event table the element carries (or, with a document
// type, may carry) and the script text of each. A caller loads the list from an element,
// reads and edits the texts (whole, or as statements), and writes single associations or
// all of them back into the element's event attributes, or strips them.
//
// The page form of an event is the attribute named by the event name in upper case
// ("ONCLICK"; "onclick" in a well-formed page), its value the action text, stored as it is.
// Attribute names are matched ignoring case, so an existing attribute keeps its spelling.
//
// Index contract. The members that take an association index expect 0 to count-1 (and
// zynEvdSaveAssocData also -1 for all); an index outside it throws CInvalidArgException
// before anything is changed. These members are the object's internal contract: every
// caller in the library checks the index first (zynEvdIsValidIndex) or catches, so the
// exception never leaves a public operation of the library.
//
// The element is held by reference while it is remembered, so an element deleted from the
// page in the meantime is written to harmlessly (it is no longer in the tree).
#pragma once

#include "platform/dom/Node.h"
#include "platform/windows/Arrays.h"
#include "platform/windows/CString.h"

#include <memory>

class Document;
class DocumentType;
class DomUtBase;
class Element;

// One association: the event (its row of the event table and its name as the table writes
// it) and the action text (empty when the attribute is absent).
struct tagZynEvtActAssocData {
    unsigned eventId = 0;
    CString eventName;
    CString actionText;
};

class CZynEvtNodeData {
public:
    // Number of rows of the event table.
    static constexpr unsigned kEventCount = 18;

    CZynEvtNodeData();
    virtual ~CZynEvtNodeData();
    CZynEvtNodeData(const CZynEvtNodeData&) = delete;
    CZynEvtNodeData& operator=(const CZynEvtNodeData&) = delete;

    // Reloads the list from the element: with a document type, one association for every
    // event the type allows on the element (absent ones with an empty text); without one,
    // for every event attribute present. Events in table order. Answers 1; 0 (and nothing
    // changes) for a null document or element.
    int zynEvdCreateEvtData(Document* document, Element* element, DocumentType* dtd);
    // Empties the list and drops the DOM-utility object; the element stays remembered.
    void zynEvdDestroyEvtData();

    int zynEvdGetAssocDataCount() const;
    bool zynEvdIsValidIndex(int index) const;
    // The host's description string id of an event (ids 0 to 17; 0 for any other id).
    unsigned zynEvdGetEventDescResID(unsigned eventId) const;
    // The remembered element's tag name; empty without one.
    CString zynEvdGetElementName() const;
    // The event name of a row of the event table ("OnClick"); empty for other ids.
    static CString eventNameOf(unsigned eventId);

    // Indexed reads and edits of the list (index contract above).
    unsigned zynEvdGetAssocEventID(int index) const;
    void zynEvdGetAssocEventName(int index, CString& out) const;
    void zynEvdGetAssocActionData(int index, CString& out) const;
    void zynEvdSetAssocActionData(int index, const CString& text);
    // The action text split into statements, each ending with ";": leading white space
    // is dropped, a statement runs up to and including the next ";" outside a quoted string
    // (single or double quotes, backslash escapes) (or to the end, when
    // a ";" is added). out is emptied first.
    void zynEvdGetAssocActionDataArray(int index, CStringArray& out) const;
    // The statements joined, each followed by one blank, the right end trimmed.
    void zynEvdSetAssocActionDataArray(int index, const CStringArray& statements);

    // Writes the association (-1: all of them) into the remembered element: the attribute
    // named by the upper-cased event name gets the action text, an empty one included.
    void zynEvdSaveAssocData(int index);
    // Removes the association's attribute from the remembered element; the association
    // stays in the list.
    void zynEvdRemoveAssocAttr(int index);
    // Removes from the remembered element the attributes of the associations whose action
    // text is not empty; the list is unchanged.
    void zynEvdResetDocAssocData();
    // Empties the list.
    void zynEvdRemoveAssocData();
    // Appends an association with exactly these values.
    void zynEvdAddAssocData(unsigned eventId, const CString& eventName, const CString& actionText);

    // The statement split and join used by the indexed members, on plain text.
    static void splitStatements(const CString& text, CStringArray& out);
    static CString joinStatements(const CStringArray& statements);

protected:
    // Throws CInvalidArgException unless the index names an association.
    void checkIndex(int index) const;
    Element* element() const;
    // The attribute of an event: its name in upper case ("ONCLICK"), in lower case in a
    // well-formed (XHTML) page, whose attribute names are lower case.
    static std::u16string attributeNameOf(const Element* element, const CString& eventName);

    // The DOM-utility object of the data; owned, made only by derived classes.
    std::unique_ptr<DomUtBase> domUtBase_;
    // The element the list was loaded from (held while remembered).
    NodeRef element_;
    CArray<tagZynEvtActAssocData> assocs_;
};

// The same object, loaded from an element at construction (a failed load leaves it empty).
class CZynEvtNodeDataEx : public CZynEvtNodeData {
public:
    CZynEvtNodeDataEx(Document* document, Element* element);
    ~CZynEvtNodeDataEx() override;
};
