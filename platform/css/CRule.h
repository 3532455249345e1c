// Rules of a style sheet and the address of the sheet they come from. A rule keeps its text
// as written (its prelude, its declaration block or its child rules) so that a sheet saved
// back changes only what was changed. Rules belong to their style sheet; the pointers that
// the CSS library hands out stay valid until the sheet is parsed again (CCSSDataManager::Update)
// or the rule is removed.
#pragma once

#include "platform/css/CssDeclarations.h"
#include "platform/css/CssSelector.h"
#include "platform/windows/CString.h"

#include <memory>
#include <string>
#include <vector>

class CRule;
class CCSSStyleSheet;

// The address of a style sheet: the page for embedded sheets and style attributes, the
// file (path or URL as resolved) for linked and imported ones.
class CAddressName {
public:
    CAddressName() = default;
    explicit CAddressName(const CString& address) : address_(address) {}
    CString GetAddressName() const { return address_; }
    void SetAddressName(const CString& address) { address_ = address; }

private:
    CString address_;
};

namespace zyncss {
class SheetParser;

// One piece of a rule list: a rule, or text kept as written (whitespace, comments, <!-- -->,
// unknown at-rules and statements that do not parse).
struct SheetItem {
    std::u16string text;
    std::unique_ptr<CRule> rule;
};
}  // namespace zyncss

class CRule {
public:
    // The kinds of rule, numbered as the DOM's CSSRule numbers them.
    enum Type {
        UNKNOWN_RULE = 0,
        STYLE_RULE = 1,
        CHARSET_RULE = 2,
        IMPORT_RULE = 3,
        MEDIA_RULE = 4,
        FONT_FACE_RULE = 5,
        PAGE_RULE = 6,
    };

    // A free-standing style rule (no sheet): the inline style of an element or a style the
    // library resolves. Its selector is empty.
    CRule(Type type, const CAddressName* address);
    ~CRule();
    CRule(const CRule&) = delete;
    CRule& operator=(const CRule&) = delete;

    Type GetType() const { return type_; }
    // The address of the sheet the rule belongs to; null for a rule made by the library
    // without one.
    const CAddressName* GetAddressName() const;
    void SetAddressName(const CAddressName* address) { address_ = address; }
    CCSSStyleSheet* GetStyleSheet() const { return sheet_; }
    // The @media rule that holds this one, or null.
    CRule* GetParentRule() const { return parent_; }

    // Style rules: the selector in canonical form ("div > p, h1"); empty for an inline style.
    // @page: "@page" and its page selector; @font-face: "@font-face".
    CString GetSelectorText() const;
    const zyncss::SelectorList& GetSelectors() const { return selectors_; }
    // Changes the selector of a style rule; false when the text is no selector.
    bool SetSelectorText(const CString& selector);

    // Declarations (style, @font-face and @page rules, inline styles).
    const zyncss::DeclarationBlock& Declarations() const { return block_; }
    int GetPropertyCount() const { return static_cast<int>(block_.declarationCount()); }
    CString GetPropertyName(int index) const;
    CString GetPropertyValue(int index) const;
    bool IsPropertyImportant(int index) const;
    // The value of the last declaration of the property (name compared ignoring case).
    bool GetProperty(const CString& name, CString& value, bool* important = nullptr) const;
    // Sets or, for an empty value, removes a property; false for a bad name or value, or a
    // rule kind without declarations.
    bool SetProperty(const CString& name, const CString& value, bool important = false);
    bool RemoveProperty(const CString& name);
    // Replaces all declarations by the ones of the text; false when the rule has none.
    bool SetDeclarationsText(const CString& declarations);
    CString GetDeclarationsText() const;

    // @media and @import: the media list ("screen, print"), lower case, as written.
    CString GetMediaText() const { return CString(media_); }
    // @media: the rules inside, in order (kept ones only).
    int GetRuleCount() const;
    CRule* GetRule(int index) const;
    // @import: the address as written. @charset: the encoding name.
    CString GetHref() const { return CString(href_); }
    CString GetEncoding() const { return CString(encoding_); }

    // The whole rule as text, as it is now.
    CString GetText() const { return CString(text()); }
    std::u16string text() const;

    // url() references of the rule in order (for @import: its address); `change` may
    // replace them. Declarations that do not parse are not looked into.
    void forEachUrl(const std::function<void(const std::u16string& url, bool isImport)>& visit) const;
    int rewriteUrls(const std::function<bool(const std::u16string& url, bool isImport, std::u16string& out)>& change);

    // Library-internal: the block as an editable object for resolved styles.
    zyncss::DeclarationBlock& mutableDeclarations() { return block_; }

private:
    friend class zyncss::SheetParser;
    friend class CCSSStyleSheet;

    Type type_ = UNKNOWN_RULE;
    CCSSStyleSheet* sheet_ = nullptr;
    CRule* parent_ = nullptr;
    const CAddressName* address_ = nullptr;

    std::u16string prelude_;  // from the rule's start to its '{' (or to its ';')
    bool closed_ = true;      // the block had its '}' / the statement its ';'
    std::u16string selectorText_;
    zyncss::SelectorList selectors_;
    zyncss::DeclarationBlock block_;
    std::vector<zyncss::SheetItem> children_;  // @media
    std::u16string media_;
    std::u16string href_;
    std::u16string encoding_;

    bool hasBlock() const;
    void touch();
};
