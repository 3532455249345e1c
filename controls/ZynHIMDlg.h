// The help-information dialog: the address of a help page, shown as an underlined blue
// link. Clicking the link, or the open button, hands the address to the desktop to open
// and closes the dialog.
#pragma once

#include "platform/toolkit/Engineers.h"
#include "platform/windows/Dialog.h"
#include "platform/windows/ResourceIds.h"
#include "platform/windows/RichEditCtrl.h"

// The link field: the hand cursor over its text.
class CZynRichEditCtrl : public CRichEditCtrl {
public:
    enum { kLinkCursor = IDC_LINK_POINTER };

    // The point (client coordinates) lies over the text: strictly between where the first
    // character starts and where the last one ends; the height is not looked at.
    bool IsPointOnText(const CPoint& point) const;

protected:
    BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
    DECLARE_MESSAGE_MAP()
};

class CZynHIMDlg : public CDialog {
public:
    enum { kLinkId = 23929, kOpenCommand = 23930 };

    // The address of the area's help page comes from the options (empty without them).
    CZynHIMDlg(COptionEngineer::HelpInfoArea area, UINT templateId, CWnd* parent);
    ~CZynHIMDlg() override;

    const CString& helpAddress() const { return address_; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

    void OpenHelpInfo();
    BOOL OnHelpInfo(HELPINFO* info);

    DECLARE_MESSAGE_MAP()

private:
    CZynRichEditCtrl link_;
    CString address_;
};
