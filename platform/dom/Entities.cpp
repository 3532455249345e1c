/*
 * Turns HTML markup text into the text held by the tree and back, one reference at a time, using
 * one table of named references sorted by name plus a second index by code point. Decoding walks
 * the source through zynReadReference and puts a mark before a character that was written as a
 * reference; encoding finds the units that need care with findAnyOf and writes the marked ones
 * through referenceText. zynSourceOffset must count units just as zynDecodeText produces them,
 * since zynSpliceSource edits markup in place on the strength of that match. Before such an edit
 * zynSourceJoins checks the seams, so that two harmless neighbours do not become a tag or a
 * reference.
 */
#include "platform/dom/Entities.h"

#include "platform/common/DuplicateCodes.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

// One row of the table: the name without '&' and ';', and the character it stands for. The rows
// are constants, so pointers to them and to their names stay good for the whole run.
struct EntityRow {
    const char16_t* name;
    char32_t cp;
};

// The named references of HTML 4, sorted by name.
constexpr EntityRow kEntities[] = {
    {u"AElig", 0xC6}, {u"Aacute", 0xC1}, {u"Acirc", 0xC2}, {u"Agrave", 0xC0},
    {u"Alpha", 0x391}, {u"Aring", 0xC5}, {u"Atilde", 0xC3}, {u"Auml", 0xC4},
    {u"Beta", 0x392}, {u"Ccedil", 0xC7}, {u"Chi", 0x3A7}, {u"Dagger", 0x2021},
    {u"Delta", 0x394}, {u"ETH", 0xD0}, {u"Eacute", 0xC9}, {u"Ecirc", 0xCA},
    {u"Egrave", 0xC8}, {u"Epsilon", 0x395}, {u"Eta", 0x397}, {u"Euml", 0xCB},
    {u"Gamma", 0x393}, {u"Iacute", 0xCD}, {u"Icirc", 0xCE}, {u"Igrave", 0xCC},
    {u"Iota", 0x399}, {u"Iuml", 0xCF}, {u"Kappa", 0x39A}, {u"Lambda", 0x39B},
    {u"Mu", 0x39C}, {u"Ntilde", 0xD1}, {u"Nu", 0x39D}, {u"OElig", 0x152},
    {u"Oacute", 0xD3}, {u"Ocirc", 0xD4}, {u"Ograve", 0xD2}, {u"Omega", 0x3A9},
    {u"Omicron", 0x39F}, {u"Oslash", 0xD8}, {u"Otilde", 0xD5}, {u"Ouml", 0xD6},
    {u"Phi", 0x3A6}, {u"Pi", 0x3A0}, {u"Prime", 0x2033}, {u"Psi", 0x3A8},
    {u"Rho", 0x3A1}, {u"Scaron", 0x160}, {u"Sigma", 0x3A3}, {u"THORN", 0xDE},
    {u"Tau", 0x3A4}, {u"Theta", 0x398}, {u"Uacute", 0xDA}, {u"Ucirc", 0xDB},
    {u"Ugrave", 0xD9}, {u"Upsilon", 0x3A5}, {u"Uuml", 0xDC}, {u"Xi", 0x39E},
    {u"Yacute", 0xDD}, {u"Yuml", 0x178}, {u"Zeta", 0x396}, {u"aacute", 0xE1},
    {u"acirc", 0xE2}, {u"acute", 0xB4}, {u"aelig", 0xE6}, {u"agrave", 0xE0},
    {u"alefsym", 0x2135}, {u"alpha", 0x3B1}, {u"amp", 0x26}, {u"and", 0x2227},
    {u"ang", 0x2220}, {u"apos", 0x27}, {u"aring", 0xE5}, {u"asymp", 0x2248},
    {u"atilde", 0xE3}, {u"auml", 0xE4}, {u"bdquo", 0x201E}, {u"beta", 0x3B2},
    {u"brvbar", 0xA6}, {u"bull", 0x2022}, {u"cap", 0x2229}, {u"ccedil", 0xE7},
    {u"cedil", 0xB8}, {u"cent", 0xA2}, {u"chi", 0x3C7}, {u"circ", 0x2C6},
    {u"clubs", 0x2663}, {u"cong", 0x2245}, {u"copy", 0xA9}, {u"crarr", 0x21B5},
    {u"cup", 0x222A}, {u"curren", 0xA4}, {u"dArr", 0x21D3}, {u"dagger", 0x2020},
    {u"darr", 0x2193}, {u"deg", 0xB0}, {u"delta", 0x3B4}, {u"diams", 0x2666},
    {u"divide", 0xF7}, {u"eacute", 0xE9}, {u"ecirc", 0xEA}, {u"egrave", 0xE8},
    {u"empty", 0x2205}, {u"emsp", 0x2003}, {u"ensp", 0x2002}, {u"epsilon", 0x3B5},
    {u"equiv", 0x2261}, {u"eta", 0x3B7}, {u"eth", 0xF0}, {u"euml", 0xEB},
    {u"euro", 0x20AC}, {u"exist", 0x2203}, {u"fnof", 0x192}, {u"forall", 0x2200},
    {u"frac12", 0xBD}, {u"frac14", 0xBC}, {u"frac34", 0xBE}, {u"frasl", 0x2044},
    {u"gamma", 0x3B3}, {u"ge", 0x2265}, {u"gt", 0x3E}, {u"hArr", 0x21D4},
    {u"harr", 0x2194}, {u"hearts", 0x2665}, {u"hellip", 0x2026}, {u"iacute", 0xED},
    {u"icirc", 0xEE}, {u"iexcl", 0xA1}, {u"igrave", 0xEC}, {u"image", 0x2111},
    {u"infin", 0x221E}, {u"int", 0x222B}, {u"iota", 0x3B9}, {u"iquest", 0xBF},
    {u"isin", 0x2208}, {u"iuml", 0xEF}, {u"kappa", 0x3BA}, {u"lArr", 0x21D0},
    {u"lambda", 0x3BB}, {u"lang", 0x2329}, {u"laquo", 0xAB}, {u"larr", 0x2190},
    {u"lceil", 0x2308}, {u"ldquo", 0x201C}, {u"le", 0x2264}, {u"lfloor", 0x230A},
    {u"lowast", 0x2217}, {u"loz", 0x25CA}, {u"lrm", 0x200E}, {u"lsaquo", 0x2039},
    {u"lsquo", 0x2018}, {u"lt", 0x3C}, {u"macr", 0xAF}, {u"mdash", 0x2014},
    {u"micro", 0xB5}, {u"middot", 0xB7}, {u"minus", 0x2212}, {u"mu", 0x3BC},
    {u"nabla", 0x2207}, {u"nbsp", 0xA0}, {u"ndash", 0x2013}, {u"ne", 0x2260},
    {u"ni", 0x220B}, {u"not", 0xAC}, {u"notin", 0x2209}, {u"nsub", 0x2284},
    {u"ntilde", 0xF1}, {u"nu", 0x3BD}, {u"oacute", 0xF3}, {u"ocirc", 0xF4},
    {u"oelig", 0x153}, {u"ograve", 0xF2}, {u"oline", 0x203E}, {u"omega", 0x3C9},
    {u"omicron", 0x3BF}, {u"oplus", 0x2295}, {u"or", 0x2228}, {u"ordf", 0xAA},
    {u"ordm", 0xBA}, {u"oslash", 0xF8}, {u"otilde", 0xF5}, {u"otimes", 0x2297},
    {u"ouml", 0xF6}, {u"para", 0xB6}, {u"part", 0x2202}, {u"permil", 0x2030},
    {u"perp", 0x22A5}, {u"phi", 0x3C6}, {u"pi", 0x3C0}, {u"piv", 0x3D6},
    {u"plusmn", 0xB1}, {u"pound", 0xA3}, {u"prime", 0x2032}, {u"prod", 0x220F},
    {u"prop", 0x221D}, {u"psi", 0x3C8}, {u"quot", 0x22}, {u"rArr", 0x21D2},
    {u"radic", 0x221A}, {u"rang", 0x232A}, {u"raquo", 0xBB}, {u"rarr", 0x2192},
    {u"rceil", 0x2309}, {u"rdquo", 0x201D}, {u"real", 0x211C}, {u"reg", 0xAE},
    {u"rfloor", 0x230B}, {u"rho", 0x3C1}, {u"rlm", 0x200F}, {u"rsaquo", 0x203A},
    {u"rsquo", 0x2019}, {u"sbquo", 0x201A}, {u"scaron", 0x161}, {u"sdot", 0x22C5},
    {u"sect", 0xA7}, {u"shy", 0xAD}, {u"sigma", 0x3C3}, {u"sigmaf", 0x3C2},
    {u"sim", 0x223C}, {u"spades", 0x2660}, {u"sub", 0x2282}, {u"sube", 0x2286},
    {u"sum", 0x2211}, {u"sup", 0x2283}, {u"sup1", 0xB9}, {u"sup2", 0xB2},
    {u"sup3", 0xB3}, {u"supe", 0x2287}, {u"szlig", 0xDF}, {u"tau", 0x3C4},
    {u"there4", 0x2234}, {u"theta", 0x3B8}, {u"thetasym", 0x3D1}, {u"thinsp", 0x2009},
    {u"thorn", 0xFE}, {u"tilde", 0x2DC}, {u"times", 0xD7}, {u"trade", 0x2122},
    {u"uArr", 0x21D1}, {u"uacute", 0xFA}, {u"uarr", 0x2191}, {u"ucirc", 0xFB},
    {u"ugrave", 0xF9}, {u"uml", 0xA8}, {u"upsih", 0x3D2}, {u"upsilon", 0x3C5},
    {u"uuml", 0xFC}, {u"weierp", 0x2118}, {u"xi", 0x3BE}, {u"yacute", 0xFD},
    {u"yen", 0xA5}, {u"yuml", 0xFF}, {u"zeta", 0x3B6}, {u"zwj", 0x200D},
    {u"zwnj", 0x200C},
};

// The table's rows ordered by code point, for the way back from character to name. The list holds
// pointers into kEntities and is built at the first call; later calls share it.
const std::vector<const EntityRow*>& byCodePoint() {
    static const std::vector<const EntityRow*> v = [] {
        std::vector<const EntityRow*> rows;
        for (const auto& r : kEntities) rows.push_back(&r);
        // A stable sort keeps rows of equal code point in name order, so the lookup's lower bound
        // would settle on the first name of such a group.
        std::stable_sort(rows.begin(), rows.end(),
                         [](const EntityRow* a, const EntityRow* b) { return a->cp < b->cp; });
        return rows;
    }();
    return v;
}

// ASCII letters and digits only: other letters end a reference name.
bool isAlnum(char16_t c) {
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// Characters that zynDecodeText holds without a mark. zynSourceOffset asks the same question, so a
// change here shifts both alike.
bool isMarkupChar(char32_t cp) { return cp == u'&' || cp == u'<' || cp == u'>' || cp == u'"' || cp == u'\''; }

// Appends one code point as UTF-16. Above the basic plane it becomes a surrogate pair: 0x1F600
// less 0x10000 is 0xF600, whose upper bits 0x3D give 0xD83D and whose lower ten bits 0x200 give
// 0xDE00.
void appendCodePoint(std::u16string& out, char32_t cp) {
    if (cp >= 0x10000) {
        cp -= 0x10000;
        out += char16_t(0xD800 + (cp >> 10));
        out += char16_t(0xDC00 + (cp & 0x3FF));
    } else {
        out += char16_t(cp);
    }
}

// The reference text for a code point, written into `room`: named where HTML has a name.
std::u16string_view referenceText(char32_t cp, char16_t (&room)[16]) {
    // The text is built from the back of the buffer to the front, as the digits of a number come
    // out last one first. The longest result is ten units ('&', eight of a name and ';', or "&#",
    // seven digits and ';'), so sixteen are enough. The answer points into `room` and lasts no
    // longer than it.
    char16_t* const end = std::end(room);
    char16_t* first = end;
    *--first = u';';
    if (const char16_t* name = zynEntityName(cp)) {
        const size_t length = std::char_traits<char16_t>::length(name);  // at most 8
        first -= length;
        std::char_traits<char16_t>::copy(first, name, length);
    } else {
        unsigned value = unsigned(cp);
        // 65 writes '5', then '6', and ends as "&#65;". The test stands at the end so that a value
        // of 0 still gets its one digit.
        do {
            *--first = char16_t(u'0' + value % 10);
            value /= 10;
        } while (value);
        *--first = u'#';
    }
    *--first = u'&';
    return std::u16string_view(first, size_t(end - first));
}

// The text is appended while `room` still exists; the view into it must not leave this function.
void appendReference(std::u16string& out, char32_t cp) {
    char16_t room[16];
    out += referenceText(cp, room);
}

// The receiver zynEncodeText hands to zynEncodeTextTo: it gathers the pieces in one string, which
// it refers to and does not own.
struct AppendTo {
    std::u16string& text;
    void put(std::u16string_view s) { text.append(s); }
};

}  // namespace

namespace {

// The first unit in [p, end) that is one of `units`, or `end`: text is nearly all plain, so
// it is looked through eight units at a step.
template <std::size_t N>
const char16_t* findAnyOf(const char16_t* p, const char16_t* end, const char16_t (&units)[N]) {
    // The plain test of one unit, for short texts and for builds without SSE2.
    auto isWanted = [&](char16_t unit) {
        return std::find(std::begin(units), std::end(units), unit) != std::end(units);
    };
#ifdef __SSE2__
    // Most texts between the tags of a listing are shorter than a step: one of up to three
    // units is looked through a unit at a time.
    if (end - p < 4) {
        while (p < end && !isWanted(*p)) ++p;
        return p;
    }
    // One vector for each unit looked for, holding that unit eight times. The cast to short keeps
    // the bits, and equality is all that is compared, so units from 0x8000 up match too.
    __m128i wanted[N];
    for (std::size_t i = 0; i < N; ++i) wanted[i] = _mm_set1_epi16(short(units[i]));
    // A bit pair for each of the eight units of `read` that is one of them.
    auto matches = [&](const __m128i read) {
        // A lane that matches becomes all ones and gives two set bits in the byte mask. The index
        // of a hit is therefore half the number of its lowest bit: mask 0x30 has its lowest bit at
        // 4, which is unit 2.
        __m128i any = _mm_cmpeq_epi16(read, wanted[0]);
        for (std::size_t i = 1; i < N; ++i) any = _mm_or_si128(any, _mm_cmpeq_epi16(read, wanted[i]));
        return unsigned(_mm_movemask_epi8(any));
    };
    auto hits = [&](const char16_t* at) { return matches(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at))); };
    if (end - p < 8) {
        // Four to seven: the first four units and the last four (overlapping) in one step.
        const __m128i head = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
        // With fewer than eight units a full load would read past the end. Two loads of four stay
        // inside, and the second may cover some of the first again.
        const __m128i tail = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(end - 4));
        const unsigned mask = matches(_mm_unpacklo_epi64(head, tail));
        // The low eight bits belong to the first four units. They are asked first, so an overlap
        // cannot yield a later position than the true first hit.
        if (mask & 0xFFu) return p + (__builtin_ctz(mask) >> 1);
        // Hits here lie in lanes 4 to 7, and taking off 4 gives the place within the last four
        // units. In a text of six with a hit at index 5, the tail starts at 2, the lowest bit is
        // 14, and 14 / 2 - 4 = 3 leads back to 5.
        return mask ? end - 4 + ((__builtin_ctz(mask) >> 1) - 4) : end;
    }
    const char16_t* const start = p;
    for (; end - p >= 8; p += 8)
        if (const unsigned mask = hits(p)) return p + (__builtin_ctz(mask) >> 1);
    if (p < end && end - start >= 8) {
        // The last few units: the eight that end the text, less those already looked at.
        const char16_t* last = end - 8;
        // Units before p were already found clean of hits, and their bits are cleared, two for
        // each. For eleven units p stands at 8 and `last` at 3, so ten low bits go. As p is before
        // the end, at most seven units are cut and the shift stays in range.
        const unsigned mask = hits(last) & (~0u << ((p - last) * 2));
        return mask ? last + (__builtin_ctz(mask) >> 1) : end;
    }
#endif
    while (p < end && !isWanted(*p)) ++p;
    return p;
}

}  // namespace

// These three units are the ones zynEncodedUnit knows how to write, so the two functions have to
// be changed together.
const char16_t* zynFindEncoded(const char16_t* p, const char16_t* end) {
    static constexpr char16_t kEncoded[] = {u'&', u'<', kZynRefMark};
    return findAnyOf(p, end, kEncoded);
}

const char16_t* zynFindUnit(const char16_t* p, const char16_t* end, char16_t unit) {
    const char16_t units[] = {unit};
    return findAnyOf(p, end, units);
}

// The three units may repeat; a repeat costs a comparison and changes no answer.
const char16_t* zynFindAnyUnit(const char16_t* p, const char16_t* end, char16_t a, char16_t b, char16_t c) {
    const char16_t units[] = {a, b, c};
    return findAnyOf(p, end, units);
}

// Expects data[at] to be '&', '<' or the mark, as zynFindEncoded finds it: whatever is neither of
// the first two is taken for a mark. A mark before U+00A0 gives "&nbsp;" with `used` 2, and a
// doubled mark gives "&#27;", also with 2.
std::u16string_view zynEncodedUnit(std::u16string_view data, size_t at, char16_t (&room)[16], size_t& used) {
    used = 1;
    if (data[at] == u'&') return u"&amp;";
    if (data[at] == u'<') return u"&lt;";
    if (at + 1 >= data.size()) return u"&#27;";  // a mark with nothing after it stands for itself
    char32_t cp = data[at + 1];
    used = 2;
    // A mark stands before the whole character, so both halves of a surrogate pair go into one
    // reference and three units are used: 0xD83D 0xDE00 becomes 0x1F600.
    if (cp >= 0xD800 && cp <= 0xDBFF && at + 2 < data.size() && data[at + 2] >= 0xDC00 && data[at + 2] <= 0xDFFF) {
        cp = 0x10000 + ((cp - 0xD800) << 10) + (data[at + 2] - 0xDC00);
        used = 3;
    }
    return referenceText(cp, room);
}

// A binary search, which needs kEntities in order of UTF-16 units: capitals before small letters,
// so "AElig" stands before "Aacute". A new row in the wrong place could hide itself and others.
char32_t zynEntityCodePoint(std::u16string_view name) {
    auto it = std::lower_bound(std::begin(kEntities), std::end(kEntities), name,
                               [](const EntityRow& r, std::u16string_view n) { return std::u16string_view(r.name) < n; });
    // The lower bound is merely the first name not less than the one asked for, hence the second
    // comparison. No row has the value 0, so 0 can mean unknown.
    return it != std::end(kEntities) && std::u16string_view(it->name) == name ? it->cp : 0;
}

// The same search over the index by code point. The name returned is a constant that the caller
// does not free.
const char16_t* zynEntityName(char32_t codePoint) {
    const auto& v = byCodePoint();
    auto it = std::lower_bound(v.begin(), v.end(), codePoint,
                               [](const EntityRow* r, char32_t cp) { return r->cp < cp; });
    return it != v.end() && (*it)->cp == codePoint ? (*it)->name : nullptr;
}

// Tries the numeric form first, then the named one. The two results are written only on success,
// so a caller must not read them after false. A refusal means that the '&' is ordinary text.
bool zynReadReference(std::u16string_view s, size_t pos, bool strict, char32_t& codePoint, size_t& length) {
    if (pos >= s.size() || s[pos] != u'&') return false;
    size_t i = pos + 1;
    if (i < s.size() && s[i] == u'#') {
        ++i;
        bool hex = i < s.size() && (s[i] == u'x' || s[i] == u'X');
        if (hex) ++i;
        // The place of the first digit, kept to tell "&#;" and "&#x;", which have none, from a
        // number.
        size_t start = i;
        char32_t value = 0;
        bool overflow = false;
        while (i < s.size()) {
            char16_t c = s[i];
            int d;
            if (c >= u'0' && c <= u'9') d = c - u'0';
            else if (hex && c >= u'a' && c <= u'f') d = c - u'a' + 10;
            else if (hex && c >= u'A' && c <= u'F') d = c - u'A' + 10;
            else break;
            // Once past the last code point the value is no longer multiplied, so it cannot wrap
            // round 32 bits and come back as a valid character. The remaining digits are still
            // read.
            if (value > 0x10FFFF) overflow = true;
            else value = value * (hex ? 16 : 10) + char32_t(d);
            ++i;
        }
        // The value is tested again because the last digit may have carried it over the limit.
        // Zero and the surrogate halves are refused as well, as they are no characters of their
        // own.
        if (i == start || overflow || value == 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
            return false;
        // A number may lack its ';' in strict reading too, provided no letter or digit follows:
        // "&#65 " reads as 'A' with length 4, while "&#65z" stays text.
        if (i < s.size() && s[i] == u';') ++i;
        else if (i < s.size() && isAlnum(s[i])) return false;
        codePoint = value;
        length = i - pos;
        return true;
    }
    // At most ten letters and digits are taken. The longest name in the table has eight, so the
    // limit cuts no known name and bounds the work after an '&' in running text.
    size_t start = i;
    while (i < s.size() && isAlnum(s[i]) && i - start < 10) ++i;
    if (i == start) return false;
    std::u16string_view name = s.substr(start, i - start);
    bool semicolon = i < s.size() && s[i] == u';';
    // The whole run has to be the name; no shorter beginning is tried, so "&ampx" is not read as
    // '&' and an 'x'.
    char32_t cp = zynEntityCodePoint(name);
    if (!cp) return false;
    if (!semicolon) {
        // In attribute values a name without ';' is left alone, which keeps a query such as
        // "?a=1&copy=2" as it was written.
        if (strict || (i < s.size() && isAlnum(s[i]))) return false;
        static constexpr std::u16string_view kLoose[] = {u"amp", u"lt", u"gt", u"quot", u"nbsp", u"copy", u"reg"};
        if (std::find(std::begin(kLoose), std::end(kLoose), name) == std::end(kLoose)) return false;
    }
    codePoint = cp;
    // For "&amp;" the name ends four units after the start, and the semicolon makes the length 5.
    length = i - pos + (semicolon ? 1 : 0);
    return true;
}

// "a&nbsp;b" becomes 'a', mark, U+00A0, 'b', while "&lt;" becomes a bare '<', since zynEncodeText
// escapes that one without being told. An '&' that begins no reference is copied as it stands.
std::u16string zynDecodeText(std::u16string_view source) {
    std::u16string out;
    out.reserve(source.size());
    for (size_t i = 0; i < source.size();) {
        char32_t cp;
        size_t len;
        if (source[i] == u'&' && zynReadReference(source, i, false, cp, len)) {
            if (!isMarkupChar(cp)) out += kZynRefMark;
            appendCodePoint(out, cp);
            i += len;
        } else if (source[i] == kZynRefMark) {
            // A literal ESC is held marked, so that it is never taken for a mark.
            out += kZynRefMark;
            out += kZynRefMark;
            ++i;
        } else if (ZynCharsetCodec::isCodePlaceMark(source[i])) {
            ++i;  // the code of the character after it: the text has no unit for it
        } else {
            out += source[i++];
        }
    }
    return out;
}

// Walks the markup and counts the units of text produced so far. In "&nbsp;x" offset 0 is index 0,
// offset 2 is index 6, and offset 1 lies inside the reference and has no index.
size_t zynSourceOffset(std::u16string_view source, size_t dataOffset) {
    // The units of data each piece of the source stands for, as zynDecodeText reads it.
    size_t d = 0;
    for (size_t i = 0; i < source.size();) {
        // Tested before the piece is read, so the answer is where a piece begins. When a place
        // mark comes before the unit, the index of the mark is given.
        if (d == dataOffset) return i;
        if (d > dataOffset) return std::u16string_view::npos;
        char32_t cp;
        size_t len;
        if (source[i] == u'&' && zynReadReference(source, i, false, cp, len)) {
            // One unit for the mark where zynDecodeText writes one, and two for a character that
            // needs a surrogate pair.
            d += (isMarkupChar(cp) ? 0 : 1) + (cp > 0xFFFF ? 2 : 1);
            i += len;
        } else {
            // A place mark stands for nothing of the text: it goes with the unit after it.
            d += source[i] == kZynRefMark ? 2 : ZynCharsetCodec::isCodePlaceMark(source[i]) ? 0 : 1;
            ++i;
        }
    }
    // The offset just behind the last unit is allowed and gives the end of the source, so text can
    // be added there.
    return d == dataOffset ? source.size() : std::u16string_view::npos;
}

// Everything is worked out and checked before the source is touched, so false leaves it as it was.
// In "a&nbsp;b", offset 3 and count 1 cover the markup from 7 to 8, the 'b'.
bool zynSpliceSource(std::u16string& source, size_t dataOffset, size_t dataCount, std::u16string_view insert) {
    const size_t from = zynSourceOffset(source, dataOffset);
    if (from == std::u16string_view::npos) return false;
    // The count is measured from `from`, which begins a piece, so the rest decodes on its own as
    // it did within the whole.
    const size_t to = from + zynSourceOffset(std::u16string_view(source).substr(from), dataCount);
    // An npos from the line above wraps: added to a positive `from` it gives from - 1, and added
    // to 0 it stays npos. The two tests catch one case each.
    if (to < from || to > source.size()) return false;
    const std::u16string middle = zynEncodeText(insert);
    const std::u16string_view left = std::u16string_view(source).substr(0, from);
    const std::u16string_view right = std::u16string_view(source).substr(to);
    // 0 stands for the end of the text, and zynSourceJoins answers false for it.
    const char16_t afterMiddle = right.empty() ? 0 : right[0];
    // Without new text the two sides meet each other and there is one seam to check; otherwise
    // there is one on either side of the insert.
    if (middle.empty() ? zynSourceJoins(left, afterMiddle)
                       : zynSourceJoins(left, middle[0]) || zynSourceJoins(middle, afterMiddle))
        return false;
    source.replace(from, to - from, middle);
    return true;
}

std::u16string zynEncodeText(std::u16string_view data) {
    std::u16string out;
    out.reserve(data.size() + 8);
    AppendTo to{out};
    zynEncodeTextTo(data, to);
    return out;
}

// Values are read strictly and get no marks, so how a character was written cannot be told from
// the result. The element's raw value has to be kept for that.
std::u16string zynDecodeAttribute(std::u16string_view source) {
    std::u16string out;
    out.reserve(source.size());
    for (size_t i = 0; i < source.size();) {
        char32_t cp;
        size_t len;
        if (source[i] == u'&' && zynReadReference(source, i, true, cp, len)) {
            appendCodePoint(out, cp);
            i += len;
        } else if (ZynCharsetCodec::isCodePlaceMark(source[i])) {
            ++i;
        } else {
            out += source[i++];
        }
    }
    return out;
}

// Only the quote that surrounds the value is escaped: a"b becomes a&quot;b within double quotes
// and stays unchanged within single ones. A `quote` of 0 is treated as the double quote.
std::u16string zynEncodeAttribute(std::u16string_view value, char16_t quote) {
    std::u16string out;
    out.reserve(value.size() + 8);
    // The runs between the characters that need a reference go over whole.
    std::size_t from = 0;
    for (std::size_t i = 0; i < value.size(); ++i) {
        const char16_t c = value[i];
        const char16_t* reference = nullptr;
        if (c == u'&') reference = u"&amp;";
        else if (c == u'"' && quote != u'\'') reference = u"&quot;";
        else if (c == u'\'' && quote == u'\'') reference = u"&#39;";
        else if (c == kZynRefMark) reference = u"";
        // A null reference means that the character can stay in its run. The mark has an empty one
        // instead, so it ends the run and is left out.
        if (!reference) continue;
        out.append(value.substr(from, i - from));
        out += reference;
        from = i + 1;
    }
    out.append(value.substr(from));
    return out;
}

// True means that the two parts must not simply be written side by side. "&am" before 'p' would
// grow into a reference, and '<' before 'b' would open a tag.
bool zynSourceJoins(std::u16string_view left, char16_t next) {
    if (left.empty() || next == 0) return false;
    // Units from 0x80 up count as letters here, since they may begin a name in XML.
    bool letter = (next >= u'a' && next <= u'z') || (next >= u'A' && next <= u'Z') || next >= 0x80;
    if (left.back() == u'<') return letter || next == u'!' || next == u'?' || next == u'%' || next == u'/';
    if (left.size() >= 2 && left[left.size() - 2] == u'<' && left.back() == u'/') return letter;
    // An open reference: '&' or "&#", then only letters and digits to the end. Looked for
    // from the end, so that a long text is not read through for it.
    size_t i = left.size();
    while (i > 0 && isAlnum(left[i - 1])) --i;
    // Steps over the '#' of a numeric reference, so that the '&' is looked for in front of it.
    if (i > 0 && left[i - 1] == u'#') --i;
    if (i == 0 || left[i - 1] != u'&') return false;
    return isAlnum(next) || next == u'#' || next == u';';
}

// Unlike zynEncodeText this writes '>' and '"' as references too, so the result can also stand
// where those would count as markup.
std::u16string zynTextToSource(std::u16string_view text) {
    std::u16string out;
    out.reserve(text.size() + text.size() / 16 + 8);
    for (size_t i = 0; i < text.size(); ++i) {
        // Runs of ordinary characters go over whole.
        size_t plain = i;
        while (plain < text.size() && text[plain] != u'&' && text[plain] != u'<' && text[plain] != u'>' &&
               text[plain] != u'"' && text[plain] != kZynRefMark)
            ++plain;
        if (plain > i) {
            out.append(text.data() + i, plain - i);
            i = plain;
            // The run may have reached the end, where there is no unit left to look at.
            if (i == text.size()) break;
        }
        char16_t c = text[i];
        switch (c) {
        case u'&': out += u"&amp;"; break;
        case u'<': out += u"&lt;"; break;
        case u'>': out += u"&gt;"; break;
        case u'"': out += u"&quot;"; break;
        case kZynRefMark:
            // Takes the mark and the character behind it together, both halves of a pair included.
            // A mark at the very end writes nothing.
            if (i + 1 < text.size()) {
                char32_t cp = text[++i];
                if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF)
                    cp = 0x10000 + ((cp - 0xD800) << 10) + (text[++i] - 0xDC00);
                appendReference(out, cp);
            }
            break;
        default: out += c;
        }
    }
    return out;
}
