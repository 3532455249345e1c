// The compact text tables that the built-in document types are made from.
//
// A table is read line by line; "#" starts a comment line.
//   @section NAME                  the lines up to the next @section belong to NAME
//   %NAME = tokens                 a macro, usable in every section of every table
//   E names | tags | content | attributes
//                                  declares (or declares again) each named element
//   A names | attributes           adds attributes to declared elements
//   -E names                       removes elements
//   +inline names / +block names / +head names
//                                  lets every element that holds SPAN / holds DIV / HEAD
//                                  hold the named elements too
// A line or token may start with a variant mark: "~" Transitional and Frameset only, "!"
// Strict only, "&" Transitional only, "^" Frameset only.
// tags: "--" both tags required, "-O" end tag omissible, "OO" both omissible, "=" as the
//   source type declares them.
// content: element names, %macros, #PCDATA, -name (excluded at any depth), +name (allowed
//   at any depth), EMPTY, CDATA (raw text), or "=" (as the source type declares it).
// attributes: name[*][:type] where * marks a required attribute and type is a word of
//   AttrType::dataTypeFromName, (v1|v2|%macro) for a list of values, or ! for a boolean;
//   without a type the attribute takes any text. A name may hold colons (xml:lang).
#pragma once

#include "platform/dom/dtd/DtdBuilder.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

extern const char* const kZynHtmlTable;
extern const char* const kZynMobileTable;

namespace zyndtd {

enum Variant : int {
    VARIANT_STRICT = 1,
    VARIANT_TRANSITIONAL = 2,
    VARIANT_FRAMESET = 4,
    VARIANT_ALL = 7,
};

class DtdTable {
public:
    explicit DtdTable(const std::vector<const char*>& texts);

    // Applies the lines of one section, as they read for `variant`. `source` answers "=".
    // False with a message for a line it cannot read (a fault of the table).
    bool apply(ZynDtdBuilder& builder, std::string_view section, int variant,
               const DocumentType* source, std::string* error) const;

    bool hasSection(std::string_view section) const { return sections_.count(std::string(section)) != 0; }

private:
    bool expand(std::string_view text, int variant, std::vector<std::string>& out, int depth,
                std::string* error) const;

    std::map<std::string, std::string> macros_;
    std::map<std::string, std::vector<std::string>> sections_;
};

// The tables of the built-in types, read once.
const DtdTable& builtInTable();

// Why the built-in type of that name could not be made; empty when it was.
std::string builtInTypeError(const std::u16string& name);

}  // namespace zyndtd
