// The CSS editors of a page's manager. Each runs as a dialog through the installed UI
// handler and applies what the handler answers: a "style" (declarations as text) and, for
// the rule editors, a "selector".
#include "platform/css/CCSSDataManager.h"

#include "platform/css/CCSSParser.h"
#include "platform/css/CCSSStyleAttribute.h"
#include "platform/css/CssDomAccess.h"
#include "platform/dom/Element.h"
#include "platform/windows/UiHandler.h"

#include <map>

namespace {

using Fields = std::map<CString, CString>;

// Takes over the handler's answer fields whatever the result, so a caller can read a field even
// when the dialog did not end with IDOK; EditStyleAttribute relies on this for "page".
int runCssDialog(const char16_t* kind, Fields in, Fields& out) {
    ZynDialogRequest request;
    request.kind = kind;
    request.in = std::move(in);
    const int result = ZynUi::runDialog(request);
    out = std::move(request.out);
    return result;
}

// Leaves value untouched and gives false when the handler did not answer the key. A key answered
// with empty text gives true, so callers can tell "no style answered" from "style cleared".
bool field(const Fields& out, const char16_t* key, CString& value) {
    auto it = out.find(CString(key));
    if (it == out.end()) return false;
    value = it->second;
    return true;
}

CString number(int n) {
    CString s;
    s.Format(u"%d", n);
    return s;
}

// The selector a rule dialog answered, with the "#" or "." its type asks for. The export
// dialog lets the user name an id rule too: there an explicit "#" is kept.
CString typedSelector(CString selector, unsigned type, bool idAllowed = false) {
    selector.Trim();
    if (selector.IsEmpty()) return selector;
    // Must come before the prefixes below: with type 2, "#main" would otherwise become ".#main".
    if (idAllowed && selector[0] == u'#') return selector;
    // Type 1 turns "main" into "#main" and type 2 turns "note" into ".note". A prefix already
    // typed is not doubled, and other types leave the text as it is.
    if (type == 1 && selector[0] != u'#') selector = u"#" + selector;
    if (type == 2 && selector[0] != u'.') selector = u"." + selector;
    return selector;
}

// Answers with the same numbers that typedSelector takes as its type: 1 for an ID selector, 2 for
// a class selector, 0 for the rest. The ID test comes first and so decides when both would hold.
unsigned selectorKind(const CString& selector) {
    const CCSSParser parser(false);
    if (parser.IsValidSelector(selector, CCSSParser::SELECTOR_ID)) return 1;
    if (parser.IsValidSelector(selector, CCSSParser::SELECTOR_CLASS)) return 2;
    return 0;
}

enum class DeclarationEdit { Failed, Unchanged, Changed };

// Gives the rule the declarations `style` in one edit of the manager that holds it; an edit
// that changes nothing is cancelled.
DeclarationEdit replaceDeclarations(CCSSDataManager* owner, CRule* rule, const CString& style) {
    if (!owner) return DeclarationEdit::Failed;
    // Both sides of the comparison are the rule's own text, not the dialog's, so an answer that
    // the rule writes out the same way as before counts as unchanged.
    const CString before = rule->GetDeclarationsText();
    owner->EditStart();
    rule->SetDeclarationsText(style);
    if (rule->GetDeclarationsText() == before) {
        // Cancelling can make the sheet be read again, which ends the life of its rules. Callers
        // must not use rule after the Unchanged result.
        owner->EditEndCancel(0);
        return DeclarationEdit::Unchanged;
    }
    return owner->EditEndOk(0, nullptr, true) ? DeclarationEdit::Changed : DeclarationEdit::Failed;
}

}  // namespace

// Text given by the caller wins over the element. Otherwise the selector is built from the
// element, and it is empty when the element is null, lacks the id or class, or the kind is
// Edit_Attrib.
CString CCSSDataManager::selectorFor(Element* element, int editKind, const CString& text) const {
    CString selector = text;
    selector.Trim();
    if (!selector.IsEmpty() || !element) return selector;
    switch (editKind) {
    case Edit_Element: return CString(zyncss::elementName(element));
    case Edit_ID: {
        const std::u16string id = element->getAttribute(u"id");
        return id.empty() ? CString() : CString(u"#" + id);
    }
    case Edit_Class: {
        // A class attribute may hold several names, and the first one is taken: "note big" gives
        // ".note".
        CString classes(element->getAttribute(u"class"));
        int start = 0;
        const CString first = classes.Tokenize(u" \t\r\n\f", start);
        return first.IsEmpty() ? CString() : u"." + first;
    }
    default: return CString();
    }
}

// The selector is checked before any search, so an empty or unparsable one gives null with count 0
// and never reaches AddRule, even with create set.
CRule* CCSSDataManager::getEditRule(int& count, Element* element, int editKind, const CString& text, bool create,
                                    bool searchLinked) {
    count = 0;
    const CString selector = selectorFor(element, editKind, text);
    if (selector.IsEmpty() || !zyncss::parseSelectorText(selector.str())) return nullptr;
    std::vector<CRule*> rules;
    if (searchLinked) {
        rules = FindRules(selector);
    } else {
        // Without searchLinked the search stays in the sheets this manager holds itself, in their
        // order, so the last match is still the latest one.
        for (const auto& own : sheets_)
            for (CRule* rule : own.sheet->FindRules(selector)) rules.push_back(rule);
    }
    count = static_cast<int>(rules.size());
    // Rules with the same selector have equal specificity, so among them the last one wins unless
    // importance decides. With three matches count is 3 and the third is the one to edit.
    if (!rules.empty()) return rules.back();
    if (!create) return nullptr;
    CRule* added = AddRule(selector, CString());
    if (added) count = 1;
    return added;
}

// Edit_Attrib works on the element's inline style; the other kinds work on a rule, which is added
// if none exists. COMPLETE_CANCEL also stands for failure: no element, a bad selector, or a change
// that could not be stored.
int CCSSDataManager::DoEdit(Element* element, int editKind, const CString& selector, const CString& text, bool flag,
                            int page) {
    if (!element) return COMPLETE_CANCEL;
    Fields in;
    in[CString(u"text")] = text;
    in[CString(u"flag")] = flag ? CString(u"1") : CString(u"0");
    in[CString(u"page")] = number(page);
    in[CString(u"advanced")] = number(advancedFlag_);
    in[CString(u"element")] = CString(zyncss::elementName(element));
    Fields out;
    CString style;

    if (editKind == Edit_Attrib) {
        CCSSStyleAttribute attribute;
        if (!attribute.Set(this, element)) return COMPLETE_CANCEL;
        in[CString(u"kind")] = CString(u"attrib");
        in[CString(u"style")] = attribute.GetText();
        if (runCssDialog(u"CCSSDataManager::DoEdit", std::move(in), out) != IDOK) return COMPLETE_CANCEL;
        if (!field(out, u"style", style)) return COMPLETE_NOCHANGE;
        attribute.SetText(style);
        // Compared after SetText, so confirming the dialog without a real change neither touches
        // the element nor reports a style change.
        if (!attribute.IsModified()) return COMPLETE_NOCHANGE;
        attribute.UpdateElement(true);
        notifyChange(true);
        return COMPLETE_DATACHANGED;
    }

    const CString target = selectorFor(element, editKind, selector);
    // Tested before the dialog opens, so the user is not asked for declarations that no rule could
    // take.
    if (target.IsEmpty() || !zyncss::parseSelectorText(target.str())) return COMPLETE_CANCEL;
    int count = 0;
    // Looks in linked sheets too but does not create: a missing rule is added further down, once
    // the user has confirmed, so cancelling leaves no empty rule behind.
    CRule* rule = getEditRule(count, element, editKind, target, false, true);
    in[CString(u"kind")] = editKind == Edit_Element ? CString(u"element")
                         : editKind == Edit_ID      ? CString(u"id")
                                                    : CString(u"class");
    in[CString(u"selector")] = target;
    in[CString(u"style")] = rule ? rule->GetDeclarationsText() : CString();
    if (runCssDialog(u"CCSSDataManager::DoEdit", std::move(in), out) != IDOK) return COMPLETE_CANCEL;
    if (!field(out, u"style", style)) return COMPLETE_NOCHANGE;

    if (rule) {
        // The edit runs in the manager that holds the rule, which for a linked sheet is not this
        // one.
        switch (replaceDeclarations(managerOfRule(rule), rule, style)) {
        case DeclarationEdit::Changed: return COMPLETE_DATACHANGED;
        case DeclarationEdit::Unchanged: return COMPLETE_NOCHANGE;
        default: return COMPLETE_CANCEL;
        }
    }
    CString trimmed = style;
    trimmed.Trim();
    // Blank declarations for a rule that does not exist change nothing, so no empty rule is added.
    // For an existing rule, handled above, blank text does clear its declarations.
    if (trimmed.IsEmpty()) return COMPLETE_NOCHANGE;
    if (!AddRule(target, style)) return COMPLETE_CANCEL;
    notifyChange(true);
    return COMPLETE_DATACHANGED;
}

// Changes the rule directly, without EditStart, EditEndOk or notifyChange in here. The result 1
// means the dialog was confirmed, not that the rule differs.
int CCSSDataManager::EditRuleDlg(CRule* rule, int flags) {
    if (!rule || !managerOfRule(rule)) return 0;
    Fields in, out;
    in[CString(u"selector")] = rule->GetSelectorText();
    in[CString(u"style")] = rule->GetDeclarationsText();
    in[CString(u"flags")] = number(flags);
    if (runCssDialog(u"CCSSDataManager::EditRuleDlg", std::move(in), out) != IDOK) return 0;
    CString value;
    // An empty selector is ignored and the old one stays, while an empty style is applied and
    // clears the declarations.
    if (field(out, u"selector", value) && !value.IsEmpty()) rule->SetSelectorText(value);
    if (field(out, u"style", value)) rule->SetDeclarationsText(value);
    return 1;
}

bool CCSSDataManager::ShowRuleEditorDlg() {
    Fields in, out;
    CString selectors;
    // Lists the selectors of linked sheets as well, one per line in cascade order; a selector used
    // by two rules appears twice.
    for (const auto& entry : cascade())
        for (CRule* rule : entry.sheet->GetStyleRules()) {
            if (!selectors.IsEmpty()) selectors += u"\n";
            selectors += rule->GetSelectorText();
        }
    in[CString(u"selectors")] = selectors;
    if (runCssDialog(u"CCSSDataManager::ShowRuleEditorDlg", std::move(in), out) != IDOK) return false;
    CString selector, style;
    if (!field(out, u"selector", selector) || !field(out, u"style", style)) return false;
    if (!zyncss::parseSelectorText(selector.str())) return false;
    const auto rules = FindRules(selector);
    if (rules.empty()) {
        if (!AddRule(selector, style)) return false;
        notifyChange(true);
        return true;
    }
    CRule* rule = rules.back();
    // An answer equal to the present declarations gives false, just as cancelling does.
    return replaceDeclarations(managerOfRule(rule), rule, style) == DeclarationEdit::Changed;
}

// Gives the normalized selector, with kind telling whether it is an ID or class. Any failure sets
// confirmed back to false and returns empty text, so a caller sees it like a cancelled dialog.
CString CCSSDataManager::createRuleEditorDlg(unsigned& kind, unsigned type, bool& confirmed, const CString& tag) {
    kind = 0;
    Fields in, out;
    in[CString(u"type")] = number(static_cast<int>(type));
    in[CString(u"tag")] = tag;
    confirmed = runCssDialog(u"CCSSDataManager::createRuleEditorDlg", std::move(in), out) == IDOK;
    if (!confirmed) return CString();
    CString selector, style;
    // The results need no check: a missing selector stays empty and is rejected below, and a
    // missing style stays empty and leaves an existing rule as it is.
    field(out, u"selector", selector);
    field(out, u"style", style);
    selector = typedSelector(selector, type);
    if (selector.IsEmpty() || !zyncss::parseSelectorText(selector.str())) {
        confirmed = false;
        return CString();
    }
    const auto rules = FindRules(selector);
    if (rules.empty()) {
        if (!AddRule(selector, style)) {
            confirmed = false;
            return CString();
        }
    } else if (!style.IsEmpty()) {
        CCSSDataManager* owner = managerOfRule(rules.back());
        if (owner) {
            owner->EditStart();
            rules.back()->SetDeclarationsText(style);
            owner->EditEndOk(0, nullptr, true);
        }
    }
    notifyChange(true);
    kind = selectorKind(selector);
    return CString(zyncss::normalizeSelectorText(selector.str()));
}

// Turns the element's inline style into a rule, then empties the style attribute and, for a plain
// "#id" or ".class" selector, sets that name on the element so the rule matches it.
CString CCSSDataManager::exportStyleAttrDlg(unsigned& kind, unsigned type, bool& confirmed, Element* element,
                                            bool styleAttributeOnly) {
    kind = 0;
    confirmed = false;
    CCSSStyleAttribute attribute;
    if (!attribute.Set(this, element)) return CString();
    Fields in, out;
    in[CString(u"type")] = number(static_cast<int>(type));
    in[CString(u"style")] = attribute.GetText();
    in[CString(u"styleAttributeOnly")] = styleAttributeOnly ? CString(u"1") : CString(u"0");
    confirmed = runCssDialog(u"CCSSDataManager::exportStyleAttrDlg", std::move(in), out) == IDOK;
    if (!confirmed) return CString();
    CString selector;
    field(out, u"selector", selector);
    selector = typedSelector(selector, type, true);
    if (selector.IsEmpty() || !zyncss::parseSelectorText(selector.str())) {
        confirmed = false;
        return CString();
    }
    // The inline declarations move into the rule (added to it when it exists).
    const auto rules = FindRules(selector);
    if (rules.empty()) {
        CString declarations;
        // Builds text for AddRule such as "color: red !important;margin: 0;", since a new rule
        // takes its declarations as one string.
        for (int i = 0; i < attribute.GetCount(); ++i) {
            declarations += attribute.GetName(i) + u": " + attribute.GetValue(i);
            if (attribute.IsImportant(attribute.GetName(i))) declarations += u" !important";
            declarations += u";";
        }
        if (!AddRule(selector, declarations)) {
            confirmed = false;
            return CString();
        }
    } else {
        CRule* rule = rules.back();
        CCSSDataManager* owner = managerOfRule(rule);
        if (!owner) {
            confirmed = false;
            return CString();
        }
        owner->EditStart();
        // Merges property by property, so declarations of the existing rule that the inline style
        // does not name are kept.
        for (int i = 0; i < attribute.GetCount(); ++i)
            rule->SetProperty(attribute.GetName(i), attribute.GetValue(i), attribute.IsImportant(attribute.GetName(i)));
        owner->EditEndOk(0, nullptr, true);
    }
    // Cleared after the rule has taken the declarations, so the failure returns above leave the
    // inline style in place. Left there, it would go on overriding the rule.
    attribute.SetText(CString());
    attribute.UpdateElement(true);
    // The element takes the new id or class.
    kind = selectorKind(selector);
    const CString canonical(zyncss::normalizeSelectorText(selector.str()));
    // "#main" sets the id to "main", replacing an old one. "#main p" or "#main.note" says more
    // than an id can express, so the element is left alone.
    if (kind == 1 && canonical.Find(u' ') < 0 && canonical.Find(u'.') < 0 && canonical[0] == u'#') {
        // The search for a second period starts at 1 to pass the leading one: ".note" is accepted,
        // ".note.big" is not.
        element->setAttribute(u"id", canonical.Mid(1).str());
    } else if (kind == 2 && canonical[0] == u'.' && canonical.Find(u' ') < 0 && canonical.Find(u'.', 1) < 0 &&
               canonical.Find(u'#') < 0) {
        const std::u16string name = canonical.Mid(1).str();
        // The class is appended, not replaced: "big" becomes "big note". A name the element
        // already has is not added again.
        if (!element->isClassDefined(name)) {
            std::u16string classes = element->getAttribute(u"class");
            if (!classes.empty()) classes += u' ';
            element->setAttribute(u"class", classes + name);
        }
    }
    notifyChange(true);
    return canonical;
}

int CCSSDataManager::EditStyleAttribute(Element* element, int& page, const CString& text, bool extended) {
    CCSSStyleAttribute attribute;
    if (!attribute.Set(this, element)) return 0;
    Fields in, out;
    in[CString(u"style")] = attribute.GetText();
    in[CString(u"page")] = number(page);
    in[CString(u"text")] = text;
    in[CString(u"extended")] = extended ? CString(u"1") : CString(u"0");
    const int result = runCssDialog(u"CCSSDataManager::EditStyleAttribute", std::move(in), out);
    CString value;
    // Read before the result is checked, so the page the user was on is remembered even when the
    // dialog is cancelled.
    if (field(out, u"page", value)) {
        CString digits = value;
        digits.Trim();
        bool numeric = !digits.IsEmpty();
        for (int i = 0; i < digits.GetLength(); ++i) numeric = numeric && digits[i] >= u'0' && digits[i] <= u'9';
        // At most eight digits are accepted, and 99999999 fits an int, so stoi cannot overflow.
        // Empty text, "-1" or "2a" leaves page as it was.
        if (numeric && digits.GetLength() < 9) page = std::stoi(digits.toUtf8());
    }
    if (result != IDOK || !field(out, u"style", value)) return 0;
    attribute.SetText(value);
    if (!attribute.IsModified()) return 0;
    attribute.UpdateElement(true);
    notifyChange(true);
    return 1;
}
