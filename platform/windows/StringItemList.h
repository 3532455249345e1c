// The list of strings with item data that list boxes and combo boxes hold, and the raw
// messages both answer alike (LB_* and CB_* by their own numbers): an item goes in at an
// index or in sorted place, the current item follows insertions and removals, the search
// runs case-blind from the item after a start and wraps around, and an item's text is copied
// into a caller's buffer as the raw messages hand it out. An owner-drawn control without
// strings (LBS_HASSTRINGS, CBS_HASSTRINGS) keeps each item's value as its data and finds
// items by it. Each control keeps its own per-item extras in its Item type (derived from
// ZynStringItem) and its own notion of the current item (one selection, or a field's text).
#pragma once

#include "platform/windows/NoCaseMatch.h"
#include "platform/windows/Wnd.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

inline bool zynItemTextMatches(const CString& text, const CString& wanted, bool exact) {
    return exact ? text.CompareNoCase(wanted) == 0 : beginsWithNoCase(text, wanted);
}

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

// The item a key moves a list's choice to, for a list of `count` items showing `page` rows
// from `top`: the arrows a row, Home and End to the ends, PgDn to the last item shown or from
// there a page on, PgUp likewise upwards; -1 for another key (or an empty list).
inline int zynItemForKey(UINT vk, int current, int top, int page, int count) {
    if (count <= 0) return -1;
    page = std::max(page, 1);
    int at = current;
    if (vk == VK_DOWN) at = current + 1;
    else if (vk == VK_UP) at = current - 1;
    else if (vk == VK_HOME) at = 0;
    else if (vk == VK_END) at = count - 1;
    else if (vk == VK_NEXT) at = current < top + page - 1 ? top + page - 1 : current + page - 1;
    else if (vk == VK_PRIOR) at = current > top ? top : current - (page - 1);
    else return -1;
    return std::clamp(at, 0, count - 1);
}

// The first item a list shows once it scrolls the item into view: to its top from above, to
// its bottom from below, unmoved while it shows.
inline int zynTopShowing(int item, int top, int page) {
    page = std::max(page, 1);
    if (item < top) return item;
    if (item >= top + page) return item - page + 1;
    return top;
}

struct ZynStringItem {
    CString text;
    std::uintptr_t data = 0;
};

// The numbers a control gives the messages the item list answers, and its error value.
struct ZynItemMessages {
    UINT add, insert, remove, reset, count, text, textLength, getData, setData, find, findExact;
    LRESULT error;
};

template <class Item>
struct ZynStringItemList {
    std::vector<Item> items;
    int current = -1;

    bool valid(int i) const { return i >= 0 && i < static_cast<int>(items.size()); }

    // The place a text takes in a sorted list: after every item that sorts with it or before.
    int sortedPlace(const CString& text) const {
        return static_cast<int>(std::upper_bound(items.begin(), items.end(), text, [](const CString& t, const Item& o) { return t.CompareNoCase(o.text) < 0; }) - items.begin());
    }

    // Inserts at index, or at the end when index is out of range; returns where it went.
    // The current item moves down with the items after it.
    int insert(const Item& item, int index) {
        int count = static_cast<int>(items.size());
        int at = index < 0 || index > count ? count : index;
        items.insert(items.begin() + at, item);
        if (current >= at) ++current;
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

    // The first item after `after` whose text begins with (or, exact, is) the wanted one; an
    // item's value when the control keeps no strings. -1 when none is.
    int findText(int after, LPARAM wanted, bool exact, bool hasStrings) const {
        if (items.empty()) return -1;
        const CString text = hasStrings && wanted ? CString(reinterpret_cast<LPCTSTR>(wanted)) : CString();
        return find(after, [&](const Item& it) { return hasStrings ? zynItemTextMatches(it.text, text, exact) : it.data == static_cast<std::uintptr_t>(wanted); });
    }

    // Answers the messages both controls answer alike: adding (in sorted place when sorted)
    // and inserting, removing, emptying, counting, an item's text and its length, its data,
    // and finding. Empty for another message. `removedCurrent` is set when the current item
    // went (by a removal or emptying), for the control to clear what shows it.
    std::optional<LRESULT> answer(const ZynItemMessages& ids, UINT message, WPARAM wParam, LPARAM lParam, bool sorted, bool hasStrings,
                                  bool& removedCurrent) {
        removedCurrent = false;
        const int index = static_cast<int>(static_cast<std::intptr_t>(wParam));
        if (message == ids.add || message == ids.insert) {
            Item it;
            if (hasStrings) it.text = lParam ? CString(reinterpret_cast<LPCTSTR>(lParam)) : CString();
            else it.data = static_cast<std::uintptr_t>(lParam);
            return insert(it, message == ids.insert ? index : sorted ? sortedPlace(it.text) : -1);
        }
        if (message == ids.remove) {
            if (!valid(index)) return ids.error;
            items.erase(items.begin() + index);
            if (current == index) current = -1, removedCurrent = true;
            else if (current > index) --current;
            return static_cast<LRESULT>(items.size());
        }
        if (message == ids.reset) {
            items.clear();
            removedCurrent = current >= 0;
            current = -1;
            return 0;
        }
        if (message == ids.count) return static_cast<LRESULT>(items.size());
        if (message == ids.text) {
            if (!valid(index)) return ids.error;
            const Item& it = items[static_cast<size_t>(index)];
            if (hasStrings) return zynCopyItemText(it.text, lParam);
            if (lParam) *reinterpret_cast<std::uintptr_t*>(lParam) = it.data;
            return sizeof(std::uintptr_t);
        }
        if (message == ids.textLength) return valid(index) ? items[static_cast<size_t>(index)].text.GetLength() : ids.error;
        if (message == ids.getData) return valid(index) ? static_cast<LRESULT>(items[static_cast<size_t>(index)].data) : ids.error;
        if (message == ids.setData) {
            if (!valid(index)) return ids.error;
            items[static_cast<size_t>(index)].data = static_cast<std::uintptr_t>(lParam);
            return 0;
        }
        if (message == ids.find || message == ids.findExact) {
            const int found = findText(index, lParam, message == ids.findExact, hasStrings);
            return found >= 0 ? found : ids.error;
        }
        return std::nullopt;
    }
};
