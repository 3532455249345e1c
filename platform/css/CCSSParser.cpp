/*
 * Passes text on to the sheet, value and selector code and turns the answers into the CString
 * forms callers use. StringToValue and ValueToString are a pair that share the kind, number and
 * text triple, while the listing methods read a rule through its accessors. The one piece of state
 * is the strict flag, which only GetDeclarationString consults.
 */
#include "platform/css/CCSSParser.h"

#include "platform/css/CssProperties.h"
#include "platform/css/CssSelector.h"

std::unique_ptr<CCSSStyleSheet> CCSSParser::ParseStyleSheet(const CString& text, const CAddressName* address) const {
    return CCSSStyleSheet::Parse(text.str(), address);
}

CString CCSSParser::ValueToString(int kind, double number, const CString& text) const {
    if (kind == CSSVALUE_NUMBER) return CString(zyncss::formatNumber(number, text.str()));
    return text;
}

// "12px" gives kind CSSVALUE_NUMBER, number 12 and text "px"; "auto" gives CSSVALUE_TEXT, number 0
// and the text itself.
void CCSSParser::StringToValue(const CString& value, int& kind, double& number, CString& text) {
    std::u16string unit;
    if (zyncss::splitNumber(value.str(), number, unit)) {
        kind = CSSVALUE_NUMBER;
        text = CString(unit);
        return;
    }
    kind = value.IsEmpty() ? CSSVALUE_NONE : CSSVALUE_TEXT;
    number = 0;
    text = value;
}

CString CCSSParser::GetSelectorString(const CRule* rule) const {
    if (!rule) return CString();
    switch (rule->GetType()) {
    case CRule::STYLE_RULE:
    case CRule::PAGE_RULE:
    case CRule::FONT_FACE_RULE: return rule->GetSelectorText();
    default: return CString();
    }
}

std::vector<CCSSDeclarationString> CCSSParser::GetDeclarationString(const CRule* rule) const {
    std::vector<CCSSDeclarationString> out;
    if (!rule) return out;
    for (int i = 0; i < rule->GetPropertyCount(); ++i) {
        CCSSDeclarationString d;
        d.property = rule->GetPropertyName(i);
        // In strict mode the list can be shorter than the rule, so its indexes need not match the
        // rule's property indexes.
        if (strict_ && zyncss::propertyId(d.property.str()) == zyncss::CSSPROP_UNKNOWN) continue;
        d.value = rule->GetPropertyValue(i);
        d.important = rule->IsPropertyImportant(i);
        out.push_back(std::move(d));
    }
    return out;
}

bool CCSSParser::IsValidSelector(const CString& selector, int kind) const {
    auto list = zyncss::parseSelectorText(selector.str());
    if (!list) return false;
    using K = zyncss::SimpleSelector::Kind;
    K want;
    switch (kind) {
    case SELECTOR_CLASS: want = K::Class; break;
    case SELECTOR_ID: want = K::Id; break;
    case SELECTOR_TYPE: want = K::Type; break;
    default: return false;
    }
    // One part of the wanted kind anywhere in a selector is enough, but each selector of the group
    // needs one: for SELECTOR_CLASS "div.a, .b" passes and ".a, p" fails.
    for (const auto& complex : list->selectors) {
        bool found = false;
        for (const auto& compound : complex.compounds)
            for (const auto& part : compound.parts)
                if (part.kind == want) found = true;
        if (!found) return false;
    }
    return true;
}
