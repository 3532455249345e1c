/*
 * Implements the engineers' work that goes beyond plain fields: lookups by number, dialogs passed
 * to the UI handler, programs started through the launcher, and the ownership of shared drawing
 * objects. The last function installs a set of engineers and then writes their option fields,
 * which other code reads through the singletons.
 */
#include "platform/toolkit/Engineers.h"

#include "platform/common/Launcher.h"
#include "platform/toolkit/ZynRegExp.h"

#include "platform/windows/Clipboard.h"
#include "platform/windows/GdiObjects.h"
#include "platform/windows/Services.h"
#include "platform/windows/UiHandler.h"
#include "platform/windows/Wnd.h"

CZynDllFunctionEngineer::CZynDllFunctionEngineer() {
    // The address is stored untyped, so whoever fetches it must cast it back to the exact function
    // type before calling it.
    registerFunction(ZYN_FEATURE_REGEXP, reinterpret_cast<void*>(&CZynIcuRegExp::create));
}

void* CZynDllFunctionEngineer::GetFunctionAddr(int number) const {
    // find rather than operator[]: a question about an unknown number must not add an entry, and
    // the method is const.
    auto it = functions_.find(number);
    return it == functions_.end() ? nullptr : it->second;
}

void* CZynDllFunctionEngineer::GetDialogAddr(int number) const {
    auto it = dialogs_.find(number);
    return it == dialogs_.end() ? nullptr : it->second;
}

int CZynTktDialogEngineer::runDialog(int number, const std::map<CString, CString>& in,
                                     std::map<CString, CString>& out) {
    ZynDialogRequest request;
    request.kind = u"toolkit";
    request.number = number;
    request.in = in;
    int result = ZynUi::runDialog(request);
    // Copied whatever the result, so the caller's earlier contents of out are replaced even after
    // a cancel.
    out = request.out;
    return result;
}

void CZynTktDialogEngineer::dispCaret(CWnd& dialog, const CPoint& caret) {
    if (!dialog.GetSafeHwnd()) return;
    CRect window;
    dialog.GetWindowRect(&window);
    // A caret outside the dialog is not covered by it, so the dialog stays where the user put it.
    if (!window.PtInRect(caret)) return;
    // A line's height between the caret and the dialog, so that the caret's line stays seen.
    constexpr int kClearance = 20;
    int top = caret.y + kClearance;
    // Goes above only when below overflows and above fits. With a screen 1080 high, a dialog 300
    // high and the caret at y 900, below would end at 920 + 300 = 1220, so top becomes 900 - 20 -
    // 300 = 580. With the caret at 200 the dialog stays below, at 220. When neither side has room,
    // the place below is kept.
    if (top + window.Height() > GetSystemMetrics(SM_CYSCREEN) && caret.y - kClearance - window.Height() >= 0)
        top = caret.y - kClearance - window.Height();
    // SWP_NOSIZE makes the two zeros ignored, and SWP_NOACTIVATE leaves the focus where the user
    // is typing.
    dialog.SetWindowPos(nullptr, window.left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

CString CZynTktDialogEngineer::selectMaterial(int kind, CWnd* parent) {
    ZynDialogRequest request;
    request.kind = u"material";
    request.number = kind;
    request.parent = parent;
    // A cancel and an IDOK without a path both come back as an empty string, so callers need only
    // test for that.
    if (ZynUi::runDialog(request) != IDOK) return CString();
    auto path = request.out.find(u"path");
    return path == request.out.end() ? CString() : path->second;
}

const MWOPTION* CZynThumbUtil::findMWOPTION(int mode) {
    CMobileEngineer* engineer = CMobileEngineer::getInstance();
    return engineer ? engineer->mobileOptions.GetOption(mode) : nullptr;
}

CParamEngineer::CParamEngineer()
    : CF_EDITOR_HTML(RegisterClipboardFormat(u"ZynEditor HTML")),
      CF_EDITOR_HTML2(RegisterClipboardFormat(u"ZynEditor HTML 2")),
      CF_EDITOR_TEXT(RegisterClipboardFormat(u"ZynEditor Text")),
      CF_EDITOR_VALUE(RegisterClipboardFormat(u"ZynEditor Value")),
      CF_EDITOR_BLOCK(RegisterClipboardFormat(u"ZynEditor Block")),
      // The name other programs register for PNG pictures, so they can read ours.
      CF_PNG_IMAGE(RegisterClipboardFormat(u"PNG")),
      // HTML and CSV copied in other programs come under the names those programs use.
      CF_LINK_URL(RegisterClipboardFormat(u"HTML Format")),
      CF_CSV_TEXT(RegisterClipboardFormat(u"Csv")),
      CF_STYLED_HTML(RegisterClipboardFormat(u"ZynEditor Styled HTML")),
      CF_EXTRA_IMAGE(RegisterClipboardFormat(u"ZynEditor Extra Image")) {}

CParamEngineer::~CParamEngineer() {
    if (hatchBrush_) DeleteObject(hatchBrush_);
    if (blackDottedPen_) DeleteObject(blackDottedPen_);
}

void CParamEngineer::setHatchBrush(HBRUSH brush) {
    // Setting the brush already held must do nothing: going on would delete it and then keep the
    // dead handle.
    if (brush == hatchBrush_) return;
    if (hatchBrush_) DeleteObject(hatchBrush_);
    hatchBrush_ = brush;
}

void CParamEngineer::setBlackDottedPen(HPEN pen) {
    // The same guard as for the brush, for the same reason.
    if (pen == blackDottedPen_) return;
    if (blackDottedPen_) DeleteObject(blackDottedPen_);
    blackDottedPen_ = pen;
}

int CZynAppEngineer::launchApp(const CString& path, bool /*flag*/, CWnd* /*parent*/) {
    if (path.IsEmpty()) return 0;
    // start runs the path itself as a program, here with an empty argument list; launch below uses
    // open, which leaves the choice of program to the desktop.
    return ZynLauncher::current().start(path, {}) ? 1 : 0;
}

int CZynAppEngineer::launch(const CString& path, bool /*flag*/, CWnd* /*parent*/) {
    if (path.IsEmpty()) return 0;
    return ZynLauncher::current().open(path) ? 1 : 0;
}

int CZynAppEngineer::launch(const CString& program, const std::vector<CString>& arguments, bool /*flag*/,
                            CWnd* /*parent*/) {
    if (program.IsEmpty()) return 0;
    return ZynLauncher::current().start(program, arguments) ? 1 : 0;
}

bool CParamEngineer::isRuleFileExtension(const CString& extension) const {
    CString ext = extension;
    if (!ext.IsEmpty() && ext[0] == u'.') ext = ext.Mid(1);
    // An empty extension, or a lone ".", ends here; otherwise it would match an empty entry in the
    // list.
    if (ext.IsEmpty()) return false;
    for (int i = 0; i < ruleFileExtensions.GetSize(); ++i) {
        CString known = ruleFileExtensions[i];
        // One leading dot is dropped on this side as well, so "abc" and ".ABC" match whichever way
        // the list is written.
        if (!known.IsEmpty() && known[0] == u'.') known = known.Mid(1);
        if (ext.CompareNoCase(known) == 0) return true;
    }
    return false;
}

// Autosaving and error reports are each turned off twice, in the user's options and in the
// program's. The palette and menu-feature engineers are not installed here, so a host that needs
// them installs them itself.
void zynInstallUnattendedEngineers() {
    COptionEngineer& options = COptionEngineer::install();
    options.autoFormatSource = 0;
    options.autosaveEnabled = 0;
    options.defaultCodePage = 932;
    options.showLoadErrors = 0;
    options.loadErrorCheckMode = 0;
    CProgOptionEngineer& program = CProgOptionEngineer::install();
    program.inputModeEnabled = 0;
    program.autosaveAvailable = 0;
    program.errorDialogEnabled = 0;
    CDOMEngineer::install();
    CZynAppEngineer::install();
    CInputModeEngineer::install().currentMode = 1;
    CMobileEngineer::install();
    CParamEngineer::install();
    CZynDllFunctionEngineer::install();
    CZynTktDialogEngineer::install();
}
