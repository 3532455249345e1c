// A property table: for each property of a resolved style, the value that wins the cascade
// and the rule it comes from. Values are stored as a number with its unit (value kind
// CSSVALUE_NUMBER) when they are one number, percentage or length, else as text (kind
// CSSVALUE_TEXT).
#pragma once

#include "platform/css/CssValue.h"
#include "platform/windows/CString.h"

#include <vector>

class CRule;

class CPropertyTable {
public:
    struct Entry {
        CString property;  // lower case
        int id = 0;        // the library's property id, 0 when it has none
        CRule* rule = nullptr;
        CString text;      // kind CSSVALUE_TEXT: the value; kind CSSVALUE_NUMBER: the unit
        double number = 0;
        int kind = CSSVALUE_NONE;
        bool important = false;
        CString value;     // the value as written
        // Rank in the cascade: priority, specificity, order of appearance.
        int specificity = 0;
        long order = 0;
    };

    explicit CPropertyTable(const CString& name = CString()) : name_(name) {}

    CString GetName() const { return name_; }
    int GetCount() const { return static_cast<int>(entries_.size()); }
    const Entry* GetAt(int index) const;
    void RemoveAll() { entries_.clear(); }

    // Offers a declaration; it replaces the present entry of the property when it ranks at
    // least as high (important over normal, then specificity, then later order). Answers
    // whether it was taken.
    bool Offer(const CString& property, CRule* rule, const CString& value, bool important, int specificity,
               long order);

    // Adds an entry for a property the table does not hold yet (what a parent passes on);
    // false when it holds one.
    bool AddIfAbsent(const Entry& entry);

    // The entry of a property by id or name: false when absent. `rule` may be null.
    bool Get(int id, CRule** rule, CString& text, double& number, int& kind, bool& important) const;
    bool Get(const CString& property, CRule** rule, CString& text, double& number, int& kind,
             bool& important) const;
    const Entry* Find(const CString& property) const;

private:
    CString name_;
    std::vector<Entry> entries_;
};
