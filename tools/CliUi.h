// The command-line host's answer to the library's message boxes and dialogs: nothing waits
// for a person. Each box is printed as one plain line ("message: ...") and answered with
// the next scripted answer given on the command line, or else with its default button.
// Dialogs are printed the same way and cancelled, warnings too.
#pragma once

#include "platform/windows/UiHandler.h"

#include <deque>
#include "tools/CliOutput.h"
#include <string>

namespace zynedit {

class CliUiHandler : public ZynUiHandler {
public:
    explicit CliUiHandler(CliOutput& out) : out_(out) {}

    int onMessageBox(const ZynMessageBoxRequest& request) override;
    int onDialog(ZynDialogRequest& request) override;
    // Printed as "warning: ..." (a service the program did not install, say).
    void onWarning(const CString& text) override;

    // Queues the answer (IDOK, IDYES, ...) of the next box.
    void queueAnswer(int answer) { answers_.push_back(answer); }
    // The text of the last box shown (one line), empty when none was.
    const std::string& lastMessage() const { return lastMessage_; }
    int messageCount() const { return count_; }
    // The id (host string) of the last box shown by id, 0 otherwise.
    UINT lastMessageId() const { return lastId_; }

    // The answer of a command-line word ("yes", "no", "ok", "cancel", "retry", "ignore",
    // "abort"); 0 for any other word.
    static int answerFromName(std::string_view name);

private:
    CliOutput& out_;
    std::deque<int> answers_;
    std::string lastMessage_;
    UINT lastId_ = 0;
    int count_ = 0;
};

}  // namespace zynedit
