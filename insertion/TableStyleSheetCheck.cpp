/*
 * Judges whether a style sheet can draw the table styles of a catalogue, and words the fault if it
 * cannot. The file is read and decoded, then parsed into rules, and the class names in the rules'
 * selectors are gathered into a set. Each catalogue style is looked up in that set. Damaged text
 * and a sheet without rules end the check early, since the later tests would say nothing useful
 * about them.
 */
#include "insertion/TableStyleSheetCheck.h"

#include "platform/css/CCSSStyleSheet.h"
#include "platform/css/CRule.h"
#include "platform/css/CssFileIO.h"
#include "platform/css/CssSheetParser.h"
#include "platform/scriptdata/CZynTableXmlData.h"
#include "platform/windows/Arrays.h"

#include <set>
#include <string>

namespace {

// Characters from 0x80 up belong to a name, as CSS allows; so does the backslash that starts an
// escape.
bool isNameCharacter(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'-' || c == u'_' ||
           c >= 0x80 || c == u'\\';
}

// The class names the selectors of the sheet's style rules name (".head", "table.zyn_x").
std::set<std::u16string> classesWithRules(const CCSSStyleSheet& sheet) {
    std::set<std::u16string> classes;
    for (const CRule* rule : sheet.GetStyleRules()) {
        const std::u16string selector = rule->GetSelectorText().str();
        // Plain text search from dot to dot: "table.zyn_x td.head" yields zyn_x and head, ".a.b"
        // yields both a and b. A dot with no name character after it adds nothing.
        for (std::size_t at = selector.find(u'.'); at != std::u16string::npos; at = selector.find(u'.', at + 1)) {
            std::size_t end = at + 1;
            while (end < selector.size() && isNameCharacter(selector[end])) ++end;
            if (end > at + 1) classes.insert(selector.substr(at + 1, end - at - 1));
        }
    }
    return classes;
}

}  // namespace

bool zynCheckTableStyleSheet(const CString& path, const CZynTableXmlData& catalogue, CString& fault) {
    // Cleared first, so a false return leaves no old message behind.
    fault.Empty();
    std::u16string text;
    zyncss::FileEncoding encoding;
    if (path.IsEmpty() || !zyncss::readStyleSheetFile(path, std::u16string(), text, encoding)) return false;
    if (!encoding.lossless) {
        fault = u"is damaged: it is not text in any charset a style sheet is read in";
        return true;
    }
    const std::unique_ptr<CCSSStyleSheet> sheet = CCSSStyleSheet::Parse(text);
    if (!sheet || sheet->GetStyleRules().empty()) {
        fault = u"is empty: it holds no rule";
        return true;
    }
    // The styles with a class the sheet has no rule for: the preview draws them in part or
    // not at all.
    const std::set<std::u16string> drawn = classesWithRules(*sheet);
    CString undrawn;
    int undrawnCount = 0;
    for (int i = 0; i < catalogue.GetTblNumber(); ++i) {
        CStringArray classes;
        if (!catalogue.GetAllTblClass(i, classes)) continue;
        bool whole = true;
        // Stops at the first class without a rule; one is enough to report the style. A style with
        // an empty class list counts as whole.
        for (int k = 0; k < classes.GetSize() && whole; ++k) whole = drawn.count(classes[k].str()) != 0;
        if (whole) continue;
        // The count doubles as the separator test: the first name gets only a quote, later ones a
        // comma before it.
        undrawn += (undrawnCount++ ? u", \"" : u"\"") + catalogue.GetNthTblName(i) + u"\"";
    }
    // Anything still to be closed at the end of the text means that it broke off inside a rule.
    const bool endsInsideARule = !zyncss::SheetParser::closersAtEnd(text).empty();
    if (!endsInsideARule && undrawnCount == 0) return true;
    fault = u"is cut short";
    if (endsInsideARule) fault += u": it ends inside a rule";
    // The joining words depend on the part before. With both faults and two styles the text reads:
    // is cut short: it ends inside a rule, and it has no rules for some classes of the table
    // styles "A", "B".
    if (undrawnCount > 0)
        fault += CString(endsInsideARule ? u", and" : u":") + u" it has no rules for some classes of the table " +
                 (undrawnCount == 1 ? u"style " : u"styles ") + undrawn;
    return true;
}
