/*
 * Converts text between UTF-8 and UTF-16 and searches, cuts, edits, compares and formats the
 * UTF-16 units that a CString holds in s_. One decoder and one encoder do the conversion, and a
 * keepBytes flag makes them either put U+FFFD for bad input or carry the bad bytes through.
 * Positions are checked or clamped before they reach std::u16string, whose own members throw on a
 * position past the end. Format and AppendFormat pass their typed arguments to formatImpl, which
 * parses the format itself and hands the C library just the numbers that need its formatter.
 */
#include "platform/windows/CString.h"
#include "platform/windows/NameBytes.h"

#include "platform/windows/Resources.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace {

bool isBlank(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\v' || c == u'\f';
}

// The loop stops at the terminator of the set, so a zero unit is in no set. A null set holds
// nothing, which the trimming, span and token methods rely on.
bool inSet(char16_t c, const char16_t* set) {
    if (!set) return false;
    for (; *set; ++set)
        if (*set == c) return true;
    return false;
}

// ASCII digits, as they are, onto UTF-16 text.
void appendDigits(std::u16string& out, const char* begin, const char* end) { out.append(begin, end); }

}  // namespace

int zynStrLen(const char16_t* s) {
    if (!s) return 0;
    int n = 0;
    while (s[n]) ++n;
    return n;
}

// Maps one unit to one unit, so callers can change text in place without its length moving. Half
// of a surrogate pair has no case of its own and stays, and so does a letter whose counterpart
// lies above U+FFFF.
char16_t zynToUpper(char16_t ch) {
    if (ch < 0x80) return (ch >= u'a' && ch <= u'z') ? static_cast<char16_t>(ch - 32) : ch;
    if (ch >= 0xD800 && ch <= 0xDFFF) return ch;
    UChar32 r = u_toupper(ch);
    return r <= 0xFFFF ? static_cast<char16_t>(r) : ch;
}

char16_t zynToLower(char16_t ch) {
    if (ch < 0x80) return (ch >= u'A' && ch <= u'Z') ? static_cast<char16_t>(ch + 32) : ch;
    if (ch >= 0xD800 && ch <= 0xDFFF) return ch;
    UChar32 r = u_tolower(ch);
    return r <= 0xFFFF ? static_cast<char16_t>(r) : ch;
}

namespace {

// Decodes one sequence at a time. A bad one costs a single byte and a single output unit, and
// decoding resumes at the next byte, so a good character after a broken one is kept. The bytes E2
// 82 41 give U+FFFD, U+FFFD, 'A', or with keepBytes 0xDCE2, 0xDC82, 'A'.
std::u16string utf8ToUtf16(std::string_view in, bool keepBytes) {
    std::u16string out;
    out.reserve(in.size());
    size_t i = 0;
    const size_t n = in.size();
    while (i < n) {
        unsigned char c = static_cast<unsigned char>(in[i]);
        char32_t cp;
        int extra;
        if (c < 0x80) { cp = c; extra = 0; }
        else if ((c & 0xE0) == 0xC0 && c >= 0xC2) { cp = c & 0x1F; extra = 1; }
        else if ((c & 0xF0) == 0xE0) { cp = c & 0x0F; extra = 2; }
        else if ((c & 0xF8) == 0xF0 && c <= 0xF4) { cp = c & 0x07; extra = 3; }
        else { out += keepBytes ? static_cast<char16_t>(0xDC00 + c) : u'\uFFFD'; ++i; continue; }
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            // The text ends inside the sequence, so the lead byte counts as bad.
            if (i + k >= n) { ok = false; break; }
            unsigned char cc = static_cast<unsigned char>(in[i + k]);
            if ((cc & 0xC0) != 0x80) { ok = false; break; }
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Rejects values written in more bytes than they need, encoded surrogates and values past
        // U+10FFFF. Two-byte sequences need no such test because the lead bytes C0 and C1 are
        // refused above.
        if (ok && ((extra == 2 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) ||
                   (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF))))
            ok = false;
        if (!ok) { out += keepBytes ? static_cast<char16_t>(0xDC00 + c) : u'\uFFFD'; ++i; continue; }
        i += extra + 1;
        // Splits a value above U+FFFF into a surrogate pair: U+1F600 less 0x10000 is 0xF600, whose
        // top bits 0x3D give 0xD83D and whose low ten bits 0x200 give 0xDE00.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (cp >> 10));
            out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
    }
    return out;
}

// Reverses utf8ToUtf16. With keepBytes a unit that stands for a raw byte goes out as that byte;
// any other unpaired surrogate becomes U+FFFD.
std::string utf16ToUtf8(std::u16string_view in, bool keepBytes) {
    // The ASCII at the front (most text, often all) goes over a unit to a byte.
    size_t ascii = 0;
    while (ascii < in.size() && in[ascii] < 0x80) ++ascii;
    std::string out(ascii, '\0');
    for (size_t i = 0; i < ascii; ++i) out[i] = static_cast<char>(in[i]);
    if (ascii == in.size()) return out;
    out.reserve(in.size());
    for (size_t i = ascii; i < in.size(); ++i) {
        char32_t cp = in[i];
        // Pairs are tried before raw bytes, because the low half of a real pair can also lie in
        // 0xDC80 to 0xDCFF and would otherwise be torn off as a byte.
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < in.size() && in[i + 1] >= 0xDC00 && in[i + 1] <= 0xDFFF) {
            // For 0xD83D 0xDE00 this is 0x10000 + 0xF400 + 0x200, which is 0x1F600.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (in[i + 1] - 0xDC00);
            ++i;
        } else if (keepBytes && zynNameByteOf(in[i]) >= 0) {
            out += static_cast<char>(zynNameByteOf(in[i]));
            continue;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = 0xFFFD;
        }
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            // Three bytes carry 4, 6 and 6 bits: U+20AC becomes E2 82 AC.
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

}  // namespace

// The range starts at 0xDC80 because bytes below 0x80 always decode as plain characters and never
// need carrying. Answers -1 for a unit that stands for no byte, so 0xDCFF gives 255 and 'A' gives
// -1.
int zynNameByteOf(char16_t unit) { return unit >= 0xDC80 && unit <= 0xDCFF ? unit - 0xDC00 : -1; }

std::u16string zynUtf8ToUtf16(std::string_view in) { return utf8ToUtf16(in, false); }
std::string zynUtf16ToUtf8(std::u16string_view in) { return utf16ToUtf8(in, false); }
// Together with zynUtf16ToNameBytes this gives back the same bytes, even where they are not valid
// UTF-8.
std::u16string zynNameBytesToUtf16(std::string_view bytes) { return utf8ToUtf16(bytes, true); }
std::string zynUtf16ToNameBytes(std::u16string_view utf16) { return utf16ToUtf8(utf16, true); }

// Takes exactly length units, zeros included, so the caller must have that many readable at s.
// Null or a length of zero or less leaves the string empty.
CString::CString(const char16_t* s, int length) {
    if (s && length > 0) s_.assign(s, static_cast<size_t>(length));
}

CString CString::fromUtf8(std::string_view utf8) { return CString(zynUtf8ToUtf16(utf8)); }

std::string CString::toUtf8() const { return zynUtf16ToUtf8(s_); }

// Zero is the answer for a position outside the text, so it cannot be told from a zero unit stored
// inside it.
char16_t CString::GetAt(int index) const {
    if (index < 0 || index >= GetLength()) return 0;
    return s_[static_cast<size_t>(index)];
}

void CString::SetAt(int index, char16_t ch) {
    if (index >= 0 && index < GetLength()) s_[static_cast<size_t>(index)] = ch;
}

int CString::Find(char16_t ch, int start) const {
    if (start < 0) start = 0;
    if (start >= GetLength()) return -1;
    size_t p = s_.find(ch, static_cast<size_t>(start));
    return p == std::u16string::npos ? -1 : static_cast<int>(p);
}

// A null or empty sub is not found, whereas std::u16string would report an empty one at the start
// position.
int CString::Find(const char16_t* sub, int start) const {
    if (!sub || !*sub) return -1;
    if (start < 0) start = 0;
    if (start > GetLength()) return -1;
    size_t p = s_.find(sub, static_cast<size_t>(start));
    return p == std::u16string::npos ? -1 : static_cast<int>(p);
}

int CString::ReverseFind(char16_t ch) const {
    size_t p = s_.rfind(ch);
    return p == std::u16string::npos ? -1 : static_cast<int>(p);
}

int CString::FindOneOf(const char16_t* set) const {
    if (!set || !*set) return -1;
    // The sets asked for are a few punctuation marks, below most characters of a text: one
    // comparison passes those.
    char16_t highest = 0;
    // For the set ",;" the highest mark is ';', so letters fail the first comparison and never
    // reach inSet.
    for (const char16_t* c = set; *c; ++c) highest = std::max(highest, *c);
    for (size_t i = 0; i < s_.size(); ++i)
        if (s_[i] <= highest && inSet(s_[i], set)) return static_cast<int>(i);
    return -1;
}

CString CString::Mid(int first) const { return Mid(first, GetLength()); }

// A negative first becomes 0 without shortening count, so Mid(-2, 3) answers the first three
// units. A count running past the end is cut by substr.
CString CString::Mid(int first, int count) const {
    if (first < 0) first = 0;
    if (count < 0) count = 0;
    // Must come before substr, which throws when the position is past the end.
    if (first >= GetLength()) return CString();
    return CString(s_.substr(static_cast<size_t>(first), static_cast<size_t>(count)));
}

CString CString::Left(int count) const { return Mid(0, count); }

CString CString::Right(int count) const {
    if (count <= 0) return CString();
    if (count >= GetLength()) return *this;
    return CString(s_.substr(s_.size() - static_cast<size_t>(count)));
}

// A null set matches nothing and gives an empty result; in SpanExcluding the same set gives the
// whole text.
CString CString::SpanIncluding(const char16_t* set) const {
    int i = 0;
    while (i < GetLength() && inSet(s_[static_cast<size_t>(i)], set)) ++i;
    return Left(i);
}

CString CString::SpanExcluding(const char16_t* set) const {
    int i = 0;
    while (i < GetLength() && !inSet(s_[static_cast<size_t>(i)], set)) ++i;
    return Left(i);
}

// Answers the next token and moves start past it; start at -1 means there are no more. Runs of
// separators are skipped, so no empty token comes out: "a,,b" split at "," gives "a" with start 2,
// then "b" with start 5, then an empty string with start -1.
CString CString::Tokenize(const char16_t* tokens, int& start) const {
    if (start < 0 || start >= GetLength()) {
        start = -1;
        return CString();
    }
    int i = start;
    while (i < GetLength() && inSet(s_[static_cast<size_t>(i)], tokens)) ++i;
    if (i >= GetLength()) {
        start = -1;
        return CString();
    }
    int j = i;
    while (j < GetLength() && !inSet(s_[static_cast<size_t>(j)], tokens)) ++j;
    // Steps over the separator that ended the token. After the last token this can be one past the
    // length, which the check at the top of the next call turns into -1.
    start = j + 1;
    return Mid(i, j - i);
}

CString& CString::MakeUpper() {
    for (auto& c : s_) c = zynToUpper(c);
    return *this;
}

CString& CString::MakeLower() {
    for (auto& c : s_) c = zynToLower(c);
    return *this;
}

CString& CString::MakeReverse() {
    std::reverse(s_.begin(), s_.end());
    return *this;
}

CString& CString::Trim() { return TrimLeft().TrimRight(); }
CString& CString::Trim(char16_t ch) { return TrimLeft(ch).TrimRight(ch); }
CString& CString::Trim(const char16_t* set) { return TrimLeft(set).TrimRight(set); }

// Measures the whole run first and erases it once, so the remaining text is moved a single time.
CString& CString::TrimLeft() {
    size_t i = 0;
    while (i < s_.size() && isBlank(s_[i])) ++i;
    s_.erase(0, i);
    return *this;
}

CString& CString::TrimLeft(char16_t ch) {
    size_t i = 0;
    while (i < s_.size() && s_[i] == ch) ++i;
    s_.erase(0, i);
    return *this;
}

CString& CString::TrimLeft(const char16_t* set) {
    size_t i = 0;
    while (i < s_.size() && inSet(s_[i], set)) ++i;
    s_.erase(0, i);
    return *this;
}

CString& CString::TrimRight() {
    while (!s_.empty() && isBlank(s_.back())) s_.pop_back();
    return *this;
}

CString& CString::TrimRight(char16_t ch) {
    while (!s_.empty() && s_.back() == ch) s_.pop_back();
    return *this;
}

CString& CString::TrimRight(const char16_t* set) {
    while (!s_.empty() && inSet(s_.back(), set)) s_.pop_back();
    return *this;
}

// Answers how many units were changed.
int CString::Replace(char16_t from, char16_t to) {
    int n = 0;
    for (auto& c : s_)
        if (c == from) { c = to; ++n; }
    return n;
}

// Builds the result in a second string while searching the unchanged one, so inserted text is
// never searched again. Matches do not overlap: replacing "aa" by "b" in "aaa" gives "ba" and
// answers 1. A null to deletes the matches.
int CString::Replace(const char16_t* from, const char16_t* to) {
    if (!from || !*from) return 0;
    // Copies are taken first, so both pointers may point into this very string.
    std::u16string f(from), t(to ? to : u"");
    std::u16string out;
    int n = 0;
    size_t pos = 0;
    for (;;) {
        size_t hit = s_.find(f, pos);
        if (hit == std::u16string::npos) break;
        out.append(s_, pos, hit - pos);
        out += t;
        pos = hit + f.size();
        ++n;
    }
    // Without a match the string is left alone; otherwise the tail after the last match is still
    // to be added.
    if (n) {
        out.append(s_, pos, std::u16string::npos);
        s_.swap(out);
    }
    return n;
}

int CString::Remove(char16_t ch) {
    size_t before = s_.size();
    s_.erase(std::remove(s_.begin(), s_.end(), ch), s_.end());
    return static_cast<int>(before - s_.size());
}

// Answers the new length, also when nothing was deleted. A count past the end removes what is
// there.
int CString::Delete(int index, int count) {
    if (index < 0) index = 0;
    if (count > 0 && index < GetLength()) s_.erase(static_cast<size_t>(index), static_cast<size_t>(count));
    return GetLength();
}

int CString::Insert(int index, char16_t ch) {
    // An index at or past the length appends, a negative one inserts at the front.
    index = std::clamp(index, 0, GetLength());
    s_.insert(s_.begin() + index, ch);
    return GetLength();
}

int CString::Insert(int index, const char16_t* text) {
    index = std::clamp(index, 0, GetLength());
    if (text) s_.insert(static_cast<size_t>(index), text);
    return GetLength();
}

// Orders by the numeric value of the units, not by any language's rules, and reduces the result to
// -1, 0 or 1. A null other compares as empty text.
int CString::Compare(const char16_t* other) const {
    std::u16string_view a(s_), b(other ? other : u"");
    int r = a.compare(b);
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

// Treats the end of this string as a zero unit, like the terminator of other, so a prefix sorts
// first: "ab" against "ABC" differs at 0 and 'c' and answers -1. The loop returns at the latest at
// the terminator of other, so b is not read beyond it.
int CString::CompareNoCase(const char16_t* other) const {
    const char16_t* b = other ? other : u"";
    size_t i = 0;
    for (;; ++i) {
        char16_t ca = i < s_.size() ? zynToLower(s_[i]) : 0;
        char16_t cb = zynToLower(b[i]);
        if (ca != cb) return ca < cb ? -1 : 1;
        if (ca == 0) return 0;
    }
}

// An unknown id clears the old text, so a caller ignoring the result does not go on with a stale
// string.
BOOL CString::LoadString(UINT id) {
    const CString* text = ZynResources::findString(id);
    if (!text) {
        s_.clear();
        return FALSE;
    }
    s_ = text->s_;
    return TRUE;
}

// Copies plain text and expands each conversion in turn: flags, width, precision, length
// modifiers, then the type letter that picks the branch. Arguments are used strictly in order, and
// those left over are ignored.
std::u16string CString::formatImpl(const char16_t* format, const std::vector<FormatArg>& args) {
    std::u16string out;
    if (!format) return out;
    size_t next = 0;
    // A '*' for width or precision takes from the same sequence as the values, so it must be taken
    // before the value it belongs to. Null means the arguments have run out.
    auto take = [&]() -> const FormatArg* { return next < args.size() ? &args[next++] : nullptr; };

    for (const char16_t* p = format; *p;) {
        if (*p != u'%') {
            out += *p++;
            continue;
        }
        // Remembers the '%' so that an unknown or unfinished conversion can be copied out as
        // written.
        const char16_t* start = p++;
        if (*p == u'%') {
            out += u'%';
            ++p;
            continue;
        }
        std::string flags;
        while (*p == u'-' || *p == u'+' || *p == u' ' || *p == u'0' || *p == u'#') flags += static_cast<char>(*p++);
        // Here -1 means not given, which differs from 0: "%12d" takes width from -1 to 1 to 12,
        // and "%.f" sets precision 0.
        int width = -1, precision = -1;
        if (*p == u'*') {
            const FormatArg* a = take();
            width = a ? static_cast<int>(a->i) : 0;
            // As in printf, a negative '*' width asks for left alignment: -5 acts like "%-5".
            if (width < 0) { flags += '-'; width = -width; }
            ++p;
        } else {
            while (*p >= u'0' && *p <= u'9') width = (width < 0 ? 0 : width * 10) + (*p++ - u'0');
        }
        if (*p == u'.') {
            ++p;
            precision = 0;
            if (*p == u'*') {
                const FormatArg* a = take();
                // A negative '*' precision stays negative and so counts as not given further down.
                precision = a ? static_cast<int>(a->i) : 0;
                ++p;
            } else {
                while (*p >= u'0' && *p <= u'9') precision = precision * 10 + (*p++ - u'0');
            }
        }
        // Length modifiers carry no meaning here: arguments are typed already.
        for (;;) {
            if (*p == u'h' || *p == u'l' || *p == u'L' || *p == u'z' || *p == u'j' || *p == u't') { ++p; continue; }
            if (*p == u'I') {
                ++p;
                // Takes the digits of I64 and I32 as part of the modifier, so "%I64d" goes on at
                // 'd'.
                if ((p[0] == u'6' && p[1] == u'4') || (p[0] == u'3' && p[1] == u'2')) p += 2;
                continue;
            }
            break;
        }
        char16_t type = *p;
        // The format ended inside a conversion; what there is of it is written as text, so "50%"
        // comes out whole.
        if (!type) {
            out.append(start, p);
            break;
        }
        ++p;
        // Rebuilds the conversion without its length modifiers, since each branch adds the one
        // fitting the widened value it passes: "%05hd" becomes "%05lld".
        std::string spec = "%" + flags;
        if (width >= 0) spec += std::to_string(width);
        if (precision >= 0) {
            spec += '.';
            spec += std::to_string(precision);
        }

        char buf[512];
        // A number without flags, width or precision is written here: the C library's
        // formatter is a large piece of code that most runs need for nothing else.
        const bool plain = flags.empty() && width < 0 && precision < 0;
        switch (type) {
        case u'd': case u'i': {
            const FormatArg* a = take();
            if (!a) break;
            // A floating-point argument is cut toward zero, so 2.9 prints as 2.
            long long v = a->kind == FormatArg::Real ? static_cast<long long>(a->d) : static_cast<long long>(a->i);
            // A 64-bit value needs at most 22 digits, in octal, so to_chars cannot run out of buf
            // and its error code is not looked at.
            if (plain) appendDigits(out, buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
            else {
                std::snprintf(buf, sizeof buf, (spec + "lld").c_str(), v);
                out += zynUtf8ToUtf16(buf);
            }
            break;
        }
        case u'u': case u'x': case u'X': case u'o': {
            const FormatArg* a = take();
            if (!a) break;
            // A signed -1 widens to 64 one bits here and is masked below, so %x prints ffffffff.
            // Values under INT32_MIN keep all 64 bits.
            unsigned long long v = a->kind == FormatArg::UInt ? a->u : static_cast<unsigned long long>(a->i);
            // A negative int printed with %x shows its 32-bit pattern, as on the original platform.
            if (a->kind == FormatArg::Int && a->i < 0 && a->i >= INT32_MIN) v &= 0xFFFFFFFFull;
            if (plain) {
                const int base = type == u'u' ? 10 : type == u'o' ? 8 : 16;
                char* end = std::to_chars(buf, buf + sizeof buf, v, base).ptr;
                // to_chars writes lower-case hex digits, so %X raises them afterwards.
                if (type == u'X') std::transform(buf, end, buf, [](char c) { return c >= 'a' && c <= 'f' ? char(c - 'a' + 'A') : c; });
                appendDigits(out, buf, end);
            } else {
                std::snprintf(buf, sizeof buf, (spec + "ll" + static_cast<char>(type)).c_str(), v);
                out += zynUtf8ToUtf16(buf);
            }
            break;
        }
        case u'f': case u'F': case u'g': case u'G': case u'e': case u'E': {
            const FormatArg* a = take();
            if (!a) break;
            // An integer given to a floating-point conversion is converted, so 3 with %.1f prints
            // 3.0.
            double v = a->kind == FormatArg::Real ? a->d : static_cast<double>(a->i);
            std::snprintf(buf, sizeof buf, (spec + static_cast<char>(type)).c_str(), v);
            out += zynUtf8ToUtf16(buf);
            break;
        }
        case u'c': case u'C': {
            const FormatArg* a = take();
            if (!a) break;
            // Accepts a character code or a string, of which the first unit is taken.
            std::u16string one(1, static_cast<char16_t>(a->kind == FormatArg::Str ? (a->s.empty() ? 0 : a->s[0]) : a->i));
            int pad = width > 1 ? width - 1 : 0;
            if (flags.find('-') != std::string::npos) out += one + std::u16string(pad, u' ');
            else out += std::u16string(pad, u' ') + one;
            break;
        }
        case u's': case u'S': {
            const FormatArg* a = take();
            if (!a) break;
            std::u16string v;
            // A whole number given to %s is written in decimal.
            if (a->kind == FormatArg::Str) v = a->s;
            else v = zynUtf8ToUtf16(std::to_string(a->i));
            // Precision cuts the text before the width is measured: "%-5.2s" with "abc" gives "ab"
            // and three spaces. Both count UTF-16 units, which is why the padding is done here and
            // not by snprintf.
            if (precision >= 0 && static_cast<size_t>(precision) < v.size()) v.resize(static_cast<size_t>(precision));
            int pad = width > static_cast<int>(v.size()) ? width - static_cast<int>(v.size()) : 0;
            if (flags.find('-') != std::string::npos) out += v + std::u16string(pad, u' ');
            else out += std::u16string(pad, u' ') + v;
            break;
        }
        default:
            // An unknown type letter is copied with its whole conversion and takes no value from
            // the arguments.
            out.append(start, p);
            break;
        }
    }
    return out;
}
