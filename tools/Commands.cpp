// zynedit's run: the page is opened, the commands run in order, each prints what it did.
#include "tools/Commands.h"

#include "document/CharsetDeclaration.h"
#include "editing/DomUtil.h"
#include "links/PageLinks.h"
#include "links/SiteRun.h"
#include "platform/common/ReportText.h"
#include "platform/common/CharsetCodec.h"
#include "platform/common/CharsetDetector.h"
#include "platform/common/DeclaredCharset.h"
#include "platform/common/CodeConv.h"
#include "platform/dom/Document.h"
#include "platform/dom/Serializer.h"
#include "platform/dom/UndoLog.h"
#include "platform/common/PathFunctions.h"
#include "platform/common/UnreadablePage.h"
#include "platform/common/Url.h"
#include "platform/files/FileError.h"
#include "platform/files/FileRun.h"
#include "platform/files/FileStatus.h"
#include "platform/files/MappedFile.h"
#include "platform/host/ViewHints.h"
#include "platform/site/SiteIF.h"
#include "platform/site/ZOZUtil.h"
#include "platform/windows/LargeText.h"
#include "tools/CliChangedBlock.h"
#include "tools/CliEnvironment.h"
#include "tools/CliGuess.h"
#include "tools/CliHeldEdits.h"
#include "tools/CliHost.h"
#include "tools/CliReadBack.h"
#include "tools/CliSave.h"
#include "tools/CliSignals.h"
#include "tools/CliText.h"
#include "tools/CliTextSearch.h"
#include "tools/CommandLine.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <exception>
#include <functional>
#include <memory>
#include <new>
#include <optional>

namespace zynedit {

namespace {

// The lines and the width of a change's listing (describeChange's own).
constexpr std::size_t kListingLines = 8;
constexpr std::size_t kListingWidth = 160;
// A page that writes no more than this is listed whole, from one edit to the next: its
// few lines cost less written out than found around each change.
constexpr std::size_t kListedWhole = 4 * kListingWidth;
// Edits the first save's check allows for at most; a run of more compares the page once
// before the next one (the undo log must still hold every edit's step, to look past them).
constexpr int kHeldEdits = 32;
// Errors of one page listed when it is opened; the rest are counted.
constexpr int kErrorsListed = 5;
// Ill-formed bytes of one page listed when it is opened; the rest are counted.
constexpr std::size_t kIllFormedListed = 20;
// NUL bytes of one page listed when it is opened; the rest are counted.
constexpr std::size_t kNulsListed = 20;

// The charset a page's bytes declare (its XML declaration or a META), as written; empty
// when they declare none.
std::string declaredName(const char* bytes, std::size_t length) {
    return toUtf8(ZynDeclaredCharset::ofBytes(bytes, length).name());
}

// Why no charset reads the page at path, in the words of a refusal (platform/common/
// UnreadablePage.h). `replacing`: --replace-invalid was given, and is not suggested again.
std::string undecodableReason(const std::string& path, bool replacing) {
    MappedFile file;
    if (file.open(zynFromNativePath(path).GetString()) != 0)
        return "no charset could be found for its bytes; --input-charset can name one";
    return zynUndecodableReason(file.getData(), file.getSize(),
                                replacing ? ZynReadingHints::PageReplacing : ZynReadingHints::Page);
}

using Failure = CommandFailure;

// Whether a charset's files may start with a byte-order mark (kept as read unless asked).
bool sameNoCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

bool hasByteOrderMark(int charset) {
    return charset == CodeConv::CHARSET_UTF8 || charset == CodeConv::CHARSET_UTF16LE ||
           charset == CodeConv::CHARSET_UTF16BE;
}

// The characters of a node's subtree in order (the whole page's for the document).
std::u16string textOf(Node* node) {
    if (node && node->getNodeType() == Node::DOCUMENT_NODE) node = static_cast<Document*>(node)->getDocumentElement();
    const Element* element = node && node->isElement() ? static_cast<const Element*>(node) : nullptr;
    return element ? element->getText() : std::u16string();
}

// Output that can be held back: while the opening's report waits for the first save's
// check, what the commands before the save print is kept, to follow the report.
class HeldOutput : public CliOutput {
public:
    explicit HeldOutput(CliOutput& out) : out_(out) {}
    void hold() {
        holding_ = true;
        // The lines of a few commands, in one block.
        held_.reserve(1024);
    }
    // What was held, let go of; from here on the output goes out.
    std::string release() {
        holding_ = false;
        return std::move(held_);
    }
    void flush() override {
        if (!holding_) out_.flush();
    }

protected:
    void write(const char* bytes, std::size_t length) override {
        if (holding_) held_.append(bytes, length);
        else out_ << std::string_view(bytes, length);
    }

private:
    CliOutput& out_;
    bool holding_ = false;
    std::string held_;
};

// Whether a command edits the page at its selection or caret, in a block the undo log
// records: the one kind of edit the first save's read-back check can allow for.
bool editsInPlace(const CommandRow& command) {
    return command.changesLocally && command.needs != CommandNeeds::Nothing;
}

class Runner {
public:
    Runner(const CommandLine& line, CliOutput& out, bool exiting)
        : line_(line), settings_(line.settings), out_(out), exiting_(exiting) {}
    ~Runner() {
        if (exiting_) static_cast<void>(host_.release());
    }

    int run();

private:
    // --move or --copy-site over the whole site.
    int runSite();
    void readPage();
    void openPage();
    // The rest of the opening's report once it is told whether the page comes back as it
    // was read (`asRead`; otherwise readText_ is the page's text, when it could be read).
    void finishOpening(bool asRead);
    // How the charset the page was read in was found, for the opening's report:
    // " (declared)", " (detected)", " (as given)"...
    std::string howRead(int charset) const;
    // Whether the first save can tell whether the page comes back as read: it is the first
    // command, or comes after placing commands and edits of the selection or the caret.
    bool saveTellsReadBack(int charset) const;
    // Whether a command before that save leaves the check to it: it places the selection or
    // the caret, or it is an edit the save's check may allow for (see holdEdit).
    bool leavesCheckToSave(const Step& step) const;
    // Tells it by writing the page as opened for the check alone, then finishes the opening.
    void settleReadBack();
    // The same with the page as it is, which is as it was opened.
    void settleAsItIs();
    void settledReadBack(bool same);
    // Runs `look` on the page as it was opened (before the edits the save's check allows for,
    // and whatever else changed it since).
    void lookAtOpenedPage(const std::function<void()>& look);
    // The same, then lets go of those edits.
    void onOpenedPage(const std::function<void()>& look);
    void endHeldEdit();
    // An edit made while the check waits for the save, its step closed: the save's check
    // allows for it (`change`: the children it changed, as HeldEdits::add takes them; none
    // when the page writes as before). False when it cannot be allowed for: the check is
    // then made at once.
    struct HeldChange {
        Node* holder = nullptr;
        Node* prev = nullptr;
        Node* next = nullptr;
        std::u16string was, now;
        bool whole = false;  // was and now are the whole page (HeldEdits::addWhole)
    };
    bool holdEdit(HeldChange* change, int stepsBefore);
    // Reads the page's file as text in the charset (readText_; empty when it cannot be read).
    void readAgain(int charset);
    // The places of the ill-formed bytes that a reading with replacement characters made
    // U+FFFD (as illFormedPlaces gives them), found by reading the file again keeping them.
    std::vector<std::string> replacedPlaces(int charset, std::size_t& count) const;
    // The charset name the page's file declares, as written; empty when none.
    std::string declaredInPage() const;
    // Refuses a save that would act on a guessed charset (guess_): declare it, or convert
    // the text read in it.
    void refuseGuessedSave(const Step& step) const;
    // The failure of a save, as the run reports it.
    Failure saveFailure(const Step& step, const SaveResult& result) const;
    void runStep(const Step& step);
    // Runs an edit of the page and prints what it changed under `header`.
    template <typename Edit>
    void edit(const Step& step, Edit&& change);
    void printChange(std::u16string_view before, std::u16string_view after, const std::string& indent);
    // Keeps `page`, the page written whole by an edit (`whole`) when its change count was
    // `changes`, and its characters (`text`, when the edit read them), for the next edit.
    void keepWritten(bool whole, unsigned long changes, std::u16string& page, std::u16string* text);
    // Tells a save of the page the last edit wrote, for what it must know of its characters.
    void lendWritten(SaveRequest& request) const {
        if (!writtenAt_) return;
        request.written = &written_;
        request.writtenAt = *writtenAt_;
    }

    void needSelection(const Step& step) const;
    void needPlace(const Step& step) const;
    void save(const Step& step);
    void printSaved(const Step& step, const SaveResult& result, bool moves, const ZynLinkReport& links);

    std::u16string source() const;
    // Whether the page is written back exactly as its text was read.
    bool writesAsRead() const;
    Document* document() const { return host_->getDocument(); }
    DomUtil& toolbox() const { return *host_->getDomUtil(); }

    const CommandLine& line_;
    // The line's settings, as the page is read: --replace-invalid given after a save only
    // becomes the reading's when the page cannot be read keeping its ill-formed bytes.
    CliSettings settings_;
    // The opening refused the page for its ill-formed bytes, which reading them as U+FFFD
    // would not have.
    bool refusedIllFormed_ = false;
    // An edit put characters beyond ASCII into the page (the saves declare its charset).
    bool newTextBeyondAscii_ = false;
    bool openLinePrinted_ = false;
    HeldOutput out_;
    const bool exiting_;
    std::unique_ptr<CodeConv> readConverter_;  // how the page was read (and readText_ when read again)
    std::u16string_view readText_;  // the page's text in the charset the load settled on, when read again
    std::size_t readLength_ = 0;  // the page file's bytes, when the text is read or kept
    // The page's size as last known: its file's bytes when it was opened, then the length
    // of its writing whenever an edit writes it whole (see edit).
    std::uint64_t pageSize_ = UINT64_MAX;
    // The page as the last edit that wrote it whole left it, while the document's change
    // count is `writtenAt_`.
    std::u16string written_;
    std::optional<unsigned long> writtenAt_;
    std::optional<std::u16string> writtenText_;  // its characters (textOf), when the edit read them
    bool readWithBom_ = false;
    // The page's file while the read-back check waits for the first save (see openPage);
    // kept open, so that a save onto the page still compares with the bytes it was read from.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> checkFile_{nullptr, &std::fclose};
    // The edits made while the check waits for the save, which the save's check allows for.
    HeldEdits held_;
    bool editHeld_ = false;
    bool lookingBack_ = false;  // onOpenedPage's look is running
    int stepsAtOpen_ = 0;       // the undo log's steps when the page was opened
    // The page's shown text, gathered once for the run's look-ups and kept up to date by the
    // edits (see edit).
    ShownTextIndex index_;
    // Whether the run looks texts up in the gathered text: a run that places the selection
    // or the caret once walks the page once, which costs less than gathering it, and so does
    // each look-up in a page small enough to be listed whole.
    bool gathersText() const {
        return pageSize_ > kListedWhole && std::count_if(line_.steps.begin(), line_.steps.end(),
                             [](const Step& s) { return !s.isSave() && s.command->places; }) > 1;
    }
    std::unique_ptr<CliEnvironment> environment_;
    std::unique_ptr<CliHost> host_;
    // The page's charset when it is only a guess from a few characters.
    CharsetGuess guess_;
};

std::u16string Runner::source() const {
    // The whole page, as the toolbox gives it, without copying it once more.
    return host_->getDomUtil() && document() ? document()->getSource() : std::u16string();
}

bool Runner::writesAsRead() const {
    // Compared piece by piece as the page is written: a page that comes back as it was read
    // is never held as text a second time.
    std::size_t at = 0;
    const std::u16string_view read = readText_;
    try {
        const bool whole = document() && ZynSerializer::writeInPieces(document(), true, std::size_t(1) << 14,
                                                                   [&](std::u16string_view piece) {
            if (read.substr(at, piece.size()) != piece) return false;
            at += piece.size();
            return true;
        });
        return whole && at == read.size();
    } catch (const std::bad_alloc&) {
        return false;
    }
}

void Runner::printChange(std::u16string_view before, std::u16string_view after, const std::string& indent) {
    for (const std::string& line : describeChange(before, after)) out_ << indent << line << "\n";
}

// ---- opening ------------------------------------------------------------------------------

void Runner::readPage() {
    // Only looked at here: the load reads the file itself, and its reading is kept.
    const CString path = zynFromNativePath(line_.page);
    const std::string name = "cannot open '" + line_.page + "': ";
    std::string head;
    const int status = zynReadFileHead(path.GetString(), 4096, head);
    if (status == ENOENT || status == ENOTDIR) throw Failure{name + "no such file"};
    if (status == EACCES) throw Failure{name + "permission denied"};
    if (status == EINVAL) throw Failure{name + "not a regular file"};
    if (status != 0) throw Failure{name + zynFileErrorText(status)};
    readWithBom_ = head.compare(0, 3, "\xEF\xBB\xBF") == 0 || head.rfind("\xFF\xFE", 0) == 0 || head.rfind("\xFE\xFF", 0) == 0;
    // UTF-32 starts like UTF-16, or reads as text with a NUL in every other character.
    if (ZynCharsetDetector::looksUtf32(head.data(), head.size()))
        throw Failure{name + zynUtf32Reason()};
    // The page's strings and buffers take a little more than twice its size from the heap,
    // which a page of a megabyte or more grows through thousands of faults: that much is
    // made ready at once. A smaller page's few hundred are not worth the memory a guess
    // could waste.
    ZynFileStatus file;
    if (zyn_stat(path.GetString(), &file)) {
        pageSize_ = std::uint64_t(std::max<std::int64_t>(file.size, 0));
        if (file.size >= (std::int64_t(1) << 20)) zynPrepareHeap(std::size_t(file.size) * 2);
    }
    if (!line_.site.empty() && !zynIsFolder(zynFromNativePath(line_.site).GetString()))
        throw Failure{"the site folder '" + line_.site + "' does not exist"};
}

void Runner::openPage() {
    environment_ = std::make_unique<CliEnvironment>(settings_, out_);
    if (!environment_->resourceProblem().empty())
        throw Failure{"cannot load the resource file " + environment_->resourceProblem()};
    for (int answer : line_.answers) environment_->ui().queueAnswer(answer);
    host_ = std::make_unique<CliHost>(zynFromNativePath(line_.page), zynFromNativePath(line_.site));
    host_->setReadsIllFormedPages(settings_.replaceInvalid);

    // Messages the load shows come under this line.
    if (!openLinePrinted_) out_ << "open: " << line_.page << "\n";
    openLinePrinted_ = true;
    const std::string name = "cannot open '" + line_.page + "': ";
    const int messagesBefore = environment_->ui().messageCount();
    const bool loaded = host_->load() && document();
    readConverter_ = host_->takeReadText();
    if (!loaded) {
        // A page declaring a charset zynedit does not read is never read as another one.
        const ZynDeclaredCharset& declarations = host_->docUtil().getLoadDeclarations();
        const std::u16string unread = declarations.unreadFollowed();
        if (!unread.empty()) throw Failure{name + zynUnreadDeclarationReason(toUtf8(unread))};
        // A page is text in some charset; bytes that are none are refused by the load.
        if (readConverter_ && readConverter_->GetCharset() == CodeConv::CHARSET_NONE) {
            refusedIllFormed_ = !settings_.replaceInvalid;
            throw Failure{name + undecodableReason(line_.page, settings_.replaceInvalid)};
        }
        std::string why = "the library loaded nothing";
        if (environment_->ui().messageCount() > messagesBefore) why = environment_->ui().lastMessage();
        throw Failure{name + why};
    }

    if (host_->docUtil().getLoadCharsetGuessedFromText() && !line_.settings.inputCharset) {
        MappedFile file;
        if (file.open(zynFromNativePath(line_.page).GetString()) == 0)
            guess_ = CharsetGuess(host_->foundCharset(), true, file.getData(), file.getSize());
    }
    // The bytes must read cleanly in the charset the load settled on: characters that came
    // out as U+FFFD would be written back as that character, the page's bytes lost. The
    // load's text went into the tree as it was made; the page is read as text once more
    // only where the text is wanted: bytes to report, or a change made on opening to list.
    const int charset = host_->foundCharset();
    bool asRead = charset == CodeConv::CHARSET_EMPTY;
    if (asRead) {
        readConverter_.reset();
    } else if (readConverter_ && readConverter_->GetCharset() == charset && readConverter_->GetLength() > 0) {
        // The load kept the text it read the page as (ill-formed bytes to report, or a
        // charset whose bytes cannot tell): it is taken as it is.
        readText_ = std::u16string_view(readConverter_->GetText(), readConverter_->GetLength());
        ZynFileStatus status;
        readLength_ = zyn_stat(zynFromNativePath(line_.page).GetString(), &status) ? std::size_t(status.size) : 0;
    } else if (!readConverter_ || readConverter_->GetCharset() != charset || readConverter_->GetInvalidCount() > 0) {
        // Settled on a charset the load did not read the page in, or bytes to report.
        readAgain(charset);
    } else {
        // A page saved first, as it was opened, is checked by that save, which compares the
        // bytes it writes with the file's: the page is written once, not for the check and
        // then again. The rest of the opening's report waits for it.
        if (saveTellsReadBack(charset)) checkFile_.reset(std::fopen(line_.page.c_str(), "rb"));
        stepsAtOpen_ = document()->getUndoStepCount();
        if (checkFile_) {
            // What the commands before the save print follows the opening's report.
            if (!line_.steps.front().isSave()) out_.hold();
            return;
        }
        const ReadBack back = compareWithFile(document(), line_.page, charset, readWithBom_);
        if (back.verdict == ReadBack::SAME && !back.holdsNul) asRead = true;
        else readAgain(charset);
    }
    finishOpening(asRead);
}

bool Runner::saveTellsReadBack(int charset) const {
    const auto first = std::find_if(line_.steps.begin(), line_.steps.end(), [](const Step& s) { return s.isSave(); });
    if (first == line_.steps.end() || !(comparesBytes(charset) || comparesText(charset))) return false;
    for (auto step = line_.steps.begin(); step != first; ++step) {
        if (!step->command->places && !editsInPlace(*step->command)) return false;
    }
    const SaveRequest& save = first->save;
    // Written as the check writes the page: in the charset it was read in, with its line
    // ends and its byte-order mark, into the page's own folder (links stay as they are).
    const bool bom = save.bom == 1 || (save.bom == -1 && readWithBom_);
    const CString target = ZynGetLongPathName(save.path.GetString());
    return (save.charset == 0 || save.charset == charset) && host_->pageCharset() == charset &&
           save.newline == 0 && !save.replaceInvalid &&
           (!hasByteOrderMark(charset) || bom == readWithBom_) && !target.IsEmpty() &&
           !zynIsFolder(target.GetString()) && !is_different_dir(host_->pagePath().GetString(), target.GetString());
}

bool Runner::leavesCheckToSave(const Step& step) const {
    // An edit outside the undo log has no block to list, nor one for the check.
    const CommandRow& command = *step.command;
    return command.places || (editsInPlace(command) && document()->isRecordEnabled() &&
                              document()->getUndoStepCount() - stepsAtOpen_ < kHeldEdits);
}

bool Runner::holdEdit(HeldChange* change, int stepsBefore) {
    if (!change || change->was == change->now) {
        editHeld_ = true;
        return true;
    }
    // Its step joined one from before the opening: no look can part the two.
    if (document()->getUndoStepCount() == stepsBefore && stepsBefore <= stepsAtOpen_) return false;
    if (!change->holder ||
        !(change->whole ? held_.addWhole(document(), std::move(change->was), std::move(change->now))
                        : held_.add(document(), change->holder, change->prev, change->next, std::move(change->was),
                                    std::move(change->now))))
        return false;
    editHeld_ = true;
    return true;
}

void Runner::settleReadBack() {
    onOpenedPage([&] { settleAsItIs(); });
}

void Runner::settleAsItIs() {
    const ReadBack back = compareWithFile(document(), checkFile_.get(), host_->foundCharset(), readWithBom_);
    settledReadBack(back.verdict == ReadBack::SAME && !back.holdsNul);
}

void Runner::settledReadBack(bool same) {
    if (!same) readAgain(host_->foundCharset());
    checkFile_.reset();
    if (!same) {
        onOpenedPage([&] { finishOpening(false); });
        return;
    }
    // The report of a page that comes back as read looks at no page: the edits made since
    // are not undone and replayed for it.
    finishOpening(true);
    if (!lookingBack_) endHeldEdit();
}

void Runner::lookAtOpenedPage(const std::function<void()>& look) {
    // Every step since the opening is an edit the check waited with (or the save's HEAD
    // rewriting, in the open step).
    const int steps = document()->getUndoStepCount() - stepsAtOpen_;
    if (lookingBack_ || steps <= 0) {
        look();
        return;
    }
    lookingBack_ = true;
    struct Back {
        bool& looking;
        ~Back() { looking = false; }
    } back{lookingBack_};
    ZynUndoLog::lookBeforeSteps(document(), steps, look);
}

void Runner::onOpenedPage(const std::function<void()>& look) {
    // The steps are replayed after the look even when the look stops the run; the held
    // edits are let go of by the outermost look only.
    const bool nested = lookingBack_;
    std::exception_ptr stopped;
    lookAtOpenedPage([&] {
        try {
            look();
        } catch (...) {
            stopped = std::current_exception();
        }
    });
    if (!nested) endHeldEdit();
    if (stopped) std::rethrow_exception(stopped);
}

void Runner::endHeldEdit() {
    if (!editHeld_) return;
    editHeld_ = false;
    held_.clear();
    document()->closeUndoStep();
}

// A later META naming a charset zynedit does not read, which the reading did not follow (browsers
// follow the first) and saves keep as written: "; a later META declares Big5, ...".
std::string laterUnread(const ZynDeclaredCharset& declared) {
    for (std::size_t i = 1; i < declared.metas.size(); ++i) {
        const std::u16string& name = declared.metas[i];
        if (CodeConv::IsCharsetCode(CodeConv::CharsetName(name.c_str()))) continue;
        return "; a later META declares " + toUtf8(name) +
               ", which zynedit does not read and browsers do not follow after the first; it is kept as written";
    }
    return std::string();
}

std::string Runner::howRead(int charset) const {
    if (charset == CodeConv::CHARSET_EMPTY) return std::string();
    if (line_.settings.inputCharset) return " (as given)";
    // What the page declares, as the load read it before dressing its HEAD.
    const ZynDeclaredCharset& declared = host_->docUtil().getLoadDeclarations();
    if (charset == CodeConv::CHARSET_ASCII && declared.unread())
        return " (it declares " + toUtf8(declared.name()) + ", which zynedit does not read; its bytes are all ASCII)";
    // UTF-16 named by a page whose bytes are not UTF-16 is UTF-8, as browsers read it.
    const int named = declared.charset();
    if (!declared.bom && charset == CodeConv::CHARSET_UTF8 &&
        (named == CodeConv::CHARSET_UTF16LE || named == CodeConv::CHARSET_UTF16BE))
        return " (it declares " + toUtf8(declared.name()) +
               ", read as UTF-8 as browsers read it in bytes that are not UTF-16)";
    if (declared.charset() == charset) {
        if (declared.source() != ZynDeclaredCharset::BYTE_ORDER_MARK) return " (declared" + laterUnread(declared) + ")";
        // A mark that the page's own declaration names as well ("UTF-16" names either order).
        ZynDeclaredCharset written = declared;
        written.bom = 0;
        return written.any() && CodeConv::NamesCharset(written.name().c_str(), charset) ? " (declared)"
                                                                                          : " (byte-order mark)";
    }
    // Declarations that disagree: one that reads the page whole is followed.
    const std::vector<int> codes = declared.codes();
    if (std::find(codes.begin(), codes.end(), charset) != codes.end())
        return " (declared; it also declares " + toUtf8(declared.name()) + ", which does not read it)";
    if (declared.any()) return " (detected; it declares " + toUtf8(declared.name()) + ")";
    if (guess_.active()) return guess_.openingNote();
    return " (detected)";
}

void Runner::finishOpening(bool asRead) {
    // The lines of the commands run while the report waited come after it.
    const std::string held = out_.release();
    const std::string name = "cannot open '" + line_.page + "': ";
    const int charset = host_->foundCharset();
    // A NUL or two in a long page are kept as read and reported, as stray bytes are; more
    // are binary data, whatever charset the page was read in.
    std::size_t nuls = 0;
    std::vector<std::string> nulsAt;
    if (readText_.find(u'\0') != std::u16string_view::npos) {
        nulsAt = nulPlaces(readText_, kNulsListed, nuls);
        if (!CodeConv::FewIllFormed(static_cast<int>(std::min<std::size_t>(nuls, INT_MAX)), readLength_))
            throw Failure{name + "it holds binary data, not a page (" + std::to_string(nuls) + " NUL bytes)"};
    }
    // A few stray bytes that are not valid in the page's charset are kept as they are and
    // reported; a page with more is in another charset, or the reading kept none. Asked to,
    // the reading made each of any number of them U+FFFD.
    const int invalid = readConverter_ ? readConverter_->GetInvalidCount() : 0;
    const bool replacedOnReading = invalid > 0 && settings_.replaceInvalid;
    std::size_t kept = 0;
    std::vector<std::string> keptPlaces;
    if (replacedOnReading) keptPlaces = replacedPlaces(charset, kept);
    else if (invalid > 0) keptPlaces = illFormedPlaces(readText_, kIllFormedListed, kept);
    if (invalid > 0 && !replacedOnReading && (kept == 0 || !CodeConv::FewIllFormed(invalid, readLength_))) {
        const std::string what = zynSequencesAre(std::size_t(invalid)) + " not valid " + zynCharsetLabel(charset);
        refusedIllFormed_ = true;
        if (line_.settings.inputCharset)
            throw Failure{name + what + ": the page is not in " + zynCharsetLabel(charset) + " (" + kZynReplaceHint + ")"};
        const std::string declared = declaredInPage();
        std::string says;
        if (!declared.empty())
            says = charsetFromName(declared) == charset ? ", the charset it declares" : "; it declares " + declared;
        throw Failure{name + what + says + " (--input-charset can name another; " + kZynReplaceHint + ")"};
    }

    out_ << "  charset: " << zynCharsetLabel(charset) << howRead(charset)
         << ", newline: " << newlineLabel(host_->foundNewline()) << "\n";
    if (replacedOnReading) {
        out_ << "  ill-formed: " << zynSequencesAre(std::size_t(invalid)) << " not valid " << zynCharsetLabel(charset)
             << ", each read as U+FFFD (--replace-invalid)\n";
        for (const std::string& place : keptPlaces) out_ << "    " << place << "\n";
        if (kept > keptPlaces.size()) out_ << "    ... (" << kept - keptPlaces.size() << " more bytes)\n";
    } else if (kept > 0) {
        out_ << "  ill-formed: " << kept << (kept == 1 ? " byte is" : " bytes are") << " not valid "
             << zynCharsetLabel(charset) << ", kept as read (written back in " << zynCharsetLabel(charset)
             << "; in another charset only with --replace-invalid)\n";
        for (const std::string& place : keptPlaces) out_ << "    " << place << "\n";
        if (kept > keptPlaces.size()) out_ << "    ... (" << kept - keptPlaces.size() << " more)\n";
    }
    if (nuls > 0) {
        out_ << "  NUL: " << nuls << (nuls == 1 ? " NUL byte (0x00), kept as read\n" : " NUL bytes (0x00), kept as read\n");
        for (const std::string& place : nulsAt) out_ << "    " << place << "\n";
        if (nuls > nulsAt.size()) out_ << "    ... (" << nuls - nulsAt.size() << " more)\n";
    }
    const std::vector<std::string>& found = host_->errorsFound();
    if (found.empty()) {
        out_ << "  errors: none\n";
    } else {
        const int left = host_->errorsLeft();
        const int corrected = static_cast<int>(found.size()) > left ? static_cast<int>(found.size()) - left : 0;
        out_ << "  errors: " << found.size() << " found, " << corrected << " corrected\n";
        for (int i = 0; i < static_cast<int>(found.size()) && i < kErrorsListed; ++i)
            out_ << "    " << found[size_t(i)] << "\n";
        if (static_cast<int>(found.size()) > kErrorsListed)
            out_ << "    ... (" << found.size() - kErrorsListed << " more)\n";
    }
    if (asRead || writesAsRead()) {
        out_ << "  source: as read\n";
    } else {
        out_ << "  source: changed on opening (error correction, HEAD dressing)\n";
        printChange(readText_, source(), "  ");
    }
    // From here on the page is its tree: the text it was read as is let go.
    readText_ = std::u16string_view();
    readConverter_.reset();
    out_ << held;
}

std::vector<std::string> Runner::replacedPlaces(int charset, std::size_t& count) const {
    count = 0;
    MappedFile file;
    if (file.open(zynFromNativePath(line_.page).GetString()) != 0) return {};
    const char* bytes = file.getData();
    std::size_t size = file.getSize();
    std::size_t bom = 0;
    if (ZynCharsetDetector::bomCharset(bytes, size, &bom) == charset) {
        bytes += bom;
        size -= bom;
    }
    std::u16string text;
    int invalid = 0;
    if (!ZynCharsetCodec::decode(charset, bytes, size, text, &invalid, true, true)) return {};
    return illFormedPlaces(text, kIllFormedListed, count);
}

std::string Runner::declaredInPage() const {
    MappedFile file;
    if (file.open(zynFromNativePath(line_.page).GetString()) != 0) return {};
    return declaredName(file.getData(), file.getSize());
}

void Runner::readAgain(int charset) {
    readConverter_.reset();
    readText_ = std::u16string_view();
    MappedFile file;
    std::string held;
    const char* bytes = nullptr;
    if (checkFile_) {
        // The file as it was opened, even when a save has put another in its place since.
        if (std::fseek(checkFile_.get(), 0, SEEK_SET) != 0) return;
        char block[1 << 16];
        for (std::size_t got; (got = std::fread(block, 1, sizeof block, checkFile_.get())) > 0;) held.append(block, got);
        if (std::ferror(checkFile_.get())) return;
        bytes = held.data();
        readLength_ = held.size();
    } else {
        if (file.open(zynFromNativePath(line_.page).GetString()) != 0) return;
        bytes = file.getData();
        readLength_ = file.getSize();
    }
    auto converter = std::make_unique<CodeConv>();
    // Read as the page was loaded: the places of a character at two codes marked as the tree
    // writes them.
    converter->SetMarkCodePlaces(true);
    if (!converter->Import(bytes, readLength_, charset, false)) return;
    readConverter_ = std::move(converter);
    readText_ = std::u16string_view(readConverter_->GetText(), readConverter_->GetLength());
}

// ---- commands ---------------------------------------------------------------------------

void Runner::needSelection(const Step& step) const {
    const Document::Selection* selection = document()->getSingleSelection();
    if (!selection || selection->isCollapsed())
        throw Failure{step.name + ": no text is selected (use --select TEXT first)"};
}

void Runner::needPlace(const Step& step) const {
    if (document()->getNumOfSelections() == 0 && !document()->getLayoutCursor())
        throw Failure{step.name + ": no selection and no caret (use --select or --caret-before first)"};
}

template <typename Edit>
void Runner::edit(const Step& step, Edit&& change) {
    // A command on the selection or the caret is listed from the block that holds what it
    // changed (found from the changes the undo log recorded, and read as it stood before
    // from the log): a large page is not written out twice for it.
    const bool fromBlock = step.command->changesLocally && document()->isRecordEnabled();
    const bool keepsOrder = step.command->keepsTextOrder;
    // A small page is listed as a command the log does not hold is, from the whole page
    // before and after: the page the edit before left, when nothing changed it since.
    // Written whole, its few lines cost less than the look at the page before the edit and
    // the walks to the ends of the changed lines.
    std::u16string before;
    bool whole = !fromBlock || pageSize_ <= kListedWhole;
    const bool kept = whole && writtenAt_ == document()->getChangeCount();
    if (whole) {
        before = kept ? std::move(written_) : source();
        pageSize_ = before.size();
        if (fromBlock && pageSize_ > kListedWhole) {
            whole = false;
            before.clear();
        }
    }
    std::u16string textBefore;
    if (keepsOrder && whole) textBefore = kept && writtenText_ ? std::move(*writtenText_) : textOf(document());
    writtenAt_.reset();
    written_.clear();
    writtenText_.reset();
    const int stepsBefore = document()->getUndoStepCount();
    const unsigned long changesBefore = document()->getChangeCount();
    const bool indexed = index_.current(document());
    const std::string what = change();
    // The gathered text follows an edit the undo log's open step holds whole; after any
    // other it is gathered anew when next looked in. The looks at the page before the edit
    // below undo and replay it, leaving the page as it is now: the index settles after them.
    if (indexed && fromBlock) index_.follow(document(), changesBefore, openStepHolder(document()));
    else index_.drop();
    std::u16string after;
    std::u16string textAfter;
    std::vector<std::string> listing;
    bool listed = false;
    // What the first save's check is to allow for, and where it stands (see holdEdit).
    std::optional<HeldChange> held;
    if (fromBlock && !whole) {
        // The run of nodes the command changed, with the ends of its first and last lines:
        // what a line the size of the page costs is the listing's window, not the line.
        ChangedRun run = changedRun(document(), keepsOrder, 2 * kListingWidth);
        if (run.ok) {
            before = std::move(run.before);
            after = std::move(run.after);
            textBefore = std::move(run.textBefore);
            textAfter = std::move(run.textAfter);
            // The save's check allows for the run's change alone; the listing shows its lines.
            if (run.inPage && checkFile_) {
                held = HeldChange{run.holder, nullptr, nullptr, {}, {}};
                if (run.holder && run.from > 0) held->prev = run.holder->getChildNode(run.from - 1);
                if (run.holder && run.to < run.holder->getChildLength()) held->next = run.holder->getChildNode(run.to);
            }
            if (before != after) {
                // The lines before and after, in one text.
                std::u16string lines;
                lines.reserve(2 * (run.lead.size() + run.trail.size()) + before.size() + after.size());
                lines.append(run.lead).append(before).append(run.trail);
                const std::size_t middle = lines.size();
                lines.append(run.lead).append(after).append(run.trail);
                const std::u16string_view both(lines);
                listing = describeChange(both.substr(0, middle), both.substr(middle), run.leadCut, run.trailCut, listed,
                                         kListingLines, kListingWidth);
            }
        }
        if (!run.ok || (before != after && !listed)) {
            std::vector<Node*> changed;
            document()->getOpenStepNodes(changed);
            const ChangedLines lines = changedLines(document(), changed);
            if (Node* block = lines.block) {
                std::u16string blockBefore, blockAfter;
                blockAfter = block->getSource();
                if (keepsOrder && !run.ok) textAfter = textOf(block);
                document()->lookBeforeOpenStep([&] {
                    blockBefore = block->getSource();
                    if (keepsOrder && !run.ok) textBefore = textOf(block);
                });
                if (!run.ok) {
                    before = blockBefore;
                    after = blockAfter;
                    if (checkFile_)
                        held = HeldChange{block->getParentNode(), block->getPreviousSibling(), block->getNextSibling(), {}, {}};
                }
                if (blockBefore != blockAfter) {
                    listing = describeChange(lines.lead + blockBefore + lines.trail, lines.lead + blockAfter + lines.trail,
                                             kListingLines, kListingWidth);
                    listed = true;
                }
            }
        }
    } else {
        after = source();
        pageSize_ = after.size();
        if (keepsOrder) textAfter = textOf(document());
        // The save's check takes the page as opened and as it is now, both written whole.
        if (fromBlock && checkFile_) held = HeldChange{document(), nullptr, nullptr, {}, {}, true};
    }
    const unsigned long changesAfter = document()->getChangeCount();
    document()->closeUndoStep();
    const bool changed = before != after;
    // Characters beyond ASCII the edit put in (typed, or written by a command): what the
    // charset the page was read in makes of them decides whether a browser reads them.
    const std::u32string added = changed ? addedBeyondAscii(before, after) : std::u32string();
    // The change the check is to allow for: the texts themselves once nothing below needs them.
    if (held) {
        if (listed) {
            held->was = std::move(before);
            held->now = std::move(after);
        } else {
            held->was = before;
            held->now = after;
        }
    }
    // The first save's check allows for this edit (leavesCheckToSave), or the check is made
    // now, looking at the page as it was opened past the edits' steps.
    if (checkFile_ && fromBlock && !holdEdit(held ? &*held : nullptr, stepsBefore)) {
        index_.drop();
        settleReadBack();
    }
    index_.settle(document());
    // A page whose text a formatting command moved is never written.
    if (keepsOrder && textBefore != textAfter)
        throw Failure{step.name + ": the command would change the order of the page's text; nothing is written"};
    if (!added.empty()) {
        // Written in a charset that is only a guess, new text may be bytes no charset reads
        // together with the page's own; in one its bytes told, the save declares it.
        if (guess_.active())
            throw Failure{step.name + ": it would write " + quoted(utf16Of(added), 20) + " in " +
                          zynCharsetLabel(guess_.charset()) + ", but " + guess_.refusal()};
        newTextBeyondAscii_ = true;
    }
    if (!changed) {
        out_ << step.name << ": no change\n";
        keepWritten(whole, changesAfter, after, keepsOrder ? &textAfter : nullptr);
        return;
    }
    host_->setModifiedFlag(true);
    host_->updateAllViews(nullptr, VIEWHINT_EDIT | VIEWHINT_CONTENT, nullptr);
    out_ << step.name << ": " << (what.empty() ? "changed" : what) << "\n";
    if (listed) {
        for (const std::string& line : listing) out_ << line << "\n";
    } else {
        printChange(before, after, "");
    }
    keepWritten(whole, changesAfter, after, keepsOrder ? &textAfter : nullptr);
}

void Runner::keepWritten(bool whole, unsigned long changes, std::u16string& page, std::u16string* text) {
    // Kept for the next edit only while the page is still as the edit left it (a check made
    // at once looks before the edit and back, which counts as changes), and only a page small
    // enough to be listed whole: a large one is not held through the steps that follow.
    if (!whole || page.size() > kListedWhole || document()->getChangeCount() != changes) return;
    written_ = std::move(page);
    writtenAt_ = changes;
    if (text) writtenText_ = std::move(*text);
}

void Runner::refuseGuessedSave(const Step& step) const {
    const int charset = step.save.charset;
    if (charset && charset != guess_.charset())
        throw Failure{step.name + ": writing the page in " + zynCharsetLabel(charset) +
                      " would convert the text read in " + zynCharsetLabel(guess_.charset()) + ", but " +
                      guess_.refusal()};
    if (line_.settings.charsetMeta)
        throw Failure{step.name + ": --charset-meta would declare " + zynCharsetLabel(guess_.charset()) +
                      " in a Content-Type META, but " + guess_.refusal()};
}

Failure Runner::saveFailure(const Step& step, const SaveResult& result) const {
    // Text the guessed charset cannot hold is written in no other: that would convert the
    // rest of the page's text, read in the guess.
    if (guess_.active() && result.failure == zyndoc::PageSaveResult::UNMAPPABLE)
        return Failure{step.name + ": " + result.problem + ", and " + guess_.refusal()};
    return Failure{step.name + ": " + result.error};
}

void Runner::save(const Step& step) {
    if (guess_.active()) refuseGuessedSave(step);
    // The save's memory is the run's largest: the gathered text is not held through it.
    index_.drop();
    SaveResult result;
    const CString target = ZynGetLongPathName(step.save.path.GetString());
    // Written under another name, the page's links to its own file follow it: they are
    // rewritten below, so the save can no longer tell whether the page reads back as read.
    const bool renamed = !target.IsEmpty() && !zynIsFolder(target.GetString()) &&
                         ZOZUtil::CompareURLs(ZOZUtil::PCPathtoURL(target), host_->pageUrl()) != 0;
    const bool selfLinks = renamed && zynLinksToItself(*host_);
    if (selfLinks && checkFile_) settleReadBack();
    // The held edits as the check takes them; a place that cannot be written on its own
    // leaves the page to be checked first, on its own.
    std::vector<KnownEdit> edits;
    if (checkFile_ && editHeld_ &&
        !held_.knownEdits(document(), [&](const std::function<void()>& look) { lookAtOpenedPage(look); }, edits))
        settleReadBack();
    if (checkFile_) {
        // The first save tells whether the page comes back as read (saveTellsReadBack).
        SaveCheck check;
        check.file = checkFile_.get();
        if (editHeld_) check.edits = &edits;
        check.changed = [&] {
            // Its HEAD rewriting changed the page: the check looks at the page as opened,
            // before the rewriting (when it is recorded) and the held edits.
            if (document()->isRecordEnabled()) lookAtOpenedPage([&] { settleAsItIs(); });
            else settleAsItIs();
        };
        SaveRequest request = step.save;
        request.check = &check;
        request.newTextBeyondAscii = newTextBeyondAscii_;
        lendWritten(request);
        const bool saved = savePage(*host_, request, readWithBom_, result);
        if (checkFile_) {
            if (check.compared) settledReadBack(check.same);
            else settleReadBack();
        }
        endHeldEdit();
        if (saved) {
            printSaved(step, result, false, ZynLinkReport());
            return;
        }
        // The check stopped the save at a U+0000 the page's text does not hold: saved as any.
        if (!check.holdsNul) throw saveFailure(step, result);
        result = SaveResult();
    }
    const bool moves = !target.IsEmpty() && !zynIsFolder(target.GetString()) &&
                       is_different_dir(host_->pagePath().GetString(), target.GetString());
    ZynLinkReport links;
    if (moves) {
        // The page, its rewritten links and the files copied for it land together, inside
        // the site's folder and the destination's, or nothing changes.
        ZynFileRun run({host_->getmysif()->getFolder(), getBasePath(target.GetString())});
        bool saved = false;
        {
            ZynFileRunScope scope(run);
            zynRewriteLinksFor(*host_, target, step.save.copyFiles, links, step.save.charset);
            SaveRequest request = step.save;
            request.newTextBeyondAscii = newTextBeyondAscii_;
            saved = savePage(*host_, request, readWithBom_, result);
        }
        if (!saved) {
            run.discard();
            throw saveFailure(step, result);
        }
        if (!run.commit()) {
            std::string why = "the files could not be put in place";
            if (!run.refused().empty()) why = "'" + run.refused().front().toUtf8() + "' lies outside the site and the destination";
            throw Failure{step.name + ": nothing written: " + why};
        }
        for (const CString& made : run.created())
            if (ZynGetLongPathName(made.GetString()) != target) links.created.push_back(made.toUtf8());
        for (const auto& [path, what] : run.notKept()) {
            // Built by appending: gcc 12's optimiser warns falsely on "'" + a temporary string.
            std::string note = "'";
            note += path.toUtf8();
            note += "' was replaced without ";
            note += what.toUtf8();
            links.notes.push_back(std::move(note));
        }
        // Each file not copied, as a local path where it is one, with the reason.
        for (std::size_t i = 0; i < run.refused().size(); ++i) {
            const CString& refused = run.refused()[i];
            const CString local = Url::toLocalPath(refused);
            const CString why = run.whyRefused(i);
            links.refused.push_back((local.IsEmpty() ? refused : local).toUtf8() +
                                    (why.IsEmpty() ? std::string() : ": " + why.toUtf8()));
        }
        host_->moveTo(target);
    } else {
        if (selfLinks) {
            // In the same folder only the links to the page itself change.
            zynRewriteLinksForPlace(*host_, ZOZUtil::PCPathtoURL(target),
                                 [](const CString&) { return CString(); }, nullptr, step.save.charset);
        }
        SaveRequest request = step.save;
        request.newTextBeyondAscii = newTextBeyondAscii_;
        lendWritten(request);
        if (!savePage(*host_, request, readWithBom_, result)) throw saveFailure(step, result);
    }
    printSaved(step, result, moves, links);
}

void Runner::printSaved(const Step& step, const SaveResult& result, bool moves, const ZynLinkReport& links) {
    const int newline = step.save.newline;
    out_ << step.name << ": " << step.target << " (" << zynCharsetLabel(result.charset)
         << (result.bom ? " with a byte-order mark" : "") << ", "
         << (newline ? newlineLabel(newline) + " line ends" : std::string("line ends kept")) << ", "
         << result.bytes << " bytes)\n";
    for (const std::string& note : result.notes) out_ << "  " << note << "\n";
    // Latin-1's labels are read by browsers as windows-1252, whose bytes are the ones written
    // and whose name a declaration the save writes gives.
    const std::string& asked = step.save.charsetAsked;
    const std::string label = zynCharsetLabel(result.charset);
    if (!asked.empty() && result.charset == CodeConv::CHARSET_WINDOWS1252 && !sameNoCase(asked, label))
        out_ << "  note: " << asked << " is written as " << label
             << ", the charset browsers read for that label\n";
    if (moves) {
        out_ << "  links: " << links.links << " written for the new place";
        if (step.save.copyFiles) out_ << ", " << links.copies << (links.copies == 1 ? " file placed" : " files placed");
        out_ << "\n";
        for (const std::string& note : links.notes) out_ << "  note: " << note << "\n";
        for (const std::string& made : links.created) out_ << "  copied: " << made << "\n";
        for (const std::string& refused : links.refused) out_ << "  refused: " << refused << "\n";
        out_ << "  the page is now " << step.target << "\n";
    }
}

void Runner::runStep(const Step& step) {
    if (step.isSave()) {
        save(step);
        return;
    }
    const CommandRow& command = *step.command;
    if (command.needs == CommandNeeds::Selection) needSelection(step);
    if (command.needs == CommandNeeds::Place) needPlace(step);
    const CommandCall call{step, toolbox(), *host_, document(), gathersText() ? &index_ : nullptr};
    if (command.places) {
        const std::string where = command.call(call);
        // After the run's last look-up the gathered text is let go of: its memory is not held
        // through the edits and the save that follow.
        const Step* const end = line_.steps.data() + line_.steps.size();
        if (std::none_of(&step + 1, end, [](const Step& s) { return !s.isSave() && s.command->places; }))
            index_.drop();
        out_ << step.name << ": " << where << "\n";
        host_->updateAllViews(nullptr, VIEWHINT_CONTENT, nullptr);
        return;
    }
    if (!guess_.active()) {
        edit(step, [&] { return command.call(call); });
        return;
    }
    // Declaring the page in a charset, or writing it in one, acts on the guess.
    if (step.name == "dress-charset")
        throw Failure{step.name + ": it would declare " + zynCharsetLabel(step.number) +
                      " and write the page's text in it, but " + guess_.refusal()};
    edit(step, [&] {
        const std::u16string textBefore = textOf(document());
        const bool declaredBefore = zyndoc::pageDeclarations(document(), toolbox()).namesCharset();
        std::string what = command.call(call);
        const std::string lost = guess_.lostCharacters(textBefore, textOf(document()));
        if (!lost.empty()) throw Failure{step.name + ": " + lost};
        const ZynDeclaredCharset now = zyndoc::pageDeclarations(document(), toolbox());
        if (!declaredBefore && now.namesCharset())
            throw Failure{step.name + ": it would declare " + toUtf8(now.name()) + " in the page (" +
                          (now.source() == ZynDeclaredCharset::XML_DECLARATION ? "its XML declaration" : "a META") +
                          "), but " + guess_.refusal()};
        return what;
    });
}

int Runner::run() {
    if (line_.siteCommand()) return runSite();
    bool saved = false;
    readPage();
    try {
        openPage();
    } catch (const Failure&) {
        // Given after a save only, --replace-invalid is that save's, and the reading keeps the
        // page's ill-formed bytes for the saves that write them back. A page with more of them
        // than a few is not read keeping them, and no save could write them back: it is read
        // with each as U+FFFD, as with the option before the saves.
        if (!refusedIllFormed_ || !settings_.replaceInvalidLater) throw;
        refusedIllFormed_ = false;
        settings_.replaceInvalid = true;
        readConverter_.reset();
        readText_ = std::u16string_view();
        host_.reset();
        environment_.reset();
        openPage();
    }
    try {
        for (const Step& step : line_.steps) {
            if (checkFile_ && !step.isSave() && !leavesCheckToSave(step)) settleReadBack();
            runStep(step);
            saved = saved || step.isSave();
        }
    } catch (const Failure&) {
        // A command that stops the run before the save comes after the opening's report.
        if (checkFile_) settleReadBack();
        throw;
    }
    if (checkFile_) settleReadBack();
    endHeldEdit();
    if (!saved) out_ << "not saved (no --save or --save-as given)\n";
    return kExitOk;
}

int Runner::runSite() {
    environment_ = std::make_unique<CliEnvironment>(line_.settings, out_);
    if (!environment_->resourceProblem().empty())
        throw Failure{"cannot load the resource file " + environment_->resourceProblem()};
    // The paths are the file system's bytes, kept as they are whether or not they are UTF-8.
    const CString site = zynFromNativePath(line_.site);
    ZynSiteRunReport report;
    bool done = false;
    // A signal that ends the program waits for the run to take away what it made (run() lets
    // it through once the report is out); the run asks between its steps whether one came.
    holdEndingSignals();
    ZynSiteRunHost host;
    host.stopSignal = heldEndingSignal;
    host.undeclaredCharset = line_.settings.inputCharset;
    if (!line_.moveFrom.empty()) {
        out_ << "move: " << line_.moveFrom << " to " << line_.moveTo << " in " << line_.site << "\n";
        done = zynMoveSiteFolder(site, zynFromNativePath(line_.moveFrom), zynFromNativePath(line_.moveTo), report, host);
    } else {
        out_ << "copy-site: " << line_.site << " to " << line_.copySiteTo << "\n";
        done = zynCopySite(site, zynFromNativePath(line_.copySiteTo), report, host);
    }
    for (const std::string& line : zynSiteRunLines(report, done)) out_ << line << "\n";
    if (!done) throw Failure{(line_.moveFrom.empty() ? "copy-site: " : "move: ") + zynSiteRunFailure(report)};
    return report.allChecked() ? kExitOk : kExitUnchecked;
}

}  // namespace

int run(const std::vector<std::string>& args, CliOutput& out, CliOutput& err, bool exiting) {
    try {
        CommandLine line;
        std::string error;
        if (!parseCommandLine(args, line, error)) {
            err << "zynedit: " << error << " (see --help)\n";
            return kExitUsage;
        }
        if (line.help) {
            printHelp(out);
            return kExitOk;
        }
        if (line.version) {
            printVersion(out);
            return kExitOk;
        }
        Runner runner(line, out, exiting);
        // A signal held back during a site run ends the program once all is said.
        const auto endHeldSignal = [&] {
            if (heldEndingSignal() == 0) return;
            out.flush();
            err.flush();
            releaseEndingSignals();
        };
        try {
            const int status = runner.run();
            // What was done is only done for the user who can read it: a report that could not
            // be written whole (a full disk under a redirection) fails the run's status.
            out.flush();
            if (const int error = out.writeError()) {
                err << "zynedit: the report could not be written to the standard output (" << zynFileErrorText(error)
                    << "); what it reports was done\n";
                endHeldSignal();
                return kExitFailed;
            }
            endHeldSignal();
            return status;
        } catch (const Failure& failure) {
            out.flush();
            err << "zynedit: " << failure.reason << "\n";
            endHeldSignal();
            return kExitFailed;
        }
    } catch (const std::exception& e) {
        err << "zynedit: internal error: " << e.what() << "\n";
    } catch (...) {
        err << "zynedit: internal error\n";
    }
    return kExitFailed;
}

}  // namespace zynedit
