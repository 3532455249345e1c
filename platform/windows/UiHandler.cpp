/*
 * Routes message boxes, modal dialogs and warnings to one installed handler, and supplies fixed
 * answers when there is none. AfxMessageBox packs its arguments into a request and passes it to
 * ZynUi::messageBox, which asks the handler or falls back on the default button. The scripted
 * handler records what it was asked and takes its answers from the front of two queues. Warnings
 * that should appear once are filtered by a locked set of keys, which a process state reset
 * empties.
 */
#include "platform/windows/UiHandler.h"

#include "platform/windows/ProcessState.h"
#include "platform/windows/Resources.h"

#include <cstdio>
#include <mutex>
#include <set>
#include <string>

namespace {
// Not owned: an installed handler must stay alive until setHandler puts another, or null, in its
// place.
ZynUiHandler* g_handler = nullptr;

struct WarnedKeys {
    std::mutex lock;
    std::set<std::u16string> keys;
};

WarnedKeys& warnedKeys() {
    static WarnedKeys w;
    return w;
}

void forgetWarnedKeys() {
    WarnedKeys& w = warnedKeys();
    std::lock_guard<std::mutex> hold(w.lock);
    w.keys.clear();
}

void writeWarning(const CString& text) {
    const std::string line = "zynedit: " + text.toUtf8() + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
}
}  // namespace

ZynUiHandler* ZynUi::handler() { return g_handler; }

void ZynUi::setHandler(ZynUiHandler* h) { g_handler = h; }

int ZynUi::defaultButton(UINT type) {
    // Rows follow the MB_ type and columns the default button; short rows repeat their last
    // button. MB_YESNOCANCEL | MB_DEFBUTTON2 is 0x103, so row 3, column 1: IDNO.
    static const int buttons[][3] = {
        {IDOK, IDOK, IDOK},             // MB_OK
        {IDOK, IDCANCEL, IDCANCEL},     // MB_OKCANCEL
        {IDABORT, IDRETRY, IDIGNORE},   // MB_ABORTRETRYIGNORE
        {IDYES, IDNO, IDCANCEL},        // MB_YESNOCANCEL
        {IDYES, IDNO, IDNO},            // MB_YESNO
        {IDRETRY, IDCANCEL, IDCANCEL},  // MB_RETRYCANCEL
    };
    UINT kind = type & MB_TYPEMASK;
    // Kinds beyond the table count as MB_OK, and below a fourth default button counts as the
    // first, which keeps both indexes in range.
    if (kind > 5) kind = 0;
    UINT which = (type & MB_DEFMASK) >> 8;
    if (which > 2) which = 0;
    return buttons[kind][which];
}

int ZynUi::messageBox(const ZynMessageBoxRequest& request) {
    if (g_handler) return g_handler->onMessageBox(request);
    return defaultButton(request.type);
}

int ZynUi::runDialog(ZynDialogRequest& request) {
    if (g_handler) return g_handler->onDialog(request);
    return IDCANCEL;
}

void ZynUiHandler::onWarning(const CString& text) { writeWarning(text); }

bool ZynUi::firstWarningOf(const std::u16string& key) {
    {
        WarnedKeys& w = warnedKeys();
        std::lock_guard<std::mutex> hold(w.lock);
        if (!w.keys.insert(key).second) return false;
    }
    // Done after the lock is released, since forgetWarnedKeys takes the same mutex and that mutex
    // is not recursive.
    ZynProcessState::registerReset(&forgetWarnedKeys);
    return true;
}

void ZynUi::warning(const CString& text) {
    if (g_handler) g_handler->onWarning(text);
    else writeWarning(text);
}

int AfxMessageBox(const char16_t* text, UINT type, UINT helpId) {
    ZynMessageBoxRequest r;
    r.text = text;
    r.type = type;
    r.helpId = static_cast<int>(helpId);
    return ZynUi::messageBox(r);
}

int AfxMessageBox(UINT id, UINT type, UINT helpId) {
    ZynMessageBoxRequest r;
    // An unknown id is warned of, but the box is still asked.
    if (!ZynResources::findString(id)) {
        CString what, consequence;
        what.Format(u"string %u", id);
        consequence.Format(u"message %u shows as #%u", id, id);
        ZynResources::warnOfMissing(what, consequence);
    }
    r.id = id;
    r.text = ZynResources::getString(id);
    r.type = type;
    r.helpId = static_cast<int>(helpId);
    return ZynUi::messageBox(r);
}

int ZynScriptedUiHandler::onMessageBox(const ZynMessageBoxRequest& request) {
    boxes_.Add(request);
    if (!boxAnswers_.IsEmpty()) {
        int answer = boxAnswers_[0];
        boxAnswers_.RemoveAt(0);
        return answer;
    }
    return ZynUi::defaultButton(request.type);
}

void ZynScriptedUiHandler::queueDialog(int result, const std::map<CString, CString>& out) {
    dialogAnswers_.Add(DialogAnswer{result, out});
}

int ZynScriptedUiHandler::onDialog(ZynDialogRequest& request) {
    int result = dialogFallback_;
    if (!dialogAnswers_.IsEmpty()) {
        result = dialogAnswers_[0].result;
        for (const auto& [k, v] : dialogAnswers_[0].out) request.out[k] = v;
        dialogAnswers_.RemoveAt(0);
    }
    // Recorded after the answers are merged in, so dialogs() shows out as the caller will read it.
    dialogs_.Add(request);
    return result;
}

// The dialog fallback is not reset here.
void ZynScriptedUiHandler::clear() {
    boxes_.RemoveAll();
    dialogs_.RemoveAll();
    warnings_.RemoveAll();
    boxAnswers_.RemoveAll();
    dialogAnswers_.RemoveAll();
}
