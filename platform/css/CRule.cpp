/*
 * Models one rule as the text before its block plus the parsed parts, and puts the two together
 * again in text(). The setters check their input first, then change the block or prelude_ and call
 * touch, which passes the change on to the sheet. @media rules hold child items instead of
 * declarations, and @import and @charset have only a prelude. A rule without a sheet works the
 * same way, but has nothing to mark as modified.
 */
#include "platform/css/CRule.h"

#include "platform/css/CCSSStyleSheet.h"
#include "platform/css/CssValue.h"

CRule::CRule(Type type, const CAddressName* address) : type_(type), address_(address) {}

CRule::~CRule() = default;

// The rule's own address wins; the sheet's is asked for at each call, so a later change of it
// shows here too.
const CAddressName* CRule::GetAddressName() const {
    if (address_) return address_;
    return sheet_ ? sheet_->GetAddressName() : nullptr;
}

CString CRule::GetSelectorText() const { return CString(selectorText_); }

bool CRule::SetSelectorText(const CString& selector) {
    if (type_ != STYLE_RULE) return false;
    auto parsed = zyncss::parseSelectorText(selector.str());
    if (!parsed) return false;
    const std::u16string canonical = zyncss::normalizeSelectorText(selector.str());
    // prelude_ is what gets written back and selectorText_ is what gets compared, so both must
    // change together with selectors_. An equal canonical form returned above, leaving the written
    // spelling alone. Here "h1,h2" with a line break before the brace becomes "h1, h2" with the
    // same line break; with no space there, one is put in.
    if (canonical == selectorText_) return true;
    // Keep the whitespace that stood between the selector and its '{'.
    std::size_t keep = prelude_.size();
    while (keep > 0 && zyncss::isCssWhitespace(prelude_[keep - 1])) --keep;
    std::u16string space = prelude_.substr(keep);
    if (space.empty() && !prelude_.empty()) space = u" ";
    if (prelude_.empty()) space = u" ";
    prelude_ = canonical + space;
    selectorText_ = canonical;
    selectors_ = std::move(*parsed);
    touch();
    return true;
}

bool CRule::hasBlock() const { return type_ == STYLE_RULE || type_ == FONT_FACE_RULE || type_ == PAGE_RULE; }

void CRule::touch() {
    if (sheet_) sheet_->SetModified(true);
}

CString CRule::GetPropertyName(int index) const {
    // A negative index is caught before the cast, which would turn it into a huge unsigned number.
    const auto* item = index < 0 ? nullptr : block_.declarationAt(static_cast<std::size_t>(index));
    return item ? CString(item->property) : CString();
}

CString CRule::GetPropertyValue(int index) const {
    const auto* item = index < 0 ? nullptr : block_.declarationAt(static_cast<std::size_t>(index));
    return item ? CString(item->value) : CString();
}

bool CRule::IsPropertyImportant(int index) const {
    const auto* item = index < 0 ? nullptr : block_.declarationAt(static_cast<std::size_t>(index));
    return item && item->important;
}

bool CRule::GetProperty(const CString& name, CString& value, bool* important) const {
    std::u16string v;
    if (!block_.get(name.str(), v, important)) return false;
    value = CString(std::move(v));
    return true;
}

bool CRule::SetProperty(const CString& name, const CString& value, bool important) {
    if (!hasBlock()) return false;
    // The text is compared before and after, so setting a value that is already there succeeds
    // without marking the sheet as modified.
    const std::u16string before = block_.text();
    if (!block_.set(name.str(), value.str(), important)) return false;
    if (block_.text() != before) touch();
    return true;
}

bool CRule::RemoveProperty(const CString& name) {
    if (!hasBlock()) return false;
    if (!block_.remove(name.str())) return false;
    touch();
    return true;
}

// True also means that the text was already the same; the sheet is marked only when the block
// really changes.
bool CRule::SetDeclarationsText(const CString& declarations) {
    if (!hasBlock()) return false;
    zyncss::DeclarationBlock parsed = zyncss::DeclarationBlock::parseText(declarations.str(), false);
    if (parsed.text() == block_.text()) return true;
    block_.assign(parsed);
    touch();
    return true;
}

CString CRule::GetDeclarationsText() const { return CString(block_.text()); }

int CRule::GetRuleCount() const {
    int n = 0;
    for (const auto& item : children_)
        if (item.rule) ++n;
    return n;
}

CRule* CRule::GetRule(int index) const {
    if (index < 0) return nullptr;
    for (const auto& item : children_) {
        if (!item.rule) continue;
        if (index == 0) return item.rule.get();
        --index;
    }
    return nullptr;
}

std::u16string CRule::text() const {
    std::u16string out = prelude_;
    switch (type_) {
    case CHARSET_RULE:
    case IMPORT_RULE:
        // The closing character is written only if the source had it, so a sheet that breaks off
        // inside its last rule comes back unchanged.
        if (closed_) out += u';';
        return out;
    case MEDIA_RULE:
        out += u'{';
        for (const auto& item : children_) out += item.rule ? item.rule->text() : item.text;
        if (closed_) out += u'}';
        return out;
    default:
        // With neither selector nor sheet the bare declarations are the whole text, with no
        // braces, as a STYLE attribute needs them.
        if (prelude_.empty() && !sheet_) return block_.text();  // an inline style
        out += u'{';
        out += block_.text();
        if (closed_) out += u'}';
        return out;
    }
}

void CRule::forEachUrl(const std::function<void(const std::u16string&, bool)>& visit) const {
    switch (type_) {
    case IMPORT_RULE: visit(href_, true); return;
    case MEDIA_RULE:
        for (const auto& item : children_)
            if (item.rule) item.rule->forEachUrl(visit);
        return;
    case CHARSET_RULE:
    case UNKNOWN_RULE: return;
    default: block_.forEachUrl([&](const std::u16string& url) { visit(url, false); }); return;
    }
}

// A reference counts only when the callback answers true and the new address differs from the old
// one; otherwise nothing is touched. In @media each child marks the sheet for itself.
int CRule::rewriteUrls(const std::function<bool(const std::u16string&, bool, std::u16string&)>& change) {
    int count = 0;
    switch (type_) {
    case IMPORT_RULE: {
        std::u16string out;
        if (!change(href_, true, out) || out == href_) return 0;
        // Rewrite the string or url() that follows the keyword, keep the rest.
        const auto tokens = zyncss::tokenize(prelude_);
        // The first token that is neither the keyword nor trivia is taken as the address. The loop
        // must stop after replacing it, because the token offsets belong to the old prelude_.
        for (const auto& t : tokens) {
            if (t.is(zyncss::TokenType::AtKeyword) || t.isTrivia()) continue;
            std::u16string replacement;
            if (t.is(zyncss::TokenType::String)) {
                replacement = zyncss::quoteString(out);
                if (t.text(prelude_)[0] == u'\'') {
                    // Borrows the url() writer to keep single quotes: url('b.css') loses its first
                    // four characters and the closing parenthesis, leaving 'b.css'.
                    replacement = zyncss::makeUrlToken(out, u'\'').substr(4);
                    replacement.pop_back();
                }
            } else {
                char16_t quote = 0;
                const auto src = t.text(prelude_);
                // Starts behind "url(" and skips blanks to see whether a quote opens the address.
                // Any other character ends the search with quote at 0, so an unquoted address is
                // passed on as such.
                for (std::size_t k = 4; k < src.size(); ++k) {
                    if (src[k] == u'"' || src[k] == u'\'') {
                        quote = src[k];
                        break;
                    }
                    if (!zyncss::isCssWhitespace(src[k])) break;
                }
                replacement = zyncss::makeUrlToken(out, quote);
            }
            prelude_ = prelude_.substr(0, t.begin) + replacement + prelude_.substr(t.end);
            break;
        }
        // href_ repeats the address held in prelude_, so it has to follow the rewrite for GetHref
        // and forEachUrl to agree with text().
        href_ = out;
        touch();
        return 1;
    }
    case MEDIA_RULE:
        for (auto& item : children_)
            if (item.rule) count += item.rule->rewriteUrls(change);
        return count;
    case CHARSET_RULE:
    case UNKNOWN_RULE: return 0;
    default: {
        // Answering false for an unchanged address keeps the block from rewriting it and keeps
        // count in step with the real changes.
        const bool changed = block_.rewriteUrls([&](const std::u16string& url, std::u16string& out) {
            if (!change(url, false, out) || out == url) return false;
            ++count;
            return true;
        });
        if (changed) touch();
        return changed ? count : 0;
    }
    }
}
