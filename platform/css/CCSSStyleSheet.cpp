/*
 * Keeps a parsed sheet as one ordered list of items, each a rule or a run of raw text, so that
 * joining the items in order gives the sheet back. Parse fills the list through SheetParser; the
 * lookups walk it and pass over the text items; AddRule and RemoveRule edit it and set modified_,
 * while edits made through a rule reach that flag by CRule::touch. The list owns the rules, so the
 * pointers handed out die with the rule's removal or with the sheet.
 */
#include "platform/css/CCSSStyleSheet.h"

#include "platform/css/CssSheetParser.h"
#include "platform/css/CssValue.h"

CCSSStyleSheet::~CCSSStyleSheet() = default;

// The address is kept as a bare pointer and never freed here, so it must outlive the sheet and the
// rules that fall back to it.
std::unique_ptr<CCSSStyleSheet> CCSSStyleSheet::Parse(const std::u16string& text, const CAddressName* address) {
    auto sheet = std::make_unique<CCSSStyleSheet>();
    sheet->address_ = address;
    zyncss::SheetParser(text, *sheet).run();
    return sheet;
}

std::u16string CCSSStyleSheet::text() const {
    std::u16string out;
    for (const auto& item : items_) out += item.rule ? item.rule->text() : item.text;
    return out;
}

void CCSSStyleSheet::SetAddressName(const CAddressName* address) { address_ = address; }

int CCSSStyleSheet::GetRuleCount() const {
    int n = 0;
    for (const auto& item : items_)
        if (item.rule) ++n;
    return n;
}

// The index counts rules only: in the list text, A, text, B, index 1 passes over both texts and
// gives B. Past the last rule the answer is null.
CRule* CCSSStyleSheet::GetRule(int index) const {
    if (index < 0) return nullptr;
    for (const auto& item : items_) {
        if (!item.rule) continue;
        if (index == 0) return item.rule.get();
        --index;
    }
    return nullptr;
}

namespace {
// Lists a parent before its children and goes one level into @media. The style filter is applied
// to the parent and to each child separately, so an @media rule that is itself left out still
// yields its style rules.
void collect(const std::vector<zyncss::SheetItem>& items, std::vector<CRule*>& out, bool styleOnly) {
    for (const auto& item : items) {
        if (!item.rule) continue;
        CRule* rule = item.rule.get();
        if (!styleOnly || rule->GetType() == CRule::STYLE_RULE) out.push_back(rule);
        if (rule->GetType() == CRule::MEDIA_RULE) {
            std::vector<CRule*> children;
            for (int i = 0; i < rule->GetRuleCount(); ++i) children.push_back(rule->GetRule(i));
            for (CRule* child : children) {
                if (!styleOnly || child->GetType() == CRule::STYLE_RULE) out.push_back(child);
            }
        }
    }
}
}  // namespace

std::vector<CRule*> CCSSStyleSheet::GetStyleRules() const {
    std::vector<CRule*> out;
    collect(items_, out, true);
    return out;
}

std::vector<CRule*> CCSSStyleSheet::GetAllRules() const {
    std::vector<CRule*> out;
    collect(items_, out, false);
    return out;
}

// The stored selector is already canonical, so only the argument is normalized: "div>p" finds a
// rule held as "div > p". A text with an empty canonical form matches nothing.
std::vector<CRule*> CCSSStyleSheet::FindRules(const CString& selector) const {
    std::vector<CRule*> out;
    const std::u16string canonical = zyncss::normalizeSelectorText(selector.str());
    if (canonical.empty()) return out;
    for (CRule* rule : GetStyleRules())
        if (rule->GetSelectorText().str() == canonical) out.push_back(rule);
    return out;
}

// Gives the first match in sheet order, which need not be the one that wins the cascade.
CRule* CCSSStyleSheet::FindRule(const CString& selector) const {
    auto rules = FindRules(selector);
    return rules.empty() ? nullptr : rules.front();
}

// Every check that can answer null comes before the first change to items_, so a refused call
// leaves the sheet as it was.
CRule* CCSSStyleSheet::AddRule(const CString& selector, const CString& declarations) {
    if (!zyncss::parseSelectorText(selector.str())) return nullptr;
    const auto block = zyncss::DeclarationBlock::parseText(declarations.str(), false);
    // Only declarations are copied into the new rule below, so a piece that does not parse would
    // vanish silently; it refuses the whole call instead.
    for (const auto& item : block.items())
        if (item.kind == zyncss::DeclItem::Kind::Bogus) return nullptr;
    std::u16string ruleText = zyncss::normalizeSelectorText(selector.str()) + u" {\n";
    for (std::size_t i = 0; i < block.declarationCount(); ++i) {
        const auto* d = block.declarationAt(i);
        ruleText += u"\t" + d->property + u": " + d->value + (d->important ? u" !important" : u"") + u";\n";
    }
    ruleText += u"}";
    // The rule is built as text and parsed, so its prelude, selectors and block are filled the
    // same way as for a rule read from a sheet.
    auto rule = zyncss::SheetParser::parseStyleRule(ruleText, this);
    if (!rule) return nullptr;

    std::u16string current = text();
    // The separator first closes what the sheet left open, then makes sure the new rule starts on
    // its own line. A sheet ending in "a{}" gets a line break, one ending in an open comment gets
    // the closer and a line break, and one already ending in a line break gets nothing.
    std::u16string separator = zyncss::SheetParser::closersAtEnd(current);
    if (!current.empty() || !separator.empty()) {
        const std::u16string joined = current + separator;
        if (!joined.empty() && joined.back() != u'\n') separator += u'\n';
    }
    if (!separator.empty()) zyncss::SheetParser::appendTextItem(items_, separator);
    // Taken before the move below, which leaves the local pointer null.
    CRule* added = rule.get();
    zyncss::SheetItem item;
    item.rule = std::move(rule);
    items_.push_back(std::move(item));
    zyncss::SheetParser::appendTextItem(items_, u"\n");
    modified_ = true;
    return added;
}

bool CCSSStyleSheet::RemoveRule(CRule* rule) {
    if (!rule || rule->sheet_ != this) return false;
    // A rule inside @media lives in its parent's list, any other in the sheet's own.
    std::vector<zyncss::SheetItem>* list = rule->parent_ ? &rule->parent_->children_ : &items_;
    for (std::size_t i = 0; i < list->size(); ++i) {
        if ((*list)[i].rule.get() != rule) continue;
        // Destroys the rule, so the caller's pointer is dead from here on; index i now names the
        // item that followed it.
        list->erase(list->begin() + static_cast<std::ptrdiff_t>(i));
        // Take the line break that followed the rule with it.
        if (i < list->size() && !(*list)[i].rule) {
            std::u16string& next = (*list)[i].text;
            std::size_t cut = 0;
            while (cut < next.size() && (next[cut] == u' ' || next[cut] == u'\t')) ++cut;
            if (cut < next.size() && next[cut] == u'\r') ++cut;
            if (cut < next.size() && next[cut] == u'\n') {
                next.erase(0, cut + 1);
                if (next.empty()) list->erase(list->begin() + static_cast<std::ptrdiff_t>(i));
            }
        }
        modified_ = true;
        return true;
    }
    return false;
}

// Only the first rule counts; raw text before it is passed over, and a @charset after another rule
// is ignored.
CString CCSSStyleSheet::GetCharset() const {
    for (const auto& item : items_) {
        if (!item.rule) continue;
        if (item.rule->GetType() == CRule::CHARSET_RULE) return item.rule->GetEncoding();
        break;
    }
    return CString();
}

// Steps into @media here rather than leaving it to CRule::forEachUrl, so that the visitor is given
// the child that holds the reference and not the @media rule around it.
void CCSSStyleSheet::forEachUrl(const std::function<void(CRule*, const std::u16string&, bool)>& visit) const {
    for (const auto& item : items_) {
        if (!item.rule) continue;
        CRule* rule = item.rule.get();
        if (rule->GetType() == CRule::MEDIA_RULE) {
            for (int i = 0; i < rule->GetRuleCount(); ++i) {
                CRule* child = rule->GetRule(i);
                child->forEachUrl([&](const std::u16string& url, bool isImport) { visit(child, url, isImport); });
            }
        } else {
            rule->forEachUrl([&](const std::u16string& url, bool isImport) { visit(rule, url, isImport); });
        }
    }
}

// modified_ is not set here: each rule that really changes marks the sheet itself.
int CCSSStyleSheet::rewriteUrls(
    const std::function<bool(CRule*, const std::u16string&, bool, std::u16string&)>& change) {
    int count = 0;
    for (auto& item : items_) {
        if (!item.rule) continue;
        CRule* rule = item.rule.get();
        if (rule->GetType() == CRule::MEDIA_RULE) {
            for (int i = 0; i < rule->GetRuleCount(); ++i) {
                CRule* child = rule->GetRule(i);
                count += child->rewriteUrls([&](const std::u16string& url, bool isImport, std::u16string& out) {
                    return change(child, url, isImport, out);
                });
            }
        } else {
            count += rule->rewriteUrls([&](const std::u16string& url, bool isImport, std::u16string& out) {
                return change(rule, url, isImport, out);
            });
        }
    }
    return count;
}
