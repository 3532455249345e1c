// zynedit's editing commands: the call of each and the table that names them.
#include "tools/CommandTable.h"

#include "editing/DomUtil.h"
#include "platform/dom/Document.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/dom/ElementTable.h"
#include "tools/CliHost.h"
#include "tools/CliSave.h"
#include "tools/CliText.h"
#include "tools/CliTextSearch.h"
#include "tools/CommandLine.h"

namespace zynedit {

namespace {

std::string tagName(int elementId) { return toUtf8(zynElementNameFromId(elementId)); }

// ---- placing ------------------------------------------------------------------------------

// The step's text found as asked, or the failure that says why not.
TextHit occurrence(const CommandCall& c) {
    TextHit hit;
    const Step& step = c.step;
    if (!findText(c.document, step.text, step.number, hit)) {
        if (hit.occurrences == 0)
            throw CommandFailure{step.name + ": " + quoted(step.text, 60) + " not found in the page"};
        throw CommandFailure{step.name + ": " + quoted(step.text, 60) + " occurs only " +
                             std::to_string(hit.occurrences) + (hit.occurrences == 1 ? " time" : " times")};
    }
    return hit;
}

std::string which(const CommandCall& c, const TextHit& hit) {
    return " (occurrence " + std::to_string(c.step.number) + " of " + std::to_string(hit.occurrences) + ")";
}

std::string select(const CommandCall& c) {
    const TextHit hit = occurrence(c);
    c.toolbox.selection(hit.startNode, hit.startOffset, hit.endNode, hit.endOffset, false);
    return quoted(c.step.text, 60) + which(c, hit);
}

std::string selectRange(const CommandCall& c) {
    const Step& step = c.step;
    TextHit hit;
    int missing = 0;
    if (!findRange(c.document, step.text, step.until, hit, missing)) {
        if (missing == 1) throw CommandFailure{step.name + ": " + quoted(step.text, 60) + " not found in the page"};
        throw CommandFailure{step.name + ": " + quoted(step.until, 60) + " not found after " + quoted(step.text, 60)};
    }
    c.toolbox.selection(hit.startNode, hit.startOffset, hit.endNode, hit.endOffset, false);
    return "from " + quoted(step.text, 60) + " to " + quoted(step.until, 60);
}

std::string caretBefore(const CommandCall& c) {
    const TextHit hit = occurrence(c);
    c.document->eraseSelections();
    c.toolbox.setLayoutCursor(hit.startNode, hit.startOffset);
    return "caret before " + quoted(c.step.text, 60) + which(c, hit);
}

std::string caretAfter(const CommandCall& c) {
    const TextHit hit = occurrence(c);
    c.document->eraseSelections();
    c.toolbox.setLayoutCursor(hit.endNode, hit.endOffset);
    return "caret after " + quoted(c.step.text, 60) + which(c, hit);
}

// ---- character formatting -----------------------------------------------------------------

std::string wrap(const CommandCall& c) {
    Element* made = c.toolbox.insertTag2Selection(c.step.number, true);
    return made ? "wrapped in <" + tagName(c.step.number) + ">" : std::string();
}

std::string unwrap(const CommandCall& c) {
    c.toolbox.deleteTagFromSelection(c.step.number, true);
    return "took <" + tagName(c.step.number) + "> off";
}

std::string larger(const CommandCall& c) {
    c.toolbox.largerFont();
    return "font size one step larger";
}

std::string smaller(const CommandCall& c) {
    c.toolbox.smallerFont();
    return "font size one step smaller";
}

std::string colour(const CommandCall& c) {
    Element* model = c.toolbox.createElementbyId(EID_FONT);
    if (!model) return std::string();
    std::u16string value = c.step.text;
    if (value.size() == 4 && value[0] == u'#')
        value = std::u16string{u'#', value[1], value[1], value[2], value[2], value[3], value[3]};
    model->setAttribute(u"COLOR", value);
    c.toolbox.modifyFont(model, nullptr);
    c.document->deleteNodes(model);
    return "font colour " + toUtf8(value);
}

// ---- paragraphs and keys ------------------------------------------------------------------

std::string align(const CommandCall& c) {
    Node* found = nullptr;
    c.toolbox.chgAlign(static_cast<DomUtil::dom_align>(c.step.number), false, &found, true, nullptr, 0);
    return std::string();
}

std::string indent(const CommandCall& c) {
    c.toolbox.chgIndent(true, nullptr, 0);
    return std::string();
}

std::string outdent(const CommandCall& c) {
    c.toolbox.chgIndent(false, nullptr, 0);
    return std::string();
}

std::string deleteKey(const CommandCall& c) {
    c.toolbox.deleteByKey(false, false);
    return std::string();
}

std::string backspace(const CommandCall& c) {
    c.toolbox.deleteByKey(true, false);
    return std::string();
}

std::string enter(const CommandCall& c) {
    c.toolbox.EnterHandling(false, true, true);
    return std::string();
}

std::string shiftEnter(const CommandCall& c) {
    c.toolbox.EnterHandling(true, true, true);
    return std::string();
}

std::string type(const CommandCall& c) {
    c.toolbox.insertCharHandling(CString(c.step.text), 0, true, Text::SPACE_VISIBLE);
    return "typed " + quoted(c.step.text, 60);
}

// ---- the page -----------------------------------------------------------------------------

std::string dressCharset(const CommandCall& c) {
    std::vector<std::string> notes;
    declareCharset(c.host, c.step.number, kOccasionDress, true, notes);
    c.host.setPageCharset(c.step.number);
    return "the page is declared and written in " + charsetLabel(c.step.number);
}

std::string doctype(const CommandCall& c) {
    if (!c.toolbox.setPI(c.step.text, u"HTML"))
        throw CommandFailure{c.step.name + ": the DOCTYPE could not be written"};
    // The page's kind follows its new DOCTYPE (as when a page is read), and the HEAD is
    // dressed for that kind: namespace, XML declaration, tag case.
    int format = Document::FORMAT_HTML;
    if (DocumentTypeNode* declared = c.document->getDoctypeNode()) {
        std::u16string id = declared->getPublicId();
        for (char16_t& ch : id) ch = (ch >= u'a' && ch <= u'z') ? char16_t(ch - 32) : ch;
        if (id.find(u"XHTML") != std::u16string::npos)
            format = (id.find(u"STRICT") != std::u16string::npos || id.find(u"XHTML 1.1") != std::u16string::npos)
                         ? Document::FORMAT_XHTML_STRICT
                         : Document::FORMAT_XHTML;
    }
    c.document->setFormatType(format);
    if (format == Document::FORMAT_HTML) c.document->wellFormed(false);
    c.host.dressHead(kOccasionDress);
    return std::string(c.step.text.empty() ? "DOCTYPE removed" : "DOCTYPE set, HEAD dressed for it");
}

std::string format(const CommandCall& c) {
    c.host.docUtil().formatSource(false, true);
    return std::string("source reformatted");
}

// ---- the table ----------------------------------------------------------------------------

enum Section { kSelecting, kFormatting, kParagraphs, kKeys, kPage };

using A = CommandArgument;
using N = CommandNeeds;
using H = HelpLine;

// option, argument, number, needs, places, changes locally, keeps the text's order, call,
// help section, help line, usage, help.
constexpr CommandRow kRows[] = {
    {"select", A::Text, 0, N::Nothing, true, false, false, select, kSelecting, H::Own, "--select TEXT",
     "select the first occurrence of TEXT in the body"},
    {"select-nth", A::NthText, 0, N::Nothing, true, false, false, select, kSelecting, H::Own, "--select-nth N TEXT",
     "select its Nth occurrence"},
    {"select-range", A::TwoTexts, 0, N::Nothing, true, false, false, selectRange, kSelecting, H::Own,
     "--select-range FROM TO",
     "select from the start of the first occurrence of FROM to\n"
     "the end of the first occurrence of TO after it (across\n"
     "paragraphs, for commands over several blocks)"},
    {"caret-before", A::Text, 0, N::Nothing, true, false, false, caretBefore, kSelecting, H::Own,
     "--caret-before TEXT", "put the caret before TEXT (no selection)"},
    {"caret-after", A::Text, 0, N::Nothing, true, false, false, caretAfter, kSelecting, H::Own, "--caret-after TEXT",
     "put the caret after TEXT"},
    {"caret-before-nth", A::NthText, 0, N::Nothing, true, false, false, caretBefore, kSelecting, H::Own,
     "--caret-before-nth N TEXT", nullptr},
    {"caret-after-nth", A::NthText, 0, N::Nothing, true, false, false, caretAfter, kSelecting, H::Joined,
     "--caret-after-nth N TEXT", nullptr},

    {"bold", A::None, EID_B, N::Selection, false, true, true, wrap, kFormatting, H::Own, "--bold",
     "wrap in B, I, U, S, STRONG or EM"},
    {"italic", A::None, EID_I, N::Selection, false, true, true, wrap, kFormatting, H::Joined, "--italic", nullptr},
    {"underline", A::None, EID_U, N::Selection, false, true, true, wrap, kFormatting, H::Joined, "--underline",
     nullptr},
    {"strike", A::None, EID_S, N::Selection, false, true, true, wrap, kFormatting, H::Joined, "--strike", nullptr},
    {"strong", A::None, EID_STRONG, N::Selection, false, true, true, wrap, kFormatting, H::Joined, "--strong",
     nullptr},
    {"em", A::None, EID_EM, N::Selection, false, true, true, wrap, kFormatting, H::Joined, "--em", nullptr},
    {"wrap", A::InlineTag, 0, N::Selection, false, true, true, wrap, kFormatting, H::Own, "--wrap TAG",
     "wrap in another inline kind (TT, SUB, SUP, CODE, KBD, VAR,\n"
     "CITE, DFN, SAMP, ABBR, ACRONYM, Q, BIG, SMALL, STRIKE, ...)"},
    {"unwrap", A::InlineTag, 0, N::Selection, false, true, true, unwrap, kFormatting, H::Own, "--unwrap TAG",
     "take that kind off the selected text"},
    {"larger", A::None, 0, N::Selection, false, true, true, larger, kFormatting, H::Own, "--larger",
     "font size one step larger or smaller"},
    {"smaller", A::None, 0, N::Selection, false, true, true, smaller, kFormatting, H::Joined, "--smaller", nullptr},
    {"color", A::Colour, 0, N::Selection, false, true, true, colour, kFormatting, H::Own, "--color COLOR",
     "font colour: #rrggbb, #rgb or a colour name"},
    {"colour", A::Colour, 0, N::Selection, false, true, true, colour, kFormatting, H::Hidden, "--colour COLOR",
     nullptr},

    {"align", A::Alignment, 0, N::Place, false, true, false, align, kParagraphs, H::Own,
     "--align left|center|right", nullptr},
    {"indent", A::None, 0, N::Place, false, true, false, indent, kParagraphs, H::Own, "--indent", nullptr},
    {"outdent", A::None, 0, N::Place, false, true, false, outdent, kParagraphs, H::Joined, "--outdent", nullptr},

    {"delete", A::None, 0, N::Place, false, true, false, deleteKey, kKeys, H::Own, "--delete", nullptr},
    {"backspace", A::None, 0, N::Place, false, true, false, backspace, kKeys, H::Joined, "--backspace", nullptr},
    {"enter", A::None, 0, N::Place, false, true, false, enter, kKeys, H::Joined, "--enter", nullptr},
    {"shift-enter", A::None, 0, N::Place, false, true, false, shiftEnter, kKeys, H::Joined, "--shift-enter",
     nullptr},
    {"type", A::TypedText, 0, N::Place, false, true, false, type, kKeys, H::Own, "--type TEXT", "type TEXT"},

    {"dress-charset", A::Charset, 0, N::Nothing, false, false, false, dressCharset, kPage, H::Own,
     "--dress-charset NAME",
     "declare charset NAME in the HEAD (Content-Type META, XML\n"
     "declaration); later saves write NAME"},
    {"doctype", A::Doctype, 0, N::Nothing, false, false, false, doctype, kPage, H::Own, "--doctype DOCTYPE",
     "html5, html4, html4-strict, xhtml1, xhtml1-strict, none, or\n"
     "the text \"<!DOCTYPE ...>\"; the HEAD is dressed for it"},
    {"format", A::None, 0, N::Nothing, false, false, false, format, kPage, H::Own, "--format",
     "reformat the source"},
};

// The column the help of an option starts in.
constexpr std::size_t kHelpColumn = 29;

}  // namespace

const char* const kHelpSections[] = {
    "Selecting (TEXT is the text as shown; it may run across formatting tags):",
    "Character formatting of the selection:",
    "Paragraphs (of the selection, or at the caret):",
    "Keys (at the caret, or on the selection):",
    "The page:",
};

const CommandRow* findCommand(std::string_view option) {
    for (const CommandRow& row : kRows)
        if (option == row.option) return &row;
    return nullptr;
}

std::string commandsHelp() {
    std::string text;
    int section = -1;
    const char* help = nullptr;
    std::string usage;
    bool lineArgued = false;  // an option of the line takes an argument
    // Ends the line of options begun: the help beside it when it fits, else below it.
    auto endLine = [&] {
        if (usage.empty()) return;
        text += "  " + usage;
        std::string_view rest = help ? help : "";
        if (!rest.empty()) {
            if (2 + usage.size() < kHelpColumn) text.append(kHelpColumn - 2 - usage.size(), ' ');
            else text += "\n" + std::string(kHelpColumn, ' ');
            for (std::size_t end; (end = rest.find('\n')) != std::string_view::npos; rest.remove_prefix(end + 1))
                text += std::string(rest.substr(0, end)) + "\n" + std::string(kHelpColumn, ' ');
            text += rest;
        }
        text += "\n";
        usage.clear();
    };
    for (const CommandRow& row : kRows) {
        if (row.helpLine == HelpLine::Hidden) continue;
        if (row.helpSection != section) {
            endLine();
            section = row.helpSection;
            text += std::string("\n") + kHelpSections[section] + "\n";
        }
        const bool argued = std::string_view(row.usage).find(' ') != std::string_view::npos;
        if (row.helpLine == HelpLine::Joined && !usage.empty()) {
            // Options that take an argument are told apart by a comma.
            usage += lineArgued || argued ? ", " : "  ";
            usage += row.usage;
            lineArgued = lineArgued || argued;
            continue;
        }
        endLine();
        usage = row.usage;
        help = row.help;
        lineArgued = argued;
    }
    endLine();
    return text;
}

}  // namespace zynedit
