/*
 * Cuts the text of a sheet into an ordered list of items, each a rule object or a stretch of raw
 * text, so that statements it cannot read stay in place as written. The constructor tokenizes
 * once, and the later steps pass index ranges into that token vector. parseList has statementEnd
 * find where a statement stops, then asks atRule or styleRule to build it; a null answer turns the
 * range into text. An @media block sends its body back through parseList. importsAllowed_ carries
 * over between statements, so they must be read in source order.
 */
#include "platform/css/CssSheetParser.h"

#include "platform/css/CssValue.h"

namespace zyncss {

// Tokens hold offsets and src_ is only a view, so the caller's text must stay alive and unchanged
// while the parser is in use.
SheetParser::SheetParser(std::u16string_view source, CCSSStyleSheet& sheet)
    : src_(source), tokens_(tokenize(source)), sheet_(sheet) {}

void SheetParser::run() { parseList(0, tokens_.size(), sheet_.items_, nullptr, true); }

// Spacing and comments between the first and last token come out as written. The empty-range test
// also keeps b - 1 from wrapping when b is 0.
std::u16string SheetParser::slice(std::size_t a, std::size_t b) const {
    if (a >= b) return {};
    return std::u16string(src_.substr(tokens_[a].begin, tokens_[b - 1].end - tokens_[a].begin));
}

void SheetParser::appendTextItem(std::vector<SheetItem>& items, const std::u16string& text) {
    if (text.empty()) return;
    if (!items.empty() && !items.back().rule) {
        items.back().text += text;
        return;
    }
    SheetItem item;
    item.text = text;
    items.push_back(std::move(item));
}

// Returns the index just past the statement that starts at i, which must be below to. An at-rule
// ends at its first ';' or block, anything else only at a block. When the tokens run out first,
// closed is false and braceIndex stays at to.
std::size_t SheetParser::statementEnd(std::size_t i, std::size_t to, bool& hasBlock, std::size_t& braceIndex,
                                      bool& closed) const {
    hasBlock = false;
    closed = true;
    braceIndex = to;
    const bool at = tokens_[i].is(TokenType::AtKeyword);
    std::size_t j = at ? i + 1 : i;
    while (j < to) {
        const Token& t = tokens_[j];
        if (at && t.is(TokenType::Semicolon)) return j + 1;
        if (t.is(TokenType::LeftBrace)) {
            braceIndex = j;
            hasBlock = true;
            return skipComponent(tokens_, j, to, &closed);
        }
        // Brackets and parentheses are passed over whole, so a ';' or '{' inside them does not end
        // the statement.
        j = skipComponent(tokens_, j, to);
    }
    closed = false;
    return to;
}

void SheetParser::parseList(std::size_t from, std::size_t to, std::vector<SheetItem>& items, CRule* parent,
                            bool topLevel) {
    std::size_t i = from;
    while (i < to) {
        const Token& t = tokens_[i];
        // Only the outermost list passes over the CDO and CDC marks; inside an @media block they
        // start a statement like other tokens.
        if (t.isTrivia() || (topLevel && (t.is(TokenType::Cdo) || t.is(TokenType::Cdc)))) {
            appendTextItem(items, slice(i, i + 1));
            ++i;
            continue;
        }
        bool hasBlock = false, closed = true;
        std::size_t brace = to;
        const std::size_t end = statementEnd(i, to, hasBlock, brace, closed);
        std::unique_ptr<CRule> rule;
        if (t.is(TokenType::AtKeyword)) {
            rule = atRule(i, end, hasBlock, brace, closed, parent, topLevel);
        } else if (hasBlock) {
            rule = styleRule(i, brace, end, closed, parent);
        }
        if (rule) {
            // Text items do not touch the flag, so an unknown at-rule ahead of an @import leaves
            // the import valid.
            if (rule->type_ != CRule::CHARSET_RULE && rule->type_ != CRule::IMPORT_RULE) importsAllowed_ = false;
            rule->sheet_ = &sheet_;
            rule->parent_ = parent;
            SheetItem item;
            item.rule = std::move(rule);
            items.push_back(std::move(item));
        } else {
            appendTextItem(items, slice(i, end));
        }
        i = end;
    }
}

std::unique_ptr<CRule> SheetParser::atRule(std::size_t i, std::size_t end, bool hasBlock, std::size_t brace,
                                           bool closed, CRule* parent, bool topLevel) {
    const std::u16string name = toLowerAscii(tokens_[i].value);
    auto skipTrivia = [&](std::size_t p, std::size_t limit) {
        while (p < limit && tokens_[p].isTrivia()) ++p;
        return p;
    };
    // The body stops before its '}' only if there is one. For @media print{a{}} the outer braces
    // are tokens 3 and 7, end is 8 and blockEnd is 7, so the children are read from [4, 7).
    const std::size_t blockEnd = closed ? end - 1 : end;

    if (name == u"charset") {
        // Only `@charset "name";` at the very start of the sheet.
        if (!topLevel || parent || i != 0 || tokens_[i].begin != 0 || hasBlock || !closed || end != i + 4) return nullptr;
        if (!tokens_[i + 1].is(TokenType::Whitespace) || tokens_[i + 1].text(src_) != u" ") return nullptr;
        if (!tokens_[i + 2].is(TokenType::String) || tokens_[i + 2].text(src_)[0] != u'"') return nullptr;
        auto rule = std::make_unique<CRule>(CRule::CHARSET_RULE, nullptr);
        rule->prelude_ = slice(i, i + 3);
        rule->encoding_ = tokens_[i + 2].value;
        return rule;
    }
    if (name == u"import") {
        if (!topLevel || !importsAllowed_ || hasBlock) return nullptr;
        const std::size_t stop = closed ? end - 1 : end;
        std::size_t p = skipTrivia(i + 1, stop);
        if (p >= stop) return nullptr;
        const Token& target = tokens_[p];
        if (!(target.is(TokenType::Uri) || (target.is(TokenType::String) && target.closed))) return nullptr;
        for (std::size_t k = p + 1; k < stop; ++k) {
            const Token& m = tokens_[k];
            if (m.is(TokenType::BadString) || m.is(TokenType::BadUri)) return nullptr;
        }
        auto rule = std::make_unique<CRule>(CRule::IMPORT_RULE, nullptr);
        rule->prelude_ = slice(i, stop);
        rule->closed_ = closed;
        rule->href_ = target.value;
        rule->media_ = toLowerAscii(normalizeValueText(src_, tokens_, p + 1, stop));
        return rule;
    }
    if (!hasBlock) return nullptr;
    if (name == u"media") {
        auto rule = std::make_unique<CRule>(CRule::MEDIA_RULE, nullptr);
        for (std::size_t k = i + 1; k < brace; ++k) {
            const Token& m = tokens_[k];
            if (m.is(TokenType::BadString) || m.is(TokenType::BadUri)) return nullptr;
        }
        rule->prelude_ = slice(i, brace);
        rule->closed_ = closed;
        rule->media_ = toLowerAscii(normalizeValueText(src_, tokens_, i + 1, brace));
        rule->sheet_ = &sheet_;
        // The children keep a raw pointer to this rule. It stays good when the unique_ptr is later
        // moved into the item list, since the object itself does not move.
        parseList(brace + 1, blockEnd, rule->children_, rule.get(), false);
        return rule;
    }
    // Nested @media was handled above; @font-face and @page inside a block are kept as text.
    if (!topLevel) return nullptr;
    if (name == u"font-face") {
        if (skipTrivia(i + 1, brace) != brace) return nullptr;
        auto rule = std::make_unique<CRule>(CRule::FONT_FACE_RULE, nullptr);
        rule->prelude_ = slice(i, brace);
        rule->closed_ = closed;
        rule->selectorText_ = u"@font-face";
        rule->block_ = DeclarationBlock::parse(src_, tokens_, brace + 1, blockEnd, false);
        return rule;
    }
    if (name == u"page") {
        // @page [name] [:pseudo]
        std::size_t p = skipTrivia(i + 1, brace);
        std::u16string pageSelector;
        if (p < brace && tokens_[p].is(TokenType::Ident)) {
            pageSelector += tokens_[p].value;
            ++p;
        }
        // No trivia is skipped between name and colon, so @page Intro:First {} gives "@page
        // Intro:first", while a space before the colon makes the rule fail.
        if (p < brace && tokens_[p].is(TokenType::Colon)) {
            if (p + 1 >= brace || !tokens_[p + 1].is(TokenType::Ident)) return nullptr;
            pageSelector += u':';
            pageSelector += toLowerAscii(tokens_[p + 1].value);
            p += 2;
        }
        if (skipTrivia(p, brace) != brace) return nullptr;
        auto rule = std::make_unique<CRule>(CRule::PAGE_RULE, nullptr);
        rule->prelude_ = slice(i, brace);
        rule->closed_ = closed;
        rule->selectorText_ = pageSelector.empty() ? u"@page" : u"@page " + pageSelector;
        rule->block_ = DeclarationBlock::parse(src_, tokens_, brace + 1, blockEnd, false);
        return rule;
    }
    return nullptr;
}

std::unique_ptr<CRule> SheetParser::styleRule(std::size_t i, std::size_t brace, std::size_t end, bool closed,
                                              CRule* /*parent*/) {
    auto selectors = parseSelectors(src_, tokens_, i, brace);
    if (!selectors) return nullptr;
    auto rule = std::make_unique<CRule>(CRule::STYLE_RULE, nullptr);
    rule->prelude_ = slice(i, brace);
    rule->closed_ = closed;
    rule->selectorText_ = normalizeSelectorText(src_, tokens_, i, brace);
    rule->selectors_ = std::move(*selectors);
    rule->block_ = DeclarationBlock::parse(src_, tokens_, brace + 1, closed ? end - 1 : end, false);
    return rule;
}

// Works in two stages: openClosers ends the open token and brackets, then the completed text is
// read again to see whether its last statement is whole. For @import url(x the first stage gives
// ')' and the second adds ';'.
std::u16string SheetParser::closersAtEnd(std::u16string_view text) {
    std::u16string out = openClosers(text);
    // A last statement still without its block or ';'.
    const std::u16string closed = std::u16string(text) + out;
    const auto tokens = tokenize(closed);
    std::size_t i = 0;
    while (i < tokens.size()) {
        const Token& t = tokens[i];
        if (t.isTrivia() || t.is(TokenType::Cdo) || t.is(TokenType::Cdc)) {
            ++i;
            continue;
        }
        const bool at = t.is(TokenType::AtKeyword);
        std::size_t j = at ? i + 1 : i;
        bool done = false;
        while (j < tokens.size()) {
            if (at && tokens[j].is(TokenType::Semicolon)) {
                ++j;
                done = true;
                break;
            }
            if (tokens[j].is(TokenType::LeftBrace)) {
                j = skipComponent(tokens, j, tokens.size());
                done = true;
                break;
            }
            j = skipComponent(tokens, j, tokens.size());
        }
        // Only the last statement can get here undone, because the inner loop otherwise stops at a
        // ';' or a block. A lone p gets {}, an at-rule gets ';'.
        if (!done) out += at ? u";" : u"{}";
        i = j;
    }
    return out;
}

// Parses into a throwaway sheet and gives null unless the text holds exactly one closed style rule
// with nothing but whitespace around it.
std::unique_ptr<CRule> SheetParser::parseStyleRule(std::u16string_view text, CCSSStyleSheet* sheet) {
    CCSSStyleSheet scratch;
    SheetParser parser(text, scratch);
    parser.run();
    std::unique_ptr<CRule> found;
    for (auto& item : scratch.items_) {
        if (item.rule) {
            if (found || item.rule->type_ != CRule::STYLE_RULE) return nullptr;
            found = std::move(item.rule);
        } else {
            for (char16_t ch : item.text)
                if (!isCssWhitespace(ch)) return nullptr;
        }
    }
    if (!found || !found->closed_) return nullptr;
    // Until here the rule points at scratch, which dies on return.
    found->sheet_ = sheet;
    return found;
}

}  // namespace zyncss
