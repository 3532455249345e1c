// CZynCssEditMethodDlg: the toolkit's question where a CSS edit goes: into the style sheet
// that styles the element (edit type 23934) or into the element's own STYLE attribute
// (23935), with a check box "ask every time" (the show flag).
//
// Headless: DoModal hands the dialog to the installed UI handler as kind
// "CZynCssEditMethodDlg" with the inputs "editType" (decimal), "selector" and "showFlag"
// ("1" or "0"); the handler may answer the same keys in `out`, which are taken back on IDOK.
#pragma once

#include "platform/windows/CString.h"

class CWnd;

class CZynCssEditMethodDlg {
public:
    static constexpr int EDIT_TYPE_SHEET = 23934;
    static constexpr int EDIT_TYPE_INLINE = 23935;

    explicit CZynCssEditMethodDlg(CWnd* parent = nullptr) : parent_(parent) {}
    virtual ~CZynCssEditMethodDlg() = default;

    void setEditType(int type) { editType_ = type; }
    int getEditType() const { return editType_; }
    // The selector of the rule the question is about (shown in the dialog).
    void setSelector(const CString& selector) { selector_ = selector; }
    const CString& getSelector() const { return selector_; }
    void setShowFlag(bool show) { showFlag_ = show; }
    bool getShowFlag() const { return showFlag_; }

    // IDOK or IDCANCEL.
    virtual int DoModal();

private:
    CWnd* parent_;
    int editType_ = EDIT_TYPE_SHEET;
    CString selector_;
    bool showFlag_ = true;
};
