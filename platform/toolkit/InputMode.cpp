#include "platform/toolkit/InputMode.h"

#include "platform/toolkit/Engineers.h"
#include "platform/windows/WideNumbers.h"

namespace InputMode {

DocInputMode queryNewFileMode() {
    CInputModeEngineer* engineer = CInputModeEngineer::getInstance();
    if (!engineer) return DOCINPUTMODE_UNDEFINED;
    if (engineer->newFileMode == DOCINPUTMODE_STANDARD || engineer->newFileMode == DOCINPUTMODE_FREELAYOUT)
        return static_cast<DocInputMode>(engineer->newFileMode);
    CZynTktDialogEngineer* dialogs = CZynTktDialogEngineer::getInstance();
    if (!dialogs) return DOCINPUTMODE_UNDEFINED;
    std::map<CString, CString> out;
    if (dialogs->runDialog(kNewFileModeDialog, {}, out) != IDOK) return DOCINPUTMODE_UNDEFINED;
    auto it = out.find(CString(u"mode"));
    const int mode = it == out.end() ? 0 : _wtoi(it->second.GetString());
    return (mode == DOCINPUTMODE_STANDARD || mode == DOCINPUTMODE_FREELAYOUT) ? static_cast<DocInputMode>(mode)
                                                                               : DOCINPUTMODE_UNDEFINED;
}

}  // namespace InputMode
