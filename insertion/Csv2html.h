// Csv2html: comma-separated text as the markup text of a TABLE (a CSV file inserted, the
// editor's CSV clipboard format pasted), and the items of a CSV file (the keywords import).
// One row per line and one cell per field; a field that begins with a double quote is a
// quoted field (up to its closing quote, "" inside it standing for one quote, commas
// allowed). One converter makes one conversion; its result is handed to the caller.
#pragma once

#include "insertion/WStrBuilder.h"
#include "platform/windows/Lists.h"

class Csv2html {
public:
    static constexpr int kInitialCapacity = 10;

    Csv2html();
    // Frees the text of a conversion not handed out.
    ~Csv2html();
    Csv2html(const Csv2html&) = delete;
    Csv2html& operator=(const Csv2html&) = delete;

    // The table of the text, in a new[] buffer the caller frees with delete[]. upperTags,
    // upperAttrs: the case of tag and attribute names; tbody: rows inside a TBODY; border: a
    // BORDER of 1; alignNumbers: number cells right-aligned.
    char16_t* convert_mem(const char16_t* text, bool upperTags, bool upperAttrs, bool tbody, bool border,
                          bool alignNumbers);

    // The fields of a CSV file that are not empty, in order, in items (emptied first); its
    // charset is detected. A file that cannot be measured, opened or read whole gives an
    // empty list. Answers the number of items.
    int getFileItem(const char16_t* path, CStringList& items) const;
    // The same for a text, its items as plain text (no references).
    static int getTextItem(const char16_t* text, CStringList& items);

    static bool isNumber(const char16_t* cell);
    static char16_t* escapeLine(const char16_t* line, int count);

private:
    WStrBuilder out_;  // begin, end and capacity of the text being made
};
