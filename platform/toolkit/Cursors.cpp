/*
 * Loads cursors; an application id is looked up in the resources first, so an unknown one gives
 * null.
 */
#include "platform/toolkit/Cursors.h"

#include "platform/windows/Resources.h"
#include "platform/windows/Wnd.h"

namespace zyn {

HCURSOR loadCursor(UINT id) {
    if (!ZynResources::findImage(ZynImageResource::Cursor, id)) return nullptr;
    return AfxLoadCursor(id);
}

HCURSOR loadStandardCursor(UINT_PTR id) { return LoadCursor(nullptr, id); }

}  // namespace zyn
