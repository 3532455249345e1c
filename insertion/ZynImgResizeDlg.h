// The resize-choice dialog of image fitting: make a copy at the displayed size, make one and
// link the image to the original file, or keep the file; optionally remember the choice.
#pragma once

#include "platform/windows/Dialog.h"
#include "platform/windows/ResourceIds.h"

class CZynImgResizeDlg : public CDialog {
public:
    static constexpr UINT IDD = IDD_IMAGE_RESIZE;
    static constexpr int kResizedCopy = 21068;
    static constexpr int kResizedCopyWithLink = 21070;
    static constexpr int kKeepFile = 21072;
    static constexpr UINT kRememberId = 21164;

    CZynImgResizeDlg(bool showRemember, CWnd* parent);

    int getChoice() const { return choice; }
    // The choice to remember as the option: -1 unless the remember box was checked.
    int getRememberedChoice() const { return rememberedChoice; }

    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    bool showRemember;
    // Cleared by the caller when the image's parent cannot hold a link.
    bool canLink = true;
    int choice = -1;
    int rememberedChoice = -1;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
