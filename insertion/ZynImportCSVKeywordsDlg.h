// The check list of the keyword import: every non-empty field of the chosen CSV file as an
// unchecked row; after OK the dialog holds the checked words, in list order.
#pragma once

#include "platform/windows/Dialog.h"
#include "platform/windows/ListCtrl.h"
#include "platform/windows/Lists.h"
#include "platform/windows/ResourceIds.h"

class CZynImportCSVKeywordsDlg : public CDialog {
    DECLARE_DYNAMIC(CZynImportCSVKeywordsDlg)
    DECLARE_MESSAGE_MAP()
public:
    static constexpr UINT IDD = IDD_KEYWORDS_CSV_IMPORT;
    static constexpr UINT kListId = 60030;
    static constexpr UINT kCheckAllId = 60032;
    static constexpr UINT kClearAllId = 60031;

    explicit CZynImportCSVKeywordsDlg(CWnd* pParent = nullptr);

    // Replaces the words shown; their number.
    int SetKeywords(const CStringList& words);
    // Replaces `out` with the dialog's words (after OK the checked ones); their number.
    int GetCheckedKeywords(CStringList& out) const;

    BOOL OnInitDialog() override;
    void OnOK() override;

    CListCtrl m_list;
    CStringList m_keywords;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnListClick(NMHDR* header, LRESULT* result);
    void OnCheckAll();
    void OnClearAll();
};
