/*
 * Holds one process-wide window pointer, not owned; setting it also registers the reset that nulls
 * it.
 */
#include "platform/toolkit/MainWindow.h"

#include "platform/windows/ProcessState.h"

namespace zyn {
namespace {
CWnd* mainWindow = nullptr;
void forgetMainWnd() { mainWindow = nullptr; }
}  // namespace

CWnd* afxGetMainWnd() { return mainWindow; }

void setMainWnd(CWnd* window) {
    mainWindow = window;
    ZynProcessState::registerReset(&forgetMainWnd);
}

}  // namespace zyn
