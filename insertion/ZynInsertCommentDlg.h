// The comment dialog: the text of a new comment, and on pages that can hold both, whether
// it is a plain comment or a JSP comment. A text that would end the comment early (it
// holds the close text of the chosen form) is refused with a message. After IDOK the host
// reads m_strComment and IsJSPFormat().
#pragma once

#include "platform/windows/Dialog.h"
#include "platform/windows/ResourceIds.h"

class CZynInsertCommentDlg : public CDialog {
public:
    static constexpr UINT IDD = IDD_INSERT_COMMENT;
    static constexpr UINT kTextId = 21004;
    static constexpr UINT kPlainRadioId = 22807;
    static constexpr UINT kJspRadioId = 22808;
    static constexpr UINT kCloseTextMessage = IDS_COMMENT_CLOSE_TEXT;

    // choice 1: the plain/JSP choice is offered; format 1: the JSP form is chosen.
    explicit CZynInsertCommentDlg(CWnd* pParent = nullptr, int choice = 0, int format = 0);

    bool IsJSPFormat() const { return m_bJspChoice && m_bJspFormat; }

    CString m_strComment;
    bool m_bJspChoice;
    bool m_bJspFormat;

    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
