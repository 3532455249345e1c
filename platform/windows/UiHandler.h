// Message boxes and modal dialogs, headless. Nothing is shown: every box and every dialog
// that the library only runs and reads back is handed to the handler that the host (or a
// test) installs. Without a handler a message box answers its default button and a dialog
// answers IDCANCEL.
#pragma once

#include "platform/windows/Arrays.h"
#include "platform/windows/CString.h"

#include <map>

class CWnd;

struct ZynMessageBoxRequest {
    UINT id = 0;        // string resource id, 0 when the box was asked by text
    CString text;       // the text shown (the resource text for a box asked by id)
    UINT type = 0;      // MB_* buttons, icon and default button
    int helpId = 0;
};

// A modal dialog that the library runs and whose results it only reads back.
struct ZynDialogRequest {
    CString kind;                           // e.g. "toolkit", "file-open", "file-save", a class name
    int number = 0;                         // template or feature number where there is one
    std::map<CString, CString> in;          // what the caller hands the dialog
    std::map<CString, CString> out;         // what the handler answers (read by the caller)
    CWnd* parent = nullptr;
};

class ZynUiHandler {
public:
    virtual ~ZynUiHandler() = default;
    virtual int onMessageBox(const ZynMessageBoxRequest& request) = 0;
    virtual int onDialog(ZynDialogRequest& request) = 0;
    // Something the host should know of that asks nothing of the user (its wiring is
    // incomplete, say): one sentence. By default written to the standard error as
    // "zynedit: <text>".
    virtual void onWarning(const CString& text);
};

namespace ZynUi {
// The installed handler (not owned), or null.
ZynUiHandler* handler();
void setHandler(ZynUiHandler* handler);
// The default button of a message-box type (IDOK, IDYES, ...).
int defaultButton(UINT type);
int messageBox(const ZynMessageBoxRequest& request);
int runDialog(ZynDialogRequest& request);
// Hands a warning to the installed handler; without one it goes to the standard error.
void warning(const CString& text);
// True the first time `key` is given since the process began or its state was last reset
// (ZynProcessState): a fault met again and again is warned of once.
bool firstWarningOf(const std::u16string& key);
}  // namespace ZynUi

// The class library's message boxes: by text, or by string id of the host's resources.
int AfxMessageBox(const char16_t* text, UINT type = MB_OK, UINT helpId = 0);
int AfxMessageBox(UINT id, UINT type = MB_OK, UINT helpId = static_cast<UINT>(-1));

// A handler that records every box and dialog and answers from a queue of scripted
// answers; when the queue is empty it answers the default button (boxes) or the fallback
// (dialogs). Hosts use it for unattended runs, tests to check what the user was asked.
class ZynScriptedUiHandler : public ZynUiHandler {
public:
    int onMessageBox(const ZynMessageBoxRequest& request) override;
    int onDialog(ZynDialogRequest& request) override;
    void onWarning(const CString& text) override { warnings_.Add(text); }

    // Answers for the next boxes, in order.
    void queueAnswer(int answer) { boxAnswers_.Add(answer); }
    // Answer and results for the next dialogs, in order.
    void queueDialog(int result, const std::map<CString, CString>& out = {});
    void setDialogFallback(int result) { dialogFallback_ = result; }

    const CArray<ZynMessageBoxRequest>& boxes() const { return boxes_; }
    const CArray<ZynDialogRequest>& dialogs() const { return dialogs_; }
    const CStringArray& warnings() const { return warnings_; }
    void clear();

private:
    CArray<ZynMessageBoxRequest> boxes_;
    CArray<ZynDialogRequest> dialogs_;
    CStringArray warnings_;
    CArray<int> boxAnswers_;
    struct DialogAnswer {
        int result = IDCANCEL;
        std::map<CString, CString> out;
    };
    CArray<DialogAnswer> dialogAnswers_;
    int dialogFallback_ = IDCANCEL;
};
