// Comma-separated text to a TABLE, and the items of a CSV file.
#include "insertion/Csv2html.h"

#include "insertion/TableText.h"
#include "platform/common/AutoCodeConv.h"
#include "platform/files/MappedFile.h"

#include <string>
#include <vector>

namespace {

// One line of the text: [begin, begin + length).
struct Line {
    const char16_t* begin;
    std::size_t length;
};

// Cuts a text into lines. Once a carriage return is seen anywhere in the rest, lines end at
// carriage returns (CR LF counting as one line end, a lone CR as one too); otherwise at
// line feeds. A line end that is the text's last character ends the last line; empty lines
// count. The next carriage return is looked for once per line end, never from the start
// of the rest again, so the cut stays linear in the text.
class LineCutter {
public:
    explicit LineCutter(const char16_t* text) : p_(text ? text : u"") {
        for (end_ = p_; *end_; ++end_) {
        }
        nextCr_ = find(u'\r', p_);
    }

    bool next(Line& line) {
        if (p_ == end_) return false;
        if (nextCr_ && nextCr_ < p_) nextCr_ = find(u'\r', p_);
        const char16_t* stop = nextCr_ ? nextCr_ : find(u'\n', p_);
        if (!stop) {
            line = {p_, static_cast<std::size_t>(end_ - p_)};
            p_ = end_;
            return true;
        }
        line = {p_, static_cast<std::size_t>(stop - p_)};
        p_ = stop + 1;
        if (*stop == u'\r' && *p_ == u'\n') ++p_;
        return true;
    }

private:
    const char16_t* find(char16_t c, const char16_t* from) const {
        for (const char16_t* q = from; q != end_; ++q)
            if (*q == c) return q;
        return nullptr;
    }

    const char16_t* p_;
    const char16_t* end_;
    const char16_t* nextCr_;
};

// Cuts a line into fields and hands each, escaped into `field`, to `emit`. A field that
// begins with a double quote runs to its closing quote ("" inside is one quote, written as
// `quote`); text after the closing quote up to the next comma joins the field; a quote
// never closed runs to the end of the line. Other fields run to the next comma and are
// escaped as the line escaping does. A comma that ends the line gives no empty last field.
template <typename Emit>
void cutFields(const Line& line, const char16_t* quote, WStrBuilder& field, Emit&& emit) {
    const char16_t* s = line.begin;
    const std::size_t n = line.length;
    std::size_t i = 0;
    while (i < n) {
        field.init();
        if (s[i] == u'"') {
            std::size_t j = i + 1;
            while (j < n) {
                if (s[j] == u'"') {
                    if (j + 1 < n && s[j + 1] == u'"') {
                        field.append(quote);
                        j += 2;
                        continue;
                    }
                    break;
                }
                ZynTableText::appendEscaped(field, s, n, j, j + 1);
                ++j;
            }
            if (j >= n) {  // never closed: the rest of the line
                emit(field);
                return;
            }
            std::size_t k = j + 1;
            while (k < n && s[k] != u',') ++k;
            ZynTableText::appendEscaped(field, s, n, j + 1, k);
            emit(field);
            i = k + 1;
        } else {
            std::size_t k = i;
            while (k < n && s[k] != u',') ++k;
            ZynTableText::appendEscaped(field, s, n, i, k);
            emit(field);
            i = k + 1;
        }
    }
}

}  // namespace

Csv2html::Csv2html() : out_(kInitialCapacity) {}

Csv2html::~Csv2html() = default;

bool Csv2html::isNumber(const char16_t* cell) { return ZynTableText::isNumber(cell); }

char16_t* Csv2html::escapeLine(const char16_t* line, int count) { return ZynTableText::escapeLine(line, count); }

char16_t* Csv2html::convert_mem(const char16_t* text, bool upperTags, bool upperAttrs, bool tbody, bool border,
                                bool alignNumbers) {
    out_.init();
    out_.append(upperTags ? u"<TABLE" : u"<table");
    if (border) out_.append(upperAttrs ? u" BORDER=\"1\"" : u" border=\"1\"");
    out_.append(u">\r\n");
    if (tbody) out_.append(upperTags ? u"<TBODY>\r\n" : u"<tbody>\r\n");

    const char16_t* cellOpen = upperTags ? u"    <TD>" : u"    <td>";
    const char16_t* cellClose = upperTags ? u"</TD>\r\n" : u"</td>\r\n";
    WStrBuilder field(WStrBuilder::kInitialCapacity);
    LineCutter lines(text);
    Line line{};
    while (lines.next(line)) {
        out_.append(upperTags ? u"  <TR>\r\n" : u"  <tr>\r\n");
        cutFields(line, u"&quot;", field, [&](const WStrBuilder& cell) {
            if (alignNumbers && ZynTableText::isNumber(cell.get())) {
                out_.append(upperTags ? u"    <TD" : u"    <td");
                out_.append(upperAttrs ? u" ALIGN=\"right\">" : u" align=\"right\">");
            } else {
                out_.append(cellOpen);
            }
            out_.append(cell.get(), cell.length());
            out_.append(cellClose);
        });
        out_.append(upperTags ? u"  </TR>\r\n" : u"  </tr>\r\n");
    }

    if (tbody) out_.append(upperTags ? u"</TBODY>\r\n" : u"</tbody>\r\n");
    out_.append(upperTags ? u"</TABLE>\r\n" : u"</table>\r\n");
    return out_.take();
}

int Csv2html::getTextItem(const char16_t* text, CStringList& items) {
    WStrBuilder field(WStrBuilder::kInitialCapacity);
    LineCutter lines(text);
    Line line{};
    while (lines.next(line)) {
        cutFields(line, u"\"", field, [&](const WStrBuilder& item) {
            if (item.length()) items.AddTail(CString(std::u16string(item.get(), item.length())));
        });
    }
    return items.GetCount();
}

int Csv2html::getFileItem(const char16_t* path, CStringList& items) const {
    items.RemoveAll();
    if (!path) return 0;
    MappedFile file;
    if (file.open(path) != 0) return 0;
    if (file.getSize() == 0) return 0;
    // A file can come from anywhere: its charset is detected, and bytes in none detected
    // are read in the default charset, as pages are.
    CAutoCodeConv conv;
    const char16_t* text = conv.Import(file.getData(), file.getSize(), CodeConv::CHARSET_NONE, false);
    std::u16string decoded;
    if (text) {
        decoded.assign(text, conv.GetLength());
    } else {
        CodeConv fallback;
        if (const char16_t* t = fallback.Import(file.getData(), file.getSize(), CodeConv::GetDefaultCharset(), false))
            decoded.assign(t, fallback.GetLength());
    }
    return getTextItem(decoded.c_str(), items);
}
