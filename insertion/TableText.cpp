// The number test and line escaping of the table converters.
#include "insertion/TableText.h"

#include "insertion/WStrBuilder.h"

namespace ZynTableText {

namespace {

bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

}  // namespace

// One leading sign, then a digit, then digits, points and commas in any arrangement, and a percent
// sign only at the end. "-1,234.5" and "12%" pass; ".5", "$-5" and "12%3" do not. A null character
// ends the cell before count does.
bool isNumber(const char16_t* cell, std::size_t count) {
    if (!cell || count == 0 || !cell[0]) return false;
    std::size_t i = 0;
    if (cell[0] == u'\\' || cell[0] == u'$' || cell[0] == u'+' || cell[0] == u'-') ++i;
    if (i >= count || !isDigit(cell[i])) return false;
    for (++i; i < count && cell[i]; ++i) {
        const char16_t c = cell[i];
        if (isDigit(c) || c == u'.' || c == u',') continue;
        if (c == u'%' && (i + 1 == count || !cell[i + 1])) continue;
        return false;
    }
    return true;
}

bool isNumber(const char16_t* cell) {
    if (!cell) return false;
    std::size_t n = 0;
    while (cell[n]) ++n;
    return isNumber(cell, n);
}

// Writes the part of the line between from and to. lineLength is the length of the whole line and
// serves only to recognize a quote pair at its end.
void appendEscaped(WStrBuilder& out, const char16_t* line, std::size_t lineLength, std::size_t from,
                   std::size_t to) {
    if (!line) return;
    for (std::size_t i = from; i < to && line[i]; ++i) {
        const char16_t c = line[i];
        switch (c) {
        case u'<':
            out.append(u"&lt;");
            break;
        case u'>':
            out.append(u"&gt;");
            break;
        case u'&':
            out.append(u"&amp;");
            break;
        case u'\n':
            out.append(u"<BR>");
            break;
        case u'"':
            // A doubled quote becomes one &quot; inside the line but stays doubled at its start or
            // end: a""b gives a&quot;b, while ""ab is unchanged. The extra step skips the second
            // quote of the pair.
            if (i + 1 < to && line[i + 1] == u'"') {
                if (i == 0 || i + 1 == lineLength - 1) out.append(u"\"\"");
                else out.append(u"&quot;");
                ++i;
            } else {
                out.appendChar(c);
            }
            break;
        default:
            out.appendChar(c);
        }
    }
}

// A negative count is taken as 0. The buffer passes to the caller.
char16_t* escapeLine(const char16_t* line, int count) {
    WStrBuilder out;
    const std::size_t n = count > 0 ? static_cast<std::size_t>(count) : 0;
    appendEscaped(out, line, n, 0, n);
    return out.take();
}

}  // namespace ZynTableText
