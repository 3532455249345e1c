// The list of strings with item data that list boxes and combo boxes hold: an item goes in
// at an index or in sorted place, the search runs case-blind from the item after a start
// and wraps around, and an item's text is copied into a caller's buffer as the raw
// messages hand it out. Each control keeps its own per-item extras in its Item type.
#pragma once

#include "platform/windows/NoCaseMatch.h"
#include "platform/windows/Wnd.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

inline bool zynItemTextMatches(const CString& text, const CString& wanted, bool exact) {
    return exact ? text.CompareNoCase(wanted) == 0 : beginsWithNoCase(text, wanted);
}

template <class Item>
struct ZynStringItemList {
    std::vector<Item> items;

    bool valid(int i) const { return i >= 0 && i < static_cast<int>(items.size()); }

    // The place a text takes in a sorted list: after every item that sorts with it or before.
    int sortedPlace(const CString& text) const {
        return static_cast<int>(std::upper_bound(items.begin(), items.end(), text, [](const CString& t, const Item& o) { return t.CompareNoCase(o.text) < 0; }) - items.begin());
    }

    // Inserts at index, or at the end when index is out of range; returns where it went.
    int insert(const Item& item, int index) {
        int count = static_cast<int>(items.size());
        int at = index < 0 || index > count ? count : index;
        items.insert(items.begin() + at, item);
        return at;
    }

    // The first item after `after` (wrapping round) that match accepts, or -1.
    template <class Match>
    int find(int after, Match match) const {
        int count = static_cast<int>(items.size());
        for (int k = 1; k <= count; ++k) {
            int i = ((after + k) % count + count) % count;
            if (match(items[static_cast<size_t>(i)])) return i;
        }
        return -1;
    }
};

// Copies text with its terminator into the buffer lParam points at (none when null);
// returns the text's length.
inline LRESULT zynCopyItemText(const CString& text, LPARAM lParam) {
    if (lParam) {
        auto* out = reinterpret_cast<char16_t*>(lParam);
        std::copy_n(text.GetString(), text.GetLength(), out);
        out[text.GetLength()] = 0;
    }
    return text.GetLength();
}

// The caller's side: asks the item's length, then its text; empty when the index is bad.
inline void zynFetchItemText(const CWnd& wnd, UINT lengthMessage, UINT textMessage, int index, CString& out) {
    int n = static_cast<int>(wnd.SendMessage(lengthMessage, static_cast<WPARAM>(index)));
    if (n < 0) {
        out.Empty();
        return;
    }
    std::u16string buffer(static_cast<size_t>(n) + 1, u'\0');
    wnd.SendMessage(textMessage, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer.data()));
    buffer.resize(static_cast<size_t>(n));
    out = CString(std::move(buffer));
}
