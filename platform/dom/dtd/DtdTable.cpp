/*
 * Reads the text tables of element declarations and replays a named section on a builder. The
 * constructor only sorts lines into sections and macros; their syntax is checked when apply()
 * runs, and only for lines that the variant selects. Macros are looked up at that point too, so
 * one may be used before the place where it is defined. Lines take effect in order and the first
 * fault stops apply(), leaving the builder with what was already applied.
 */
#include "platform/dom/dtd/DtdTable.h"

#include "platform/dom/dtd/NameCompare.h"

#include <sstream>

namespace zyndtd {
namespace {

// Carriage returns go too, since std::getline() removes only the newline.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// Splits at `sep` outside parentheses (value lists hold '|' too).
std::vector<std::string_view> split(std::string_view s, char sep) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    int depth = 0;
    // Runs one step past the end so that the last part is stored as well. An empty last field
    // therefore counts: "A | -O | |" gives four parts, and "x:(a|b) | y" gives two.
    for (size_t i = 0; i <= s.size(); ++i) {
        if (i < s.size() && s[i] == '(') ++depth;
        if (i < s.size() && s[i] == ')' && depth > 0) --depth;
        if (i == s.size() || (s[i] == sep && depth == 0)) {
            parts.push_back(trim(s.substr(start, i - start)));
            start = i + 1;
        }
    }
    return parts;
}

// Never yields an empty word. The words are views into `s`, so the text must outlive them.
std::vector<std::string_view> words(std::string_view s) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
        size_t start = i;
        while (i < s.size() && s[i] != ' ' && s[i] != '\t') ++i;
        if (i > start) out.push_back(s.substr(start, i - start));
    }
    return out;
}

// The variants a mark stands for; 0 when `c` is no mark.
int markVariants(char c) {
    switch (c) {
    case '~': return VARIANT_TRANSITIONAL | VARIANT_FRAMESET;
    case '!': return VARIANT_STRICT;
    case '&': return VARIANT_TRANSITIONAL;
    case '^': return VARIANT_FRAMESET;
    default: return 0;
    }
}

// Strips a leading variant mark; false when the token does not apply to `variant`.
bool takeMark(std::string_view& token, int variant) {
    if (!token.empty()) {
        // An unmarked token applies to each variant. For VARIANT_STRICT, "!X" leaves "X" and
        // applies, while "~X" is also stripped but does not.
        if (int marked = markVariants(token.front())) {
            token.remove_prefix(1);
            return (marked & variant) != 0;
        }
    }
    return true;
}

std::u16string widen(std::string_view s) {
    // Each byte becomes one UTF-16 unit, which is right for ASCII text only.
    return std::u16string(s.begin(), s.end());
}

std::vector<std::u16string> widenAll(const std::vector<std::string>& list) {
    std::vector<std::u16string> out;
    out.reserve(list.size());
    for (const auto& s : list) out.push_back(widen(s));
    return out;
}

}  // namespace

DtdTable::DtdTable(const std::vector<const char*>& texts) {
    for (const char* text : texts) {
        // Starts afresh for each text, so a section does not run on from one text into the next.
        std::string current;
        std::istringstream in{std::string(text ? text : "")};
        std::string raw;
        while (std::getline(in, raw)) {
            std::string_view line = trim(raw);
            if (line.empty() || line.front() == '#') continue;
            if (line.substr(0, 9) == "@section ") {
                current = std::string(trim(line.substr(9)));
                // Creates the section even if no line follows, so apply() finds it. A name used
                // again adds its lines to the earlier ones.
                sections_[current];
            } else if (line.front() == '%' && line.find('=') != std::string_view::npos) {
                // Splits at the first '='; the name is stored without its '%', and a later
                // definition replaces an earlier one.
                size_t eq = line.find('=');
                macros_[std::string(trim(line.substr(1, eq - 1)))] = std::string(trim(line.substr(eq + 1)));
            } else {
                sections_[current].emplace_back(line);
            }
        }
    }
}

// Resolves marks and macros into plain tokens appended to `out`. It calls itself for a macro's
// text, so macros may hold marks and further macros. On failure `out` may already hold some
// tokens.
bool DtdTable::expand(std::string_view text, int variant, std::vector<std::string>& out, int depth,
                      std::string* error) const {
    // Stops a macro that leads back to itself: the top call has depth 0, so the seventeenth nested
    // level fails.
    if (depth > 16) {
        if (error) *error = "macros nest too deep";
        return false;
    }
    for (std::string_view token : words(text)) {
        // Tested before the macro lookup, so a macro marked for another variant is skipped as a
        // whole, even if it is not defined.
        if (!takeMark(token, variant)) continue;
        std::string sign;
        // The sign is handed on to each item: with "%x = INPUT SELECT", "-%x" gives "-INPUT" and
        // "-SELECT".
        if (token.size() > 1 && (token.front() == '-' || token.front() == '+') && token[1] == '%') {
            sign = std::string(1, token.front());
            token.remove_prefix(1);
        }
        if (token.size() > 1 && token.front() == '%') {
            auto found = macros_.find(std::string(token.substr(1)));
            if (found == macros_.end()) {
                if (error) *error = "unknown macro " + std::string(token);
                return false;
            }
            // Collected apart from `out`, so that the sign is put before this macro's items only.
            std::vector<std::string> inner;
            if (!expand(found->second, variant, inner, depth + 1, error)) return false;
            for (auto& item : inner) out.push_back(sign + item);
        } else {
            out.emplace_back(token);
        }
    }
    return true;
}

namespace {

bool fail(std::string* error, const std::string& message) {
    if (error) *error = message;
    return false;
}

}  // namespace

bool DtdTable::apply(ZynDtdBuilder& builder, std::string_view section, int variant,
                     const DocumentType* source, std::string* error) const {
    auto found = sections_.find(std::string(section));
    if (found == sections_.end()) return fail(error, "no section " + std::string(section));

    // Reads tokens of the form name, optional '*', optional ":type". expand() cuts at blanks even
    // inside parentheses, so a value list has to be written without them.
    auto parseAttrs = [&](std::string_view text, std::vector<const AttrType*>& attrs) -> bool {
        std::vector<std::string> tokens;
        if (!expand(text, variant, tokens, 0, error)) return false;
        for (const std::string& token : tokens) {
            std::string_view t = token;
            size_t paren = t.find('(');
            // Looks for the last colon before the value list, as names can hold colons:
            // "xml:space:(preserve)" is cut at index 9, giving the name "xml:space".
            size_t colon = t.substr(0, paren).rfind(':');
            std::string_view name = t;
            std::string_view typeText;
            if (colon != std::string_view::npos) {
                std::string_view after = t.substr(colon + 1);
                // Any other text after the colon is no type, so the colon belongs to the name and
                // the whole token is kept.
                if (after == "!" || after.front() == '(' || AttrType::dataTypeFromName(widen(after)) >= 0) {
                    name = t.substr(0, colon);
                    typeText = after;
                }
            }
            bool required = false;
            // The star stands at the end of the name, before the type: "x*:(a|b)" is a required
            // attribute x.
            if (!name.empty() && name.back() == '*') {
                required = true;
                name.remove_suffix(1);
            }
            if (name.empty()) return fail(error, "attribute without a name: " + token);
            int dataType = AttrType::TYPE_CDATA;
            std::vector<std::string> values;
            if (typeText == "!") {
                dataType = AttrType::TYPE_BOOLEAN;
                // A boolean attribute has its own name as its one value.
                values.emplace_back(name);
            } else if (!typeText.empty() && typeText.front() == '(') {
                if (typeText.back() != ')') return fail(error, "unclosed value list: " + token);
                dataType = AttrType::TYPE_ENUMERATED;
                for (std::string_view item : split(typeText.substr(1, typeText.size() - 2), '|')) {
                    // Each value is expanded as well, so a list may hold macros and values marked
                    // for a variant.
                    if (!expand(item, variant, values, 0, error)) return false;
                }
            } else if (!typeText.empty()) {
                dataType = AttrType::dataTypeFromName(widen(typeText));
            }
            attrs.push_back(builder.makeAttr(widen(name), dataType, widenAll(values), required));
        }
        return true;
    };

    for (const std::string& raw : found->second) {
        std::string_view line = raw;
        // A mark at the start of a line governs all of it; the line is then read without the mark.
        if (!takeMark(line, variant)) continue;
        if (line.substr(0, 2) == "E ") {
            auto fields = split(line.substr(2), '|');
            // Names, tags, content and attributes. An element without attributes still needs the
            // last '|'.
            if (fields.size() != 4) return fail(error, "an E line needs four fields: " + raw);
            std::vector<const AttrType*> attrs;
            if (!parseAttrs(fields[3], attrs)) return false;
            for (std::string_view name : words(fields[0])) {
                std::u16string wide = widen(name);
                const ElementType* from = source ? source->getElementType(wide) : nullptr;
                if ((fields[1] == "=" || fields[2] == "=") && !from) {
                    return fail(error, "no source declaration for " + std::string(name));
                }
                ElementType& element = builder.element(wide);
                // element() ignores case when it looks for an earlier declaration; the spelling of
                // the latest line is the one kept.
                builder.renameElement(element, wide);
                if (fields[1] == "=") {
                    builder.setTags(element, from->isStartTagOmissible(), from->isEndTagOmissible());
                } else {
                    // "OO" makes both tags omissible and "-O" the end tag alone; any other text
                    // makes both required.
                    builder.setTags(element, fields[1] == "OO", fields[1] == "OO" || fields[1] == "-O");
                }
                if (fields[2] == "=") {
                    builder.setContent(element, ZynDtdBuilder::contentOf(*from));
                } else {
                    ZynDtdBuilder::Content content;
                    std::vector<std::string> tokens;
                    if (!expand(fields[2], variant, tokens, 0, error)) return false;
                    for (const std::string& token : tokens) {
                        // The three keywords set flags; otherwise a leading '-' excludes a name,
                        // '+' includes it, and the rest are children. So "#PCDATA B -A" means
                        // text, child B and no A.
                        if (token == "EMPTY") content.empty = true;
                        else if (token == "CDATA") content.rawText = true;
                        else if (token == "#PCDATA") content.text = true;
                        else if (token.size() > 1 && token[0] == '-') content.exclusions.push_back(widen(token.substr(1)));
                        else if (token.size() > 1 && token[0] == '+') content.inclusions.push_back(widen(token.substr(1)));
                        else content.children.push_back(widen(token));
                    }
                    builder.setContent(element, std::move(content));
                }
                // An E line replaces an earlier declaration completely, attributes included.
                // Adding them one by one lets the last of two equal names stand.
                builder.attrs(element).clear();
                for (const AttrType* attr : attrs) builder.addAttr(element, attr);
            }
        } else if (line.substr(0, 2) == "A ") {
            auto fields = split(line.substr(2), '|');
            if (fields.size() != 2) return fail(error, "an A line needs two fields: " + raw);
            std::vector<const AttrType*> attrs;
            if (!parseAttrs(fields[1], attrs)) return false;
            for (std::string_view name : words(fields[0])) {
                // Uses findElement() and not element(), so a misspelt name is reported instead of
                // declaring a new element.
                ElementType* element = builder.findElement(widen(name));
                if (!element) return fail(error, "attributes for an undeclared element: " + raw);
                for (const AttrType* attr : attrs) builder.addAttr(*element, attr);
            }
        } else if (line.substr(0, 3) == "-E ") {
            // Removing an element that is not declared is no error.
            for (std::string_view name : words(line.substr(3))) builder.removeElement(widen(name));
        } else if (line.front() == '+') {
            auto list = words(line.substr(1));
            if (list.empty()) return fail(error, "empty line: " + raw);
            // Stays empty for "head", which selects the HEAD element itself rather than the
            // elements holding a given child.
            std::u16string holder;
            if (list[0] == "inline") holder = u"SPAN";
            else if (list[0] == "block") holder = u"DIV";
            else if (list[0] != "head") return fail(error, "unknown addition: " + raw);
            // Every element declared so far that holds the holder (or HEAD) holds them too.
            std::vector<std::u16string> names;
            for (size_t i = 1; i < list.size(); ++i) names.push_back(widen(list[i]));
            // Elements declared by later lines do not get the additions, so the place of this line
            // within the section matters.
            for (ElementType* element : builder.allElements()) {
                ZynDtdBuilder::Content content = ZynDtdBuilder::contentOf(*element);
                bool holds = false;
                if (holder.empty()) {
                    holds = equalsNoCase(element->getName(), u"HEAD");
                } else {
                    // Only direct children count; a holder allowed merely through inclusions does
                    // not.
                    for (const auto& child : content.children) holds = holds || equalsNoCase(child, holder);
                }
                if (!holds) continue;
                for (const auto& n : names) content.children.push_back(n);
                builder.setContent(*element, std::move(content));
            }
        } else {
            return fail(error, "unreadable line: " + raw);
        }
    }
    return true;
}

const DtdTable& builtInTable() {
    // Built once from both texts, so sections of either can use the macros of the other.
    static const DtdTable table({kZynHtmlTable, kZynMobileTable});
    return table;
}

}  // namespace zyndtd
