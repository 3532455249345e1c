// Selectors: the CSS 2.1 selector grammar (type, universal, class, ID, attribute selectors,
// pseudo-classes and pseudo-elements, the descendant, child and adjacent combinators), with
// the CSS 3 sibling combinator and attribute operators accepted, their specificity, and
// matching against a tree of elements seen through a small access interface.
#pragma once

#include "platform/css/CssTokenizer.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zyncss {

struct SimpleSelector {
    enum class Kind { Type, Universal, Id, Class, Attribute, PseudoClass, PseudoElement };
    enum class AttrOp { Exists, Equals, Includes, DashMatch, Prefix, Suffix, Substring };
    Kind kind = Kind::Universal;
    std::u16string name;      // type (lower case), id, class, attribute name (lower case), pseudo name (lower case)
    AttrOp op = AttrOp::Exists;
    std::u16string value;     // attribute value; argument of a functional pseudo-class
    bool functional = false;  // :lang(ja)
};

struct CompoundSelector {
    // How this compound relates to the one before it: 0 for the first, ' ' descendant,
    // '>' child, '+' adjacent sibling, '~' general sibling.
    char16_t combinator = 0;
    std::vector<SimpleSelector> parts;
};

struct ComplexSelector {
    std::vector<CompoundSelector> compounds;
    // Specificity as (ids, classes + attributes + pseudo-classes, types + pseudo-elements).
    int a = 0, b = 0, c = 0;
    bool hasPseudoElement = false;
    int specificity() const { return a * 10000 + b * 100 + c; }
};

struct SelectorList {
    std::vector<ComplexSelector> selectors;
};

// Parses a selector group from tokens [from, to); no value for a selector that does not
// parse (the rule is then dropped from the model, as the error-handling rules ask).
std::optional<SelectorList> parseSelectors(std::u16string_view source, const std::vector<Token>& tokens,
                                           std::size_t from, std::size_t to);
std::optional<SelectorList> parseSelectorText(std::u16string_view text);

// The selector text as the model shows it: the tokens as written, comments dropped,
// whitespace runs made one space, no space around ',' '>' '+' '~', trimmed.
std::u16string normalizeSelectorText(std::u16string_view source, const std::vector<Token>& tokens, std::size_t from,
                                     std::size_t to);
std::u16string normalizeSelectorText(std::u16string_view text);

// How a matcher sees an element; handles are opaque pointers of the caller's tree.
class ElementAccess {
public:
    using Handle = const void*;
    virtual ~ElementAccess() = default;
    virtual Handle parentElement(Handle e) const = 0;
    virtual Handle previousElementSibling(Handle e) const = 0;
    virtual Handle nextElementSibling(Handle e) const = 0;
    // The element's name in lower case ("p", "div").
    virtual std::u16string localName(Handle e) const = 0;
    // Attribute by name (compared ignoring case); false when absent.
    virtual bool attribute(Handle e, std::u16string_view name, std::u16string& value) const = 0;
};

// Does the selector match the element? Selectors with a pseudo-element and dynamic
// pseudo-classes (:hover, :focus, :active, :visited) match no element of a page at rest.
bool matches(const ComplexSelector& selector, const ElementAccess& access, ElementAccess::Handle element);

}  // namespace zyncss
