/*
 * Edits an element's inline style on a parsed copy and writes it back on request. Set binds the
 * element and loads block_ from its attribute; the getters and setters then work on block_ alone,
 * and the setters raise modified_ when the declarations really change. UpdateElement stores the
 * block in the attribute and clears the flag. Calling Set again before that discards pending
 * edits.
 */
#include "platform/css/CCSSStyleAttribute.h"

#include "platform/css/CssValue.h"
#include "platform/dom/Element.h"

namespace {
const std::u16string kStyle = u"style";
}

bool CCSSStyleAttribute::Set(CCSSDataManager* manager, Element* element) {
    manager_ = manager;
    modified_ = false;
    if (!manager || !element) {
        element_.reset();
        block_ = zyncss::DeclarationBlock::parseText(u"", true);
        return false;
    }
    element_.reset(element);
    block_ = zyncss::DeclarationBlock::parseText(element->getAttribute(kStyle), true);
    return true;
}

Element* CCSSStyleAttribute::GetElement() const { return static_cast<Element*>(element_.get()); }

// The value is emptied first, so it never keeps old text when the answer is FALSE.
BOOL CCSSStyleAttribute::GetStyle(const CString& name, CString& value) const {
    value.Empty();
    if (!IsBound()) return FALSE;
    std::u16string v;
    if (!block_.get(name.str(), v)) return FALSE;
    value = CString(std::move(v));
    return TRUE;
}

bool CCSSStyleAttribute::IsImportant(const CString& name) const {
    const auto* item = block_.find(name.str());
    return item && item->important;
}

bool CCSSStyleAttribute::SetStyle(const CString& name, const CString& value) {
    if (!IsBound()) return false;
    const std::u16string before = block_.text();
    if (!block_.set(name.str(), value.str())) return false;
    // Setting a property to what it already holds succeeds without marking the block as changed.
    if (block_.text() != before) modified_ = true;
    return true;
}

// 12 with u"px" becomes "12px"; a null unit leaves the bare number.
bool CCSSStyleAttribute::SetStyleInt(const CString& name, int value, const char16_t* unit) {
    CString text;
    text.Format(u"%d", value);
    text += unit ? unit : u"";
    return SetStyle(name, text);
}

// Removing a property that is not there also counts as success; false means only that nothing is
// bound.
bool CCSSStyleAttribute::ClearStyle(const CString& name) {
    if (!IsBound()) return false;
    if (block_.remove(name.str())) modified_ = true;
    return true;
}

bool CCSSStyleAttribute::SetText(const CString& text) {
    if (!IsBound()) return false;
    auto parsed = zyncss::DeclarationBlock::parseText(text.str(), true);
    // Both sides are compared as the block writes them, so text that parses to the same output is
    // no change.
    if (parsed.text() == block_.text()) return true;
    block_ = std::move(parsed);
    modified_ = true;
    return true;
}

CString CCSSStyleAttribute::GetText() const { return CString(block_.text()); }

CString CCSSStyleAttribute::GetName(int index) const {
    const auto* item = index < 0 ? nullptr : block_.declarationAt(static_cast<std::size_t>(index));
    return item ? CString(item->property) : CString();
}

CString CCSSStyleAttribute::GetValue(int index) const {
    const auto* item = index < 0 ? nullptr : block_.declarationAt(static_cast<std::size_t>(index));
    return item ? CString(item->value) : CString();
}

bool CCSSStyleAttribute::UpdateElement(bool removeWhenEmpty) {
    Element* element = GetElement();
    if (!element) return false;
    // Without a change the attribute is not touched and keeps its original spelling.
    if (!modified_) return true;
    // A blank block removes the attribute only on request; otherwise the block's text is written
    // even when blank.
    if (block_.isBlank() && removeWhenEmpty) {
        if (element->hasAttribute(kStyle)) element->removeAttribute(kStyle);
    } else {
        element->setAttribute(kStyle, block_.text());
    }
    modified_ = false;
    return true;
}
