// CVozAdoUtForm: form and link questions of a page: checking a radio button within its
// group, splitting a mailto: address, and listing link targets, form-control ids and form
// encodings. Built over one document for one operation.
//
// The listings fill the caller's array (emptied first) from the subtree of `scope` (null:
// the whole document), in document order, skip empty values, and with `unique` keep each
// value once (compared exactly). They answer the array's size.
#pragma once

#include "platform/windows/Arrays.h"
#include "platform/windows/CString.h"

class Document;
class Element;
class Node;

class CVozAdoUtForm {
public:
    explicit CVozAdoUtForm(Document* document) : doc_(document) {}
    virtual ~CVozAdoUtForm() = default;

    // Sets the INPUT's CHECKED (or, with `checked` false, removes it). When the INPUT is a
    // radio button, every other radio button of its group loses CHECKED: the radio INPUTs
    // with that NAME (`name`, or the INPUT's own NAME when `name` is empty) in the same FORM,
    // or outside any FORM when the INPUT has none. False for a null element or one that is
    // not an INPUT.
    bool checkRadioButton(Element* input, bool checked, const CString& name);

    // Splits a "mailto:" address ("mailto:to?subject=...&body=...", scheme case ignored):
    // address gets the recipients, subject the SUBJECT parameter as written (still
    // URL-encoded), rest the other parameters joined by "&". False, with all three empty,
    // when href is no mailto: address.
    bool getSubjectAddress(const CString& href, CString& address, CString& subject, CString& rest) const;

    // HREF of every A and AREA element.
    int getLinkHref(CStringArray& out, bool unique, Node* scope) const;
    // ID of every form control (INPUT, SELECT, TEXTAREA, BUTTON).
    int getInputId(CStringArray& out, bool unique, Node* scope) const;
    // ENCTYPE of every FORM.
    int getEncType(CStringArray& out, bool unique, Node* scope) const;

private:
    int listAttr(CStringArray& out, bool unique, Node* scope, const int* ids, int count,
                 const char16_t* attr) const;

    Document* doc_;
};
