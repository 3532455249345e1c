// A parsed style sheet: its rules in order with everything between them kept as written, so
// that the sheet written back is byte for byte the text it was read from, apart from what
// was changed. Rules can be looked up and changed by selector, added and removed; the
// url() references (and @import addresses) can be listed and rewritten.
#pragma once

#include "platform/css/CRule.h"
#include "platform/windows/CString.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CCSSStyleSheet {
public:
    CCSSStyleSheet() = default;
    ~CCSSStyleSheet();
    CCSSStyleSheet(const CCSSStyleSheet&) = delete;
    CCSSStyleSheet& operator=(const CCSSStyleSheet&) = delete;

    // Parses a style sheet (never fails: what does not parse is kept as text).
    static std::unique_ptr<CCSSStyleSheet> Parse(const std::u16string& text, const CAddressName* address = nullptr);

    // The sheet as text, as it is now.
    CString GetText() const { return CString(text()); }
    std::u16string text() const;
    bool IsModified() const { return modified_; }
    void SetModified(bool modified) { modified_ = modified; }

    const CAddressName* GetAddressName() const { return address_; }
    void SetAddressName(const CAddressName* address);

    // Top-level rules kept in the model, in order.
    int GetRuleCount() const;
    CRule* GetRule(int index) const;
    // Every style rule in cascade order, those inside @media included.
    std::vector<CRule*> GetStyleRules() const;
    // Every rule in order, the children of @media after their parent.
    std::vector<CRule*> GetAllRules() const;
    // Style rules whose selector equals the text (canonical forms compared, so spacing and
    // comments do not count); in order.
    std::vector<CRule*> FindRules(const CString& selector) const;
    CRule* FindRule(const CString& selector) const;

    // Appends a style rule "selector {\n\tname: value;\n}" at the end of the sheet; null when
    // the selector or the declarations do not parse. A sheet that ends inside an open
    // comment, string or block is closed first, as the end of a sheet would close it.
    CRule* AddRule(const CString& selector, const CString& declarations);
    // Removes a top-level rule or a rule inside @media; false when it is not of this sheet.
    bool RemoveRule(CRule* rule);

    // The encoding of a leading @charset rule, or empty.
    CString GetCharset() const;

    // url() references (and @import addresses) of every kept rule, in order.
    void forEachUrl(const std::function<void(CRule* rule, const std::u16string& url, bool isImport)>& visit) const;
    // Rewrites references; `change` answers true with the new address. Answers how many
    // references changed.
    int rewriteUrls(
        const std::function<bool(CRule* rule, const std::u16string& url, bool isImport, std::u16string& out)>& change);

private:
    friend class zyncss::SheetParser;
    friend class CRule;

    std::vector<zyncss::SheetItem> items_;
    const CAddressName* address_ = nullptr;
    bool modified_ = false;
};
