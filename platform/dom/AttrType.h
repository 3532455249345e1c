// AttrType: one attribute that a document type declares for an element: its name, the
// values it may take (empty: any value), whether it is a boolean (minimised) attribute and
// the kind of data it holds.
#pragma once

#include <string>
#include <string_view>
#include <vector>

class AttrType {
public:
    // Kinds of attribute data (getDataType). The numbers are stable: callers test them.
    enum DataType {
        TYPE_CDATA = 0,         // any text
        TYPE_ENUMERATED = 1,    // one of getValues()
        TYPE_BOOLEAN = 2,       // present or absent (CHECKED, NOWRAP, ...)
        TYPE_ID = 3,
        TYPE_IDREF = 4,
        TYPE_IDREFS = 5,
        TYPE_NAME = 6,
        TYPE_NMTOKEN = 7,
        TYPE_NUMBER = 8,
        TYPE_TEXT = 9,          // human-readable text
        TYPE_URI = 10,
        TYPE_COLOR = 11,
        TYPE_LENGTH = 12,       // pixels or percentage
        TYPE_MULTILENGTH = 13,  // pixels, percentage or relative ("2*"), or a list of them
        TYPE_PIXELS = 14,
        TYPE_CHARSET = 15,      // one charset or a list of them
        TYPE_CONTENTTYPE = 16,  // one media type or a list of them
        TYPE_LANGUAGECODE = 17,
        TYPE_CHARACTER = 18,
        TYPE_SCRIPT = 19,
        TYPE_STYLESHEET = 20,
        TYPE_DATETIME = 21,
        TYPE_MEDIADESC = 22,
        TYPE_LINKTYPES = 23,
        TYPE_FRAMETARGET = 24,
        TYPE_COORDS = 25,
    };

    AttrType(std::u16string name, int dataType, std::vector<std::u16string> values = {},
             bool required = false);

    const std::u16string& getName() const { return name_; }
    // The values the attribute may take, in declaration order; empty when it takes any
    // value. A boolean attribute lists its one value (its own name). The entry "_rgb" stands
    // for any colour written "#RRGGBB".
    const std::vector<std::u16string>& getValues() const { return values_; }
    bool isBooleanType() const { return dataType_ == TYPE_BOOLEAN; }
    int getDataType() const { return dataType_; }
    bool isRequired() const { return required_; }

    // Whether `value` is one the attribute may take: any value when the list is empty;
    // otherwise a listed non-empty value (case ignored), or, when the list holds "_rgb" (any
    // case), a colour written "#" and six hexadecimal digits.
    bool allowsValue(std::u16string_view value) const;
    // "#" followed by exactly six hexadecimal digits.
    static bool isRgbColour(std::u16string_view value);

    // The kind of data for its name in definition files ("cdata", "uri", "color", ...);
    // -1 when unknown.
    static int dataTypeFromName(std::u16string_view name);
    static std::u16string_view dataTypeName(int dataType);

private:
    std::u16string name_;
    int dataType_ = TYPE_CDATA;
    std::vector<std::u16string> values_;
    bool required_ = false;
};
