// The toolkit's small user-interface helpers: the application's icons by resource id, and
// its message boxes (by text or by the host's string id), which go to the installed UI
// handler like every box.
#pragma once

#include "platform/windows/CString.h"
#include "platform/windows/Handles.h"
#include "platform/windows/ZynTypes.h"

namespace zyn {

// The application's icon of that id, meant to be shown at width x height pixels (0: its
// own size); null when its resources have none.
HICON loadIcon(UINT id, int width = 0, int height = 0);

// A message box with the text; helpId -1 for none. Answers the button chosen.
int afxMessageBox(const CString& text, UINT type, int helpId);
// A message box with the host's string of that id.
int afxMessageBox(UINT id, UINT type, int helpId);

}  // namespace zyn
