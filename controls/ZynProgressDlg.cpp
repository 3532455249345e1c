/*
 * Shows the progress of a long run that occupies the user interface thread, in a modeless dialog
 * that disables its owner to act as a modal one. The run calls SetRange, then SetPos and
 * CheckCancel as it goes; these calls are also what pumps the thread's messages, so painting, the
 * delayed show and the Cancel button depend on them. Cancel only raises a flag that the run has to
 * poll. DestroyWindow ends the dialog and gives the owner back.
 */
#include "controls/ZynProgressDlg.h"

#include "platform/windows/DataExchange.h"
#include "platform/windows/Services.h"

BEGIN_MESSAGE_MAP(CZynProgressDlg, CDialog)
    ON_WM_TIMER()
END_MESSAGE_MAP()

CZynProgressDlg::CZynProgressDlg() = default;

// By the time the base destructor runs, a virtual call no longer reaches this class's
// DestroyWindow, so the owner has to be re-enabled from here.
CZynProgressDlg::~CZynProgressDlg() {
    // The owner must come back even when the run forgot to destroy the window.
    if (m_hWnd) DestroyWindow();
}

BOOL CZynProgressDlg::Create(CWnd* parent, bool delayShow) {
    m_pParentWnd = GetSafeOwner_(parent);
    CWnd* owner = m_pParentWnd;
    // Only an owner that was enabled is disabled and remembered, so one that somebody else had
    // disabled is not switched on at the end.
    if (owner && owner->IsWindowEnabled()) {
        owner->EnableWindow(FALSE);
        m_ownerDisabled = 1;
    }
    if (!CDialog::Create(IDD, parent)) {
        if (m_ownerDisabled && owner && ::IsWindow(owner->m_hWnd)) owner->EnableWindow(TRUE);
        m_ownerDisabled = 0;
        return FALSE;
    }
    if (delayShow)
        m_showTimer = SetTimer(kShowTimer, kShowDelay);
    else
        ShowWindow(SW_SHOW);
    return TRUE;
}

// Handles queued messages for the whole thread, not just this dialog. A limit of 0 or less runs
// until the queue is empty; a positive one bounds the time taken from the run.
void CZynProgressDlg::PumpMessages(int limit) {
    MSG msg;
    int count = 0;
    while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            // The host's loop must still see the quit: leave it queued and stop.
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        // The handle is tested on each pass because a dispatched message may destroy the window.
        // IsDialogMessage handles the dialog's keyboard input and has already dispatched whatever
        // it accepts.
        if (!m_hWnd || !IsDialogMessage(&msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessage(&msg);
        }
        if (limit > 0 && ++count >= limit) break;
    }
}

void CZynProgressDlg::SetItemText(UINT id, const CString& text) {
    if (!m_hWnd) return;
    if (CWnd* item = GetDlgItem(static_cast<int>(id))) item->SetWindowText(text);
}

void CZynProgressDlg::SetMessage(LPCTSTR text) {
    PumpMessages(kPumpLimit);
    SetItemText(kMessageText, CString(text ? text : u""));
}

void CZynProgressDlg::SetRange(int lower, int upper) {
    m_lower = lower;
    m_upper = upper;
    if (m_progress.m_hWnd) m_progress.SetRange32(lower, upper);
    // Elapsed and remaining time count from here, so a new range starts a new measurement.
    m_startTime = m_lastEstimate = ZynPlatform::now();
}

void CZynProgressDlg::SetPos(int pos) {
    PumpMessages(kPumpLimit);
    m_pos = pos;
    if (m_progress.m_hWnd) m_progress.SetPos(pos);
    UpdateTexts();
}

int CZynProgressDlg::CheckCancel() {
    // Pumping first lets a Cancel click still in the queue reach OnCancel before the flag is read.
    // Reading clears it, so a cancel is reported once.
    PumpMessages(kPumpLimit);
    int cancel = m_cancel;
    m_cancel = 0;
    return cancel;
}

BOOL CZynProgressDlg::DestroyWindow() {
    if (m_showTimer) {
        if (m_hWnd) KillTimer(m_showTimer);
        m_showTimer = 0;
    }
    // The owner is enabled before the dialog goes away, since Windows cannot activate a disabled
    // window and would bring another one to the front.
    if (m_ownerDisabled) {
        if (m_pParentWnd && ::IsWindow(m_pParentWnd->m_hWnd)) m_pParentWnd->EnableWindow(TRUE);
        m_ownerDisabled = 0;
    }
    return m_hWnd ? CDialog::DestroyWindow() : FALSE;
}

BOOL CZynProgressDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_startTime = m_lastEstimate = ZynPlatform::now();
    SetItemText(kPercentText, CString());
    SetItemText(kElapsedText, CString());
    SetItemText(kRemainingText, CString());
    UpdateTexts();
    return TRUE;
}

void CZynProgressDlg::OnOK() {
    // Enter does not close the dialog.
}

void CZynProgressDlg::OnCancel() {
    // The run polls the flag; the dialog stays until the run ends it.
    m_cancel = 1;
}

void CZynProgressDlg::OnTimer(UINT_PTR) {
    ShowWindow(SW_SHOW);
    Default();
    // A window timer repeats until it is killed, and the dialog needs showing only once.
    if (m_showTimer) KillTimer(m_showTimer);
    m_showTimer = 0;
}

void CZynProgressDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, static_cast<int>(kProgressBar), m_progress);
}

void CZynProgressDlg::UpdateTexts() {
    std::int64_t range = static_cast<std::int64_t>(m_upper) - m_lower;
    std::int64_t done = static_cast<std::int64_t>(m_pos) - m_lower;
    // Whole-number arithmetic, so 29 of 0..100 shows 29 and not the 28 a float quotient gives.
    std::int64_t percent = range < 1 ? 0 : done * 100 / range;
    CString text;
    text.Format(kPercentFormat, static_cast<int>(percent));
    SetItemText(kPercentText, text);

    std::int64_t now = ZynPlatform::now();
    std::int64_t elapsed = now - m_startTime;
    SetItemText(kElapsedText, FormatDuration(elapsed));

    // The estimate is renewed only after more than one second, which keeps it from flickering.
    if (now - m_lastEstimate > 1) {
        m_lastEstimate = now;
        if (done > 0) {
            // Assumes a steady pace: 25 of 100 done after 10 seconds gives 100 * 10 / 25 - 10 = 30
            // seconds left. The check above keeps the divisor from being zero.
            std::int64_t remaining = range * elapsed / done - elapsed;
            SetItemText(kRemainingText, FormatDuration(remaining));
        }
    }
}

// Parts that are zero are left out: 3725 seconds gives 1 hour, 62 - 60 = 2 minutes and 5 seconds,
// while 3600 gives the hour alone. Zero or a negative duration gives an empty text.
CString CZynProgressDlg::FormatDuration(std::int64_t seconds) {
    CString out;
    std::int64_t hours = seconds / 3600;
    if (hours > 0) {
        CString part;
        part.Format(kHoursFormat, hours);
        out += part;
    }
    std::int64_t minutes = seconds / 60 - hours * 60;
    if (minutes > 0) {
        CString part;
        part.Format(kMinutesFormat, static_cast<int>(minutes));
        out += part;
    }
    std::int64_t secs = seconds - (seconds / 60) * 60;
    if (secs > 0) {
        CString part;
        part.Format(kSecondsFormat, static_cast<int>(secs));
        out += part;
    }
    return out;
}
