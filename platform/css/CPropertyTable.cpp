/*
 * Holds at most one entry per property offered and settles the cascade as declarations come in, so
 * nothing has to be sorted afterwards. Offer replaces an entry or turns the newcomer down,
 * AddIfAbsent only fills gaps, and the Get overloads read through Find. Names are stored in lower
 * case, and Find relies on that.
 */
#include "platform/css/CPropertyTable.h"

#include "platform/css/CssProperties.h"

const CPropertyTable::Entry* CPropertyTable::GetAt(int index) const {
    if (index < 0 || index >= GetCount()) return nullptr;
    return &entries_[static_cast<std::size_t>(index)];
}

const CPropertyTable::Entry* CPropertyTable::Find(const CString& property) const {
    const std::u16string name = zyncss::toLowerAscii(property.str());
    for (const auto& e : entries_)
        if (e.property.str() == name) return &e;
    return nullptr;
}

bool CPropertyTable::Offer(const CString& property, CRule* rule, const CString& value, bool important,
                           int specificity, long order) {
    const std::u16string name = zyncss::toLowerAscii(property.str());
    if (name.empty()) return false;
    Entry* present = nullptr;
    for (auto& e : entries_)
        if (e.property.str() == name) present = &e;
    if (present) {
        // The first rank that differs decides: an important offer of specificity 1 replaces a
        // normal entry of 100. On a full tie the newcomer wins.
        if (present->important != important) {
            if (present->important) return false;
        } else if (present->specificity != specificity) {
            if (present->specificity > specificity) return false;
        } else if (present->order > order) {
            return false;
        }
    } else {
        // Growing the vector can move the entries, so pointers from Find or GetAt do not survive a
        // call that adds one.
        entries_.emplace_back();
        present = &entries_.back();
    }
    present->property = CString(name);
    present->id = zyncss::propertyId(name);
    present->rule = rule;
    present->value = value;
    present->important = important;
    present->specificity = specificity;
    present->order = order;
    std::u16string unit;
    double number = 0;
    // "10px" is stored as number 10 with text "px"; a value that does not split, such as "auto",
    // goes whole into text with number 0.
    if (zyncss::splitNumber(value.str(), number, unit)) {
        present->kind = CSSVALUE_NUMBER;
        present->number = number;
        present->text = CString(unit);
    } else {
        present->kind = CSSVALUE_TEXT;
        present->number = 0;
        present->text = value;
    }
    return true;
}

// Id 0 marks a property without an id, so it can't be looked up this way.
bool CPropertyTable::Get(int id, CRule** rule, CString& text, double& number, int& kind, bool& important) const {
    if (id <= 0) return false;
    return Get(CString(zyncss::propertyName(id)), rule, text, number, kind, important);
}

// When the property is absent, the outputs are left untouched.
bool CPropertyTable::Get(const CString& property, CRule** rule, CString& text, double& number, int& kind,
                         bool& important) const {
    const Entry* e = Find(property);
    if (!e) return false;
    if (rule) *rule = e->rule;
    text = e->text;
    number = e->number;
    kind = e->kind;
    important = e->important;
    return true;
}

// The entry is copied as it is, rank included, so its name must already be lower case: Find lowers
// the name it looks for, not the stored one.
bool CPropertyTable::AddIfAbsent(const Entry& entry) {
    if (entry.property.IsEmpty() || Find(entry.property)) return false;
    entries_.push_back(entry);
    return true;
}
