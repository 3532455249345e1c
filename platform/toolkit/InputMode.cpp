/*
 * Settles the input mode of a new file: the engineer's setting if it names a mode, else the user's
 * choice in a dialog. Living controller objects are counted, and while there is one the dialog is
 * held back and the mode stays undefined.
 */
#include "platform/toolkit/InputMode.h"

#include "platform/toolkit/Engineers.h"
#include "platform/windows/ProcessState.h"
#include "platform/windows/WideNumbers.h"

namespace InputMode {

namespace {

int& delayDepth() {
    static int depth = 0;
    return depth;
}

void resetDelayDepth() { delayDepth() = 0; }

}  // namespace

DelaySetNewFileModeController::DelaySetNewFileModeController() {
    ZynProcessState::registerReset(&resetDelayDepth);
    ++delayDepth();
}

DelaySetNewFileModeController::~DelaySetNewFileModeController() {
    // A reset can zero the count while a controller is alive; the test keeps it from going
    // negative.
    if (delayDepth() > 0) --delayDepth();
}

bool DelaySetNewFileModeController::isActive() { return delayDepth() > 0; }

DocInputMode queryNewFileMode() {
    CInputModeEngineer* engineer = CInputModeEngineer::getInstance();
    if (!engineer) return DOCINPUTMODE_UNDEFINED;
    if (engineer->newFileMode == DOCINPUTMODE_STANDARD || engineer->newFileMode == DOCINPUTMODE_FREELAYOUT)
        return static_cast<DocInputMode>(engineer->newFileMode);
    // Comes after the setting, so a configured mode is answered even during a delay.
    if (DelaySetNewFileModeController::isActive()) return DOCINPUTMODE_UNDEFINED;
    CZynTktDialogEngineer* dialogs = CZynTktDialogEngineer::getInstance();
    if (!dialogs) return DOCINPUTMODE_UNDEFINED;
    std::map<CString, CString> out;
    if (dialogs->runDialog(kNewFileModeDialog, {}, out) != IDOK) return DOCINPUTMODE_UNDEFINED;
    auto it = out.find(CString(u"mode"));
    // A missing or non-numeric answer becomes 0 and passes through the same check as others.
    const int mode = it == out.end() ? 0 : _wtoi(it->second.GetString());
    return (mode == DOCINPUTMODE_STANDARD || mode == DOCINPUTMODE_FREELAYOUT) ? static_cast<DocInputMode>(mode)
                                                                               : DOCINPUTMODE_UNDEFINED;
}

}  // namespace InputMode
