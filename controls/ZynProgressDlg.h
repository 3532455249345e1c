// CZynProgressDlg: the modeless progress window of long runs over many pages. While it
// exists its owner is disabled; every report lets the thread handle up to 400 waiting
// messages first, so the windows stay painted and Cancel works although the run never
// returns to the host's loop. Created with delayShow, it stays hidden for 3000 ms so short
// runs never flash a dialog.
#pragma once

#include <cstdint>

#include "platform/windows/CommonControls.h"
#include "platform/windows/Dialog.h"
#include "platform/windows/ResourceIds.h"

class CZynProgressDlg : public CDialog {
    DECLARE_MESSAGE_MAP()
public:
    enum { IDD = IDD_PROGRESS };
    static constexpr UINT kProgressBar = 24032;
    static constexpr UINT kMessageText = 24033;
    static constexpr UINT kElapsedText = 24034;
    static constexpr UINT kRemainingText = 24035;
    static constexpr UINT kPercentText = 24036;
    static constexpr UINT kShowTimer = 1212;
    static constexpr UINT kShowDelay = 3000;
    // Format strings of the host's resources: hours (64-bit), minutes, percentage, seconds.
    static constexpr UINT kHoursFormat = IDS_PROGRESS_HOURS;
    static constexpr UINT kMinutesFormat = IDS_PROGRESS_MINUTES;
    static constexpr UINT kPercentFormat = IDS_PROGRESS_PERCENT;
    static constexpr UINT kSecondsFormat = IDS_PROGRESS_SECONDS;
    // How many waiting messages one report handles at most.
    static constexpr int kPumpLimit = 400;

    CZynProgressDlg();
    ~CZynProgressDlg() override;

    // Creates the window under parent (null: the main window), disabling the owner when it
    // is enabled. FALSE (owner enabled again) when the window cannot be made.
    BOOL Create(CWnd* parent, bool delayShow);
    using CDialog::Create;
    virtual void SetMessage(LPCTSTR text);
    // Restarts the time measurement; handles no messages.
    void SetRange(int lower, int upper);
    void SetPos(int pos);
    // Whether Cancel was pressed since the last call (1 once per press).
    int CheckCancel();
    BOOL DestroyWindow() override;

    // A duration in seconds as hours, minutes and seconds (zero parts left out); "" for a
    // duration under one second.
    static CString FormatDuration(std::int64_t seconds);

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnTimer(UINT_PTR id);
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void PumpMessages(int limit);
    void UpdateTexts();
    void SetItemText(UINT id, const CString& text);

    CProgressCtrl m_progress;
    int m_cancel = 0;
    int m_ownerDisabled = 0;
    int m_lower = 0;
    int m_upper = 100;
    int m_pos = 0;
    std::int64_t m_startTime = 0;
    std::int64_t m_lastEstimate = 0;
    UINT_PTR m_showTimer = 0;
};
