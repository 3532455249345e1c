// Tab-separated text to a TABLE.
#include "insertion/Tab2html.h"

#include "insertion/TableText.h"


Tab2html::Tab2html() : out_(kInitialCapacity) {}

Tab2html::~Tab2html() = default;

bool Tab2html::isNumber(const char16_t* cell) { return ZynTableText::isNumber(cell); }

char16_t* Tab2html::escapeLine(const char16_t* line, int count) { return ZynTableText::escapeLine(line, count); }

// The first line sets the count the others must match. "a\tb\nc\td\n\n" passes with one tab per
// line; "a\nb" fails at once because its first line has none.
bool Tab2html::isTabText(const char16_t* text) {
    if (!text || !text[0]) return false;
    int model = -1;
    const char16_t* p = text;
    while (true) {
        int tabs = 0;
        while (*p && *p != u'\n') {
            if (*p == u'\t') ++tabs;
            ++p;
        }
        if (model < 0) model = tabs;
        if (tabs != model || model == 0) return false;
        if (!*p) return true;
        // After a line feed: the text has ended when only line feeds are left.
        ++p;
        const char16_t* rest = p;
        while (*rest == u'\n') ++rest;
        if (!*rest) return true;
    }
}

// The text is built in out_ and handed over by take, so init has to start each conversion.
char16_t* Tab2html::convert_mem(const char16_t* text, bool force) {
    out_.init();
    if (!force && !isTabText(text)) {
        if (text) out_.append(text);
        return out_.take();
    }
    out_.append(u"<TABLE border=\"1\">\n");
    const char16_t* p = text ? text : u"";
    WStrBuilder line(WStrBuilder::kInitialCapacity);
    while (*p) {
        // An empty line makes no row. A line of only CR LF is not caught here and gives a row
        // without cells.
        if (*p == u'\n') {
            ++p;
            continue;
        }
        const char16_t* start = p;
        while (*p && *p != u'\n') ++p;
        std::size_t count = static_cast<std::size_t>(p - start);
        if (*p == u'\n') {
            // The CR is dropped only in front of a line feed; one at the very end of the text
            // stays in its cell.
            if (count && start[count - 1] == u'\r') --count;
            ++p;
        }
        line.init();
        // Escaping the whole line before splitting it works because no replacement contains a tab.
        // The cell pointers below point into this builder and hold until the next init.
        ZynTableText::appendEscaped(line, start, count, 0, count);
        out_.append(u"  <TR>\n");
        const char16_t* cell = line.get();
        const char16_t* lineEnd = cell + line.length();
        while (cell != lineEnd) {
            const char16_t* tab = cell;
            while (tab != lineEnd && *tab != u'\t') ++tab;
            // Two tabs in a row give an empty cell: "a\t\tb" makes three cells, "a\tb\t" only two.
            const std::size_t size = static_cast<std::size_t>(tab - cell);
            out_.append(ZynTableText::isNumber(cell, size) ? u"    <TD align=\"right\">" : u"    <TD>");
            out_.append(cell, size);
            out_.append(u"</TD>\n");
            // A tab at the very end of the line ends the row: no empty last cell.
            cell = tab == lineEnd ? tab : tab + 1;
        }
    }
    out_.append(u"</TABLE>\n");
    return out_.take();
}
