// The application's main window: the owner of the dialogs that belong to no page. The host
// sets it when its frame is created; null while it has none.
#pragma once

class CWnd;

namespace zyn {

CWnd* afxGetMainWnd();
void setMainWnd(CWnd* window);

}  // namespace zyn
