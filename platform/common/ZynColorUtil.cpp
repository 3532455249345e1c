/*
 * Turns colours into page text and reads such text back by two separate routes. One knows sixteen
 * HTML names and six hex digits and answers a COLORREF carrying the palette flag; the other knows
 * the CSS keywords, short and long hex and rgb(), and answers three components with a success
 * number. Each route has its own name table and hex reader, so a name added to one stays unknown
 * to the other. The CSS route trims and lowercases its text first, and its hex reader and binary
 * search rely on that.
 */
#include "platform/common/ZynColorUtil.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

namespace {

struct NamedColor {
    const char16_t* name;
    COLORREF color;
};

// The order shows in the result of htmlColorNames, which joins the names as they stand here. The
// lookups walk the table from the front and ignore case, so they do not depend on it.
constexpr NamedColor kNamedColors[] = {
    {u"black", RGB(0, 0, 0)},       {u"silver", RGB(192, 192, 192)}, {u"gray", RGB(128, 128, 128)},
    {u"white", RGB(255, 255, 255)}, {u"maroon", RGB(128, 0, 0)},     {u"red", RGB(255, 0, 0)},
    {u"purple", RGB(128, 0, 128)},  {u"fuchsia", RGB(255, 0, 255)},  {u"green", RGB(0, 128, 0)},
    {u"lime", RGB(0, 255, 0)},      {u"olive", RGB(128, 128, 0)},    {u"yellow", RGB(255, 255, 0)},
    {u"navy", RGB(0, 0, 128)},      {u"blue", RGB(0, 0, 255)},       {u"teal", RGB(0, 128, 128)},
    {u"aqua", RGB(0, 255, 255)},
};

// Takes both cases because ColorNameToColorref does not lowercase its text. The answer -1 makes
// the caller refuse the whole text.
int hexDigit(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

}  // namespace

CString CZynRGBUtil::RGB2Str(COLORREF color) {
    CString text;
    // Each component is padded to two digits, so black gives "#000000". A COLORREF holds red in
    // its lowest byte: 0x020080FF gives "#FF8000", and the palette flag in the top byte drops out.
    text.Format(u"#%02X%02X%02X", GetRValue(color), GetGValue(color), GetBValue(color));
    return text;
}

COLORREF ZynColorUtil::ColorNameToColorref(const CString& input) {
    CString text = input;
    text.Trim();
    if (text.IsEmpty()) return kNoColor;
    for (const NamedColor& named : kNamedColors)
        if (text.CompareNoCase(named.name) == 0) return named.color | kPaletteFlag;
    // The names were tried with the hash still in place, so "#red" is not taken for a name; it
    // fails the length test below. The hash itself is optional before six digits.
    if (text[0] == u'#') text = text.Mid(1);
    if (text.GetLength() != 6) return kNoColor;
    int value[6];
    for (int i = 0; i < 6; ++i)
        if ((value[i] = hexDigit(text[i])) < 0) return kNoColor;
    // Digits pair up as high and low: "FF8000" gives 15, 15, 8, 0, 0, 0, so RGB(255, 128, 0), and
    // 0x020080FF with the flag.
    return RGB(value[0] * 16 + value[1], value[2] * 16 + value[3], value[4] * 16 + value[5]) | kPaletteFlag;
}

bool ZynColorUtil::isHtmlColorName(const CString& text) {
    // The text is compared untrimmed, so " red" is refused here although ColorNameToColorref reads
    // it.
    return std::any_of(std::begin(kNamedColors), std::end(kNamedColors),
                       [&](const NamedColor& named) { return text.CompareNoCase(named.name) == 0; });
}

CString ZynColorUtil::htmlColorNames() {
    CString names;
    for (const NamedColor& named : kNamedColors) {
        if (!names.IsEmpty()) names += u", ";
        names += named.name;
    }
    return names;
}

// ---- CSS colour texts ------------------------------------------------------------------------

namespace css_colours {

// Red sits in the high byte here, the reverse of a COLORREF, so these values must be split by
// shifts and not by GetRValue and its kin.
struct Named {
    const char16_t* name;
    uint32_t rgb;  // 0xRRGGBB
};

// The CSS colour keywords, in name order.
const Named kNamed[] = {
    {u"aliceblue", 0xf0f8ff}, {u"antiquewhite", 0xfaebd7}, {u"aqua", 0x00ffff},
    {u"aquamarine", 0x7fffd4}, {u"azure", 0xf0ffff}, {u"beige", 0xf5f5dc}, {u"bisque", 0xffe4c4},
    {u"black", 0x000000}, {u"blanchedalmond", 0xffebcd}, {u"blue", 0x0000ff},
    {u"blueviolet", 0x8a2be2}, {u"brown", 0xa52a2a}, {u"burlywood", 0xdeb887},
    {u"cadetblue", 0x5f9ea0}, {u"chartreuse", 0x7fff00}, {u"chocolate", 0xd2691e},
    {u"coral", 0xff7f50}, {u"cornflowerblue", 0x6495ed}, {u"cornsilk", 0xfff8dc},
    {u"crimson", 0xdc143c}, {u"cyan", 0x00ffff}, {u"darkblue", 0x00008b}, {u"darkcyan", 0x008b8b},
    {u"darkgoldenrod", 0xb8860b}, {u"darkgray", 0xa9a9a9}, {u"darkgreen", 0x006400},
    {u"darkgrey", 0xa9a9a9}, {u"darkkhaki", 0xbdb76b}, {u"darkmagenta", 0x8b008b},
    {u"darkolivegreen", 0x556b2f}, {u"darkorange", 0xff8c00}, {u"darkorchid", 0x9932cc},
    {u"darkred", 0x8b0000}, {u"darksalmon", 0xe9967a}, {u"darkseagreen", 0x8fbc8f},
    {u"darkslateblue", 0x483d8b}, {u"darkslategray", 0x2f4f4f}, {u"darkslategrey", 0x2f4f4f},
    {u"darkturquoise", 0x00ced1}, {u"darkviolet", 0x9400d3}, {u"deeppink", 0xff1493},
    {u"deepskyblue", 0x00bfff}, {u"dimgray", 0x696969}, {u"dimgrey", 0x696969},
    {u"dodgerblue", 0x1e90ff}, {u"firebrick", 0xb22222}, {u"floralwhite", 0xfffaf0},
    {u"forestgreen", 0x228b22}, {u"fuchsia", 0xff00ff}, {u"gainsboro", 0xdcdcdc},
    {u"ghostwhite", 0xf8f8ff}, {u"gold", 0xffd700}, {u"goldenrod", 0xdaa520}, {u"gray", 0x808080},
    {u"green", 0x008000}, {u"greenyellow", 0xadff2f}, {u"grey", 0x808080}, {u"honeydew", 0xf0fff0},
    {u"hotpink", 0xff69b4}, {u"indianred", 0xcd5c5c}, {u"indigo", 0x4b0082}, {u"ivory", 0xfffff0},
    {u"khaki", 0xf0e68c}, {u"lavender", 0xe6e6fa}, {u"lavenderblush", 0xfff0f5},
    {u"lawngreen", 0x7cfc00}, {u"lemonchiffon", 0xfffacd}, {u"lightblue", 0xadd8e6},
    {u"lightcoral", 0xf08080}, {u"lightcyan", 0xe0ffff}, {u"lightgoldenrodyellow", 0xfafad2},
    {u"lightgray", 0xd3d3d3}, {u"lightgreen", 0x90ee90}, {u"lightgrey", 0xd3d3d3},
    {u"lightpink", 0xffb6c1}, {u"lightsalmon", 0xffa07a}, {u"lightseagreen", 0x20b2aa},
    {u"lightskyblue", 0x87cefa}, {u"lightslategray", 0x778899}, {u"lightslategrey", 0x778899},
    {u"lightsteelblue", 0xb0c4de}, {u"lightyellow", 0xffffe0}, {u"lime", 0x00ff00},
    {u"limegreen", 0x32cd32}, {u"linen", 0xfaf0e6}, {u"magenta", 0xff00ff}, {u"maroon", 0x800000},
    {u"mediumaquamarine", 0x66cdaa}, {u"mediumblue", 0x0000cd}, {u"mediumorchid", 0xba55d3},
    {u"mediumpurple", 0x9370db}, {u"mediumseagreen", 0x3cb371}, {u"mediumslateblue", 0x7b68ee},
    {u"mediumspringgreen", 0x00fa9a}, {u"mediumturquoise", 0x48d1cc},
    {u"mediumvioletred", 0xc71585}, {u"midnightblue", 0x191970}, {u"mintcream", 0xf5fffa},
    {u"mistyrose", 0xffe4e1}, {u"moccasin", 0xffe4b5}, {u"navajowhite", 0xffdead},
    {u"navy", 0x000080}, {u"oldlace", 0xfdf5e6}, {u"olive", 0x808000}, {u"olivedrab", 0x6b8e23},
    {u"orange", 0xffa500}, {u"orangered", 0xff4500}, {u"orchid", 0xda70d6},
    {u"palegoldenrod", 0xeee8aa}, {u"palegreen", 0x98fb98}, {u"paleturquoise", 0xafeeee},
    {u"palevioletred", 0xdb7093}, {u"papayawhip", 0xffefd5}, {u"peachpuff", 0xffdab9},
    {u"peru", 0xcd853f}, {u"pink", 0xffc0cb}, {u"plum", 0xdda0dd}, {u"powderblue", 0xb0e0e6},
    {u"purple", 0x800080}, {u"red", 0xff0000}, {u"rosybrown", 0xbc8f8f}, {u"royalblue", 0x4169e1},
    {u"saddlebrown", 0x8b4513}, {u"salmon", 0xfa8072}, {u"sandybrown", 0xf4a460},
    {u"seagreen", 0x2e8b57}, {u"seashell", 0xfff5ee}, {u"sienna", 0xa0522d}, {u"silver", 0xc0c0c0},
    {u"skyblue", 0x87ceeb}, {u"slateblue", 0x6a5acd}, {u"slategray", 0x708090},
    {u"slategrey", 0x708090}, {u"snow", 0xfffafa}, {u"springgreen", 0x00ff7f},
    {u"steelblue", 0x4682b4}, {u"tan", 0xd2b48c}, {u"teal", 0x008080}, {u"thistle", 0xd8bfd8},
    {u"tomato", 0xff6347}, {u"turquoise", 0x40e0d0}, {u"violet", 0xee82ee}, {u"wheat", 0xf5deb3},
    {u"white", 0xffffff}, {u"whitesmoke", 0xf5f5f5}, {u"yellow", 0xffff00},
    {u"yellowgreen", 0x9acd32},
};

// Folds only A to Z and passes other characters through, which is enough for the ASCII keywords
// and hex digits.
char16_t lower(char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c - u'A' + u'a') : c; }

std::u16string trimmedLower(const std::u16string& s) {
    // The two ends close in on each other; a text of blanks alone ends with b equal to e and gives
    // an empty string.
    size_t b = 0, e = s.size();
    auto blank = [](char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\f'; };
    while (b < e && blank(s[b])) ++b;
    while (e > b && blank(s[e - 1])) --e;
    std::u16string out;
    for (size_t i = b; i < e; ++i) out += lower(s[i]);
    return out;
}

int lowerHexDigit(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    return -1;
}

// One component of rgb(): an integer, or a percentage of 255; held at 0-255.
bool component(const std::u16string& text, int& out) {
    std::u16string t = text;
    // Blanks go before parsing, so "50 %" reads as "50%" and the percent sign is found at the
    // back.
    t.erase(std::remove_if(t.begin(), t.end(), [](char16_t c) { return c == u' ' || c == u'\t'; }), t.end());
    if (t.empty()) return false;
    bool percent = t.back() == u'%';
    if (percent) t.pop_back();
    size_t i = 0;
    bool negative = false;
    // The index moves past a sign of either kind, but only a minus sets the flag. A sign with
    // nothing after it is refused below.
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+')) negative = t[i++] == u'-';
    if (i >= t.size()) return false;
    double value = 0;
    bool digits = false;
    for (; i < t.size() && t[i] >= u'0' && t[i] <= u'9'; ++i) {
        // The cap keeps the value finite however many digits follow. It lies so far above 255 that
        // the clamp at the end gives the same answer.
        value = std::min(value * 10 + (t[i] - u'0'), 1e6);
        digits = true;
    }
    if (i < t.size() && t[i] == u'.') {
        double scale = 0.1;
        for (++i; i < t.size() && t[i] >= u'0' && t[i] <= u'9'; ++i, scale /= 10) {
            value += (t[i] - u'0') * scale;
            digits = true;
        }
    }
    // At least one digit is needed, on either side of the point, and nothing may follow: ".5" and
    // "5." pass, "." and "5px" fail.
    if (!digits || i != t.size()) return false;
    if (negative) value = -value;
    if (percent) value = value * 255.0 / 100.0;
    // Adding 0.5 before the cut to int rounds to the nearest: 50% is 127.5 and gives 128. The
    // clamp turns -20 into 0 and 300 into 255.
    out = int(std::clamp(value + 0.5, 0.0, 255.0));
    return true;
}

}  // namespace css_colours

namespace css_colours {

// The binary search needs kNamed sorted by name and a key already in lower case; a keyword put out
// of order could be missed. The search stops at the first name not below the key, so equality must
// still be checked: "blu" lands on "blue" and answers null.
const Named* findNamed(const std::u16string& lowerName) {
    auto at = std::lower_bound(std::begin(kNamed), std::end(kNamed), lowerName,
                               [](const Named& n, const std::u16string& key) { return n.name < key; });
    return at == std::end(kNamed) || at->name != lowerName ? nullptr : at;
}

}  // namespace css_colours

bool ZynColorUtil::isNameDefined(const CString& text) {
    return css_colours::findNamed(css_colours::trimmedLower(text.str())) != nullptr;
}

int ZynColorUtil::ColorNameToRGB(const CString& text, int& r, int& g, int& b) {
    using namespace css_colours;
    // The outputs are cleared first and set only just before an answer of 1, so a refusal at any
    // point leaves them zero.
    r = g = b = 0;
    const std::u16string s = trimmedLower(text.str());
    if (s.empty()) return 0;
    if (s[0] == u'#') {
        std::vector<int> d;
        for (size_t i = 1; i < s.size(); ++i) {
            int v = lowerHexDigit(s[i]);
            if (v < 0) return 0;
            d.push_back(v);
        }
        if (d.size() == 3) {
            // Multiplying by 17 doubles a hex digit, as the short form means: 8 becomes 0x88, 136,
            // and f becomes 0xff, 255.
            r = d[0] * 17, g = d[1] * 17, b = d[2] * 17;
            return 1;
        }
        if (d.size() == 6) {
            r = d[0] * 16 + d[1], g = d[2] * 16 + d[3], b = d[4] * 16 + d[5];
            return 1;
        }
        return 0;
    }
    if (s.compare(0, 4, u"rgb(") == 0 && s.back() == u')') {
        // A text that starts with "rgb(" and ends with ")" has at least five characters, so the
        // length cannot wrap below zero.
        std::u16string inner = s.substr(4, s.size() - 5);
        std::vector<std::u16string> parts;
        size_t start = 0;
        // The loop runs one step past the last character so that the part after the last comma is
        // stored too. Empty parts are kept: "1,2," gives three, and component refuses the last.
        for (size_t i = 0; i <= inner.size(); ++i)
            if (i == inner.size() || inner[i] == u',') {
                parts.push_back(inner.substr(start, i - start));
                start = i + 1;
            }
        int c[3];
        if (parts.size() != 3) return 0;
        for (int i = 0; i < 3; ++i)
            if (!component(parts[size_t(i)], c[i])) return 0;
        // The parts were read into c first, so a bad third one cannot leave r and g already set.
        r = c[0], g = c[1], b = c[2];
        return 1;
    }
    const Named* at = findNamed(s);
    if (!at) return 0;
    // For coral, 0xff7f50, the shifts give 255, 127 and 80.
    r = int((at->rgb >> 16) & 0xFF), g = int((at->rgb >> 8) & 0xFF), b = int(at->rgb & 0xFF);
    return 1;
}
