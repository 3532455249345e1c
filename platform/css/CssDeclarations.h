// A declaration block: the inside of a rule's braces or the text of a STYLE attribute. It is
// kept as a list of items laid end to end, each with the whitespace and comments before it,
// so that an unchanged block gives back its text byte for byte. Declarations that do not
// parse (no name, no colon, no value, a broken string or url, stray characters) are kept
// verbatim as bogus items: they are not part of the model but are written back unchanged.
// A changed declaration is written as "name: value" (with " !important" when set); a new
// one copies the indentation and the ';' habit of the block.
#pragma once

#include "platform/css/CssTokenizer.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zyncss {

struct DeclItem {
    enum class Kind { Declaration, Bogus, Trivia };
    Kind kind = Kind::Trivia;
    std::u16string leading;  // whitespace and comments before the item
    std::u16string body;     // Declaration: name to the end of the value; Bogus: verbatim text
    std::u16string tail;     // whitespace and comments between the body and its ';'
    bool terminated = false;  // a ';' follows

    // Declaration only.
    std::u16string property;  // the name as written, escapes resolved
    std::u16string value;     // the value as written, comments dropped, spaces collapsed
    bool important = false;

    bool isDeclaration() const { return kind == Kind::Declaration; }
    std::u16string text() const;
};

class DeclarationBlock {
public:
    DeclarationBlock() = default;

    // Parses the tokens [from, to) of `source` (the inside of a block, without braces).
    static DeclarationBlock parse(std::u16string_view source, const std::vector<Token>& tokens, std::size_t from,
                                  std::size_t to, bool inlineStyle);
    // Parses a whole text (a STYLE attribute, or a block's inside given alone).
    static DeclarationBlock parseText(std::u16string_view text, bool inlineStyle);

    // The block as text: every item, then the trailing whitespace and comments.
    std::u16string text() const;
    bool isInline() const { return inline_; }
    bool isModified() const { return modified_; }
    void clearModified() { modified_ = false; }

    // Valid declarations, in order.
    std::size_t declarationCount() const;
    const DeclItem* declarationAt(std::size_t index) const;
    const std::vector<DeclItem>& items() const { return items_; }
    // Nothing meaningful: no declaration, no bogus text, no comment.
    bool isBlank() const;

    // The last declaration of the property (names compared ignoring ASCII case), or null.
    const DeclItem* find(std::u16string_view property) const;
    bool get(std::u16string_view property, std::u16string& value, bool* important = nullptr) const;

    // Sets the property: the last declaration of that name is rewritten, or a new one is
    // appended. An empty value removes the property. False (nothing changed) when the name is
    // no identifier or the value is not one well-formed declaration value (it would break
    // the block, e.g. "red; color: blue" or an unbalanced bracket). A value may end with
    // "!important", which sets the priority.
    bool set(std::u16string_view property, std::u16string_view value, bool important = false);
    // Removes every declaration of the property; true when one was there.
    bool remove(std::u16string_view property);
    // Replaces the whole content by the text of another block (used by editors that hand
    // back a complete style). False when the text is not a declaration list.
    void assign(const DeclarationBlock& other);

    // Lists and rewrites the url() references of the valid declarations, in order.
    void forEachUrl(const std::function<void(const std::u16string&)>& visit) const;
    // Each url() for which `change` answers true gets its replacement; true when any did.
    bool rewriteUrls(const std::function<bool(const std::u16string&, std::u16string&)>& change);

private:
    friend bool checkDeclaration(std::u16string_view, std::u16string_view, std::u16string&, bool&);
    std::vector<DeclItem> items_;
    std::u16string trailing_;
    bool inline_ = false;
    bool modified_ = false;

    int lastIndexOf(std::u16string_view property) const;
    static void classify(std::u16string_view source, const std::vector<Token>& tokens, std::size_t from,
                         std::size_t to, DeclItem& item);
    std::u16string newItemLeading() const;
};

// Checks a property name and a value for use in a declaration. On success `cleanValue` is
// the value without its priority and `important` tells whether "!important" ended it.
bool checkDeclaration(std::u16string_view property, std::u16string_view value, std::u16string& cleanValue,
                      bool& important);

}  // namespace zyncss
