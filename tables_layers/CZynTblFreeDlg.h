// CZynTblFreeDlg: asks for a cell count and one of two modes, each with two choices. The two
// icon buttons choose the mode and enable that mode's choices; the host runs the dialog and
// reads m_bFirstMode, m_bOption and m_nCount after IDOK (what the modes mean is its own
// business). A count of 1000 or more is confirmed first.
#pragma once

#include "platform/guicontrols/VykBitmapButtonXP.h"
#include "platform/guicontrols/VykIMOffEdit.h"
#include "platform/windows/CommonControls.h"
#include "platform/windows/Dialog.h"
#include "platform/windows/ResourceIds.h"

class CZynTblFreeDlg : public CDialog {
    DECLARE_MESSAGE_MAP()
public:
    static constexpr UINT IDD = IDD_TABLE_CELLS;
    static constexpr UINT kCountId = 21036;
    static constexpr UINT kSpinId = 21037;
    static constexpr UINT kFirstModeId = 22812;
    static constexpr UINT kSecondModeId = 22813;
    static constexpr UINT kFirstModeChoice1Id = 22814;
    static constexpr UINT kFirstModeChoice2Id = 22815;
    static constexpr UINT kSecondModeChoice1Id = 23754;
    static constexpr UINT kSecondModeChoice2Id = 23756;
    static constexpr UINT kFirstModeIcon = IDI_CELLS_ROWS;
    static constexpr UINT kSecondModeIcon = IDI_CELLS_COLUMNS;
    static constexpr UINT kCaption = IDS_TABLE_CELLS_CAPTION;
    static constexpr UINT kAlternativeCaption = IDS_TABLE_ROWS_COLUMNS_CAPTION;
    // printf format with the count limit: a count at or above it is confirmed first.
    static constexpr UINT kConfirmMessage = IDS_TABLE_MANY_CELLS;
    static constexpr int kConfirmLimit = 1000;
    static constexpr int kIconSize = 32;

    CZynTblFreeDlg(bool alternativeCaption, bool firstMode, bool option, int count, CWnd* pParent = nullptr);
    ~CZynTblFreeDlg() override;

    BOOL OnInitDialog() override;
    void OnOK() override;

    bool m_bAlternativeCaption = false;
    bool m_bFirstMode = true;
    bool m_bOption = true;
    int m_nCount = 1;
    // Exchanged with the radio groups starting at 22812, 22814 and 23754.
    int m_nMode = 0;
    int m_nFirstModeChoice = 0;
    int m_nSecondModeChoice = 0;
    HICON m_hFirstModeIcon = nullptr;
    HICON m_hSecondModeIcon = nullptr;

    CVykIMOffEdit m_countEdit;
    CSpinButtonCtrl m_spin;
    CVykBitmapButtonXP m_firstModeButton;
    CVykBitmapButtonXP m_secondModeButton;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnFirstMode();
    void OnSecondMode();
    void OnFirstModeChoice1();
    void OnFirstModeChoice2();
    void OnSecondModeChoice1();
    void OnSecondModeChoice2();

private:
    // Presses the mode's button, releases the other and enables that mode's choices only.
    void applyMode(int mode);
    // Takes the controls' values, runs the change and shows the values again.
    template <class F>
    void clicked(F change) {
        UpdateData(TRUE);
        change();
        UpdateData(FALSE);
    }
};
