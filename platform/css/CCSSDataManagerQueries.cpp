// Which rules style an element: the cascade over the page's sheets, the inline style, what
// an element inherits, and the properties that stand for presentational attributes.
#include "platform/css/CCSSDataManager.h"

#include "platform/css/CssDomAccess.h"
#include "platform/css/CssMedia.h"
#include "platform/css/CssProperties.h"
#include "platform/dom/Element.h"

namespace {

// Inline declarations rank above every rule (specificity 1,0,0,0).
const int kInlineSpecificity = 1000000;

// The word is lowered once and then compared exactly, so a name added to the list must be in lower
// case.
bool isColorKeyword(const std::u16string& word) {
    static const char16_t* const names[] = {
        u"aqua",  u"black",  u"blue", u"fuchsia", u"gray",   u"grey",   u"green",  u"lime",       u"maroon",
        u"navy",  u"olive",  u"orange", u"purple", u"red",   u"silver", u"teal",   u"white",      u"yellow",
        u"transparent", u"currentcolor",
    };
    const std::u16string lower = zyncss::toLowerAscii(word);
    for (const char16_t* n : names)
        if (lower == n) return true;
    return false;
}

// The background shorthand sets background-image and background-color (to their initial
// values when it does not name them).
void expandBackground(const std::u16string& value, std::u16string& image, std::u16string& color) {
    image = u"none";
    color = u"transparent";
    const auto tokens = zyncss::tokenize(value);
    // The index moves only by skipComponent, which carries it past a function together with its
    // arguments, so nothing inside rgb(...) is taken for a token of its own. A later image or
    // colour replaces an earlier one: "url(a.png) no-repeat red" ends with image url(a.png) and
    // colour red, and no-repeat matches no case.
    for (std::size_t i = 0; i < tokens.size();) {
        const auto& t = tokens[i];
        const std::size_t next = zyncss::skipComponent(tokens, i, tokens.size());
        const std::u16string text(t.text(value));
        if (t.is(zyncss::TokenType::Uri)) {
            image = text;
        } else if (t.is(zyncss::TokenType::Hash)) {
            color = text;
        } else if (t.is(zyncss::TokenType::Function)) {
            const std::u16string name = zyncss::toLowerAscii(t.value);
            // tokens[next - 1] is the last token of the function, so the slice keeps the name and
            // the arguments as they were written.
            if (name == u"rgb" || name == u"rgba" || name == u"hsl" || name == u"hsla")
                color = std::u16string(value.substr(t.begin, tokens[next - 1].end - t.begin));
        } else if (t.is(zyncss::TokenType::Ident)) {
            if (zyncss::equalsIgnoreCase(t.value, u"inherit")) {
                image = color = u"inherit";
            } else if (isColorKeyword(t.value)) {
                color = text;
            }
        }
        i = next;
    }
}

// Offers a declaration under a fresh, rising order number; the caller's counter runs on across
// rules and sheets. A background declaration goes in three times: with order at 4, "background:
// red" is offered as background at 5, background-image none at 6 and background-color red at 7,
// with the same rule, importance and specificity. For inheritedOnly this expansion is left out.
void offer(CPropertyTable& table, const std::u16string& name, CRule* rule, const std::u16string& value, bool important,
           int specificity, long& order, bool inheritedOnly) {
    if (!inheritedOnly || zyncss::isInheritedProperty(name))
        table.Offer(CString(name), rule, CString(value), important, specificity, ++order);
    if (zyncss::equalsIgnoreCase(name, u"background") && !inheritedOnly) {
        std::u16string image, color;
        expandBackground(value, image, color);
        table.Offer(CString(u"background-image"), rule, CString(image), important, specificity, ++order);
        table.Offer(CString(u"background-color"), rule, CString(color), important, specificity, ++order);
    }
}

// Compares by address and keeps the order of first insertion.
void addUnique(std::vector<CRule*>& rules, CRule* rule) {
    for (CRule* r : rules)
        if (r == rule) return;
    rules.push_back(rule);
}

}  // namespace

// Offers the table the declarations of each rule matching the element, then those of its style
// attribute, whose order numbers are therefore the highest. The inline rule is built here and
// table entries point to it, so a caller that follows rule pointers must pass inlineRule and keep
// it as long as the table. With inheritedOnly, just the properties that pass on to children are
// offered.
void CCSSDataManager::collect(Element* element, CPropertyTable& table, std::vector<CRule*>* rules, bool inheritedOnly,
                              std::unique_ptr<CRule>* inlineRule) {
    if (!element) return;
    const zyncss::DomElementAccess access;
    long order = 0;
    for (const auto& entry : cascade()) {
        for (CRule* rule : entry.sheet->GetStyleRules()) {
            // A rule nested in another one counts only while the media text of that parent
            // applies.
            if (rule->GetParentRule() && !zyncss::mediaApplies(rule->GetParentRule()->GetMediaText().str())) continue;
            // The best matching selector of the group decides: for "p, #a" on a P with id a both
            // match, and the specificity of #a is used. A value still at -1 means that no selector
            // matched.
            int specificity = -1;
            for (const auto& selector : rule->GetSelectors().selectors)
                if (selector.specificity() > specificity && zyncss::matches(selector, access, element))
                    specificity = selector.specificity();
            if (specificity < 0) continue;
            // A matching rule is listed only if at least one of its declarations was offered, so
            // in an inheritedOnly pass a rule that sets just non-inherited properties stays out.
            bool used = false;
            for (int i = 0; i < rule->GetPropertyCount(); ++i) {
                const std::u16string name = rule->GetPropertyName(i).str();
                if (inheritedOnly && !zyncss::isInheritedProperty(name)) continue;
                offer(table, name, rule, rule->GetPropertyValue(i).str(), rule->IsPropertyImportant(i), specificity,
                      order, inheritedOnly);
                used = true;
            }
            if (used && rules) addUnique(*rules, rule);
        }
    }
    const std::u16string style = element->getAttribute(u"style");
    if (style.empty()) return;
    auto inlineStyle = std::make_unique<CRule>(CRule::STYLE_RULE, &address_);
    inlineStyle->mutableDeclarations() = zyncss::DeclarationBlock::parseText(style, true);
    bool used = false;
    for (int i = 0; i < inlineStyle->GetPropertyCount(); ++i) {
        const std::u16string name = inlineStyle->GetPropertyName(i).str();
        if (inheritedOnly && !zyncss::isInheritedProperty(name)) continue;
        offer(table, name, inlineStyle.get(), inlineStyle->GetPropertyValue(i).str(),
              inlineStyle->IsPropertyImportant(i), kInlineSpecificity, order, inheritedOnly);
        used = true;
    }
    // Nothing was offered, so no entry points to the inline rule and it can be dropped here.
    if (!used) return;
    if (rules) addUnique(*rules, inlineStyle.get());
    // Moving the pointer leaves the rule at its address, so the entries and the list made above
    // stay valid.
    if (inlineRule) *inlineRule = std::move(inlineStyle);
}

// Fills the gaps in the table from the ancestors, nearest first. AddIfAbsent keeps what is already
// there, so a colour set on the parent hides one set on the grandparent. The element's own values
// must be in the table before this runs.
void CCSSDataManager::addInherited(Element* element, CPropertyTable& table, std::vector<CRule*>* rules,
                                   std::vector<std::unique_ptr<CRule>>& inlineRules) {
    if (!element) return;
    for (Node* p = element->getParentNode(); p; p = p->getParentNode()) {
        Element* ancestor = zyncss::asElement(p);
        // The climb ends at the first parent that is not an element.
        if (!ancestor) break;
        // Each ancestor gets a table of its own, so that its cascade is settled before the winners
        // are merged; order numbers of different ancestors are never compared.
        CPropertyTable passed;
        std::unique_ptr<CRule> inlineRule;
        collect(ancestor, passed, nullptr, true, &inlineRule);
        bool inlineUsed = false;
        for (int i = 0; i < passed.GetCount(); ++i) {
            const CPropertyTable::Entry* e = passed.GetAt(i);
            if (!table.AddIfAbsent(*e)) continue;
            // Rules are listed here and not by collect, which was given no list, so an ancestor's
            // rule appears only if it supplied a value that was really taken over.
            if (rules && e->rule) addUnique(*rules, e->rule);
            if (inlineRule && e->rule == inlineRule.get()) inlineUsed = true;
        }
        // The inline rule is handed to the caller only when an accepted entry refers to it;
        // otherwise it ends with this round.
        if (inlineUsed) inlineRules.push_back(std::move(inlineRule));
    }
}

// Flattens the table's entries into one new style rule, which the caller owns.
std::unique_ptr<CRule> CCSSDataManager::styleOf(const CPropertyTable& table) const {
    auto style = std::make_unique<CRule>(CRule::STYLE_RULE, &address_);
    for (int i = 0; i < table.GetCount(); ++i) {
        const CPropertyTable::Entry* e = table.GetAt(i);
        style->mutableDeclarations().set(e->property.str(), e->value.str(), e->important);
    }
    return style;
}

// The style the element's own rules and inline declarations give it, without inheritance. The
// returned rule and table belong to defined_ and last until the next call, which clears them
// first, even for a null element. Both are null when nothing is set.
CRule* CCSSDataManager::getDefinedStyle(Element* element, CPropertyTable** table) {
    if (table) *table = nullptr;
    defined_ = Resolved{};
    if (!element) return nullptr;
    auto t = std::make_unique<CPropertyTable>(CString(u"defined"));
    // The inline rule is stored next to the table because entries of the table may point to it.
    collect(element, *t, nullptr, false, &defined_.inlineRule);
    if (t->GetCount() == 0) {
        defined_ = Resolved{};
        return nullptr;
    }
    defined_.style = styleOf(*t);
    defined_.table = std::move(t);
    if (table) *table = defined_.table.get();
    return defined_.style.get();
}

// Like getDefinedStyle, but with inherited values filled in. The result is held in queried_, so a
// query leaves the pointers handed out by getDefinedStyle intact; the next query ends the life of
// this one's rule.
CRule* CCSSDataManager::QueryStyle(const CString& /*pseudo*/, Element* element, int /*flags*/) {
    queried_ = Resolved{};
    if (!element) return nullptr;
    auto t = std::make_unique<CPropertyTable>(CString(u"resolved"));
    collect(element, *t, nullptr, false, &queried_.inlineRule);
    std::vector<std::unique_ptr<CRule>> ancestors;
    addInherited(element, *t, nullptr, ancestors);
    if (t->GetCount() == 0) {
        queried_ = Resolved{};
        return nullptr;
    }
    queried_.style = styleOf(*t);
    queried_.table = std::move(t);
    return queried_.style.get();
}

// Lists the rules behind the element's style, its own before those of its ancestors. The inline
// rules among them are owned by inheritedInline_, so pointers from an earlier call end here. The
// table is not cleared: entries the caller left in it also block inherited values.
bool CCSSDataManager::QueryAllInheritedStyle(Element* element, CPropertyTable& table, std::vector<CRule*>& rules) {
    inheritedInline_.clear();
    rules.clear();
    if (!element) return false;
    std::unique_ptr<CRule> own;
    collect(element, table, &rules, false, &own);
    if (own) inheritedInline_.push_back(std::move(own));
    addInherited(element, table, &rules, inheritedInline_);
    return !rules.empty();
}

CString CCSSDataManager::GetOverwritePropertyName(Element* element, const CString& attribute) const {
    if (!element) return CString();
    return CString(zyncss::overwritePropertyFor(zyncss::elementName(element), attribute.str()));
}

// On failure name and value are left untouched.
bool CCSSDataManager::GetOverwritePropertyNameAndValueIfStyleDefined(Element* element, const CString& attribute,
                                                                      CString& name, CString& value) {
    const CString property = GetOverwritePropertyName(element, attribute);
    if (property.IsEmpty()) return false;
    CPropertyTable table;
    // Held only to keep the table's rule pointers valid while the table is in use.
    std::unique_ptr<CRule> inlineRule;
    collect(element, table, nullptr, false, &inlineRule);
    const CPropertyTable::Entry* e = table.Find(property);
    if (!e) return false;
    name = property;
    value = e->value;
    return true;
}

CString CCSSDataManager::GetOverwritePropertyNameIfStyleDefined(Element* element, const CString& attribute) {
    CString name, value;
    return GetOverwritePropertyNameAndValueIfStyleDefined(element, attribute, name, value) ? name : CString();
}

// Compares text, not meaning: " RED" equals "red" after trimming and ignoring case, but "red" does
// not equal "#ff0000".
bool CCSSDataManager::IsOverwritePropertyDefined(Element* element, const CString& property, const CString& value) {
    if (!element || property.IsEmpty()) return false;
    // An attribute name ("BGCOLOR", "SIZE" of FONT) stands for its property.
    const CString mapped = GetOverwritePropertyName(element, property);
    const CString name = mapped.IsEmpty() ? property : mapped;
    CPropertyTable table;
    std::unique_ptr<CRule> inlineRule;
    collect(element, table, nullptr, false, &inlineRule);
    const CPropertyTable::Entry* e = table.Find(name);
    if (!e) return false;
    CString have = e->value, want = value;
    have.Trim();
    want.Trim();
    return zyncss::equalsIgnoreCase(have.str(), want.str());
}
