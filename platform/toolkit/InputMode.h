// The input modes of a page: how the editor lays out what the user inserts.
#pragma once

namespace InputMode {

enum DocInputMode : int {
    DOCINPUTMODE_UNDEFINED = 0,
    DOCINPUTMODE_STANDARD = 1,    // content flows in the page
    DOCINPUTMODE_FREELAYOUT = 2,  // content is placed in positioned layers
};

// The input mode a new page gets: CInputModeEngineer::newFileMode when that is 1 or 2,
// else the user's choice in the toolkit's input-mode dialog (run through the installed UI
// handler as a "toolkit" dialog of kNewFileModeDialog, answering "mode" = "1" or "2").
// Undefined (0) when the user made no choice or there is no engineer to ask with.
// While a DelaySetNewFileModeController lives, the user is not asked: the answer is
// newFileMode when that is 1 or 2, else undefined.
constexpr int kNewFileModeDialog = 1101;
DocInputMode queryNewFileMode();

// Keeps queryNewFileMode from asking the user while it lives (pages opened in the
// background, for a thumbnail or to read their files: the host asks when it shows them).
// Instances nest.
class DelaySetNewFileModeController {
public:
    DelaySetNewFileModeController();
    ~DelaySetNewFileModeController();
    DelaySetNewFileModeController(const DelaySetNewFileModeController&) = delete;
    DelaySetNewFileModeController& operator=(const DelaySetNewFileModeController&) = delete;
    static bool isActive();
};

}  // namespace InputMode
