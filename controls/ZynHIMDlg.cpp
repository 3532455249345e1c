/*
 * Shows the help address as a clickable link and opens it from the button or from a click on the
 * text. The constructor takes the address from the options once; an empty one disables the button
 * and makes OpenHelpInfo do nothing. Link clicks reach the dialog as EN_MSGFILTER notifications,
 * which the field sends for the mouse only after OnInitDialog has asked for mouse events.
 */
#include "controls/ZynHIMDlg.h"

#include "platform/common/Launcher.h"
#include "platform/toolkit/Cursors.h"
#include "platform/windows/DataExchange.h"
#include "platform/windows/Services.h"
#include "platform/windows/UiHandler.h"

BEGIN_MESSAGE_MAP(CZynRichEditCtrl, CRichEditCtrl)
    ON_WM_SETCURSOR()
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CZynHIMDlg, CDialog)
    ON_COMMAND(CZynHIMDlg::kOpenCommand, &CZynHIMDlg::OpenHelpInfo)
    ON_WM_HELPINFO()
END_MESSAGE_MAP()

namespace {
// Blue, as the platform's colours are written (0x00BBGGRR).
constexpr COLORREF kLinkColour = 0xFF0000;
}  // namespace

// With text running from x 2 to 120, 3 and 119 count but 2 and 120 do not. An empty text starts
// and ends at the same place, so no point is on it.
bool CZynRichEditCtrl::IsPointOnText(const CPoint& point) const {
    const CPoint first = PosFromChar(0);
    const CPoint end = PosFromChar(static_cast<UINT>(GetTextLength()));
    return first.x < point.x && point.x < end.x;
}

BOOL CZynRichEditCtrl::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) {
    CPoint at;
    GetCursorPos(&at);
    ScreenToClient(&at);
    if (IsPointOnText(at)) {
        HCURSOR cursor = zyn::loadCursor(kLinkCursor);
        if (!cursor) cursor = zyn::loadStandardCursor(IDC_ARROW);
        ::SetCursor(cursor);
        // TRUE ends the handling; passing the message on would let the base class replace the
        // cursor just set.
        return TRUE;
    }
    return CRichEditCtrl::OnSetCursor(wnd, hitTest, message);
}

CZynHIMDlg::CZynHIMDlg(COptionEngineer::HelpInfoArea area, UINT templateId, CWnd* parent)
    : CDialog(templateId, parent) {
    if (COptionEngineer* options = COptionEngineer::getInstance()) address_ = options->getHelpInfoURL(area);
}

CZynHIMDlg::~CZynHIMDlg() = default;

void CZynHIMDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kLinkId, link_);
}

BOOL CZynHIMDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    CHARFORMAT format;
    link_.GetDefaultCharFormat(format);
    format.dwMask |= CFM_COLOR | CFM_UNDERLINE;
    // The effects are assigned, not merged, which also drops CFE_AUTOCOLOR; with that flag set the
    // colour below would be ignored.
    format.dwEffects = CFE_UNDERLINE;
    format.crTextColor = kLinkColour;
    link_.SetDefaultCharFormat(format);
    link_.SetWindowText(address_.GetString());
    link_.SetEventMask(link_.GetEventMask() | ENM_MOUSEEVENTS);
    if (address_.IsEmpty()) {
        // Nothing to open: 開く is off, and the host hears which setting it left out.
        if (CWnd* open = GetDlgItem(kOpenCommand)) open->EnableWindow(FALSE);
        if (ZynUi::firstWarningOf(u"help information address"))
            ZynUi::warning(u"no help information address is set, so the help information dialog's 開く button is off (a host sets "
                           u"the addresses in COptionEngineer::helpInfoUrls)");
    }

    const LRESULT def = SendMessage(DM_GETDEFID);
    if (HIWORD(def) == DC_HASDEFID) {
        if (CWnd* button = GetDlgItem(LOWORD(def))) {
            button->SetFocus();
            // The focus was set here, and FALSE keeps the dialog manager from moving it to another
            // control.
            return FALSE;
        }
    }
    return TRUE;
}

void CZynHIMDlg::OpenHelpInfo() {
    if (address_.IsEmpty()) return;
    // The address goes to the desktop's opener as one argument, never as a command line.
    ZynLauncher::current().open(address_);
    EndDialog(IDOK);
}

BOOL CZynHIMDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (header && header->idFrom == kLinkId && header->code == EN_MSGFILTER) {
        auto* filter = reinterpret_cast<MSGFILTER*>(lParam);
        if (filter->msg == WM_LBUTTONUP) {
            long start = 0, end = 0;
            link_.GetSel(start, end);
            // The halves of lParam are signed 16-bit coordinates. After a drag out of the field,
            // 0xFFFB has to read as -5, not as 65531.
            const CPoint at(static_cast<SHORT>(LOWORD(static_cast<DWORD>(filter->lParam))),
                            static_cast<SHORT>(HIWORD(static_cast<DWORD>(filter->lParam))));
            // A click, not the end of a drag that selected part of the link.
            if (start == end && link_.IsPointOnText(at)) OpenHelpInfo();
        }
    }
    return CDialog::OnNotify(wParam, lParam, pResult);
}

BOOL CZynHIMDlg::OnHelpInfo(HELPINFO*) {
    MessageBeep(MB_OK);
    return TRUE;
}
