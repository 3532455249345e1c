// The CSS parser's face to its callers: style sheets and declaration lists from text, the
// selector text of a rule, the declarations of a rule as a list, the text of a value kept
// as number and unit, and the check of a selector's kind.
#pragma once

#include "platform/css/CCSSStyleSheet.h"
#include "platform/css/CssValue.h"
#include "platform/windows/CString.h"

#include <memory>
#include <vector>

// One declaration as a caller lists it.
struct CCSSDeclarationString {
    CString property;
    CString value;
    bool important = false;
};

class CCSSParser {
public:
    // Selector kinds of IsValidSelector.
    enum SelectorKind { SELECTOR_CLASS = 1, SELECTOR_ID = 2, SELECTOR_TYPE = 3 };

    // strict: refuse declarations of properties the library has no id for when listing.
    explicit CCSSParser(bool strict = false) : strict_(strict) {}

    std::unique_ptr<CCSSStyleSheet> ParseStyleSheet(const CString& text,
                                                     const CAddressName* address = nullptr) const;

    // The text of a value: kind CSSVALUE_NUMBER writes the number followed by the unit in
    // text ("12px"); any other kind gives text unchanged.
    CString ValueToString(int kind, double number, const CString& text) const;
    // The reverse: a value split into number and unit (kind CSSVALUE_NUMBER) or kept as text.
    static void StringToValue(const CString& value, int& kind, double& number, CString& text);

    // The selector text of a style rule ("div > p"); for @page and @font-face their
    // keyword; empty for an inline style, a null rule and other rules.
    CString GetSelectorString(const CRule* rule) const;
    // The declarations of a rule in order (name, value, priority).
    std::vector<CCSSDeclarationString> GetDeclarationString(const CRule* rule) const;
    // True when the text is a valid selector group of that kind: an ID selector (kind 2)
    // names an id in each of its selectors, a class selector (kind 1) a class, a type
    // selector (kind 3) an element type.
    bool IsValidSelector(const CString& selector, int kind) const;

private:
    bool strict_ = false;
};
