// Colours as pages write them. CZynRGBUtil writes a COLORREF as "#RRGGBB"; ZynColorUtil
// reads a colour name or "#RRGGBB" back, or any CSS colour text as its components. Colours read from text are palette-relative
// (0x02 in the top byte, as the editor's swatches keep them); -1 stands for no colour.
#pragma once

#include "platform/windows/CString.h"
#include "platform/windows/ZynTypes.h"

class CZynRGBUtil {
public:
    // "#RRGGBB" of the colour's red, green and blue (the top byte is not written).
    static CString RGB2Str(COLORREF color);
};

class ZynColorUtil {
public:
    static constexpr COLORREF kNoColor = static_cast<COLORREF>(-1);
    static constexpr COLORREF kPaletteFlag = 0x02000000;

    // The colour of one of the sixteen HTML colour names (any case) or of "#RRGGBB" /
    // "RRGGBB" (spaces around ignored), palette-relative; kNoColor for anything else.
    static COLORREF ColorNameToColorref(const CString& text);
    // The text is one of those sixteen names, any case, nothing around it.
    static bool isHtmlColorName(const CString& text);
    // The sixteen names in HTML's order, lowercase, separated by ", ".
    static CString htmlColorNames();

    // Reads the CSS colour keywords (case ignored), "#rgb", "#rrggbb" and "rgb(r, g, b)" (each
    // component 0-255 or a percentage, held at the range). 1 with the components set for a
    // colour; 0 (components 0) for anything else, "transparent" and "inherit" included.
    static int ColorNameToRGB(const CString& text, int& r, int& g, int& b);
    // The text (case and surrounding spaces ignored) is one of the CSS colour keywords.
    static bool isNameDefined(const CString& text);
};
