// The application's cursors by resource id, and the system's standard ones.
#pragma once

#include "platform/windows/Handles.h"
#include "platform/windows/ZynTypes.h"

namespace zyn {

// The application's cursor of that id, null when its resources have none.
HCURSOR loadCursor(UINT id);
// A standard cursor of the system (IDC_ARROW, IDC_WAIT, ...).
HCURSOR loadStandardCursor(UINT_PTR id);

}  // namespace zyn
