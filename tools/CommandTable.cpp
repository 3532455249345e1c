// zynedit's editing commands: the call of each and the table that names them.
#include "tools/CommandTable.h"

#include "editing/DomUtil.h"
#include "platform/common/PathFunctions.h"
#include "platform/common/ReportText.h"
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

// Carries out each editing command as a small function over the toolbox and keeps one table of
// rows that ties option names to those functions. A placing call leaves a selection or a caret in
// the document, and the formatting, paragraph and key calls that come later in the run work on it.
// Each call returns the words for its report line, or an empty string for the plain "changed", and
// throws CommandFailure when it must stop the run. Option look-up and help both read the same
// rows, and the order of the rows shapes the help.
std::string tagName(int elementId) { return toUtf8(zynElementNameFromId(elementId)); }

// ---- placing ------------------------------------------------------------------------------

// The step's text found as asked, or the failure that says why not.
TextHit occurrence(const CommandCall& c) {
    // Read after a failed look-up as well: its occurrences count tells the two failures below
    // apart.
    TextHit hit;
    const Step& step = c.step;
    // Runner passes an index only when more than one step places something and the page is larger
    // than 640 (kListedWhole). Otherwise the pointer is null and this one look-up walks the
    // document.
    const bool found = c.index ? c.index->find(c.document, step.text, step.number, hit)
                               : findText(c.document, step.text, step.number, hit);
    if (!found) {
        // A count of zero means the text is nowhere. Any other count means it was found, but fewer
        // times than asked: --select-nth 3 on a text found twice reports "occurs only 2 times".
        if (hit.occurrences == 0)
            throw CommandFailure{step.name + ": " + quoted(step.text, 60) + " not found in the page"};
        throw CommandFailure{step.name + ": " + quoted(step.text, 60) + " occurs only " +
                             std::to_string(hit.occurrences) + (hit.occurrences == 1 ? " time" : " times")};
    }
    return hit;
}

// Starts with a space so that it can follow the quoted text directly: step number 2 with 5
// occurrences gives " (occurrence 2 of 5)".
std::string which(const CommandCall& c, const TextHit& hit) {
    return " (occurrence " + std::to_string(c.step.number) + " of " + std::to_string(hit.occurrences) + ")";
}

// Serves both --select and --select-nth, since the former simply arrives with number 1. Start and
// end are separate node and offset pairs because the text found may run across formatting tags.
std::string select(const CommandCall& c) {
    const TextHit hit = occurrence(c);
    c.toolbox.selection(hit.startNode, hit.startOffset, hit.endNode, hit.endOffset, false);
    return quoted(c.step.text, 60) + which(c, hit);
}

// Searches with findRange on the document itself and does not use the call's index, so it works
// the same whether or not one was gathered.
std::string selectRange(const CommandCall& c) {
    const Step& step = c.step;
    TextHit hit;
    int missing = 0;
    if (!findRange(c.document, step.text, step.until, hit, missing)) {
        // A value of 1 in missing stands for the FROM text; any other value on failure is reported
        // as a TO text that does not follow it.
        if (missing == 1) throw CommandFailure{step.name + ": " + quoted(step.text, 60) + " not found in the page"};
        throw CommandFailure{step.name + ": " + quoted(step.until, 60) + " not found after " + quoted(step.text, 60)};
    }
    c.toolbox.selection(hit.startNode, hit.startOffset, hit.endNode, hit.endOffset, false);
    return "from " + quoted(step.text, 60) + " to " + quoted(step.until, 60);
}

std::string caretBefore(const CommandCall& c) {
    const TextHit hit = occurrence(c);
    // The look-up has already succeeded here, so a text that is not found throws before the
    // earlier selection is lost. Erasing it leaves only the caret: a later --type works there,
    // while --bold is refused by needSelection.
    c.document->eraseSelections();
    c.toolbox.setLayoutCursor(hit.startNode, hit.startOffset);
    return "caret before " + quoted(c.step.text, 60) + which(c, hit);
}

std::string caretAfter(const CommandCall& c) {
    const TextHit hit = occurrence(c);
    c.document->eraseSelections();
    // The end of the hit is used here, where caretBefore takes its start; the order of look-up,
    // erasing and placing is the same.
    c.toolbox.setLayoutCursor(hit.endNode, hit.endOffset);
    return "caret after " + quoted(c.step.text, 60) + which(c, hit);
}

// ---- character formatting -----------------------------------------------------------------

std::string wrap(const CommandCall& c) {
    // The number is an element id. For --bold and its like it comes from the row (EID_B), for
    // --wrap from the tag the user named, so one function serves them all.
    Element* made = c.toolbox.insertTag2Selection(c.step.number, true);
    // With no element made the words stay empty. Runner::edit compares the page before and after,
    // and prints "no change" or "changed" accordingly.
    return made ? "wrapped in <" + tagName(c.step.number) + ">" : std::string();
}

std::string unwrap(const CommandCall& c) {
    c.toolbox.deleteTagFromSelection(c.step.number, true);
    // These words are returned whether or not a tag was there to take off; Runner::edit drops them
    // and prints "no change" when the page is the same afterwards.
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
    // A FONT element that serves only as a model: it carries the COLOR attribute to modifyFont and
    // is deleted again below.
    Element* model = c.toolbox.createElementbyId(EID_FONT);
    if (!model) return std::string();
    // A copy, because the step is const and the short form is widened in place.
    std::u16string value = c.step.text;
    // Doubles each digit of the short form: #1af becomes #11aaff. The test for '#' matters because
    // colour names such as navy and teal are four characters long too, and must pass unchanged.
    if (value.size() == 4 && value[0] == u'#')
        value = std::u16string{u'#', value[1], value[1], value[2], value[2], value[3], value[3]};
    model->setAttribute(u"COLOR", value);
    c.toolbox.modifyFont(model, nullptr);
    // The model has to live until modifyFont returns, and goes before the report is made, which
    // therefore reads value and not the model.
    c.document->deleteNodes(model);
    return "font colour " + toUtf8(value);
}

// ---- paragraphs and keys ------------------------------------------------------------------

std::string align(const CommandCall& c) {
    Node* found = nullptr;
    // The cast checks nothing: it relies on the command line having stored a dom_align value in
    // the step, as CommandArgument::Alignment lays down.
    c.toolbox.chgAlign(static_cast<DomUtil::dom_align>(c.step.number), false, &found, true, nullptr, 0);
    return std::string();
}

std::string indent(const CommandCall& c) {
    // The first argument gives the direction: true indents, false (in outdent) takes the indent
    // back.
    c.toolbox.chgIndent(true, nullptr, 0);
    return std::string();
}

std::string outdent(const CommandCall& c) {
    c.toolbox.chgIndent(false, nullptr, 0);
    return std::string();
}

std::string deleteKey(const CommandCall& c) {
    // The first argument tells the two keys apart: false for Delete, true for Backspace.
    c.toolbox.deleteByKey(false, false);
    return std::string();
}

std::string backspace(const CommandCall& c) {
    c.toolbox.deleteByKey(true, false);
    return std::string();
}

std::string enter(const CommandCall& c) {
    // Enter and Shift+Enter differ only in the first argument, which is true when Shift is held.
    c.toolbox.EnterHandling(false, true, true);
    return std::string();
}

std::string shiftEnter(const CommandCall& c) {
    c.toolbox.EnterHandling(true, true, true);
    return std::string();
}

std::string type(const CommandCall& c) {
    // The whole text goes in with one call, not one call per character, so it is a single edit for
    // the listing and for undo.
    c.toolbox.insertCharHandling(CString(c.step.text), 0, true, Text::SPACE_VISIBLE);
    return "typed " + quoted(c.step.text, 60);
}

// ---- the page -----------------------------------------------------------------------------

std::string dressCharset(const CommandCall& c) {
    std::vector<std::string> notes;
    zynDeclarePageCharset(c.host, c.step.number, kZynOccasionDress, true, notes);
    // Goes with the declaration written just above: later saves take the page's charset from the
    // host, so changing one without the other would leave the page declaring a charset it is not
    // written in.
    c.host.setPageCharset(c.step.number);
    return "the page is declared and written in " + zynCharsetLabel(c.step.number);
}

std::string doctype(const CommandCall& c) {
    // An empty text is how "none" arrives, and removes the DOCTYPE; the report line below tells
    // the two cases apart by the same test.
    if (!c.toolbox.setPI(c.step.text, u"HTML"))
        throw CommandFailure{c.step.name + ": the DOCTYPE could not be written"};
    // The page's kind follows its new DOCTYPE (as when a page is read), and the HEAD is
    // dressed for that kind: namespace, XML declaration, tag case.
    int format = Document::FORMAT_HTML;
    // The kind is taken from the node now in the document, not from the text given. With no
    // DOCTYPE, or one without a public identifier such as html5, it stays FORMAT_HTML.
    if (DocumentTypeNode* declared = c.document->getDoctypeNode()) {
        std::u16string id = declared->getPublicId();
        // Upper-cases ASCII letters only ('x', 120, becomes 'X', 88), because the searches below
        // are case-sensitive.
        for (char16_t& ch : id) ch = (ch >= u'a' && ch <= u'z') ? char16_t(ch - 32) : ch;
        // XHTML is looked for first, so the identifier of HTML 4 Strict, which also holds STRICT,
        // stays HTML. "-//W3C//DTD XHTML 1.0 Strict//EN" gives the strict kind. XHTML 1.1 is named
        // on its own since its identifier has no such word, and Transitional falls to
        // FORMAT_XHTML.
        if (id.find(u"XHTML") != std::u16string::npos)
            format = (id.find(u"STRICT") != std::u16string::npos || id.find(u"XHTML 1.1") != std::u16string::npos)
                         ? Document::FORMAT_XHTML_STRICT
                         : Document::FORMAT_XHTML;
    }
    c.document->setFormatType(format);
    if (format == Document::FORMAT_HTML) c.document->wellFormed(false);
    // Must follow setFormatType, since the dressing depends on the kind set there.
    c.host.dressHead(kZynOccasionDress);
    std::string line = c.step.text.empty() ? "DOCTYPE removed" : "DOCTYPE set, HEAD dressed for it";
    // A file named .xhtml is read as XML by browsers: HTML markup there shows an error.
    const CString extension = getBaseExt(c.host.pagePath().GetString());
    // Looks at the name the page has now, in either letter case, not at the name a later save may
    // give it. The note only adds to the report; the new DOCTYPE stands.
    if (format == Document::FORMAT_HTML && (extension.CompareNoCase(u"xhtml") == 0 || extension.CompareNoCase(u"xht") == 0))
        line += "\n  note: the page is now HTML, which browsers do not read from an ." + extension.toUtf8() +
                " file (they read it as XML); save it under an .html name (--save-as)";
    return line;
}

std::string format(const CommandCall& c) {
    // Its row does not set changesLocally, so Runner::edit writes out the whole page before and
    // after to list the change.
    c.host.docUtil().formatSource(false, true);
    return std::string("source reformatted");
}

// ---- the table ----------------------------------------------------------------------------

enum Section { kSelecting, kFormatting, kParagraphs, kKeys, kPage };

using A = CommandArgument;
using N = CommandNeeds;
using H = HelpLine;

// Each row names its fields (CommandRow); a flag not named is false, a number not named 0.
constexpr CommandRow kRows[] = {
    {.option = "select", .argument = A::Text, .needs = N::Nothing, .places = true, .call = select,
     .helpSection = kSelecting, .helpLine = H::Own, .usage = "--select TEXT",
     .help = "select the first occurrence of TEXT in the body"},
    {.option = "select-nth", .argument = A::NthText, .needs = N::Nothing, .places = true, .call = select,
     .helpSection = kSelecting, .helpLine = H::Own, .usage = "--select-nth N TEXT",
     .help = "select its Nth occurrence"},
    {.option = "select-range", .argument = A::TwoTexts, .needs = N::Nothing, .places = true, .call = selectRange,
     .helpSection = kSelecting, .helpLine = H::Own, .usage = "--select-range FROM TO",
     .help = "select from the start of the first occurrence of FROM to\n"
             "the end of the first occurrence of TO after it (across\n"
             "paragraphs, for commands over several blocks)"},
    {.option = "caret-before", .argument = A::Text, .needs = N::Nothing, .places = true, .call = caretBefore,
     .helpSection = kSelecting, .helpLine = H::Own, .usage = "--caret-before TEXT",
     .help = "put the caret before TEXT (no selection)"},
    {.option = "caret-after", .argument = A::Text, .needs = N::Nothing, .places = true, .call = caretAfter,
     .helpSection = kSelecting, .helpLine = H::Own, .usage = "--caret-after TEXT",
     .help = "put the caret after TEXT"},
    {.option = "caret-before-nth", .argument = A::NthText, .needs = N::Nothing, .places = true, .call = caretBefore,
     .helpSection = kSelecting, .helpLine = H::Own, .usage = "--caret-before-nth N TEXT"},
    {.option = "caret-after-nth", .argument = A::NthText, .needs = N::Nothing, .places = true, .call = caretAfter,
     .helpSection = kSelecting, .helpLine = H::Joined, .usage = "--caret-after-nth N TEXT"},

    {.option = "bold", .argument = A::None, .number = EID_B, .needs = N::Selection, .changesLocally = true,
     .keepsTextOrder = true, .call = wrap, .helpSection = kFormatting, .helpLine = H::Own, .usage = "--bold",
     .help = "wrap in B, I, U, S, STRONG or EM"},
    {.option = "italic", .argument = A::None, .number = EID_I, .needs = N::Selection, .changesLocally = true,
     .keepsTextOrder = true, .call = wrap, .helpSection = kFormatting, .helpLine = H::Joined, .usage = "--italic"},
    {.option = "underline", .argument = A::None, .number = EID_U, .needs = N::Selection, .changesLocally = true,
     .keepsTextOrder = true, .call = wrap, .helpSection = kFormatting, .helpLine = H::Joined, .usage = "--underline"},
    {.option = "strike", .argument = A::None, .number = EID_S, .needs = N::Selection, .changesLocally = true,
     .keepsTextOrder = true, .call = wrap, .helpSection = kFormatting, .helpLine = H::Joined, .usage = "--strike"},
    {.option = "strong", .argument = A::None, .number = EID_STRONG, .needs = N::Selection, .changesLocally = true,
     .keepsTextOrder = true, .call = wrap, .helpSection = kFormatting, .helpLine = H::Joined, .usage = "--strong"},
    {.option = "em", .argument = A::None, .number = EID_EM, .needs = N::Selection, .changesLocally = true,
     .keepsTextOrder = true, .call = wrap, .helpSection = kFormatting, .helpLine = H::Joined, .usage = "--em"},
    {.option = "wrap", .argument = A::InlineTag, .needs = N::Selection, .changesLocally = true,
     .keepsTextOrder = true, .call = wrap, .helpSection = kFormatting, .helpLine = H::Own, .usage = "--wrap TAG",
     .help = "wrap in another inline kind (TT, SUB, SUP, CODE, KBD, VAR,\n"
             "CITE, DFN, SAMP, ABBR, ACRONYM, Q, BIG, SMALL, STRIKE, ...)"},
    {.option = "unwrap", .argument = A::InlineTag, .needs = N::Selection, .changesLocally = true,
     .keepsTextOrder = true, .call = unwrap, .helpSection = kFormatting, .helpLine = H::Own, .usage = "--unwrap TAG",
     .help = "take that kind off the selected text"},
    {.option = "larger", .argument = A::None, .needs = N::Selection, .changesLocally = true, .keepsTextOrder = true,
     .call = larger, .helpSection = kFormatting, .helpLine = H::Own, .usage = "--larger",
     .help = "font size one step larger or smaller"},
    {.option = "smaller", .argument = A::None, .needs = N::Selection, .changesLocally = true, .keepsTextOrder = true,
     .call = smaller, .helpSection = kFormatting, .helpLine = H::Joined, .usage = "--smaller"},
    {.option = "color", .argument = A::Colour, .needs = N::Selection, .changesLocally = true, .keepsTextOrder = true,
     .call = colour, .helpSection = kFormatting, .helpLine = H::Own, .usage = "--color COLOR",
     .help = "font colour: #rrggbb, #rgb or one of the sixteen HTML colour names"},
    {.option = "colour", .argument = A::Colour, .needs = N::Selection, .changesLocally = true, .keepsTextOrder = true,
     .call = colour, .helpSection = kFormatting, .helpLine = H::Hidden, .usage = "--colour COLOR"},

    {.option = "align", .argument = A::Alignment, .needs = N::Place, .changesLocally = true, .call = align,
     .helpSection = kParagraphs, .helpLine = H::Own, .usage = "--align left|center|right"},
    {.option = "indent", .argument = A::None, .needs = N::Place, .changesLocally = true, .call = indent,
     .helpSection = kParagraphs, .helpLine = H::Own, .usage = "--indent"},
    {.option = "outdent", .argument = A::None, .needs = N::Place, .changesLocally = true, .call = outdent,
     .helpSection = kParagraphs, .helpLine = H::Joined, .usage = "--outdent"},

    {.option = "delete", .argument = A::None, .needs = N::Place, .changesLocally = true, .call = deleteKey,
     .helpSection = kKeys, .helpLine = H::Own, .usage = "--delete"},
    {.option = "backspace", .argument = A::None, .needs = N::Place, .changesLocally = true, .call = backspace,
     .helpSection = kKeys, .helpLine = H::Joined, .usage = "--backspace"},
    {.option = "enter", .argument = A::None, .needs = N::Place, .changesLocally = true, .call = enter,
     .helpSection = kKeys, .helpLine = H::Joined, .usage = "--enter"},
    {.option = "shift-enter", .argument = A::None, .needs = N::Place, .changesLocally = true, .call = shiftEnter,
     .helpSection = kKeys, .helpLine = H::Joined, .usage = "--shift-enter"},
    {.option = "type", .argument = A::TypedText, .needs = N::Place, .changesLocally = true, .call = type,
     .helpSection = kKeys, .helpLine = H::Own, .usage = "--type TEXT", .help = "type TEXT"},

    // --dress-charset rewrites the charset META and the XML declaration through recorded edits:
    // it is listed from the block that holds them (the whole page when the declaration is
    // among them). The others are listed from the whole page, not from changed nodes:
    // --doctype changes the page's kind and with it how every element is written, --format
    // rewrites every line.
    {.option = "dress-charset", .argument = A::Charset, .needs = N::Nothing, .changesLocally = true,
     .call = dressCharset,
     .helpSection = kPage, .helpLine = H::Own, .usage = "--dress-charset NAME",
     .help = "declare charset NAME in the HEAD (Content-Type META, XML\n"
             "declaration); later saves write NAME"},
    {.option = "doctype", .argument = A::Doctype, .needs = N::Nothing, .call = doctype, .helpSection = kPage,
     .helpLine = H::Own, .usage = "--doctype DOCTYPE",
     .help = "html5, html4, html4-strict, xhtml1, xhtml1-strict, none, or\n"
             "the text \"<!DOCTYPE ...>\"; the HEAD is dressed for it"},
    {.option = "format", .argument = A::None, .needs = N::Nothing, .call = format, .helpSection = kPage,
     .helpLine = H::Own, .usage = "--format", .help = "reformat the source"},
};

// The column the help of an option starts in.
constexpr std::size_t kHelpColumn = 29;

}  // namespace

// Indexed by the Section values, so headings and enumerators must keep the same order and number.
// The extern declaration in the header is what lets other files link to this const array.
const char* const kHelpSections[] = {
    "Selecting (TEXT is the text as shown; it may run across formatting tags):",
    "Character formatting of the selection:",
    "Paragraphs (of the selection, or at the caret):",
    "Keys (at the caret, or on the selection):",
    "The page:",
};

const CommandRow* findCommand(std::string_view option) {
    // An exact, case-sensitive match. Hidden rows are found too, so --colour works though the help
    // leaves it out. The pointer leads into the constant table and stays valid for the whole run.
    for (const CommandRow& row : kRows)
        if (option == std::string_view(row.option)) return &row;
    return nullptr;
}

std::string commandsHelp() {
    std::string text;
    // No section has this number, so the first row listed writes its heading.
    int section = -1;
    const char* help = nullptr;
    std::string usage;
    bool lineArgued = false;  // an option of the line takes an argument
    // Ends the line of options begun: the help beside it when it fits, else below it.
    auto endLine = [&] {
        // Empty usage means that no line is begun, which makes calling this harmless before the
        // first heading.
        if (usage.empty()) return;
        text += "  " + usage;
        // A row may have null help, and a string_view must not be built from a null pointer.
        std::string_view rest = help ? help : "";
        if (!rest.empty()) {
            // "--select TEXT" takes 2 + 13 = 15 columns and gets 14 spaces. At 29 or more no gap
            // would be left, so the help starts on the next line, as for the joined --bold to
            // --em, which take 57.
            if (2 + usage.size() < kHelpColumn) text.append(kHelpColumn - 2 - usage.size(), ' ');
            else text += "\n" + std::string(kHelpColumn, ' ');
            // Each turn writes one line of help and indents the next; the last piece has no
            // newline and is added after the loop.
            for (std::size_t end; (end = rest.find('\n')) != std::string_view::npos; rest.remove_prefix(end + 1))
                text += std::string(rest.substr(0, end)) + "\n" + std::string(kHelpColumn, ' ');
            text += rest;
        }
        text += "\n";
        usage.clear();
    };
    for (const CommandRow& row : kRows) {
        // Skipped before the section test, so a hidden row can neither open a section nor break a
        // line of joined options.
        if (row.helpLine == HelpLine::Hidden) continue;
        if (row.helpSection != section) {
            // The pending line belongs to the section before and must be written ahead of the new
            // heading.
            endLine();
            section = row.helpSection;
            text += std::string("\n") + kHelpSections[section] + "\n";
        }
        // A space in usage marks an option with an argument: "--wrap TAG" has one, "--bold" has
        // none.
        const bool argued = std::string_view(row.usage).find(' ') != std::string_view::npos;
        // A joined row with no line begun, as right after a heading, falls through and starts its
        // own. The help of a row that does join is not shown; the line keeps that of its first
        // row.
        if (row.helpLine == HelpLine::Joined && !usage.empty()) {
            // Options that take an argument are told apart by a comma.
            usage += lineArgued || argued ? ", " : "  ";
            usage += row.usage;
            lineArgued = lineArgued || argued;
            continue;
        }
        endLine();
        usage = row.usage;
        // Replaced even by null, so that the help of the line before is not printed again.
        help = row.help;
        lineArgued = argued;
    }
    // The last line has no row after it to end it.
    endLine();
    return text;
}

}  // namespace zynedit
