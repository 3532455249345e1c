// The command line of zynedit.
#include "tools/CommandLine.h"

#include "editing/DomUtil.h"
#include "platform/common/ZynColorUtil.h"
#include "platform/dom/ElementTable.h"
#include "platform/files/FileStatus.h"
#include "tools/CliText.h"
#include "tools/CliUi.h"

#include <cctype>
#include <cstdlib>

namespace zynedit {

namespace {

// The option words below and in kHelpAfterCommands are matched by hand in parseCommandLine, so an
// option added or renamed there needs its line here changed too.
const char* const kHelp =
    "usage: zynedit PAGE [SETTING...] [COMMAND...]\n"
    "       zynedit [SETTING...] [COMMAND...] -- PAGE\n"
    "       zynedit --site DIR --move PATH --to PATH\n"
    "       zynedit --site DIR --copy-site DEST\n"
    "\n"
    "Opens PAGE with the editing library (charset detected, frame loops refused, parse\n"
    "errors checked and corrected, HEAD dressed), runs the commands in the order given and\n"
    "prints what each one changed. Nothing is written without a save command, and PAGE\n"
    "itself changes only through --save. The first command that fails stops the run.\n";

// The help after the editing commands, which the table gives (commandsHelp).
const char* const kHelpAfterCommands =
    "\n"
    "Saving (whole or not at all; the META and XML declaration name the charset written):\n"
    "  --save                     write PAGE itself\n"
    "  --save-as FILE             write FILE; into another folder its links are rewritten\n"
    "                             for FILE's place, and the page is FILE from then on\n"
    "  --copy-files               with --save-as into another folder: the files the page\n"
    "                             needs are copied along (all written together or none);\n"
    "                             needs --site, the folder its root-relative links (/...)\n"
    "                             start from; saved outside that folder, the files go beside\n"
    "                             the page and its links are written relative to it; a file\n"
    "                             not copied is named with the reason\n"
    "  --charset NAME             write in NAME (UTF-8, Shift_JIS, EUC-JP, ISO-2022-JP,\n"
    "                             GB18030, UTF-16LE, UTF-16BE, windows-1252 (ISO-8859-1));\n"
    "                             default: the page's charset\n"
    "  --newline crlf|lf|cr|keep  line ends written; default: keep\n"
    "  --bom  --no-bom            a UTF-8 byte-order mark or none; default: as read\n"
    "  --replace-invalid          bytes of the page that were not valid in its charset are\n"
    "                             written as a replacement character (U+FFFD, or \"?\" where\n"
    "                             the charset has none); without it they are written back as\n"
    "                             they were, in the page's own charset only\n"
    "                             These five belong to the save before them; given before\n"
    "                             any save they apply to every save, and --replace-invalid\n"
    "                             to the reading too: PAGE opens with each ill-formed\n"
    "                             sequence read as U+FFFD, however many there are (given\n"
    "                             after a save, so does a page with too many to keep)\n"
    "\n"
    "The site (whole runs: everything is written together at the end, or nothing changes):\n"
    "  --move PATH --to PATH      move the site's folder (its pages and files) or one file to\n"
    "                             PATH (read from DIR when relative; a file goes into PATH\n"
    "                             when that is a folder); the moved pages and every page or\n"
    "                             style sheet linking into them are rewritten\n"
    "  --copy-site DEST           copy the site's files into DEST keeping their folders; the\n"
    "                             copies link to each other, none back into the site\n"
    "                             Symbolic links move and are copied as links, re-pointed\n"
    "                             when what they lead to in the site moves; a page that\n"
    "                             cannot be read goes unchanged (exit status 3)\n"
    "\n"
    "Settings (anywhere on the line):\n"
    "  --site DIR                 the site's folder (default: PAGE's folder)\n"
    "  --input-charset NAME       read PAGE in NAME instead of detecting its charset (or\n"
    "                             the one it declares); in a site run, only the pages\n"
    "                             that declare no charset and whose bytes tell none\n"
    "  --charset-meta             a page without a Content-Type META gets one when saved\n"
    "  --answer WORD              answer the next message box: yes, no, ok, cancel, retry,\n"
    "                             ignore or abort (repeatable; default: its default button)\n"
    "  --help                     this text\n"
    "  --version                  the version of the package\n"
    "\n"
    "Exit status: 0 done; 1 the page could not be opened, or a command or save failed;\n"
    "2 a wrong command line; 3 a site run was written but some pages could not be read\n"
    "(binary bytes, too many bad bytes): they moved or were copied unchanged, their links\n"
    "were not checked, and each is listed as unreadable.\n"
    "\n"
    "Example:\n"
    "  zynedit page.html --select \"today\" --bold --select \"Title\" --align center \\\n"
    "          --save-as out.html --charset utf-8 --newline lf\n";

// At most nine digits are taken, so the largest value is 999999999, which fits a 32-bit int and
// keeps atoi from overflowing. Signs, spaces and points fail the digit test. "007" gives 7, while
// "0" passes the digit test and is refused by the last line.
bool positiveNumber(const std::string& text, int& value) {
    if (text.empty() || text.size() > 9) return false;
    for (char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    value = std::atoi(text.c_str());
    return value > 0;
}

// An id of 0 means the name is no known element and gives no classes, so the result is false. The
// id is set even then, for instance for a known element that is not inline formatting; the caller
// may use it only after true.
bool inlineKind(const std::string& tag, int& id) {
    id = zynElementIdFromName(fromUtf8(tag));
    const unsigned classes = id ? zynElementTypeClass(id) : 0;
    return (classes & (ELEMTYPE_TEXT_ATTRIBUTE | ELEMTYPE_TEXT_LGC_ATTRIBUTE)) != 0;
}

// #rgb, #rrggbb or one of the sixteen colour names HTML defines, the names the library
// reads back from a FONT's colour.
bool colourValue(const std::string& given) {
    // The sizes count the "#": 4 for #rgb and 7 for #rrggbb, so "#12345" with its 6 characters is
    // refused. A word that starts with "#" is decided here and is not looked up as a name.
    if (!given.empty() && given[0] == '#') {
        if (given.size() != 4 && given.size() != 7) return false;
        for (std::size_t i = 1; i < given.size(); ++i)
            if (!std::isxdigit(static_cast<unsigned char>(given[i]))) return false;
        return true;
    }
    return ZynColorUtil::isHtmlColorName(CString::fromUtf8(given));
}

int alignFromName(const std::string& given) {
    // Case is folded first, so "Center" and "CENTRE" both give ALIGN_CENTER. The 0 at the end
    // means no such alignment, and readArgument tests for it.
    std::string name;
    for (char c : given) name += char(std::tolower(static_cast<unsigned char>(c)));
    if (name == "left") return DomUtil::ALIGN_LEFT;
    if (name == "center" || name == "centre") return DomUtil::ALIGN_CENTER;
    if (name == "right") return DomUtil::ALIGN_RIGHT;
    return 0;
}

// Reads the argument the command's row asks for from the words after `arg` (moving `i`
// past them) into the step. False with a one-line reason in `error`.
bool readArgument(const CommandRow& command, const std::string& arg, const std::vector<std::string>& args,
                  std::size_t& i, Step& step, std::string& error) {
    // The word after the option; sets `error` when there is none.
    auto value = [&](const char* what, std::string& out) {
        // `i` stands on the option when this is called and on the value afterwards, so the loop in
        // parseCommandLine goes on with the word after it: an option at 3 has its value at 4, and
        // the next round reads 5. The value is taken whatever it looks like, even when it begins
        // with "--".
        if (i + 1 >= args.size()) {
            error = arg + " needs " + what;
            return false;
        }
        out = args[++i];
        return true;
    };
    const std::string& name = step.name;
    std::string v, w;
    switch (command.argument) {
    case CommandArgument::None:
        // Nothing is read, so the step keeps the number that parseCommandLine copied from the
        // command's row.
        return true;
    case CommandArgument::Text:
        if (!value("a text", v)) return false;
        step.text = fromUtf8(v);
        // This replaces the row's number with 1, the lowest number that the NthText case accepts
        // from the line.
        step.number = 1;
        if (step.text.empty()) {
            error = arg + " needs a text that is not empty";
            return false;
        }
        return true;
    case CommandArgument::NthText:
        // The number comes first and the text second: the words 2 and "today" give number 2 and
        // text "today". Both are read before the number is checked, so a missing text is reported
        // ahead of a bad number.
        if (!value("a number and a text", w) || !value("a text", v)) return false;
        if (!positiveNumber(w, step.number)) {
            error = "--" + name + " needs a number from 1 up, not '" + w + "'";
            return false;
        }
        step.text = fromUtf8(v);
        if (step.text.empty()) {
            error = arg + " needs a text that is not empty";
            return false;
        }
        return true;
    case CommandArgument::TwoTexts:
        if (!value("two texts", v) || !value("a second text", w)) return false;
        step.text = fromUtf8(v);
        // The second text goes into its own field, and both must be non-empty after conversion for
        // the step to be accepted.
        step.until = fromUtf8(w);
        if (step.text.empty() || step.until.empty()) {
            error = arg + " needs two texts that are not empty";
            return false;
        }
        return true;
    case CommandArgument::InlineTag:
        if (!value("a tag name", v)) return false;
        // On success inlineKind has already put the element's id into step.number, which is how
        // the step carries the tag; its text stays empty.
        if (!inlineKind(v, step.number)) {
            error = "'" + v + "' is no inline formatting kind";
            return false;
        }
        return true;
    case CommandArgument::Colour:
        if (!value("a colour", v)) return false;
        if (!colourValue(v)) {
            error = "'" + v + "' is no colour: " + arg + " takes #rrggbb, #rgb or one of " +
                    ZynColorUtil::htmlColorNames().toUtf8();
            return false;
        }
        // The colour is stored as it was typed, neither expanded from #rgb to #rrggbb nor folded
        // in case; colourValue only checks it.
        step.text = fromUtf8(v);
        return true;
    case CommandArgument::Alignment:
        if (!value("left, center or right", v)) return false;
        step.number = alignFromName(v);
        // Here 0 is the answer for an unknown name, so it can be tested without a separate flag.
        if (!step.number) {
            error = "--align takes left, center or right, not '" + v + "'";
            return false;
        }
        return true;
    case CommandArgument::TypedText:
        if (!value("a text", v)) return false;
        if (v.empty()) {
            error = "--type needs a text that is not empty";
            return false;
        }
        step.text = fromUtf8(v);
        return true;
    case CommandArgument::Charset:
        if (!value("a charset name", v)) return false;
        step.number = charsetFromName(v);
        if (!step.number) {
            error = charsetNameError(v, true);
            return false;
        }
        return true;
    case CommandArgument::Doctype:
        if (!value("a DOCTYPE", v)) return false;
        // An empty step.text is a valid result here, since "none" clears it. Unlike in the text
        // cases above, emptiness must not be treated as an error.
        if (!doctypeText(v, step.text)) {
            error = "unknown DOCTYPE '" + v + "' (html5, html4, html4-strict, xhtml1, xhtml1-strict, none, "
                    "or \"<!DOCTYPE ...>\")";
            return false;
        }
        return true;
    }
    // Each case above returns by itself, so this is reached only for a kind that has no case. A
    // new kind of argument needs its own case, which must also set `error` when it refuses a word.
    return false;
}

}  // namespace

bool doctypeText(const std::string& given, std::u16string& text) {
    // The lower-case copy serves the comparisons only. A declaration given in full is taken from
    // `given`, so its capitals and identifiers stay as typed.
    std::string name;
    for (char c : given) name += char(std::tolower(static_cast<unsigned char>(c)));
    if (name == "html5") {
        text = u"<!DOCTYPE html>";
    } else if (name == "html4") {
        text = u"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\" "
               u"\"http://www.w3.org/TR/html4/loose.dtd\">";
    } else if (name == "html4-strict") {
        text = u"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\" \"http://www.w3.org/TR/html4/strict.dtd\">";
    } else if (name == "xhtml1") {
        text = u"<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
               u"\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">";
    } else if (name == "xhtml1-strict") {
        text = u"<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" "
               u"\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\">";
    } else if (name == "none") {
        // Success with an empty text stands for no declaration, which callers must tell apart from
        // the false returned for an unknown word.
        text.clear();
    } else if (name.rfind("<!doctype", 0) == 0 && given.back() == '>') {
        // The prefix test comes first in the condition, so `given` has characters by the time
        // back() is called. "<!doctype html>" is accepted and kept as it is, while "<!DOCTYPE
        // html" without its ">" falls through to false.
        text = fromUtf8(given);
    } else {
        return false;
    }
    return true;
}

// Works in two passes. The loop reads the words from left to right, filling the settings and
// adding steps; the checks after it cover what depends on the whole line, such as a missing page
// or options that exclude each other. The first error ends the work, and `line` then holds only
// what was read so far, so callers must not use it after false.
bool parseCommandLine(const std::vector<std::string>& args, CommandLine& line, std::string& error) {
    line = CommandLine();
    // A word makes a step at most: the steps are never moved as they are added.
    line.steps.reserve(args.size());
    // Save options given before any save; each save starts from them.
    SaveRequest defaults;
    // Means something only once anySave is true. Together the two decide where a save option goes:
    // to the step at this index, or to `defaults` while there is no save yet.
    std::size_t lastSaveIndex = 0;
    bool anySave = false;
    // The first save setting given (a site-wide run takes none).
    std::string saveSetting;

    bool optionsEnded = false;  // after "--" every word is the page
    for (std::size_t i = 0; i < args.size(); ++i) {
        // This stays bound to the option's own word while `i` moves on over its values, so the
        // messages built from it name the option and not the value.
        const std::string& arg = args[i];
        // Only the first "--" ends the options. A second one is an ordinary word by then, so "--
        // --" opens a page named "--".
        if (!optionsEnded && arg == "--") {
            optionsEnded = true;
            continue;
        }
        if (optionsEnded) {
            if (!line.page.empty()) {
                error = "unexpected argument '" + arg + "' (only one page is opened)";
                return false;
            }
            line.page = arg;
            continue;
        }
        // The value after the option; sets `error` when there is none.
        auto value = [&](const char* what, std::string& out) {
            // Does the work of the helper in readArgument for options that are not in the table.
            // The next word is taken as it stands, so "--save-as --bom" names a file "--bom" and
            // sets no byte-order mark.
            if (i + 1 >= args.size()) {
                error = arg + " needs " + what;
                return false;
            }
            out = args[++i];
            return true;
        };
        // The scan goes on after this, so a wrong word later on the line still makes the whole
        // call fail, even with --help given.
        if (arg == "--help" || arg == "-h") {
            line.help = true;
            continue;
        }
        if (arg == "--version") {
            line.version = true;
            continue;
        }
        // What does not begin with "--" is the page, unless it is empty or begins with a single
        // "-". The empty test must come before arg[0] is looked at.
        if (arg.size() < 2 || arg.compare(0, 2, "--") != 0) {
            if (arg.empty() || arg[0] == '-') {
                error = arg == "-" ? std::string("zynedit does not read a page from its standard input; name the file "
                                                 "(./- for a file called '-')")
                                   : "unknown option " + arg + "; a page whose name begins with '-' goes after --";
                return false;
            }
            if (!line.page.empty()) {
                error = "unexpected argument '" + arg + "' (only one page is opened)";
                return false;
            }
            line.page = arg;
            continue;
        }
        // The bare "--" was dealt with above, so at least one character is left for the name.
        const std::string name = arg.substr(2);
        std::string v, w;
        Step step;
        step.name = name;
        // Only the first such option is kept, with its dashes, for the message that refuses it in
        // a site-wide run. --input-charset is not among them because a site run accepts it.
        if (saveSetting.empty() && (name == "charset" || name == "newline" || name == "bom" || name == "no-bom" ||
                                    name == "replace-invalid" || name == "charset-meta" || name == "copy-files"))
            saveSetting = arg;

        // The table is asked before the options below, so a row with the same name as one of them
        // would take its place. The step keeps a pointer to the row, and that pointer being set is
        // what marks it as no save.
        if (const CommandRow* command = findCommand(name)) {
            step.command = command;
            // This is the starting value; readArgument overwrites it for the kinds of argument
            // that yield a number. It must be set before that call, or it would wipe out what was
            // read.
            step.number = command->number;
            if (!readArgument(*command, arg, args, i, step, error)) return false;
            line.steps.push_back(step);
            continue;
        }

        bool isStep = true;
        if (name == "site") {
            isStep = false;
            if (!value("a folder", line.site)) return false;
        } else if (name == "move" || name == "to" || name == "copy-site") {
            isStep = false;
            // The three options share one check and differ only in the field they fill. An empty
            // value is refused because siteCommand and the checks after the loop read an empty
            // field as an option not given. When one is repeated, the last value stands.
            std::string& into = name == "move" ? line.moveFrom : name == "to" ? line.moveTo : line.copySiteTo;
            if (!value("a folder", into)) return false;
            if (into.empty()) {
                error = arg + " needs a folder";
                return false;
            }
        } else if (name == "input-charset") {
            isStep = false;
            if (!value("a charset name", v)) return false;
            line.settings.inputCharset = charsetFromName(v);
            if (!line.settings.inputCharset) {
                error = charsetNameError(v, false);
                return false;
            }
        } else if (name == "charset-meta") {
            isStep = false;
            line.settings.charsetMeta = true;
        } else if (name == "answer") {
            isStep = false;
            if (!value("an answer", v)) return false;
            // Answers are added in the order of the line, and 0 marks a word that names no button.
            const int answer = CliUiHandler::answerFromName(v);
            if (!answer) {
                error = "unknown answer '" + v + "' (yes, no, ok, cancel, retry, ignore, abort)";
                return false;
            }
            line.answers.push_back(answer);
        } else if (name == "save" || name == "save-as") {
            if (name == "save-as") {
                if (!value("a file name", step.target)) return false;
                if (step.target.empty()) {
                    error = "--save-as needs a file name";
                    return false;
                }
                // Not the standard output, which zynedit never writes a page to, and not a
                // file that would be taken for it.
                if (step.target == "-") {
                    error = "--save-as - is refused: zynedit writes pages only to files (./- for a file called '-')";
                    return false;
                }
            }
            // Each save starts from a copy of the defaults, not from the save before it. With
            // "--charset utf-8 --save --newline lf --save-as b.html" the first save gets UTF-8 and
            // LF, the second only UTF-8, because --newline came after a save and changed that one
            // alone.
            step.save = defaults;
            anySave = true;
            line.steps.push_back(step);
            lastSaveIndex = line.steps.size() - 1;
            continue;
        } else if (name == "copy-files") {
            (anySave ? line.steps[lastSaveIndex].save : defaults).copyFiles = true;
            continue;
        } else if (name == "replace-invalid") {
            (anySave ? line.steps[lastSaveIndex].save : defaults).replaceInvalid = true;
            // Before any save it is the reading's too: a page with any number of them opens.
            if (!anySave) line.settings.replaceInvalid = true;
            continue;
        } else if (name == "charset" || name == "newline" || name == "bom" || name == "no-bom") {
            // A reference, so the branches below change the chosen request itself: the latest
            // save's, or the defaults that later saves will copy.
            SaveRequest& request = anySave ? line.steps[lastSaveIndex].save : defaults;
            if (name == "charset") {
                if (!value("a charset name", v)) return false;
                request.charset = charsetFromName(v);
                // The name is kept as typed next to the number it was resolved to.
                request.charsetAsked = v;
                if (!request.charset) {
                    error = charsetNameError(v, true);
                    return false;
                }
            } else if (name == "newline") {
                if (!value("crlf, lf, cr or keep", v)) return false;
                request.newline = newlineFromName(v);
                // Unknown line ends are reported by a negative number, unlike unknown charsets,
                // which are reported by 0.
                if (request.newline < 0) {
                    error = "--newline takes crlf, lf, cr or keep, not '" + v + "'";
                    return false;
                }
            } else {
                // Both words set the same field, so when --bom and --no-bom are given for one save
                // the later one counts.
                request.bom = name == "bom" ? 1 : 0;
            }
            continue;
        } else {
            error = "unknown command " + arg;
            return false;
        }
        if (isStep) line.steps.push_back(step);
    }
    // Given after a save it is that save's: the reading keeps ill-formed bytes for the saves
    // that write them back, unless the page has too many of them to be read so.
    if (anySave && !line.settings.replaceInvalid)
        for (const Step& step : line.steps)
            if (step.isSave() && step.save.replaceInvalid) line.settings.replaceInvalidLater = true;
    // The count covers every word, so "--version --help" is refused as well.
    if (line.version && args.size() > 1) {
        error = "--version takes nothing else";
        return false;
    }
    // Returns ahead of the checks below, so "zynedit --help" succeeds without a page. The saves
    // have no path filled in at this point, so the steps must not be run when help or version is
    // set.
    if (line.help || line.version) return true;
    // The two sides differ when exactly one of the pair was given. Past this check a move has both
    // its source and its destination.
    if (line.moveFrom.empty() != line.moveTo.empty()) {
        error = line.moveFrom.empty() ? "--to needs --move PATH" : "--move needs --to PATH";
        return false;
    }
    if (line.siteCommand()) {
        if (!line.moveFrom.empty() && !line.copySiteTo.empty()) {
            error = "--move and --copy-site are separate runs";
            return false;
        }
        if (line.site.empty()) {
            // Only one of the two runs can be asked for here, so an empty copySiteTo means that it
            // is the move.
            error = std::string(line.copySiteTo.empty() ? "--move" : "--copy-site") + " needs --site FOLDER";
            return false;
        }
        // Saves are steps too, so --save and --save-as are refused by this test along with the
        // editing commands.
        if (!line.page.empty() || !line.steps.empty()) {
            error = "a site-wide run takes no page and no page commands";
            return false;
        }
        // A save option given without any save leaves no step behind, only changed defaults or
        // settings, so the test above cannot see it; the remembered word can.
        if (!saveSetting.empty()) {
            error = "a site-wide run takes no " + saveSetting +
                    ": each page it rewrites keeps its own charset, line ends, byte-order mark and declarations";
            return false;
        }
        return true;
    }
    if (line.page.empty()) {
        error = "no page given";
        return false;
    }
    // This waits until the loop is done because the page and --site may come after the save, as in
    // "--save -- page.html".
    for (Step& step : line.steps) {
        if (!step.isSave()) continue;
        // Without the site, the files a page names from the site's root ("/img/a.gif") would
        // be looked for below the page's own folder: nothing would be found to copy.
        if (step.save.copyFiles && line.site.empty()) {
            error = "--copy-files needs --site DIR, the site's folder that the page's files and "
                    "root-relative links (/...) belong to";
            return false;
        }
        // --save-as refuses an empty name, so an empty target can only come from --save, and it
        // becomes the page itself. From here on each save has a target.
        if (step.target.empty()) step.target = line.page;
        // The name's own bytes, as the page's path is taken: a name that is not UTF-8 is saved
        // under itself, not under a name with replacement characters.
        step.save.path = zynFromNativePath(step.target);
    }
    return true;
}

// The three parts are written with nothing between them, so each has to bring its own line ends
// and blank lines.
void printHelp(CliOutput& out) { out << kHelp << commandsHelp() << kHelpAfterCommands; }

void printVersion(CliOutput& out) { out << "zynedit " << ZYN_PACKAGE_VERSION << "\n"; }

}  // namespace zynedit
