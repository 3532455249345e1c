// The annotation dialogs: each edits one annotation text for the host. Their Help goes to
// the help-information dialog when the program is set up for it.
#pragma once

#include "platform/windows/Dialog.h"
#include "platform/windows/ResourceIds.h"

// The common part of the two dialogs: the text, its exchange and the Help.
class CZynAnnotTextDlg : public CDialog {
public:
    enum { kTextId = 23923, kHelpInfoTemplate = IDD_HELP_INFO };

    void setAnnotText(const CString& text) { text_ = text; }
    CString getAnnotText() const { return text_; }

protected:
    CZynAnnotTextDlg(UINT templateId, CWnd* parent) : CDialog(templateId, parent) {}
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override { return CDialog::OnInitDialog(); }

    BOOL OnHelpInfo(HELPINFO* info);
    void OnHelp() override;

    DECLARE_MESSAGE_MAP()

private:
    // Runs the help-information dialog when the program asks for it; false otherwise.
    bool runHelpInfo();

    CString text_;
};

class CAnnotGenDlg : public CZynAnnotTextDlg {
public:
    enum { IDD = IDD_ANNOTATION };
    explicit CAnnotGenDlg(CWnd* parent = nullptr) : CZynAnnotTextDlg(IDD, parent) {}
};

class CAnnotTextRepDlg : public CZynAnnotTextDlg {
public:
    enum { IDD = IDD_ANNOTATION_REPLACE };
    explicit CAnnotTextRepDlg(CWnd* parent = nullptr) : CZynAnnotTextDlg(IDD, parent) {}
};
