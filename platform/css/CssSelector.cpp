/*
 * Parses selectors from tokens, writes them in a canonical form, and matches them against
 * elements. SelectorParser turns a token range into a list of complex selectors, each a row of
 * compounds joined by combinators, and counts specificity on the way. Matching starts at the last
 * compound, which must fit the element itself, and works leftwards through parents and siblings.
 * The document tree is reached only through ElementAccess. Normalizing works on the tokens alone,
 * so it also takes selectors that the parser refuses.
 */
#include "platform/css/CssSelector.h"

namespace zyncss {

namespace {

// CSS 2.1 wrote these four with a single colon, so ":before" has to be treated like "::before".
bool isLegacyPseudoElement(std::u16string_view name) {
    return equalsIgnoreCase(name, u"first-line") || equalsIgnoreCase(name, u"first-letter") ||
           equalsIgnoreCase(name, u"before") || equalsIgnoreCase(name, u"after");
}

// A recursive descent parser with a single cursor, i_, which its methods move forward. After a
// method returns false the cursor may stand anywhere, so the whole parse is given up rather than
// resumed.
class SelectorParser {
public:
    SelectorParser(std::u16string_view source, const std::vector<Token>& tokens, std::size_t from, std::size_t to)
        : src_(source), t_(tokens), i_(from), end_(to) {}

    // One bad selector refuses the whole list, as CSS asks: "h1, h2" gives two selectors, while
    // "h1, , h2" and "h1," give none. An empty range is refused too.
    std::optional<SelectorList> run() {
        SelectorList list;
        skipTrivia();
        if (i_ >= end_) return std::nullopt;
        while (true) {
            ComplexSelector complex;
            if (!parseComplex(complex)) return std::nullopt;
            list.selectors.push_back(std::move(complex));
            if (i_ >= end_) break;
            // parseComplex stops only at the end or at a comma.
            ++i_;
            skipTrivia();
            if (i_ >= end_) return std::nullopt;
        }
        return list;
    }

private:
    std::u16string_view src_;
    // Held by reference: the tokens must outlive the parser.
    const std::vector<Token>& t_;
    std::size_t i_;
    // One past the last token to read. Tokens may go on after it, so each look ahead is checked
    // against this and not against the size of the vector.
    std::size_t end_;

    bool at(TokenType type) const { return i_ < end_ && t_[i_].is(type); }
    bool atDelim(char16_t ch) const { return i_ < end_ && t_[i_].isDelim(ch); }
    // Skips whitespace and comments; true when whitespace was among them.
    bool skipTrivia() {
        bool space = false;
        while (i_ < end_ && t_[i_].isTrivia()) {
            if (t_[i_].is(TokenType::Whitespace)) space = true;
            ++i_;
        }
        return space;
    }
    void skipComments() {
        while (i_ < end_ && t_[i_].is(TokenType::Comment)) ++i_;
    }

    // Each compound stores the combinator on its left. "div > p" gives "div" with 0 and "p" with
    // '>', which is the layout matchFrom relies on.
    bool parseComplex(ComplexSelector& out) {
        char16_t combinator = 0;
        while (true) {
            CompoundSelector compound;
            compound.combinator = combinator;
            if (!parseCompound(compound, out)) return false;
            out.compounds.push_back(std::move(compound));
            // White space is a combinator only if no other one follows: in "div > p" the space
            // before '>' is dropped, in "div p" it becomes the descendant combinator.
            const bool space = skipTrivia();
            if (i_ >= end_ || atDelim(u',')) return true;
            if (out.hasPseudoElement) return false;  // a pseudo-element ends the selector
            if (atDelim(u'>') || atDelim(u'+') || atDelim(u'~')) {
                combinator = t_[i_].value[0];
                ++i_;
                skipTrivia();
            } else if (space) {
                combinator = u' ';
            } else {
                // Something follows the compound directly that can neither continue it nor join it
                // to another, as the star in "a*".
                return false;
            }
        }
    }

    // Reads an optional type or star, then ids, classes, attributes and pseudos in any order.
    // Specificity is added up over the whole complex selector: a for ids, b for classes,
    // attributes and pseudo-classes, c for types and pseudo-elements. "#nav li.on a" ends with a =
    // 1, b = 1, c = 2.
    bool parseCompound(CompoundSelector& out, ComplexSelector& complex) {
        if (out.combinator != 0 && complex.hasPseudoElement) return false;
        if (at(TokenType::Ident)) {
            SimpleSelector s;
            s.kind = SimpleSelector::Kind::Type;
            s.name = toLowerAscii(t_[i_].value);
            out.parts.push_back(std::move(s));
            ++complex.c;
            ++i_;
        } else if (atDelim(u'*')) {
            // The star leaves the counts alone, but its part keeps the compound from being empty.
            out.parts.push_back(SimpleSelector{});
            ++i_;
        }
        while (i_ < end_) {
            // Nothing may follow a pseudo-element, so "p::before.x" stops here and parseComplex
            // then refuses it.
            if (complex.hasPseudoElement) break;
            const Token& t = t_[i_];
            if (t.is(TokenType::Hash)) {
                SimpleSelector s;
                s.kind = SimpleSelector::Kind::Id;
                // Ids and classes keep their case, while type and attribute names are lower-cased.
                s.name = t.value;
                out.parts.push_back(std::move(s));
                ++complex.a;
                ++i_;
            } else if (t.isDelim(u'.')) {
                // The name must be the very next token: ". on" with a space is refused.
                if (i_ + 1 >= end_ || !t_[i_ + 1].is(TokenType::Ident)) return false;
                SimpleSelector s;
                s.kind = SimpleSelector::Kind::Class;
                s.name = t_[i_ + 1].value;
                out.parts.push_back(std::move(s));
                ++complex.b;
                i_ += 2;
            } else if (t.is(TokenType::LeftBracket)) {
                SimpleSelector s;
                if (!parseAttribute(s)) return false;
                out.parts.push_back(std::move(s));
                ++complex.b;
            } else if (t.is(TokenType::Colon)) {
                SimpleSelector s;
                if (!parsePseudo(s)) return false;
                if (s.kind == SimpleSelector::Kind::PseudoElement) {
                    complex.hasPseudoElement = true;
                    ++complex.c;
                } else {
                    ++complex.b;
                }
                out.parts.push_back(std::move(s));
            } else {
                break;
            }
        }
        // An empty compound means that a name was missing, as in "> p" or "div >".
        return !out.parts.empty();
    }

    // Starts on the '[' and, on success, leaves the cursor behind the ']'. White space and
    // comments are allowed around the name, the operator and the value.
    bool parseAttribute(SimpleSelector& s) {
        ++i_;  // '['
        skipTrivia();
        if (!at(TokenType::Ident)) return false;
        s.kind = SimpleSelector::Kind::Attribute;
        s.name = toLowerAscii(t_[i_].value);
        ++i_;
        skipTrivia();
        if (at(TokenType::RightBracket)) {
            ++i_;
            s.op = SimpleSelector::AttrOp::Exists;
            return true;
        }
        if (atDelim(u'=')) {
            s.op = SimpleSelector::AttrOp::Equals;
            ++i_;
        } else if (at(TokenType::Includes)) {
            s.op = SimpleSelector::AttrOp::Includes;
            ++i_;
        } else if (at(TokenType::DashMatch)) {
            s.op = SimpleSelector::AttrOp::DashMatch;
            ++i_;
        } else if ((atDelim(u'^') || atDelim(u'$') || atDelim(u'*')) && i_ + 1 < end_ && t_[i_ + 1].isDelim(u'=')) {
            const char16_t c = t_[i_].value[0];
            s.op = c == u'^' ? SimpleSelector::AttrOp::Prefix
                 : c == u'$' ? SimpleSelector::AttrOp::Suffix
                             : SimpleSelector::AttrOp::Substring;
            i_ += 2;
        } else {
            return false;
        }
        skipTrivia();
        // An unquoted value must be an identifier: [colspan=2] is refused, [colspan="2"] is taken.
        // So is a string without its closing quote.
        if (at(TokenType::Ident) || (at(TokenType::String) && t_[i_].closed)) {
            s.value = t_[i_].value;
            ++i_;
        } else {
            return false;
        }
        skipTrivia();
        if (!at(TokenType::RightBracket)) return false;
        ++i_;
        return true;
    }

    // Unknown names are accepted here and simply fail to match later, so one of them does not cost
    // the rest of the list.
    bool parsePseudo(SimpleSelector& s) {
        ++i_;  // ':'
        bool element = false;
        if (at(TokenType::Colon)) {
            element = true;
            ++i_;
        }
        if (at(TokenType::Ident)) {
            s.name = toLowerAscii(t_[i_].value);
            ++i_;
        } else if (at(TokenType::Function)) {
            s.name = toLowerAscii(t_[i_].value);
            s.functional = true;
            // skipComponent gives the index behind the whole function. If the last token it covers
            // is not a closing parenthesis, the function was never closed.
            const std::size_t close = skipComponent(t_, i_, end_);
            if (close > end_ || !t_[close - 1].is(TokenType::RightParen) || close - 1 == i_) return false;
            // The argument is kept as source text without its outer white space and its comments:
            // ":lang( en )" gives the value "en".
            std::size_t a = i_ + 1, b = close - 1;
            while (a < b && t_[a].isTrivia()) ++a;
            while (b > a && t_[b - 1].isTrivia()) --b;
            for (std::size_t k = a; k < b; ++k) {
                if (t_[k].is(TokenType::BadString) || t_[k].is(TokenType::BadUri)) return false;
                if (!t_[k].is(TokenType::Comment)) s.value.append(t_[k].text(src_));
            }
            i_ = close;
        } else {
            return false;
        }
        // The kind decides which count the caller raises: "a:hover" adds to b, "p:before" to c.
        s.kind = (element || isLegacyPseudoElement(s.name)) ? SimpleSelector::Kind::PseudoElement
                                                              : SimpleSelector::Kind::PseudoClass;
        return true;
    }
};

// Compares whole words, case included: "nav" is found in "main nav" but not in "navbar". A word
// that itself contains white space can never be found, since the list is split there.
bool containsWord(std::u16string_view list, std::u16string_view word) {
    if (word.empty()) return false;
    std::size_t i = 0;
    while (i < list.size()) {
        while (i < list.size() && isCssWhitespace(list[i])) ++i;
        std::size_t j = i;
        while (j < list.size() && !isCssWhitespace(list[j])) ++j;
        if (j > i && list.substr(i, j - i) == word) return true;
        i = j;
    }
    return false;
}

bool matchPseudoClass(const SimpleSelector& s, const ElementAccess& access, ElementAccess::Handle e) {
    const std::u16string& n = s.name;
    if (n == u"first-child") return access.previousElementSibling(e) == nullptr;
    if (n == u"last-child") return access.nextElementSibling(e) == nullptr;
    if (n == u"only-child") return !access.previousElementSibling(e) && !access.nextElementSibling(e);
    if (n == u"root") return access.parentElement(e) == nullptr;
    // A link needs an HREF; an "a" that only carries a name is none.
    if (n == u"link") {
        const std::u16string name = access.localName(e);
        std::u16string href;
        return (name == u"a" || name == u"area" || name == u"link") && access.attribute(e, u"href", href);
    }
    if (n == u"lang" && s.functional) {
        std::u16string lang;
        // The nearest element with a language decides, starting with the element itself. A closer
        // one that does not fit ends the search, even if an ancestor farther out would fit.
        for (auto p = e; p; p = access.parentElement(p)) {
            if (access.attribute(p, u"lang", lang) || access.attribute(p, u"xml:lang", lang)) {
                const std::u16string want = toLowerAscii(s.value);
                const std::u16string have = toLowerAscii(lang);
                // "en" fits "en" and "en-US" but not "eng": the character after the prefix must be
                // a hyphen.
                return have == want || (have.size() > want.size() && have.compare(0, want.size(), want) == 0 &&
                                        have[want.size()] == u'-');
            }
        }
        return false;
    }
    // Dynamic states (:hover, :visited, ...) and unknown pseudo-classes: a page at rest.
    return false;
}

// Ids, classes and attribute values are compared with their case. The type name was lower-cased by
// the parser, so it only fits when ElementAccess gives the local name in lower case.
bool matchSimple(const SimpleSelector& s, const ElementAccess& access, ElementAccess::Handle e) {
    using K = SimpleSelector::Kind;
    switch (s.kind) {
    case K::Universal: return true;
    case K::Type: return access.localName(e) == s.name;
    case K::Id: {
        std::u16string id;
        return access.attribute(e, u"id", id) && id == s.name;
    }
    case K::Class: {
        std::u16string cls;
        return access.attribute(e, u"class", cls) && containsWord(cls, s.name);
    }
    case K::Attribute: {
        std::u16string v;
        if (!access.attribute(e, s.name, v)) return false;
        using Op = SimpleSelector::AttrOp;
        switch (s.op) {
        case Op::Exists: return true;
        case Op::Equals: return v == s.value;
        case Op::Includes: return containsWord(v, s.value);
        case Op::DashMatch:
            return v == s.value || (v.size() > s.value.size() && v.compare(0, s.value.size(), s.value) == 0 &&
                                    v[s.value.size()] == u'-');
        // An empty value would be a prefix, suffix and substring of everything, so these three
        // operators have it match nothing.
        case Op::Prefix: return !s.value.empty() && v.compare(0, s.value.size(), s.value) == 0;
        case Op::Suffix:
            return !s.value.empty() && v.size() >= s.value.size() &&
                   v.compare(v.size() - s.value.size(), s.value.size(), s.value) == 0;
        case Op::Substring: return !s.value.empty() && v.find(s.value) != std::u16string::npos;
        }
        return false;
    }
    case K::PseudoClass: return matchPseudoClass(s, access, e);
    case K::PseudoElement: return false;
    }
    return false;
}

bool matchCompound(const CompoundSelector& c, const ElementAccess& access, ElementAccess::Handle e) {
    for (const auto& part : c.parts)
        if (!matchSimple(part, access, e)) return false;
    return true;
}

// Tests compound k on e, then looks for a place for the compounds left of it. With '~' and the
// descendant combinator every candidate is tried, because the nearest may fail further left. For
// "div > p em" with one p nested somewhere inside another, the inner p may not be a child of a div
// while the outer one is.
bool matchFrom(const ComplexSelector& sel, std::size_t k, const ElementAccess& access, ElementAccess::Handle e) {
    if (!matchCompound(sel.compounds[k], access, e)) return false;
    if (k == 0) return true;
    // The combinator stored with compound k says how compound k - 1 relates to it, so the first
    // compound's is never read.
    switch (sel.compounds[k].combinator) {
    case u'>': {
        auto p = access.parentElement(e);
        return p && matchFrom(sel, k - 1, access, p);
    }
    case u'+': {
        auto s = access.previousElementSibling(e);
        return s && matchFrom(sel, k - 1, access, s);
    }
    case u'~':
        for (auto s = access.previousElementSibling(e); s; s = access.previousElementSibling(s))
            if (matchFrom(sel, k - 1, access, s)) return true;
        return false;
    // What remains is the space, the descendant combinator: any ancestor may fit.
    default:
        for (auto p = access.parentElement(e); p; p = access.parentElement(p))
            if (matchFrom(sel, k - 1, access, p)) return true;
        return false;
    }
}

}  // namespace

std::optional<SelectorList> parseSelectors(std::u16string_view source, const std::vector<Token>& tokens,
                                           std::size_t from, std::size_t to) {
    return SelectorParser(source, tokens, from, to).run();
}

std::optional<SelectorList> parseSelectorText(std::u16string_view text) {
    const auto tokens = tokenize(text);
    return parseSelectors(text, tokens, 0, tokens.size());
}

std::u16string normalizeSelectorText(std::u16string_view source, const std::vector<Token>& tokens, std::size_t from,
                                     std::size_t to) {
    // Canonical form: "a, b", "div > p", "h1 + p", one space between compounds.
    std::u16string out;
    bool pendingSpace = false;
    // True while the output is empty or ends in a separator that brought its own space. This drops
    // leading white space and keeps spaces from doubling: "div>p ,a" becomes "div > p, a".
    bool afterSeparator = true;
    int depth = 0;
    for (std::size_t i = from; i < to; ++i) {
        const Token& t = tokens[i];
        if (t.is(TokenType::Comment)) continue;
        if (t.is(TokenType::Whitespace)) {
            pendingSpace = depth == 0;
            continue;
        }
        if (depth == 0 && t.isDelim(u',')) {
            out += u", ";
            afterSeparator = true;
            pendingSpace = false;
            continue;
        }
        // Inside brackets these characters belong to the argument, as the plus in
        // ":nth-child(2n+1)", so they are combinators only at depth 0.
        if (depth == 0 && (t.isDelim(u'>') || t.isDelim(u'+') || t.isDelim(u'~'))) {
            if (!afterSeparator) out += u' ';
            out += t.value;
            out += u' ';
            afterSeparator = true;
            pendingSpace = false;
            continue;
        }
        if (pendingSpace && !afterSeparator) out += u' ';
        pendingSpace = false;
        afterSeparator = false;
        if (t.is(TokenType::Function) || t.is(TokenType::LeftParen) || t.is(TokenType::LeftBracket)) ++depth;
        if ((t.is(TokenType::RightParen) || t.is(TokenType::RightBracket)) && depth > 0) --depth;
        out.append(t.text(source));
    }
    while (!out.empty() && out.back() == u' ') out.pop_back();
    return out;
}

std::u16string normalizeSelectorText(std::u16string_view text) {
    const auto tokens = tokenize(text);
    return normalizeSelectorText(text, tokens, 0, tokens.size());
}

// A selector with a pseudo-element speaks of a part of the element, so it never matches the
// element itself. The check for compounds also keeps size() - 1 from wrapping round.
bool matches(const ComplexSelector& selector, const ElementAccess& access, ElementAccess::Handle element) {
    if (!element || selector.compounds.empty() || selector.hasPseudoElement) return false;
    return matchFrom(selector, selector.compounds.size() - 1, access, element);
}

}  // namespace zyncss
