// The style-sheet grammar of CSS 2.1 over the tokens of a sheet, with its error handling:
// a statement that does not parse is read to its end (its ';' or the end of its block,
// matching pairs observed) and kept as text; unknown at-rules likewise; @charset counts only
// as the very first thing of the sheet and @import only before every other rule.
#pragma once

#include "platform/css/CCSSStyleSheet.h"
#include "platform/css/CssTokenizer.h"

namespace zyncss {

class SheetParser {
public:
    SheetParser(std::u16string_view source, CCSSStyleSheet& sheet);
    void run();

    // Library-internal builders for rules that the sheet or the manager makes from text.
    static std::unique_ptr<CRule> parseStyleRule(std::u16string_view text, CCSSStyleSheet* sheet);
    // What must follow the text so that whatever it leaves open (a comment, a string, a
    // url(), brackets, a statement without its block or ';') is closed, as the end of a
    // sheet would close it; empty when nothing is open.
    static std::u16string closersAtEnd(std::u16string_view text);
    // Appends text to a rule list, joining it to a text item that ends the list.
    static void appendTextItem(std::vector<SheetItem>& items, const std::u16string& text);

private:
    std::u16string_view src_;
    std::vector<Token> tokens_;
    CCSSStyleSheet& sheet_;
    bool importsAllowed_ = true;

    std::u16string slice(std::size_t a, std::size_t b) const;
    void parseList(std::size_t from, std::size_t to, std::vector<SheetItem>& items, CRule* parent, bool topLevel);
    std::size_t statementEnd(std::size_t i, std::size_t to, bool& hasBlock, std::size_t& braceIndex,
                             bool& closed) const;
    std::unique_ptr<CRule> atRule(std::size_t i, std::size_t end, bool hasBlock, std::size_t brace, bool closed,
                                  CRule* parent, bool topLevel);
    std::unique_ptr<CRule> styleRule(std::size_t i, std::size_t brace, std::size_t end, bool closed, CRule* parent);
};

}  // namespace zyncss
