#include "platform/common/ZynColorUtil.h"

namespace {

struct NamedColor {
    const char16_t* name;
    COLORREF color;
};

constexpr NamedColor kNamedColors[] = {
    {u"black", RGB(0, 0, 0)},       {u"silver", RGB(192, 192, 192)}, {u"gray", RGB(128, 128, 128)},
    {u"white", RGB(255, 255, 255)}, {u"maroon", RGB(128, 0, 0)},     {u"red", RGB(255, 0, 0)},
    {u"purple", RGB(128, 0, 128)},  {u"fuchsia", RGB(255, 0, 255)},  {u"green", RGB(0, 128, 0)},
    {u"lime", RGB(0, 255, 0)},      {u"olive", RGB(128, 128, 0)},    {u"yellow", RGB(255, 255, 0)},
    {u"navy", RGB(0, 0, 128)},      {u"blue", RGB(0, 0, 255)},       {u"teal", RGB(0, 128, 128)},
    {u"aqua", RGB(0, 255, 255)},
};

int hexDigit(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

}  // namespace

CString CZynRGBUtil::RGB2Str(COLORREF color) {
    CString text;
    text.Format(u"#%02X%02X%02X", GetRValue(color), GetGValue(color), GetBValue(color));
    return text;
}

COLORREF ZynColorUtil::ColorNameToColorref(const CString& input) {
    CString text = input;
    text.Trim();
    if (text.IsEmpty()) return kNoColor;
    for (const NamedColor& named : kNamedColors)
        if (text.CompareNoCase(named.name) == 0) return named.color | kPaletteFlag;
    if (text[0] == u'#') text = text.Mid(1);
    if (text.GetLength() != 6) return kNoColor;
    int value[6];
    for (int i = 0; i < 6; ++i)
        if ((value[i] = hexDigit(text[i])) < 0) return kNoColor;
    return RGB(value[0] * 16 + value[1], value[2] * 16 + value[3], value[4] * 16 + value[5]) | kPaletteFlag;
}
