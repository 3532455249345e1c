// Message boxes and dialogs of the command-line host.
#include "tools/CliUi.h"

#include "tools/CliText.h"

#include <algorithm>
#include <cctype>

namespace zynedit {

namespace {

// A box's text on one line: line ends and tabs become single spaces.
std::string oneLine(const CString& text) {
    std::u16string flat;
    // A break is only noted here and written before the next ordinary character, so a run of them
    // gives one space and those at either end give none: "\r\nSave\r\n\tnow\n" becomes "Save now".
    // Spaces already in the text are kept.
    bool blank = false;
    for (char16_t c : text.str()) {
        if (c == u'\r' || c == u'\n' || c == u'\t') {
            blank = true;
            continue;
        }
        if (blank && !flat.empty()) flat += u' ';
        blank = false;
        flat += c;
    }
    return toUtf8(flat);
}

const char* answerName(int answer) {
    switch (answer) {
    case IDOK: return "OK";
    case IDCANCEL: return "Cancel";
    case IDABORT: return "Abort";
    case IDRETRY: return "Retry";
    case IDIGNORE: return "Ignore";
    case IDYES: return "Yes";
    case IDNO: return "No";
    default: return "?";
    }
}

}  // namespace

int CliUiHandler::onMessageBox(const ZynMessageBoxRequest& request) {
    ++count_;
    lastId_ = request.id;
    lastMessage_ = oneLine(request.text);
    // The default button stands when the queue is empty; otherwise this box uses up the front
    // answer, so answers are given in the order they were queued.
    int answer = ZynUi::defaultButton(request.type);
    if (!answers_.empty()) {
        answer = answers_.front();
        answers_.pop_front();
    }
    out_ << "message: " << lastMessage_;
    // A box with a choice says which answer it got.
    if ((request.type & 0xF) != MB_OK) out_ << " [" << answerName(answer) << "]";
    out_ << "\n";
    return answer;
}

int CliUiHandler::onDialog(ZynDialogRequest& request) {
    // The request is left unchanged and no queued answer is spent, so the queue stays in step with
    // the message boxes alone.
    out_ << "dialog: " << request.kind.toUtf8();
    if (request.number != 0) out_ << " " << request.number;
    out_ << " [Cancel]\n";
    return IDCANCEL;
}

void CliUiHandler::onWarning(const CString& text) { out_ << "warning: " << oneLine(text) << "\n"; }

int CliUiHandler::answerFromName(std::string_view name) {
    std::string folded(name);
    // The lambda takes an unsigned char because std::tolower is undefined for the negative values
    // a plain char can hold.
    std::transform(folded.begin(), folded.end(), folded.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    if (folded == "yes") return IDYES;
    if (folded == "no") return IDNO;
    if (folded == "ok") return IDOK;
    if (folded == "cancel") return IDCANCEL;
    if (folded == "retry") return IDRETRY;
    if (folded == "ignore") return IDIGNORE;
    if (folded == "abort") return IDABORT;
    // None of the button ids above is 0, so parseCommandLine can take 0 as an unknown word.
    return 0;
}

}  // namespace zynedit
