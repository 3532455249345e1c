/*
 * Answers form and link questions by walking the tree and copying what it finds into the caller's
 * strings or arrays. The radio button check collects the rest of the group before it changes any
 * of it. The three listings differ only in element kinds and attribute and share listAttr. The
 * mailto: split works on text alone and does not touch the document.
 */
#include "platform/domutil/VozAdoUtForm.h"

#include "platform/dom/Document.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/domutil/DomUtStatic.h"

#include <algorithm>

namespace {
using S = DomUtStatic;

bool isRadio(const Element* e) {
    return e && e->getElementID() == EID_INPUT && S::equalsNoCase(S::trimBlanks(e->getAttribute(u"TYPE")), u"radio");
}
}  // namespace

bool CVozAdoUtForm::checkRadioButton(Element* input, bool checked, const CString& name) {
    if (!input || input->getElementID() != EID_INPUT) return false;
    // Unchecking touches this INPUT alone; no other button of the group is checked in its place.
    if (!checked) {
        input->removeAttribute(u"CHECKED");
        return true;
    }
    if (!input->hasAttribute(u"CHECKED")) input->setAttribute(u"CHECKED", u"");
    if (!isRadio(input)) return true;
    std::u16string group = name.IsEmpty() ? input->getAttribute(u"NAME") : name.str();
    // A radio button without a name belongs to no group, so no other button is unchecked.
    if (group.empty()) return true;

    // The group: radio buttons of that name in the same form (or in no form).
    Element* form = S::findAncestorById(input->getParentNode(), EID_FORM);
    const Node* root = form;
    if (!root) {
        // Without a FORM the search starts at the topmost ancestor, which also works for an INPUT
        // in a subtree that is not part of the document.
        root = input;
        while (root->getParentNode()) root = root->getParentNode();
    }
    std::vector<Element*> others;
    S::collect(root, [&](const Element* e) {
        // Comparing the forms matters most when form is null: the walk then covers the whole tree
        // and must pass over buttons that sit in some FORM.
        return e != input && isRadio(e) && e->getAttribute(u"NAME") == group &&
               S::findAncestorById(e->getParentNode(), EID_FORM) == form;
    }, others);
    for (Element* e : others) e->removeAttribute(u"CHECKED");
    return true;
}

bool CVozAdoUtForm::getSubjectAddress(const CString& href, CString& address, CString& subject, CString& rest) const {
    address.Empty();
    subject.Empty();
    rest.Empty();
    std::u16string text = S::trimBlanks(href.str());
    if (!S::startsWithNoCase(text, u"mailto:")) return false;
    text.erase(0, 7);
    // Without "?" the position is npos, and the substr below then takes the whole text as the
    // address.
    size_t q = text.find(u'?');
    address = CString(text.substr(0, q));
    if (q == std::u16string::npos) return true;
    std::u16string query = text.substr(q + 1);
    std::u16string others;
    size_t start = 0;
    // For "subject=Hi&body=Yo&cc=x" the passes give subject "Hi" and rest "body=Yo&cc=x". The last
    // pass sets start to size + 1, which ends the loop.
    while (start <= query.size()) {
        size_t amp = query.find(u'&', start);
        if (amp == std::u16string::npos) amp = query.size();
        std::u16string item = query.substr(start, amp - start);
        size_t eq = item.find(u'=');
        std::u16string key = item.substr(0, eq);
        // Once subject has text, a further subject parameter goes to the rest. An empty one is
        // dropped and leaves the place open for the next.
        if (S::equalsNoCase(key, u"subject") && subject.IsEmpty()) {
            subject = CString(eq == std::u16string::npos ? std::u16string() : item.substr(eq + 1));
        } else if (!item.empty()) {
            if (!others.empty()) others += u'&';
            others += item;
        }
        start = amp + 1;
    }
    rest = CString(others);
    return true;
}

int CVozAdoUtForm::listAttr(CStringArray& out, bool unique, Node* scope, const int* ids, int count,
                            const char16_t* attr) const {
    out.RemoveAll();
    const Node* root = scope ? scope : doc_;
    if (!root) return 0;
    std::vector<Element*> found;
    S::collect(root, [&](const Element* e) { return std::find(ids, ids + count, e->getElementID()) != ids + count; },
               found);
    for (Element* e : found) {
        CString value(e->getAttribute(attr));
        if (value.IsEmpty()) continue;
        // The first occurrence keeps its place. The search is linear, so the cost grows with the
        // square of the number of distinct values.
        if (unique && std::find(out.begin(), out.end(), value) != out.end()) continue;
        out.Add(value);
    }
    return out.GetSize();
}

int CVozAdoUtForm::getLinkHref(CStringArray& out, bool unique, Node* scope) const {
    static const int ids[] = {EID_A, EID_AREA};
    return listAttr(out, unique, scope, ids, 2, u"HREF");
}

int CVozAdoUtForm::getInputId(CStringArray& out, bool unique, Node* scope) const {
    static const int ids[] = {EID_INPUT, EID_SELECT, EID_TEXTAREA, EID_BUTTON};
    return listAttr(out, unique, scope, ids, 4, u"ID");
}

int CVozAdoUtForm::getEncType(CStringArray& out, bool unique, Node* scope) const {
    static const int ids[] = {EID_FORM};
    return listAttr(out, unique, scope, ids, 1, u"ENCTYPE");
}
