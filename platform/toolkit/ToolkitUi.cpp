/*
 * Icons are checked against the application's resources before loading, and both message box forms
 * fill a request for ZynUi, whose answer they return.
 */
#include "platform/toolkit/ToolkitUi.h"

#include "platform/windows/Resources.h"
#include "platform/windows/UiHandler.h"
#include "platform/windows/Wnd.h"

namespace zyn {

HICON loadIcon(UINT id, int, int) {
    // The handle stands for the resource; the size is the drawing's business.
    if (!ZynResources::findImage(ZynImageResource::Icon, id)) return nullptr;
    return LoadIcon(nullptr, id);
}

int afxMessageBox(const CString& text, UINT type, int helpId) {
    ZynMessageBoxRequest request;
    request.text = text;
    request.type = type;
    request.helpId = helpId;
    return ZynUi::messageBox(request);
}

int afxMessageBox(UINT id, UINT type, int helpId) {
    ZynMessageBoxRequest request;
    request.id = id;
    // The handler receives the id along with the resolved text, so it can tell boxes apart by
    // either.
    request.text = ZynResources::getString(id);
    request.type = type;
    request.helpId = helpId;
    return ZynUi::messageBox(request);
}

}  // namespace zyn
