/*
 * Splits the inside of a CSS block into items, edits that list and joins it back into text. parse
 * cuts the token range into adjacent slices and hands each body to classify, which fills in
 * property, value and priority or leaves the item bogus. Lookups by name go through lastIndexOf,
 * so among duplicates the last declaration answers. Edits must keep body in step with the other
 * fields, since text() writes body while lookups read property, value and important.
 */
#include "platform/css/CssDeclarations.h"

#include "platform/css/CssValue.h"

namespace zyncss {

namespace {

// Copies the source from the start of token a to the end of token b - 1, so adjacent token ranges
// give adjacent slices. The tokens must come from this same source, since their offsets index into
// it.
std::u16string sliceTokens(std::u16string_view source, const std::vector<Token>& tokens, std::size_t a,
                           std::size_t b) {
    if (a >= b) return {};
    return std::u16string(source.substr(tokens[a].begin, tokens[b - 1].end - tokens[a].begin));
}

bool hasComment(std::u16string_view text) { return text.find(u"/*") != std::u16string_view::npos; }

// A body that ends in a string cut by its line end, or in a lone backslash, needs the
// whitespace after it: without it the string or the escape would run on.
bool needsItsTail(std::u16string_view body) {
    std::size_t backslashes = 0;
    while (backslashes < body.size() && body[body.size() - 1 - backslashes] == u'\\') ++backslashes;
    if (backslashes % 2 == 1) return true;
    const auto tokens = tokenize(body);
    return !tokens.empty() && (tokens.back().is(TokenType::BadString) || !tokens.back().closed);
}

// True when every bracket of [a, b) is closed inside the range and no closer is stray.
bool balanced(const std::vector<Token>& tokens, std::size_t a, std::size_t b) {
    // Holds the closers still owed, innermost last. A Function token contains its own '(' and so
    // owes a ')' too. "(a]" fails because ')' is on top when ']' arrives.
    std::vector<TokenType> stack;
    for (std::size_t i = a; i < b; ++i) {
        switch (tokens[i].type) {
        case TokenType::LeftParen:
        case TokenType::Function: stack.push_back(TokenType::RightParen); break;
        case TokenType::LeftBracket: stack.push_back(TokenType::RightBracket); break;
        case TokenType::LeftBrace: stack.push_back(TokenType::RightBrace); break;
        case TokenType::RightParen:
        case TokenType::RightBracket:
        case TokenType::RightBrace:
            if (stack.empty() || stack.back() != tokens[i].type) return false;
            stack.pop_back();
            break;
        default: break;
        }
    }
    return stack.empty();
}

}  // namespace

std::u16string DeclItem::text() const {
    std::u16string out = leading;
    out += body;
    out += tail;
    if (terminated) out += u';';
    return out;
}

// The item starts out bogus with its fields emptied, so each early return leaves it bogus; the
// fields are filled in together after the last check. Leading trivia must already be cut off,
// since the first token has to be the name.
void DeclarationBlock::classify(std::u16string_view source, const std::vector<Token>& tokens, std::size_t from,
                                std::size_t to, DeclItem& item) {
    item.kind = DeclItem::Kind::Bogus;
    item.property.clear();
    item.value.clear();
    item.important = false;
    std::size_t p = from;
    if (p >= to || !tokens[p].is(TokenType::Ident)) return;
    const std::u16string name = tokens[p].value;
    ++p;
    while (p < to && tokens[p].isTrivia()) ++p;
    if (p >= to || !tokens[p].is(TokenType::Colon)) return;
    ++p;
    const std::size_t valueBegin = p;
    std::size_t valueEnd = to;
    // The Semicolon case matters to rewriteUrls, whose changed text parse has not split at ';'.
    for (std::size_t i = valueBegin; i < to; ++i) {
        switch (tokens[i].type) {
        case TokenType::BadString:
        case TokenType::BadUri:
        case TokenType::LeftBrace:
        case TokenType::Cdo:
        case TokenType::Cdc:
        case TokenType::AtKeyword:
        case TokenType::Semicolon: return;
        default: break;
        }
        if (!tokens[i].closed && !tokens[i].is(TokenType::Comment)) return;  // a string or url() left open
    }
    if (!balanced(tokens, valueBegin, to)) return;
    // The priority: '!' then "important" as the last two meaningful tokens.
    bool important = false;
    {
        // Trivia is stepped over on both sides of the '!', so "red ! important" counts as a
        // priority. valueEnd then falls on the '!', which leaves "red " for the value.
        std::size_t last = to;
        while (last > valueBegin && tokens[last - 1].isTrivia()) --last;
        if (last > valueBegin && tokens[last - 1].is(TokenType::Ident) &&
            equalsIgnoreCase(tokens[last - 1].value, u"important")) {
            std::size_t bang = last - 1;
            while (bang > valueBegin && tokens[bang - 1].isTrivia()) --bang;
            if (bang > valueBegin && tokens[bang - 1].isDelim(u'!')) {
                important = true;
                valueEnd = bang - 1;
            }
        }
    }
    // A '!' still inside the value is an unknown or repeated priority, as in "red !x" or "1
    // !important !important", and leaves the whole item bogus.
    for (std::size_t i = valueBegin; i < valueEnd; ++i)
        if (tokens[i].isDelim(u'!')) return;
    std::u16string value = normalizeValueText(source, tokens, valueBegin, valueEnd);
    if (value.empty()) return;
    item.kind = DeclItem::Kind::Declaration;
    item.property = name;
    item.value = std::move(value);
    item.important = important;
}

// Each pass takes leading trivia, a body, its tail and the ';', and the next pass starts where
// this one stopped, so text() can give the range back unchanged. For " a: 1; b: 2 " the second
// item has leading " ", body "b: 2" and tail " ", and trailing_ stays empty.
DeclarationBlock DeclarationBlock::parse(std::u16string_view source, const std::vector<Token>& tokens,
                                         std::size_t from, std::size_t to, bool inlineStyle) {
    DeclarationBlock block;
    block.inline_ = inlineStyle;
    std::size_t i = from;
    while (true) {
        const std::size_t leadStart = i;
        while (i < to && tokens[i].isTrivia()) ++i;
        if (i >= to) {
            block.trailing_ = sliceTokens(source, tokens, leadStart, to);
            break;
        }
        DeclItem item;
        item.leading = sliceTokens(source, tokens, leadStart, i);
        if (tokens[i].is(TokenType::Semicolon)) {
            item.kind = DeclItem::Kind::Trivia;
            item.terminated = true;
            ++i;
            block.items_.push_back(std::move(item));
            continue;
        }
        const std::size_t bodyStart = i;
        std::size_t j = i;
        if (tokens[i].is(TokenType::AtKeyword)) {
            // An at-rule inside a block runs to its ';' or to the end of its own block.
            while (j < to && !tokens[j].is(TokenType::Semicolon)) {
                const bool brace = tokens[j].is(TokenType::LeftBrace);
                j = skipComponent(tokens, j, to);
                if (brace) break;
            }
        } else {
            while (j < to && !tokens[j].is(TokenType::Semicolon)) j = skipComponent(tokens, j, to);
        }
        // Trivia after the body goes to the tail even when no ';' follows; set relies on this to
        // find the space before the block's end.
        std::size_t k = j;
        while (k > bodyStart && tokens[k - 1].isTrivia()) --k;
        item.body = sliceTokens(source, tokens, bodyStart, k);
        item.tail = sliceTokens(source, tokens, k, j);
        classify(source, tokens, bodyStart, k, item);
        if (j < to && tokens[j].is(TokenType::Semicolon)) {
            item.terminated = true;
            ++j;
        }
        block.items_.push_back(std::move(item));
        i = j;
    }
    return block;
}

DeclarationBlock DeclarationBlock::parseText(std::u16string_view text, bool inlineStyle) {
    const auto tokens = tokenize(text);
    return parse(text, tokens, 0, tokens.size(), inlineStyle);
}

std::u16string DeclarationBlock::text() const {
    std::u16string out;
    for (const auto& item : items_) out += item.text();
    out += trailing_;
    return out;
}

std::size_t DeclarationBlock::declarationCount() const {
    std::size_t n = 0;
    for (const auto& item : items_)
        if (item.isDeclaration()) ++n;
    return n;
}

// The index skips bogus and trivia items: in "a: 1; x; b: 2" index 1 is b. The pointer aims into
// items_, so it must not be kept across a set, remove or assign.
const DeclItem* DeclarationBlock::declarationAt(std::size_t index) const {
    for (const auto& item : items_) {
        if (!item.isDeclaration()) continue;
        if (index == 0) return &item;
        --index;
    }
    return nullptr;
}

bool DeclarationBlock::isBlank() const {
    for (const auto& item : items_) {
        if (item.kind != DeclItem::Kind::Trivia) return false;
        if (hasComment(item.leading)) return false;
    }
    return !hasComment(trailing_);
}

int DeclarationBlock::lastIndexOf(std::u16string_view property) const {
    for (std::size_t i = items_.size(); i-- > 0;) {
        if (items_[i].isDeclaration() && equalsIgnoreCase(items_[i].property, property)) return static_cast<int>(i);
    }
    return -1;
}

const DeclItem* DeclarationBlock::find(std::u16string_view property) const {
    const int i = lastIndexOf(property);
    return i < 0 ? nullptr : &items_[static_cast<std::size_t>(i)];
}

bool DeclarationBlock::get(std::u16string_view property, std::u16string& value, bool* important) const {
    const DeclItem* item = find(property);
    if (!item) return false;
    value = item->value;
    if (important) *important = item->important;
    return true;
}

std::u16string DeclarationBlock::newItemLeading() const {
    std::vector<const DeclItem*> meaningful;
    for (const auto& item : items_)
        if (item.kind != DeclItem::Kind::Trivia) meaningful.push_back(&item);
    std::u16string lead;
    if (meaningful.size() >= 2) {
        lead = meaningful.back()->leading;
    } else if (meaningful.size() == 1) {
        lead = meaningful[0]->leading;
        // A single item may open the block flush, as in "a: 1", and copying its empty leading
        // would give "a: 1;b: 2". With two or more items an empty leading is taken as the block's
        // compact habit and kept.
        if (lead.empty()) lead.assign(1, u' ');
    } else {
        if (inline_) return {};
        return trailing_.find(u'\n') != std::u16string::npos ? u"\n\t" : u" ";
    }
    // Only what follows the last comment is copied, so the indentation carries over and the
    // comment is not written twice.
    if (hasComment(lead)) {
        const std::size_t end = lead.rfind(u"*/");
        lead = end == std::u16string::npos ? std::u16string() : lead.substr(end + 2);
        if (lead.empty()) lead.assign(1, u' ');
    }
    return lead;
}

bool checkDeclaration(std::u16string_view property, std::u16string_view value, std::u16string& cleanValue,
                      bool& important) {
    cleanValue.clear();
    important = false;
    const auto nameTokens = tokenize(property);
    if (nameTokens.size() != 1 || !nameTokens[0].is(TokenType::Ident)) return false;
    bool blank = true;
    for (char16_t ch : value)
        if (!isCssWhitespace(ch)) blank = false;
    // A blank value passes with cleanValue empty, which set takes as a request to remove the
    // property.
    if (blank) return true;
    std::u16string text(property);
    text += u':';
    text += value;
    // The pair is parsed as block text and must come back as exactly one unterminated declaration:
    // "red; color: blue" gives two items and "red;" a terminated one, so both are refused.
    const DeclarationBlock probe = DeclarationBlock::parseText(text, true);
    if (probe.items_.size() != 1 || !probe.items_[0].isDeclaration() || probe.items_[0].terminated ||
        !probe.trailing_.empty()) {
        return false;
    }
    cleanValue = probe.items_[0].value;
    important = probe.items_[0].important;
    return true;
}

bool DeclarationBlock::set(std::u16string_view property, std::u16string_view value, bool important) {
    std::u16string clean;
    bool valueImportant = false;
    if (!checkDeclaration(property, value, clean, valueImportant)) return false;
    if (clean.empty()) {
        remove(property);
        return true;
    }
    const bool imp = important || valueImportant;
    const int index = lastIndexOf(property);
    if (index >= 0) {
        DeclItem& item = items_[static_cast<std::size_t>(index)];
        if (item.value == clean && item.important == imp) return true;
        // property holds the name with its escapes resolved, so it is escaped again for the text.
        // Leading, tail and ';' stay as they were.
        item.body = escapeIdent(item.property) + u": " + clean + (imp ? u" !important" : u"");
        item.value = clean;
        item.important = imp;
        modified_ = true;
        return true;
    }
    // A block that ends inside a string, comment or bracket is closed first, as its end
    // closes it, so that the new declaration stands on its own.
    const std::u16string closers = openClosers(text());
    // This has to come before newItemLeading and the search for the last item, since the reparse
    // replaces items_ and trailing_. It also resets modified_, which is set again at the end.
    if (!closers.empty()) {
        const bool wasInline = inline_;
        *this = parseText(text() + closers, wasInline);
    }
    DeclItem item;
    item.kind = DeclItem::Kind::Declaration;
    item.leading = newItemLeading();
    item.property = std::u16string(property);
    item.value = clean;
    item.important = imp;
    item.body = item.property + u": " + clean + (imp ? u" !important" : u"");
    DeclItem* lastMeaningful = nullptr;
    for (auto& existing : items_)
        if (existing.kind != DeclItem::Kind::Trivia) lastMeaningful = &existing;
    if (lastMeaningful) {
        // The ';' habit is copied before the old last item receives its separator; read
        // afterwards, it would be true every time.
        item.terminated = lastMeaningful->terminated;
        // The tail moves only when its item is the last in the list, since a later trivia item
        // would stand between it and trailing_. A tail holding a comment stays beside its
        // declaration.
        if (!lastMeaningful->terminated && lastMeaningful == &items_.back() && !hasComment(lastMeaningful->tail) &&
            !needsItsTail(lastMeaningful->body)) {
            // "a: 1 }" gains "; b: 2": the space before the end moves after the new item.
            trailing_ = lastMeaningful->tail + trailing_;
            lastMeaningful->tail.clear();
        }
        lastMeaningful->terminated = true;
    } else {
        // The first declaration between braces gets a ';' and a space before the closing brace,
        // while a STYLE attribute gets the bare declaration.
        item.terminated = !inline_;
        if (!inline_ && trailing_.empty()) trailing_.assign(1, u' ');
    }
    // lastMeaningful points into items_ and must not be used after this push_back, which may move
    // the items.
    items_.push_back(std::move(item));
    modified_ = true;
    return true;
}

bool DeclarationBlock::remove(std::u16string_view property) {
    bool any = false;
    // k advances only when an item stays in the list; after an erase the next item already stands
    // at k.
    for (std::size_t k = 0; k < items_.size();) {
        DeclItem& item = items_[k];
        if (!item.isDeclaration() || !equalsIgnoreCase(item.property, property)) {
            ++k;
            continue;
        }
        any = true;
        bool firstMeaningful = true;
        for (std::size_t j = 0; j < k; ++j)
            if (items_[j].kind != DeclItem::Kind::Trivia) firstMeaningful = false;
        if (hasComment(item.leading)) {
            // The comments before it stand where they were.
            DeclItem keep;
            keep.kind = DeclItem::Kind::Trivia;
            keep.leading = item.leading;
            while (!keep.leading.empty() && isCssWhitespace(keep.leading.back())) keep.leading.pop_back();
            // The whitespace after the comment has just been dropped, so a next item with no
            // leading of its own gets one space to keep it off the comment.
            if (k + 1 < items_.size() && items_[k + 1].leading.empty()) keep.leading += u' ';
            items_[k] = std::move(keep);
            ++k;
            continue;
        }
        const std::u16string leading = item.leading;
        items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(k));
        // The new first item takes over the removed one's leading: removing a from "a: 1; b: 2"
        // gives "b: 2", not " b: 2".
        if (firstMeaningful && k < items_.size()) items_[k].leading = leading;
    }
    if (any) modified_ = true;
    return any;
}

void DeclarationBlock::assign(const DeclarationBlock& other) {
    items_ = other.items_;
    trailing_ = other.trailing_;
    modified_ = true;
}

void DeclarationBlock::forEachUrl(const std::function<void(const std::u16string&)>& visit) const {
    for (const auto& item : items_) {
        if (!item.isDeclaration()) continue;
        for (const auto& ref : findUrls(item.body)) visit(ref.url);
    }
}

bool DeclarationBlock::rewriteUrls(const std::function<bool(const std::u16string&, std::u16string&)>& change) {
    bool any = false;
    for (auto& item : items_) {
        if (!item.isDeclaration()) continue;
        bool changed = false;
        // An answer of true with an unchanged url does not count as a change, so the item keeps
        // its text and the block is not marked modified for it.
        std::u16string body = replaceUrls(item.body, [&](const std::u16string& url, std::u16string& out) {
            if (!change(url, out)) return false;
            if (out != url) changed = true;
            return true;
        });
        if (!changed) continue;
        const auto tokens = tokenize(body);
        DeclItem probe;
        classify(body, tokens, 0, tokens.size(), probe);
        if (!probe.isDeclaration()) continue;  // never turn a good declaration bad
        item.body = std::move(body);
        item.value = probe.value;
        item.important = probe.important;
        any = true;
    }
    if (any) modified_ = true;
    return any;
}

}  // namespace zyncss
