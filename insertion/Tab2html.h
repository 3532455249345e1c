// Tab2html: tab-separated text (pasted, or a text file inserted as a table) as the markup
// text of a TABLE, one row per line and one cell per tab-separated field, numbers
// right-aligned. The tags are always written in upper case and the attributes in lower case.
// One converter makes one conversion; its result is handed to the caller.
#pragma once

#include "insertion/WStrBuilder.h"

class Tab2html {
public:
    static constexpr int kInitialCapacity = 10;

    Tab2html();
    // Frees the text of a conversion not handed out.
    ~Tab2html();
    Tab2html(const Tab2html&) = delete;
    Tab2html& operator=(const Tab2html&) = delete;

    // The table of the text, in a new[] buffer the caller frees with delete[]. Without
    // force, text that is no tab text comes back as an unchanged copy. Null text gives an
    // empty table (force) or an empty copy.
    char16_t* convert_mem(const char16_t* text, bool force);

    // Every line (ended by a line feed) holds the same number of tabs, at least one; the
    // text ends at the first line feed followed only by line feeds, so an empty line inside
    // it, or a last blank line ended by CR LF, makes it no tab text.
    static bool isTabText(const char16_t* text);
    static bool isNumber(const char16_t* cell);
    static char16_t* escapeLine(const char16_t* line, int count);

private:
    WStrBuilder out_;  // begin, end and capacity of the text being made
};
