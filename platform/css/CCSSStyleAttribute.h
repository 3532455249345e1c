// The inline style of one element: its STYLE attribute read as a declaration list, changed
// property by property and written back. Bound with Set(manager, element); without a
// manager nothing is read or written (every property reads as not declared). The order of
// the properties and everything not changed (comments, declarations that do not parse,
// spacing) stays as written; an empty value removes a property; when no declaration is
// left the STYLE attribute is removed.
//
//     CCSSStyleAttribute style;
//     style.Set(manager, element);
//     style.SetStyle(u"left", u"10px");
//     style.UpdateElement(true);
#pragma once

#include "platform/css/CssDeclarations.h"
#include "platform/dom/Node.h"
#include "platform/windows/CString.h"
#include "platform/windows/ZynTypes.h"

class CCSSDataManager;
class Element;

class CCSSStyleAttribute {
public:
    CCSSStyleAttribute() = default;
    CCSSStyleAttribute(CCSSDataManager* manager, Element* element) { Set(manager, element); }

    // Binds to the element and reads its STYLE attribute. False (and bound to nothing) for
    // a null manager or element.
    bool Set(CCSSDataManager* manager, Element* element);
    bool IsBound() const { return element_.get() != nullptr; }
    Element* GetElement() const;
    CCSSDataManager* GetManager() const { return manager_; }

    // TRUE with the value (without "!important") when the inline style declares the
    // property; FALSE and an empty value otherwise.
    BOOL GetStyle(const CString& name, CString& value) const;
    bool IsImportant(const CString& name) const;
    // Sets the property; an empty value removes it. False when unbound or when the name or
    // value cannot stand in a declaration (nothing is changed then).
    bool SetStyle(const CString& name, const CString& value);
    // Sets a whole number followed by a unit ("%dpx").
    bool SetStyleInt(const CString& name, int value, const char16_t* unit = u"px");
    bool ClearStyle(const CString& name);
    // Replaces the whole inline style by the text.
    bool SetText(const CString& text);
    // The inline style as it would be written.
    CString GetText() const;

    // The declarations, in order.
    int GetCount() const { return static_cast<int>(block_.declarationCount()); }
    CString GetName(int index) const;
    CString GetValue(int index) const;

    bool IsModified() const { return modified_; }
    // Writes the style back into the element's STYLE attribute when it changed. When no
    // declaration (nor anything else) is left the attribute is removed (removeWhenEmpty),
    // or written empty. False when unbound.
    bool UpdateElement(bool removeWhenEmpty = true);

private:
    CCSSDataManager* manager_ = nullptr;
    NodeRef element_;
    zyncss::DeclarationBlock block_;
    bool modified_ = false;
};
